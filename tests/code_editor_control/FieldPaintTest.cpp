#include "FieldTestSupport.h"

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageQueue.h"
#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QProcess>

#include <cmath>
#include <cstdlib>
#include <memory>

// 30 characters on three lines: "0123456789\n" (0..10), "abcdefghi\n" (11..20), "ABCDEFGHI".
static const QString kText = QStringLiteral("0123456789\nabcdefghi\nABCDEFGHI");

namespace {

// A field whose back buffer and gutter record what is drawn on them. Rows: h 12, ascent 9, H 13.
class PaintField : public TestField {
public:
    explicit PaintField(const QString &text = kText) : TestField(text)
    {
        setTextSelectionColor(Color(0x11, 0x22, 0x33));
        setGutterBackgroundColor(Color(0xD0, 0xD0, 0xD0));
        setDirtyLinesColor(Color(0xFF, 0x00, 0x99));
    }
    RecordingGraphics buffer{300, 130, 7, 12, 9};
    RecordingGraphics gutter{300, 130, 7, 12, 9};
    RecordingGraphics target{300, 130, 7, 12, 9};

    void paint()
    {
        buffer.clearCalls();
        gutter.clearCalls();
        target.clearCalls();
        DrawContents(target);
    }

protected:
    Graphics &backBufferGraphics() override { return buffer; }
    Graphics &gutterGraphics() override { return gutter; }
};

QStringList named(const RecordingGraphics &g, const QString &name)
{
    QStringList out;
    for (const QString &line : g.log())
        if (line.startsWith(name + QLatin1Char(' ')))
            out << line;
    return out;
}

} // namespace

TEST(FieldPainting, SelectionRowsFocusedAndNot)
{
    PaintField f;
    f.hasFocus = true;
    f.changeSelection(2, 26); // line 0 column 2 to line 2 column 7
    f.paint();
    const QStringList fills = named(f.buffer, QStringLiteral("FillRect"));
    EXPECT_TRUE(fills.contains("FillRect 14 0 286 13 #112233")) << fills.join('\n').toStdString();
    EXPECT_TRUE(fills.contains("FillRect 0 13 300 13 #112233"));
    EXPECT_TRUE(fills.contains("FillRect 0 26 49 13 #112233"));

    // Without the focus the selection takes the background darkened by 30.
    f.hasFocus = false;
    f.paint();
    EXPECT_TRUE(named(f.buffer, "FillRect").contains("FillRect 14 0 286 13 #E1E1E1"));

    // Shrunk to one line: the rows no longer selected are repainted once more, without it.
    f.changeSelection(2, 3);
    f.paint();
    const QStringList shrunk = named(f.buffer, "FillRect");
    EXPECT_TRUE(shrunk.contains("FillRect 0 26 300 13 #FFFFFF")) << shrunk.join('\n').toStdString();
    EXPECT_TRUE(shrunk.contains("FillRect 0 13 300 13 #FFFFFF"));
    EXPECT_FALSE(shrunk.contains("FillRect 0 13 300 13 #E1E1E1"));
    // A paint with nothing changed repaints no row, only the area below them.
    f.changeSelection(4, 0);
    f.paint();
    f.paint();
    EXPECT_EQ(named(f.buffer, "FillRect"), QStringList{"FillRect 0 39 300 91 #FFFFFF"});
    EXPECT_TRUE(named(f.buffer, "DrawString").isEmpty());
    EXPECT_EQ(named(f.target, "DrawPicture").size(), 1); // the back buffer copied
}

