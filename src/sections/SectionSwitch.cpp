// The section switch: the one place where the text area and the section records trade contents.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"
#include "src/document/DocumentEditing.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/text/SameStyledText.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"

namespace {

void setCursor(const MouseCursor &cursor)
{
    if (app())
        app()->setMouseCursor(cursor);
}

void storeInto(docWindow &doc, TextClass &record, StyledText styled)
{
    record.text = doc.wpText->Text();
    record.sText = std::move(styled);
    record.selStart = doc.wpText->SelStart();
    record.selLength = doc.wpText->SelLength();
    record.scrollPosition = doc.wpText->ScrollPosition();
    Statistics::loadInfo(doc, doc.oldCategory);
}

// Showing a section, or none, changes no content: the text area's change events while it is
// filled leave the changed mark as it was. (They can only set it, so a set mark stays.)
class KeepChangedMark {
public:
    explicit KeepChangedMark(docWindow &doc) : doc_(doc), was_(doc.textHasChanged()) {}
    ~KeepChangedMark()
    {
        if (!was_)
            doc_.textHasChanged(false);
    }
    KeepChangedMark(const KeepChangedMark &) = delete;
    KeepChangedMark &operator=(const KeepChangedMark &) = delete;

private:
    docWindow &doc_;
    const bool was_;
};

bool showsRecord(const docWindow &doc, int index)
{
    return index >= 1 && index < doc.theText.size();
}

// The runs a record loads as: its styled text, or, for a record that has text but no styled
// text, that text in one run of the document's default style.
StyledText runsToLoad(const docWindow &doc, const TextClass &record)
{
    if (record.sText)
        return *record.sText;
    StyledText plain;
    if (record.text.isEmpty())
        return plain;
    const int style = Editing::returnDefaultStyle(doc);
    StyleRun run = style >= 1 ? Editing::styleRunOf(doc.theStylesheet[style]) : StyleRun();
    run.Text = record.text;
    plain.AppendStyleRun(run);
    return plain;
}

void showNoSection(docWindow &doc)
{
    const KeepChangedMark unchanged(doc);
    doc.history.checkpoint(doc);
    Sections::storeShownSection(doc);
    doc.oldCategory = 0;
    EFSpellingClass *text = doc.wpText;
    text->setEnabled(false);
    text->setText(QString());
    text->setSelStart(0);
    text->setSelLength(0);
    text->setScrollPosition(0);
    Accessible::setName(*text, QString());
    Editing::sectionLoaded(doc);
}

void loadSection(docWindow &doc, int n)
{
    EFSpellingClass *text = doc.wpText;
    const KeepChangedMark unchanged(doc);
    // What was changed in the section left is a step before the switch.
    doc.history.checkpoint(doc);
    doc.doingUndo = true;
    Sections::storeShownSection(doc);
    // From here until the load is complete the text area shows no record.
    doc.oldCategory = 0;

    // Taken before the fill: the text area's change events run inside it.
    const TextClass &record = doc.theText[n];
    const StyledText runs = runsToLoad(doc, record);
    const int selStart = record.selStart;
    const int selLength = record.selLength;
    const int scrollPosition = record.scrollPosition;
    // Filling the field never hands control to the event loop, so no timer or other event can
    // run while the text area holds half a section. The stored selection and first line are in
    // place before the field is shown: it is shown with its caret in view, laid out as far as the
    // caret and no farther.
    styledTextModule::assignStyledText(*text, runs, [&] {
        if (runs.Length() == 0) {
            // An empty section is typed in the document's default style.
            Editing::applyTypingStyle(doc, Editing::returnDefaultStyle(doc));
        }
        text->setSelStart(selStart);
        // A selection is placed through QTextEdit, which analyses the whole paragraph around it
        // for the caret's line: a caret alone is not placed again.
        if (selLength > 0)
            text->setSelLength(selLength);
        text->setScrollPosition(scrollPosition != 0 ? scrollPosition : text->LineNumAtCharPos(selStart));
    });
    text->changed = true;
    doc.oldCategory = n;
    // A screen reader names the text area by the section it shows.
    Accessible::setName(*text, doc.theText[n].name);
    text->SetFocus();
    doc.doingUndo = false;
    Editing::sectionLoaded(doc);
}

} // namespace

namespace Sections {

void storeShownSection(docWindow &doc)
{
    if (!showsRecord(doc, doc.oldCategory))
        return;
    storeInto(doc, doc.theText[doc.oldCategory], doc.wpText->StyledText());
}

void WindowEvents::topicsList_Change(docWindow &doc)
{
    setCursor(MouseCursor(MouseCursor::Shape::Watch));
    updateSectionIcons(doc, false);
    const int row = doc.topicsList->ListIndex();
    const int n = row + 1;
    if (row < 0 || !showsRecord(doc, n)) {
        showNoSection(doc);
    } else {
        notePreviousSection(doc, row);
        doc.wpText->setEnabled(true);
        if (doc.oldCategory == n) {
            TextClass &record = doc.theText[n];
            StyledText shown = doc.wpText->StyledText();
            if (record.text == doc.wpText->Text() && record.sText && sameStyledText(*record.sText, shown)) {
                storeInto(doc, record, std::move(shown));
                doc.lastSection = row;
                setCursor(MouseCursor::Arrow());
                return;
            }
        }
        loadSection(doc, n);
        // Another section shown (a new one, a merged one): its figures, not the last section's.
        doc.OkayToDrawInfo = true;
    }
    doc.updateDisplay();
    setCursor(MouseCursor::Arrow());
    doc.lastSection = doc.topicsList->ListIndex();
}

void showPreviousSection(docWindow &doc)
{
    if (doc.previousSection < 0 || doc.previousSection >= doc.topicsList->ListCount())
        return;
    const int leaving = doc.topicsList->ListIndex();
    doc.topicsList->setListIndex(doc.previousSection);
    doc.previousSection = leaving;
}

} // namespace Sections
