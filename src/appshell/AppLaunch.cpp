#include "src/appshell/AboutBox.h"
#include "src/appshell/App.h"
#include "src/appshell/AppGlobals.h"
#include "src/appshell/Menu.h"
#include "src/app_preferences/AppPreferences.h"
#include "src/app_preferences/HTMLOpener.h"
#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SharedTables.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/installModule.h"
#include "src/shared/prefsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/AtomicSave.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HeldKeys.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MouseCursor.h"

#include <QTimer>

using namespace GlobalsModule;

namespace {

const QChar kTab(9);

void useDrawnFamilies(HeadFootPair &headFoot)
{
    for (std::optional<pSnippetClass> &record : headFoot)
        if (record)
            for (QString &name : record->fontName)
                if (!name.isEmpty())
                    name = FontTable::family(name);
}

void setHeadFootDefaults()
{
    PrintGlobals::gHeadFoot = {pSnippetClass(), pSnippetClass()};
    PrintGlobals::gPrintHeadFoot = {pSnippetClass(), pSnippetClass()};
    pSnippetClass &header = *PrintGlobals::gHeadFoot[0];
    header.fontBold[0] = false;
    header.fontColor[0] = Color(0, 0, 0);
    header.fontItalic[0] = false;
    header.fontName[0] = QStringLiteral("Geneva");
    header.fontSize[0] = 9;
    header.fontUnderline[0] = false;
    header.s[0] = QStringLiteral("An Orvella Document") + kTab + QStringLiteral("Section: #s") + kTab
                  + QStringLiteral("#d at #t");
    header.line = true;
    header.lineWeight = 1;
    pSnippetClass &footer = *PrintGlobals::gHeadFoot[1];
    footer.fontBold[0] = true;
    footer.fontColor[0] = Color(0, 0, 0);
    footer.fontItalic[0] = false;
    footer.fontName[0] = QStringLiteral("Geneva");
    footer.fontSize[0] = 12;
    footer.fontUnderline[0] = false;
    footer.s[0] = QString(kTab) + kTab + QStringLiteral("Page #p of ##");
    footer.line = false;
    footer.lineWeight = 1;
}

} // namespace

void App::showStatus(const QString &text)
{
    launchStatus.append(text);
    AboutBox::get().updateStatus(text);
}

void App::showBusyStatus(const QString &text)
{
    if (splash) {
        if (!text.isEmpty())
            showStatus(text);
        return;
    }
    if (!text.isEmpty())
        busyStatus.append(text);
    setMouseCursor(text.isEmpty() ? MouseCursor() : MouseCursor::Watch());
    if (docWindow *front = returnFrontDoc(); front && front->infoDisplay) {
        front->drawInfo(text);
        front->infoDisplay->Refresh(); // the work that follows holds the event loop
    }
}

