// Lines far wider than the field: only what can show is drawn, every character where drawing the
// whole line would put it, and a click maps to its offset without measuring every prefix.

#include "FieldTestSupport.h"

#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/Growth.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>

namespace {

// count letters a..z over and over, so that any stretch of it tells where it came from.
QString letters(int count)
{
    QString t;
    t.reserve(count);
    for (int i = 0; i < count; ++i)
        t += QChar(u'a' + i % 26);
    return t;
}

// A field whose back buffer records what is drawn, measuring like its tmpGraphics: 7 pixels a
// character, rows of 13.
class RecordedField : public TestField {
public:
    using TestField::TestField;
    RecordingGraphics buffer{300, 130, 7, 12, 9};
    RecordingGraphics target{300, 130, 7, 12, 9};

    QList<RecordingGraphics::Call> paintedStrings()
    {
        buffer.clearCalls();
        InvalidateAllLines();
        DrawContents(target);
        return buffer.callsNamed(QStringLiteral("DrawString"));
    }

protected:
    Graphics &backBufferGraphics() override { return buffer; }
};

// A line of about `count` characters of short statements and blanks, as a minified script is,
// ending in " tail" (no line end).
QString statements(int count)
{
    QString t;
    t.reserve(count + 64);
    for (int i = 0; t.size() < count; ++i)
        t += QStringLiteral("if (a%1) { b += c%2; } ").arg(i % 997).arg(i % 13);
    t.truncate(count);
    return t + QStringLiteral(" tail");
}

// Runs the event loop until done() holds, for at most ten seconds; whether it came to hold.
bool loopUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    return done();
}

// A key as the layer delivers it: its code held down while the field handles the string.
bool press(CodeEditField &f, const QString &key, const QSet<int> &held = {})
{
    Keys k(held);
    return f.Event_KeyDown(key);
}

} // namespace

TEST(FieldLongLine, ALongLineIsShownAtOnceAndMeasuredWholeBetweenEvents)
{
    // Setting the line paints what the field shows without measuring the whole line; the event
    // loop measures the rest, and the host then hears of the whole line's width, once.
    const QString text = statements(5 * CodeEditField::kMeasuredLater);
    RecordedField f;
    f.hasFocus = true;
    f.events.clear();
    f.setText(text);
    const QList<RecordingGraphics::Call> drawn = f.paintedStrings();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn[0].text, QStringLiteral("if"));
    EXPECT_EQ(drawn[0].args.mid(0, 2), (QList<double>{0, 9}));
    ASSERT_TRUE(f.isMeasuringLongestLine());
    EXPECT_TRUE(f.events.filter(QStringLiteral("MaxLineLengthChanged")).isEmpty());
    const TextLinePtr line = f.Lines().getLine(0);
    EXPECT_LT(line->SplitEnd(), text.size() / 4); // only what the field shows and a little more

    ASSERT_TRUE(loopUntil([&] { return !f.isMeasuringLongestLine(); }));
    EXPECT_TRUE(line->wordsCoverLine());
    EXPECT_EQ(f.events.filter(QStringLiteral("MaxLineLengthChanged")),
              QStringList{QStringLiteral("MaxLineLengthChanged %1").arg(float(7 * text.size()))});
    EXPECT_EQ(f.XposForOffset(*line, line->EndOffset()), 7 * text.size());
    // A paint after it draws the same.
    auto placed = [](const QList<RecordingGraphics::Call> &calls) {
        QStringList out;
        for (const auto &c : calls)
            out << QStringLiteral("%1@%2,%3").arg(c.text).arg(c.args.value(0)).arg(c.args.value(1));
        return out;
    };
    EXPECT_EQ(placed(f.paintedStrings()), placed(drawn));
}

