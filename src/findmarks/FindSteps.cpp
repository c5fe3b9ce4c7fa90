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

#include <algorithm>
#include <utility>

using namespace GlobalsModule;
using FindReplaceModule::fromHereThenFromStart;
using FindReplaceModule::nextOccurrence;
using FindReplaceModule::Occurrence;

namespace {

const QString kNotFound = QStringLiteral("Sorry, the text was not found.");
const QString kNotInDocument = QStringLiteral("Sorry, the text wasn't found in the document.");

void convert(const QString &from, const QString &to)
{
    gFind.replace(from, to, Qt::CaseInsensitive);
    gReplace.replace(from, to, Qt::CaseInsensitive);
}

// The next occurrence in the text area's text from the 0-based offset from: in the shown-section
// scope round from the start when none follows; over all sections none, with notFound set.
Occurrence nextInShownSection(docWindow &doc, const QString &text, int from)
{
    if (gFindLimit)
        return fromHereThenFromStart([&text](int at) { return nextOccurrence(text, at); }, from);
    const Occurrence found = nextOccurrence(text, from);
    if (!found.found())
        doc.notFound = true;
    return found;
}

// The find step from a 1-based start position.
void findFrom(docWindow &doc, int start)
{
    Findmarks::support::WaitCursor wait;
    EditField &area = *doc.wpText;
    const Occurrence found = nextInShownSection(doc, area.Text(), std::max(start, 1) - 1);
    if (found.found()) {
        area.setSelStart(found.start);
        area.setSelLength(found.length);
        area.setScrollPosition(area.LineNumAtCharPos(found.start));
    } else if (gFindLimit) {
        MsgBox(kNotFound);
    }
}

// Shows row and puts the caret at its start.
void enterRow(docWindow &doc, int row)
{
    doc.topicsList->setListIndex(row);
    doc.wpText->setSelStart(0);
}

} // namespace

namespace Findmarks {

void ConvertFind(bool toCharacters)
{
    // A regular expression has its own escapes, and "^" is an anchor in it.
    if (gFindRegex)
        return;
    if (toCharacters) {
        convert(QStringLiteral("^p"), QString(QChar(13)));
        convert(QStringLiteral("^t"), QString(QChar(9)));
    } else {
        convert(QString(QChar(13)), QStringLiteral("^p"));
        convert(QString(QChar(9)), QStringLiteral("^t"));
    }
}

void FindCurrent(docWindow &doc)
{
    // One character after the selection start: the occurrence found last is passed over, one
    // overlapping it is still found.
    findFrom(doc, doc.wpText->SelStart() + 2);
}

void ReplaceCurrent(docWindow &doc)
{
    support::WaitCursor wait;
    EditField &area = *doc.wpText;
    const Occurrence found = nextInShownSection(doc, area.Text(), area.SelStart());
    if (found.found()) {
        area.setSelStart(found.start);
        area.setSelLength(found.length);
        area.setSelText(found.replacement);
        ++doc.replaceCount;
    } else if (gFindLimit) {
        if (gReplaceAll)
            doc.notFound = true;
        else
            MsgBox(kNotFound);
    }
}

void FindIt(docWindow &doc)
{
    const int rows = doc.topicsList->ListCount();
    if (rows < 1) {
        Beep();
        return;
    }
    ConvertFind(true);
    int start = doc.topicsList->ListIndex();
    doc.notFound = false;
    if (start < 0) {
        // No section shown: the search starts at the first character of the first one.
        start = 0;
        enterRow(doc, start);
        findFrom(doc, 1);
    } else {
        FindCurrent(doc);
    }
    if (!gFindLimit) {
        int row = start;
        if (doc.notFound)
            documentCommands().sections().storeShownSection(doc);
        while (doc.notFound) {
            row = row + 1 > rows - 1 ? 0 : row + 1;
            // A section whose stored text lacks the text is passed over on its record; only the
            // section where the text is found, or the starting one at the end, is shown.
            if (row != start && row + 1 < doc.theText.size() && !nextOccurrence(std::as_const(doc.theText)[row + 1].text, 0).found()) {
                Sections::noteRowPassed(doc, row);
                if (!support::yieldFor(doc))
                    break;
                continue;
            }
            enterRow(doc, row);
            doc.notFound = false;
            findFrom(doc, 1);
            if (row == start) {
                if (doc.notFound)
                    MsgBox(kNotInDocument);
                break;
            }
            if (!support::yieldFor(doc))
                break;
        }
    }
    ConvertFind(false);
}

} // namespace Findmarks
