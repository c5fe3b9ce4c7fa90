/*
 * Runs the find-and-replace dialog and the search commands behind it. The controls write their
 * values into static members as they change, and the static commands work from those on the
 * focused field, so they need no open window. Event_Open registers the window in CurrentFindWindow
 * and restores terms, options and place; Event_Close stores the place and clears the pointer. Code
 * that touches a control from a static method therefore checks that pointer first.
 */
#include "src/code_editor_control/CodeEditFindWindow.h"

#include "src/code_editor_control/CodeEditField.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StaticText.h"

#include <algorithm>

QStringList FindWindow::findTerms;
QStringList FindWindow::replaceTerms;
QString FindWindow::lastSearchTerm;
FindWindow *FindWindow::CurrentFindWindow = nullptr;
bool FindWindow::lastIgnoreCaseValue = true;
QString FindWindow::lastReplaceTerm;
bool FindWindow::lastWrapAroundValue = true;
// Negative means that no place has been stored yet; placeBesideText then ignores both values.
int FindWindow::lastLeft = -1;
int FindWindow::lastTop = -1;

FindWindow &FindWindow::get()
{
    // The pointer dereferenced below is set by Event_Open, so newWindow must have run that before
    // it returns.
    if (!CurrentFindWindow)
        newWindow<FindWindow>();
    return *CurrentFindWindow;
}

FindWindow::FindWindow()
{
    // A dialog beside the text, not a document: no menu bar of its own, Escape closes it. It is
    // shown without blocking the other windows, so the text can be edited while it stays open.
    applyLayout({.Title = QStringLiteral("Find"), .Width = 527, .Height = 154, .Kind = WindowKind::MovableModal,
                 .Resizeable = false});
    StaticText1 = add<StaticText>({.Name = QStringLiteral("StaticText1"), .Left = 18, .Top = 14, .Width = 100, .Height = 20});
    StaticText1->setText(QStringLiteral("Find:"));
    StaticText1->setTextAlign(StaticText::AlignRight);
    StaticText2 = add<StaticText>({.Name = QStringLiteral("StaticText2"), .Left = 18, .Top = 46, .Width = 100, .Height = 20});
    StaticText2->setText(QStringLiteral("Replace With:"));
    StaticText2->setTextAlign(StaticText::AlignRight);
    txtToFind = add<ComboBox>({.Name = QStringLiteral("txtToFind"), .Left = 123, .Top = 15, .Width = 384, .Height = 20});
    ON_EVENT(txtToFind, TextChanged);
    txtToReplace = add<ComboBox>({.Name = QStringLiteral("txtToReplace"), .Left = 123, .Top = 47, .Width = 384, .Height = 20});
    ON_EVENT(txtToReplace, TextChanged);
    ignoreCase = add<CheckBox>({.Name = QStringLiteral("ignoreCase"), .Left = 123, .Top = 79, .Width = 100, .Height = 20});
    ignoreCase->setCaption(QStringLiteral("Ignore Case"));
    ON_EVENT(ignoreCase, Action);
    wrapAround = add<CheckBox>({.Name = QStringLiteral("wrapAround"), .Left = 235, .Top = 79, .Width = 110, .Height = 20});
    wrapAround->setCaption(QStringLiteral("Wrap Around"));
    ON_EVENT(wrapAround, Action);
    results = add<StaticText>({.Name = QStringLiteral("results"), .Left = 357, .Top = 79, .Width = 150, .Height = 20});
    results->setTextAlign(StaticText::AlignRight);
    results->setTextColor(Color(136, 136, 136));
    // The buttons stand in a row with gaps of 12: 100 + 93 + 12 = 205, 205 + 80 + 12 = 297, 297 +
    // 118 + 12 = 427. The last one ends at 507, as the combo boxes do (123 + 384), so a new width
    // for one button shifts the others.
    btnReplaceAll = add<PushButton>({.Name = QStringLiteral("btnReplaceAll"), .Left = 100, .Top = 114, .Width = 93,
                                     .Height = 20, .HelpTag = QStringLiteral("Replace all occurrences of the find text")});
    btnReplaceAll->setCaption(QStringLiteral("Replace All"));
    ON_EVENT(btnReplaceAll, Action);
    btnReplace = add<PushButton>({.Name = QStringLiteral("btnReplace"), .Left = 205, .Top = 114, .Width = 80, .Height = 20,
                                  .HelpTag = QStringLiteral("Replace selected text with the replacement text")});
    btnReplace->setCaption(QStringLiteral("Replace"));
    ON_EVENT(btnReplace, Action);
    btnReplaceAndFind = add<PushButton>(
        {.Name = QStringLiteral("btnReplaceAndFind"), .Left = 297, .Top = 114, .Width = 118, .Height = 20,
         .HelpTag = QStringLiteral("Replace selected text and find next occurrence of the find text")});
    btnReplaceAndFind->setCaption(QStringLiteral("Replace & Find"));
    ON_EVENT(btnReplaceAndFind, Action);
    btnNext = add<PushButton>({.Name = QStringLiteral("btnNext"), .Left = 427, .Top = 114, .Width = 80, .Height = 20,
                               .HelpTag = QStringLiteral("find next occurrence of the find text")});
    btnNext->setCaption(QStringLiteral("Next"));
    btnNext->setDefault(true);
    ON_EVENT(btnNext, Action);
}

