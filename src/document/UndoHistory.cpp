/*
 * Keeps the undo and redo steps of a document window by comparing states: take() remembers the
 * document as a base, and checkpoint() later compares the document with it and pushes the
 * difference as one step. A step is either a text step, holding the changes of the shown section's
 * text alone, or a document step, which can also hold changed, moved, added or removed sections
 * and the stylesheet. undo() and redo() first call checkpoint(), then play the step and take a new
 * base, so that what they did is not found again as a change. While depth_ is above 0 (inside a
 * Step) or applying_ is set, begin(), checkpoint() and rebase() do nothing, so a command with
 * nested steps ends as one step.
 */
#include "src/document/UndoHistory.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"

#include <QHash>

#include <algorithm>

namespace {

// The same characters, shared or not.
bool sameChars(const QString &a, const QString &b)
{
    // Copies of a QString share their characters until one is changed, so equal pointers settle it
    // without reading the text.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

qint64 bytesOf(const StyledText &text)
{
    // An estimate for the limit in bound(): two bytes a character, and for each run its struct and
    // 16 more. 100 characters in 3 runs count as 200 + 3 * (sizeof(StyleRun) + 16).
    return qint64(text.Length()) * 2 + qint64(text.StyleRunCount()) * qint64(sizeof(StyleRun) + 16);
}

qint64 bytesOf(const TextClass &record)
{
    // The plain text and the runs' texts.
    return 128 + qint64(record.name.size()) * 2 + qint64(record.text.size()) * 2
        + (record.sText ? bytesOf(*record.sText) : 0);
}

// The same record content: name, mark and text; the caret, scroll place and counts are none.
bool sameRecord(const TextClass &a, const TextClass &b)
{
    if (a.name != b.name || !(a.bgColor == b.bgColor))
        return false;
    if (a.sText && b.sText)
        return *a.sText == *b.sText;
    if (!a.sText && !b.sText)
        return sameChars(a.text, b.text);
    // A plain record shown and stored holds the runs it was shown in: the same text is the same.
    return (a.sText ? a.sText->Text() : a.text) == (b.sText ? b.sText->Text() : b.text);
}

bool sameText(const TextClass &a, const TextClass &b)
{
    // The copy of b takes a's name and mark, so sameRecord() can differ only over the text, and
    // its rules for records with and without runs hold here too.
    TextClass named = b;
    named.name = a.name;
    named.bgColor = a.bgColor;
    return sameRecord(a, named);
}

// A record kept whole in a step; the shown section's record before the step holds the text area's
// runs, and its plain text is made from them.
TextClass whole(TextClass record, bool textFromRuns = false)
{
    if (textFromRuns && record.sText)
        record.text = record.sText->Text();
    return record;
}

StyledText plainRuns(const QString &text)
{
    StyledText plain;
    plain.setText(text);
    return plain;
}

// A record's runs; one without runs reads as its plain text in one run.
StyledText runsOf(const TextClass &record)
{
    return record.sText ? *record.sText : plainRuns(record.text);
}

} // namespace

// --- UndoStep

bool UndoStep::empty() const
{
    // A text step counts by its text alone: a caret that only moved leaves nothing to undo.
    if (textOnly)
        return text.empty();
    // A change of row alone would count as a step here; documentStep() sets the two rows equal
    // when it found nothing else.
    return edits.empty() && order.empty() && !replacesRecords && !stylesBefore && rowBefore == rowAfter;
}

// --- UndoHistory

std::function<void(docWindow &)> &UndoHistory::afterDocumentChange()
{
    // One hook for all windows. It is returned by reference so that a caller can set it, and it
    // stays empty until then, so it is tested before each call.
    static std::function<void(docWindow &)> hook;
    return hook;
}

void UndoHistory::take(docWindow &doc, bool withRecords)
{
    // oldCategory is an index into theText, whose sections start at 1, while rows start at 0:
    // oldCategory 3 is row 2. A row of -1 means that no section is shown.
    const bool shown = doc.oldCategory >= 1 && doc.oldCategory < doc.theText.size();
    base_.row = shown ? doc.oldCategory - 1 : -1;
    base_.text = shown ? doc.wpText->StyledText() : StyledText();
    base_.selStart = shown ? doc.wpText->SelStart() : 0;
    base_.selLength = shown ? doc.wpText->SelLength() : 0;
    // Without withRecords the records and styles of the earlier base stay, and only the row, text
    // and selection are taken anew.
    if (withRecords || !base_.valid) {
        base_.records = doc.theText;
        base_.styles = doc.theStylesheet;
        base_.defaultStyle = doc.defaultStyle;
    }
    base_.valid = true;
    pending_ = false;
}

void UndoHistory::rebase(docWindow &doc)
{
    // Inside a command or while a step is played the base must stay as it was before; a new one
    // would swallow the changes made so far, and no step would hold them.
    if (depth_ > 0 || applying_)
        return;
    take(doc, true);
}

void UndoHistory::begin(docWindow &doc, const QString &name)
{
    if (depth_ > 0 || applying_)
        return;
    // Changes made up to now go into a step under the name they had. The new name is set
    // afterwards, since checkpoint() uses name_ and then clears it.
    checkpoint(doc, false);
    name_ = name;
}

void UndoHistory::checkpoint(docWindow &doc)
{
    checkpoint(doc, true);
}

void UndoHistory::checkpoint(docWindow &doc, bool full, bool markChanged)
{
    if (depth_ > 0 || applying_)
        return;
    // Without a valid base there is nothing to compare with, so the first call only takes one.
    if (base_.valid) {
        const bool sameRow = doc.oldCategory - 1 == base_.row && doc.theText.size() == base_.records.size();
        // A text step needs the same section shown and the same number of sections. When full is
        // false it is chosen without looking at the other records or the styles; when full is
        // true, only after these were found unchanged.
        UndoStep step = sameRow && (!full || onlyShownTextChanged(doc)) ? textStep(doc) : documentStep(doc);
        if (!step.empty()) {
            push(std::move(step));
            if (markChanged)
                doc.textHasChanged(true); // the command changed the document
            // The base moves to the state after the step, records included, so the next comparison
            // starts from there.
            take(doc, true);
            name_.clear();
            return;
        }
    }
    take(doc, full || !base_.valid);
    name_.clear();
}

bool UndoHistory::onlyShownTextChanged(const docWindow &doc) const
{
    if (base_.row < 0 || base_.styles != doc.theStylesheet || base_.defaultStyle != doc.defaultStyle)
        return false;
    // The shown section is passed over because its current text is in the text area, not in its
    // record. Indexing both lists with one i relies on checkpoint() having found them equally
    // long.
    for (int i = 1; i < doc.theText.size(); ++i) {
        if (i != base_.row + 1 && !sameRecord(base_.records[i], doc.theText[i]))
            return false;
    }
    // A text step has no place for a name or a mark, so a change in either calls for a document
    // step.
    return doc.theText[base_.row + 1].name == base_.records[base_.row + 1].name
        && doc.theText[base_.row + 1].bgColor == base_.records[base_.row + 1].bgColor;
}

UndoStep UndoHistory::textStep(docWindow &doc) const
{
    UndoStep step;
    step.name = name_.isEmpty() ? QStringLiteral("Edit") : name_;
    step.textOnly = true;
    step.row = base_.row;
    step.rowBefore = step.rowAfter = base_.row;
    // With no section shown the changes stay empty, and so UndoStep::empty() is true and nothing
    // is pushed.
    if (base_.row < 0)
        return step;
    step.text = TextDiff::diff(base_.text, doc.wpText->StyledText());
    step.selStartBefore = base_.selStart;
    step.selLengthBefore = base_.selLength;
    step.selStartAfter = doc.wpText->SelStart();
    step.selLengthAfter = doc.wpText->SelLength();
    step.bytes = 256 + step.text.bytes();
    return step;
}

UndoStep UndoHistory::documentStep(docWindow &doc) const
{
    UndoStep step;
    step.name = name_.isEmpty() ? QStringLiteral("Edit") : name_;
    // The shown section's latest text is still in the text area; it has to be in its record before
    // the records are compared.
    documentCommands().sections().storeShownSection(doc);
    QList<TextClass> before = base_.records;
    const int shownBefore = base_.row >= 0 && base_.row + 1 < before.size() ? base_.row + 1 : -1;
    if (shownBefore > 0)
        before[shownBefore].sText = base_.text; // its text as the text area held it
    const QList<TextClass> &after = doc.theText;

    step.rowBefore = base_.row;
    step.rowAfter = doc.oldCategory >= 1 && doc.oldCategory < after.size() ? doc.oldCategory - 1 : -1;
    step.selStartBefore = base_.selStart;
    step.selLengthBefore = base_.selLength;
    step.selStartAfter = step.rowAfter >= 0 ? doc.wpText->SelStart() : 0;
    step.selLengthAfter = step.rowAfter >= 0 ? doc.wpText->SelLength() : 0;
    // Styles are kept as a pair, before and after, when the sheet or the default style changed.
    // stylesBefore being set is what tells applyDocument() to put them back.
    if (base_.styles != doc.theStylesheet || base_.defaultStyle != doc.defaultStyle) {
        step.stylesBefore = base_.styles;
        step.stylesAfter = doc.theStylesheet;
        step.defaultBefore = base_.defaultStyle;
        step.defaultAfter = doc.defaultStyle;
    }

    const int nb = int(before.size());
    const int na = int(after.size());
    // Equal records at the start and at the end are left out of the step. Index 0 holds no
    // section, so the comparison begins at 1.
    int first = 1;
    while (first < nb && first < na && sameRecord(before[first], after[first]))
        ++first;
    int tail = 0;
    // The tail stops at first, so no record counts for both ends. From A B C to A B B C, first
    // becomes 3 and tail 1: nothing was removed and the one record at 3 was inserted.
    while (tail < nb - first && tail < na - first && sameRecord(before[nb - 1 - tail], after[na - 1 - tail]))
        ++tail;
    step.first = first;
    qint64 bytes = 512;
    if (first < nb - tail || first < na - tail) {
        const int middle = nb - tail - first;
        if (middle == na - tail - first) {
            // The same number of sections: moved ones keep their names, changed ones their places.
            QHash<QString, int> byName;
            for (int i = 0; i < middle; ++i)
                byName.insert(before[first + i].name, i);
            // order[i] is the place in the middle that the section now at i had before: from A B C
            // to C A B it is {2, 0, 1}.
            std::vector<int> order(size_t(middle), -1);
            bool moved = false;
            std::vector<bool> used(size_t(middle), false);
            for (int i = 0; i < middle && order[0] != -2; ++i) {
                const auto found = byName.constFind(after[first + i].name);
                // A name not found, or found a second time, means the names do not pair one to one
                // (a renamed section, or two of the same name). The -2 then gives up the order,
                // and sections are compared place by place.
                if (found == byName.constEnd() || used[size_t(*found)]) {
                    order.assign(size_t(middle), -2);
                    break;
                }
                order[size_t(i)] = *found;
                used[size_t(*found)] = true;
                moved = moved || *found != i;
            }
            if (moved && order[0] != -2) {
                step.order = order;
                bytes += qint64(middle) * 4;
            }
            for (int i = 0; i < middle; ++i) {
                // Each section is compared with the one it came from, so one that only moved gives
                // no edit. The edit's index is its place after the move.
                const int from = step.order.empty() ? i : step.order[size_t(i)];
                const TextClass &b = before[first + from];
                const TextClass &a = after[first + i];
                if (sameRecord(b, a))
                    continue;
                UndoStep::RecordEdit edit;
                edit.index = first + i;
                edit.nameBefore = b.name;
                edit.nameAfter = a.name;
                edit.colorBefore = b.bgColor;
                edit.colorAfter = a.bgColor;
                // When only the name or the mark changed, changes stays empty and applyDocument()
                // leaves the text alone.
                if (!sameText(b, a)) {
                    edit.plainBefore = !b.sText;
                    edit.plainAfter = !a.sText;
                    edit.changes = TextDiff::diff(runsOf(b), runsOf(a));
                    bytes += edit.changes.bytes();
                }
                bytes += 128;
                step.edits.push_back(std::move(edit));
            }
        } else {
            // With a different number of sections the records are not paired: those of the middle
            // are kept whole on both sides and exchanged when the step is played.
            step.replacesRecords = true;
            for (int i = first; i < nb - tail; ++i) {
                step.removed.append(whole(before[i], i == shownBefore));
                bytes += bytesOf(step.removed.back());
            }
            for (int i = first; i < na - tail; ++i) {
                step.inserted.append(after[i]);
                bytes += bytesOf(step.inserted.back());
            }
        }
    }
    if (step.stylesBefore)
        bytes += 256 * (step.stylesBefore->size() + step.stylesAfter->size());
    step.bytes = bytes;
    // A step that only moved the caret from one section to another is none.
    if (step.edits.empty() && step.order.empty() && !step.replacesRecords && !step.stylesBefore)
        step.rowAfter = step.rowBefore;
    return step;
}

void UndoHistory::push(UndoStep step)
{
    // saved_ is the number of steps done in the state that was saved. Saved at 3 steps and undone
    // to 1, a new step makes 3 > 1, and no undo or redo leads back to the saved state.
    if (saved_ > int(undo_.size()))
        saved_ = -1; // the state on the disk was among the steps undone
    // bytes_ counts the steps of both lists, so it changes here and in bound(), but not when
    // undo() or redo() moves a step across.
    for (const UndoStep &dropped : redo_)
        bytes_ -= dropped.bytes;
    redo_.clear();
    bytes_ += step.bytes;
    undo_.push_back(std::move(step));
    bound();
}

void UndoHistory::bound()
{
    // The newest step stays even if it alone is over kMaxBytes, so the last change can be undone
    // however large it was.
    while (undo_.size() > 1 && (undo_.size() > size_t(kMaxSteps) || bytes_ > kMaxBytes)) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
        // Dropping the oldest step lowers each count by one, so 3 becomes 2. At 0 the saved state
        // lay before the dropped step and can no longer be reached, hence -1.
        if (saved_ >= 0)
            saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
}

bool UndoHistory::canUndo() const
{
    // Pending changes may not be a step yet; undo() has checkpoint() look for them before it takes
    // the last step.
    return !undo_.empty() || pending_;
}

QString UndoHistory::undoName() const
{
    if (pending_ && !name_.isEmpty())
        return name_;
    if (!undo_.empty())
        return undo_.back().name;
    return pending_ ? QStringLiteral("Edit") : QString();
}

QString UndoHistory::redoName() const
{
    return canRedo() ? redo_.back().name : QString();
}

bool UndoHistory::undo(docWindow &doc)
{
    // Changes not yet in a step become one here, and are then the first to be undone.
    checkpoint(doc, true);
    if (undo_.empty())
        return false;
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    if (step.textOnly)
        applyText(doc, step, false);
    else
        applyDocument(doc, step, false);
    redo_.push_back(std::move(step));
    settle(doc);
    return true;
}

bool UndoHistory::redo(docWindow &doc)
{
    // If something changed since the last step, this pushes a step, which empties redo_, and the
    // redo ends below with false.
    checkpoint(doc, true);
    if (redo_.empty())
        return false;
    UndoStep step = std::move(redo_.back());
    redo_.pop_back();
    if (step.textOnly)
        applyText(doc, step, true);
    else
        applyDocument(doc, step, true);
    undo_.push_back(std::move(step));
    settle(doc);
    return true;
}

void UndoHistory::settle(docWindow &doc)
{
    take(doc, true);
    name_.clear();
    // Back at the number of steps that was saved, the document counts as unchanged. With saved_ at
    // -1 no number matches, and it counts as changed.
    doc.textHasChanged(saved_ != int(undo_.size()));
    pending_ = false;
}

void UndoHistory::markSaved(docWindow &doc)
{
    // Changes not yet in a step are counted first; otherwise the step made of them later would
    // make the saved state look changed.
    checkpoint(doc, true);
    saved_ = int(undo_.size());
}

void UndoHistory::clear(docWindow &doc)
{
    base_ = Base();
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    name_.clear();
    // The document as it stands now counts as the saved state, with no steps done.
    saved_ = 0;
    take(doc, true);
}

namespace {

// Puts a styled text in place of the text area's selection.
void putSelection(EditField &field, const StyledText &styled)
{
    if (styled.Length() == 0)
        field.setSelText(QString());
    else
        field.InsertStyledText(styled);
}

void select(EditField &field, int start, int length)
{
    field.setSelStart(start);
    if (length > 0)
        field.setSelLength(length);
}

} // namespace

void UndoHistory::applyText(docWindow &doc, const UndoStep &step, bool forward)
{
    applying_ = true;
    // Read before the list moves to the step's section, since it decides below what gets selected.
    const bool wasShown = doc.oldCategory - 1 == step.row;
    if (!wasShown && step.row >= 0 && step.row < doc.topicsList->ListCount())
        doc.topicsList->setListIndex(step.row);
    doc.doingUndo = true;
    EditField &field = *doc.wpText;
    // The replacements come from the last to the first, so each position still holds when its turn
    // comes.
    step.text.play(field.StyledText(), forward, [&field](int position, int length, std::vector<StyleRun> with) {
        select(field, position, length);
        putSelection(field, StyledText(std::move(with)));
    });
    const auto [changedStart, changedEnd] = step.text.changedRange(forward);
    if (wasShown) {
        if (forward)
            select(field, step.selStartAfter, step.selLengthAfter);
        else
            select(field, step.selStartBefore, step.selLengthBefore);
    } else if (changedStart >= 0) {
        // The user was in another section, so the changed characters are selected to show where
        // the step took effect, not the old caret place.
        select(field, changedStart, changedEnd - changedStart);
    }
    doc.doingUndo = false;
    applying_ = false;
    doc.updateDisplay();
}

void UndoHistory::applyDocument(docWindow &doc, const UndoStep &step, bool forward)
{
    applying_ = true;
    doc.doingUndo = true;
    // The edits below work on the records, so the shown section's record must first hold what is
    // in the text area.
    documentCommands().sections().storeShownSection(doc);
    QList<TextClass> &records = doc.theText;
    const bool structure = step.replacesRecords || !step.order.empty();
    bool names = structure;
    bool shownChanged = false;
    const int shownIndex = doc.oldCategory;

    auto editRecords = [&](bool redo) {
        for (const UndoStep::RecordEdit &edit : step.edits) {
            if (edit.index < 1 || edit.index >= records.size())
                continue;
            TextClass &record = records[edit.index];
            if (!edit.changes.empty()) {
                // The changes were taken over the runs the record had then: a record without runs
                // as its plain text in one run, whatever runs showing it gave it since.
                const bool plainNow = redo ? edit.plainBefore : edit.plainAfter;
                const bool plainThen = redo ? edit.plainAfter : edit.plainBefore;
                StyledText runs = plainNow ? plainRuns(record.text) : runsOf(record);
                if (redo)
                    TextDiff::redo(runs, edit.changes);
                else
                    TextDiff::undo(runs, edit.changes);
                record.text = runs.Text();
                if (plainThen)
                    record.sText.reset();
                else
                    record.sText = std::move(runs);
                if (record.info)
                    record.info->characterQuantity = -1; // counts of the text before
            }
            record.name = redo ? edit.nameAfter : edit.nameBefore;
            record.bgColor = redo ? edit.colorAfter : edit.colorBefore;
            names = names || edit.nameBefore != edit.nameAfter;
            shownChanged = shownChanged || edit.index == shownIndex;
        }
    };
    auto reorder = [&](bool redo) {
        if (step.order.empty())
            return;
        // A copy, because the loop writes over places it has yet to read. With the order {2, 0,
        // 1}, redo makes C A B of A B C, and undo puts C back at 2, A at 0 and B at 1.
        const QList<TextClass> middle = records.mid(step.first, qsizetype(step.order.size()));
        for (size_t i = 0; i < step.order.size(); ++i) {
            if (redo)
                records[step.first + qsizetype(i)] = middle[step.order[i]];
            else
                records[step.first + step.order[i]] = middle[qsizetype(i)];
        }
    };
    auto replaceRecords = [&](bool redo) {
        if (!step.replacesRecords)
            return;
        const QList<TextClass> &out = redo ? step.removed : step.inserted;
        const QList<TextClass> &in = redo ? step.inserted : step.removed;
        // The count is held to the records there are from first on.
        records.remove(step.first, std::min(out.size(), records.size() - step.first));
        for (qsizetype i = 0; i < in.size(); ++i)
            records.insert(step.first + i, in[i]);
    };
    // An edit's index is a place in the order after the step, so redo moves the sections before
    // editing them, and undo edits them before moving them back.
    if (forward) {
        replaceRecords(true);
        reorder(true);
        editRecords(true);
    } else {
        editRecords(false);
        reorder(false);
        replaceRecords(false);
    }
    if (step.stylesBefore) {
        doc.theStylesheet = forward ? *step.stylesAfter : *step.stylesBefore;
        doc.defaultStyle = forward ? step.defaultAfter : step.defaultBefore;
        shownChanged = true; // the text area shows the styles' runs again
    }

    const int row = forward ? step.rowAfter : step.rowBefore;
    ListBox *list = doc.topicsList;
    doc.doingUndo = false;
    if (names || structure) {
        // At 0 no section counts as shown, so while the list is emptied and refilled the old text
        // in the text area is not tied to a record whose index may have changed.
        doc.oldCategory = 0;
        list->setListIndex(-1);
        list->DeleteAllRows();
        for (int i = 1; i < records.size(); ++i)
            list->AddRow(records[i].name);
        doc.oldCategory = 0;
        list->setListIndex(row >= 0 && row < list->ListCount() ? row : -1);
    } else if (shownChanged || doc.oldCategory - 1 != row) {
        // Names and places are the same, so the list's rows stay; the section is only selected
        // anew, even if its row is the same, to bring its changed record into the text area.
        doc.oldCategory = 0;
        list->setListIndex(row >= 0 && row < list->ListCount() ? row : -1);
    }
    if (doc.oldCategory >= 1) {
        if (forward)
            select(*doc.wpText, step.selStartAfter, step.selLengthAfter);
        else
            select(*doc.wpText, step.selStartBefore, step.selLengthBefore);
    }
    // The hook runs while applying_ is still set, so what it changes makes no step of its own;
    // settle() then takes it into the new base.
    if (afterDocumentChange())
        afterDocumentChange()(doc);
    applying_ = false;
    doc.updateDisplay();
}

UndoHistory::Step::Step(docWindow &doc, const QString &name) : doc_(&doc)
{
    UndoHistory &history = doc.history;
    if (history.depth_ == 0 && !history.applying_) {
        // Only the outermost Step does this: earlier changes go into a step of their own, so the
        // command's step holds the command's changes alone.
        history.checkpoint(doc, true);
        history.name_ = name;
        // The command reads and changes the sections' records: the shown one is stored first.
        documentCommands().sections().storeShownSection(doc);
    }
    // Raised last, since checkpoint() does nothing once depth_ is above 0. Nested steps only
    // count, and the outermost name stands.
    ++history.depth_;
}

UndoHistory::Step::~Step()
{
    docWindow *doc = doc_.get();
    if (!doc)
        return; // the command closed the window, and the history with it
    UndoHistory &history = doc->history;
    // The count drops before checkpoint() is called, or it would return at once. Everything since
    // the outermost Step began becomes one step, and the document is marked changed if that step
    // is not empty.
    if (--history.depth_ == 0 && !doc->isClosed())
        history.checkpoint(*doc, true, true);
}
