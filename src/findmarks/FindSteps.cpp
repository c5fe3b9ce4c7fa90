// The single find and replace steps of a document window's text area, and Find over sections.

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"

#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/FindSupport.h"
#include "src/document/SectionLookups.h"
#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/shared/FindState.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QLocale>

#include <algorithm>
#include <utility>

using namespace GlobalsModule;
using FindReplaceModule::fromHereThenFromStart;
using FindReplaceModule::nextOccurrence;
using FindReplaceModule::Occurrence;

namespace {

const QString kNotFound = QStringLiteral("Sorry, the text was not found.");
const QString kNotInDocument = QStringLiteral("Sorry, the text wasn't found in the document.");

// The next occurrence in the text area's text from the 0-based offset from: in the shown-section
// scope round from the start when none follows; over all sections none, with notFound set.
Occurrence nextInShownSection(docWindow &doc, const FindQuery &query, const QString &text, int from)
{
    if (query.shownSectionOnly)
        return fromHereThenFromStart([&](int at) { return nextOccurrence(query, text, at); }, from);
    const Occurrence found = nextOccurrence(query, text, from);
    if (!found.found())
        doc.notFound = true;
    return found;
}

// The find step from a 1-based start position; true when it found.
bool findFrom(docWindow &doc, const FindQuery &query, int start, bool tell)
{
    Findmarks::support::WaitCursor wait;
    EditField &area = *doc.wpText;
    const Occurrence found = nextInShownSection(doc, query, area.Text(), std::max(start, 1) - 1);
    if (found.found()) {
        area.setSelStart(found.start);
        area.setSelLength(found.length);
        area.setScrollPosition(area.LineNumAtCharPos(found.start));
    } else if (query.shownSectionOnly && tell) {
        MsgBox(kNotFound);
    }
    return found.found();
}

// Shows row and puts the caret at its start.
void enterRow(docWindow &doc, int row)
{
    doc.topicsList->setListIndex(row);
    doc.wpText->setSelStart(0);
}

} // namespace

namespace Findmarks {

bool FindCurrent(docWindow &doc, const FindQuery &query, bool tell)
{
    // One character after the selection start: the occurrence found last is passed over, one
    // overlapping it is still found.
    return findFrom(doc, query, doc.wpText->SelStart() + 2, tell);
}

bool ReplaceCurrent(docWindow &doc, const FindQuery &query, bool tell)
{
    support::WaitCursor wait;
    EditField &area = *doc.wpText;
    const Occurrence found = nextInShownSection(doc, query, area.Text(), area.SelStart());
    if (found.found()) {
        area.setSelStart(found.start);
        area.setSelLength(found.length);
        area.setSelText(found.replacement);
        ++doc.replaceCount;
    } else if (query.shownSectionOnly) {
        if (gReplaceAll || !tell)
            doc.notFound = true;
        else
            MsgBox(kNotFound);
    }
    return found.found();
}

FindOutcome FindIt(docWindow &doc, const FindQuery &asked, bool tell)
{
    const int rows = doc.topicsList->ListCount();
    if (rows < 1) {
        Beep();
        return {};
    }
    const FindQuery query = asked.searched();
    try {
        int start = doc.topicsList->ListIndex();
        doc.notFound = false;
        bool found = false;
        if (start < 0) {
            // No section shown: the search starts at the first character of the first one.
            start = 0;
            enterRow(doc, start);
            found = findFrom(doc, query, 1, tell);
        } else {
            found = FindCurrent(doc, query, tell);
        }
        if (!query.shownSectionOnly) {
            int row = start;
            if (doc.notFound)
                documentCommands().sections().storeShownSection(doc);
            while (doc.notFound) {
                row = row + 1 > rows - 1 ? 0 : row + 1;
                // A section whose stored text lacks the text is passed over on its record; only
                // the section where the text is found, or the starting one at the end, is shown.
                if (row != start && row + 1 < doc.theText.size()
                    && !nextOccurrence(query, std::as_const(doc.theText)[row + 1].text, 0).found()) {
                    Sections::noteRowPassed(doc, row);
                    if (!support::yieldFor(doc))
                        break;
                    continue;
                }
                enterRow(doc, row);
                doc.notFound = false;
                found = findFrom(doc, query, 1, tell);
                if (row == start) {
                    if (doc.notFound && tell)
                        MsgBox(kNotInDocument);
                    break;
                }
                if (!support::yieldFor(doc))
                    break;
            }
        }
        return {found ? FindOutcome::Found : FindOutcome::NotFound};
    } catch (const FindReplaceModule::SearchFailed &failure) {
        if (tell && !failure.stopped())
            MsgBox(failure.message());
        return {FindOutcome::Failed, 0, 0, failure.message()};
    }
}

QString FindOutcome::text() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    switch (kind) {
    case NotFound:
        return QStringLiteral("Not found");
    case Replaced:
        if (count == 0)
            return QStringLiteral("Not found");
        return english.toString(count) + (count == 1 ? QStringLiteral(" occurrence replaced") : QStringLiteral(" occurrences replaced"))
               + (sections > 0 ? QStringLiteral(" in ") + english.toString(sections)
                                     + (sections == 1 ? QStringLiteral(" section") : QStringLiteral(" sections"))
                               : QString());
    case Failed:
        return message;
    case Nothing:
    case Found:
        break;
    }
    return {};
}

} // namespace Findmarks
