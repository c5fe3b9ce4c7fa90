// Long lines highlighted by the background highlighter a stretch per step: the colours, contexts,
// block markers, symbols and folding come out as highlighting each line in one step gives them.

#include "SyntaxSupport.h"

#include "src/code_editor_engine/syntax/LineHighlighter.h"
#include "src/code_editor_engine/syntax/SymbolsDefinition.h"

#include "platform/testing/Growth.h"

#include <climits>
#include <map>
#include <random>

namespace {

class FakeField : public HighlighterOwner {
public:
    bool EnableLineFoldings() const override { return folding; }
    void InvalidateLine(int) override {}
    bool folding = false;
};

// What highlighting leaves on a line, for comparing whole texts.
struct LineState {
    std::vector<Seg> words;
    std::vector<int> styles; // bold, italic, underline and background of each word
    HighlightContext *start = nullptr;
    HighlightContext *end = nullptr;
    bool highlighted = false, blockStart = false, blockEnd = false, folded = false, visible = true;
    QStringList symbols; // name@offset
    friend bool operator==(const LineState &, const LineState &) = default;
};

LineState stateOf(const TextLine &l)
{
    LineState s;
    s.words = segs(l);
    for (const auto &w : l.words)
        s.styles.push_back((w.bold ? 1 : 0) + (w.italic ? 2 : 0) + (w.underline ? 4 : 0)
                           + (w.hasBackgroundColor ? 8 : 0));
    s.start = l.StartContext.get();
    s.end = l.Context.get();
    s.highlighted = l.highlighted;
    s.blockStart = l.isBlockStart;
    s.blockEnd = l.isBlockEnd;
    s.folded = l.folded;
    s.visible = l.visible;
    if (l.LineSymbols)
        for (const QString &k : l.LineSymbols->Keys())
            s.symbols << QStringLiteral("%1@%2").arg(k).arg(l.LineSymbols->Value(k).Offset);
    s.symbols.sort();
    return s;
}

// A text highlighted by the background highlighter, `stretch` characters of a long line per
// step, one step per slice.
struct Highlighted : LinesFixture {
    FakeField field;
    ChangedLines modified;
    std::unique_ptr<LineHighlighter> highlighter;
    int steps = 0;

    Highlighted(const QString &text, std::shared_ptr<HighlightDefinition> d, int stretch, bool folding = false)
    {
        field.folding = folding;
        setText(text);
        modified.addRange(0, lines.Count());
        highlighter = std::make_unique<LineHighlighter>(&field, std::move(d), modified, buffer, lines);
        highlighter->setStretch(stretch);
        highlighter->setSliceBudgetMs(0);
        finish();
    }
    void finish()
    {
        while (highlighter->RunSlice() && steps < 10000000)
            ++steps;
    }
    std::vector<LineState> states() const
    {
        std::vector<LineState> out;
        for (int i = 0; i < lines.Count(); ++i)
            out.push_back(stateOf(*lines.getLine(i)));
        return out;
    }
};

// Code of about `count` characters on one line: statements with keywords, numbers, strings
// (with doubled quotes), block comments and function names, ending in `tail`.
QString codeLine(int count, const QString &tail = QString())
{
    QString t;
    t.reserve(count + 200);
    for (int i = 0; t.size() < count; ++i)
        t += QStringLiteral("Dim a%1 As Integer = %2 : s = \"it's \"\"%1\"\" here\" /* note %3 */ "
                            "If a%1 Then Function F%4 End If ")
                 .arg(i % 997)
                 .arg(i)
                 .arg(i % 13)
                 .arg(i % 5000);
    t.truncate(count);
    return t + tail;
}

// Block comments across lines, strings, keywords, numbers, block markers and symbols.
std::shared_ptr<HighlightDefinition> blockCommentDefinition()
{
    auto d = std::make_shared<HighlightDefinition>();
    d->addContext(delimitedContext(QStringLiteral("comment"), QStringLiteral("/\\*"), QStringLiteral("\\*/"), kGrey));
    d->addContext(entryContext(QStringLiteral("string"), QStringLiteral("\"(?:[^\"]|\"\")*\"?"), kGreen));
    d->addContext(entryContext(QStringLiteral("number"), QStringLiteral("\\b[0-9]+\\b"), kBlue));
    d->addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("Dim"), QStringLiteral("If"),
                                                         QStringLiteral("Then"), QStringLiteral("End")},
                                 kRed));
    d->addBlockStartMarker(QStringLiteral("^\\s*(?:Function|Sub)\\b"), 1);
    d->addBlockEndMarker(QStringLiteral("^\\s*End\\b"));
    auto method = std::make_shared<SymbolsDefinition>();
    method->setEntryRegex(QStringLiteral("(?<=\\bFunction\\s)\\s*[A-Za-z_][A-Za-z0-9_]*"));
    method->setType(QStringLiteral("method"));
    d->addSymbol(method);
    return d;
}

