/*
 * Checks that a line table stays in step with the text buffer it describes, and that it announces
 * each change in a fixed order. Most tests load a text into both through one helper, clear the
 * recorded messages, make an edit and compare the messages or the table with what is expected.
 * Every edit goes to the buffer first and then to the table with the same range. The strongest
 * check splits the whole buffer again and compares the result with the table that was updated in
 * place. Line lengths include the line end throughout.
 */
#include "EngineTestSupport.h"

#include "src/code_editor_engine/text/ChangedLines.h"

namespace {

using Kind = LineTableMessage::Kind;

// A buffer and its line table, with a receiver recording the table's messages.
struct Table {
    // The receiver is registered before the text is set, so the messages of this first load are
    // recorded too; a test that looks at messages has to clear them first.
    explicit Table(const QString &text = QString())
    {
        MessageCenter::registerForMessage(seen, lines);
        set(text);
    }
    ~Table() { MessageCenter::unregisterReceiver(seen); }

    void set(const QString &text)
    {
        buffer.setText(U(text));
        lines.setText(U(text));
    }
    void replace(int offset, int length, const QString &text)
    {
        buffer.replace(offset, length, U(text));
        lines.replace(offset, length, U(text));
    }
    // The table hears of the removal only if the buffer accepts it, so a refused range cannot put
    // the two out of step.
    void remove(int offset, int length)
    {
        if (buffer.remove(offset, length))
            lines.remove(offset, length);
    }
    void giveSymbol(int line, const QString &name)
    {
        auto table = std::make_shared<LineSymbolTable>();
        table->setValue(name, DocumentSymbol(name, 0, QStringLiteral("function")));
        lines.getLine(line)->LineSymbols = table;
    }
    // Compares offset, length and line-end length of each line with a new split of the buffer, so
    // an offset that was not moved along shows up even far below the edit.
    bool matchesFreshScan() const { return shapes(lines) == freshScan(buffer.getText(0, buffer.Length())); }

    GapBuffer buffer;
    // Must stay below the buffer, since members are built in the order they are declared and the
    // table is given the buffer.
    LineManager lines{buffer, 4};
    RecordingReceiver seen;
};


// One edit of a text: the range replaced and the text put in.
struct Edit {
    const char *name;
    QString text;
    int offset;
    int length;
    QString insert;
};

} // namespace

TEST(LineManager, SetTextSplitsAtEveryKindOfLineEnd)
{
    struct Case {
        QString text;
        std::vector<LineShape> lines;
        // The two texts with mixed line ends expect the last one found, and the text without any
        // expects a lone CR.
        std::u32string lineEnding;
        int longest;
    } cases[] = {
        {QString(), {{0, 0, 0}}, U"\r", 0}, // the one empty line is the longest
        {QStringLiteral("\r"), {{0, 1, 1}, {1, 0, 0}}, U"\r", 0},
        {QStringLiteral("ab\r\nc"), {{0, 4, 2}, {4, 1, 0}}, U"\r\n", 0},
        {QStringLiteral("\n\r"), {{0, 1, 1}, {1, 1, 1}, {2, 0, 0}}, U"\r", 0},
        {QStringLiteral("a\nbb\r\ncc\r"), {{0, 2, 1}, {2, 4, 2}, {6, 3, 1}, {9, 0, 0}}, U"\r", 1},
        {QStringLiteral("x\ny\n"), {{0, 2, 1}, {2, 2, 1}, {4, 0, 0}}, U"\n", 0},
    };
    for (const Case &c : cases) {
        Table t;
        t.seen.clear();
        t.set(c.text);
        EXPECT_EQ(shapes(t.lines), c.lines) << c.text.toStdString();
        EXPECT_EQ(t.lines.lineEnding(), c.lineEnding) << c.text.toStdString();
        EXPECT_EQ(t.lines.longestLine(), c.longest) << c.text.toStdString();
        // All lines announced in one message (as new lines), then the count, then the longest line.
        const int count = int(c.lines.size());
        const std::vector<SeenMessage> expected = {{Kind::AllLinesChanged, count, QString()},
                                                   {Kind::LineCountChanged, count, QString()},
                                                   {Kind::MaxLineLengthChanged, c.longest, QString()}};
        EXPECT_EQ(t.seen.seen, expected) << c.text.toStdString();
        EXPECT_TRUE(t.seen.messages.front().Info(3).toBool());
        for (int i = 0; i < t.lines.Count(); ++i)
            EXPECT_TRUE(t.lines.getLine(i)->isDirty);
    }
}

