// The background highlighter: which lines a change reaches, the messages, the run's end.

#include "SyntaxSupport.h"

#include "src/code_editor_engine/syntax/LineHighlighter.h"

namespace {

class FakeField : public HighlighterOwner {
public:
    bool EnableLineFoldings() const override { return folding; }
    void InvalidateLine(int index) override { invalidated.push_back(index); }
    bool folding = false;
    std::vector<int> invalidated;
};

struct Background : ::testing::Test, LinesFixture {
    FakeField field;
    ChangedLines modified;
    std::shared_ptr<HighlightDefinition> d = std::make_shared<HighlightDefinition>();
    std::shared_ptr<HighlightContext> comment;
    RecordingReceiver seen;
    std::unique_ptr<LineHighlighter> highlighter;

    Background()
    {
        comment = delimitedContext(QStringLiteral("comment"), QStringLiteral("/\\*"), QStringLiteral("\\*/"), kGrey);
        d->addContext(comment);
        d->addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("Dim")}, kRed));
        drainQueue();
    }
    ~Background() override { MessageCenter::unregisterReceiver(seen); }

    void start(const QStringList &text)
    {
        setText(text.join(QLatin1Char('\n')));
        for (int i = 0; i < lines.Count(); ++i)
            modified.add(i);
        highlighter = std::make_unique<LineHighlighter>(&field, d, modified, buffer, lines);
        MessageCenter::registerForMessage(seen, *highlighter);
        finish();
    }
    // Runs the job to its end; the lines announced, in order.
    std::vector<int> finish()
    {
        seen.clear();
        int guard = 0;
        while (highlighter->RunSlice() && ++guard < 100000) {
        }
        std::vector<int> announced;
        for (const auto &s : seen.seen)
            if (s.kind == HighlighterMessage::LineHighlighted)
                announced.push_back(s.info2);
        return announced;
    }
    // Replaces line i's text as the field does: buffer, then table, then the set.
    void editLine(int i, const QString &text)
    {
        const auto line = lines.getLine(i);
        const int length = line->length() - line->delimiterLength;
        buffer.replace(line->offset, length, U(text));
        lines.replace(line->offset, length, U(text));
        modified.add(i);
        highlighter->Run();
    }
    int doneMessagesQueued()
    {
        int done = 0;
        seen.clear();
        drainQueue();
        for (const auto &s : seen.seen)
            done += s.kind == HighlighterMessage::HighlightingDone;
        return done;
    }
    std::shared_ptr<HighlightContext> endOf(int i) { return lines.getLine(i)->Context; }
};

std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

QStringList fifty()
{
    QStringList t;
    for (int i = 0; i < 50; ++i)
        t << QStringLiteral("Dim x%1").arg(i);
    return t;
}

} // namespace

TEST_F(Background, OpeningClosingAndDeletingABlockComment)
{
    start(fifty());
    EXPECT_EQ(doneMessagesQueued(), 1);
    EXPECT_TRUE(modified.isEmpty());

    // Opening: every later line becomes comment text, each announced once.
    editLine(10, QStringLiteral("Dim /* open"));
    EXPECT_EQ(finish(), range(10, 49));
    EXPECT_EQ(endOf(49), comment);
    EXPECT_EQ(lines.getLine(30)->words.front().textColor, kGrey);
    EXPECT_EQ(doneMessagesQueued(), 1);

    // Closing on line 30: the carry stops after the first line already highlighted from the
    // context now carried into it.
    editLine(30, QStringLiteral("x */ Dim"));
    EXPECT_EQ(finish(), range(30, 49));
    EXPECT_EQ(endOf(30), nullptr);
    EXPECT_EQ(lines.getLine(31)->words.front().textColor, kRed);
    EXPECT_EQ(doneMessagesQueued(), 1);

    // Deleting the opening mark: lines 10..30 go back to plain text; the carry stops at 31,
    // which was highlighted from no context already.
    editLine(10, QStringLiteral("Dim open"));
    EXPECT_EQ(finish(), range(10, 30));
    EXPECT_EQ(endOf(20), nullptr);
    EXPECT_EQ(lines.getLine(20)->words.front().textColor, kRed);
    EXPECT_EQ(doneMessagesQueued(), 1);
    EXPECT_TRUE(modified.isEmpty());
}