// `rounds` texts of up to 40 pieces each, drawn at random from the seed on.
QStringList randomTexts(unsigned seed, const QStringList &pieces, int rounds)
{
    std::mt19937 random(seed);
    QStringList texts;
    for (int round = 0; round < rounds; ++round) {
        QString text;
        for (int n = int(random() % 40); n > 0; --n)
            text += pieces[int(random() % pieces.size())];
        texts.append(text);
    }
    return texts;
}

// The text highlighted by each definition, in one step and in stretches of three characters:
// every line with the same words and styles, and the same context open at its end.
void expectHighlightedAlike(const QString &text, const std::shared_ptr<HighlightDefinition> &one,
                            const std::shared_ptr<HighlightDefinition> &other)
{
    for (const int stretch : {INT_MAX, 3}) {
        Highlighted a(text, one, stretch);
        Highlighted b(text, other, stretch);
        ASSERT_EQ(a.lines.Count(), b.lines.Count());
        for (int i = 0; i < a.lines.Count(); ++i) {
            const LineState x = stateOf(*a.lines.getLine(i)), y = stateOf(*b.lines.getLine(i));
            EXPECT_EQ(x.words, y.words) << "line " << i << ", stretch " << stretch;
            EXPECT_EQ(x.styles, y.styles) << "line " << i;
            EXPECT_EQ(x.end ? x.end->Name() : QString(), y.end ? y.end->Name() : QString()) << "line " << i;
        }
    }
}

} // namespace

TEST(LongLineHighlight, AStretchAtATimeColoursAsOneStepDoes)
{
    const QString longString = QLatin1Char('"') + QString(40000, QChar('s')) + QStringLiteral("\"\" q \"");
    const QString longComment = QStringLiteral("/* ") + QStringLiteral("Dim x ").repeated(7000) + QStringLiteral("*/");
    const QString longName = QStringLiteral("Function ") + QString(40000, QChar('n')) + QLatin1Char(' ');
    struct Case {
        const char *name;
        QString text;
        std::shared_ptr<HighlightDefinition> definition;
        int stretch;
        bool folding;
    } cases[] = {
        {"a 5 MB line of code, script language", codeLine(5 * 1000 * 1000, QStringLiteral(" ' Dim at the end")),
         scriptDefinition(), LineHighlighter::kStretch, false},
        {"stretch ends inside tokens, strings and comments",
         codeLine(20000) + longString + codeLine(3000) + longComment + longName + codeLine(20000),
         blockCommentDefinition(), 997, false},
        {"the same, script language", codeLine(20000) + longString + codeLine(3000) + longName + codeLine(20000),
         scriptDefinition(), 4093, false},
        {"a block comment opened on the long line, carried on",
         codeLine(200000, QStringLiteral(" /* open Dim")) + QStringLiteral("\nDim inside\nstill */ Dim after\nDim x"),
         blockCommentDefinition(), 1000, false},
        {"a comment left open before the long line is carried through it",
         QStringLiteral("Dim a /* open\n") + codeLine(200000) + QStringLiteral("\nDim after"), blockCommentDefinition(),
         1000, false},
        {"folding on, the long line opening a block",
         QStringLiteral("Function Long ") + codeLine(200000) + QStringLiteral("\n  x = 1\nEnd Function\nDim y"),
         blockCommentDefinition(), 1000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Highlighted whole(c.text, c.definition, INT_MAX, c.folding);
        Highlighted stepped(c.text, c.definition, c.stretch, c.folding);
        int longest = 0;
        for (int i = 0; i < whole.lines.Count(); ++i)
            longest = std::max(longest, whole.lines.getLine(i)->length());
        EXPECT_GT(stepped.steps, longest / c.stretch) << "a stretch per step";
        EXPECT_LT(whole.steps, 2 * whole.lines.Count() + 1) << "the reference takes a line per step";
        const auto expected = whole.states();
        const auto got = stepped.states();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(expected[i].highlighted) << i;
            EXPECT_EQ(got[i].words, expected[i].words) << "line " << i;
            EXPECT_TRUE(got[i] == expected[i]) << "line " << i;
        }
        if (c.folding) {
            // The block folded, its end brought into view by an edit, the long line highlighted
            // again: both unfold it.
            for (Highlighted *h : {&whole, &stepped}) {
                h->lines.toggleLineFolding(0);
                ASSERT_TRUE(h->lines.getLine(0)->folded);
                for (int i = 1; i < h->lines.Count(); ++i)
                    h->lines.getLine(i)->visible = true;
                h->modified.add(0);
                h->highlighter->Run();
                h->finish();
            }
            EXPECT_FALSE(stepped.lines.getLine(0)->folded);
            EXPECT_TRUE(stepped.states() == whole.states());
        }
    }
}

