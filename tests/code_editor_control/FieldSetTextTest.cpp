// Setting a whole text: one announcement for all lines, and the field ends as the line-by-line
// path (an insert into an empty field, which announces every line it makes) leaves it.
#include "FieldTestSupport.h"

#include "../code_editor_engine/EngineTestSupport.h"

#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "platform/testing/Growth.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>

namespace {

// Keywords, comments that run over several lines (so contexts are carried from line to line),
// symbols and blocks.
std::shared_ptr<HighlightDefinition> richDefinition()
{
    auto d = std::make_shared<HighlightDefinition>();
    auto comment = std::make_shared<HighlightContext>(false, true);
    comment->setStartRegEx(QStringLiteral("/\\*"));
    comment->setEndRegEx(QStringLiteral("\\*/"));
    d->addContext(comment);
    auto kw = std::make_shared<HighlightContext>(false, true);
    kw->addKeyword(QStringLiteral("Dim"));
    d->addContext(kw);
    auto kind = std::make_shared<SymbolsDefinition>();
    kind->setType(QStringLiteral("function"));
    kind->setEntryRegex(QStringLiteral("(?<=sub )\\w+"));
    d->addSymbol(kind);
    d->addBlockStartMarker(QStringLiteral("\\{"), 1);
    d->addBlockEndMarker(QStringLiteral("\\}"));
    return d;
}

// More lines than the line table makes at once, with every kind of line end, characters outside
// the basic plane and comments opened on one line and closed a few lines further.
QString richText(int count)
{
    QString t;
    const QString ends[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
    for (int i = 0; i < count; ++i) {
        QString line;
        switch (i % 9) {
        case 0: line = QStringLiteral("sub f%1 {").arg(i); break;
        case 1: line = QStringLiteral("\tDim caf\u00e9%1 = 1").arg(i); break;
        case 2: line = QStringLiteral("\tx = \"\U0001F600\" /* open %1").arg(i); break;
        case 3: line = QStringLiteral("\tstill Dim comment"); break;
        case 4: line = QStringLiteral("\tclosed */ Dim y"); break;
        case 5: line = QString(); break;
        case 6: line = QStringLiteral("}"); break;
        default: line = QStringLiteral("Dim z%1").arg(i % 13); break;
        }
        t += line + ends[i % 3];
    }
    return t + QStringLiteral("end");
}

void settle(CodeEditField &f)
{
    while (f.Highlighter()->isRunning())
        f.Highlighter()->RunSlice();
    while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0)
        MessageCenter::queue()->Event_Action();
}

// What a line shows after highlighting, as text for comparing.
QString lineState(const TextLine &l)
{
    QString s = QStringLiteral("%1+%2/%3 h%4 b%5%6 c%7 d%8 v%9:")
                    .arg(l.offset)
                    .arg(l.length())
                    .arg(l.delimiterLength)
                    .arg(l.highlighted)
                    .arg(l.isBlockStart)
                    .arg(l.isBlockEnd)
                    .arg(quintptr(l.Context.get()))
                    .arg(l.isDirty)
                    .arg(l.visible);
    for (size_t i = 0; i < l.words.size(); ++i) {
        const TextSegment &w = l.words[i];
        s += QStringLiteral(" %1,%2,%3,%4").arg(l.wordOffset(i)).arg(w.length()).arg(w.Type).arg((int(w.textColor.Red) << 16) | (int(w.textColor.Green) << 8) | int(w.textColor.Blue));
    }
    if (l.LineSymbols)
        s += QStringLiteral(" symbols ") + l.LineSymbols->Keys().join(QLatin1Char(','));
    return s;
}

} // namespace

