/*
 * Completes the word at the caret in two ways: a trailing suggestion at a line's end, and a popup
 * list opened on request. Both draw on one cached option set, which fetchAutocompleteOptions
 * rebuilds from the current word through the AutocompleteOptionsForPrefix callback. A selection
 * change refreshes the trailing text; AutocompleteManual either accepts it or opens the list,
 * which talks to the field through receiveSuggestionMessage. Both routes end in
 * AutocompleteOptionSelected, which edits the text, releases the list and restores block flags and
 * indentation.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/completion/SuggestionWindow.h"
#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageKinds.h"
#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/ui/Window.h"

namespace {

// Where the word's last path component starts: after the last "." of the word before the
// caret, never before the word.
int componentStart(const GapBuffer &buffer, const DataRange &word, int caret)
{
    int start = word.offset;
    for (int i = word.offset; i < std::min(caret, word.EndOffset()); ++i)
        if (buffer.charAt(i) == U'.')
            start = i + 1;
    // With "self.na" at offset 10 and the caret at 17, the dot is at 14 and the result is 15. The
    // minimum covers a caret standing before the word, so that caret minus start is never
    // negative.
    return std::min(start, caret);
}

} // namespace

bool CodeEditField::fetchAutocompleteOptions()
{
    // Dropped first, so that each early return leaves no options behind; callers here test the
    // pointer, not the result.
    mCurrentAutocompleteOptions.reset();
    const DataRange word = CurrentWord();
    if (word.length() == 0)
        return false;
    const QString prefix = CodePoints::toQString(TextStorage.getText(word.offset, word.length())).trimmed();
    if (prefix.isEmpty() || prefix == QLatin1String("."))
        return false;
    if (!AutocompleteOptionsForPrefix)
        return false;
    std::optional<AutocompleteOptions> answer = AutocompleteOptionsForPrefix(prefix);
    if (!answer || answer->Options.isEmpty())
        return false;
    answer->Prefix = prefix;
    // Without a dot lastIndexOf gives -1 and the whole prefix is taken; "app.do" gives "do", and
    // "app." gives an empty component.
    answer->CurrentPathComponent = prefix.mid(prefix.lastIndexOf(QLatin1Char('.')) + 1);
    mCurrentAutocompleteOptions = std::make_shared<AutocompleteOptions>(*answer);
    return true;
}

void CodeEditField::AutocompleteEOL()
{
    fetchAutocompleteOptions();
    const AutocompleteOptions *opts = CurrentAutocompleteOptions();
    if (!opts)
        return;
    const QString component = opts->CurrentPathComponent;
    if (opts->Options.size() >= 2) {
        // Several options can only promise their common part: "do" typed with common prefix "doc"
        // shows "c…". When nothing is left to add, the bare "…" merely says that there are
        // choices.
        OptionForTrailingSuggestion = opts->LongestCommonPrefix;
        const qsizetype rest = opts->LongestCommonPrefix.size() - component.size();
        trailingSuggestion = (rest > 0 ? opts->LongestCommonPrefix.right(rest) : QString()) + QStringLiteral("…");
    } else {
        const QString option = opts->Options.first();
        OptionForTrailingSuggestion = option;
        trailingSuggestion = CodePoints::toQString(
            CodePoints::fromQString(option).substr(size_t(EditFieldGlobals::LongestCommonPrefixIndex(option, component))));
    }
    int x = 0, y = 0;
    XYAtCharPos(mCaretPos, mCaretline, x, y);
    AutocompleteSuggestionInsertionX = x;
}

void CodeEditField::completionAfterSelectionChange()
{
    if (!EnableAutocomplete || mSelLength != 0)
        return;
    // Cleared before the test, because AutocompleteEOL leaves the suggestion untouched when there
    // are no options, and away from the line's end (its delimiter excluded) none may remain.
    trailingSuggestion.clear();
    if (const TextLinePtr tl = lines.getLine(mCaretline);
        tl && mCaretPos == tl->offset + tl->length() - tl->delimiterLength)
        AutocompleteEOL();
    InvalidateLine(mCaretline);
}

void CodeEditField::AutocompleteManual()
{
    if (CurrentWord().length() == 0)
        return;
    // A suggestion with real text is accepted without opening the list, even if it is just the
    // common part of several options. A bare "…" adds nothing, so it falls through to the list.
    if (!trailingSuggestion.isEmpty() && trailingSuggestion != QStringLiteral("…")) {
        AutocompleteOptionSelected(OptionForTrailingSuggestion);
        return;
    }
    fetchAutocompleteOptions();
    if (!CurrentAutocompleteOptions() || CurrentAutocompleteOptions()->Options.isEmpty())
        return;
    int x = 0, y = 0;
    XYAtCharPos(mCaretPos, mCaretline, x, y);
    int fieldX = 0, fieldY = 0;
    getFieldXY(fieldX, fieldY);
    lastPopupX = fieldX + x;
    lastPopupY = fieldY + y + TextHeight();
    currentSuggestionWindow = newWindow<SuggestionWindow>();
    // Registered before it is shown, so a message sent while the list opens already finds this
    // field.
    MessageCenter::registerForMessage(*this, *currentSuggestionWindow);
    currentSuggestionWindow->show(lastPopupX, lastPopupY);
}

void CodeEditField::getFieldXY(int &x, int &y)
{
    // Control positions are in the window's content coordinates, containers included.
    x = Left();
    y = Top();
    if (const ::Window *w = Window()) {
        x += w->Left();
        y += w->Top();
    }
}

void CodeEditField::AutocompleteOptionSelected(const QString &text)
{
    // The block flags as the line's latest highlighting left them: the edit may have made a new
    // line object that no highlighting has seen yet.
    const int flaggedLine = mCaretline;
    // Holding the pointer keeps the old line object alive, which makes the later comparison with
    // the current one reliable.
    const TextLinePtr before = lines.getLine(flaggedLine);
    const bool wasStart = before && before->isBlockStart, wasEnd = before && before->isBlockEnd;
    if (!text.isEmpty()) {
        if (mSelLength > 0) {
            setSelText(text);
        } else {
            // From the start of the typed component to the caret, never before the word.
            const int start = componentStart(TextStorage, CurrentWord(), mCaretPos);
            // Standard case replaces the typed component with the option's own spelling. Otherwise
            // the typed characters stay and only the remainder is inserted: "do" and "document"
            // share 2, so "cument" is added.
            if (AutocompleteAppliesStandardCase) {
                Replace(start, mCaretPos - start, text, -1);
            } else {
                const QString typed = CodePoints::toQString(TextStorage.getText(start, mCaretPos - start));
                const std::u32string whole = CodePoints::fromQString(text);
                const size_t shared = size_t(EditFieldGlobals::LongestCommonPrefixIndex(text, typed));
                setSelText(CodePoints::toQString(whole.substr(std::min(shared, whole.size()))));
            }
        }
    }
    if (currentSuggestionWindow)
        MessageCenter::unregisterForMessage(*this, *currentSuggestionWindow);
    currentSuggestionWindow = nullptr;
    // Flags are carried over only to a new object for the same line, and before the indentation
    // step below, which reads isBlockEnd.
    if (const TextLinePtr now = lines.getLine(flaggedLine); now && now != before && mCaretline == flaggedLine) {
        now->isBlockStart = wasStart;
        now->isBlockEnd = wasEnd;
    }
    if (AutoIndentNewLines) {
        if (const TextLinePtr tl = lines.getLine(mCaretline); tl && tl->isBlockEnd)
            if (IndentBlockEndLine(mCaretline, true) > 0)
                InvalidateLine(mCaretline);
    }
    SetFocus();
    InvalidateAllLines();
    Redraw(false);
}

// Lets go of the list only; the text, the cached options and the trailing suggestion stay as they
// were.
void CodeEditField::AutocompleteCancelled(bool focus)
{
    if (focus)
        SetFocus();
    if (currentSuggestionWindow)
        MessageCenter::unregisterForMessage(*this, *currentSuggestionWindow);
    currentSuggestionWindow = nullptr;
}

void CodeEditField::receiveSuggestionMessage(Message &m)
{
    switch (m.Kind()) {
    case SuggestionMessage::Cancelled:
        AutocompleteCancelled(m.Info(2).toBool());
        break;
    case SuggestionMessage::WantsOptions:
        // The request is answered inside the message itself: slot 3 gets a copy of the options, or
        // stays unfilled when there are none.
        if (mCurrentAutocompleteOptions)
            m.addInfo(3, QVariant::fromValue(*mCurrentAutocompleteOptions));
        break;
    case SuggestionMessage::KeyForwarded: {
        // A key the list does not use goes through the field's key decision, and the options
        // follow the word it makes.
        const QString key = m.Info(2).toString();
        if (!key.isEmpty() && HandleKeyDown(key))
            fetchAutocompleteOptions();
        break;
    }
    case SuggestionMessage::OptionSelected:
        AutocompleteOptionSelected(m.Info(2).toString());
        break;
    default:
        break;
    }
}
