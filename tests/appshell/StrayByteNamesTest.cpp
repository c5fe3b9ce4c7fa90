// A document whose file name holds bytes that are not UTF-8 (0xE9, 0xFF) opens, saves and exports
// under its own name on every road, and its window, the recent items and the messages show the
// name readably.

#include "AppShellTestSupport.h"

#include "src/interchange/RangeDialog.h"
#include "src/shared/MenuLists.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/NativeName.h"
#include "platform/ui/EditField.h"
#include "platform/ui/menus/Menus.h"

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

class StrayByteNamesTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        launch();
        closeEveryWindowUnsaved();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Copies")));
        // A document saved under a plain name, then given the name.
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        ASSERT_TRUE(doc);
        doc->wpText->setText(QStringLiteral("First words"));
        {
            TestResponder responder;
            responder.choosePath(path("seed.ovx"));
            doc->doSaveAs();
        }
        closeEveryWindowUnsaved();
        ASSERT_EQ(::rename(QFile::encodeName(path("seed.ovx")).constData(), raw(kName).constData()), 0);
        GlobalsModule::gRecentDocs = {QString()};
    }
    ~StrayByteNamesTest() override
    {
        // Qt's removal leaves out what it cannot name.
        for (const QString &folder : {dir.path(), path("Copies")})
            for (const QString &name : NativeName::namesIn(folder))
                if (name != QLatin1String("Copies"))
                    GetFolderItem(folder).Child(name).Delete();
    }

    QByteArray raw(const QByteArray &name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    // The name as Qt's own conversion (a dialog) gives it.
    QString lossy(const QByteArray &name) const { return dir.path() + QLatin1Char('/') + QFile::decodeName(name); }
    QByteArray bytesOf(const FolderItem &file) const { return file ? NativeName::encode(file.NativePath()) : QByteArray(); }
    QByteArray contentOf(const QByteArray &name) const
    {
        QFile file;
        const int fd = ::open(raw(name).constData(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        return file.readAll();
    }
    // The document window open on the file of that name, if any.
    docWindow *windowOn(const QByteArray &name) const
    {
        for (docWindow *doc : documents())
            if (bytesOf(doc->document) == raw(name))
                return doc;
        return nullptr;
    }
    docWindow *openByCommandLine()
    {
        const QByteArray file = kName;
        const char *argv[] = {"orvella", file.constData(), nullptr};
        application->openDocuments(Application::commandLineFiles(Application::nativeArguments(2, argv), dir.path()));
        return windowOn(kName);
    }

    static inline const QByteArray kName = "caf\xe9\xff.ovx";
    static inline const QString kShown = QStringLiteral("caf\\xE9\\xFF.ovx");
};

// Answers the range dialog of an export with what it starts with ticked.
void acceptRange(TestResponder &responder)
{
    responder.onWindow([](Window &window) { dynamic_cast<RangeDialog &>(window).OKButton_Action(); });
}

// A save dialog answered with the name it proposes (as it shows it), in folder.
void acceptProposal(TestResponder &responder, const QString &folder)
{
    responder.onRequest([folder](ModalRequest &request) { request.path = folder + QLatin1Char('/') + request.proposedName; });
}

TEST_F(StrayByteNamesTest, EveryRoadOpensAndWritesTheFileByItsOwnName)
{
    const struct Road {
        const char *name;
        // Takes the road; gives the name (in the test folder) of the file it should have read or
        // written, with the words that file should then hold.
        std::function<void()> take;
        QByteArray file;
        QByteArray words;
    } roads[] = {
        {"command line", [this] { openByCommandLine(); }, kName, "First words"},
        {"open dialog",
         [this] {
             TestResponder responder;
             responder.choosePath(lossy(kName));
             Menus::choose("FileOpen");
         },
         kName, "First words"},
        {"save",
         [this] {
             docWindow *doc = openByCommandLine();
             ASSERT_TRUE(doc);
             doc->wpText->setText(QStringLiteral("Saved words"));
             doc->_FileSave_Action();
         },
         kName, "Saved words"},
        {"save as over it",
         [this] {
             Menus::choose("FileNew");
             docWindow *doc = application->returnFrontDoc();
             ASSERT_TRUE(doc);
             doc->wpText->setText(QStringLiteral("Replacing words"));
             TestResponder responder;
             responder.choosePath(lossy(kName));
             doc->doSaveAs();
         },
         kName, "Replacing words"},
        {"save as, the proposed name in another folder",
         [this] {
             docWindow *doc = openByCommandLine();
             ASSERT_TRUE(doc);
             doc->wpText->setText(QStringLiteral("Copied words"));
             TestResponder responder;
             acceptProposal(responder, path("Copies"));
             doc->doSaveAs();
         },
         "Copies/" + kName, "Copied words"},
        {"export as text over an earlier export",
         [this] {
             ASSERT_TRUE(openByCommandLine());
             const int fd = ::open(raw("caf\xe9\xff.txt").constData(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ::close(fd);
             TestResponder responder;
             acceptRange(responder);
             responder.choosePath(lossy("caf\xe9\xff.txt"));
             Menus::choose("ExportasText");
         },
         "caf\xe9\xff.txt", "First words"},
        {"recent item",
         [this] {
             ASSERT_TRUE(openByCommandLine());
             closeEveryWindowUnsaved();
             Menus::EnableMenuItems();
             ASSERT_TRUE(menuItem(QStringLiteral("RecentMenuItem"), 1));
             EXPECT_EQ(menuItem(QStringLiteral("RecentMenuItem"), 1)->displayText(), kShown);
             application->_RecentMenuItem_Action(1);
         },
         kName, "First words"},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        closeEveryWindowUnsaved();
        const QStringList before = NativeName::namesIn(dir.path());
        road.take();
        // A document holds its text in base64, from the text's start.
        const QByteArray held = road.file.endsWith(".ovx") ? road.words.left(road.words.size() / 3 * 3).toBase64() : road.words;
        EXPECT_TRUE(contentOf(road.file).contains(held)) << contentOf(road.file).left(300).toStdString();
        // Nothing was written under another name beside it.
        QStringList after = NativeName::namesIn(dir.path());
        after.removeAll(NativeName::decode(road.file));
        for (const QString &name : before)
            after.removeAll(name);
        EXPECT_EQ(after, QStringList());
        // The window on the file shows its name readably.
        if (docWindow *doc = windowOn(road.file)) {
            EXPECT_EQ(doc->qtWidget()->windowTitle(), kShown + QStringLiteral("[*]"));
        } else if (!road.file.endsWith(".txt")) {
            ADD_FAILURE() << "no window on the file";
        }
        // The next road starts from the first words.
        if (road.file == kName && road.words != "First words") {
            closeEveryWindowUnsaved();
            TestResponder responder;
            Menus::choose("FileNew");
            docWindow *doc = application->returnFrontDoc();
            ASSERT_TRUE(doc);
            doc->wpText->setText(QStringLiteral("First words"));
            responder.choosePath(lossy(kName));
            doc->doSaveAs();
        }
    }
}

// A file that cannot be opened is named readably, with the reason.
TEST_F(StrayByteNamesTest, TheFileThatCannotBeOpenedIsNamedWithTheReason)
{
    const QByteArray folder = "Dossier \xe9.ovx";
    ASSERT_EQ(::mkdir(raw(folder).constData(), 0755), 0);
    const char *argv[] = {"orvella", folder.constData(), nullptr};
    TestResponder responder;
    responder.press(QStringLiteral("OK"));
    application->openDocuments(Application::commandLineFiles(Application::nativeArguments(2, argv), dir.path()));
    EXPECT_EQ(responder.messages(), QStringList({QStringLiteral("Couldn't open text file. \u201cDossier \\xE9.ovx\u201d: Is a directory")}));
}

} // namespace
