// The syntax definition model: combined patterns, group tables, block markers, listing.

#include "SyntaxSupport.h"

#include "src/code_editor_engine/util/CodeRegEx.h"

#include <random>

TEST(SyntaxModel, NewDefinitionHoldsOnlyTheWhitespaceContext)
{
    HighlightDefinition d;
    EXPECT_EQ(d.searchPattern(), QStringLiteral("(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))"));
    // The context gets a wrapping group, number 1, and its own pattern holds group 2. The index
    // keeps the wrapper's number, by which a match is traced to its context.
    EXPECT_EQ(d.subExpressionCount(), 2);
    EXPECT_EQ(d.subExpressionIndex(), std::vector<int>({1}));
    EXPECT_TRUE(d.Contexts().empty());
    EXPECT_FALSE(d.SupportsCodeBlocks());
    EXPECT_EQ(d.isBlockStart(QStringLiteral("If x")), 0);
    EXPECT_FALSE(d.isBlockEnd(QStringLiteral("End")));
}

TEST(SyntaxModel, KeywordContextExtendsTheCombinedPattern)
{
    HighlightDefinition d;
    d.addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("If"), QStringLiteral("Then")}, kRed));
    EXPECT_TRUE(d.searchPattern().endsWith(QStringLiteral("|(\\b(If|Then)\\b)")));
    // The whitespace context uses groups 1 and 2, so the keyword wrapper is group 3 and the word
    // list inside it group 4. Any group missed in the count would shift all later contexts.
    EXPECT_EQ(d.subExpressionIndex(), std::vector<int>({1, 3}));
    EXPECT_EQ(d.subExpressionCount(), 4);
    QString error;
    EXPECT_TRUE(d.checkPatterns(&error)) << error.toStdString();
}

TEST(SyntaxModel, PatternKindsAndCaches)
{
    auto both = std::make_shared<HighlightContext>(false, false);
    both->addKeyword(QStringLiteral("a"));
    both->addRegEx(QStringLiteral("[0-9]+"));
    // Keywords take precedence: with both present, the added expression does not appear in the
    // pattern.
    EXPECT_EQ(both->contextRegEx(), QStringLiteral("\\b(a)\\b"));
    both->addKeyword(QStringLiteral("b")); // too late: the pattern is built
    EXPECT_EQ(both->contextRegEx(), QStringLiteral("\\b(a)\\b"));

    auto startAndEntry = std::make_shared<HighlightContext>(false, false);
    startAndEntry->setEntryRegEx(QStringLiteral("x"));
    startAndEntry->setStartRegEx(QStringLiteral("/\\*"));
    // A start pattern likewise goes before an entry pattern, whatever the order in which they were
    // set.
    EXPECT_EQ(startAndEntry->contextRegEx(), QStringLiteral("/\\*"));

    // The second constructor argument gives the context a whitespace context of its own. Having no
    // pattern itself, the container is matched by its sub-contexts joined together, whitespace
    // first.
    auto container = std::make_shared<HighlightContext>(false, true);
    container->addSubContext(keywordContext(QStringLiteral("k"), {QStringLiteral("a")}, kRed));
    EXPECT_EQ(container->contextRegEx(),
              QStringLiteral("(") + QLatin1String(HighlightContext::WhitespacePattern) + QStringLiteral("|\\b(a)\\b)"));

    auto patterns = std::make_shared<HighlightContext>(false, false);
    patterns->addRegEx(QStringLiteral("x+"));
    patterns->addRegEx(QStringLiteral("y"));
    patterns->addRegEx(QString()); // ignored
    EXPECT_EQ(patterns->contextRegEx(), QStringLiteral("(x+|y)"));
}