TEST(FieldSetText, AWholeTextEndsAsTheLineByLinePathLeavesIt)
{
    const QString text = richText(6000);
    const auto d = richDefinition();

    TestField whole;
    whole.setSyntaxDefinition(d);
    settle(whole);
    RecordingReceiver seen;
    MessageCenter::registerForMessage(seen, whole.Lines());
    int complete = 0;
    whole.HighlightingComplete = [&] { ++complete; };
    whole.events.clear();
    whole.setText(text);
    // One announcement for all lines, then the count and the longest line.
    EXPECT_EQ(seen.kinds(), (std::vector<int>{LineTableMessage::AllLinesChanged, LineTableMessage::LineCountChanged,
                                              LineTableMessage::MaxLineLengthChanged}));
    MessageCenter::unregisterReceiver(seen);
    EXPECT_GT(whole.Lines().linesToMake(), 0); // the rest is made later
    EXPECT_TRUE(whole.events.contains(QStringLiteral("LineCountChanged 6001")));
    // One width reported: that of the longest line (measured before it is highlighted).
    const QStringList widths = whole.events.filter(QStringLiteral("MaxLineLengthChanged"));
    ASSERT_EQ(widths.size(), 1);
    const TextLinePtr longest = whole.Lines().getLongestLine();
    ASSERT_TRUE(longest);
    EXPECT_EQ(widths[0], QStringLiteral("MaxLineLengthChanged %1").arg(whole.XposForOffset(*longest, longest->EndOffset())));
    settle(whole);
    EXPECT_EQ(complete, 1);

    TestField byLine;
    byLine.setSyntaxDefinition(d);
    settle(byLine);
    byLine.Insert(0, text);
    settle(byLine);

    ASSERT_EQ(whole.LineCount(), byLine.LineCount());
    EXPECT_EQ(whole.Text(), byLine.Text());
    EXPECT_EQ(whole.Lines().linesToMake(), 0);
    ASSERT_TRUE(whole.Lines().getLine(3)->Context); // inside a comment: the context was carried
    for (int i = 0; i < whole.LineCount(); ++i)
        ASSERT_EQ(lineState(*whole.Lines().getLine(i)), lineState(*byLine.Lines().getLine(i))) << "line " << i;
    EXPECT_EQ(shapes(whole.Lines()), freshScan(CodePoints::fromQString(text)));
    EXPECT_EQ(whole.SymbolCount(), byLine.SymbolCount());
    EXPECT_EQ(whole.SymbolCount(), (6000 + 8) / 9);
    EXPECT_EQ(whole.Lines().longestLine(), byLine.Lines().longestLine());
}

TEST(FieldSetText, DroppingTheDefinitionForgetsTheColoursOfEveryLine)
{
    TestField f;
    f.setSyntaxDefinition(richDefinition());
    f.setText(richText(3000));
    settle(f);
    ASSERT_TRUE(f.Lines().getLine(1)->highlighted);
    f.setSyntaxDefinition(nullptr); // every line announced as changed, not new: its words go
    for (int i = 0; i < f.LineCount(); ++i)
        ASSERT_TRUE(f.Lines().getLine(i)->words.empty()) << i;
}

TEST(FieldSetText, ALongPasteEndsAsSettingTheWholeTextAndUndoesInOneStep)
{
    // Pastes of some and of many lines (the line table leaves many to be made later) into the
    // middle of a highlighted text, through Edit > Paste: once highlighted, every line is as a
    // whole text set at once leaves it, and one Undo gives the text back.
    const auto d = richDefinition();
    for (const int pasted : {40, 5000}) {
        const QString before = richText(300);
        const QString paste = richText(pasted) + QStringLiteral("\n");
        TestField f;
        f.setSyntaxDefinition(d);
        f.setText(before);
        settle(f);
        const int at = f.CharPosAtLineNum(120) + 1; // inside a line
        f.changeSelection(at, 0);
        Clipboard().setText(paste);
        f._EditPaste_Action();
        settle(f);
        TestField whole;
        whole.setSyntaxDefinition(d);
        whole.setText(f.Text());
        settle(whole);
        const std::u32string b = CodePoints::fromQString(before), p = CodePoints::fromQString(paste);
        EXPECT_EQ(f.text32(), b.substr(0, size_t(at)) + p + b.substr(size_t(at))) << pasted;
        ASSERT_EQ(f.LineCount(), whole.LineCount()) << pasted;
        for (int i = 0; i < f.LineCount(); ++i) {
            const QString got = lineState(*f.Lines().getLine(i));
            // The pasted lines are changed, the whole text's are all new: leave out the mark.
            ASSERT_EQ(got.section(QLatin1Char(' '), 0, 3) + got.section(QLatin1Char(' '), 5),
                      lineState(*whole.Lines().getLine(i)).section(QLatin1Char(' '), 0, 3)
                          + lineState(*whole.Lines().getLine(i)).section(QLatin1Char(' '), 5))
                << pasted << " line " << i;
        }
        EXPECT_EQ(f.SymbolCount(), whole.SymbolCount()) << pasted;
        EXPECT_EQ(f.CaretPos(), at + int(p.size())) << pasted;
        f.Undo();
        settle(f);
        EXPECT_EQ(f.Text(), before) << pasted;
        EXPECT_EQ(f.LineCount(), 301) << pasted;
    }
}

