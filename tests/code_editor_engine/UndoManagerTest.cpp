#include "EngineTestSupport.h"

#include "src/code_editor_engine/undo/UndoGrouping.h"

#include "platform/core/Ticks.h"

namespace {

// An action that only records what was asked of it.
class NoteAction : public UndoableAction {
public:
    NoteAction(int id, std::vector<QString> &log, QString name) : id(id), log(log), name(std::move(name)) {}
    void Undo() override { log.push_back(QStringLiteral("undo ") + name); }
    void Redo() override { log.push_back(QStringLiteral("redo ") + name); }
    int EventID() const override { return id; }
    void setEventID(int v) override { id = v; }

    int id;
    std::vector<QString> &log;
    QString name;
};

// Stops the tick clock for a test and lets it run again afterwards.
struct StoppedClock {
    explicit StoppedClock(qint64 at) { TickClock::instance().set(at); }
    ~StoppedClock() { TickClock::instance().resume(); }
    void advance(qint64 ticks) { TickClock::instance().advance(ticks); }
};

void type(TestEditor &e, UndoGrouping &g, const QString &keys)
{
    for (QChar c : keys) {
        e.currentEventID = g.typingKey();
        e.Insert(e.caret, U(QString(c)));
    }
}

void backspace(TestEditor &e, UndoGrouping &g)
{
    e.currentEventID = g.deletionKey();
    e.Remove(e.caret - 1, 1, true);
}

} // namespace

TEST(UndoManager, GroupsAreRunsOfTheSameNonZeroId)
{
    std::vector<QString> log;
    UndoManager m; // with the application's enabling pass, which has no window to enable here
    int n = 0;
    for (int id : {5, 5, 0, 5})
        m.Push(std::make_unique<NoteAction>(id, log, QString::number(n++)));
    m.Undo();
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("undo 3")});
    m.Undo();
    EXPECT_EQ(log.back(), QStringLiteral("undo 2"));
    m.Undo();
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("undo 3"), QStringLiteral("undo 2"), QStringLiteral("undo 1"),
                                         QStringLiteral("undo 0")}));
    EXPECT_FALSE(m.CanUndo());
    m.Undo(); // nothing left: nothing happens

    log.clear();
    m.Redo(); // the group comes back oldest first
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("redo 0"), QStringLiteral("redo 1")}));
    m.Push(std::make_unique<NoteAction>(0, log, QStringLiteral("new")));
    EXPECT_FALSE(m.CanRedo());
    log.clear();
    m.Redo();
    EXPECT_TRUE(log.empty());
}

TEST(UndoManager, CounterTellsWhetherTheTextMovedFromItsSavedState)
{
    std::vector<QString> log;
    UndoManager m;
    int refreshes = 0;
    m.menuRefresh = [&] { ++refreshes; };
    for (int i = 0; i < 3; ++i)
        m.Push(std::make_unique<NoteAction>(7, log, QString::number(i)));
    EXPECT_EQ(m.changeCount(), 3);
    EXPECT_TRUE(m.isDirty());
    m.ResetDirtyFlag();
    EXPECT_FALSE(m.isDirty());
    m.Undo();
    EXPECT_EQ(m.changeCount(), -3);
    EXPECT_TRUE(m.isDirty());
    m.Redo();
    EXPECT_EQ(m.changeCount(), 0);
    EXPECT_FALSE(m.isDirty());
    EXPECT_EQ(refreshes, 5);
    m.Reset();
    EXPECT_FALSE(m.CanUndo() || m.CanRedo() || m.isDirty());
    EXPECT_EQ(refreshes, 6);
}

