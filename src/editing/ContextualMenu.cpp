// The editing items of the text area's contextual menu.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Speech.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"

#include <memory>

using namespace GlobalsModule;

namespace {

void append(MenuItem &base, const QString &text)
{
    base.Append(std::make_shared<MenuItem>(text));
}

// Everything after the item text's first blank: names keep their own blanks.
QString afterFirstBlank(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.mid(blank + 1);
}

} // namespace

namespace Editing {

// Offers only what applies to the current selection, clipboard and document. The item texts double
// as commands: doContextualMenuItem compares them literally, so a label changed here must be
// changed there too.
void buildContextualMenu(docWindow &doc, MenuItem &base, int position)
{
    const EditField &text = *doc.wpText;
    const int selected = text.SelLength();
    const int length = int(text.Text().size());
    if (selected > 0)
        append(base, QStringLiteral("Copy"));
    if (Clipboard().TextAvailable())
        append(base, QStringLiteral("Paste"));
    if (selected > 0)
        append(base, QStringLiteral("Copy Attributes"));
    if (!doc.theAttributes.textfont.isEmpty())
        append(base, QStringLiteral("Paste Attributes"));
    // Left out when everything is already selected, and also for an empty text, where both numbers
    // are 0.
    if (selected < length)
        append(base, QStringLiteral("Select All"));
    if (selected > 0) {
        append(base, QStringLiteral("-"));
        append(base, QStringLiteral("Speak the selected text"));
        append(base, QStringLiteral("-"));
        append(base, QStringLiteral("Lookup Definition on the Internet"));
        append(base, QStringLiteral("Lookup Synonyms on the Internet"));
    } else if (length > 0) {
        append(base, QStringLiteral("Speak all the text"));
    }
    // Entry 0 is not offered, here or in the bookmark list below, so a list of size 1 adds neither
    // items nor a separator.
    if (gGlossaryItems.size() > 1) {
        append(base, QStringLiteral("-"));
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            append(base, QStringLiteral("Glossary: ") + gGlossaryItems[i].name);
    }
    if (doc.namedBookmarks.size() > 1) {
        append(base, QStringLiteral("-"));
        for (int i = 1; i < doc.namedBookmarks.size(); ++i)
            append(base, QStringLiteral("Bookmark: ") + doc.namedBookmarks[i]);
    }
    // On a bookmark's code: that bookmark alone can go, its text staying.
    qsizetype end = 0;
    const QString shown = text.Text();
    // A negative position means no character was given, and the start of the selection is used
    // instead.
    const qsizetype code = Findmarks::bookmarkCodeAround(shown, position < 0 ? text.SelStart() : position, end);
    if (code >= 0) {
        // The opening "<bookmark " is 10 characters long, so for a code at 30 the name starts at
        // 40 and runs up to, but not including, end.
        const qsizetype nameStart = code + QStringLiteral("<bookmark ").size();
        append(base, QStringLiteral("-"));
        auto item = std::make_shared<MenuItem>(QStringLiteral("Remove Bookmark \"") + shown.mid(nameStart, end - nameStart)
                                               + QStringLiteral("\""));
        // The tag carries the code's position to wpText_ContextualMenuAction, so the right
        // bookmark goes even when two share a name.
        item->setTag(int(code));
        base.Append(item);
    }
}

void doContextualMenuItem(docWindow &doc, const QString &item)
{
    EditField &text = *doc.wpText;
    if (item == QLatin1String("Copy")) {
        text.Copy();
    } else if (item == QLatin1String("Paste")) {
        text.Paste();
    } else if (item == QLatin1String("Copy Attributes")) {
        menuDoCopyAttributes(doc);
    } else if (item == QLatin1String("Paste Attributes")) {
        menuDoPasteAttributes(doc);
    } else if (item == QLatin1String("Select All")) {
        selectAll(doc);
    } else if (item == QLatin1String("Lookup Definition on the Internet")) {
        lookupDef(text.SelText());
    } else if (item == QLatin1String("Lookup Synonyms on the Internet")) {
        lookupSyn(text.SelText());
    } else if (item == QLatin1String("Speak the selected text")) {
        Speech::Speak(text.SelText(), true);
    } else if (item == QLatin1String("Speak all the text")) {
        Speech::Speak(text.Text(), true);
    } else {
        // Glossary and bookmark items carry a name, so they are recognised by their prefix, after
        // the fixed texts. "Bookmark: Chapter Two" yields "Chapter Two".
        if (item.contains(QLatin1String("Glossary: ")))
            Findmarks::doGlossaryItem(doc, Findmarks::returnGlossaryItem(doc, afterFirstBlank(item)));
        if (item.contains(QLatin1String("Bookmark: "))) {
            const QString name = afterFirstBlank(item);
            // With the Option key, the item writes a link to the bookmark over the selection
            // instead of going there.
            if (Keyboard::AsyncOptionKey()) {
                text.setSelText(QStringLiteral("<link ") + name + QStringLiteral(">"));
            } else if (!Findmarks::findNamedBookmark(doc, QStringLiteral("<bookmark ") + name + QStringLiteral(">"))) {
                // The menu may name a bookmark that the text no longer holds; the user hears a
                // beep and buildNamedBookmarks runs.
                Beep();
                Findmarks::buildNamedBookmarks(doc);
            }
        }
    }
}


bool WindowEvents::wpText_ConstructContextualMenu(docWindow &doc, MenuItem &base, int x, int y)
{
    Editing::buildContextualMenu(doc, base, doc.wpText->CharPosAtXY(x, y));
    return false;
}


bool WindowEvents::wpText_ContextualMenuAction(docWindow &doc, MenuItem &item)
{
    // Handled before the general items because removal needs the position in the tag, which
    // doContextualMenuItem, given only the text, would not receive.
    if (item.Text().startsWith(QLatin1String("Remove Bookmark ")) && item.Tag().isValid()) {
        Findmarks::removeBookmarkAt(doc, item.Tag().toInt());
        return false;
    }
    Editing::doContextualMenuItem(doc, item.Text());
    return false;
}

} // namespace Editing
