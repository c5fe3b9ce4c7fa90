// The script language's syntax definition, as the application ships it.

#include "SyntaxSupport.h"

#include "platform/testing/Growth.h"

#include <QDirIterator>
#include <QFile>

#include <map>

namespace {

// Names the context that coloured the character at a position. The segment holding the position is
// found first, then its text colour is looked up among the contexts, so of two contexts with the
// same colour the first would be named. The answer is "plain" if no context fits, and a null
// string if no segment covers the position.
QString contextAt(HighlightDefinition &d, const QString &line, int at)
{
    std::vector<TextSegment> out;
    d.highlight(U(line), out, nullptr);
    for (const auto &s : out)
        if (s.inRange(at)) {
            // A segment of another type than Text counts as plain, even if its colour is that of a
            // context.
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
    // Positions count from 0. In the Print line, 8 is the t of "it's", inside a string that also
    // holds an apostrophe and a doubled quote, and 24 lies in the comment that starts at 21.
    // "dimension" shows that a keyword must be a whole word, and "end if" that case does not
    // matter.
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
    // The offset is that of the name, not of the keyword: "Function " takes up 0 to 8, so Area
    // starts at 9.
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
    // With a wrong path the list would be empty, and the loops below would pass without having
    // checked a line.
    ASSERT_FALSE(files.isEmpty());
    int lineCount = 0;
    for (const QString &path : files) {
        LinesFixture f;
        f.setText(resourceText(path));
        // The context left open at the end of one line goes into the next, so lines must be
        // highlighted from top to bottom. Each file starts without one, or a string or comment
        // left open in one script would colour the next.
        std::shared_ptr<HighlightContext> carried;
        for (int i = 0; i < f.lines.Count(); ++i, ++lineCount) {
            auto line = f.lines.getLine(i);
            carried = line->Highlight(d.get(), f.buffer, carried, Color());
            // An empty line need not be marked as highlighted, but its words are checked like
            // those of the others.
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
    // Joins one look-behind per word into a single pattern for each type. For "method" that is
    // (?<=\bSub\s) and (?<=\bFunction\s), each followed by the name. The look-behind takes exactly
    // one blank; further ones, as in "sub  Go", fall to the \s* in front of the name.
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

    // In "MySub x" the word does not start at a word boundary, in "Classes X" it runs on, and "End
    // Sub" has no name after it. In "Sub Function x" a keyword stands where a name is expected.
    // The ſ is a letter that Unicode case folding pairs with s, so a caseless [A-Za-z] can take
    // it.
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
        // Either both scans give a result or neither does; a line without symbols leaves nothing
        // more to compare.
        ASSERT_EQ(bool(a), bool(b)) << line.toStdString();
        if (!a)
            continue;
        ASSERT_EQ(a->Count(), b->Count()) << line.toStdString();
        // The counts are equal, so finding each name of one result in the other shows that both
        // hold the same names.
        for (int k = 0; k < a->Count(); ++k) {
            const QString n = a->Key(k);
            EXPECT_EQ(a->Value(n).Offset, b->Value(n).Offset) << line.toStdString();
            EXPECT_EQ(a->Value(n).Type, b->Value(n).Type) << line.toStdString();
            EXPECT_TRUE(b->HasKey(n)) << line.toStdString();
            ++found;
        }
    }
    // Two definitions that both found nothing would agree on each line, so some symbols must
    // really have turned up.
    EXPECT_GT(found, 5);
}

TEST(ScriptDefinition, ABlockEndInTheBufferIsFoundAsInTheWholeLine)
{
    // The shipped marker (anchored at the line's start) and markers that match only far into a
    // long line or across the first stretch read: each answer is the one the whole line gives.
    struct Case {
        // Null stands for the shipped definition; otherwise the marker is the single one of an
        // empty definition.
        const char *marker;
        QString line;
    };
    const QString filler = QString(9000, u'x');
    // The x{4000}y match runs from offset 1000 to 5001, so it needs a long piece of the line at
    // once. In the look-behind case Wend starts at 4095 and depends on the x at 4094. "Wen" is
    // just the beginning of a marker and must not count as one.
    const std::vector<Case> cases = {
        {nullptr, QStringLiteral("  End If ' ") + filler},
        {nullptr, QStringLiteral("  Ender ") + filler},
        {nullptr, filler + QStringLiteral(" End")},
        {nullptr, QStringLiteral("Next")},
        {nullptr, QString(5000, u' ') + QStringLiteral("Wend ") + filler},
        {"End\\s*$", filler + QStringLiteral(" End")},
        {"End\\s*$", filler + QStringLiteral(" End x")},
        {"x{4000}y", QString(5000, u'x') + QStringLiteral("y")},
        {"(?<=x)Wend", QString(4095, u'x') + QStringLiteral("Wend")},
        {"Wend", QStringLiteral("Wen")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "shipped");
        SCOPED_TRACE(c.line.left(12).toStdString() + "... " + std::to_string(c.line.size()));
        auto d = scriptDefinition();
        if (c.marker) {
            d = std::make_shared<HighlightDefinition>();
            d->addBlockEndMarker(QString::fromLatin1(c.marker));
        }
        GapBuffer buffer;
        const QString text = QStringLiteral("before\n") + c.line + QStringLiteral("\nafter");
        buffer.setText(U(text));
        buffer.insert(3, U"\t"); // the gap inside the text
        buffer.remove(3, 1);
        // The answer for the whole line as a string is the reference; the test asks for agreement,
        // not for a particular answer. In the buffer the line starts at 7, after "before\n", and
        // the + 1 takes in its newline.
        const bool whole = d->isBlockEnd(U(c.line + QStringLiteral("\n")));
        EXPECT_EQ(d->isBlockEnd(buffer, 7, int(c.line.size()) + 1), whole);
    }
}

TEST(ScriptDefinition, ABlockEndAtTheStartOfALongLineReadsOnlyItsStart)
{
    // A key near the start of a line of megabytes asks whether the line now closes a block.
    const auto d = scriptDefinition();
    // The buffers are built before the measuring starts, so filling them with megabytes of text
    // does not count towards the cost of a question.
    std::map<int, std::unique_ptr<GapBuffer>> buffers;
    for (const int n : {1000000, 4000000}) {
        buffers[n] = std::make_unique<GapBuffer>();
        buffers[n]->setText(U(QStringLiteral("Loop ") + QString(n, u'w')));
    }
    auto ask = [&](int n) {
        // The length n + 5 is "Loop " plus the n letters, the whole buffer. at() throws for a size
        // that was not built, so the measured sizes have to be the two above.
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(d->isBlockEnd(*buffers.at(n), 0, n + 5));
    };
    // Reading the whole line would bring the ratio near 4 and reading just its start keeps it near
    // 1, so the bound of 2 tells them apart.
    EXPECT_LT(cpuGrowthRatioBelow(2.0, ask, 1000000), 2.0) << "four times the line should cost the same";
}
