#include "src/appshell/App.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/DOCModule.h"
#include "src/interchange/Interchange.h"
#include "src/legacy_import/classic/ClassicConversion.h"
#include "src/legacy_import/virtual_volume/VVDocument.h"
#include "src/printing/Printing.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SupportFolder.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/FileCheck.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/FileDialogs.h"

#include <algorithm>
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

using namespace GlobalsModule;

namespace {

const QString kTemplateRefusal =
    QStringLiteral("Unable to open template. Either it's an unknown format or there's an unknown problem.");

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

bool macTypeIs(const FolderItem &file, const char *code)
{
    return file.MacType().compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

bool isCurrentFormat(const FolderItem &file)
{
    return macTypeIs(file, "oXML") || endsWith(file.Name(), ".ovx");
}

QString untitledTitle(int number)
{
    return QStringLiteral("Untitled ") + QString::number(number);
}

} // namespace

// --- New documents

void App::newDoc()
{
    if (!openAsText && !gImportFolder) {
        const FolderItem item = GetFolderItem(gTemplate);
        // A template that cannot be read has been reported; File > New then still gives a
        // document, a blank one.
        if (item && item.Exists() && !gTemplate.isEmpty()) {
            if (openTemplateDocument(item))
                return;
        } else if (item && !item.Exists()) {
            const QString answer = noDefaultTemplate();
            if (!answer.isEmpty()) {
                gTemplate = answer;
                const FolderItem chosen = GetFolderItem(answer);
                if (chosen && chosen.Exists() && openTemplateDocument(chosen))
                    return;
            }
        }
    }

    gIsOpening = true;
    gFontSize = gDefaultSize;
    ++numUntitleds;
    const QString title = untitledTitle(numUntitleds);
    addWindow(title);

    auto *window = newHiddenWindow<docWindow>();
    window->setTitle(title);

    window->theStylesheet = {styleClass(), newNormalStyle()};
    const bool folderImport = !openAsText && gImportFolder;
    if (!folderImport) {
        TextClass section;
        section.name = gDefaultSectionName;
        window->theText = {TextClass(), section};
        window->topicsList->AddRow(section.name);
        window->wpText->setText(section.text);
    }
    window->oldCategory = 0;
    window->topicsList->setListIndex(-1);
    window->wpText->setTextFont(gDefaultFont);
    window->wpText->setTextSize(gDefaultSize);
    window->history.clear(*window); // the document as read is where its history starts
    window->textHasChanged(false);

    window->gToolbar = gDefaultToolbar;
    window->theSectionRange.clear();

    window->docPrint = PrintGlobals::docPrintFromPrintSettings();
    for (int i = 0; i < 2; ++i) {
        pSnippetClass record;
        if (PrintGlobals::gPrintHeadFoot[i])
            copyHeadFootValues(record, *PrintGlobals::gPrintHeadFoot[i]);
        window->docHeadFoot[i] = record;
    }
    window->HTMLPrefs = newDocumentHTMLPrefs();

    if (folderImport)
        importFolder(*window);
    else if (openAsText) {
        importSingleFile(*window);
        // The imported section shows at once, selected in the list, as an opened document's does.
        window->topicsList->setListIndex(0);
    }

    openAsText = FolderItem();
    // A one-shot input, cleared also when the folder held nothing to import.
    if (folderImport)
        gImportFolder = FolderItem();
    addWindowMenu(window);
    Findmarks::buildNamedBookmarks(*window);
    adjustWindowSize(*window);
    window->applyStoredLayout();
    fitNewDocument(*window);
    gIsOpening = false;
    window->Show();
}

QString App::checkNameMatch(docWindow &window, const QString &name)
{
    auto taken = [&window](const QString &candidate) {
        for (int i = 1; i < window.theText.size(); ++i)
            if (window.theText.at(i).name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!taken(name))
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = name + QLatin1Char(' ') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

// --- Opening files

QString App::canonicalPath(const FolderItem &file)
{
    const QString path = file.AbsolutePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool App::docExists(const FolderItem &file)
{
    if (amReverting) {
        amReverting = false;
        return false;
    }
    const QString path = canonicalPath(file);
    for (int i = 0; i < WindowCount(); ++i) {
        auto *doc = dynamic_cast<docWindow *>(Window(i));
        if (doc && !doc->isClosed() && doc->document && canonicalPath(doc->document) == path)
            return true;
    }
    return false;
}

docWindow *App::loadIntoNewWindow(const FolderItem &file, LoadRoad road)
{
    // The window made for the load becomes the current document while it opens; a failed load
    // hands that role back.
    const WindowRef<docWindow> previous = gCurrentDoc;
    auto *window = newHiddenWindow<docWindow>();
    WindowRef<docWindow> made(window);

    const bool asDocument = road == LoadRoad::Document;
    if (asDocument)
        setMouseCursor(MouseCursor::Watch());
    const bool volume = macTypeIs(file, "OVv1") || endsWith(file.Name(), ".ov");
    const fileModule::LoadResult result = volume ? VVDocument::loadTheDocumentVV(window, file, !asDocument)
                                                 : fileModule::loadDocument(window, file, !asDocument);
    if (asDocument)
        setMouseCursor(MouseCursor());
    if (result.ok())
        return window;

    if (made.isOpen())
        made->Close();
    gCurrentDoc = previous;
    if (asDocument && result.failure == fileModule::LoadFailure::Locked) {
        openLockedFile(file);
        return nullptr;
    }
    Beep();
    MsgBox(result.message);
    return nullptr;
}

void App::finishOpening(docWindow &window, bool newDocument)
{
    window.oldCategory = 0;
    window.topicsList->setListIndex(fileModule::defaultListIndex);
    addWindowMenu(&window);
    Findmarks::buildNamedBookmarks(window);
    adjustWindowSize(window);
    window.applyStoredLayout();
    if (newDocument) {
        fitNewDocument(window);
    } else {
        // A size stored by an older run, or on a narrower screen, still shows the whole toolbar.
        window.widenForToolbarAndSectionButtons();
        adjustWindowSize(window);
    }
    window.history.clear(window);
    window.textHasChanged(false);
    window.Show();
    // The print layout's threads get the text's fonts ready while the user reads.
    if (!newDocument)
        Printing::prepareFor(window);
}

namespace {

// The kinds of file the program opens, in the order they are tested: the first that matches
// decides, and a Mac type or a name ending suffices.
enum class FileKind { VirtualVolume, Light, Current, PalmDOC, Classic, RTF, Unknown };

FileKind kindOf(const FolderItem &file)
{
    const QString name = file.Name();
    if (macTypeIs(file, "OVv1") || endsWith(name, ".ov"))
        return FileKind::VirtualVolume;
    if (endsWith(name, ".ovl"))
        return FileKind::Light;
    if (isCurrentFormat(file))
        return FileKind::Current;
    if (endsWith(name, ".pdb") || endsWith(name, ".doc"))
        return FileKind::PalmDOC;
    if (macTypeIs(file, "Oart") || endsWith(name, ".oart"))
        return FileKind::Classic;
    if (macTypeIs(file, "RTF ") || endsWith(name, ".rtf") || endsWith(name, ".rtfd"))
        return FileKind::RTF;
    return FileKind::Unknown;
}

} // namespace

void App::openFile(const FolderItem &file)
{
    if (!file)
        return;
    if (docExists(file))
        return;
    // Opening a pipe waits for a writer and a device reads without end: only files are read (a
    // folder may be a document too, an ".rtfd").
    if (!file.IsVirtual() && !file.Directory() && FileCheck::kindOf(file.NativePath()) == FileCheck::Kind::Other) {
        Beep();
        MsgBox(FileCheck::notAFileMessage(file.NativePath()));
        return;
    }
    const FileKind kind = kindOf(file);
    if (kind == FileKind::PalmDOC || kind == FileKind::RTF) {
        // Imported into a new untitled document.
        if (kind == FileKind::PalmDOC) {
            const std::optional<QString> text = DOCModule::readPalmDOC(file);
            if (!text && Interchange::refusedAsNotPalmDOC(file, true))
                return;
            palmText = text.value_or(QString());
        } else if (Interchange::refusedAsNotRtf(file, true)) {
            return;
        }
        openAsText = file;
        newDoc();
        palmText.clear();
        return;
    }
    if (kind == FileKind::Classic) {
        // Converted into a new window holding no file; the classic file is only read.
        ClassicConversion::convertOldOV(file, {[this](const QString &path) { addWindow(path); },
                                               [this](::Window &window) { adjustWindowSize(window); }, {}});
        return;
    }
    if (kind == FileKind::VirtualVolume) {
        // Read into a new window that holds no file and keeps the title every new window has;
        // the volume itself is only read.
        docWindow *window = loadIntoNewWindow(file, LoadRoad::Document);
        if (!window)
            return;
        window->history.clear(*window); // the document as read is where its history starts
    window->textHasChanged(false);
        window->document = FolderItem();
        addWindow(window->Title());
        finishOpening(*window);
        return;
    }
    if (kind != FileKind::Current && kind != FileKind::Light) {
        // Older documents open through their readers once those exist; until then they are
        // refused like every other kind this program does not read.
        Beep();
        MsgBox(QStringLiteral("Unknown file type. Can't open it."));
        return;
    }

    docWindow *window = loadIntoNewWindow(file, LoadRoad::Document);
    if (!window)
        return;
    window->history.clear(*window); // the document as read is where its history starts
    window->textHasChanged(false);
    const QString name = file.Name();
    if (kind == FileKind::Light) {
        // A converted document has no file: its first save asks for one.
        window->document = FolderItem();
        QString title = name;
        title.remove(QStringLiteral(".ovl"), Qt::CaseInsensitive);
        window->setTitle(title + QStringLiteral(" (converted)"));
    } else {
        window->document = file;
        window->setTitle(name);
    }
    addWindow(file.AbsolutePath());
    addRecentFile(file.AbsolutePath());
    finishOpening(*window);
}

void App::openLockedFile(const FolderItem &file)
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::GraphicQuestion);
    dialog.setTitle(QStringLiteral("Locked File!"));
    dialog.setMessage(QStringLiteral(
        "The file you chose has been locked in the Finder. Would you like to open it as a copy?"));
    dialog.setExplanation(QStringLiteral("Orvella cannot open locked files. You may unlock the file in the Finder "
                                         "and reopen it, or you can have Orvella open a copy of the file."));
    dialog.ActionButton().setCaption(QStringLiteral("Open a duplicate of the file"));
    dialog.CancelButton().setVisible(true);
    dialog.CancelButton().setCaption(QStringLiteral("Cancel"));
    if (dialog.ShowModal() != &dialog.ActionButton())
        return;
    // The copy is read as the file stands; the file itself, and its permissions, stay untouched.
    openTemplate(file);
}

// --- Templates and the sample document

void App::openTemplate(const FolderItem &file)
{
    openTemplateDocument(file);
}

bool App::openTemplateDocument(const FolderItem &file)
{
    const bool volume = file && (macTypeIs(file, "OVv1") || endsWith(file.Name(), ".ov"));
    if (!file || docExists(file) || !(volume || isCurrentFormat(file))) {
        MsgBox(kTemplateRefusal);
        return false;
    }
    docWindow *window = loadIntoNewWindow(file, LoadRoad::Template);
    if (!window)
        return false;
    useDrawnFamilies(*window);
    window->history.clear(*window); // the document as read is where its history starts
    window->textHasChanged(false);
    window->document = FolderItem();
    ++numUntitleds;
    const QString title = untitledTitle(numUntitleds);
    window->setTitle(title);
    addWindow(title);
    finishOpening(*window, true);
    return true;
}

QString App::noDefaultTemplate()
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::GraphicQuestion);
    dialog.setTitle(QStringLiteral("Default Template Error!"));
    dialog.setMessage(QStringLiteral(
        "Orvella couldn't find the Default Template file. Would you like to select a new one?"));
    dialog.setExplanation(QStringLiteral(
        "Orvella uses the Default Template file as the basis for new documents. Any document settings in the "
        "Default Template document used for all new documents you create. The Default Template file is usually "
        "located in the Templates folder inside the Orvella folder, but any Orvella 1.5 document can be your "
        "Default Template file."));
    dialog.ActionButton().setCaption(QStringLiteral("Select a Default Template File..."));
    dialog.CancelButton().setVisible(true);
    dialog.CancelButton().setCaption(QStringLiteral("Cancel"));
    if (dialog.ShowModal() != &dialog.ActionButton())
        return QString();
    const FolderItem chosen = GetOpenFolderItem(FileTypes::join(FileTypes::ovx(), FileTypes::Orvella15()));
    return chosen ? chosen.AbsolutePath() : QString();
}

