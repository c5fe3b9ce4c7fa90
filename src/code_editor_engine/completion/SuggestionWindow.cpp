/*
 * Runs the completion popup's exchange with the field: it fetches options, fills and sizes the
 * list, and turns keys, clicks and loss of focus into one final message. Typed characters are
 * forwarded to the field first and the options fetched again, so the list keeps up with the text.
 * Submit and cancel share the optionSubmitted flag, and whichever comes first wins and starts the
 * closing timer.
 */
#include "src/code_editor_engine/completion/SuggestionWindow.h"

#include "src/code_editor_engine/messages/MessageCenter.h"

#include "platform/ui/KeyMapping.h"
#include "platform/ui/Screen.h"

#include <algorithm>

SuggestionWindow::SuggestionWindow()
{
    applyLayout({.Title = QString(), .Width = 120, .Height = 300, .MinWidth = 1, .MinHeight = 1,
                 .Kind = WindowKind::PlainBox, .Visible = false, .Resizeable = false,
                 .CloseButton = false, .MinimizeButton = false});
    optionList = add<ListBox>({.Name = QStringLiteral("optionList"), .Left = 0, .Top = 0, .Width = 120,
                               .Height = 300, .LockLeft = true, .LockTop = true, .LockRight = true,
                               .LockBottom = true});
    optionList->setTextFont(QStringLiteral("SmallSystem"));
    ON_EVENT(optionList, KeyDown);
    ON_EVENT(optionList, CellClick);
    ON_EVENT(optionList, LostFocus);
    Timer1 = add<Timer>({.Name = QStringLiteral("Timer1")});
    Timer1->setPeriod(10);
    // Off until submit or cancel starts it.
    Timer1->setMode(Timer::ModeOff);
    ON_EVENT(Timer1, Action);
}

bool SuggestionWindow::requestOptions(AutocompleteOptions &options)
{
    Message m(*this);
    m.addInfo(1, int(SuggestionMessage::WantsOptions));
    MessageCenter::sendMessage(m);
    // Entry 3 is filled during sendMessage; if it was left unset, the conversion test fails and
    // options stays untouched.
    const QVariant answer = m.Info(3);
    if (!answer.canConvert<AutocompleteOptions>())
        return false;
    options = answer.value<AutocompleteOptions>();
    return true;
}

void SuggestionWindow::show(int x, int y)
{
    AutocompleteOptions options;
    if (!requestOptions(options))
        return;
    // Must come before the position is worked out, since it sets the height: on a screen 1000
    // high, a popup 200 high asked for at 900 opens at 800.
    loadSuggestions(options.Options);
    int top = y;
    const int screenHeight = Screen(0).Height();
    if (top + Height() > screenHeight)
        top = screenHeight - Height();
    setLeft(x);
    setTop(top);
    Show();
    Activate();
    optionList->SetFocus();
}

void SuggestionWindow::loadSuggestions(const QStringList &options)
{
    optionList->DeleteAllRows();
    for (const QString &option : options)
        optionList->AddRow(option);
    if (optionList->ListCount() > 0)
        optionList->setListIndex(0);
    // Five rows of 20 give a height of 104; long lists stop at half the screen's height.
    const int rowsHeight = optionList->ListCount() * optionList->RowHeight() + 4;
    setHeight(std::min(rowsHeight, Screen(0).Height() / 2));
}

bool SuggestionWindow::optionList_KeyDown(const QString &key)
{
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    switch (code) {
    case KeyCode::Escape:
    case KeyCode::Backspace:
    case KeyCode::ForwardDelete:
        cancel(true);
        return true;
    case KeyCode::Tab:
    case KeyCode::Return:
    case KeyCode::Enter:
    case u' ':
        // An empty option stands for the list's selected row.
        submit(QString());
        return true;
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
        // Left unhandled here, so the arrow keys stay with the list.
        return false;
    default:
        break;
    }
    // A key to be typed: the field handles it, and the list follows the field's new options.
    Message forwarded(*this);
    // Sent before the new request, because the options must reflect the text after this key.
    forwarded.addInfo(1, int(SuggestionMessage::KeyForwarded));
    forwarded.addInfo(2, key);
    MessageCenter::sendMessage(forwarded);
    AutocompleteOptions options;
    if (!requestOptions(options)) {
        cancel(true);
        return true;
    }
    loadSuggestions(options.Options);
    if (optionList->ListCount() == 0)
        cancel(true);
    return true;
}

bool SuggestionWindow::optionList_CellClick(int row, int column, int, int)
{
    submit(optionList->Cell(row, column));
    return false;
}

// Focus has already gone elsewhere, so the message carries false, where the cancelling keys send
// true.
void SuggestionWindow::optionList_LostFocus() { cancel(false); }

void SuggestionWindow::Timer1_Action() { Close(); }

void SuggestionWindow::submit(const QString &option)
{
    if (optionSubmitted)
        return;
    // Set before the message goes out: if handling it takes the focus from the list, the resulting
    // cancel finds the flag set and sends nothing.
    optionSubmitted = true;
    QString chosen = option;
    if (chosen.isEmpty()) {
        const int row = optionList->ListIndex();
        // With no row selected, the message carries an empty string.
        chosen = row >= 0 ? optionList->List(row) : QString();
    }
    Message m(*this);
    m.addInfo(1, int(SuggestionMessage::OptionSelected));
    m.addInfo(2, chosen);
    MessageCenter::sendMessage(m);
    StartTimer();
}

void SuggestionWindow::cancel(bool focus)
{
    if (optionSubmitted)
        return;
    optionSubmitted = true;
    Message m(*this);
    m.addInfo(1, int(SuggestionMessage::Cancelled));
    m.addInfo(2, focus);
    MessageCenter::sendMessage(m);
    StartTimer();
}

// Single mode fires once, so the window closes from the timer's action and not inside the list
// event that ended the completion.
void SuggestionWindow::StartTimer() { Timer1->setMode(Timer::ModeSingle); }
