#include "AppShellTestSupport.h"

#include "src/app_preferences/HTMLOpener.h"
#include "src/appshell/AppGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/FileUtils.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/prefsModule.h"

#include "platform/core/Ticks.h"
#include "platform/files/SpecialFolder.h"
#include "platform/files/TextInputStream.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QFontDatabase>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

using namespace GlobalsModule;

namespace {

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString kSample = QStringLiteral("The Great American Novel (Sample Document).ovx");

} // namespace

TEST_F(AppShellTest, FirstRunInstallsTheSupportFolderOpensTheSampleAndWritesPrefsAtQuit)
{
    App &app = launch();

    EXPECT_EQ(app.launchStatus,
              (QStringList{"Loading defaults...", "Building font menu...", "Loading preferences...",
                           "Loading glossaries...", "Installing critical resources..."}));
    EXPECT_FALSE(app.splash);
    for (const char *folder : {"templates", "Extras", "Scripts", "Glossaries", "HTML Templates", "Documentation",
                               "Dictionaries"})
        EXPECT_TRUE(QFileInfo(supportPath() + "/" + folder).isDir()) << folder;
    // The package's "#" marks replacement; the installed name has none.
    EXPECT_FALSE(QFileInfo::exists(supportPath() + "/#Documentation"));

    EXPECT_EQ(gTemplate, supportPath() + "/templates/Default Template.ovx");
    EXPECT_TRUE(QFileInfo::exists(gTemplate));

    const QList<docWindow *> docs = documents();
    ASSERT_EQ(docs.size(), 1);
    // The sample opens as a copy without a file, titled with its name: nothing writes the
    // shipped file.
    EXPECT_EQ(docs[0]->Title(), QString(kSample).remove(".ovx"));
    EXPECT_FALSE(docs[0]->document);
    EXPECT_FALSE(docs[0]->textHasChanged());
    ASSERT_EQ(docs[0]->theText.size(), 6);
    EXPECT_EQ(docs[0]->theText[1].name, "Read Me First");
    EXPECT_EQ(docs[0]->theText[5].name, "Notes");
    EXPECT_TRUE(docs[0]->wpText->Text().startsWith("Welcome to Orvella"));
    // Its first page names the menu items as the menus read them.
    {
        const QString page = docs[0]->wpText->Text();
        const QRegularExpression named(QStringLiteral("(File|Edit|Type|Section Tools|Utilities|Window|Help) > "
                                                      "([A-Z][A-Za-z ]*[a-z])"));
        auto menuNamed = [](const QString &title) -> std::shared_ptr<MenuItem> {
            const std::shared_ptr<MenuItem> bar = Menus::applicationMenuBar();
            for (int i = 0; bar && i < bar->Count(); ++i)
                if (bar->Item(i)->Text() == title)
                    return bar->Item(i);
            return nullptr;
        };
        int checked = 0;
        for (auto it = named.globalMatch(page); it.hasNext(); ++checked) {
            const QRegularExpressionMatch m = it.next();
            const std::shared_ptr<MenuItem> menu = menuNamed(m.captured(1));
            ASSERT_TRUE(menu) << m.captured(1).toStdString();
            QStringList items;
            for (int i = 0; i < menu->Count(); ++i)
                items << menu->Item(i)->Text();
            const QString item = m.captured(2)
                                 + (page.mid(m.capturedEnd(2), 3) == QLatin1String("...") ? QStringLiteral("...") : QString());
            EXPECT_TRUE(items.contains(item)) << "\"" << item.toStdString() << "\" is no item of "
                                               << m.captured(1).toStdString() << ": " << items.join(", ").toStdString();
        }
        EXPECT_GE(checked, 3);
    }
    // The sample names "Monaco" and "Geneva"; it shows the families drawn for them, as a new
    // document does.
    ASSERT_TRUE(docs[0]->docHeadFoot[0]);
    EXPECT_EQ(docs[0]->docHeadFoot[0]->fontName[0], FontTable::family("Geneva"));
    EXPECT_NE(docs[0]->docHeadFoot[0]->fontName[0], "Geneva");
    for (const styleClass &style : docs[0]->theStylesheet)
        EXPECT_NE(style.textFont, "Monaco");
    EXPECT_EQ(gRecentDocs.value(1), QString()) << "the shipped file is no recent document";
    // The launch defaults hold where no preferences file was read.
    EXPECT_TRUE(gDefaultOpen.isEmpty());
    // The classic default fonts become the families this system draws for them.
    EXPECT_EQ(gDefaultFont, FontTable::family("Monaco"));
    EXPECT_TRUE(QFontDatabase::hasFamily(gDefaultFont)) << gDefaultFont.toStdString();
    EXPECT_EQ(gSectionListFont, FontTable::family("Geneva"));
    // The pages' opener is this desktop's: the default browser first, no other platform's names.
    EXPECT_EQ(gHTMLCreatorList, HTMLOpener::choices({""}));
    EXPECT_EQ(gHTMLCreatorList.value(1), "Default Web Browser");
    // Pages open in the default browser only where the desktop's default for them is graphical.
    EXPECT_EQ(gHTMLCreator, HTMLOpener::defaultChoice());
    ASSERT_TRUE(PrintGlobals::gHeadFoot[0]);
    EXPECT_EQ(PrintGlobals::gHeadFoot[0]->s[0], "An Orvella Document\tSection: #s\t#d at #t");
    ASSERT_TRUE(PrintGlobals::gHeadFoot[1]);
    EXPECT_EQ(PrintGlobals::gHeadFoot[1]->s[0], "\t\tPage #p of ##");
    EXPECT_EQ(PrintGlobals::gHeadFoot[1]->fontName[0], FontTable::family("Geneva"));

    QFile::remove(prefsPath());
    app._FileQuit_Action();
    const QString prefs = readFile(prefsPath());
    EXPECT_FALSE(prefs.contains("#rememberpath " + supportPath() + "/Extras/" + kSample)) << prefs.toStdString();
    EXPECT_TRUE(prefs.contains("#defaulttemplate " + gTemplate));
    EXPECT_TRUE(documents().isEmpty());
}