TEST(FieldPainting, GutterNumbersCaretCellDirtyMarkAndFoldMarks)
{
    PaintField f;
    f.setDisplayLineNumbers(true);
    f.setDisplayDirtyLines(true);
    f.ClearDirtyLines(); // as after loading
    f.Insert(12, QStringLiteral("x")); // line 1 changed; the caret goes with it to line 1
    f.InvalidateAllLines();
    f.paint();
    const int W = f.LineNumOffset();
    ASSERT_EQ(W, 17); // one digit and 10
    const QStringList fills = named(f.gutter, "FillRect");
    EXPECT_TRUE(fills.contains("FillRect 0 0 16 13 #D0D0D0"));
    EXPECT_TRUE(fills.contains("FillRect 0 13 16 13 #BCBCBC")); // the caret's line, darker by 20
    EXPECT_TRUE(fills.contains("FillRect 13 13 3 13 #FF0099")); // the changed-line mark
    EXPECT_FALSE(fills.contains("FillRect 13 0 3 13 #FF0099"));
    EXPECT_TRUE(named(f.gutter, "DrawLine").contains("DrawLine 16 0 16 130 #AAAAAA"));
    bool boldTwo = false;
    for (const auto &c : f.gutter.callsNamed("DrawString")) {
        if (c.text == "1") {
            EXPECT_EQ(c.args.mid(0, 2), (QList<double>{8, 10}));
        }
        if (c.text == "2")
            boldTwo = c.bold && c.args.mid(0, 2) == QList<double>{8, 23};
        if (c.text == "3") {
            EXPECT_FALSE(c.bold);
        }
    }
    EXPECT_TRUE(boldTwo);
    // The gutter lies over the back buffer at the left edge.
    EXPECT_EQ(f.buffer.callsNamed("DrawPicture").last().args.mid(0, 2), (QList<double>{0, 0}));

    // Fold marks sit at the right of the fold column.
    f.setEnableLineFoldings(true);
    f.Lines().getLine(0)->isBlockStart = true;
    f.Lines().getLine(2)->isBlockEnd = true;
    f.InvalidateAllLines();
    f.paint();
    const int W2 = f.LineNumOffset();
    const int mark = CodeEditField::BlockStartImage()->Width();
    QList<QList<double>> marks;
    for (const auto &c : f.gutter.callsNamed("DrawPicture"))
        marks << c.args.mid(0, 2);
    EXPECT_EQ(marks, (QList<QList<double>>{{double(W2 - mark - 1), 2}, {double(W2 - mark - 1), 28}}));
}

TEST(FieldPainting, CaretBlinksAndRightMarginStaysAtItsColumn)
{
    PaintField f;
    f.hasFocus = true;
    f.changeSelection(3, 0);
    f.enableBlinker(true);
    f.paint();
    EXPECT_EQ(named(f.target, "DrawLine"), QStringList{"DrawLine 20 12 20 1 #000000"});
    f.paint();
    EXPECT_TRUE(named(f.target, "DrawLine").isEmpty()); // the other half of the blink
    f.setThickInsertionPoint(true);
    f.paint();
    ASSERT_EQ(f.target.callsNamed("DrawLine").size(), 1);
    EXPECT_EQ(f.target.callsNamed("DrawLine")[0].penWidth, 2);

    // A selection hides the caret; so does losing the focus.
    f.changeSelection(3, 2);
    f.paint();
    f.paint();
    EXPECT_TRUE(named(f.target, "DrawLine").isEmpty());

    f.setDisplayRightMarginMarker(true);
    f.setRightMarginAtPixel(100);
    f.paint();
    EXPECT_EQ(f.target.callsNamed("DrawPicture").last().args.mid(0, 4), (QList<double>{100, 0, 1, 130}));
    f.setText(QString(300, QChar('x')));
    f.setScrollPositionX(40);
    f.paint();
    EXPECT_EQ(f.target.callsNamed("DrawPicture").last().args.mid(0, 2), (QList<double>{60, 0}));
}

TEST(FieldPainting, OnAPictureTheSelectionCaretAndGutterShow)
{
    CodeEditField f;
    f.setBounds(0, 0, 200, 80);
    f.setTextSize(12);
    f.setText(QStringLiteral("hello world\nsecond line"));
    f.setTextSelectionColor(Color(0, 0, 255));
    f.setBackColor(Color(255, 255, 255));
    f.setGutterBackgroundColor(Color(0, 200, 0));
    f.setDisplayLineNumbers(true);
    f.hasFocus = true;
    f.changeSelection(0, 5);
    Picture p(200, 80, 32);
    f.DrawContents(*p.Graphics());
    const int H = f.TextHeight();
    int x5 = 0, y5 = 0;
    f.XYAtCharPos(5, 0, x5, y5);
    EXPECT_EQ(p.Pixel(x5 - 1, 0), Color(0, 0, 255));        // inside the selection, above the glyphs
    EXPECT_EQ(p.Pixel(x5 + 30, H + 1), Color(255, 255, 255)); // line 1, unselected
    EXPECT_EQ(p.Pixel(1, 3 * H), Color(0, 200, 0));           // the gutter below the last line

    f.changeSelection(14, 0); // line 1, column 2
    f.enableBlinker(true);
    Picture q(200, 80, 32);
    f.DrawContents(*q.Graphics());
    int x = 0, y = 0;
    f.XYAtCharPos(14, 1, x, y);
    EXPECT_EQ(q.Pixel(x - 1, y - 3), Color(0, 0, 0)); // the caret
}