void FindWindow::Event_Open()
{
    CurrentFindWindow = this;
    txtToFind->setText(lastSearchTerm);
    txtToReplace->setText(lastReplaceTerm);
    wrapAround->setValue(lastWrapAroundValue);
    ignoreCase->setValue(lastIgnoreCaseValue);
    placeBesideText();
    // A new window's lists start from the shared histories; terms used while it is open are added
    // one at a time by addFindTerm and addReplaceTerm.
    txtToFind->AddRows(findTerms);
    txtToReplace->AddRows(replaceTerms);
}

void FindWindow::Event_Close()
{
    lastLeft = Left();
    lastTop = Top();
    // The pointer is cleared only if it still names this window, so closing an older one cannot
    // unregister its successor.
    if (CurrentFindWindow == this)
        CurrentFindWindow = nullptr;
}

namespace {

// The screen holding most of the rectangle (its centre), or the main one.
QRect availableAreaAt(const QRect &r)
{
    for (int i = 0; i < ScreenCount(); ++i) {
        const Screen s(i);
        // The whole screen is tested, so a centre under a task bar or menu bar still picks its
        // screen, while the rectangle returned leaves such strips out.
        if (QRect(s.Left(), s.Top(), s.Width(), s.Height()).contains(r.center()))
            return {s.AvailableLeft(), s.AvailableTop(), s.AvailableWidth(), s.AvailableHeight()};
    }
    const Screen s(0);
    return {s.AvailableLeft(), s.AvailableTop(), s.AvailableWidth(), s.AvailableHeight()};
}

} // namespace

QPoint FindWindow::placeBeside(const QRect &text, const QSize &size, const QRect &area, std::optional<QPoint> caret,
                               std::optional<QPoint> stored)
{
    // Room left for a frame: the title bar above the content, a border around it.
    constexpr int kFrameTop = 32;
    constexpr int kFrame = 8;
    // p is the top left of the content, so the frame is added around it: a 527 by 154 window at
    // (100, 100) needs the 543 by 194 rectangle from (92, 68).
    const auto fits = [&](const QPoint &p) {
        return area.contains(QRect(p.x() - kFrame, p.y() - kFrameTop, size.width() + 2 * kFrame,
                                   size.height() + kFrameTop + kFrame));
    };
    const auto clear = [&](const QPoint &p) {
        return !QRect(p, size).adjusted(-kFrame, -kFrameTop, kFrame, kFrame).intersects(text);
    };
    // Where the user left it, while that stays off the text.
    if (stored && fits(*stored) && clear(*stored))
        return *stored;
    // Lines the window up with the text's top or left edge, moved just enough for the frame to
    // stay on the screen: with the area starting at 0, a text top of 10 becomes 32. std::clamp
    // needs its lower bound not to exceed the upper, so the area must have room for the window and
    // its frame.
    const int alignedTop = std::clamp(text.top(), area.top() + kFrameTop, area.bottom() - size.height() - kFrame);
    const int alignedLeft = std::clamp(text.left(), area.left() + kFrame, area.right() - size.width() - kFrame);
    // The extra 1 is there because QRect's right() and bottom() name the last pixel inside. A text
    // window at 100 and 800 wide has right() 899, so the first place is 899 + 1 + 16 = 916,
    // leaving one border for each window. All four places lie off the text by construction, so
    // only fits is checked.
    const QPoint candidates[] = {
        {text.right() + 1 + 2 * kFrame, alignedTop},                  // right of the text
        {text.left() - size.width() - 2 * kFrame - 1, alignedTop},    // left of it
        {alignedLeft, text.bottom() + 1 + kFrameTop + kFrame},        // below it
        {alignedLeft, text.top() - size.height() - kFrameTop - kFrame}, // above it
    };
    for (const QPoint &p : candidates)
        if (fits(p))
            return p;
    // The text fills the screen: the screen's bottom or top edge, whichever is farther from the
    // caret, so the hit found stays in sight.
    const int bottom = area.bottom() - size.height() - kFrame;
    const int top = area.top() + kFrameTop;
    // With no caret known the top of the area stands in for it, which on a screen of ordinary
    // height selects the bottom edge.
    const int caretY = caret ? caret->y() : area.top();
    // Distances run to the window edge that faces the caret. In an area from 0 to 1079 with a
    // height of 154, bottom is 917 and top is 32. A caret at 300 is 617 from the one and 114 from
    // the other, so bottom wins; at 800 it is 117 against 614, so top wins.
    const int y = std::abs(caretY - bottom) > std::abs(caretY - top - size.height()) ? bottom : top;
    return {std::clamp(text.right() - size.width(), area.left() + kFrame, area.right() - size.width() - kFrame), y};
}