// The walker's count against PCRE2's own count of the same pattern.
TEST(SyntaxModel, GroupCountsAgreeWithTheEngine)
{
    struct Case {
        const char *pattern;
        int groups;
    };
    // The rows cover parentheses that capture nothing: escaped, inside a class, quoted by \Q, or
    // opening a lookaround or a verb. In "[]()](b)" the first "]" is a literal, so the class runs
    // to the second one and only "(b)" counts. "(?<name>" captures while "(?<=" does not, though
    // both begin alike.
    const Case cases[] = {
        {"(?:a)(b)", 1},         {"\\((b)", 1},           {"[(](b)", 1},         {"[]()](b)", 1},
        {"\\\\(b)", 1},          {"[\\]](b)", 1},         {"((b))", 2},          {"(?<name>b)(c)", 2},
        {"(?'n'b)", 1},          {"(?P<n>b)", 1},         {"(?P<n>x)(?P=n)(b)", 2},     {"(?=a)(?!b)(?<=c)(?<!d)(e)", 1},
        {"[^]()](b)", 1},        {"[[:alpha:](](b)", 1},  {"\\Q(x)\\E(b)", 1},   {"(*UCP)(b)", 1},
        {"a|b", 0},              {"(?i)(a)", 1},          {"[a-z(]+(\\))", 1},  {"(a(b(c)))", 3},
    };
    for (const Case &c : cases) {
        const QString p = QLatin1String(c.pattern);
        CodeRegEx rx(p, {});
        // The engine confirms the table first, so a wrong expected number can be told from a wrong
        // count by the walker.
        EXPECT_EQ(rx.captureCount(), c.groups) << c.pattern;
        EXPECT_EQ(CountCaptureGroups(p), c.groups) << c.pattern;
    }
}

TEST(SyntaxModel, ANamedGroupKeepsTheLaterContextsApart)
{
    HighlightDefinition d;
    // Whitespace has groups 1 and 2, this wrapper is 3 and its named group 4, so the keyword
    // wrapper is 5. If the named group were not counted, the keyword context would be looked up at
    // 4, which is the "#" group.
    d.addContext(entryContext(QStringLiteral("named"), QStringLiteral("(?<n>#)[a-z]+"), kRed));
    d.addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("dim")}, kBlue));
    QString error;
    ASSERT_TRUE(d.checkPatterns(&error)) << error.toStdString();
    std::vector<TextSegment> out;
    d.highlight(U(QStringLiteral("#ab dim")), out, nullptr);
    // The segments are "#ab", the space and "dim", which is why the second colour is read from
    // index 2.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].textColor, kRed);
    EXPECT_EQ(out[2].textColor, kBlue);
}