TEST(FieldScrolling, RangesClampAndEventsFollowRequests)
{
    TestField f;
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line\n");
    text.chop(1);
    f.setBounds(0, 0, 400, 30 * 13 + 5); // 30 whole rows
    f.setText(text);
    ScrollBar h, v;
    f.SetScrollbars(&h, &v);
    int hEvents = 0, vEvents = 0, both = 0;
    f.HorizontalScrollValueChanged = [&] { ++hEvents; };
    f.VerticalScrollValueChanged = [&] { ++vEvents; };
    f.ScrollValuesChanged = [&](int, int) { ++both; };
    f.CalculateMaxVerticalSB();
    f.CalculateMaxHorizontalSB();
    EXPECT_EQ(v.Maximum(), 70);
    EXPECT_EQ(v.PageStep(), 29);
    f.changeScrollValues(0, 500);
    EXPECT_EQ(f.ScrollPosition(), 70);
    EXPECT_EQ(v.Value(), 70);
    f.changeScrollValues(0, -3);
    EXPECT_EQ(f.ScrollPosition(), 0);
    EXPECT_EQ(vEvents, 2);
    f.changeScrollValues(0, 0); // the same position: nothing
    EXPECT_EQ(both, 2);

    // Short lines: the horizontal bar is off, and a request still raises its events.
    EXPECT_FALSE(h.Enabled());
    EXPECT_EQ(h.Maximum(), 0);
    EXPECT_EQ(h.PageStep(), 0);
    f.changeScrollValues(100, 0);
    EXPECT_EQ(f.ScrollPositionX(), 0);
    EXPECT_EQ(hEvents, 1);
    EXPECT_EQ(both, 3);

    // A longest line of 144 characters (1008 pixels) in 400: 1008 + 150 - 400.
    f.Insert(0, QString(140, QChar('w')));
    EXPECT_TRUE(h.Enabled());
    EXPECT_EQ(h.Maximum(), 758);
    EXPECT_EQ(h.PageStep(), 400);
    EXPECT_EQ(h.LineStep(), 8);
    f.changeScrollValues(5000, 0);
    EXPECT_EQ(f.ScrollPositionX(), 758);

    // Most lines folded away: the range goes below 0, the bar stays at 0.
    f.setScrollPositionX(0);
    f.setEnableLineFoldings(true);
    f.Lines().getLine(0)->isBlockStart = true;
    f.Lines().getLine(99)->isBlockEnd = true;
    f.Lines().toggleLineFolding(0);
    ASSERT_GT(f.Lines().invisibleLines(), 70);
    f.CalculateMaxVerticalSB();
    EXPECT_EQ(v.Maximum(), 0);
    f.changeScrollValues(0, 10);
    EXPECT_EQ(f.ScrollPosition(), 0);
}

TEST(FieldLifecycle, TimersAndTheCurrentFieldDoNotOutliveAClosedField)
{
    auto field = std::make_unique<TestField>(kText);
    CaretBlinker stray(*field);
    EXPECT_EQ(stray.owner(), field.get());
    field->Event_GotFocus();
    EXPECT_EQ(CodeEditField::CurrentFocusedField(), field.get());
    EXPECT_EQ(field->caretBlinkerTimer()->Mode(), Timer::ModeMultiple);
    field->Event_LostFocus();
    EXPECT_EQ(field->caretBlinkerTimer()->Mode(), Timer::ModeOff);
    EXPECT_EQ(CodeEditField::CurrentFocusedField(), field.get()); // kept while unfocused

    TestField other(kText);
    other.Event_Close();
    EXPECT_EQ(CodeEditField::CurrentFocusedField(), field.get());
    field->Event_Close();
    EXPECT_EQ(CodeEditField::CurrentFocusedField(), nullptr);
    EXPECT_EQ(field->caretBlinkerTimer(), nullptr);
    field.reset();
    EXPECT_EQ(stray.owner(), nullptr);
    stray.Event_Action(); // does nothing
}

namespace {

std::shared_ptr<HighlightDefinition> keywordDefinition()
{
    auto d = std::make_shared<HighlightDefinition>();
    auto kw = std::make_shared<HighlightContext>(false, true);
    kw->addKeyword(QStringLiteral("Dim"));
    d->addContext(kw);
    return d;
}

// Runs the field's highlighter to its end, then the hub's queue until it is empty.
void highlightAll(CodeEditField &f)
{
    while (f.Highlighter()->isRunning())
        f.Highlighter()->RunSlice();
    while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0)
        MessageCenter::queue()->Event_Action();
}

} // namespace

