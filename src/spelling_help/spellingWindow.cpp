/*
 * Drives a search through the linked text field that stops at the first word failing
 * spellingModule::checkWord, and offers ways to deal with that word. findNext is the centre:
 * Ignore All, Learn, Change, Find Next and the two skip options lead to it, and it reads its
 * starting point from the field's caret. A hit is passed on by selecting the word in the field and
 * copying it to stBadWord. The buttons act only while those two agree, so selectionIsShownWord
 * guards the changes made to the dictionary and the text.
 */
#include "src/spelling_help/spellingWindow.h"

#include "src/shared/RecentAndWindows.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/spellingModule.h"

#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QWidget>

namespace {

// At 3,000 characters there is still no bar; a text of 3,200 shows one with maximum 3200 / 500 =
// 6, and one full pass advances it at 500, 1000 and so on up to 3000, six times.
constexpr int progressThreshold = 3000; // characters; longer texts show the bar
constexpr int progressStep = 500;       // characters per step of the bar
// Counted over both passes together, so a search that reads fewer than 2,048 characters ends
// without looking at the keys.
constexpr int cancelPoll = 2048;        // characters between two looks at the cancel keys

// Escape is read from the key state itself; the application's own cancel signal is asked second
// and counts as not given when there is no application object.
bool cancelRequested()
{
    if (Keyboard::AsyncKeyDown(Keyboard::KeyEscape))
        return true;
    Application *application = app();
    return application && application->UserCancelled();
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

void setCursor(const MouseCursor &cursor)
{
    if (Application *application = app())
        application->setMouseCursor(cursor);
}

} // namespace

spellingWindow &spellingWindow::get() { return singleWindow<spellingWindow>(); }

spellingWindow *spellingWindow::existing() { return openSingleWindow<spellingWindow>(); }

spellingWindow::spellingWindow()
{
    applyLayout({.Title = QStringLiteral("Check Spelling"), .Width = 450, .Height = 300, .MinWidth = 64,
                 .MinHeight = 64, .MaxWidth = 32000, .MaxHeight = 32000, .Kind = WindowKind::FloatingPalette,
                 .Visible = false});
    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 20, .Top = 6, .Width = 269, .Height = 60,
                               .LockLeft = true, .LockTop = true, .LockRight = true});
    GroupBox1->setCaption(QStringLiteral("Unknown Word"));
    GroupBox1->setTextFont(QStringLiteral("SmallSystem"));
    stBadWord = add<StaticText>({.Name = QStringLiteral("stBadWord"), .Left = 35, .Top = 32, .Width = 239, .Height = 20,
                                 .LockLeft = true, .LockTop = true, .LockRight = true, .Parent = GroupBox1});
    stBadWord->setBold(true);
    lbSuggestions = add<ListBox>({.Name = QStringLiteral("lbSuggestions"), .Left = 20, .Top = 78, .Width = 269,
                                  .Height = 170, .LockLeft = true, .LockTop = true, .LockRight = true,
                                  .LockBottom = true});
    lbSuggestions->setHasHeading(true);
    lbSuggestions->setHeading(0, QStringLiteral("Suggestions"));
    ON_EVENT(lbSuggestions, Change);
    ON_EVENT(lbSuggestions, DoubleClick);
    pbIgnore = add<PushButton>({.Name = QStringLiteral("pbIgnore"), .Left = 312, .Top = 14, .Width = 120, .Height = 20,
                                .LockTop = true, .LockRight = true});
    pbIgnore->setCaption(QStringLiteral("Ignore All"));
    pbIgnore->setEnabled(false);
    ON_EVENT(pbIgnore, Action);
    pbLearn = add<PushButton>({.Name = QStringLiteral("pbLearn"), .Left = 312, .Top = 46, .Width = 120, .Height = 20,
                               .LockTop = true, .LockRight = true});
    pbLearn->setCaption(QStringLiteral("Learn"));
    pbLearn->setEnabled(false);
    ON_EVENT(pbLearn, Action);
    pbFindNext = add<PushButton>({.Name = QStringLiteral("pbFindNext"), .Left = 312, .Top = 78, .Width = 120,
                                  .Height = 20, .LockTop = true, .LockRight = true});
    pbFindNext->setCaption(QStringLiteral("Find Next"));
    pbFindNext->setDefault(true);
    ON_EVENT(pbFindNext, Action);
    stProgressLabel = add<StaticText>({.Name = QStringLiteral("stProgressLabel"), .Left = 312, .Top = 188, .Width = 120,
                                       .Height = 16, .LockRight = true, .LockBottom = true});
    stProgressLabel->setText(QStringLiteral("Escape to cancel..."));
    stProgressLabel->setTextFont(QStringLiteral("SmallSystem"));
    stProgressLabel->setTextColor(Color(102, 102, 102));
    stProgressLabel->setVisible(false);
    pBar = add<ProgressBar>({.Name = QStringLiteral("pBar"), .Left = 312, .Top = 205, .Width = 120, .Height = 11,
                             .LockRight = true, .LockBottom = true});
    pBar->setMaximum(100);
    pBar->setValue(0);
    pBar->setVisible(false);
    pbChange = add<PushButton>({.Name = QStringLiteral("pbChange"), .Left = 312, .Top = 228, .Width = 120, .Height = 20,
                                .LockRight = true, .LockBottom = true});
    pbChange->setCaption(QStringLiteral("Change"));
    pbChange->setEnabled(false);
    ON_EVENT(pbChange, Action);
    ckSkipCaps = add<CheckBox>({.Name = QStringLiteral("ckSkipCaps"), .Left = 20, .Top = 260, .Width = 125, .Height = 20,
                                .LockRight = true, .LockBottom = true});
    ckSkipCaps->setCaption(QStringLiteral("Skip All Caps"));
    // Set before the handler is attached, so giving the box its first value cannot start a search.
    ckSkipCaps->setValue(true);
    ON_EVENT(ckSkipCaps, Action);
    ckSkipCapitalized = add<CheckBox>({.Name = QStringLiteral("ckSkipCapitalized"), .Left = 157, .Top = 260,
                                       .Width = 132, .Height = 20, .LockRight = true, .LockBottom = true});
    ckSkipCapitalized->setCaption(QStringLiteral("Skip Capitalized"));
    ckSkipCapitalized->setValue(true);
    ON_EVENT(ckSkipCapitalized, Action);
}