// A quit writes the preferences file once, after its windows have closed, with what their closes
// added (the recent documents): every write is a whole file made safe on the disk, which on a busy
// disk is what the quit waits for.
TEST_F(AppShellTest, AQuitWritesThePreferencesOnceWithWhatTheWindowsAdded)
{
    launch();
    ASSERT_EQ(documents().size(), 1) << "the first run's sample document";
    const QString sample = path("Sample.ovx");
    {
        TestResponder responder;
        responder.choosePath(sample);
        documents().front()->_FileSaveAs_Action();
    }
    ASSERT_EQ(documents().front()->document.AbsolutePath(), sample);
    gRecentDocs = {QString()};
    application->savePrefs();

    // The writes as the folder sees them: each makes a new file and moves it over the old (the
    // makings keep the moves apart, which the system would otherwise report as one).
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(QFileInfo(prefsPath()).path()).constData(),
                                IN_CREATE | IN_MOVED_TO),
              0);
    application->_FileQuit_Action();
    int writes = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (char *p = events; p < events + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if ((event->mask & IN_MOVED_TO) && event->len > 0
                && QString::fromUtf8(event->name) == QFileInfo(prefsPath()).fileName())
                ++writes;
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(documents().isEmpty());
    const QString prefs = readFile(prefsPath());
    EXPECT_TRUE(prefs.contains("#recentdoc " + sample)) << prefs.toStdString();
    EXPECT_TRUE(prefs.contains("#rememberpath " + sample)) << prefs.toStdString();
}