TEST(FieldLongLine, KeysRightAfterALongLineIsSetLandWhereTheyShould)
{
    // Before the event loop has measured the line: a letter typed at once lands at the caret,
    // End goes to the line's end and shows its last characters, Shift+End selects the line.
    constexpr int End = Keyboard::KeyEnd, Cmd = Keyboard::KeyCommand, Shift = Keyboard::KeyShift;
    const QString text = statements(5 * CodeEditField::kMeasuredLater);
    const int n = int(text.size());
    struct Case {
        const char *name;
        QSet<int> held; // the key pressed first, if any
        int caret, selLength;
    } cases[] = {
        {"a letter at once", {}, 0, 0},
        {"End", {End}, n, 0},
        {"Ctrl+End", {End, Cmd}, n, 0},
        {"Shift+End", {End, Shift}, 0, n},
    };
    for (const Case &c : cases) {
        RecordedField f;
        f.hasFocus = true;
        f.setText(text);
        f.paintedStrings();
        ASSERT_TRUE(f.isMeasuringLongestLine()) << c.name;
        if (!c.held.isEmpty()) {
            EXPECT_TRUE(press(f, QString(QChar(1)), c.held)) << c.name;
        }
        EXPECT_EQ(f.CaretPos(), c.selLength > 0 ? 0 : c.caret) << c.name;
        EXPECT_EQ(f.SelStart(), c.selLength > 0 ? 0 : c.caret) << c.name;
        EXPECT_EQ(f.SelLength(), c.selLength) << c.name;
        if (c.caret == n) {
            // Scrolled so that the end shows: " tail" drawn inside the field, where it belongs.
            const int scroll = f.ScrollPositionX();
            EXPECT_GT(scroll, 7 * (n - 300)) << c.name;
            bool tail = false;
            for (const auto &call : f.paintedStrings())
                if (call.text == QStringLiteral("tail") && call.args[1] == 9) {
                    tail = true;
                    EXPECT_EQ(call.args[0], 7 * (n - 4) - scroll) << c.name;
                    EXPECT_LT(call.args[0] + 28, 300) << c.name;
                }
            EXPECT_TRUE(tail) << c.name;
        }
        if (c.selLength == 0) {
            press(f, QStringLiteral("X"));
            EXPECT_EQ(c.caret == 0 ? f.Text().left(3) : f.Text().mid(c.caret - 1), c.caret == 0 ? QStringLiteral("Xif") : QStringLiteral("lX"))
                << c.name;
            EXPECT_EQ(f.CaretPos(), c.caret + 1) << c.name;
        }
    }
}

TEST(FieldLongLine, ALongLineIsHighlightedOnceTheWorkBetweenEventsIsDone)
{
    auto d = std::make_shared<HighlightDefinition>();
    auto kw = std::make_shared<HighlightContext>(false, true);
    kw->addKeyword(QStringLiteral("if"));
    kw->setHighlightColor(Color(0, 0, 200));
    d->addContext(kw);
    const QString text = statements(3 * CodeEditField::kMeasuredLater);
    RecordedField f;
    bool complete = false;
    f.HighlightingComplete = [&] { complete = true; };
    f.setSyntaxDefinition(d);
    f.setText(text);
    f.paintedStrings();
    ASSERT_TRUE(loopUntil([&] { return complete && !f.isMeasuringLongestLine(); }));
    const TextLinePtr line = f.Lines().getLine(0);
    EXPECT_TRUE(line->highlighted);
    EXPECT_TRUE(line->wordsCoverLine());
    // The last "if" of the line has the keyword's colour, as the first has.
    const int last = int(text.lastIndexOf(QStringLiteral("if (")));
    int coloured = 0;
    for (const TextSegment &w : line->words)
        if ((line->offsetOf(w) == 0 || line->offsetOf(w) == last) && w.length() == 2)
            coloured += w.textColor == Color(0, 0, 200) ? 1 : 0;
    EXPECT_EQ(coloured, 2);
    EXPECT_EQ(f.XposForOffset(*line, line->EndOffset()), 7 * text.size());
}

TEST(FieldLongLine, ALongLineWaitingForItsHighlightIsMeasuredFromItNotSplitPlainlyBeside)
{
    // The highlighter makes the line's words anew and measures them: while the line waits for
    // it, the field does not also split and measure it plainly (work thrown away when the
    // highlight hands its words over). The host hears the whole line's width once, from the
    // highlight.
    auto d = std::make_shared<HighlightDefinition>();
    auto kw = std::make_shared<HighlightContext>(false, true);
    kw->addKeyword(QStringLiteral("if"));
    d->addContext(kw);
    const QString text = statements(5 * CodeEditField::kMeasuredLater);
    const QString width = QStringLiteral("MaxLineLengthChanged %1").arg(float(7 * text.size()));
    RecordedField f;
    bool complete = false;
    f.HighlightingComplete = [&] { complete = true; };
    f.setSyntaxDefinition(d);
    f.events.clear();
    f.setText(text);
    f.paintedStrings();
    // The highlighter held back: many turns of the loop before it comes to the line.
    f.Highlighter()->Kill();
    const TextLinePtr line = f.Lines().getLine(0);
    for (int turn = 0; turn < 300; ++turn)
        QCoreApplication::processEvents();
    EXPECT_LT(line->SplitEnd(), text.size() / 4); // only what the paint needed
    EXPECT_TRUE(f.isMeasuringLongestLine());
    EXPECT_TRUE(f.events.filter(QStringLiteral("MaxLineLengthChanged")).isEmpty());
    f.Highlight();
    ASSERT_TRUE(loopUntil([&] { return complete && !f.isMeasuringLongestLine(); }));
    EXPECT_TRUE(line->highlighted);
    EXPECT_EQ(f.events.filter(QStringLiteral("MaxLineLengthChanged")), QStringList{width});
    EXPECT_EQ(f.XposForOffset(*line, line->EndOffset()), 7 * text.size());

    // A definition taken away while the line waits: measured by the field after all.
    RecordedField dropped;
    dropped.setSyntaxDefinition(d);
    dropped.events.clear();
    dropped.setText(text);
    dropped.paintedStrings();
    dropped.Highlighter()->Kill();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    dropped.setSyntaxDefinition(nullptr);
    ASSERT_TRUE(loopUntil([&] { return !dropped.isMeasuringLongestLine(); }));
    EXPECT_EQ(dropped.events.filter(QStringLiteral("MaxLineLengthChanged")), QStringList{width});
}

