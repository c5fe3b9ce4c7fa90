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
using Findmarks::FindOutcome;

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
bool replaceEach(docWindow &doc, const FindQuery &query, int from, int limit)
{
    EditField &area = *doc.wpText;
    for (;;) {
        const Occurrence found = nextOccurrence(query, area.Text(), from);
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
FindOutcome replaceOne(docWindow &doc, const FindQuery &query, bool tell)
{
    return Findmarks::ReplaceCurrent(doc, query, tell) ? FindOutcome{FindOutcome::Replaced, 1}
                                                       : FindOutcome{FindOutcome::NotFound};
}

// B: one pass over the shown section's record, then the text area reloaded from it.
FindOutcome replaceAllInRecord(docWindow &doc, const FindQuery &query, int row, bool showResults)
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
    int replaced = 0;
    try {
        replaced = replaceAllOccurrences(query, *record.sText, false);
    } catch (...) {
        doc.doingUndo = false;
        throw;
    }
    QString message;
    if (replaced > 0) {
        renewPlainText(doc, index);
        reloadRow(doc, row);
        doc.textHasChanged(true); // the reload keeps the mark as it was
        message = occurrencesReplaced(replaced);
    } else if (replaced == 0) {
        message = QStringLiteral("\"") + query.find + QStringLiteral("\" was not found in Section ")
                  + doc.theText[index].name + QStringLiteral(".");
    } else {
        progressWindow::get().stopProgress(); // cancelled: the section is as it was
    }
    if (showResults && !message.isEmpty()) {
        Beep();
        MsgBox(message);
    }
    doc.doingUndo = false;
    return {FindOutcome::Replaced, std::max(replaced, 0)};
}

// C: every occurrence in the shown section through the text area, from the caret to the end, then
// from the start to where the caret was.
FindOutcome replaceAllInArea(docWindow &doc, const FindQuery &query, bool showResults)
{
    {
        Findmarks::support::WaitCursor wait;
        doc.replaceCount = 0;
        doc.notFound = false;
        Findmarks::support::commandPeriod(); // a press from before this run does not stop it
        const int caret = doc.wpText->SelStart();
        if (replaceEach(doc, query, caret, -1))
            replaceEach(doc, query, 0, caret);
    }
    if (showResults)
        MsgBox(itemsReplaced(doc.replaceCount));
    return {FindOutcome::Replaced, doc.replaceCount};
}

// D: the next occurrence anywhere, from the caret on through the following sections and round to
// the starting one.
FindOutcome replaceNextAnywhere(docWindow &doc, const FindQuery &query, int start, bool showResults)
{
    int row = start;
    const int rows = doc.topicsList->ListCount();
    doc.notFound = false;
    bool replaced = Findmarks::ReplaceCurrent(doc, query, showResults);
    while (doc.notFound) {
        row = row + 1 > rows - 1 ? 0 : row + 1;
        enterRow(doc, row);
        doc.notFound = false;
        replaced = Findmarks::ReplaceCurrent(doc, query, showResults);
        if (row == start) {
            if (doc.notFound && showResults)
                MsgBox(kNotInDocument);
            break;
        }
        if (!Findmarks::support::yieldFor(doc))
            break;
    }
    return replaced ? FindOutcome{FindOutcome::Replaced, 1, 1} : FindOutcome{FindOutcome::NotFound};
}

// E: every occurrence of every section through the text area: the starting section from the
// caret, each other section whole, then the starting section up to where the caret was.
FindOutcome replaceAllThroughArea(docWindow &doc, const FindQuery &query, int start, bool showResults)
{
    Findmarks::support::WaitCursor wait;
    const int rows = doc.topicsList->ListCount();
    doc.replaceCount = 0;
    int sections = 0;
    Findmarks::support::commandPeriod();
    const int caret = doc.wpText->SelStart();
    // Each section's share, counted in the sections replaced in; false when Command-period stopped.
    const auto replaceIn = [&](int from, int limit) {
        const int before = doc.replaceCount;
        const bool goOn = replaceEach(doc, query, from, limit);
        sections += doc.replaceCount > before ? 1 : 0;
        return goOn;
    };
    const FindOutcome stopped{FindOutcome::Nothing};
    if (!replaceIn(caret, -1))
        return stopped;
    for (int row = (start + 1) % rows; row != start; row = (row + 1) % rows) {
        enterRow(doc, row);
        if (!replaceIn(0, -1))
            return stopped;
    }
    enterRow(doc, start);
    const int fromCaret = doc.replaceCount;
    replaceEach(doc, query, 0, caret);
    // The starting section, worked in two parts, counts once.
    if (doc.replaceCount > fromCaret && fromCaret == 0)
        ++sections;
    if (showResults)
        MsgBox(itemsReplaced(doc.replaceCount));
    return {FindOutcome::Replaced, doc.replaceCount, sections};
}

// F: one pass over every section's record; the text area is reloaded from its record at the end.
FindOutcome replaceAllInRecords(docWindow &doc, const FindQuery &query, int start, bool showResults)
{
    const int sections = int(doc.theText.size()) - 1;
    qsizetype total = 0;
    for (int i = 1; i <= sections; ++i)
        total += doc.theText[i].text.size();
    const bool progress = total > kQuietTotal;
    if (progress)
        progressWindow::get().startProgress(searching(doc.theText[1].name), QString(), sections);
    int count = 0;
    int replacedIn = 0;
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
        int replaced = 0;
        try {
            replaced = replaceAllOccurrences(query, working, progress);
        } catch (...) {
            if (progress)
                progressWindow::get().stopProgress();
            throw;
        }
        if (replaced < 0) {
            // Cancelled while replacing in the section: it stays as it was, and the run ends. A
            // section replaced outside this loop's own run leaves its run open to close here.
            if (!progress)
                progressWindow::get().stopProgress();
            cancelled = true;
        } else if (replaced > 0) {
            count += replaced;
            ++replacedIn;
            if (record.sText)
                record.sText = std::move(working);
            else
                record.text = working.Text();
            renewPlainText(doc, i);
        }
        if (!Findmarks::support::yieldFor(doc)) {
            if (progress)
                progressWindow::get().stopProgress();
            return {};
        }
    }
    if (progress)
        progressWindow::get().stopProgress();
    reloadRow(doc, start);
    if (count > 0)
        doc.textHasChanged(true); // the reload keeps the mark as it was
    if (showResults && !cancelled) {
        Beep();
        MsgBox(occurrencesReplaced(count));
    }
    if (cancelled)
        return {};
    return {FindOutcome::Replaced, count, replacedIn};
}

