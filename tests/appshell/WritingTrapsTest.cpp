// Names that are traps for what the application writes or reads: an export onto a pipe, a
// document far too large to open, a backup name that is a link. Each is refused, by the road a
// user takes, with a message that says what it is.

#include "AppShellTestSupport.h"

#include "src/shared/AppState.h"
#include "src/shared/BackupFiles.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/Menus.h"

#include "tests/support/BytesRead.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class WritingTrapsTest : public AppShellTest {
protected:
    docWindow *writtenDocument()
    {
        launch();
        closeEveryWindowUnsaved();
        Menus::choose(QStringLiteral("FileNew"));
        docWindow *doc = application->returnFrontDoc();
        doc->topicsList->setListIndex(0);
        doc->wpText->setText(QStringLiteral("A short book about the river."));
        return doc;
    }
};

// Answers every dialog of an export as a user going on would, the save dialog with path; keeps
// every message shown.
class ExportAnswers {
public:
    explicit ExportAnswers(QString path) : path_(std::move(path))
    {
        window_ = ModalHook::setWindowHandler([this](Window &w) {
            shown << QStringLiteral("[window] ") + w.Title();
            // The section chooser: every section, then its OK, which carries the window's title.
            if (TestResponder::pressWindowButton(w, QStringLiteral("Check All")).isEmpty())
                TestResponder::pressWindowButton(w, w.Title());
            for (const char *caption : {"Export...", "OK", "Export", "Save"})
                if (TestResponder::pressWindowButton(w, QString::fromLatin1(caption)).isEmpty())
                    break;
            if (!w.isClosed())
                w.Close();
            return true;
        });
        request_ = ModalHook::setRequestHandler([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::SaveFile) {
                shown << QStringLiteral("[save] ") + r.proposedName;
                r.path = path_;
            } else {
                messages << r.message;
                shown << r.message;
                r.pressed = r.kind == ModalRequest::Kind::MessageBox ? QStringLiteral("OK") : r.actionCaption;
            }
            return true;
        });
    }
    ~ExportAnswers()
    {
        ModalHook::setWindowHandler(window_);
        ModalHook::setRequestHandler(request_);
    }
    ExportAnswers(const ExportAnswers &) = delete;
    ExportAnswers &operator=(const ExportAnswers &) = delete;

    QStringList messages;
    QStringList shown; // every modal, in order

private:
    QString path_;
    ModalHook::WindowHandler window_;
    ModalHook::RequestHandler request_;
};

} // namespace

// File > Export onto a name that is a pipe: refused as File > Open refuses one, before any
// question about replacing it, and nothing goes into the pipe (a reader waits on it, so that a
// write would not block).
TEST_F(WritingTrapsTest, AnExportOntoAPipeIsRefusedAndNothingGoesIntoIt)
{
    docWindow *doc = writtenDocument();
    struct Case {
        const char *item;
        const char *name; // with the type's own ending, which the save dialog would add
    };
    for (const Case c : {Case{"ExportasEPUB", "Book.epub"}, Case{"ExportasDOCX", "Book.docx"}, Case{"ExportasODT", "Book.odt"},
                         Case{"ExportasText", "Book.txt"}, Case{"ExportasRTFMenu", "Book.rtf"}, Case{"ExportasPalmDOC", "Book.pdb"}}) {
        SCOPED_TRACE(c.item);
        const QString pipe = path(QString::fromLatin1(c.name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        WindowList::bringToFront(doc);
        QStringList messages, shown;
        {
            ExportAnswers answers(pipe);
            Menus::choose(QString::fromLatin1(c.item));
            messages = answers.messages;
            shown = answers.shown;
        }
        EXPECT_EQ(messages.join(u'|').toStdString(), "\u201C" + std::string(c.name)
                                                         + "\u201D cannot be written: it is not a file (a pipe, a device or a socket).")
            << shown.join(QStringLiteral(" / ")).toStdString();
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "bytes went into the pipe";
        ::close(reader);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    }
}

// File > Open of a 2 GB sparse document: refused by its size, before it is read.
TEST_F(WritingTrapsTest, ADocumentTooLargeToOpenIsRefusedBeforeItIsRead)
{
    launch();
    closeEveryWindowUnsaved();
    const QString file = path(QStringLiteral("Huge.ovx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("<?xml version=\"1.0\"?><root>") > 0);
        ASSERT_TRUE(f.resize(2LL * 1024 * 1024 * 1024)); // sparse: no disk is used
    }
    TestResponder responder;
    responder.choosePath(file).press(QStringLiteral("OK"));
    const qint64 before = bytesReadSoFar();
    Menus::choose(QStringLiteral("FileOpen"));
    const qint64 read = bytesReadSoFar() - before;
    EXPECT_LT(read, 4 * 1024 * 1024) << "bytes read";
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_TRUE(responder.messages().at(1).contains(QStringLiteral("too large to open"))) << responder.messages().at(1).toStdString();
    EXPECT_TRUE(documents().isEmpty());
}

// Make Backup File when the backup's name is a link: nothing is written through the link, and
// the window says the name is a link, not that an open document has it.
TEST_F(WritingTrapsTest, ABackupNameThatIsALinkIsNamedAsOne)
{
    docWindow *doc = writtenDocument();
    {
        TestResponder responder;
        responder.choosePath(path(QStringLiteral("Novel.ovx")));
        doc->doSaveAs();
    }
    GlobalsModule::gMaxAutoBackup = 1;
    GlobalsModule::gAutoBackupLocation = GetFolderItem(dir.path());
    const QString elsewhere = path(QStringLiteral("elsewhere.txt"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString backupName = GlobalsModule::returnBackupFileFolderitem(GetFolderItem(dir.path()), QStringLiteral("Novel.ovx"), 1).Name();
    ASSERT_TRUE(QFile::link(elsewhere, path(backupName)));
    GlobalsModule::isActive = true;
    doc->OkayToDrawInfo = true;
    doc->infoDisplay->setWidth(2000);
    {
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        Menus::choose(QStringLiteral("FileMakeBackup"));
        EXPECT_EQ(responder.messages().join(u'|').toStdString(),
                  "\u201CNovel.ovx\u201D was NOT backed up: the backup name \u2018" + backupName.toStdString()
                      + "\u2019 is a link, which is never written through.");
    }
    EXPECT_EQ(doc->infoText().toStdString(), "File was NOT backed up: the backup name \u2018" + backupName.toStdString()
                                                 + "\u2019 is a link, which is never written through.");
    GlobalsModule::isActive = false;
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}