TEST(FieldLongLine, AKeyWhileALongLineIsHighlightedLandsAtOnceAndTheLineIsColouredRightAfter)
{
    // The script editor's definition; the line highlighted between events a stretch at a time.
    QFile xml(QStringLiteral(":/text/1008.txt"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    auto d = std::make_shared<HighlightDefinition>();
    ASSERT_TRUE(d->loadFromXml(QString::fromUtf8(xml.readAll())));
    const QString text = statements(40 * LineHighlighter::kStretch);
    RecordedField f;
    f.hasFocus = true;
    bool complete = false;
    f.HighlightingComplete = [&] { complete = true; };
    f.setSyntaxDefinition(d);
    f.setText(text);
    f.paintedStrings();
    complete = false;
    // Once the line is under way, its old words still shown:
    ASSERT_TRUE(loopUntil([&] { return f.Highlighter()->lineInProgress() == 0; }));
    ASSERT_FALSE(complete);
    EXPECT_FALSE(f.Lines().getLine(0)->highlighted);
    // Keys typed now land at the caret at once, and the line is begun again.
    for (const QString &key : {QStringLiteral("D"), QStringLiteral("i"), QStringLiteral("m"), QStringLiteral(" ")})
        press(f, key);
    EXPECT_EQ(f.Text(), QStringLiteral("Dim ") + text);
    EXPECT_EQ(f.CaretPos(), 4);
    EXPECT_EQ(f.Highlighter()->lineInProgress(), -1);
    ASSERT_TRUE(loopUntil([&] { return complete; }));
    // Coloured as highlighting the new text in one go colours it: the typed keyword in blue.
    GapBuffer buffer;
    LineManager lines(buffer, 4);
    buffer.setText(CodePoints::fromQString(f.Text()));
    lines.setText(CodePoints::fromQString(f.Text()));
    const TextLinePtr expected = lines.getLine(0);
    expected->Highlight(d.get(), buffer, nullptr, Color());
    const TextLinePtr line = f.Lines().getLine(0);
    ASSERT_TRUE(line->highlighted);
    ASSERT_EQ(line->words.size(), expected->words.size());
    for (size_t i = 0; i < line->words.size(); ++i) {
        const TextSegment &a = line->words[i], &b = expected->words[i];
        ASSERT_TRUE(line->wordOffset(i) == expected->wordOffset(i) && a.length() == b.length()
                    && a.textColor == b.textColor && a.bold == b.bold)
            << "word " << i << " at " << line->wordOffset(i);
    }
    EXPECT_EQ(line->words[0].length(), 3);
    EXPECT_EQ(line->words[0].textColor, Color(0, 0, 255));
}

TEST(FieldLongLine, TheWidthOfALineShownInPartIsNeverTakenForTheWholeLine)
{
    // A line of more characters than a paint splits at once, and than the field measures at
    // once: the paints before the measure is done, edits among them, split only what shows, and
    // the longest line's width the host hears of is still the whole line's.
    const QString text = statements(2 * CodeEditField::kMeasuredLater);
    RecordedField f(text + QStringLiteral("\nshort"));
    f.paintedStrings();
    bool inPart = false;
    for (int typed = 1; typed <= 4; ++typed) {
        f.Insert(0, QStringLiteral("x"));
        f.paintedStrings();
        inPart = inPart || !f.Lines().getLine(0)->paintedWhole();
    }
    ASSERT_TRUE(inPart);
    f.finishLongestLineMeasure();
    const QStringList widths = f.events.filter(QStringLiteral("MaxLineLengthChanged"));
    ASSERT_FALSE(widths.isEmpty());
    EXPECT_EQ(widths.back(), QStringLiteral("MaxLineLengthChanged %1").arg(float(7 * (text.size() + 4))));
}

// The widest line measured as the field draws it, in a real font: ASCII, a tab as the tab
// width's blanks, wide and astral characters, any line end; a measure capped at a width stops
// once a line is wider.
TEST(FieldLongLine, TheWidestLineIsMeasuredAsTheFieldDrawsIt)
{
    struct Case {
        const char *what;
        QString text;
        int widestLine;
    };
    const Case cases[] = {
        {"ASCII", QStringLiteral("let x = 1\nprint(\"hello world\")\rend"), 1},
        {"tabs", QStringLiteral("abcdefgh\n\tif\t(x)\t{"), 1},
        {"wide characters", QStringLiteral("short\n\u6f22\u5b57\u3068\u304b\u306a\u306e\u884c\nx"), 1},
        {"astral characters", QStringLiteral("\U0001F600 smile \U0001F600\nabcdefghij"), 0},
        {"CR LF", QStringLiteral("ab\r\nabcdef\r\n"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeEditField f;
        f.setBounds(0, 0, 300, 130);
        f.setTextFont(QStringLiteral("Courier"));
        f.setTextSize(12);
        f.setTabWidth(3);
        f.setText(c.text);
        const TextLinePtr line = f.Lines().getLine(c.widestLine);
        ASSERT_TRUE(line);
        const float drawn = f.XposForOffset(*line, line->EndOffset() - line->delimiterLength);
        ASSERT_GT(drawn, 0);
        EXPECT_NEAR(f.widestLineWidth(1 << 30), std::ceil(drawn), 1);
    }

    // A line of 5 MB: the measure is no overflowing 0, and stops past the cap.
    CodeEditField f;
    f.setTextFont(QStringLiteral("Courier"));
    f.setTextSize(12);
    f.setText(QStringLiteral("if (a) { b += c; } ").repeated(5 * 1024 * 1024 / 19));
    const int capped = f.widestLineWidth(2000);
    EXPECT_GT(capped, 2000);
    EXPECT_LT(capped, 20000);
}

TEST(FieldLongLine, SettingALongLineTakesTimeInProportionToIt)
{
    // The line set and shown, then measured whole (as the event loop finishes it).
    std::map<int, QString> texts;
    for (const int n : {100000, 400000})
        texts[n] = statements(n);
    auto set = [&](int n) {
        RecordedField f;
        f.setText(texts.at(n));
        f.paintedStrings();
        f.finishLongestLineMeasure();
        EXPECT_FALSE(f.isMeasuringLongestLine());
    };
    EXPECT_LT(growthRatioBelow(5.0, set, 100000, 3), 5.0) << "4x the line should take about 4x the time";
}

// Recording graphics that count the texts measured.
class CountingGraphics : public RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    double StringWidth(const QString &text) const override
    {
        ++measured;
        return RecordingGraphics::StringWidth(text);
    }
    mutable int measured = 0;
};

// A recorded field whose every measure, painting's and its own, is counted.
class CountedField : public TestField {
public:
    CountingGraphics buffer{300, 130, 7, 12, 9};
    CountingGraphics counted{200, 100, 7, 12, 9};
    int measured() const { return buffer.measured + counted.measured; }

protected:
    Graphics &backBufferGraphics() override { return buffer; }
    // In the field's font, as painting measures: the widths of one serve the other.
    Graphics &tmpGraphics() override
    {
        counted.setTextFont(TextFont());
        counted.setTextSize(TextSize());
        counted.setBold(false);
        counted.setItalic(false);
        return counted;
    }
};

// Keys at the end of a long line, each shown: the line is neither split nor measured again
// whole, only the words around each key are; the words are then those a fresh split makes.
TEST(FieldLongLine, AKeyAtTheEndOfALongLineMeasuresOnlyTheWordsAroundIt)
{
    CountedField f;
    f.hasFocus = true;
    f.setText(statements(250000));
    f.finishLongestLineMeasure();
    f.changeSelection(f.Storage().Length(), 0);
    RecordingGraphics target{300, 130, 7, 12, 9};
    f.DrawContents(target);
    const int before = f.measured();
    int keys = 0;
    for (const QString key : {"x", " ", "y", "\t", "z"}) {
        press(f, key);
        f.InvalidateAllLines();
        f.DrawContents(target);
        ++keys;
    }
    press(f, QString(QChar(8)), {int(Keyboard::KeyDelete)});
    f.DrawContents(target);
    ++keys;
    EXPECT_LE(f.measured() - before, 8 * keys) << "a handful of measures a key, not the line's words";
    EXPECT_TRUE(f.Text().endsWith(QStringLiteral(" tailx y\t")));

    const TextLinePtr line = f.Lines().getLine(0);
    ASSERT_TRUE(line->wordsCoverLine());
    std::vector<TextSegment> kept = line->words;
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i].offset = line->wordOffset(i);
    line->ParseLine(f.Storage(), Color());
    ASSERT_EQ(kept.size(), line->words.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].offset, line->words[i].offset) << i;
        ASSERT_EQ(kept[i].length(), line->words[i].length()) << i;
        ASSERT_EQ(kept[i].Type, line->words[i].Type) << i;
    }
}

