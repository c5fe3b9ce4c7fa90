// Names that are not UTF-8 reach the application with their bytes from the command line, from a
// second launch and from the file dialogs, whichever form the dialog hands back.

#include "TestApplication.h"
#include "UiTestHelpers.h"

#include "platform/files/NativeName.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "tests/support/Slowdown.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A temporary folder holding a folder and files whose names hold bytes 0xE9 and 0xFF.
class StrayByteNames : public ::testing::Test {
protected:
    ~StrayByteNames() override
    {
        // Qt's removal leaves out what it cannot name.
        const FolderItem dir = GetFolderItem(tmp.path());
        for (const QString &name : NativeName::namesIn(tmp.path()))
            dir.Child(name).Delete();
    }
    void SetUp() override
    {
        ASSERT_EQ(::mkdir(raw(kFolder).constData(), 0755), 0);
        for (const QByteArray &name : {kFile, kFolder + "/" + kFile, QByteArray("plain.ovx")}) {
            const int fd = ::open(raw(name).constData(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
    // The native path of a name in the folder, and the same as the application holds it.
    QByteArray raw(const QByteArray &name) const { return QFile::encodeName(tmp.path()) + '/' + name; }
    QString path(const QByteArray &name) const { return NativeName::decode(raw(name)); }
    // A name as Qt's conversion gives it, and as this system shows it.
    QString lossy(const QByteArray &name) const { return tmp.path() + QLatin1Char('/') + QFile::decodeName(name); }
    QString shown(const QByteArray &name) const
    {
        return tmp.path() + QLatin1Char('/') + NativeName::display(NativeName::decode(name));
    }

    static inline const QByteArray kFile = "caf\xe9\xff.ovx";
    static inline const QByteArray kFolder = "Brouillons \xe9";
    QTemporaryDir tmp;
};

// Quits once it has been handed as many documents as it waits for.
class QuittingApplication : public TestApplication {
public:
    void Event_OpenDocument(FolderItem item) override
    {
        TestApplication::Event_OpenDocument(item);
        if (documents.size() == expected)
            Quit();
    }
    qsizetype expected = 0;
};

TEST_F(StrayByteNames, TheCommandLineHandsOverEveryByteOfANameAndOfTheWorkingFolder)
{
    const QByteArray absolute = raw(kFile);
    const char *argv[] = {"orvella", kFile.constData(), absolute.constData(), "-x", nullptr};
    EXPECT_EQ(Application::nativeArguments(4, argv), QStringList({NativeName::decode(kFile), path(kFile), "-x"}));

    // Run, from a working folder whose name is not UTF-8 either; a folder of its own for the
    // running-instance socket.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    char *before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(raw(kFolder).constData()), 0);
    {
        QuittingApplication app;
        app.expected = 2;
        app.setCommandLine(4, argv);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&app] { app.Quit(); });
        giveUp.start(int(10000 * kSlowdown));
        app.Run();
        EXPECT_EQ(app.documents, QStringList({path(kFolder + "/" + kFile), path(kFile)}));
    }
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST_F(StrayByteNames, ASecondLaunchHandsOverEveryByteOfAName)
{
    TestApplication app;
    ASSERT_TRUE(app.startSingleInstance(tmp.filePath("instance"), {}));
    SingleInstance second(tmp.filePath("instance"));
    ASSERT_TRUE(second.send({path(kFile)}));
    ASSERT_TRUE(UiTest::waitUntil([&] { return !app.documents.isEmpty(); }));
    EXPECT_EQ(NativeName::encode(app.documents.value(0)), raw(kFile));
}

// Whatever form a dialog hands a name back in (Qt's conversion, with U+FFFD for each stray byte,
// or the name as shown here, typed), the item chosen has the name's bytes; a save dialog's
// proposed name keeps its own even where no such file exists yet.
TEST_F(StrayByteNames, EachDialogGivesTheItemWithTheNamesBytes)
{
    const QByteArray unsaved = "neu \xff.ovx";
    const struct {
        const char *road;
        ModalRequest::Kind kind;
        QString answer;
        QByteArray expected;
    } cases[] = {
        {"open, as Qt decodes it", ModalRequest::Kind::OpenFile, lossy(kFile), kFile},
        {"open, as shown", ModalRequest::Kind::OpenFile, shown(kFile), kFile},
        {"open, in a folder as Qt decodes it", ModalRequest::Kind::OpenFile, lossy(kFolder + "/" + kFile), kFolder + "/" + kFile},
        {"save over it", ModalRequest::Kind::SaveFile, lossy(kFile), kFile},
        {"save as proposed", ModalRequest::Kind::SaveFile, lossy(unsaved), unsaved},
        {"save as proposed, shown", ModalRequest::Kind::SaveFile, shown(unsaved), unsaved},
        {"folder", ModalRequest::Kind::SelectFolder, lossy(kFolder), kFolder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        QString proposed;
        auto previous = ModalHook::setRequestHandler([&](ModalRequest &request) {
            proposed = request.proposedName;
            request.path = c.answer;
            return true;
        });
        const FolderItem chosen = c.kind == ModalRequest::Kind::OpenFile ? GetOpenFolderItem(QString())
            : c.kind == ModalRequest::Kind::SaveFile ? GetSaveFolderItem(QStringLiteral("ovx"), NativeName::decode(unsaved))
                                                     : SelectFolder();
        ModalHook::setRequestHandler(std::move(previous));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(NativeName::encode(chosen.NativePath()), raw(c.expected));
        if (c.kind == ModalRequest::Kind::SaveFile) {
            EXPECT_EQ(proposed, QString::fromUtf8("neu \\xFF.ovx")) << "the dialog shows the proposal readably";
        }
    }
}

// A window's title, a label, a menu row and a message show each stray byte as "\xNN", while the window
// and the row keep the name's bytes.
TEST(StrayByteName, ShowsReadablyInTitlesLabelsMenusAndMessages)
{
    const QString name = NativeName::decode(QByteArray("caf\xe9\xff.ovx"));
    const QString shown = QStringLiteral("caf\\xE9\\xFF.ovx");

    Window window;
    window.setTitle(name);
    EXPECT_EQ(window.Title(), name);
    EXPECT_EQ(window.qtWidget()->windowTitle(), shown + QStringLiteral("[*]"));

    StaticText label;
    label.setText(QStringLiteral("Opening file ") + name);
    EXPECT_EQ(label.Text(), QStringLiteral("Opening file ") + name);
    EXPECT_EQ(static_cast<QLabel *>(label.qtWidget())->text(), QStringLiteral("Opening file ") + shown);

    MenuItem row(name);
    EXPECT_EQ(row.Text(), name);
    EXPECT_EQ(row.displayText(), shown);

    QStringList messages;
    auto previous = ModalHook::setRequestHandler([&](ModalRequest &request) {
        messages << request.message << request.explanation;
        return true;
    });
    MsgBox(QStringLiteral("Couldn't open text file. \u201c") + name + QStringLiteral("\u201d: Is a directory"));
    MessageDialog dialog;
    dialog.setMessage(name);
    dialog.setExplanation(QStringLiteral("In ") + name);
    dialog.ShowModal();
    ModalHook::setRequestHandler(std::move(previous));
    EXPECT_EQ(messages, QStringList({QStringLiteral("Couldn't open text file. \u201c") + shown + QStringLiteral("\u201d: Is a directory"),
                                     QString(), shown, QStringLiteral("In ") + shown}));
}

// Answers Qt's own modals as they come up, one step each, in order; gives up (closing whatever
// is up) when a step's modal does not come.
class ModalDriver {
public:
    struct Step {
        const char *className;
        std::function<void(QWidget *)> act;
    };
    explicit ModalDriver(std::vector<Step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(20);
        waited_.start();
    }
    bool finished() const { return next_ == steps_.size(); }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (next_ == steps_.size() || waited_.elapsed() > 10000 * kSlowdown) {
            if (modal)
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        if (!modal || !modal->isVisible() || modal == acted_ || !modal->inherits(steps_[next_].className))
            return;
        acted_ = modal;
        steps_[next_++].act(modal);
        waited_.restart();
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    QWidget *acted_ = nullptr;
    QTimer timer_;
    QElapsedTimer waited_;
};

// Types name into a file dialog and presses its accepting button, once the step has returned.
ModalDriver::Step typeInto(const QString &name, QDialogButtonBox::StandardButton accepting)
{
    return {"QFileDialog", [name, accepting](QWidget *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
                QPushButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(accepting);
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            }};
}

ModalDriver::Step answer(QMessageBox::StandardButton pressed, QString *text)
{
    return {"QMessageBox", [pressed, text](QWidget *box) {
                *text = static_cast<QMessageBox *>(box)->text();
                QMetaObject::invokeMethod(static_cast<QMessageBox *>(box)->button(pressed), "click", Qt::QueuedConnection);
            }};
}

// Qt's own dialog lists no such name; typed as this system shows it, it opens that file, and a
// save onto it asks first whether to replace it. A typed name of no file is refused.
TEST_F(StrayByteNames, QtsOwnDialogTakesTheNameTypedAsShown)
{
    const QString name = NativeName::display(NativeName::decode(kFile));
    const FolderItem folder = GetFolderItem(tmp.path());
    // The dialogs themselves, not the test's answers.
    struct RealModals {
        ModalHook::RequestHandler previous = ModalHook::setRequestHandler(nullptr);
        ~RealModals() { ModalHook::setRequestHandler(std::move(previous)); }
    } real;
    QString refusal;
    {
        ModalDriver driver({typeInto(QStringLiteral("nothing.ovx"), QDialogButtonBox::Open),
                            answer(QMessageBox::Ok, &refusal), typeInto(name, QDialogButtonBox::Open)});
        const FolderItem chosen = GetOpenFolderItem(QString(), QString(), folder);
        EXPECT_TRUE(driver.finished());
        ASSERT_TRUE(chosen);
        EXPECT_EQ(NativeName::encode(chosen.NativePath()), raw(kFile));
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("nothing.ovx"))) << refusal.toStdString();

    QString question;
    {
        ModalDriver driver({typeInto(name, QDialogButtonBox::Save), answer(QMessageBox::No, &question),
                            typeInto(name, QDialogButtonBox::Save), answer(QMessageBox::Yes, &question)});
        const FolderItem chosen = GetSaveFolderItem(QStringLiteral("ovx"), QStringLiteral("Draft.ovx"), folder);
        EXPECT_TRUE(driver.finished());
        ASSERT_TRUE(chosen);
        EXPECT_EQ(NativeName::encode(chosen.NativePath()), raw(kFile));
    }
    EXPECT_TRUE(question.contains(name)) << question.toStdString();
}

} // namespace
