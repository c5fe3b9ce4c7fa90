/*
 * Checks how a definition joins the patterns of its symbol kinds into one search, scans text with
 * it, and keeps a line's symbols when that line is highlighted. A scan gives a table from name to
 * symbol, or null when nothing is found.
 */
#include "SyntaxSupport.h"

namespace {
std::shared_ptr<SymbolsDefinition> kind(const QString &type, const QString &pattern)
{
    auto k = std::make_shared<SymbolsDefinition>();
    k->setType(type);
    k->setEntryRegex(pattern);
    return k;
}
} // namespace

TEST(Symbols, CombinedPatternAndKinds)
{
    HighlightDefinition d;
    const QString p1 = QStringLiteral("(?<=Class )(\\w+)");
    const QString p2 = QStringLiteral("(?<=Sub )\\w+");
    d.addSymbol(kind(QStringLiteral("class"), p1));
    d.addSymbol(kind(QStringLiteral("method"), p2));
    // A null kind is ignored: pattern, index and count below come from the first two alone.
    d.addSymbol(nullptr);
    EXPECT_EQ(d.symbolPattern(), QStringLiteral("(") + p1 + QStringLiteral(")|(") + p2 + QStringLiteral(")"));
    // Each kind gets a wrapping group. The first is group 1 and holds its own group 2, so the
    // second kind starts at 3.
    EXPECT_EQ(d.symbolIndex(), std::vector<int>({1, 3}));
    EXPECT_EQ(d.symbolCount(), 3);
    ASSERT_TRUE(d.checkPatterns(nullptr));

    const auto found = d.ScanSymbols(U(QStringLiteral("\u00e9\u00e9 Sub Go : Class Car : Sub Go")));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->Count(), 2);
    EXPECT_EQ(found->Value(QStringLiteral("Car")), DocumentSymbol(QStringLiteral("Car"), 18, QStringLiteral("class")));
    // The later of two of the same name wins; offsets count characters.
    EXPECT_EQ(found->Value(QStringLiteral("Go")), DocumentSymbol(QStringLiteral("Go"), 28, QStringLiteral("method")));
}

TEST(Symbols, NoMatchOrNoKindsGiveNone)
{
    HighlightDefinition none;
    EXPECT_EQ(none.ScanSymbols(U(QStringLiteral("Sub Go"))), nullptr);
    HighlightDefinition d;
    d.addSymbol(kind(QStringLiteral("method"), QStringLiteral("(?<=Sub )\\s*\\w*")));
    EXPECT_EQ(d.ScanSymbols(U(QStringLiteral("Dim x"))), nullptr);
    // A match of white space only gives nothing, and an empty match does not stop the scan.
    const auto found = d.ScanSymbols(U(QStringLiteral("Sub  : Sub Go")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Count(), 1);
    EXPECT_TRUE(found->HasKey(QStringLiteral("Go")));
}

TEST(Symbols, HighlightingALineRecordsItsSymbols)
{
    LinesFixture f;
    HighlightDefinition d;
    d.addSymbol(kind(QStringLiteral("method"), QStringLiteral("(?<=Sub )\\w+")));
    f.setText(QStringLiteral("Sub Main\nDim x\n"));
    f.lines.getLine(0)->Highlight(&d, f.buffer, nullptr, Color());
    f.lines.getLine(1)->Highlight(&d, f.buffer, nullptr, Color());
    ASSERT_TRUE(f.lines.getLine(0)->LineSymbols);
    EXPECT_EQ(f.lines.getLine(0)->LineSymbols->Value(QStringLiteral("Main")).Offset, 4);
    EXPECT_EQ(f.lines.getLine(1)->LineSymbols, nullptr);
}