TEST(FieldSetText, AKeyRightAfterALongPasteLandsAtTheCaretAndLeavesTheRestToTheEventLoop)
{
    // A paste of many lines through Edit > Paste, and a letter typed before the event loop ran:
    // the letter lands after the pasted text, the lines still to be made stay so (the key does
    // not wait for them), and once the loop made them the text and its lines are as they should
    // be; with highlighting, every line ends highlighted. Two Undos give the text back.
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "plain");
        const QString before = richText(60);
        const QString paste = richText(30000) + QStringLiteral("\n");
        TestField f;
        bool complete = false;
        f.HighlightingComplete = [&] { complete = true; };
        if (highlighted)
            f.setSyntaxDefinition(richDefinition());
        f.setText(before);
        settle(f);
        const int at = f.CharPosAtLineNum(20) + 2;
        f.changeSelection(at, 0);
        Clipboard().setText(paste);
        f._EditPaste_Action();
        const int toMake = f.Lines().linesToMake();
        ASSERT_GT(toMake, 20000);
        {
            Keys none({});
            EXPECT_TRUE(f.Event_KeyDown(QStringLiteral("X")));
        }
        EXPECT_GE(f.Lines().linesToMake(), toMake - 10);
        const std::u32string b = CodePoints::fromQString(before), p = CodePoints::fromQString(paste);
        const int end = at + int(p.size());
        EXPECT_EQ(f.CaretPos(), end + 1);
        EXPECT_EQ(f.text32(), b.substr(0, size_t(at)) + p + U"X" + b.substr(size_t(at)));

        complete = false;
        QElapsedTimer waited;
        waited.start();
        while ((f.Lines().linesToMake() > 0 || (highlighted && !complete)) && waited.elapsed() < 20000)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.Lines().linesToMake(), 0);
        EXPECT_EQ(shapes(f.Lines()), freshScan(f.text32()));
        if (highlighted) {
            EXPECT_TRUE(complete);
            for (int i = 0; i < f.LineCount(); ++i)
                if (f.Lines().getLine(i)->length() > 0) {
                    ASSERT_TRUE(f.Lines().getLine(i)->highlighted) << "line " << i;
                }
        }
        const std::u32string after = f.text32();
        f.Undo();
        f.Undo();
        EXPECT_EQ(f.Text(), before);
        EXPECT_EQ(f.LineCount(), 61);
        EXPECT_EQ(f.CaretPos(), at);
        f.Redo();
        f.Redo();
        EXPECT_EQ(f.text32(), after);
        EXPECT_EQ(shapes(f.Lines()), freshScan(after));
    }
}

TEST(FieldSetText, APasteOfFourTimesTheLinesTakesAboutFourTimesAsLong)
{
    // Through Edit > Paste into a field, shown after it. Both sizes are large enough that their
    // memory comes fresh from the system alike.
    std::map<int, QString> pastes;
    for (const int n : {50000, 200000})
        pastes[n] = richText(n) + QStringLiteral("\n");
    RecordingGraphics screen(300, 130, 7, 12, 9);
    auto paste = [&](int n) {
        TestField f(richText(30));
        f.changeSelection(f.CharPosAtLineNum(10), 0);
        Clipboard().setText(pastes.at(n));
        f._EditPaste_Action();
        f.DrawContents(screen);
        EXPECT_EQ(f.LineCount(), 31 + n + 1); // each pasted line end adds one
    };
    EXPECT_LT(growthRatioBelow(5.0, paste, 50000, 5), 5.0) << "4x the lines should take about 4x the time";
}