// The shipped sample stays as shipped: typing into it and letting autosave and backup come due
// writes nothing into the support folder; Save asks for a new name, proposing the sample's, and
// the copy saved there is the document from then on.
TEST_F(AppShellTest, TheSampleIsACopyThatAutosaveAndSaveLeaveAlone)
{
    gAutosave = 1;
    launch();
    ASSERT_EQ(documents().size(), 1);
    docWindow *sample = documents().front();
    const QString shipped = supportPath() + "/Extras/" + kSample;
    const QByteArray before = [&] {
        QFile f(shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    sample->wpText->setSelStart(0);
    sample->wpText->setSelText("A change. ");
    sample->textHasChanged(true);
    sample->typingTime = int(Ticks()) - 100000; // the last key long ago
    sample->autosaveTimer_Action();
    sample->AutoBackTimer_Action();
    {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "the sample was rewritten";
    }
    EXPECT_TRUE(sample->textHasChanged());
    EXPECT_EQ(QDir(supportPath() + "/Extras").entryList(QDir::Files), QStringList{kSample}) << "no backup beside it";

    const QString copy = path("Mine.ovx");
    TestResponder responder;
    responder.choosePath(copy);
    Menus::choose("FileSave");
    ASSERT_EQ(responder.shown().size(), 1u) << "Save asks for a name";
    EXPECT_EQ(responder.shown()[0].proposedName, kSample);
    EXPECT_EQ(sample->document.AbsolutePath(), copy);
    EXPECT_FALSE(sample->textHasChanged());
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// An earlier version kept the preferences and the records of sets being written straight in the
// configuration folder: the launch moves them into the program's folder once, reads them there,
// and leaves an earlier file alone where the program's folder already has one of that name.
TEST_F(AppShellTest, TheLaunchMovesEarlierPreferencesIntoTheProgramsConfigurationFolder)
{
    const QString configuration = SpecialFolder::Preferences().NativePath();
    const QString folder = prefsModule::folderPath();
    ASSERT_EQ(folder, configuration + "/" + FileUtils::returnAppName().toLower());
    QDir(folder).removeRecursively();
    auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(configuration + "/Orvella Prefs.txt", "#autosave 7\n");
    write(configuration + "/Orvella Sets/kept.record", "record");
    launch();
    EXPECT_EQ(gAutosave, 7) << "the earlier preferences were read";
    EXPECT_FALSE(QFileInfo::exists(configuration + "/Orvella Prefs.txt"));
    EXPECT_FALSE(QFileInfo::exists(configuration + "/Orvella Sets"));
    EXPECT_TRUE(readFile(folder + "/Orvella Prefs.txt").contains("#autosave 7"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Orvella Sets/kept.record"));
    application->_FileQuit_Action();
    EXPECT_TRUE(readFile(prefsPath()).contains("#autosave 7"));
    EXPECT_FALSE(QFileInfo::exists(configuration + "/Orvella Prefs.txt")) << "the quit writes in the new place";

    // Both there: the program's file is the one in use, the earlier one stays untouched.
    write(configuration + "/Orvella Prefs.txt", "#autosave 3\n");
    launch();
    EXPECT_EQ(gAutosave, 7);
    EXPECT_EQ(readFile(configuration + "/Orvella Prefs.txt"), "#autosave 3\n");
    QFile::remove(configuration + "/Orvella Prefs.txt");
}

TEST_F(AppShellTest, LaterLaunchesInstallOnlyWhatIsMissing)
{
    launch();
    application->_FileQuit_Action();
    const QString marker = supportPath() + "/Glossaries/mine.txt";
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#glossaryitem sig\tYours truly\n");
    f.close();

    // Everything present and current: no installation, no sample document.
    App &second = launch();
    EXPECT_FALSE(second.launchStatus.contains("Installing critical resources..."));
    EXPECT_EQ(second.launchStatus.last(), "Loading glossaries...");
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("sig", QString()), "Yours truly");

    // A deleted "Scripts" folder is installed again; the other folders keep what they hold.
    QDir(supportPath() + "/Scripts").removeRecursively();
    App &third = launch();
    EXPECT_TRUE(third.launchStatus.contains("Installing critical resources..."));
    EXPECT_TRUE(QFileInfo(supportPath() + "/Scripts").isDir());
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_TRUE(documents().isEmpty());
}

// The launch reads no spelling dictionary; the first Check Spelling loads them, with the status
// shown in the document's info line, and spelling works from then on.
TEST_F(AppShellTest, SpellingDictionariesLoadWhenSpellingIsFirstNeeded)
{
    App &app = launch();
    EXPECT_FALSE(spellingModule::initialized);
    EXPECT_TRUE(app.busyStatus.isEmpty());
    const QList<docWindow *> docs = documents();
    ASSERT_EQ(docs.size(), 1);
    docWindow &doc = *docs[0];
    Menus::EnableMenuItems();
    const auto check = menuItem("CheckSpelling");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->Enabled()) << "offered before the dictionaries are loaded";

    doc.wpText->setText("Teh end");
    Menus::choose("CheckSpelling");
    EXPECT_TRUE(spellingModule::initialized);
    EXPECT_EQ(app.busyStatus, QStringList({"Loading spelling dictionaries..."}));
    EXPECT_EQ(doc.infoText(), "") << "the status goes once the load is done";
    EXPECT_TRUE(spellingModule::checkWord("end", false, false));
    EXPECT_FALSE(spellingModule::checkWord("Teh", false, false));

    // Loaded once: a second Check Spelling reads nothing again.
    Menus::choose("CheckSpelling");
    EXPECT_EQ(app.busyStatus.size(), 1);
}

TEST_F(AppShellTest, OptionHeldForcesAFullInstallationWithoutTheSample)
{
    launch();
    application->_FileQuit_Action();
    // A replaced package item ("#Documentation") comes back whole; the user's own files stay.
    const QString mine = supportPath() + "/templates/Mine.ovx";
    QFile::copy(supportPath() + "/templates/Default Template.ovx", mine);
    QFile::remove(supportPath() + "/templates/Default Template.ovx");

    Keyboard::setTestModifiers(Keyboard::Option);
    App &app = launch();
    EXPECT_TRUE(app.launchStatus.contains("Installing critical resources..."));
    EXPECT_TRUE(QFileInfo::exists(supportPath() + "/templates/Default Template.ovx"));
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(AppShellTest, TheFontListCopesWithNoFonts)
{
    InstalledFonts::setTestFonts(QStringList{});
    launch();
    auto first = menuItem("TypeFontFont", 0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Text().isEmpty());
    EXPECT_EQ(menuItem("TypeFontFont", 1), nullptr);

    InstalledFonts::setTestFonts(QStringList{"Alpha", "Beta", "Gamma"});
    launch();
    EXPECT_EQ(menuItem("TypeFontFont", 0)->Text(), "Alpha");
    EXPECT_EQ(menuItem("TypeFontFont", 2)->Text(), "Gamma");
    EXPECT_EQ(menuItem("TypeFontFont", 3), nullptr);
    InstalledFonts::setTestFonts(std::nullopt);
}

// The open-at-launch choices with the remembered documents of the last quit.
class OpenAtLaunchTest : public AppShellTest {
protected:
    // Three saved documents A, B, C (C in front at the quit), then C's neighbour B deleted.
    void quitWithThreeDocuments(const QString &choice)
    {
        launch();
        closeEveryWindowUnsaved();
        for (const char *name : {"A.ovx", "B.ovx", "C.ovx"}) {
            QFile::copy(supportPath() + "/templates/Default Template.ovx", path(name));
            application->openFile(GetFolderItem(path(name)));
        }
        ASSERT_EQ(documents().size(), 3);
        gDefaultOpen = choice;
        application->_FileQuit_Action();
        QFile::remove(path("B.ovx"));
    }

    QStringList openTitles() const
    {
        QStringList titles;
        for (docWindow *d : documents())
            titles.prepend(d->Title()); // back to front
        return titles;
    }
};

TEST_F(OpenAtLaunchTest, EachChoiceOpensWhatItSays)
{
    struct Case {
        QString choice;
        QStringList backToFront;
    };
    const QList<Case> cases = {
        {"Nothing", {}},
        {"Blank", {"Untitled 1"}},
        {"Last", {"C.ovx"}},
        {"All", {"A.ovx", "C.ovx"}},
        {"Sometimes", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        quitWithThreeDocuments(c.choice);
        resetBeepCount();
        launch();
        EXPECT_EQ(gRememberPath, (QStringList{"", path("A.ovx"), path("C.ovx")}));
        EXPECT_EQ(openTitles(), c.backToFront);
        EXPECT_EQ(beepCount(), 0);
    }
}

TEST_F(OpenAtLaunchTest, LastWithNothingRememberedOpensNothing)
{
    launch();
    closeEveryWindowUnsaved();
    gDefaultOpen = "Last";
    application->_FileQuit_Action();
    launch();
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(OpenAtLaunchTest, FilesAskedForDuringTheSplashOpenInOrderAndSkipTheChoice)
{
    quitWithThreeDocuments("Blank");
    QFile::copy(path("A.ovx"), path("B.ovx"));
    closeEveryWindowUnsaved();
    application.reset();
    application = std::make_unique<App>();
    application->install();
    // Handed over the way the command line and a second launch hand files over: as events that
    // arrive once the launch lets events run.
    QTimer::singleShot(0, [this] {
        application->openDocuments({path("C.ovx"), path("B.ovx")});
    });
    runGuarded([this] { application->Event_Open(); });
    EXPECT_EQ(gOpenLater.size(), 3);
    EXPECT_EQ(openTitles(), (QStringList{"C.ovx", "B.ovx"}));

    // After the splash, a file opens at once; after Quit, none does.
    application->Event_OpenDocument(GetFolderItem(path("A.ovx")));
    EXPECT_EQ(documents().size(), 3);
    closeEveryWindowUnsaved();
    gQuitting = true;
    application->Event_OpenDocument(GetFolderItem(path("A.ovx")));
    EXPECT_TRUE(documents().isEmpty());
}
