// The section commands: add, duplicate, merge, remove, rename and exchange.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/SectionOutput.h"
#include "src/shared/AppState.h"
#include "src/shared/ConfirmDialog.h"
#include "src/sections/EditWindow.h"
#include "src/sections/NameSectionDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

#include <QHash>

#include <algorithm>
#include <vector>

using namespace GlobalsModule;

namespace {

const QChar kCR(13);
const QChar kDoubleQuote(34);

} // namespace

namespace Sections {

// With automatic names, an open window in gDragClassItem means that dropped text is waiting, and
// addDroppedText takes over completely. Otherwise the name is derived from the default or asked
// for, and an empty answer adds nothing.
void menuAddSection(docWindow &doc)
{
    if (gAutoName) {
        if (gDragClassItem.theDoc.isOpen()) {
            addDroppedText(doc);
            return;
        }
        gSectionName = returnValidName(doc, gDefaultSectionName);
    } else {
        gSectionName = askSectionName(doc, gDefaultSectionName);
    }
    if (!gSectionName.isEmpty())
        addTopic(doc, gSectionName);
}

void menuDuplicateSection(docWindow &doc)
{
    const int r = doc.topicsList->ListIndex();
    // Row r belongs to record r + 1, as element 0 of theText is no section: row 2 needs record 3,
    // hence at least 4 elements.
    if (r < 0 || r + 1 >= doc.theText.size())
        return;
    const QString sourceName = doc.theText[r + 1].name;
    // This " copy" name is kept only when names are automatic; otherwise the user's answer
    // replaces it, and an empty answer ends the command.
    QString name = returnValidName(doc, sourceName + QStringLiteral(" copy"));
    if (!gAutoName) {
        name = askSectionName(doc, sourceName);
        if (name.isEmpty())
            return;
    }
    const int n = addTopic(doc, name);
    // Zero means that no section was added, so there is no record to fill.
    if (n == 0)
        return;
    // The switch into the new section stored the text area into the source's record first.
    doc.theText[n] = doc.theText[r + 1].duplicate();
    doc.theText[n].name = name;
    doc.oldCategory = 0;
    // Ends with the source row selected, not the copy.
    doc.topicsList->setListIndex(r);
}

void menuMergeSections(docWindow &doc)
{
    const QStringList chosen = Interchange::chooseSectionsToMerge(doc);
    // Empty entries are dropped for counting and for names[0], while combineSections still gets
    // the list exactly as it was chosen.
    QStringList names = chosen;
    names.removeAll(QString());
    if (names.size() < 2)
        return;
    ListBox *list = doc.topicsList;
    // What was typed into the shown section before is a step of its own, stored before the merge.
    UndoHistory::Step step(doc, QStringLiteral("Merge Sections"));
    list->setListIndex(-1);

    doc.exportKind = QStringLiteral("COMBINE");
    Interchange::combineSections(doc, chosen);
    const int kept = returnSectionNumber(doc, names[0]);
    // The first chosen section receives the combined text and keeps its name. This reference must
    // not be used after removeSectionsByName, which replaces the whole list.
    TextClass &first = doc.theText[kept];
    first.text = doc.hiddenEdit4->Text();
    first.sText = doc.hiddenEdit4->StyledText();
    doc.textHasChanged(true);

    removeSectionsByName(doc, kept, names.mid(1));
    // Looked up again because removals shift the records: if the kept section was record 4 and
    // record 2 is removed, it becomes record 3, row 2.
    list->setListIndex(returnSectionNumber(doc, names[0]) - 1);
}

// First only works out which records go, with all indexes still referring to the unchanged list,
// then removes the rows and rebuilds theText once. Names that are not found are skipped, and the
// kept record is not removed.
void removeSectionsByName(docWindow &doc, int kept, const QStringList &names)
{
    // The records of each name, in list order: deleting a name takes the first of them still there.
    QHash<QString, QList<int>> byName;
    for (int i = 1; i < doc.theText.size(); ++i)
        byName[doc.theText[i].name.toCaseFolded()].append(i);
    QHash<QString, int> takenOf;
    std::vector<char> gone(size_t(doc.theText.size()), 0);
    std::vector<int> goneSoFar; // sorted
    bool hadBookmark = false;
    for (const QString &name : names) {
        const QString key = name.toCaseFolded();
        const auto found = byName.constFind(key);
        if (found == byName.constEnd())
            continue;
        // Counts the records already used up for this name, so a name that occurs twice in the
        // request takes the next record instead of the same one again.
        int &taken = takenOf[key];
        if (taken >= found->size() || found->at(taken) == kept)
            continue;
        const int index = found->at(taken++);
        gone[size_t(index)] = 1;
        // Counts the removed records that lie before this one. With 2 and 4 gone, index 5 finds
        // position 2, and its row is 5 - 1 - 2 = 2.
        const auto at = std::lower_bound(goneSoFar.begin(), goneSoFar.end(), index);
        // The row it has once the records removed before it are gone.
        const int row = index - 1 - int(at - goneSoFar.begin());
        // Inserting at the found place keeps the vector sorted, which the next lower_bound needs.
        // The row is computed first because the insertion invalidates the iterator.
        goneSoFar.insert(at, index);
        // Deleting selects the row, which empties the selection as it goes, then the row above.
        noteRowPassed(doc, row);
        noteRowPassed(doc, -1);
        noteRowPassed(doc, row - 1);
        hadBookmark = hadBookmark
                      || doc.theText[index].text.contains(QStringLiteral("<bookmark "), Qt::CaseInsensitive);
    }
    if (goneSoFar.empty())
        return;
    doc.textHasChanged(true);
    doc.oldCategory = 0;
    ListBox *list = doc.topicsList;
    // Goes from the last row up so that the remaining numbers stay valid: for records 2 and 4, row
    // 3 is removed and then row 1.
    for (auto index = goneSoFar.rbegin(); index != goneSoFar.rend(); ++index)
        list->RemoveRow(*index - 1);
    QList<TextClass> remaining;
    remaining.reserve(doc.theText.size() - qsizetype(goneSoFar.size()));
    // Starts at 0 so that the placeholder element is carried over and sections still count from 1.
    for (int i = 0; i < doc.theText.size(); ++i) {
        if (!gone[size_t(i)])
            remaining.append(std::move(doc.theText[i]));
    }
    doc.theText = std::move(remaining);
    // The bookmark list is rebuilt only if a removed text held a bookmark tag.
    if (hadBookmark)
        Findmarks::buildNamedBookmarks(doc);
}

QString deleteQuestion(const QString &name)
{
    return QStringLiteral("This will remove all text associated with ") + kCR + kDoubleQuote + name + kDoubleQuote
           + kCR + kCR + QStringLiteral("Are you sure you want to delete it?");
}

void menuDeleteSection(docWindow &doc, bool withoutAsking)
{
    const int r = doc.topicsList->ListIndex();
    if (r < 0)
        return;
    // The undo step is opened only once the deletion is certain, so a declined question leaves
    // none behind.
    const auto deleteShown = [&doc] {
        UndoHistory::Step step(doc, QStringLiteral("Delete Section"));
        delTopic(doc);
    };
    // An empty section has no text to lose, so it goes without a question.
    if (doc.wpText->Text().isEmpty() || withoutAsking) {
        deleteShown();
        return;
    }
    hidePalettes();
    ConfirmDialog &dialog = ConfirmDialog::get();
    dialog.question->setText(deleteQuestion(doc.topicsList->List(r)));
    // The safe answer of a question that deletes is the one Return gives.
    dialog.okButton->setCaption(QStringLiteral("Remove"));
    dialog.okButton->setDefault(false);
    dialog.cancelButton->setDefault(true);
    // Other windows' events run while the sheet is up, and one of them may close this window.
    WindowRef<docWindow> self(&doc);
    dialog.ShowModalWithin(doc);
    // The row must still be the selected one, because delTopic is not told which row the question
    // was about.
    if (self.isOpen() && gTheResult == QLatin1String("OK") && doc.topicsList->ListIndex() == r)
        deleteShown();
    showPalettes();
}

void doRenameSection(docWindow &doc)
{
    const int r = doc.topicsList->ListIndex();
    if (r < 0 || r + 1 >= doc.theText.size())
        return;
    NameSectionDialog &dialog = NameSectionDialog::get();
    dialog.theSections = QStringList{QString()};
    for (int i = 1; i < doc.theText.size(); ++i) {
        // The section's own name is left out of the taken ones; otherwise changing only its letter
        // case, "intro" to "Intro", would be refused.
        if (i != r + 1)
            dialog.theSections.append(doc.theText[i].name);
    }
    dialog.setTitle(QStringLiteral("Rename Section"));
    dialog.Label[0]->setText(QStringLiteral("Rename Section:"));
    dialog.NameEdit->setText(doc.theText[r + 1].name);
    dialog.NameEdit->SelectAll();
    WindowRef<docWindow> self(&doc);
    dialog.ShowModal();
    if (self.isOpen())
        doRenameSection2(doc, r + 1, gSectionName);
}

void doRenameSection2(docWindow &doc, int index, const QString &name)
{
    if (name.isEmpty() || index < 1 || index >= doc.theText.size())
        return;
    renameWindow(doc, index, name);
    // Compared before the assignment below, which would make the names equal. The comparison
    // respects letter case, so "intro" to "Intro" marks the document as changed.
    const bool changed = doc.theText[index].name != name;
    doc.theText[index].name = name;
    doc.topicsList->setList(index - 1, name);
    // The name is stored in the document.
    if (changed)
        doc.textHasChanged(true);
}

// Exchanges two records by their numbers, counted from 1, and ignores numbers out of range. The
// rows of topicsList are not touched, so bringing them in line is up to the caller.
void swap(docWindow &doc, int a, int b)
{
    if (a < 1 || b < 1 || a >= doc.theText.size() || b >= doc.theText.size())
        return;
    const TextClass atA = doc.theText[a].duplicate();
    doc.theText[a] = doc.theText[b].duplicate();
    doc.theText[b] = atA;
}

} // namespace Sections
