#include "src/appshell/App.h"

#include "src/document/docWindow.h"
#include "src/shared/RecentAndWindows.h"
#include "src/storage/fileModule.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/dialogs/MsgBox.h"

App *App::current()
{
    return dynamic_cast<App *>(app());
}

namespace {

// The open document window that holds the file, or nullptr.
docWindow *windowHolding(const FolderItem &file)
{
    const QString path = file.AbsolutePath();
    for (::Window *w : WindowList::all()) {
        auto *doc = dynamic_cast<docWindow *>(w);
        if (doc && !doc->isClosed() && doc->document && doc->document.AbsolutePath() == path)
            return doc;
    }
    return nullptr;
}

} // namespace

bool App::docExists(const FolderItem &file)
{
    if (amReverting) {
        amReverting = false;
        return false;
    }
    return windowHolding(file) != nullptr;
}

void App::openFile(const FolderItem &file)
{
    if (!file)
        return;
    if (docExists(file)) {
        if (docWindow *open = windowHolding(file))
            open->Activate();
        return;
    }
    const QString name = file.Name().toLower();
    const bool currentFormat = file.MacType() == QLatin1String("oXML") || name.endsWith(QLatin1String(".ovx"));
    if (!currentFormat) {
        Beep();
        MsgBox(QStringLiteral("Unknown file type. Can't open it."));
        return;
    }

    auto *window = newWindow<docWindow>();
    window->Hide();
    setMouseCursor(MouseCursor::Watch());
    const QString message = fileModule::loadTheDocumentXML(window, file, false);
    setMouseCursor(MouseCursor());
    if (!message.isEmpty()) {
        Beep();
        MsgBox(message);
        if (!window->isClosed())
            window->Close();
        return;
    }
    window->textHasChanged(false);
    window->document = file;
    window->setTitle(file.Name());
    GlobalsModule::addRecentFile(file.AbsolutePath());
    window->oldCategory = 0;
    window->topicsList->setListIndex(fileModule::defaultListIndex);
    GlobalsModule::addWindowMenu(window);
    window->textHasChanged(false);
    window->Show();
}