TEST(FieldLongLine, OnlyTheVisibleBlocksAreDrawnEachCharacterInItsPlace)
{
    const QString word = letters(2000);
    RecordedField f(word + QStringLiteral(" end\nshort"));
    f.hasFocus = true;
    // Scroll positions: the start, a block border, inside a block, the far end.
    for (const int scroll : {0, 64 * 7, 1000 * 7 + 3, 2004 * 7 + 150 - 300}) {
        SCOPED_TRACE(scroll);
        f.setScrollPositionX(scroll);
        ASSERT_EQ(f.ScrollPositionX(), scroll);
        const QList<RecordingGraphics::Call> drawn = f.paintedStrings();
        QList<RecordingGraphics::Call> row0;
        for (const auto &c : drawn)
            if (c.args.value(1) == 9)
                row0 << c;
        ASSERT_FALSE(row0.isEmpty());
        const RecordingGraphics::Call &piece = row0[0];
        // The piece is the word's own text from the column its x stands for...
        const double x = piece.args[0];
        const double column = (x + scroll) / 7;
        ASSERT_EQ(column, std::floor(column)) << x;
        EXPECT_EQ(piece.text, word.mid(int(column), piece.text.size()));
        // ...covers the field from edge to edge, or to the word's end...
        EXPECT_LE(x, 0);
        EXPECT_TRUE(x + 7 * piece.text.size() >= 300 || int(column) + piece.text.size() == word.size());
        // ...and is not much more than the field shows: the one or two blocks of 64 shown and one
        // beyond either edge.
        EXPECT_LE(piece.text.size(), 4 * 64);
        // What follows the word stands where it always stood.
        for (const auto &c : row0.mid(1))
            EXPECT_GE(c.args[0], -scroll + 7 * 2000);
        EXPECT_EQ(f.Lines().getLine(0)->TotalWidth(), 7 * 2004); // the line end has no width
    }
    // Row 1's short line is drawn whole, as before.
    f.setScrollPositionX(0);
    bool shortLine = false;
    for (const auto &c : f.paintedStrings())
        shortLine = shortLine || (c.text == QStringLiteral("short") && c.args.mid(0, 2) == QList<double>{0, 22});
    EXPECT_TRUE(shortLine);
}

