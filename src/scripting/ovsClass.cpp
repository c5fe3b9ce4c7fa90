#include "src/scripting/ovsClass.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "src/shared/progressWindow.h"

#include "platform/script/ScriptEngine.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <exception>
#include <new>

namespace {

// Reports what the engine reports; lines are shown counting from 1.
class ScriptRunner : public ScriptEngine {
protected:
    void Event_CompilerError(int line, int errorNumber, const QString &message) override
    {
        MsgBox(QStringLiteral("Script error in line %1 (error %2): %3").arg(line + 1).arg(errorNumber).arg(message));
    }
    void Event_RuntimeError(int line, const RuntimeException &error) override
    {
        MsgBox(QStringLiteral("Script runtime error in line %1: %2").arg(line + 1).arg(error.Message()));
    }
    void Event_Print(const QString &message) override { MsgBox(message); }
};

} // namespace

void ovsClass::executeScript(const QString &source, const QString &title, bool)
{
    ovsClass context;
    ScriptRunner runner;
    runner.setContext(&context);
    runner.setSource(source);
    progressWindow &progress = progressWindow::get();
    progress.startProgress(title, QStringLiteral("Running the script..."), 0);
    // Whatever ends the run, the progress window closes and the application carries on.
    try {
        runner.Run();
    } catch (const RuntimeException &error) {
        MsgBox(QStringLiteral("Script error: ") + error.Message());
    } catch (const std::bad_alloc &) {
        MsgBox(QStringLiteral("Script error: Out of memory for scripts"));
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Script error: ") + QString::fromLocal8Bit(error.what()));
    }
    progressWindow::get().stopProgress();
    if (ApplicationServices *application = ApplicationServices::current()) {
        if (docWindow *front = application->returnFrontDoc())
            front->textHasChanged(true);
    }
}

void ovsClass::newDocument()
{
    if (ApplicationServices *application = ApplicationServices::current())
        application->newDoc();
}

QString ovsClass::getVersion()
{
    ApplicationServices *application = ApplicationServices::current();
    return application ? application->Version : QString();
}
