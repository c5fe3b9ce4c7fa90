// Match offsets of the pattern engine in lines with characters beyond ASCII, checked against
// PCRE2's own test program on the same patterns and lines.

#include "SyntaxSupport.h"

#include "src/code_editor_engine/util/CodeRegEx.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// One match as both sides report it: the whole match in characters and the first group that
// took part.
struct Found {
    int start, end, group;
    friend bool operator==(const Found &, const Found &) = default;
};
void PrintTo(const Found &f, std::ostream *os) { *os << "[" << f.start << "," << f.end << ") g" << f.group; }

// Every match of the line, searched as the highlighter walks a level: after a match the search
// goes on at its end, after an empty one a character later.
std::vector<Found> ourMatches(CodeRegEx &rx, const std::u32string &line)
{
    std::vector<Found> out;
    CodeRegExMatch m;
    int from = 0;
    while (from <= int(line.size()) && rx.search(line, from, m)) {
        const int s = m.SubExpressionStart(0), e = m.SubExpressionEnd(0);
        out.push_back({s, e, m.firstGroupThatTookPart()});
        from = e > s ? e : s + 1;
    }
    return out;
}

// A text as pcre2test reads it in a subject line: every character but letters and digits of
// ASCII as \x{...}, so that blanks at the ends survive and nothing reads as an escape.
QByteArray subjectLine(const std::u32string &line)
{
    QByteArray out;
    for (char32_t c : line) {
        if (c < 128 && std::isalnum(int(c)))
            out += char(c);
        else
            out += "\\x{" + QByteArray::number(uint(c), 16) + "}";
    }
    return out;
}

// The number of characters of a text as pcre2test prints it, where \x{...} stands for one.
int printedLength(const QString &printed)
{
    static const QRegularExpression escape(QStringLiteral("\\\\x\\{[0-9a-fA-F]+\\}"));
    QString s = printed;
    s.replace(escape, QStringLiteral("#"));
    return int(s.toUcs4().size());
}

// Runs pcre2test's 32-bit library on one pattern and the lines (global matching, the text after
// each match printed) and reads the matches back.
std::vector<std::vector<Found>> oracleMatches(const QString &program, const QString &pattern, CodeRegExOptions options,
                                              const std::vector<std::u32string> &lines, QString &failure)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    {
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        // The delimiter is a character the pattern does not hold.
        char delimiter = '/';
        for (char c : {'/', '!', '~', '%', '@', '#'})
            if (!pattern.contains(QLatin1Char(c))) {
                delimiter = c;
                break;
            }
        QByteArray p = delimiter + pattern.toUtf8() + delimiter + "utf,ucp";
        if (!options.CaseSensitive)
            p += ",caseless";
        if (options.DotMatchAll)
            p += ",dotall";
        f.write(p + "\n");
        for (const auto &l : lines)
            f.write(subjectLine(l) + "\\=global,aftertext\n");
    }
    QProcess run;
    run.start(program, {QStringLiteral("-32"), QStringLiteral("-q"), in});
    run.waitForFinished(30000);
    const QStringList out = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    std::vector<std::vector<Found>> result;
    int subject = -1;
    QString whole;     // the last " 0:" text
    Found *last = nullptr;
    for (const QString &rawLine : out) {
        if (rawLine.endsWith(QLatin1String("\\=global,aftertext"))) {
            result.emplace_back();
            ++subject;
            last = nullptr;
            continue;
        }
        if (subject < 0)
            continue;
        static const QRegularExpression item(QStringLiteral("^ *(\\d+)([:+]) (.*)$"));
        const auto m = item.match(rawLine);
        if (!m.hasMatch())
            continue;
        const int group = m.captured(1).toInt();
        const QString text = m.captured(3);
        const int total = int(lines[size_t(subject)].size());
        if (group == 0 && m.captured(2) == QLatin1String(":")) {
            whole = text;
        } else if (group == 0) { // the text after the match
            const int end = total - printedLength(text);
            result.back().push_back({end - printedLength(whole), end, -1});
            last = &result.back().back();
        } else if (last && last->group < 0 && text != QLatin1String("<unset>")) {
            last->group = group;
        }
    }
    if (subject + 1 != int(lines.size()))
        failure = QStringLiteral("pcre2test gave %1 subjects of %2: %3")
                      .arg(subject + 1).arg(lines.size()).arg(QString::fromUtf8(run.readAllStandardError()));
    return result;
}

const std::vector<std::u32string> &nonAsciiLines()
{
    static const std::vector<std::u32string> lines = {
        U"Dim café As String = \"naïve\" ' résumé",
        U"Ünïcödé  Ärger ärger ÄRGER",
        U"  \tΑλφα βήτα = 3.5 // σχόλιο",
        U"x = \"😀 emoji\" + 😀😀 + Str(𝔘𝔫𝔦)",
        U"日本語の行 If 条件 Then 终",
        U"e\u0301 combining \u00E9 precomposed",
        U"Straße STRASSE ǅemal ǆ",
    };
    return lines;
}

} // namespace

TEST(PatternOracle, OffsetsInNonAsciiLinesAgreeWithPcre2test)
{
    const QString program = peer("pcre2test");
    if (program.isEmpty())
        GTEST_SKIP() << "pcre2test (pcre2-utils) is not installed";

    // A small definition, whose combined pattern holds the whitespace context, a keyword list, a
    // delimited string, an entry context with a named group and a class with a bracket.
    HighlightDefinition d;
    d.addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("dim"), QStringLiteral("as"),
                                                       QStringLiteral("if"), QStringLiteral("then")}, kBlue));
    d.addContext(delimitedContext(QStringLiteral("string"), QStringLiteral("\""), QStringLiteral("\""), kRed));
    d.addContext(entryContext(QStringLiteral("number"), QStringLiteral("(?<n>[0-9]+)(\\.[0-9]+)?"), kGreen));
    d.addContext(entryContext(QStringLiteral("comment"), QStringLiteral("(?:'|//)[^\\]]*$"), kGrey));
    ASSERT_TRUE(d.checkPatterns(nullptr));

    struct Case {
        QString pattern;
        CodeRegExOptions options;
    };
    const Case cases[] = {
        {d.searchPattern(), {false, true}}, // the options a definition searches its contexts with
        {QStringLiteral("\\w+"), {}},
        {QStringLiteral("\\b(ärger)\\b"), {}},           // caseless across the Latin-1 letters
        {QStringLiteral("\\b(ärger)\\b"), {true, false}}, // and case-sensitive
        {QStringLiteral("(\\p{Greek}+)|(\\p{Han}+)|(\\p{Hiragana}+)"), {}},
        {QStringLiteral("[^\\x00-\\x7F]"), {}},          // each character beyond ASCII, astral ones as one
        {QStringLiteral("(?<=\\s)\\S+(?=\\s|$)"), {}},
        {QStringLiteral("strasse|ß"), {}},
        {QStringLiteral("e\\X"), {}},                    // a combining mark joins its letter
        {QStringLiteral("\"[^\"]*\""), {false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        QString failure;
        const auto expected = oracleMatches(program, c.pattern, c.options, nonAsciiLines(), failure);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        size_t found = 0;
        for (const auto &e : expected)
            found += e.size();
        EXPECT_GT(found, 0u) << "pcre2test reported no match at all";
        CodeRegEx rx(c.pattern, c.options);
        for (size_t i = 0; i < nonAsciiLines().size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ourMatches(rx, nonAsciiLines()[i]), expected[i]);
        }
    }
}