void App::openSampleDoc()
{
    const FolderItem extras = returnSupportFileLocation(QStringLiteral("Extras"));
    if (!extras || !extras.Exists())
        return;
    const FolderItem sample = extras.Child(QStringLiteral("The Great American Novel (Sample Document).ovx"));
    if (!sample || !sample.Exists())
        return;
    if (docExists(sample))
        return;
    // The sample opens as a copy that has no file: its text stays as shipped, since neither Save
    // nor autosave writes a document without a file, and the first Save asks where to put it,
    // proposing the sample's name.
    docWindow *window = loadIntoNewWindow(sample, LoadRoad::Document);
    if (!window)
        return;
    window->document = FolderItem();
    QString title = sample.Name();
    title.chop(int(QStringLiteral(".ovx").size()));
    window->setTitle(title);
    addWindow(title);
    // The sample is the first window a new user sees: it shows everything, like a new document.
    finishOpening(*window, true);
    // Its styles and header name the classic families: shown as the families drawn, as a new
    // document's are, and left unchanged otherwise.
    useDrawnFamilies(*window);
    window->textHasChanged(false);
}

// --- Windows

void App::adjustWindowSize(::Window &window)
{
    const int count = ScreenCount();
    std::optional<Screen> chosen;
    for (int i = 0; i < count; ++i) {
        const Screen screen(i);
        const bool holdsLeft = screen.Left() <= window.Left() && window.Left() <= screen.Left() + screen.AvailableWidth();
        const bool holdsTop = screen.Top() + 25 <= window.Top()
                              && window.Top() <= screen.Top() + 25 + screen.AvailableHeight();
        if (holdsLeft && holdsTop)
            chosen = screen;
    }
    if (!chosen) {
        const Screen first(0);
        window.setLeft(first.Left() + 10);
        window.setTop(first.Top() + 50);
        chosen = first;
    }
    if (chosen->AvailableWidth() < window.Width())
        window.setWidth(chosen->AvailableWidth() - 20);
    if (chosen->AvailableHeight() - 30 < window.Height())
        window.setHeight(chosen->AvailableHeight() - 50);
    // A palette whose corner stands on the screen may still hang over its right or bottom edge
    // (at its stored place, sized after it was placed): move it back inside. A document window
    // keeps the place its corner gives it.
    if (window.Kind() != WindowKind::FloatingPalette)
        return;
    const int right = chosen->Left() + chosen->AvailableWidth();
    const int bottom = chosen->Top() + chosen->AvailableHeight();
    if (window.Left() + window.Width() > right)
        window.setLeft(std::max(chosen->Left(), right - window.Width()));
    if (window.Top() + window.Height() > bottom)
        window.setTop(std::max(chosen->Top() + 25, bottom - window.Height()));
}

