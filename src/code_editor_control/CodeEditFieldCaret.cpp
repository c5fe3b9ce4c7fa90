/*
 * Runs the blinking caret, the field's focus state and its setup and teardown. A timer's action
 * calls Redraw, which paints the field at once through DrawContents, and PaintCaret flips
 * CaretState on each call that finds focus and no selection, so the caret shows on alternate
 * paints. Opening applies defaults while repainting is held back. Closing stops the highlighter,
 * drops the timer and gives up the focus reference that the fields share.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/messages/MessageCenter.h"

#include "platform/graphics/Graphics.h"
#include "platform/core/WeakRef.h"

namespace {

WeakRef<CodeEditField> &currentField()
{
    // One reference serves all fields; being weak, it does not keep a closed field alive.
    static WeakRef<CodeEditField> field;
    return field;
}

} // namespace

// --- The blink timer ------------------------------------------------------------------------

CaretBlinker::CaretBlinker(CodeEditField &field) : Reference(&field)
{
    setPeriod(500);
    setMode(ModeMultiple);
    setEnabled(true);
}

CodeEditField *CaretBlinker::owner() const { return Reference.Value(); }

void CaretBlinker::Event_Action()
{
    if (CodeEditField *field = owner())
        field->Redraw(true);
}

// --- Focus, opening and closing -------------------------------------------------------------

CodeEditField *CodeEditField::CurrentFocusedField() { return currentField().Value(); }

void CodeEditField::setCurrentFocusedField(CodeEditField *field) { currentField() = WeakRef<CodeEditField>(field); }

void CodeEditField::Event_Open()
{
    setEraseBackground(false);
    // Redraw returns at once while this is set, so neither the setters nor the host's Open handler
    // can paint a half set up field through it.
    mIgnorerepaint = true;
    if (Open)
        Open();
    if (mTextFont.isEmpty())
        setTextFont(QStringLiteral("SmallSystem"));
    setMouseCursor(::MouseCursor::IBeam());
    setAcceptFocus(true);
    setAcceptTabs(true);
    // Text drops are taken (CodeEditDrag.cpp); object references are accepted for the host.
    AcceptTextDrop();
    AcceptRawDataDrop(QStringLiteral("objectID"));
    CalculateMaxVerticalSB();
    CalculateMaxHorizontalSB();
    enableBlinker(hasFocus && mSelLength == 0);
    mIgnorerepaint = false;
    if (mTextselectioncolor == Color(0, 0, 0))
        setTextSelectionColor(mTextselectioncolor);
}

void CodeEditField::Event_Close()
{
    closeField();
    if (Close)
        Close();
}

void CodeEditField::closeField()
{
    MessageCenter::unregisterReceiver(*this);
    if (highlighter)
        highlighter->Kill();
    highlighter.reset();
    caretBlinker.reset();
    // Another field may have taken the focus since; its reference must survive this one's closing.
    if (currentField().refersTo(this))
        currentField() = WeakRef<CodeEditField>();
}

void CodeEditField::Event_GotFocus()
{
    hasFocus = true;
    if (GotFocus)
        GotFocus();
    enableBlinker(mSelLength == 0);
    Redraw(false);
    currentField() = WeakRef<CodeEditField>(this);
}

// Leaves the shared reference alone, so CurrentFocusedField goes on answering this field until the
// reference is set anew or this field closes.
void CodeEditField::Event_LostFocus()
{
    CurrentEventID = 0;
    hasFocus = false;
    if (LostFocus)
        LostFocus();
    enableBlinker(false);
    Redraw(false);
}

// --- Redraw and the caret -------------------------------------------------------------------

void CodeEditField::Redraw(bool caretLineOnly)
{
    if (mIgnorerepaint)
        return;
    std::unique_ptr<Graphics> g = ImmediateGraphics();
    if (!g)
        return;
    // With folding the scroll position counts shown rows, while mCaretline is a line index, so it
    // is converted before the two are compared.
    const int top = mEnablelinefoldings ? lines.getNumberOfLinesNeededToView(mscrollPosition) : mscrollPosition;
    if (caretLineOnly && (mCaretline < top || top + linesOnScreen < mCaretline))
        return;
    DrawContents(*g);
}

void CodeEditField::enableBlinker(bool on)
{
    if (caretBlinker)
        caretBlinker->setMode(on ? Timer::ModeMultiple : Timer::ModeOff);
    // True makes the next PaintCaret flip it to false and draw, so the caret is there in the first
    // paint after gaining focus.
    CaretState = on;
}

void CodeEditField::PaintCaret(int position, Graphics &g)
{
    if (!hasFocus)
        return;
    if (mSelLength > 0)
        return;
    CaretState = !CaretState;
    if (CaretState)
        return;
    int x = 0, y = 0;
    if (position == mCaretPos)
        XYAtCharPos(position, mCaretline, x, y);
    else
        XYAtCharPos(position, x, y);
    if (y < 0 || x < 0)
        return;
    g.setForeColor(mCaretColor);
    if (mThickInsertionPoint)
        g.setPenWidth(2);
    g.DrawLine(x - 1, y - 1, x - 1, y - TextHeight() + 1);
    g.setPenWidth(1);
}

void CodeEditField::PaintHighlightedBlock(Graphics &g)
{
    if (!HighlightMatchingBrackets)
        return;
    g.setPenWidth(2);
    g.setPenHeight(2);
    g.setForeColor(Color(0x44, 0x44, 0xFF));
    const int x = int((blockBeginPosX - 2) - g.StringWidth(QStringLiteral("(")) / 2);
    const int y = blockBeginPosY - g.TextHeight() - 1;
    const int size = g.TextHeight() + 4;
    g.DrawOval(x, y, size, size);
    g.setPenWidth(1);
    g.setPenHeight(1);
}