// Both members must be set together: linkedEF trusts linked_ only as long as linkedWidget_ is not
// null.
void spellingWindow::init(EditField &field)
{
    linked_ = &field;
    linkedWidget_ = field.qtWidget();
}

// The QPointer turns null when the widget is destroyed, while linked_ would keep the old address.
// Callers must therefore go through here, never use linked_ directly, and expect null.
EditField *spellingWindow::linkedEF() const
{
    return linkedWidget_ ? linked_ : nullptr;
}

// Splits the text at the delimiters and checks each piece, first from the caret onward and then,
// if it began further on, once more from the top. An empty text falls straight through to the
// closing message.
void spellingWindow::findNext()
{
    EditField *field = linkedEF();
    if (!field)
        return;
    stBadWord->setText(QString());
    lbSuggestions->DeleteAllRows();
    const QString text = field->Text();
    const int n = int(text.size());
    // The end of the selection counts as the caret, so a word found earlier and still selected is
    // passed over.
    int caret = field->SelStart() + field->SelLength();
    field->setSelStart(caret);

    // Start after the next blank or line end from the character before the caret, else at the top.
    int start = 0;
    // Looking from the character before the caret keeps a word that begins right at it. In "teh
    // cat sat", caret 4 sees the blank at 3 and starts at 4, on "cat"; caret 5, inside "cat",
    // finds the blank at 7 and starts at 8. In the last word no blank follows, so the search
    // starts at 0 and needs no second pass.
    if (caret > 0) {
        for (int i = caret - 1; i < n; ++i) {
            if (text.at(i) == u' ' || isLineEnd(text.at(i))) {
                start = i + 1;
                break;
            }
        }
    }

    setCursor(MouseCursor::Watch());
    lastScan = ScanReport();
    scanning_ = true;
    if (n > progressThreshold) {
        pBar->setValue(0);
        pBar->setMaximum(n / progressStep);
        pBar->setVisible(true);
        stProgressLabel->setVisible(true);
        lastScan.barShown = true;
        lastScan.barMaximum = n / progressStep;
    }

    // Read once, so that one search applies the same options from beginning to end.
    const bool skipCaps = ckSkipCaps->Value();
    const bool skipCapitalized = ckSkipCapitalized->Value();
    const QString &delimiters = spellingModule::stopCharset;
    int wordStart = start;
    int counter = 0;
    bool secondPass = false;
    for (int i = start;; ++i) {
        // The end of the text acts as one more delimiter, so a last word with nothing after it is
        // checked too. It must be tested before text.at(i), which has no character at n.
        const bool atEnd = i >= n;
        if (!atEnd) {
            ++counter;
            if (counter % progressStep == 0 && lastScan.barShown) {
                pBar->setValue(pBar->Value() + 1);
                pBar->Refresh();
                ++lastScan.barSteps;
            }
        }
        if (atEnd || delimiters.contains(text.at(i))) {
            // Equal positions mean two delimiters in a row or one at the very start; there is no
            // word between them to check.
            if (i > wordStart) {
                const QString word = text.mid(wordStart, i - wordStart);
                const bool sentenceStart = spellingModule::startsSentence(text, wordStart);
                if (!spellingModule::checkWord(word, skipCaps, skipCapitalized, sentenceStart)) {
                    // A search that began further on has reached the end of the text, and a word
                    // before its start is misspelled: the check goes on there only when asked.
                    if (secondPass && !goOnFromTheStart()) {
                        // With the caret at the end, the next search starts from the top unless
                        // the text ends in a blank or line end, in which case it starts at n and
                        // soon enters its second pass.
                        field->setSelStart(n);
                        endScan();
                        return;
                    }
                    // The shown word and the selection must both be in place before
                    // displaySuggestions, whose updateButtons compares them to enable Ignore All,
                    // Learn and Change.
                    stBadWord->setText(word);
                    field->setSelStart(wordStart);
                    field->setSelLength(int(word.size()));
                    field->SetFocus();
                    field->setScrollPosition(field->LineNumAtCharPos(wordStart));
                    field->Refresh();
                    displaySuggestions(word, sentenceStart);
                    endScan();
                    return;
                }
            }
            wordStart = i + 1;
        }
        if (atEnd) {
            // A search from the top has seen the whole text; one that began further on looks
            // from the top for what it passed over.
            if (secondPass || start == 0)
                break;
            secondPass = true;
            wordStart = 0;
            // The loop's own increment brings this to 0. The second pass runs to the end again
            // rather than stopping at start, which also covers a word the starting point cut off.
            i = -1;
            continue;
        }
        if (counter % cancelPoll == 0 && cancelRequested()) {
            // The caret goes to the start of the word being read, so when a blank or line end
            // precedes it, Find Next resumes with that word.
            field->setSelStart(std::min(wordStart, n));
            lastScan.cancelled = true;
            endScan();
            return;
        }
    }
    field->setSelStart(n);
    // The progress display and the watch cursor are put away before the message box waits for the
    // user.
    endScan();
    MsgBox(QStringLiteral("There are no misspelled words."));
}

