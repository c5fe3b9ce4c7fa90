// Replacing in the shown section or in all sections: one replacement, or every occurrence, in one
// pass per section over its stored styled text or occurrence by occurrence in the text area.

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"

#include "src/document/DocumentCommands.h"
#include "src/document/DocumentEditing.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/FindSupport.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/text/StyledText.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QLocale>

using namespace GlobalsModule;
using FindReplaceModule::nextOccurrence;
using FindReplaceModule::Occurrence;
using FindReplaceModule::replaceAllOccurrences;

namespace {

// The whole plain text of the sections above which a one-pass Replace All over every section
// shows its own progress, in characters.
constexpr qsizetype kQuietTotal = 32000;

const QString kNotInDocument = QStringLiteral("Sorry, the text wasn't found in the document.");

QString itemsReplaced(int count) { return QString::number(count) + QStringLiteral(" items were replaced."); }
QString occurrencesReplaced(int count) { return QString::number(count) + QStringLiteral(" occurrences replaced."); }
QString searching(const QString &name) { return QStringLiteral("Searching Section \"") + name + QStringLiteral("\"..."); }

void enterRow(docWindow &doc, int row)
{
    doc.topicsList->setListIndex(row);
    doc.wpText->setSelStart(0);
}

// Lets events run; false when Command-period was pressed or the window went meanwhile.
bool goOn(docWindow &doc)
{
    WindowRef<docWindow> self(&doc);
    const bool stop = Findmarks::support::commandPeriod();
    return !stop && self && !doc.isClosed();
}

// Replaces, through the text area and left to right, each occurrence that starts at or after
// offset from and, with limit 0 or more, before limit. The text before limit moves with each
// replacement made there, and inserted text is never searched again, so the loop ends even when
// the replacement holds the find text. False when Command-period stopped it.
bool replaceEach(docWindow &doc, int from, int limit)
{
    EditField &area = *doc.wpText;
    for (;;) {
        const Occurrence found = nextOccurrence(area.Text(), from);
        if (!found.found() || (limit >= 0 && found.start >= limit))
            return true;
        area.setSelStart(found.start);
        area.setSelLength(found.length);
        area.setSelText(found.replacement);
        ++doc.replaceCount;
        // An empty match is passed by one character, so the next search moves on.
        from = found.start + int(found.replacement.size()) + (found.length == 0 ? 1 : 0);
        if (limit >= 0)
            limit += int(found.replacement.size()) - found.length;
        if (!goOn(doc))
            return false;
    }
}

// A record's styled text was replaced: its plain text and counts follow it.
void renewPlainText(docWindow &doc, int index)
{
    TextClass &record = doc.theText[index];
    record.text = record.sText ? record.sText->Text() : record.text;
    if (record.info)
        record.info->characterQuantity = -1; // counts of the old text, whatever its length
    Statistics::loadInfo(doc, index);
}

// Loads the records of the starting row into the text area again (none when no row was shown).
void reloadRow(docWindow &doc, int row)
{
    doc.oldCategory = 0;
    if (row >= 0)
        doc.topicsList->setListIndex(row);
}

// A: the next occurrence in the shown section, wrapping to its start.
void replaceOne(docWindow &doc)
{
    Findmarks::ReplaceCurrent(doc);
}

// B: one pass over the shown section's record, then the text area reloaded from it.
void replaceAllInRecord(docWindow &doc, int row, bool showResults)
{
    Findmarks::support::WaitCursor wait;
    doc.doingUndo = true;
    const int index = row + 1;
    TextClass &record = doc.theText[index];
    if (!record.sText) {
        StyledText plain;
        plain.setText(record.text);
        record.sText = plain;
    }
    const int replaced = replaceAllOccurrences(*record.sText, false);
    QString message;
    if (replaced > 0) {
        renewPlainText(doc, index);
        reloadRow(doc, row);
        message = occurrencesReplaced(replaced);
    } else if (replaced == 0) {
        message = QStringLiteral("\"") + gFind + QStringLiteral("\" was not found in Section ")
                  + doc.theText[index].name + QStringLiteral(".");
    } else {
        progressWindow::get().stopProgress(); // cancelled: the section is as it was
    }
    if (showResults && !message.isEmpty()) {
        Beep();
        MsgBox(message);
    }
    doc.doingUndo = false;
}

// C: every occurrence in the shown section through the text area, from the caret to the end, then
// from the start to where the caret was.
void replaceAllInArea(docWindow &doc, bool showResults)
{
    {
        Findmarks::support::WaitCursor wait;
        doc.replaceCount = 0;
        doc.notFound = false;
        Findmarks::support::commandPeriod(); // a press from before this run does not stop it
        const int caret = doc.wpText->SelStart();
        if (replaceEach(doc, caret, -1))
            replaceEach(doc, 0, caret);
    }
    if (showResults)
        MsgBox(itemsReplaced(doc.replaceCount));
}

// D: the next occurrence anywhere, from the caret on through the following sections and round to
// the starting one.
void replaceNextAnywhere(docWindow &doc, int start, bool showResults)
{
    int row = start;
    const int rows = doc.topicsList->ListCount();
    doc.notFound = false;
    Findmarks::ReplaceCurrent(doc);
    while (doc.notFound) {
        row = row + 1 > rows - 1 ? 0 : row + 1;
        enterRow(doc, row);
        doc.notFound = false;
        Findmarks::ReplaceCurrent(doc);
        if (row == start) {
            if (doc.notFound && showResults)
                MsgBox(kNotInDocument);
            break;
        }
        if (!Findmarks::support::yieldFor(doc))
            break;
    }
}

// E: every occurrence of every section through the text area: the starting section from the
// caret, each other section whole, then the starting section up to where the caret was.
void replaceAllThroughArea(docWindow &doc, int start, bool showResults)
{
    Findmarks::support::WaitCursor wait;
    const int rows = doc.topicsList->ListCount();
    doc.replaceCount = 0;
    Findmarks::support::commandPeriod();
    const int caret = doc.wpText->SelStart();
    if (!replaceEach(doc, caret, -1))
        return;
    for (int row = (start + 1) % rows; row != start; row = (row + 1) % rows) {
        enterRow(doc, row);
        if (!replaceEach(doc, 0, -1))
            return;
    }
    enterRow(doc, start);
    replaceEach(doc, 0, caret);
    if (showResults)
        MsgBox(itemsReplaced(doc.replaceCount));
}

// F: one pass over every section's record; the text area is reloaded from its record at the end.
void replaceAllInRecords(docWindow &doc, int start, bool showResults)
{
    const int sections = int(doc.theText.size()) - 1;
    qsizetype total = 0;
    for (int i = 1; i <= sections; ++i)
        total += doc.theText[i].text.size();
    const bool progress = total > kQuietTotal;
    if (progress)
        progressWindow::get().startProgress(searching(doc.theText[1].name), QString(), sections);
    int count = 0;
    bool cancelled = false;
    for (int i = 1; i <= sections && !cancelled; ++i) {
        TextClass &record = doc.theText[i];
        if (progress) {
            progressWindow::get().updateProgress(searching(record.name), 1);
            if (progressWindow::get().gPleaseStop) {
                cancelled = true;
                break;
            }
        }
        StyledText working;
        if (record.sText)
            working = *record.sText;
        else
            working.setText(record.text);
        const int replaced = replaceAllOccurrences(working, progress);
        if (replaced < 0) {
            // Cancelled while replacing in the section: it stays as it was, and the run ends. A
            // section replaced outside this loop's own run leaves its run open to close here.
            if (!progress)
                progressWindow::get().stopProgress();
            cancelled = true;
        } else if (replaced > 0) {
            count += replaced;
            if (record.sText)
                record.sText = std::move(working);
            else
                record.text = working.Text();
            renewPlainText(doc, i);
        }
        if (!Findmarks::support::yieldFor(doc)) {
            if (progress)
                progressWindow::get().stopProgress();
            return;
        }
    }
    if (progress)
        progressWindow::get().stopProgress();
    reloadRow(doc, start);
    if (showResults && !cancelled) {
        Beep();
        MsgBox(occurrencesReplaced(count));
    }
}

// The occurrences of the find text in every section's record, and the sections that hold one.
struct Occurrences {
    int count = 0;
    int sections = 0;
};

Occurrences occurrencesInRecords(const docWindow &doc)
{
    Occurrences found;
    if (gFind.isEmpty())
        return found;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const int inSection = int(FindReplaceModule::occurrencesIn(doc.theText[i].text).size());
        found.count += inSection;
        found.sections += inSection > 0 ? 1 : 0;
    }
    return found;
}

