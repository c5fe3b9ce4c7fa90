// What assistive technology is told and reads on a real X server (Xvfb, with openbox): the
// changes the controls announce, seen by an installed handler of the framework's accessibility
// events (which only a platform with an accessibility bridge raises), and the document window
// read as a screen reader reads it, over the desktop's accessibility bus in a session bus of its
// own (dbus-run-session), by a reader written with the bus's Python bindings.

#include "AppShellTestSupport.h"

#include "tests/support/RealWindowRun.h"

#include "src/sections/Sections.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/stylesheets/StylePalette.h"
#include "src/stylesheets/Stylesheets.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarItem.h"

#include "platform/ui/ListBox.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

// Each test runs twice. In the first process its variable is unset, so it only starts the
// executable again through RealWindowRun::inChild, which is given this name; in the child the
// variable is set and the real checks run. Each test has its own variable.
constexpr const char *kEventsChild = "ORVELLA_ACCESSIBLE_EVENTS_CHILD";
constexpr const char *kReaderChild = "ORVELLA_SCREEN_READER_CHILD";

using RealWindowRun::pump;

// The framework keeps the returned interface in its own cache, so callers use it and never delete
// it.
QAccessibleInterface *readerOf(Control &control)
{
    return QAccessible::queryAccessibleInterface(control.qtWidget());
}

void showAndActivate(Window &window)
{
    window.Show();
    window.Activate();
    // Activation is granted by the window manager some time after it is asked for, so the loop
    // lets events run for at most 100 rounds and stops as soon as the window is active.
    for (int i = 0; i < 100 && !window.qtWidget()->isActiveWindow(); ++i)
        pump(100);
}

void selectText(docWindow &doc, int start, int length)
{
    doc.wpText->setSelStart(start);
    doc.wpText->setSelLength(length);
    // Lets what the new selection has queued run before the caller looks at its effects.
    QApplication::processEvents();
}

// Every event the framework raises, as an installed handler sees it.
struct Heard {
    // Kept only to be compared by address, never followed, so an entry may outlive its object.
    QObject *object;
    QAccessible::Event type;
    // Filled for StateChanged only; for other events no bit is set. A set bit means that the state
    // flipped, not that it is now on.
    QAccessible::State changed;
};
// Global because the framework takes a plain function as its handler, with no room for a context
// of the caller's.
std::vector<Heard> gHeard;

void hear(QAccessibleEvent *event)
{
    QAccessible::State changed;
    // Only an event of this type is a QAccessibleStateChangeEvent, so the cast must stay behind
    // the check.
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    gHeard.push_back({event->object(), event->type(), changed});
}

// Looks at everything gathered since gHeard was last cleared, in any order; clear it first to test
// a single step.
bool heard(QObject *object, QAccessible::Event type)
{
    for (const Heard &h : gHeard)
        if (h.object == object && h.type == type)
            return true;
    return false;
}

// Hearing lasts as long as an object of this class lives. The handler found at the start is put
// back at the end, and meanwhile hear() passes nothing on to it.
class Listening {
public:
    Listening()
    {
        gHeard.clear();
        // The framework drops updates while accessibility is inactive, so the handler would
        // otherwise hear nothing.
        QAccessible::setActive(true);
        previous_ = QAccessible::installUpdateHandler(hear);
    }
    ~Listening()
    {
        QAccessible::installUpdateHandler(previous_);
        gHeard.clear();
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};


// Prints "role|name" of every object of the application with the process id given, read over
// the accessibility bus; nothing when the application is not (yet) on the bus.
const char *const kReader = R"(
import sys
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi

def walk(o, depth):
    if o is None or depth > 40:
        return
    try:
        print(o.get_role_name() + '|' + (o.get_name() or ''), flush=True)
        count = o.get_child_count()
    except Exception:
        return
    for i in range(count):
        walk(o.get_child_at_index(i), depth + 1)

desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app is not None and app.get_process_id() == int(sys.argv[1]):
            walk(app, 0)
    except Exception:
        pass
)";