bool spellingWindow::goOnFromTheStart()
{
    MessageDialog d;
    d.setTitle(QStringLiteral("Check Spelling"));
    d.setIcon(MessageDialog::GraphicNote);
    d.setMessage(QStringLiteral("Spelling check finished at the end of the text."));
    d.setExplanation(QStringLiteral("Do you want to continue checking from the start?"));
    d.ActionButton().setCaption(QStringLiteral("Continue from Start"));
    d.CancelButton().setVisible(true);
    d.CancelButton().setCaption(QStringLiteral("Stop"));
    return d.ShowModal() == &d.ActionButton();
}

// Each way out of a started search must pass through here; otherwise scanning_ stays true and
// Event_KeyDown goes on claiming Escape.
void spellingWindow::endScan()
{
    scanning_ = false;
    stProgressLabel->setVisible(false);
    pBar->setVisible(false);
    Refresh();
    setCursor(MouseCursor());
}

void spellingWindow::displaySuggestions(const QString &word, bool sentenceStart)
{
    lbSuggestions->DeleteAllRows();
    // Checks the word again with the current options. The sentenceStart of the search is handed in
    // because it depends on the text around the word, which is not known here.
    if (!word.isEmpty()
        && !spellingModule::checkWord(word, ckSkipCaps->Value(), ckSkipCapitalized->Value(), sentenceStart)) {
        for (const QString &s : spellingModule::returnSuggestions(word))
            lbSuggestions->AddRow(s);
    }
    updateButtons();
    if (EditField *field = linkedEF())
        field->SetFocus();
}