void App::fitNewDocument(docWindow &window)
{
    window.widenForToolbarAndSectionButtons();
    adjustWindowSize(window);
    Screen screen(0);
    for (int i = 0; i < ScreenCount(); ++i) {
        const Screen s(i);
        if (s.Left() <= window.Left() && window.Left() < s.Left() + s.Width() && s.Top() <= window.Top()
            && window.Top() < s.Top() + s.Height())
            screen = s;
    }
    // Room for the window frame's border beyond the content area.
    constexpr int kFrame = 8;
    const int right = screen.AvailableLeft() + screen.AvailableWidth() - kFrame;
    const int bottom = screen.AvailableTop() + screen.AvailableHeight() - kFrame;
    // A new window does not cover another document window at the very same spot: it steps down
    // and to the right past each, starting again at the top where the screen ends.
    constexpr int kStep = 24;
    auto taken = [this, &window] {
        for (docWindow *other : returnDocWindows())
            if (other != &window && other->Visible() && !other->isClosed() && other->Left() == window.Left()
                && other->Top() == window.Top())
                return true;
        return false;
    };
    for (int tries = 0; tries < 40 && taken(); ++tries) {
        window.setLeft(window.Left() + kStep);
        window.setTop(window.Top() + kStep);
        if (window.Left() + window.Width() > right || window.Top() + window.Height() > bottom) {
            window.setLeft(screen.AvailableLeft() + kFrame + (tries + 1) % 8 * 4);
            window.setTop(screen.AvailableTop() + 25);
        }
    }
    if (window.Left() + window.Width() > right)
        window.setLeft(std::max(screen.AvailableLeft() + kFrame, right - window.Width()));
    if (window.Top() + window.Height() > bottom)
        window.setTop(std::max(screen.AvailableTop() + 25, bottom - window.Height()));
}

bool App::documentWindowShown() const
{
    for (int i = 0; i < WindowCount(); ++i) {
        ::Window *w = Window(i);
        if (w && w->Kind() == WindowKind::Document && w->Visible() && !w->isClosed())
            return true;
    }
    return false;
}

void App::documentWindowClosed()
{
    // The window is still listed and shown while its Close events run.
    QTimer::singleShot(0, eventContext_.get(), [this] {
        if (onLastDocumentWindowClosed && !documentWindowShown())
            onLastDocumentWindowClosed();
    });
}

docWindow *App::returnFrontDoc() const
{
    for (int i = 0; i < WindowCount(); ++i)
        if (auto *doc = dynamic_cast<docWindow *>(Window(i)))
            return doc;
    return nullptr;
}

QList<docWindow *> App::returnDocWindows() const
{
    QList<docWindow *> windows;
    for (int i = 0; i < WindowCount(); ++i)
        if (auto *doc = dynamic_cast<docWindow *>(Window(i)))
            windows.append(doc);
    return windows;
}

void App::suspendDocTimers(bool suspend)
{
    for (docWindow *doc : returnDocWindows())
        doc->suspendTimers(suspend);
}