TEST(UndoManager, PushWhileUndoingChangesNothing)
{
    struct Recording : UndoableAction {
        UndoManager *m = nullptr;
        bool sawUndoing = false;
        void Undo() override
        {
            sawUndoing = m->isUndoing();
            m->Push(std::make_unique<Recording>());
        }
        void Redo() override {}
        int EventID() const override { return 0; }
        void setEventID(int) override {}
    };
    UndoManager m;
    int refreshes = 0;
    m.menuRefresh = [&] { ++refreshes; };
    auto action = std::make_unique<Recording>();
    Recording *a = action.get();
    a->m = &m;
    m.Push(std::move(action));
    m.Undo();
    EXPECT_TRUE(a->sawUndoing);
    EXPECT_FALSE(m.isUndoing());
    EXPECT_EQ(m.undoCount(), 0);
    EXPECT_EQ(m.redoCount(), 1);
    EXPECT_EQ(m.changeCount(), 0);
    EXPECT_EQ(refreshes, 2); // the push and the undo, not the push inside it
}

TEST(UndoableEdits, UndoAndRedoRestoreTextAndCaret)
{
    TestEditor e(QStringLiteral("hello"));
    e.caret = 5;
    e.currentEventID = 42;
    for (const char *c : {"a", "b", "c"})
        e.Insert(e.caret, U(QString::fromLatin1(c)));
    EXPECT_EQ(e.undo.undoCount(), 3);
    e.undo.Undo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("hello"));
    EXPECT_EQ(e.caret, 5);
    e.undo.Redo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("helloabc"));
    EXPECT_EQ(e.caret, 8);

    // Backspace at 3: the removal is at 2, Undo puts it back with the caret at 3, Redo at 2.
    e.currentEventID = 0;
    e.caret = 3;
    e.Remove(2, 1, true);
    EXPECT_EQ(Q(e.text()), QStringLiteral("heloabc"));
    e.undo.Undo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("helloabc"));
    EXPECT_EQ(e.caret, 3);
    e.undo.Redo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("heloabc"));
    EXPECT_EQ(e.caret, 2);

    // A deleted selection: an empty text, undone by putting the original back.
    e.caret = 0;
    e.Replace(0, 4, U"", 0);
    EXPECT_EQ(Q(e.text()), QStringLiteral("abc"));
    e.undo.Undo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("heloabc"));
    EXPECT_EQ(shapes(e.lines), freshScan(e.text()));
}

TEST(UndoableEdits, ActionsOfAFieldThatIsGoneChangeNothing)
{
    UndoManager m;
    m.menuRefresh = [] {};
    {
        TestEditor e(QStringLiteral("abc"));
        m.Push(std::make_unique<UndoableReplace>(&e, 0, U"", U"x", 0, 0));
    }
    m.Undo();
    EXPECT_EQ(m.redoCount(), 1);
    EXPECT_EQ(m.changeCount(), 0);
}

TEST(UndoGrouping, RunsOfTypingAndDeletingGroupByTheTickClock)
{
    StoppedClock clock(5000);
    TestEditor e;
    UndoGrouping g;
    type(e, g, QStringLiteral("abc"));
    clock.advance(UndoGrouping::GroupTicks); // still within the run: counted from its first key
    type(e, g, QStringLiteral("d"));
    clock.advance(1);
    type(e, g, QStringLiteral("e")); // 181 ticks after the run began: a new run
    backspace(e, g);                 // deleting starts its own run
    backspace(e, g);
    g.standAlone();
    EXPECT_EQ(g.CurrentEventID, 0);
    type(e, g, QStringLiteral("z")); // after a caret move: a fresh id
    EXPECT_EQ(Q(e.text()), QStringLiteral("abcz"));

    e.undo.Undo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("abc"));
    e.undo.Undo(); // both backspaces
    EXPECT_EQ(Q(e.text()), QStringLiteral("abcde"));
    e.undo.Undo();
    EXPECT_EQ(Q(e.text()), QStringLiteral("abcd"));
    e.undo.Undo();
    EXPECT_TRUE(e.text().empty());
    EXPECT_EQ(e.caret, 0);
}

TEST(UndoGrouping, IdsAreNeverZeroForARun)
{
    StoppedClock clock(0);
    UndoGrouping g;
    EXPECT_EQ(g.typingKey(), 1);
    clock.advance(30);
    EXPECT_EQ(g.typingKey(), 1);
    EXPECT_EQ(g.deletionKey(), 30);
    EXPECT_EQ(g.newEvent(), 31); // begun in the same tick as the run before: still its own id
}