// The system's Python, which the bus's bindings are installed for.
QString python()
{
    // With a folder list given, only /usr/bin is searched; when python3 is not there, the bare
    // name is left for the process start to find on the PATH.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

// The framework's bridge joins the accessibility bus once the bus is there: a reader's first
// question starts it. True once the bridge is active.
bool startTheAccessibilityBus()
{
    // Waits for the short script to end and ignores its exit code: success is judged by the bridge
    // becoming active in the loop after it.
    QProcess::execute(python(), {QStringLiteral("-c"), QStringLiteral("import gi; gi.require_version('Atspi', '2.0'); "
                                                                      "from gi.repository import Atspi; Atspi.get_desktop(0)")});
    for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
        pump(100);
    return QAccessible::isActive();
}

// The reader's lines, run while the event loop answers the bus's questions.
QStringList readTheTree(const QString &script)
{
    QProcess reader;
    // Python's warnings go to standard error and so never mix with the "role|name" lines.
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.start(python(), {script, QString::number(QCoreApplication::applicationPid())});
    reader.waitForStarted();
    QElapsedTimer t;
    t.start();
    // The reader's questions are answered by this very process, so a blocking wait would leave
    // each waiting for the other. After 60 seconds the lines printed so far are returned.
    while (reader.state() != QProcess::NotRunning && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class RealWindowAccessibilityTest : public AppShellTest {
protected:
    void announcements();
    void screenReader();
};

void RealWindowAccessibilityTest::announcements()
{
    ASSERT_TRUE(startTheAccessibilityBus()) << "the accessibility bridge did not come up";

    launch();
    ASSERT_FALSE(documents().isEmpty());
    docWindow *doc = documents().first();
    showAndActivate(*doc);
    doc->topicsList->setListIndex(0);
    ASSERT_GE(doc->topicsList->ListCount(), 1);
    Sections::menuAddSection(*doc);
    QApplication::processEvents();
    ASSERT_GE(doc->topicsList->ListCount(), 2);
    Stylesheets::toggleStylePalette(*doc);
    styleDialog *styles = styleDialog::openInstance();
    ASSERT_NE(styles, nullptr);
    // Everything read once, as a screen reader does when the window opens.
    for (Control *c : std::initializer_list<Control *>{doc->infoDisplay, doc->wpText, doc->Button[1], doc->saveButton,
                                                       styles->styleListBox})
        readerOf(*c)->text(QAccessible::Name);

    // Starts only after the set-up and the first reading, so their events cannot satisfy the
    // checks.
    Listening listening;
    doc->drawInfo(QStringLiteral("Words: 12"));
    EXPECT_TRUE(heard(doc->infoDisplay->qtWidget(), QAccessible::NameChanged)) << "the info line";

    // Goes to the first row beforehand, so that choosing row 1 is a change whichever row was
    // current.
    doc->topicsList->setListIndex(0);
    QApplication::processEvents();
    doc->topicsList->setListIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(heard(doc->wpText->qtWidget(), QAccessible::NameChanged)) << "the section shown";
    EXPECT_EQ(readerOf(*doc->wpText)->text(QAccessible::Name), doc->topicsList->List(1));

    doc->wpText->setText(QStringLiteral("Some words"));
    selectText(*doc, 0, 4);
    // Drops the events of typing and selecting. Characters 0 to 4 ("Some") then turn bold, and the
    // new selection 0 to 3 ("Som") lies wholly inside them.
    gHeard.clear();
    doc->wpText->setSelBold(true);
    selectText(*doc, 0, 3);
    bool boldTold = false;
    // The checked bit is required, since a button also reports other state changes, such as focus.
    for (const Heard &h : gHeard)
        boldTold |= h.object == doc->Button[1]->qtWidget() && h.type == QAccessible::StateChanged && h.changed.checked;
    EXPECT_TRUE(boldTold) << "Bold turned on";

    gHeard.clear();
    // A renamed copy of the last style adds one entry at the end, which is why the last child is
    // read below. The list must already hold a style.
    doc->theStylesheet.append(doc->theStylesheet.last());
    doc->theStylesheet.last().name = QStringLiteral("Another Style");
    styles->loadStyles();
    EXPECT_TRUE(heard(styles->styleListBox->qtWidget(), QAccessible::TableModelChanged)) << "the palette's list";
    QAccessibleInterface *list = readerOf(*styles->styleListBox);
    EXPECT_EQ(list->child(list->childCount() - 1)->text(QAccessible::Name), "Another Style");
}

void RealWindowAccessibilityTest::screenReader()
{
    ASSERT_TRUE(startTheAccessibilityBus()) << "the accessibility bridge did not come up";
    launch();
    ASSERT_FALSE(documents().isEmpty());
    docWindow *doc = documents().first();
    doc->topicsList->setListIndex(0);
    showAndActivate(*doc);
    doc->drawInfo(QStringLiteral("Words: 12"));

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("reader.py"));
    {
        // The block closes the file, which writes it out before Python opens it.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kReader);
    }
    QStringList tree;
    // The window may reach the bus late or in part, so the tree is read again, up to 20 times,
    // until some object's name starts with "Save".
    for (int attempt = 0; attempt < 20 && !tree.join(QLatin1Char('\n')).contains(QStringLiteral("|Save")); ++attempt) {
        tree = readTheTree(script);
        pump(500);
    }
    const QString all = tree.join(QLatin1Char('\n'));
    ASSERT_FALSE(tree.isEmpty()) << "the application is not on the accessibility bus";

    // A push button of its kind for every toolbar item, named by its caption.
    int items = 0;
    for (OVToolbarItem *item : doc->ToolbarCanvas->ButtonArray) {
        if (!item || !item->TakesKeyboard() || !item->Visible())
            continue;
        ++items;
        bool found = false;
        // The role depends on the kind of button. The list compares whole lines, so "push
        // button|Save" is not met by a longer name.
        for (const char *role : {"push button", "toggle button", "push button menu"})
            found |= tree.contains(QString::fromLatin1(role) + QLatin1Char('|') + item->accessibleName());
        EXPECT_TRUE(found) << item->accessibleName().toStdString() << " in\n" << all.toStdString();
    }
    // Without a least count, an empty toolbar would pass the loop unchecked.
    EXPECT_GE(items, 14);
    for (const char *name : {"Add Section", "Rename Section", "Duplicate Section", "Merge Sections", "Rearrange Sections",
                             "Remove Section"})
        EXPECT_TRUE(tree.contains(QStringLiteral("push button|") + QString::fromLatin1(name))) << name;
    EXPECT_TRUE(tree.contains(QStringLiteral("status bar|") + doc->infoText())) << all.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("split pane|Divider"))) << all.toStdString();
}