TEST_F(Background, ALineThatOpensItsOwnCommentBelowANewComment)
{
    QStringList text = fifty();
    text[11] = QStringLiteral("b /* c");
    start(text);
    EXPECT_EQ(endOf(11), comment);
    EXPECT_EQ(lines.getLine(11)->words.front().textColor, Color());
    // Line 11 ended in the comment before and still does; but it was highlighted from no context,
    // so it is highlighted again: "b" is now comment text.
    editLine(10, QStringLiteral("/* open"));
    const std::vector<int> announced = finish();
    ASSERT_GE(announced.size(), 2u);
    EXPECT_EQ(announced[0], 10);
    EXPECT_EQ(announced[1], 11);
    EXPECT_EQ(lines.getLine(11)->words.front().textColor, kGrey);
    EXPECT_EQ(lines.getLine(11)->StartContext, comment);
}

TEST_F(Background, StaleKeysNoDefinitionAndNoOwner)
{
    start({QStringLiteral("Dim a"), QStringLiteral("Dim b")});
    doneMessagesQueued();
    modified.add(7); // past the last line
    modified.add(1);
    highlighter->Run();
    EXPECT_EQ(finish(), std::vector<int>{1});
    EXPECT_EQ(doneMessagesQueued(), 1);

    highlighter->Kill();
    highlighter->definition = nullptr;
    modified.add(0);
    highlighter->Run();
    EXPECT_TRUE(finish().empty());
    EXPECT_TRUE(modified.isEmpty());
    EXPECT_EQ(doneMessagesQueued(), 0);

    ChangedLines set;
    set.add(0);
    std::unique_ptr<LineHighlighter> orphan;
    {
        FakeField gone;
        orphan = std::make_unique<LineHighlighter>(&gone, d, set, buffer, lines);
    }
    while (orphan->RunSlice()) {
    }
    EXPECT_EQ(set.count(), 1); // untouched
}

TEST_F(Background, AnEditBetweenSlicesHandsTheCarryBack)
{
    start(fifty());
    doneMessagesQueued();
    highlighter->setSliceBudgetMs(0); // one step per slice
    editLine(10, QStringLiteral("/* open"));
    for (int i = 0; i < 5; ++i)
        highlighter->RunSlice(); // lines 10..14 carried
    // A new line before the carry point: the line table reports it, the field keeps its set.
    const int at = lines.getLine(2)->offset;
    buffer.insert(at, U(QStringLiteral("Dim new\n")));
    lines.insert(at, U(QStringLiteral("Dim new\n")));
    modified.linesReplaced(2, 1, 2);
    highlighter->linesReplaced(2, 1, 2);
    modified.add(2);
    modified.add(3);
    highlighter->setSliceBudgetMs(8);
    finish();
    for (int i = 12; i < lines.Count(); ++i)
        EXPECT_EQ(endOf(i), comment) << i;
}

TEST_F(Background, FoldingIsRepairedWhenABlockLineIsHighlighted)
{
    d->addBlockStartMarker(QStringLiteral("^If"), 1);
    d->addBlockEndMarker(QStringLiteral("^End"));
    field.folding = true;
    start({QStringLiteral("If a"), QStringLiteral("x"), QStringLiteral("End"), QStringLiteral("y")});
    ASSERT_TRUE(lines.getLine(0)->isBlockStart);
    lines.toggleLineFolding(0);
    ASSERT_TRUE(lines.getLine(0)->folded);
    ASSERT_FALSE(lines.getLine(2)->visible);
    // The closing line comes into view by some edit; highlighting the opening line unfolds.
    lines.getLine(1)->visible = true;
    lines.getLine(2)->visible = true;
    modified.add(0);
    highlighter->Run();
    finish();
    EXPECT_FALSE(lines.getLine(0)->folded);
}