TEST(LineManager, SetTextReportsTheSymbolsOfTheOldLinesFirst)
{
    Table t(QStringLiteral("a\nb"));
    t.giveSymbol(1, QStringLiteral("Foo"));
    t.seen.clear();
    // The names have to go out before the old lines are dropped, because afterwards no line holds
    // them.
    t.set(QString());
    ASSERT_FALSE(t.seen.seen.empty());
    EXPECT_EQ(t.seen.seen.front(), (SeenMessage{Kind::LineSymbolsRemoved, 0, QStringLiteral("Foo")}));
}

TEST(LineManager, OffsetsToLines)
{
    Table empty;
    // This table never had its text set, so it has no lines at all, unlike one given an empty
    // text, which has a single empty line.
    LineManager bare(empty.buffer, 4);
    EXPECT_EQ(bare.getLineNumberForOffset(0, 0), 0);
    EXPECT_EQ(bare.findLineNumberForOffset(0), -1);
    EXPECT_EQ(bare.getLine(0), nullptr);

    Table t(QStringLiteral("ab\ncd\r\nef"));
    struct Case {
        int offset;
        int line;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 1}, {7, 2}, {9, 2}, {50, 2}, {-1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(t.lines.getLineNumberForOffset(c.offset, 0), c.line) << c.offset;
    EXPECT_EQ(t.lines.getLine(-1), nullptr);
    EXPECT_EQ(t.lines.getLine(3), nullptr);
    EXPECT_EQ(t.lines.getNumberOfAffectedLines(0, 1, 1), 1);
    EXPECT_EQ(t.lines.getNumberOfAffectedLines(0, 1, 2), 2); // up to the line end: the next line joins
    EXPECT_EQ(t.lines.getNumberOfAffectedLines(0, 1, 5), 2);
    EXPECT_EQ(t.lines.getNumberOfAffectedLines(0, 1, 6), 3);
    EXPECT_EQ(t.lines.getNumberOfAffectedLines(2, 7, 2), 1); // the last line has no line end
}

TEST(LineManager, EditsAnnounceWhatChanged)
{
    struct Case {
        Edit edit;
        std::vector<int> kinds;
    } cases[] = {
        {{"a letter typed inside a line", QStringLiteral("abc\nde\nf"), 4, 0, QStringLiteral("x")}, {2}},
        {{"two letters making the line the longest", QStringLiteral("abc\nde\nf"), 5, 0, QStringLiteral("xy")}, {2, 3}},
        {{"a letter deleted", QStringLiteral("abc\nde\nf"), 4, 1, QString()}, {2}},
        {{"Return typed inside a line", QStringLiteral("abc\nde"), 1, 0, QStringLiteral("\n")}, {5, 2, 2, 3, 1}},
        {{"the line end between two lines removed", QStringLiteral("a\nb"), 1, 1, QString()}, {5, 2, 3, 1}},
        {{"a word replaced inside a line", QStringLiteral("abc\nde"), 4, 1, QStringLiteral("zz")}, {2}},
        {{"a word replaced making the longest line", QStringLiteral("abc\nde"), 4, 1, QStringLiteral("zzzz")}, {2, 3}},
    };
    for (const Case &c : cases) {
        Table t(c.edit.text);
        t.seen.clear();
        t.replace(c.edit.offset, c.edit.length, c.edit.insert);
        EXPECT_EQ(t.seen.kinds(), c.kinds) << c.edit.name;
        EXPECT_TRUE(t.matchesFreshScan()) << c.edit.name;
    }
}

TEST(LineManager, TypingMovesTheFollowingLinesAndMarksTheLineDirty)
{
    Table t(QStringLiteral("ab\ncd\nef"));
    // Setting the text marks every line dirty, so the flags are cleared to show which one the edit
    // sets.
    t.lines.clearDirtyLines();
    const TextLinePtr second = t.lines.getLine(1);
    t.seen.clear();
    t.replace(4, 0, QStringLiteral("x"));
    EXPECT_EQ(t.lines.getLine(1), second); // the same line, longer
    ASSERT_FALSE(t.seen.messages.isEmpty());
    EXPECT_EQ(t.seen.messages.front().Kind(), LineTableMessage::LineChanged);
    EXPECT_EQ(t.seen.messages.front().Info(3).value<TextLinePtr>(), second); // the message carries the line
    EXPECT_EQ(second->length(), 4);
    EXPECT_TRUE(second->isDirty);
    EXPECT_FALSE(t.lines.getLine(0)->isDirty);
    EXPECT_FALSE(t.lines.getLine(2)->isDirty); // only moved
    EXPECT_EQ(t.lines.getLine(2)->offset, 7);
}

TEST(LineManager, LongestLineFollowsEditsAndIsRescannedWhenItShrinks)
{
    Table t(QStringLiteral("abc\nabcd\nab"));
    EXPECT_EQ(t.lines.longestLine(), 1);
    t.replace(0, 0, QStringLiteral("x")); // as long as the longest: does not take its place
    EXPECT_EQ(t.lines.longestLine(), 1);
    t.seen.clear();
    t.remove(5, 1); // the longest shrinks: the first of the longest wins
    EXPECT_EQ(t.lines.longestLine(), 0);
    EXPECT_EQ(t.seen.kinds(), (std::vector<int>{2, 3}));
    t.replace(0, 0, QStringLiteral("\n\n")); // lines before it: the index follows
    EXPECT_EQ(t.lines.longestLine(), 2);
    EXPECT_EQ(t.lines.getLongestLine()->length(), 5);
}

TEST(LineManager, RemovalAcrossLinesReportsSymbolsThenTheNewLine)
{
    Table t(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    for (int i = 0; i < 4; ++i)
        t.giveSymbol(i, QStringLiteral("s%1").arg(i));
    // Keep a context on the last touched line: the new first line takes it over.
    auto owner = std::make_shared<int>(0);
    // This pointer shares ownership of an int but has the type of a context, so it must never be
    // dereferenced. It only serves to be carried along and compared.
    const std::shared_ptr<HighlightContext> context(owner, reinterpret_cast<HighlightContext *>(owner.get()));
    t.lines.getLine(3)->Context = context;
    t.seen.clear();
    t.remove(1, 15); // "o|ne ... fo|ur": four lines become one
    // The names of the lines that disappear come first, then those of the line that stays, and
    // only then the line changes. The longest line moves from 2 to 0, because both remaining lines
    // are 4 long and the first wins.
    const std::vector<SeenMessage> expected = {
        {Kind::LineSymbolsRemoved, 0, QStringLiteral("s1,s2,s3")},
        {Kind::LineSymbolsRemoved, 0, QStringLiteral("s0")},
        {Kind::LinesReplaced, 0, QString()},
        {Kind::LineChanged, 0, QString()},
        {Kind::LineChanged, 0, QString()},
        {Kind::MaxLineLengthChanged, 0, QString()},
        {Kind::LineCountChanged, 2, QString()},
    };
    EXPECT_EQ(t.seen.seen, expected);
    EXPECT_EQ(t.lines.getLine(0)->Context, context);
    EXPECT_EQ(Q(t.buffer.getText(0, 99)), QStringLiteral("our\nfive"));
    EXPECT_TRUE(t.matchesFreshScan());
}

TEST(LineManager, SymbolsOfMoreThanThreeLinesGoThroughTheQueue)
{
    Table t(QStringLiteral("a\nb\nc\nd\ne\nf"));
    // Empties the queue of anything left by earlier work, so that the counts below belong to these
    // edits alone.
    drainQueue();
    for (int i = 0; i < 6; ++i)
        t.giveSymbol(i, QStringLiteral("n%1").arg(i));
    t.seen.clear();
    t.remove(1, 6); // lines 1..3 join line 0: three lines, sent at once
    EXPECT_EQ(t.seen.seen.front(), (SeenMessage{Kind::LineSymbolsRemoved, 0, QStringLiteral("n1,n2,n3")}));
    EXPECT_EQ(drainQueue(), 0);

    Table u(QStringLiteral("a\nb\nc\nd\ne"));
    for (int i = 0; i < 5; ++i)
        u.giveSymbol(i, QStringLiteral("k%1").arg(i));
    u.seen.clear();
    u.remove(1, 8); // lines 1..4 (four lines) join line 0: their names come later
    for (const SeenMessage &m : u.seen.seen)
        EXPECT_NE(m.text, QStringLiteral("k1,k2,k3,k4"));
    // The four names arrive as one queued message, after the line messages of the same edit have
    // already been received.
    EXPECT_EQ(drainQueue(), 1);
    EXPECT_EQ(u.seen.seen.back(), (SeenMessage{Kind::LineSymbolsRemoved, 0, QStringLiteral("k1,k2,k3,k4")}));
}

TEST(LineManager, MixedLineEndsTakeTheGeneralPath)
{
    // Each edit touches a line end or makes a CR meet an LF; the table must match a fresh scan.
    const Edit cases[] = {
        {"LF typed after a lone CR", QStringLiteral("a\rb"), 2, 0, QStringLiteral("\n")},
        {"CR typed before an LF", QStringLiteral("ab\ncd"), 2, 0, QStringLiteral("\r")},
        {"letter typed inside a CR LF", QStringLiteral("ab\r\ncd"), 3, 0, QStringLiteral("x")},
        {"CR of a CR LF removed", QStringLiteral("ab\r\ncd"), 2, 1, QString()},
        {"LF of a CR LF removed", QStringLiteral("ab\r\ncd"), 3, 1, QString()},
        {"letter between CR and LF removed", QStringLiteral("a\rx\nb"), 2, 1, QString()},
        {"word between CR and LF removed", QStringLiteral("a\rxyz\nb"), 2, 3, QString()},
        {"text starting with LF pasted after a CR", QStringLiteral("a\rb"), 2, 0, QStringLiteral("\nq\r")},
        {"LF CR pair typed", QStringLiteral("ab"), 1, 0, QStringLiteral("\n\r")},
        {"everything removed", QStringLiteral("a\r\nb\rc"), 0, 6, QString()},
        {"range past the end cut", QStringLiteral("ab\ncd"), 4, 50, QString()},
    };
    // The number of lines can change without a line end being typed: removing x from CR x LF joins
    // the two ends into one and turns three lines into two, while an LF typed after a CR only
    // lengthens that line's end from 1 to 2.
    for (const Edit &c : cases) {
        Table t(c.text);
        t.replace(c.offset, c.length, c.insert);
        EXPECT_TRUE(t.matchesFreshScan()) << c.name;
        const std::vector<LineShape> now = shapes(t.lines);
        const auto longest = std::max_element(now.begin(), now.end(),
            [](const LineShape &a, const LineShape &b) { return std::get<1>(a) < std::get<1>(b); });
        EXPECT_EQ(t.lines.getLongestLine()->length(), std::get<1>(*longest)) << c.name;
    }
}

TEST(LineManager, BadRangesAreRefusedAndEmptyEditsChangeNothing)
{
    Table t(QStringLiteral("ab\ncd"));
    // The table is called directly, without the buffer, so a refused range must leave it as it
    // was; the comparison at the end would show a difference.
    EXPECT_THROW(t.lines.replace(-1, 0, U"x"), OutOfBoundsException);
    EXPECT_THROW(t.lines.replace(9, 0, U"x"), OutOfBoundsException);
    EXPECT_THROW(t.lines.replace(1, -2, U""), OutOfBoundsException);
    t.seen.clear();
    t.remove(5, 3); // at the end: the buffer accepts, nothing goes
    EXPECT_TRUE(t.seen.seen.empty());
    EXPECT_TRUE(t.matchesFreshScan());
}

TEST(LineManager, PendingLineIndexesFollowLineCountChanges)
{
    struct Pending : MessageReceiver {
        void receiveMessage(Message &m) override
        {
            // The table sends this before the changed lines. Pending indexes are moved first and
            // the changed ones added after, already in new numbering; the other way round they
            // would be moved twice.
            if (m.Kind() == Kind::LinesReplaced)
                lines.linesReplaced(m.Info(2).toInt(), m.Info(3).toInt(), m.Info(4).toInt());
            else if (m.Kind() == Kind::LineChanged)
                lines.add(m.Info(2).toInt());
        }
        ChangedLines lines;
    } field;
    GapBuffer buffer;
    LineManager table(buffer, 4);
    MessageCenter::registerForMessage(field, table);
    const std::u32string text = U("l0\nl1\nl2\nl3\nl4\nl5\nl6");
    buffer.setText(text);
    table.setText(text);
    field.lines.clear(); // as if the highlighter had done everything
    field.lines.add(4);
    field.lines.add(6);

    buffer.insert(3, U"new\nnew\n"); // two lines before line 1
    table.insert(3, U"new\nnew\n");
    EXPECT_EQ(field.lines.all(), (std::set<int>{1, 2, 3, 6, 8}));
    EXPECT_EQ(table.getLine(6)->offset, buffer.getText(0, 99).find(U"l4"));

    field.lines.clear();
    field.lines.add(8);
    buffer.remove(0, 6); // "l0\nnew\n": line 0 and 1 become one line
    table.remove(0, 6);
    EXPECT_EQ(field.lines.all(), (std::set<int>{0, 7}));
    EXPECT_EQ(Q(buffer.getText(table.getLine(7)->offset, 2)), QStringLiteral("l6"));
    // The receiver has no destructor of its own that does this, so it is taken off here, before
    // both locals go.
    MessageCenter::unregisterReceiver(field);
}
