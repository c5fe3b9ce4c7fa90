// Any text given to the engine ends in a compile error, a run-time error or a normal end: never
// a crash, a hang or unbounded memory. Runs are cut off by the stop test after a short time.
#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzContext : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QStringList splitString(const QString &text, const QString &delimiter) { return text.split(delimiter); }
    Q_INVOKABLE QString joinArray(const QStringList &items, const QString &delimiter) { return items.join(delimiter); }
    Q_INVOKABLE int selStart() { return selection; }
    Q_INVOKABLE void selStart(int v) { selection = v; }
    Q_INVOKABLE bool contains(const QString &text, const QString &part) { return text.contains(part, Qt::CaseInsensitive); }
    Q_INVOKABLE void swapText(QString &a, QString &b) { std::swap(a, b); }
    Q_INVOKABLE void executeScript(const QString &source);

    int selection = 0;
};

class FuzzEngine : public ScriptEngine {
public:
    FuzzEngine()
    {
        timer.start();
        setStopTest([this] { return timer.elapsed() > 200; });
    }
    QElapsedTimer timer;
};

void FuzzContext::executeScript(const QString &source)
{
    FuzzContext inner;
    FuzzEngine e;
    e.setContext(&inner);
    e.setSource(source);
    e.Run();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_script";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    FuzzContext context;
    FuzzEngine engine;
    engine.setContext(&context);
    engine.setSource(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    engine.Run();
    return 0;
}

#include "ScriptFuzz.moc"