// The length test matters when no word is shown: an empty selection would otherwise equal the
// empty stBadWord. True also guarantees that linkedEF is not null, which the button handlers rely
// on.
bool spellingWindow::selectionIsShownWord() const
{
    EditField *field = linkedEF();
    return field && field->SelLength() > 0
           && field->SelText().compare(stBadWord->Text(), Qt::CaseInsensitive) == 0;
}

void spellingWindow::updateButtons()
{
    const bool matches = selectionIsShownWord();
    pbIgnore->setEnabled(matches);
    pbLearn->setEnabled(matches);
    updateChange();
}

void spellingWindow::updateChange()
{
    const int row = lbSuggestions->ListIndex();
    bool enabled = row >= 0 && selectionIsShownWord();
    // A single row holding noSuggestions is a notice, not a replacement, and must not be written
    // into the text.
    if (lbSuggestions->ListCount() == 1 && lbSuggestions->List(0) == spellingModule::noSuggestions)
        enabled = false;
    pbChange->setEnabled(enabled);
    // Return finds the next word until a suggestion for the word is chosen, then changes it.
    pbChange->setDefault(enabled);
    pbFindNext->setDefault(!enabled);
}

void spellingWindow::pbIgnore_Action()
{
    // Tested again here because the selection in the field can change after the button was
    // enabled.
    if (!selectionIsShownWord())
        return;
    // The word is added before the search goes on, so later occurrences are judged with it. The
    // flag is the only difference from Learn.
    spellingModule::addWord(linkedEF()->SelText(), false);
    findNext();
}

void spellingWindow::pbLearn_Action()
{
    if (!selectionIsShownWord())
        return;
    spellingModule::addWord(linkedEF()->SelText(), true);
    findNext();
}

void spellingWindow::pbFindNext_Action() { findNext(); }

void spellingWindow::pbChange_Action()
{
    updateChange();
    if (!pbChange->Enabled())
        return;
    // The row must be read before findNext, which empties the list.
    linkedEF()->setSelText(lbSuggestions->List(lbSuggestions->ListIndex()));
    findNext();
}

void spellingWindow::lbSuggestions_Change() { updateChange(); }

void spellingWindow::lbSuggestions_DoubleClick()
{
    updateChange();
    if (pbChange->Enabled())
        pbChange_Action();
}

// Changing an option searches on from the caret as Find Next does, instead of judging the shown
// word again in place.
void spellingWindow::ckSkipCaps_Action() { findNext(); }
void spellingWindow::ckSkipCapitalized_Action() { findNext(); }

bool spellingWindow::Event_KeyDown(const QString &key)
{
    // Escape during a search cancels the search (the scan polls for it); it closes the window
    // only between searches.
    return scanning_ && key == QString(QChar(KeyCode::Escape));
}

void spellingWindow::Event_Open() { GlobalsModule::gSpellingPaletteOpen = true; }

void spellingWindow::Event_Close()
{
    // While quitting, the flag keeps its value, so a palette open at that moment still counts as
    // open.
    if (!GlobalsModule::gQuitting)
        GlobalsModule::gSpellingPaletteOpen = false;
}

void spellingWindow::Event_Resized()
{
    // Top comes before left: a window at top 100, left 40, sized 450 by 300, gives "100 40 450
    // 300".
    GlobalsModule::gSpellingWindowPosition = QStringLiteral("%1 %2 %3 %4").arg(Top()).arg(Left()).arg(Width()).arg(Height());
}

// Moving the mouse is the cue for noticing that the field's selection has left the shown word; the
// word and its suggestions are then cleared, and the buttons follow.
void spellingWindow::Event_MouseMove(int, int)
{
    EditField *field = linkedEF();
    if (field && field->SelText().compare(stBadWord->Text(), Qt::CaseInsensitive) != 0) {
        stBadWord->setText(QString());
        lbSuggestions->DeleteAllRows();
        updateButtons();
    }
}