void App::Event_Open()
{
    splash = true;
    prefFilename = QStringLiteral("Orvella Prefs.txt");
    oldPrefName = QStringLiteral("Orvella Prefs");
    Version = ShortVersion();
    const QString credits = QStringLiteral(
        "Thanks to everyone who wrote, tested, translated and suggested: this program is yours as much as ours.");

    // What the user types while the splash shows goes to the document the launch opens.
    HeldKeys::hold();
    AboutBox &about = AboutBox::get();
    about.Show();
    showStatus(QStringLiteral("Loading defaults..."));

    // The defaults stand wherever no preferences file says otherwise. Files the system asked to
    // open while the splash came up stay queued.
    const QList<FolderItem> openLater = gOpenLater;
    setLaunchValues();
    PrintGlobals::setLaunchValues();
    gOpenLater = openLater;
    creditsLine = credits;
    numUntitleds = 0;
    setHeadFootDefaults();
    // Lets the splash paint, and lets files handed over at start-up arrive while it is up.
    DoEvents();

    showStatus(QStringLiteral("Building font menu..."));
    fillFontMenu();

    if (!initPictureButtons() || !initHTMLSpecialChars()) {
        HeldKeys::drop();
        about.Close();
        return;
    }

    // The preferences and the records of sets being written live in the program's own folder of
    // the configuration folder; an earlier version kept them straight in it, and they move once.
    prefsModule::moveEarlierFiles({prefFilename, oldPrefName, QStringLiteral("Orvella Sets")});
    // A set of exported pages whose writer was killed among its renames is made whole before
    // anything reads or writes in its folder.
    if (const QString preferences = prefsModule::folderPath(); !preferences.isEmpty()) {
        AtomicSave::setRecordFolder(preferences + QStringLiteral("/Orvella Sets"));
        AtomicSave::completeRecorded();
    }

    showStatus(QStringLiteral("Loading preferences..."));
    loadPrefs();

    // The applications that can open exported pages are this desktop's: its default browser, those
    // whose desktop entries open text/html, and the programs the user picked before.
    gHTMLCreatorList = HTMLOpener::choices(gHTMLCreatorList);
    gHTMLCreator = HTMLOpener::validChoice(gHTMLCreator, gHTMLCreatorList);
    gStats = QList<StatsClass>(4);

    showStatus(QStringLiteral("Loading glossaries..."));
    loadGlossaries();

    const FolderItem support = returnSupportFileLocation(QString());
    const bool firstInstallation = !support || !support.Exists();
    if (firstInstallation)
        mapDefaultFontsToInstalledFamilies();
    bool fullInstallation = Keyboard::AsyncOptionKey();
    if (!fullInstallation)
        fullInstallation = isNewerVersion() || firstInstallation;
    if (fullInstallation) {
        showStatus(QStringLiteral("Installing critical resources..."));
        installModule::runInstaller(QString(), QString(), true);
    } else if (isMissingSupport()) {
        showStatus(QStringLiteral("Installing critical resources..."));
        installModule::runInstaller(QString(), QString(), false);
    }

    // The spelling dictionaries load when spelling is first needed (spellingModule::ensureLoaded).

    if (gTemplate.isEmpty()) {
        const FolderItem templates = returnSupportFileLocation(QStringLiteral("templates"));
        if (templates) {
            const FolderItem defaultTemplate = templates.Child(QStringLiteral("Default Template.ovx"));
            if (defaultTemplate)
                gTemplate = defaultTemplate.AbsolutePath();
        }
    }

    about.Close();
    splash = false;

    // Quiet when the running version is current.
    if (gAutomaticUpdate)
        AppPreferences::checkForUpdates(true);

    // The palettes open at the last quit open again.
    if (gStylePaletteOpen)
        paletteServices().show(PaletteServices::Palette::Styles);
    if (gScriptPalette)
        showScriptPalette();

    if (firstInstallation)
        openSampleDoc();
    if (gOpenLater.size() > 1) {
        for (int i = 1; i < gOpenLater.size(); ++i)
            openFile(gOpenLater.at(i));
    } else {
        openAtLaunch();
    }
    if (docWindow *front = returnFrontDoc())
        HeldKeys::giveTo(*front->wpText);
    else
        HeldKeys::drop();
    launched = true;
    // After what is queued by now: the files handed over at start-up open first.
    QTimer::singleShot(0, eventContext_.get(), [this] {
        if (onLaunched)
            onLaunched();
    });
}

void App::openAtLaunch()
{
    auto is = [](const char *word) { return gDefaultOpen.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("Nothing"))
        return;
    if (is("Blank")) {
        newDoc();
        return;
    }
    if (is("Last")) {
        if (gRememberPath.size() > 1) {
            if (FolderItem last = GetFolderItem(gRememberPath.last()))
                openFile(last);
        }
        return;
    }
    if (is("All")) {
        for (int i = 1; i < gRememberPath.size(); ++i) {
            if (FolderItem item = GetFolderItem(gRememberPath.at(i)))
                openFile(item);
        }
    }
}

void App::mapDefaultFontsToInstalledFamilies()
{
    // The defaults name the classic families ("Monaco", "Geneva"); a first run stores the families
    // this system draws for them, so the preferences and the Font menu name installed fonts.
    for (QString *name : {&gDefaultFont, &gFontMenuFont, &gSectionListFont, &gHelpFont})
        *name = FontTable::family(*name);
    ::useDrawnFamilies(PrintGlobals::gHeadFoot);
}

void App::useDrawnFamilies(docWindow &window)
{
    // A template names the classic families ("Monaco" for its default style, "Geneva" for its
    // header); the new document stores and shows the families drawn, as the first run's defaults do.
    for (styleClass &style : window.theStylesheet)
        if (!style.textFont.isEmpty())
            style.textFont = FontTable::family(style.textFont);
    ::useDrawnFamilies(window.docHeadFoot);
}

void App::fillFontMenu()
{
    // With no fonts installed the list keeps its one empty entry.
    const int count = InstalledFonts::FontCount();
    if (count == 0)
        return;
    if (auto first = menuItem(QStringLiteral("TypeFontFont"), 0))
        first->setText(InstalledFonts::Font(0));
    for (int i = 1; i < count; ++i) {
        if (auto member = newListMember(QStringLiteral("TypeFontFont")))
            member->setText(InstalledFonts::Font(i));
    }
}

// --- Glossary files

void App::loadGlossaries()
{
    Findmarks::loadGlobalGlossary(returnSupportFileLocation(QStringLiteral("Glossaries")), gDirectives);
}

bool App::extractDirectives(const QString &path)
{
    return Findmarks::readDirectives(GetFolderItem(path), gDirectives);
}