TEST(LongLineHighlight, ACommentToTheLineEndColoursAsItsWholePatternDoes)
{
    // The script language's comment runs to the line's end: its head is searched and the end
    // looked up. The same pattern inside a group is searched whole; both colour alike, in every
    // line, in stretches and in one step, and in a text holding line ends of every kind.
    const QString xml = resourceText(QStringLiteral(":/text/1008.txt"));
    const QString comment = QStringLiteral("(?:'|//|\\bRem\\b)[^\\x0A\\x0D]*");
    ASSERT_TRUE(xml.contains(comment));
    auto split = scriptDefinition();
    auto whole = std::make_shared<HighlightDefinition>();
    ASSERT_TRUE(whole->loadFromXml(QString(xml).replace(comment, QStringLiteral("(?:") + comment + QLatin1Char(')'))));
    const auto byName = [](const HighlightDefinition &d) {
        for (const auto &c : d.Contexts())
            if (c->Name() == QLatin1String("comment"))
                return c;
        return std::shared_ptr<HighlightContext>();
    };
    ASSERT_TRUE(byName(*split) && byName(*whole));
    EXPECT_EQ(byName(*split)->compiledContextRegEx(), QStringLiteral("(?:'|//|\\bRem\\b)"));
    EXPECT_EQ(byName(*whole)->compiledContextRegEx(), byName(*whole)->contextRegEx());

    const QStringList pieces = {QStringLiteral("'"), QStringLiteral("//"), QStringLiteral("Rem"), QStringLiteral("rem "),
                                QStringLiteral("Remark"), QStringLiteral("\"\""), QStringLiteral("\""), QStringLiteral(" "),
                                QStringLiteral("Dim"), QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("\t"),
                                QStringLiteral("/"), QStringLiteral("é"), QStringLiteral("\n"), QStringLiteral("\r\n")};
    for (const QString &text : randomTexts(7, pieces, 300)) {
        SCOPED_TRACE(text.toStdString());
        expectHighlightedAlike(text, split, whole);
        // A lone carriage return inside the text, searched as one piece.
        const std::u32string flat = U(QString(text).replace(QLatin1Char('\t'), QLatin1Char('\r')));
        std::vector<TextSegment> x, y;
        split->highlight(flat, x, nullptr);
        whole->highlight(flat, y, nullptr);
        EXPECT_EQ(segs(x), segs(y));
    }
}