TEST(FieldLongLine, ClicksAndPositionsInALongWordMatchTheCharacterGrid)
{
    RecordedField f(letters(3000) + QStringLiteral(" end"));
    f.paintedStrings();
    struct Case {
        int column;
        int dx;     // pixels into the character
        int offset; // what the click gives
    };
    // The left half of a character puts the caret before it, the right half after it.
    const Case cases[] = {{0, 1, 0},       {0, 5, 1},       {63, 2, 63},     {63, 4, 64},     {64, 0, 64},
                          {64, 3, 64},     {65, 6, 66},     {1500, 2, 1500}, {2999, 5, 3000}, {3001, 1, 3001},
                          {3003, 6, 3004}, {3010, 0, 3004}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const int scroll = std::clamp(c.column * 7 - 150, 0, 3004 * 7 - 150); // as far as it goes
        f.setScrollPositionX(scroll);
        ASSERT_EQ(f.ScrollPositionX(), scroll);
        EXPECT_EQ(f.CharPosAtXY(c.column * 7 + c.dx - scroll, 5), c.offset);
        if (c.offset <= 3004) {
            int x = 0, y = 0;
            f.XYAtCharPos(c.offset, 0, x, y);
            EXPECT_EQ(x, c.offset * 7 - scroll);
        }
    }
    // An edit changes the word: it is measured again, so positions follow the new text.
    f.setScrollPositionX(0);
    f.Insert(10, QStringLiteral("\t"));
    f.paintedStrings();
    int x = 0, y = 0;
    f.XYAtCharPos(1000, 0, x, y);
    EXPECT_EQ(x, 999 * 7 + 7 * int(f.Lines().getLine(0)->TABCHAR.size()));
}

