// The bookmark and link commands of a document window.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/editing/Editing.h"
#include "src/sections/NameSectionDialog.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace {

const QString kBookmark = QStringLiteral("<bookmark ");

// Searches the sections from row first, starting in it at offset from; wraps round once and ends
// in row first before from. Selects the found text and returns true.
bool searchSections(docWindow &doc, int first, int from, const std::function<int(const QString &, int)> &find,
                    const std::function<int(const QString &, int)> &lengthAt)
{
    // Entry 0 of theText is not a section, so a size of 1 means there is nothing to search.
    // Leaving here also keeps the modulo below from dividing by zero.
    const int count = int(doc.theText.size()) - 1;
    if (count < 1)
        return false;
    Sections::storeShownSection(doc);
    // One step more than there are sections, so that the first is visited twice. With three
    // sections and first 1, the rows are 1, 2, 0, 1; with a single section, both steps work on it.
    for (int step = 0; step <= count; ++step) {
        const int row = (first + step) % count;
        const QString &text = doc.theText[row + 1].text;
        // Only the first visit starts at the offset; later sections, and the second visit to the
        // first one, are searched from their beginning.
        const int start = step == 0 ? from : 0;
        int at = find(text, start);
        if (step == count && at >= from)
            at = -1; // back in the first section: only what lies before the starting point
        if (at < 0)
            continue;
        // Selecting the row comes first, since the selection below is an offset into the text that
        // the area then shows.
        if (doc.topicsList->ListIndex() != row)
            doc.topicsList->setListIndex(row);
        doc.wpText->setSelStart(at);
        doc.wpText->setSelLength(lengthAt(text, at));
        doc.wpText->setScrollPosition(doc.wpText->LineNumAtCharPos(at));
        return true;
    }
    return false;
}

// Removes every bookmark code from the field's text, keeping the style runs of the rest.
void removeBookmarkCodes(EditField &field)
{
    // Works from the last code to the first, reading the text afresh each time because every
    // removal shortens it.
    for (;;) {
        const QString text = field.Text();
        const int at = int(text.lastIndexOf(kBookmark, -1, Qt::CaseInsensitive));
        if (at < 0)
            return;
        const int end = int(text.indexOf(u'>', at));
        if (end < 0)
            return;
        field.setSelStart(at);
        // In "a<bookmark x>b" the code starts at 1 and its bracket is at 12, so 12 characters are
        // selected and "ab" remains.
        field.setSelLength(end - at + 1);
        field.setSelText(QString());
    }
}

} // namespace

namespace Findmarks {

// --- Bookmarks and links

void insertBookmark(docWindow &doc)
{
    EditField &text = *doc.wpText;
    // Selected text becomes the bookmark's name and is wrapped in the code where it stands.
    // Without a selection the name is asked for.
    if (text.SelLength() > 0) {
        Editing::saveUndo(doc);
        text.setSelText(kBookmark + text.SelText() + QStringLiteral(">"));
    } else {
        NameSectionDialog &dialog = NameSectionDialog::get();
        dialog.setTitle(QStringLiteral("Insert Bookmark"));
        dialog.Label[0]->setText(QStringLiteral("Bookmark name:"));
        dialog.theSections = doc.namedBookmarks;
        // The dialog hands its answer back through this global. Clearing it first keeps a name
        // from an earlier use from being taken when no new one is given.
        gSectionName.clear();
        dialog.init();
        dialog.ShowModal();
        if (gSectionName.isEmpty())
            return;
        // Saved after the dialog, so giving no name leaves no undo step behind.
        Editing::saveUndo(doc);
        text.setSelLength(0);
        text.setSelText(kBookmark + gSectionName + QStringLiteral(">"));
    }
    doc.topicsList->setListIndex(doc.topicsList->ListIndex());
    // The text now holds a new code, so the list of names and the menu must be renewed.
    buildNamedBookmarks(doc);
}

bool findNextBookmark(docWindow &doc)
{
    const int first = qMax(0, doc.topicsList->ListIndex());
    // Starting at the end of the selection makes repeated calls advance. A 16-character code found
    // at 10 is left selected, so the next search starts at 26. With no section shown, the search
    // starts at the top of the first.
    const int from = doc.topicsList->ListIndex() >= 0 ? doc.wpText->SelStart() + doc.wpText->SelLength() : 0;
    return searchSections(
        doc, first, from,
        [](const QString &text, int start) {
            const int at = int(text.indexOf(kBookmark, start, Qt::CaseInsensitive));
            // A code without a closing bracket counts as not found, and no later code in the same
            // text could be closed either. The length function can therefore rely on finding the
            // bracket.
            return at >= 0 && text.indexOf(u'>', at) >= 0 ? at : -1;
        },
        [](const QString &text, int at) { return int(text.indexOf(u'>', at)) - at + 1; });
}

void menuJumpToBookmark(docWindow &doc)
{
    if (!findNextBookmark(doc))
        Beep();
}

void clearSectionBookmarks(docWindow &doc)
{
    doc.topicsList->setListIndex(doc.topicsList->ListIndex());
    // Must come before the removal, so that the undo state still holds the codes.
    Editing::saveUndo(doc);
    removeBookmarkCodes(*doc.wpText);
    buildNamedBookmarks(doc);
}

// Cleans each stored section in a hidden field, since removeBookmarkCodes works through a field's
// selection to keep the styles. The shown row is deselected meanwhile and selected again at the
// end.
void clearAllBookmarks(docWindow &doc)
{
    const int row = doc.topicsList->ListIndex();
    doc.topicsList->setListIndex(-1); // stores the text area into its section
    EditField &buffer = *doc.hiddenEdit4;
    for (int i = 1; i < doc.theText.size(); ++i) {
        TextClass &section = doc.theText[i];
        // Sections without a code are left untouched, so the document is not marked as changed
        // when there was nothing to remove.
        if (!section.text.contains(kBookmark, Qt::CaseInsensitive))
            continue;
        // A section may have no styled text yet; its plain text is then the source. Afterwards it
        // has both.
        if (section.sText)
            buffer.setStyledText(*section.sText);
        else
            buffer.setText(section.text);
        removeBookmarkCodes(buffer);
        // Plain and styled text are both taken from the buffer, so that they stay in step.
        section.text = buffer.Text();
        section.sText = buffer.StyledText();
        doc.textHasChanged(true);
    }
    // Selecting the row again brings the cleaned text into the text area; -1 leaves no section
    // shown, as before.
    doc.topicsList->setListIndex(row);
    buildNamedBookmarks(doc);
}

// Offers the section names in a pop-up menu and inserts a code holding the chosen one, either
// "<insert " or "<link ".
void insertLink(docWindow &doc, bool asInsert)
{
    auto menu = std::make_shared<MenuItem>();
    for (int i = 1; i < doc.theText.size(); ++i)
        menu->Append(std::make_shared<MenuItem>(doc.theText[i].name));
    std::shared_ptr<MenuItem> chosen = menu->PopUp();
    // Nothing was chosen, so neither the text nor the undo state is touched.
    if (!chosen)
        return;
    Editing::saveUndo(doc);
    // Collapsing the selection makes the code go in at its start instead of replacing the selected
    // text.
    doc.wpText->setSelLength(0);
    doc.wpText->setSelText((asInsert ? QStringLiteral("<insert ") : QStringLiteral("<link ")) + chosen->Text()
                           + QStringLiteral(">"));
}

void editGlossary(docWindow &doc)
{
    Beep();
    buildGlossaryMenu(doc);
}

} // namespace Findmarks