// Replace All over every section asks first, Cancel being the answer Return gives. True to go on.
bool confirmReplaceInAllSections(docWindow &doc)
{
    const Occurrences found = occurrencesInRecords(doc);
    if (found.count == 0)
        return true; // nothing changes: the run only reports it
    WindowRef<docWindow> self(&doc);
    const bool go = ConfirmDialog::askCancelFirst(doc, Findmarks::replaceAllQuestion(found.count, found.sections),
                                                  QStringLiteral("Replace"));
    return go && self.isOpen();
}

} // namespace

namespace Findmarks {

QString replaceAllQuestion(int occurrences, int sections)
{
    return support::acrossSectionsQuestion(QStringLiteral("Replace"), occurrences, QStringLiteral("occurrence"),
                                           QStringLiteral("occurrences"), QStringLiteral("in"), sections);
}

void FindAndReplaceIt(docWindow &doc, bool showResults)
{
    if (doc.topicsList->ListCount() < 1 || doc.theText.size() < 2) {
        Beep();
        return;
    }
    const bool all = gFindPressed == QLatin1String("Replace All");
    // Each press is one step of the history, over every section it changed.
    UndoHistory::Step step(doc, all ? QStringLiteral("Replace All") : QStringLiteral("Replace"));
    ConvertFind(true);
    documentCommands().sections().storeShownSection(doc);
    WindowRef<docWindow> self(&doc);
    // Every Replace All relies on it to end its loops quietly, whoever asked for it.
    if (all)
        gReplaceAll = true;
    int row = doc.topicsList->ListIndex();
    if (all && !gFindLimit && showResults && !confirmReplaceInAllSections(doc)) {
        ConvertFind(false);
        gReplaceAll = false;
        return;
    }
    const bool needsShown = gFindLimit && all;
    if (row < 0 && needsShown) {
        Beep(); // a Replace All in the shown section, and none is shown
    } else {
        if (row < 0 && !(all && gFindFast && !gFindLimit)) {
            row = 0;
            enterRow(doc, row);
        }
        if (gFindLimit) {
            if (!all)
                replaceOne(doc);
            else if (gFindFast)
                replaceAllInRecord(doc, row, showResults);
            else
                replaceAllInArea(doc, showResults);
        } else {
            if (!all)
                replaceNextAnywhere(doc, row, showResults);
            else if (gFindFast)
                replaceAllInRecords(doc, row, showResults);
            else
                replaceAllThroughArea(doc, row, showResults);
        }
    }
    ConvertFind(false);
    gReplaceAll = false;
}

} // namespace Findmarks