TEST(FieldLongLine, OnAPictureTheVisiblePartHasTheWholeLinesPixels)
{
    // The field's own font, a fixed-width one and one that kerns (its pairs fall across the
    // borders of the blocks), scrolled to the start, a block border, inside a block and past
    // the first 4096 characters: each pixel of the row is what drawing the whole line gives.
    const QString text = QStringLiteral("AVery,LongWord-with_Kerning/pairs:ToWAy").repeated(160);
    for (const QString &font : {QStringLiteral("SmallSystem"), QStringLiteral("Courier"), QStringLiteral("DejaVu Sans")}) {
        for (const int scroll : {0, 5000, 7777, 36000}) {
            SCOPED_TRACE((font + QStringLiteral(" %1").arg(scroll)).toStdString());
            CodeEditField f;
            f.setBounds(0, 0, 320, 40);
            f.setTextFont(font);
            f.setTextSize(13);
            f.setBackColor(Color(255, 255, 255));
            f.setText(text);
            f.setScrollPositionX(scroll);
            ASSERT_EQ(f.ScrollPositionX(), scroll);
            Picture shown(320, 40, 32);
            f.DrawContents(*shown.Graphics());

            Picture whole(320, 40, 32);
            Graphics &g = *whole.Graphics();
            g.setForeColor(Color(255, 255, 255));
            g.FillRect(0, 0, 320, 40);
            g.setTextFont(font);
            g.setTextSize(13);
            g.setForeColor(f.TextColor());
            int x = 0, y = 0;
            f.XYAtCharPos(0, 0, x, y);
            g.DrawString(text, x, g.TextAscent());

            int differ = 0, inked = 0;
            for (int py = 0; py < f.TextHeight() - 1; ++py)
                for (int px = 0; px < 320; ++px) {
                    differ += shown.Pixel(px, py) == whole.Pixel(px, py) ? 0 : 1;
                    inked += whole.Pixel(px, py) == Color(255, 255, 255) ? 0 : 1;
                }
            EXPECT_GT(inked, 200); // the row holds text
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST(FieldLongLine, ADoubleClickTakesTheWholeRunAcrossThePiecesTheTextIsReadIn)
{
    // Runs of each kind around the 4096-character pieces of the scan, across lines for blanks,
    // and reaching the start and the end of the text; each checked against a plain scan.
    const QString text = letters(4095) + QStringLiteral("+-") + QString(4100, QChar(' ')) + QStringLiteral("\n  ")
        + letters(9000) + QStringLiteral("=") + letters(3);
    TestField f(text);
    auto kind = [](QChar c) { return c.isSpace() ? 0 : (c.isLetterOrNumber() || c == u'_') ? 1 : 2; };
    for (const int at : {0, 1, 4094, 4095, 4096, 4097, 5000, 8196, 8197, 8199, 8200, 12000, 17200, 17201, 17203,
                         17204}) {
        SCOPED_TRACE(at);
        int examined = std::min<int>(at, text.size() - 1);
        if (text[examined].isSpace() && at > 0)
            examined = at - 1;
        int start = examined, end = examined + 1;
        while (start > 0 && kind(text[start - 1]) == kind(text[examined]))
            --start;
        while (end < text.size() && kind(text[end]) == kind(text[examined]))
            ++end;
        f.changeSelection(at, 0);
        f.handleDoubleClick();
        EXPECT_EQ(f.SelStart(), start);
        EXPECT_EQ(f.SelLength(), end - start);
    }
}

TEST(FieldLongLine, AClickNearTheEndOfALongWordTakesTimeInProportionToIt)
{
    // Measuring every prefix up to the click made this quadratic. The fields are made first; each
    // timed click finds its line as after an edit, not yet split into words nor measured.
    std::map<int, std::unique_ptr<RecordedField>> fields;
    for (const int n : {10000, 40000}) {
        auto f = std::make_unique<RecordedField>(letters(n));
        f->setScrollPositionX(7 * n - 200);
        ASSERT_EQ(f->ScrollPositionX(), 7 * n - 200);
        fields[n] = std::move(f);
    }
    auto click = [&](int n) {
        RecordedField &f = *fields.at(n);
        f.Lines().getLine(0)->words.clear();
        EXPECT_EQ(f.CharPosAtXY(7 * (n - 5) + 1 - f.ScrollPositionX(), 5), n - 5);
    };
    EXPECT_LT(growthRatioBelow(5.0, click, 10000, 9), 5.0) << "4x the characters should take about 4x the time";
}

// The keys and the turns after them are timed on this thread's processor time
// (threadCpuSeconds): what a finished highlight lets go of goes back on a thread of its own.

// A recorded field that measures in its text font, as painting does (as the field's own
// measuring graphics are set).
class ScriptField : public RecordedField {
protected:
    Graphics &tmpGraphics() override
    {
        measure.setTextFont(TextFont());
        measure.setTextSize(TextSize());
        measure.setBold(false);
        measure.setItalic(false);
        return measure;
    }
};

TEST(FieldLongLine, AScriptLineOfMegabytesIsHighlightedInTimeInProportionToIt)
{
    // A one-line script of megabytes set in the field, highlighted and measured between events:
    // lines too long for the processor's caches, whose words are made in memory not touched
    // before. Four times the line within 4.4 times the processor time; the field is let go of
    // within it too.
    QFile xml(QStringLiteral(":/text/1008.txt"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    auto d = std::make_shared<HighlightDefinition>();
    ASSERT_TRUE(d->loadFromXml(QString::fromUtf8(xml.readAll())));
    std::map<int, QString> texts;
    for (const int n : {1250000, 5000000})
        texts[n] = QStringLiteral("' ") + statements(n);
    auto highlight = [&](int n) {
        auto f = std::make_unique<ScriptField>();
        f->hasFocus = true;
        f->setSyntaxDefinition(d);
        f->setText(texts.at(n));
        f->paintedStrings();
        ASSERT_TRUE(loopUntil([&] { return !f->isMeasuringLongestLine() && !f->Highlighter()->isRunning(); }));
        ASSERT_TRUE(f->Lines().getLine(0)->highlighted);
    };
    EXPECT_LT(cpuGrowthRatioBelow(4.4, highlight, 1250000, 3), 4.4) << "4x the line should take about 4x the time";
}

// One-line scripts of two lengths, a comment as long as the line, highlighted by the script
// editor's definition and measured whole, the caret at the end.
class LongScriptLine : public ::testing::Test {
protected:
    static constexpr int kShort = 100000;
    void SetUp() override
    {
        QFile xml(QStringLiteral(":/text/1008.txt"));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        auto d = std::make_shared<HighlightDefinition>();
        ASSERT_TRUE(d->loadFromXml(QString::fromUtf8(xml.readAll())));
        for (const int n : {kShort, 4 * kShort}) {
            auto f = std::make_unique<ScriptField>();
            f->hasFocus = true;
            f->setSyntaxDefinition(d);
            f->setText(QStringLiteral("' ") + statements(n));
            f->paintedStrings();
            ASSERT_TRUE(loopUntil([&] { return settled(*f); }));
            ASSERT_TRUE(f->Lines().getLine(0)->highlighted);
            press(*f, QString(QChar(1)), {int(Keyboard::KeyEnd)});
            ASSERT_EQ(f->CaretPos(), f->TextLength());
            fields[n] = std::move(f);
        }
    }
    static bool settled(CodeEditField &f) { return !f.isMeasuringLongestLine() && !f.Highlighter()->isRunning(); }
    // A key typed and shown: a letter, and a blank after every seventh, so that the keys make
    // words of a script's length (a word typed longer and longer costs more at each key, however
    // long its line).
    static QString key(RecordedField &f, int k)
    {
        const QString typed = k % 8 == 7 ? QStringLiteral(" ") : QStringLiteral("x");
        press(f, typed);
        f.DrawContents(f.target);
        return typed;
    }
    std::map<int, std::unique_ptr<RecordedField>> fields;
};

TEST_F(LongScriptLine, AKeyAtTheEndCostsTheSameHoweverLongTheLine)
{
    // The keys grow with the line, so what each costs alone stays the same: four times the line
    // (and the keys) within five times the time. A key that walks the whole line makes it
    // sixteen. A turn of the event loop between the keys lets the highlighter go on a stretch, so
    // that every key, at either length, comes while the line is being highlighted again, as it
    // does when a writer types into a long line (a key then costs more than one into a line
    // highlighted whole, however long the line).
    constexpr int kCharactersPerKey = 2000;
    for (auto &[n, f] : fields)
        f->Highlighter()->setSliceBudgetMs(0);
    double timed = 0; // the keys only
    QString typed; // at the short line, over every measurement taken
    auto keys = [&](int n) {
        RecordedField &f = *fields.at(n);
        for (int k = 0; k < n / kCharactersPerKey; ++k) {
            const double start = threadCpuSeconds();
            const QString key = LongScriptLine::key(f, k);
            timed += threadCpuSeconds() - start;
            if (n == kShort)
                typed += key;
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(f.CaretPos(), f.TextLength());
    };
    EXPECT_LT(growthRatioOnBelow(5.0, [&] { return timed; }, keys, kShort, 3), 5.0)
        << "a key should cost the same at four times the line";
    EXPECT_TRUE(fields.at(kShort)->Text().endsWith(QStringLiteral(" tail") + typed));
}

TEST_F(LongScriptLine, AKeyAtTheStartCostsTheSameHoweverLongTheLine)
{
    // As at the end, but the keys go in before almost every word of the line: four times the
    // line (and the keys) within 4.4 times the time, while a key that moves the offsets of the
    // words after it makes it sixteen.
    constexpr int kCharactersPerKey = 2000;
    double timed = 0; // the keys only
    int typed = 0;
    for (auto &[n, f] : fields) {
        press(*f, QString(QChar(1)), {int(Keyboard::KeyHome)});
        ASSERT_EQ(f->CaretPos(), 0);
    }
    auto keys = [&](int n) {
        RecordedField &f = *fields.at(n);
        for (int k = 0; k < n / kCharactersPerKey; ++k) {
            const double start = threadCpuSeconds();
            press(f, QStringLiteral("y"));
            f.DrawContents(f.target);
            timed += threadCpuSeconds() - start;
            QCoreApplication::processEvents();
        }
        if (n == kShort)
            typed += n / kCharactersPerKey;
    };
    EXPECT_LT(growthRatioOnBelow(4.4, [&] { return timed; }, keys, kShort, 3), 4.4)
        << "a key should cost the same at four times the line";
    RecordedField &f = *fields.at(kShort);
    EXPECT_EQ(f.CaretPos(), typed);
    EXPECT_TRUE(f.Text().startsWith(QString(typed, u'y') + QStringLiteral("' ")));
    // The words the keys left (the line keeps them until it is highlighted again) follow each
    // other over the line, and a blank word lies on a blank, a text word on no blank.
    const TextLinePtr line = f.Lines().getLine(0);
    ASSERT_TRUE(line->wordsCoverLine());
    const QString text = f.Text();
    for (size_t i = 1; i < line->words.size(); ++i) {
        ASSERT_EQ(line->wordOffset(i), line->wordEnd(i - 1)) << i;
        const bool blank = text[line->wordOffset(i)] == u' ';
        ASSERT_EQ(blank, line->words[i].Type == TextSegment::Space) << i;
    }
}

TEST_F(LongScriptLine, NoTurnOfTheEventLoopAfterAKeyGrowsWithTheLine)
{
    // After each key the event loop highlights and measures the line again, a step a turn, so
    // that a turn is as long as its longest step. The line four times as long takes four times as
    // many turns after a key; the longest of more turns is longer by chance alone, so the short
    // line's longest is taken over as many turns: over four keys. The longest turns of the
    // stretches of keys count as their median, once for each stretch of the line's length (a turn
    // the system took away for a while is one stretch's alone). Four times the line comes to
    // about five times the time, as the longer line's text and words outgrow the processor's
    // caches and its turns take a fifth longer: within seven, while one step that takes on the
    // whole line at once makes it twenty.
    constexpr int kCharactersPerKey = 20000;
    double timed = 0; // the median longest turn, once a stretch of keys
    auto keys = [&](int n) {
        RecordedField &f = *fields.at(n);
        f.Highlighter()->setSliceBudgetMs(0);
        const int keysPerStretch = std::max(1, 4 * kShort / n);
        std::vector<double> longestTurns;
        for (int k = 0; k < n / kCharactersPerKey; ++k) {
            double longest = 0;
            for (int i = 0; i < keysPerStretch; ++i) {
                key(f, k * keysPerStretch + i);
                while (!settled(f)) {
                    const double start = threadCpuSeconds();
                    QCoreApplication::processEvents();
                    longest = std::max(longest, threadCpuSeconds() - start);
                }
            }
            longestTurns.push_back(longest);
        }
        std::nth_element(longestTurns.begin(), longestTurns.begin() + longestTurns.size() / 2, longestTurns.end());
        timed += longestTurns[longestTurns.size() / 2] * double(longestTurns.size());
        EXPECT_TRUE(f.Lines().getLine(0)->highlighted);
    };
    EXPECT_LT(growthRatioOnBelow(7.0, [&] { return timed; }, keys, kShort), 7.0)
        << "the longest turn should stay the same at four times the line";
}