// The occurrences of the find text in every section's record, and the sections that hold one.
struct Occurrences {
    int count = 0;
    int sections = 0;
};

Occurrences occurrencesInRecords(const docWindow &doc, const FindQuery &query)
{
    Occurrences found;
    if (query.find.isEmpty())
        return found;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const int inSection = int(FindReplaceModule::occurrencesIn(query, doc.theText[i].text).size());
        found.count += inSection;
        found.sections += inSection > 0 ? 1 : 0;
    }
    return found;
}

// Replace All over every section asks first, Cancel being the answer Return gives. True to go on.
bool confirmReplaceInAllSections(docWindow &doc, const FindQuery &query)
{
    const Occurrences found = occurrencesInRecords(doc, query);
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

FindOutcome FindAndReplaceIt(docWindow &doc, const FindQuery &asked, Report report)
{
    if (doc.topicsList->ListCount() < 1 || doc.theText.size() < 2) {
        Beep();
        return {};
    }
    const FindQuery query = asked.searched();
    const bool showResults = report == Report::InMessageBoxes;
    const bool all = gFindPressed == QLatin1String("Replace All");
    // Each press is one step of the history, over every section it changed.
    UndoHistory::Step step(doc, all ? QStringLiteral("Replace All") : QStringLiteral("Replace"));
    documentCommands().sections().storeShownSection(doc);
    WindowRef<docWindow> self(&doc);
    // Every Replace All relies on it to end its loops quietly, whoever asked for it.
    if (all)
        gReplaceAll = true;
    int row = doc.topicsList->ListIndex();
    FindOutcome outcome;
    // A pattern the engine cannot finish, or that the user stops, leaves every section and the
    // text area as they were (a literal search always finishes).
    const QList<TextClass> records = query.regex ? doc.theText : QList<TextClass>();
    const int shownRow = row;
    try {
        if (all && !query.shownSectionOnly && report != Report::Quietly && !confirmReplaceInAllSections(doc, query)) {
            gReplaceAll = false;
            return {};
        }
        const bool needsShown = query.shownSectionOnly && all;
        if (row < 0 && needsShown) {
            Beep(); // a Replace All in the shown section, and none is shown
        } else {
            if (row < 0 && !(all && gFindFast && !query.shownSectionOnly)) {
                row = 0;
                enterRow(doc, row);
            }
            if (query.shownSectionOnly) {
                if (!all)
                    outcome = replaceOne(doc, query, showResults);
                else if (gFindFast)
                    outcome = replaceAllInRecord(doc, query, row, showResults);
                else
                    outcome = replaceAllInArea(doc, query, showResults);
            } else {
                if (!all)
                    outcome = replaceNextAnywhere(doc, query, row, showResults);
                else if (gFindFast)
                    outcome = replaceAllInRecords(doc, query, row, showResults);
                else
                    outcome = replaceAllThroughArea(doc, query, row, showResults);
            }
        }
    } catch (const FindReplaceModule::SearchFailed &failure) {
        gReplaceAll = false;
        if (!self.isOpen())
            return {};
        doc.theText = records;
        reloadRow(doc, shownRow);
        if (showResults && !failure.stopped())
            MsgBox(failure.message());
        return failure.stopped() ? FindOutcome{} : FindOutcome{FindOutcome::Failed, 0, 0, failure.message()};
    }
    gReplaceAll = false;
    return outcome;
}

} // namespace Findmarks