TEST(LongLineHighlight, TheLineKeepsItsWordsUntilItsLastStretchAndAnEditBeginsItAgain)
{
    const QString text = codeLine(100000) + QStringLiteral("\nDim next");
    LinesFixture ref;
    ref.setText(text);
    const auto d = blockCommentDefinition();
    FakeField field;
    ChangedLines modified;
    LinesFixture f;
    f.setText(text);
    f.lines.getLine(0)->ParseLine(f.buffer, kDefault);
    const size_t plainWords = f.lines.getLine(0)->words.size();
    modified.addRange(0, f.lines.Count());
    LineHighlighter h(&field, d, modified, f.buffer, f.lines);
    h.setSliceBudgetMs(0);
    h.setStretch(5000);
    for (int i = 0; i < 5; ++i)
        h.RunSlice();
    ASSERT_EQ(h.lineInProgress(), 0);
    const TextLinePtr line = f.lines.getLine(0);
    EXPECT_FALSE(line->highlighted);
    EXPECT_EQ(line->words.size(), plainWords); // still the plain words, as painted
    // An edit of the line being highlighted, as the field reports it: begun again.
    const QString typed = QStringLiteral("Dim ");
    f.buffer.insert(0, U(typed));
    f.lines.insert(0, U(typed));
    modified.add(0);
    h.linesChanged(0, 1);
    EXPECT_EQ(h.lineInProgress(), -1);
    int guard = 0;
    while (h.RunSlice() && ++guard < 100000) {
    }
    ref.setText(typed + text);
    ref.lines.getLine(0)->Highlight(d.get(), ref.buffer, nullptr, Color());
    ref.lines.getLine(1)->Highlight(d.get(), ref.buffer, ref.lines.getLine(0)->Context, Color());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(stateOf(*f.lines.getLine(i)) == stateOf(*ref.lines.getLine(i))) << i;
    EXPECT_EQ(segs(*f.lines.getLine(0)).front(), (Seg{0, 3, TextSegment::Text, kRed}));
}