void FindWindow::placeBesideText()
{
    std::optional<QPoint> stored;
    if (lastLeft >= 0 && lastTop >= 0)
        stored = QPoint(lastLeft, lastTop);
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    ::Window *host = field ? field->Window() : nullptr;
    const QSize size(Width(), Height());
    // Without a visible text window there is nothing to stay clear of: a stored place is taken as
    // it is, and otherwise the window keeps the position it already has.
    if (!host || host == this || !host->Visible()) {
        if (stored) {
            setLeft(stored->x());
            setTop(stored->y());
        }
        return;
    }
    const QRect text(host->Left(), host->Top(), host->Width(), host->Height());
    std::optional<QPoint> caret;
    int x = 0, y = 0;
    // The position comes back relative to the field, so the origins of the window and the field
    // are added to get screen coordinates. On failure caret stays empty and placeBeside falls back
    // to its default.
    if (field->XYAtCharPos(field->CaretPos(), x, y))
        caret = QPoint(host->Left() + field->Left() + x, host->Top() + field->Top() + y);
    const QPoint p = placeBeside(text, size, availableAreaAt(text), caret, stored);
    setLeft(p.x());
    setTop(p.y());
}

bool FindWindow::Event_KeyDown(const QString &key)
{
    if (key.size() == 1 && key.at(0).unicode() == 27) {
        Close();
        return true;
    }
    return false;
}

void FindWindow::txtToFind_TextChanged() { lastSearchTerm = txtToFind->Text(); }
void FindWindow::txtToReplace_TextChanged() { lastReplaceTerm = txtToReplace->Text(); }
void FindWindow::ignoreCase_Action() { lastIgnoreCaseValue = ignoreCase->Value(); }
void FindWindow::wrapAround_Action() { lastWrapAroundValue = wrapAround->Value(); }

void FindWindow::takeOptions()
{
    if (!CurrentFindWindow)
        return;
    CurrentFindWindow->results->setText(QString());
    lastIgnoreCaseValue = CurrentFindWindow->ignoreCase->Value();
    lastWrapAroundValue = CurrentFindWindow->wrapAround->Value();
}

bool FindWindow::findNext()
{
    takeOptions();
    // The box is checked only while the window is open. Otherwise the last term is used, and an
    // empty one fails in Find.
    if (CurrentFindWindow && CurrentFindWindow->txtToFind->Text().isEmpty()) {
        Beep();
        return false;
    }
    // The -1 makes Find start behind the current selection, so repeated calls step from hit to
    // hit.
    return findNext(lastIgnoreCaseValue, lastWrapAroundValue, true, -1);
}

bool FindWindow::findNext(bool ignore, bool wrap, bool redraw, int startOffset)
{
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return false;
    addFindTerm();
    // Offset 0 is a valid hit, so only a negative result counts as a failure.
    if (field->Find(lastSearchTerm, ignore, wrap, redraw, startOffset) >= 0)
        return true;
    Beep();
    if (CurrentFindWindow)
        CurrentFindWindow->results->setText(QStringLiteral("Not Found"));
    return false;
}

void FindWindow::replace()
{
    takeOptions();
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return;
    addReplaceTerm();
    // The selection is not compared with the search term, so this acts on whatever the user has
    // selected.
    field->setSelText(lastReplaceTerm);
    field->Redraw(false);
}

void FindWindow::replaceAndFind()
{
    // The order matters: replace works on the hit an earlier search selected, and findNext then
    // moves the selection on.
    replace();
    findNext();
}

void FindWindow::replaceAll()
{
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return;
    // One event id for every replacement, so one Undo takes them all back. Tick 0 would mean no
    // group at all.
    const int eventID = int(std::max<qint64>(1, Ticks() & 0x7fffffff));
    addFindTerm();
    addReplaceTerm();
    field->setIgnoreRepaint(true);
    // One pass over the text makes what the find-and-replace loop makes, one occurrence after the
    // other; the closing search, which finds nothing after the last one, beeps and says so.
    // Nothing yields meanwhile: the field can be neither edited nor closed half-way.
    const int count = field->ReplaceAllOccurrences(lastSearchTerm, lastReplaceTerm, lastIgnoreCaseValue, eventID);
    // Wrapping is off here, since a wrapped search could select a term that the replacement text
    // itself contains further up.
    findNext(lastIgnoreCaseValue, false, false, count > 0 ? field->CaretPos() : 0);
    field->setIgnoreRepaint(false);
    field->Redraw(false);
    // Written after the closing search because that one sets "Not Found" when it fails. With a
    // count of 0 that message is left standing.
    if (count > 0 && CurrentFindWindow)
        CurrentFindWindow->results->setText(QString::number(count) + QStringLiteral(" Replaced"));
}

void FindWindow::addFindTerm()
{
    if (findTerms.contains(lastSearchTerm))
        return;
    findTerms.append(lastSearchTerm);
    // With the window closed only the history grows; the next Event_Open puts the term in the
    // list.
    if (CurrentFindWindow)
        CurrentFindWindow->txtToFind->AddRow(lastSearchTerm);
}

void FindWindow::addReplaceTerm()
{
    if (replaceTerms.contains(lastReplaceTerm))
        return;
    replaceTerms.append(lastReplaceTerm);
    if (CurrentFindWindow)
        CurrentFindWindow->txtToReplace->AddRow(lastReplaceTerm);
}
