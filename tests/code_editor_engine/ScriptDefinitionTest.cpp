// The script language's syntax definition, as the application ships it.

#include "SyntaxSupport.h"

#include <QDirIterator>
#include <QFile>

namespace {

QString contextAt(HighlightDefinition &d, const QString &line, int at)
{
    std::vector<TextSegment> out;
    d.highlight(U(line), out, nullptr);
    for (const auto &s : out)
        if (s.inRange(at)) {
            for (const auto &c : d.Contexts())
                if (c->HighlightColor() == s.textColor && s.Type == TextSegment::Text)
                    return c->Name();
            return QStringLiteral("plain");
        }
    return QString();
}

} // namespace

TEST(ScriptDefinition, LoadsAndColoursTheLanguage)
{
    const auto d = scriptDefinition();
    EXPECT_TRUE(d->SupportsCodeBlocks());
    struct Case {
        const char *line;
        int at;
        const char *context;
    };
    const Case cases[] = {
        {"Dim x As Integer = 5", 0, "keyword"},   {"Dim x As Integer = 5", 9, "type"},
        {"Dim x As Integer = 5", 19, "number"},   {"x = &hFF + 1.5e3", 4, "number"},
        {"x = &hFF + 1.5e3", 11, "number"},       {"Print \"it's \"\" here\" ' note", 8, "string"},
        {"Print \"it's \"\" here\" ' note", 24, "comment"}, {"  // a comment If", 16, "comment"},
        {"Rem Dim", 5, "comment"},                 {"If done Then Return True", 21, "constant"},
        {"dimension = 1", 0, "plain"},             {"end if", 4, "keyword"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contextAt(*d, QLatin1String(c.line), c.at), QLatin1String(c.context)) << c.line << " @" << c.at;

    EXPECT_EQ(d->isBlockStart(QStringLiteral("  If x > 1 Then\n")), 1);
    EXPECT_EQ(d->isBlockStart(QStringLiteral("If x Then Print x\n")), 0); // a one-line If
    EXPECT_EQ(d->isBlockStart(QStringLiteral("Private Sub Go()\n")), 1);
    EXPECT_EQ(d->isBlockStart(QStringLiteral("For i = 1 To 3\n")), 1);
    EXPECT_TRUE(d->isBlockEnd(QStringLiteral("  End If\n")));
    EXPECT_TRUE(d->isBlockEnd(QStringLiteral("Next\n")));
    EXPECT_FALSE(d->isBlockEnd(QStringLiteral("Dim ending\n")));

    const auto symbols = d->ScanSymbols(U(QStringLiteral("Function Area(r As Double) As Double")));
    ASSERT_TRUE(symbols);
    EXPECT_EQ(symbols->Value(QStringLiteral("Area")).Type, QStringLiteral("method"));
    EXPECT_EQ(symbols->Value(QStringLiteral("Area")).Offset, 9);
    const auto classes = d->ScanSymbols(U(QStringLiteral("Class Shape")));
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->Value(QStringLiteral("Shape")).Type, QStringLiteral("class"));
}

// Every script that ships, and the script samples of the tests, load and highlight: every line
// covered by its words.
TEST(ScriptDefinition, HighlightsEveryShippedScript)
{
    const auto d = scriptDefinition();
    QStringList files;
    for (const QString &root : {QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Scripts"),
                                QStringLiteral(ORVELLA_FIXTURES "/../fuzz/corpus")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".keep")))
                files << path;
        }
    }
    ASSERT_FALSE(files.isEmpty());
    int lineCount = 0;
    for (const QString &path : files) {
        LinesFixture f;
        f.setText(resourceText(path));
        std::shared_ptr<HighlightContext> carried;
        for (int i = 0; i < f.lines.Count(); ++i, ++lineCount) {
            auto line = f.lines.getLine(i);
            carried = line->Highlight(d.get(), f.buffer, carried, Color());
            ASSERT_TRUE(line->length() == 0 || line->highlighted) << path.toStdString() << ":" << i;
            ASSERT_TRUE(line->wordsCoverLine()) << path.toStdString() << ":" << i;
        }
    }
    EXPECT_GT(lineCount, 0);
}

// The shipped symbol patterns test the character before the blank first, which rejects most
// positions at once; they find the same symbols as the plain look-behind alternatives, on every
// line of the shipped scripts and on lines made to tempt them.
TEST(ScriptDefinition, SymbolPatternsFindWhatThePlainLookBehindsFind)
{
    const auto shipped = scriptDefinition();
    HighlightDefinition plain;
    const QString name = QStringLiteral("\\s*[A-Za-z_][A-Za-z0-9_]*");
    for (const auto &[type, words] : {std::pair{QStringLiteral("method"), QStringList{"Sub", "Function"}},
                                      std::pair{QStringLiteral("class"), QStringList{"Class", "Module", "Interface"}}}) {
        QStringList alternatives;
        for (const QString &w : words)
            alternatives << QStringLiteral("(?<=\\b%1\\s)").arg(w) + name;
        auto kind = std::make_shared<SymbolsDefinition>();
        kind->setType(type);
        kind->setEntryRegex(alternatives.join(QLatin1Char('|')));
        plain.addSymbol(kind);
    }
    ASSERT_TRUE(plain.checkPatterns(nullptr));

    QStringList lines = {QStringLiteral("Sub Function x"), QStringLiteral("sub  Go"), QStringLiteral("FUNCTION\tF1"),
                         QStringLiteral("Class ſ Module M"), QStringLiteral("Interface I : Sub Sub S"),
                         QStringLiteral("MySub x"), QStringLiteral("End Sub"), QStringLiteral("Classes X Mod Ule")};
    QDirIterator it(QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Scripts"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        lines << resourceText(it.next()).split(QLatin1Char('\n'));
    int found = 0;
    for (const QString &line : lines) {
        const auto a = shipped->ScanSymbols(U(line));
        const auto b = plain.ScanSymbols(U(line));
        ASSERT_EQ(bool(a), bool(b)) << line.toStdString();
        if (!a)
            continue;
        ASSERT_EQ(a->Count(), b->Count()) << line.toStdString();
        for (int k = 0; k < a->Count(); ++k) {
            const QString n = a->Key(k);
            EXPECT_EQ(a->Value(n).Offset, b->Value(n).Offset) << line.toStdString();
            EXPECT_EQ(a->Value(n).Type, b->Value(n).Type) << line.toStdString();
            EXPECT_TRUE(b->HasKey(n)) << line.toStdString();
            ++found;
        }
    }
    EXPECT_GT(found, 5);
}