TEST_F(RealWindowAccessibilityTest, ChangesAreAnnouncedToAssistiveTechnology)
{
    if (std::getenv(kEventsChild)) {
        announcements();
        return;
    }
    // The filter must repeat this test's name exactly, or the child would not run it. The
    // environment setting turns the framework's Linux bridge on without a desktop asking for it,
    // and "--" ends dbus-run-session's own options.
    RealWindowRun::inChild({.screen = QStringLiteral("1024x768x24"), .windowManager = QStringLiteral("openbox"),
                            .childVariable = kEventsChild,
                            .testFilter = QStringLiteral("RealWindowAccessibilityTest.ChangesAreAnnouncedToAssistiveTechnology"),
                            .limitMs = 120000,
                            .environment = {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")},
                            .launcher = {QStringLiteral("dbus-run-session"), QStringLiteral("--")}});
}

TEST_F(RealWindowAccessibilityTest, AScreenReaderFindsANamedPushButtonForEveryToolbarItem)
{
    if (std::getenv(kReaderChild)) {
        screenReader();
        return;
    }
    // The time limit is longer than the other test's because the child may read the whole tree
    // many times.
    RealWindowRun::inChild({.screen = QStringLiteral("1024x768x24"), .windowManager = QStringLiteral("openbox"),
                            .childVariable = kReaderChild,
                            .testFilter = QStringLiteral("RealWindowAccessibilityTest.AScreenReaderFindsANamedPushButtonForEveryToolbarItem"),
                            .limitMs = 180000,
                            .environment = {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")},
                            .launcher = {QStringLiteral("dbus-run-session"), QStringLiteral("--")}});
}