TEST(LongLineHighlight, AnEditWhileTheSymbolsOfAVeryLongLineAreSearchedBesideBeginsItAgain)
{
    // A line of a megabyte and more has its symbols searched beside the scan once its text is
    // read. An edit before that, during the scan (the search still running) and after it: the
    // line highlighted again comes out as one step gives it, with its symbols.
    const QString text = codeLine(1100000) + QStringLiteral(" Sub Last\nFunction Next");
    const auto d = scriptDefinition();
    const QString typed = QStringLiteral("Sub First ");
    LinesFixture ref;
    ref.setText(typed + text);
    ref.lines.getLine(0)->Highlight(d.get(), ref.buffer, nullptr, Color());
    ref.lines.getLine(1)->Highlight(d.get(), ref.buffer, ref.lines.getLine(0)->Context, Color());
    ASSERT_TRUE(ref.lines.getLine(0)->LineSymbols);
    ASSERT_TRUE(ref.lines.getLine(0)->LineSymbols->HasKey(QStringLiteral("First")));
    ASSERT_TRUE(ref.lines.getLine(0)->LineSymbols->HasKey(QStringLiteral("Last")));
    // Stretches of 50,000 characters: about 11 steps read the line, 22 scan it.
    for (const int slices : {5, 12, 14, 20, 30}) {
        SCOPED_TRACE(slices);
        FakeField field;
        ChangedLines modified;
        LinesFixture f;
        f.setText(text);
        modified.addRange(0, f.lines.Count());
        LineHighlighter h(&field, d, modified, f.buffer, f.lines);
        h.setSliceBudgetMs(0);
        h.setStretch(50000);
        for (int i = 0; i < slices; ++i)
            h.RunSlice();
        ASSERT_EQ(h.lineInProgress(), 0);
        f.buffer.insert(0, U(typed));
        f.lines.insert(0, U(typed));
        modified.add(0);
        h.linesChanged(0, 1);
        int guard = 0;
        while (h.RunSlice() && ++guard < 100000) {
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(stateOf(*f.lines.getLine(i)) == stateOf(*ref.lines.getLine(i))) << i;
        EXPECT_EQ(stateOf(*f.lines.getLine(0)).symbols, stateOf(*ref.lines.getLine(0)).symbols);
    }
}

TEST(LongLineHighlight, HighlightingALongLineInStretchesTakesTimeInProportionToIt)
{
    // Lines small enough for the segments to stay in the processor's caches, in stretches of a
    // thousand characters: 25 and 100 steps.
    const auto d = scriptDefinition();
    std::map<int, QString> texts;
    for (const int n : {25000, 100000})
        texts[n] = codeLine(n);
    auto highlight = [&](int n) {
        Highlighted h(texts.at(n), d, 1000);
        EXPECT_TRUE(h.lines.getLine(0)->highlighted);
    };
    EXPECT_LT(growthRatioBelow(5.0, highlight, 25000, 5), 5.0) << "4x the line should take about 4x the time";
}

TEST(LongLineHighlight, BlanksInsideAContextSplitAsTheWhitespacePatternDoes)
{
    // A context whose only sub-context is the whitespace context finds its blanks, tabs and line
    // ends without the pattern engine. The same pattern written another way goes through the
    // engine: both split a comment to the line's end, a block comment across lines, a string and
    // a keyword alike, in stretches and in one step.
    const auto definition = [](bool throughEngine) {
        const auto context = [&](const QString &name, Color color) {
            std::shared_ptr<HighlightContext> c;
            if (throughEngine) {
                c = std::make_shared<HighlightContext>(false, false);
                auto ws = std::make_shared<HighlightContext>(false, false);
                ws->setEntryRegEx(QStringLiteral("(\\x20|\\t|\\x0A|(?:\\x0D\\x0A?))"));
                ws->setName(QLatin1String(HighlightContext::WhitespaceName));
                c->addSubContext(ws);
            } else {
                c = std::make_shared<HighlightContext>(false, true);
            }
            c->setName(name);
            c->setHighlightColor(color);
            return c;
        };
        auto d = std::make_shared<HighlightDefinition>();
        d->setDefaultColor(kDefault);
        auto comment = context(QStringLiteral("comment"), kGrey);
        comment->setEntryRegEx(QStringLiteral("'[^\\x0A\\x0D]*"));
        comment->setItalic(true);
        d->addContext(comment);
        auto block = context(QStringLiteral("block"), kBlue);
        block->setStartRegEx(QStringLiteral("/\\*"));
        block->setEndRegEx(QStringLiteral("\\*/"));
        block->setBackgroundColor(Color(1, 2, 3));
        d->addContext(block);
        auto string = context(QStringLiteral("string"), kGreen);
        string->setEntryRegEx(QStringLiteral("\"[^\"]*\"?"));
        d->addContext(string);
        auto keyword = context(QStringLiteral("kw"), kRed);
        keyword->addKeyword(QStringLiteral("Dim"));
        keyword->setBold(true);
        d->addContext(keyword);
        QString error;
        EXPECT_TRUE(d->checkPatterns(&error)) << error.toStdString();
        return d;
    };
    const auto direct = definition(false), engine = definition(true);

    const QStringList pieces = {QStringLiteral("'"),  QStringLiteral("/*"),   QStringLiteral("*/"), QStringLiteral("\""),
                                QStringLiteral(" "),  QStringLiteral("   "),  QStringLiteral("\t"), QStringLiteral("\r"),
                                QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("Dim"), QStringLiteral("x"),
                                QStringLiteral("é"),  QStringLiteral("\U0001F600")};
    for (const QString &text : randomTexts(11, pieces, 400)) {
        SCOPED_TRACE(text.toStdString());
        expectHighlightedAlike(text, direct, engine);
        // In one piece, with carriage returns and line feeds inside the contexts' own text.
        const std::u32string flat = U(text);
        std::vector<TextSegment> x, y;
        direct->highlight(flat, x, nullptr);
        engine->highlight(flat, y, nullptr);
        EXPECT_EQ(segs(x), segs(y));
    }
}