TEST(FieldLifecycle, HighlightingCompleteFollowsTheHighlighterUnlessTheFieldClosed)
{
    TestField f;
    int complete = 0;
    f.HighlightingComplete = [&] { ++complete; };
    f.setSyntaxDefinition(keywordDefinition());
    f.setText(QStringLiteral("Dim a\nDim b\nx"));
    highlightAll(f);
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(f.Lines().getLine(1)->highlighted);
    f.setSyntaxDefinition(nullptr); // at once
    EXPECT_EQ(complete, 2);

    f.setSyntaxDefinition(keywordDefinition());
    f.Insert(0, QStringLiteral("Dim c\n"));
    while (f.Highlighter()->isRunning())
        f.Highlighter()->RunSlice();
    f.Event_Close(); // the done message is queued; the closed field never hears of it
    EXPECT_EQ(f.Highlighter(), nullptr);
    while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0)
        MessageCenter::queue()->Event_Action();
    EXPECT_EQ(complete, 2);
}

TEST(FieldPainting, RedrawPaintsAtOnceUnlessHeldOrTheCaretLineIsOutOfView)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("line\n");
    PaintField f(text);
    RecordingGraphics screen{300, 130, 7, 12, 9};
    Control::setImmediateRecorder([&](Control &) { return screen.Clip(0, 0, 300, 130); });
    auto copies = [&] { return screen.callsNamed("DrawPicture").size(); };

    f.Redraw(false);
    EXPECT_EQ(copies(), 1);
    f.setIgnoreRepaint(true);
    f.Redraw(false);
    EXPECT_EQ(copies(), 1);
    f.setIgnoreRepaint(false);
    f.Redraw(true); // the caret's line is on screen
    EXPECT_EQ(copies(), 2);

    f.changeSelection(0, 0);
    f.setScrollPosition(20); // without bars the scroll repaints, and the setter once more
    EXPECT_EQ(copies(), 4);
    f.Redraw(true); // the caret's line 0 is above the view: nothing
    EXPECT_EQ(copies(), 4);
    f.Redraw(false);
    EXPECT_EQ(copies(), 5);
    Control::setImmediateRecorder(nullptr);
}

// --- The screen's pixel ratio ----------------------------------------------------------------

namespace {

constexpr const char *kScaleChild = "ORVELLA_FIELD_SCALE_CHILD";

class ScaledWindow : public Window {
public:
    ScaledWindow()
    {
        applyLayout({.Title = "Scaled", .Width = 300, .Height = 120});
        field = add<CodeEditField>({.Name = "field", .Left = 0, .Top = 0, .Width = 300, .Height = 120});
        open();
    }
    CodeEditField *field = nullptr;
};

} // namespace

// Run again in a child with the screen scaled (QT_SCALE_FACTOR), as a HiDPI screen or a desktop
// scale of 150 % gives: the field's back buffer and gutter hold the screen's pixels, so the text is
// drawn sharp rather than drawn at 1x and enlarged.
TEST(FieldPainting, TheTextIsDrawnAtTheScreensPixelRatio)
{
    if (const char *scale = std::getenv(kScaleChild)) {
        const double ratio = QString::fromLatin1(scale).toDouble();
        ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), ratio);
        ScaledWindow w;
        w.field->setDisplayLineNumbers(true);
        w.field->setText(QStringLiteral("sharp text\nsecond line"));
        w.Show();
        w.Refresh();
        QApplication::processEvents();
        const Picture *back = w.field->BackBuffer();
        ASSERT_NE(back, nullptr);
        EXPECT_DOUBLE_EQ(back->DevicePixelRatio(), ratio);
        EXPECT_EQ(back->image().width(), int(std::lround(300 * ratio)));
        ASSERT_NE(w.field->GutterPicture(), nullptr);
        EXPECT_DOUBLE_EQ(w.field->GutterPicture()->DevicePixelRatio(), ratio);
        w.Close();
        return;
    }
    for (const char *scale : {"1.5", "2"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kScaleChild), QString::fromLatin1(scale));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FieldPainting.TheTextIsDrawnAtTheScreensPixelRatio")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << "scale " << scale << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
