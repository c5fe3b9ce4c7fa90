// Inserting the date or time and the page-break, centring and marked-HTML codes.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Strings.h"
#include "platform/ui/Keyboard.h"

using namespace GlobalsModule;

namespace Editing {

// Inserts dates, times and codes at the selection. A click on a clock display picks a field
// number, dateFormat turns it into a kind through the preference, and insertDateOrTime writes the
// text for that kind; with "0,1,4,3", field 3 gives kind 4.
int dateFormat(int field)
{
    const QStringList fields = gDefaultDateFormats.split(u',');
    if (field < 1 || field > fields.size())
        return 0;
    return int(Val(fields[field - 1].trimmed()));
}

void insertDateOrTime(docWindow &doc, int kind)
{
    const QString now = kind >= 0 && kind <= 4 ? returnDateOrTime(kind) : QString();
    saveUndo(doc);
    if (kind >= 0 && kind <= 4) {
        doc.wpText->setSelText(now);
    } else if (kind >= 5 && kind <= 8) {
        const QStringList names = gDateTimeGlossaryItem.split(QChar(9));
        const int field = (kind == 5 || kind == 7) ? 0 : 1;
        if (field < names.size())
            Findmarks::doGlossaryItem(doc, Findmarks::returnGlossaryItem(doc, names[field]));
    }
}

void insertCode(docWindow &doc, const QString &code)
{
    saveUndo(doc);
    EditField &text = *doc.wpText;
    // Collapsing first keeps the selected text, which the code would otherwise replace.
    text.setSelLength(0);
    text.setSelText(code);
}

void markAsHTML(docWindow &doc)
{
    EditField &text = *doc.wpText;
    saveUndo(doc);
    doc.doingUndo = true;
    const QString selected = text.SelText();
    const int length = text.SelLength();
    const QString cr(QChar(13));
    text.setSelLength(0);
    text.setSelText(QStringLiteral("<h>") + cr);
    // The caret stands after the opening line, so adding the old length reaches the selection's
    // end: for 5 to 8, 4 characters go in and 9 + 3 gives 12.
    text.setSelStart(text.SelStart() + length);
    // A selection ending in CR already closes its line, so the CR goes after the tag instead of
    // before it.
    text.setSelText(selected.endsWith(cr) ? QStringLiteral("</h>") + cr : cr + QStringLiteral("</h>"));
    doc.doingUndo = false;
}


bool WindowEvents::timeDisplay_MouseDown(docWindow &doc, int /*x*/, int /*y*/)
{
    Editing::insertDateOrTime(doc, Editing::dateFormat(Keyboard::AsyncOptionClick() ? 4 : 3));
    return false;
}


bool WindowEvents::dateDisplay_MouseDown(docWindow &doc, int /*x*/, int /*y*/)
{
    Editing::insertDateOrTime(doc, Editing::dateFormat(Keyboard::AsyncOptionClick() ? 2 : 1));
    return false;
}

} // namespace Editing