TEST(SyntaxModel, BadPatternsFailTheCheck)
{
    // An unclosed group, an unclosed class, a quantifier with its bounds reversed, and a backslash
    // with nothing after it.
    for (const char *bad : {"(", "[a", "a{2,1}", "\\"}) {
        HighlightDefinition d;
        d.addContext(entryContext(QStringLiteral("bad"), QLatin1String(bad), kRed));
        QString error;
        EXPECT_FALSE(d.checkPatterns(&error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
    HighlightDefinition markers;
    // Block markers are no part of the combined pattern, yet the check has to cover them as well.
    // It also accepts a null error pointer.
    markers.addBlockStartMarker(QStringLiteral("(If"), 1);
    EXPECT_FALSE(markers.checkPatterns(nullptr));
}

TEST(SyntaxModel, BlockMarkers)
{
    HighlightDefinition d;
    d.addBlockStartMarker(QStringLiteral("^\\s*If\\b"), 1);
    d.addBlockEndMarker(QStringLiteral("^\\s*End If\\b"));
    d.addBlockStartMarker(QStringLiteral("^\\s*While\\b"), 2); // a second marker is not used
    EXPECT_TRUE(d.SupportsCodeBlocks());
    EXPECT_EQ(d.isBlockStart(QStringLiteral("  If x Then\n")), 1);
    EXPECT_EQ(d.isBlockStart(QStringLiteral("  if x Then\n")), 1); // markers ignore case
    // The start marker is anchored to the line's beginning, so the "If" inside "End If" opens no
    // block.
    EXPECT_EQ(d.isBlockStart(QStringLiteral("End If\n")), 0);
    EXPECT_EQ(d.isBlockStart(QStringLiteral("While x\n")), 0);
    EXPECT_TRUE(d.isBlockEnd(QStringLiteral("End If\n")));
    EXPECT_FALSE(d.isBlockEnd(QStringLiteral("If x\n")));
}

TEST(SyntaxModel, BackgroundReachesTheWhitespaceContext)
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->setBackgroundColor(Color());
    // A default Color means that no background is set.
    EXPECT_FALSE(c->HasBackgroundColor());
    c->setBackgroundColor(Color(0xFF, 0xFF, 0xCC));
    EXPECT_TRUE(c->HasBackgroundColor());
    // The built-in whitespace context takes over the colour, so blanks inside the context are
    // painted too. It is found through subContexts, whereas Contexts leaves it out.
    EXPECT_EQ(c->subContexts().front()->BackgroundColor(), Color(0xFF, 0xFF, 0xCC));
    EXPECT_TRUE(c->Contexts().empty());
}

TEST(SyntaxModel, KeywordsAreListedSorted)
{
    HighlightDefinition d;
    auto outer = keywordContext(QStringLiteral("a"), {QStringLiteral("While"), QStringLiteral("Dim")}, kRed);
    // Nested on purpose: the listing has to collect keywords from sub-contexts as well, and sort
    // them together with the outer ones.
    outer->addSubContext(keywordContext(QStringLiteral("b"), {QStringLiteral("As")}, kRed));
    d.addContext(outer);
    EXPECT_EQ(d.Keywords(), QStringList({QStringLiteral("As"), QStringLiteral("Dim"), QStringLiteral("While")}));
}

namespace {

// Every match of a pattern in a line, as a level walks it.
std::vector<std::pair<int, int>> allMatches(CodeRegEx &rx, const std::u32string &line)
{
    std::vector<std::pair<int, int>> out;
    CodeRegExMatch m;
    int from = 0;
    // A search may start right at the end of the line, because an empty match is still possible
    // there.
    while (from <= int(line.size()) && rx.search(line, from, m)) {
        out.emplace_back(m.SubExpressionStart(1), m.SubExpressionEnd(1));
        // An empty match has to move the start by one, or the same place would be found forever: a
        // match from 3 to 3 continues at 4.
        from = m.SubExpressionEnd(0) > m.SubExpressionStart(0) ? m.SubExpressionEnd(0) : m.SubExpressionStart(0) + 1;
    }
    return out;
}

} // namespace

// The prefix-tree form a level compiles for a keyword list finds the same keywords as the plain
// alternation, in either letter case mode, on random lines of near-keywords.
TEST(SyntaxModel, KeywordTreeMatchesWhatTheAlternationMatches)
{
    // The shared "A" is taken out, leaving "nd", "s" and an empty branch for "A" itself. The empty
    // branch stands last, so the longer words are tried before it.
    EXPECT_EQ(KeywordTreePattern({QStringLiteral("As"), QStringLiteral("And"), QStringLiteral("If"), QStringLiteral("A")}),
              QStringLiteral("(?:A(?:nd|s|)|If)"));
    // An empty result tells the caller that the list does not fit the tree form, here because of a
    // pattern character and below because of a letter outside ASCII.
    EXPECT_TRUE(KeywordTreePattern({QStringLiteral("a+b")}).isEmpty()); // pattern text is left alone
    EXPECT_TRUE(KeywordTreePattern({QStringLiteral("café")}).isEmpty());

    // The fixed seed repeats the same rounds on every run, so a failure can be reproduced.
    std::mt19937 random(41);
    // So few pieces make words that are often prefixes of each other or differ only in letter
    // case, which is where a tree could go wrong.
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("n"),
                                QStringLiteral("d"), QStringLiteral("_"), QStringLiteral("1"), QStringLiteral("S")};
    // Not all of these end a word in the same way: "é" and "ſ" are letters in Unicode, and "ſ" is
    // a case variant of "s".
    const QStringList separators = {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("é"), QStringLiteral("("),
                                    QStringLiteral("\t"), QStringLiteral("ſ")};
    auto word = [&] {
        QString w;
        for (int n = 1 + int(random() % 4); n > 0; --n)
            w += pieces[int(random() % pieces.size())];
        return w;
    };
    for (int round = 0; round < 200; ++round) {
        QStringList keywords;
        for (int n = 1 + int(random() % 6); n > 0; --n)
            keywords << word();
        const QString plain = QStringLiteral("\\b(") + keywords.join(QLatin1Char('|')) + QStringLiteral(")\\b");
        const QString tree = QStringLiteral("\\b(") + KeywordTreePattern(keywords) + QStringLiteral(")\\b");
        QString line;
        for (int n = int(random() % 8); n > 0; --n)
            line += word() + separators[int(random() % separators.size())];
        // Both expressions get the same options, so any difference in the matches comes from the
        // form of the pattern.
        for (bool caseSensitive : {false, true}) {
            CodeRegEx a(plain, {caseSensitive, true});
            CodeRegEx b(tree, {caseSensitive, true});
            EXPECT_EQ(allMatches(a, U(line)), allMatches(b, U(line))) << plain.toStdString() << " on " << line.toStdString();
        }
    }
}

// An entry pattern ending in a run of characters outside a few is searched for its head, and
// the run's end found by looking for those characters; any other pattern is left whole.
TEST(SyntaxModel, APatternRunningToOneOfAFewCharactersSplitsAtThatRun)
{
    // For rows that must not split, head and stops stay unset and are not read. Stops are listed
    // in the order of the class with escapes resolved, so "\\x{7D}" becomes "}", and repeated
    // characters are kept, as "]]" shows.
    struct Case {
        const char *pattern;
        bool splits;
        const char *head;
        std::u32string stops;
    } cases[] = {
        {"(?:'|//|\\bRem\\b)[^\\x0A\\x0D]*", true, "(?:'|//|\\bRem\\b)", U"\n\r"},
        {"#[^\\n]*+", true, "#", U"\n"},
        {"--[^;\\t\\x{7D}]*", true, "--", U";\t}"},
        {"%[^]\\]]*", true, "%", U"]]"}, // a "]" first in the class is a literal
        {"a|b[^\\n]*", false},           // the run belongs to one branch only
        {"(a[^\\n]*)", false},           // inside a group
        {"a[^\\n]*?", false},            // lazy: the match ends before the run
        {"a[^\\n]+", false},             // the run must not be empty
        {"a[\\n]*", false},
        {"a[^a\\n]*", false},            // letters: their case would count
        {"a[^\\x41]*", false},
        {"a[^\\d]*", false},             // a class escape
        {"a[^\\n-\\r]*", false},         // a range
        {"[^\\n]*", false},              // nothing before the run
        {"(?x)a # note\n[^\\n]*", false},
        {"a\\[^\\n]*", false},           // an escaped bracket opens no class
        {"a\\Q[^\\n]*", false},
        {"a[^\\n]*b", false},
    };
    for (const Case &c : cases) {
        // Marker values: a successful split has to overwrite both, and a refused one has to leave
        // the head as it was.
        QString head = QStringLiteral("unchanged");
        std::u32string stops = U"x";
        EXPECT_EQ(SplitRunToStops(QString::fromUtf8(c.pattern), head, stops), c.splits) << c.pattern;
        if (c.splits) {
            EXPECT_EQ(head, QString::fromUtf8(c.head)) << c.pattern;
            EXPECT_EQ(stops, c.stops) << c.pattern;
        } else {
            EXPECT_EQ(head, QStringLiteral("unchanged")) << c.pattern;
        }
    }
}
