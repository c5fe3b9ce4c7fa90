// The bookmark and glossary menus of a document window's toolbar.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/editing/Editing.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

namespace {

// The trailing space belongs to the code, so "<bookmark>" without a name does not match. Both
// searches in this file that use this string ignore case.
const QString kBookmarkCode = QStringLiteral("<bookmark ");

} // namespace

namespace Findmarks {

// Rebuilds the list of names and the button's menu together from the section texts, in document
// order. A name that occurs twice is listed twice.
void buildNamedBookmarks(docWindow &doc)
{
    // The loop reads the stored texts, so what was typed in the shown section must be stored first
    // or its new bookmarks would be missed.
    Sections::storeShownSection(doc);
    // Entry 0 is an empty placeholder and real names start at 1, which is why the button is
    // enabled only when the size is above 1.
    doc.namedBookmarks = QStringList{QString()};
    if (doc.bookmarkButton->menu)
        doc.bookmarkButton->menu->removeAll();
    for (int i = 1; i < doc.theText.size(); ++i) {
        const QString &text = doc.theText[i].text;
        for (qsizetype at = text.indexOf(kBookmarkCode, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(kBookmarkCode, at + 1, Qt::CaseInsensitive)) {
            const qsizetype start = at + kBookmarkCode.size();
            const qsizetype end = text.indexOf(u'>', start);
            // Without a closing bracket from here on, no later code in this section can be
            // complete either, so the scan moves to the next section.
            if (end < 0)
                break;
            // With a code "<bookmark Intro>" at offset 5, start is 15 and end is 20, which gives
            // the five characters "Intro".
            const QString name = text.mid(start, end - start);
            doc.namedBookmarks.append(name);
            if (doc.bookmarkButton->menu)
                doc.bookmarkButton->menu->Append(std::make_shared<MenuItem>(name));
        }
    }
    doc.bookmarkButton->setEnabled(doc.namedBookmarks.size() > 1);
}

void buildGlossaryMenu(docWindow &doc)
{
    if (doc.glossaryButton->menu)
        doc.glossaryButton->menu->removeAll();
    const auto &items = GlobalsModule::gGlossaryItems;
    // Entry 0 is not a glossary item; returnGlossaryItem relies on this to use 0 for "not found".
    for (int i = 1; i < items.size(); ++i) {
        if (doc.glossaryButton->menu)
            doc.glossaryButton->menu->Append(std::make_shared<MenuItem>(items[i].name));
    }
    doc.glossaryButton->setEnabled(items.size() > 1);
}

// Gives the index of the first item with this name, ignoring case, or 0, which doGlossaryItem
// ignores.
int returnGlossaryItem(const docWindow & /*doc*/, const QString &name)
{
    const auto &items = GlobalsModule::gGlossaryItems;
    for (int i = 1; i < items.size(); ++i) {
        if (items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

void doGlossaryItem(docWindow &doc, int index)
{
    const auto &items = GlobalsModule::gGlossaryItems;
    if (index < 1 || index >= items.size())
        return;
    // Undo is saved only once the index is known to be valid, and before the text area changes.
    Editing::saveUndo(doc);
    // Glossary texts keep their line ends as character 7.
    QString text = items[index].text;
    text.replace(QChar(7), QChar(13));
    doc.wpText->setSelText(text);
}

// Selects the first occurrence of the whole code and scrolls to it. Each section is searched from
// its start, not from the caret, so a repeated call finds the same place again.
bool findNamedBookmark(docWindow &doc, const QString &code)
{
    const int count = int(doc.theText.size()) - 1;
    if (count < 1)
        return false;
    // Store the shown section, then search from the selected section on, wrapping to the first.
    Sections::storeShownSection(doc);
    const int first = qMax(0, doc.topicsList->ListIndex());
    for (int step = 0; step < count; ++step) {
        // List rows count from 0 and their sections from 1. With three sections and row 2
        // selected, the rows tried are 2, 0, 1.
        const int row = (first + step) % count;
        const int at = int(doc.theText[row + 1].text.indexOf(code, 0, Qt::CaseInsensitive));
        if (at < 0)
            continue;
        // The row must change before the selection is set, because the offset belongs to that
        // section's text.
        if (doc.topicsList->ListIndex() != row)
            doc.topicsList->setListIndex(row);
        doc.wpText->setSelStart(at);
        doc.wpText->setSelLength(int(code.size()));
        doc.wpText->setScrollPosition(doc.wpText->LineNumAtCharPos(at));
        return true;
    }
    return false;
}

void chooseBookmark(docWindow &doc, const QString &name, bool insertLink)
{
    if (insertLink) {
        Editing::saveUndo(doc);
        doc.wpText->setSelText(QStringLiteral("<link ") + name + QStringLiteral(">"));
        return;
    }
    // A name from the menu can be out of date after editing. When its code is gone, the beep tells
    // the user and the menu is rebuilt from the present text.
    if (!findNamedBookmark(doc, kBookmarkCode + name + QStringLiteral(">"))) {
        Beep();
        buildNamedBookmarks(doc);
    }
}

} // namespace Findmarks

void docWindow::glossaryButton_Change(const QString &text, int /*index*/)
{
    if (!text.isEmpty())
        Findmarks::doGlossaryItem(*this, Findmarks::returnGlossaryItem(*this, text));
}

void docWindow::bookmarkButton_Change(const QString &text, int /*index*/)
{
    // Holding Option while choosing a bookmark inserts a link to it instead of jumping there.
    Findmarks::chooseBookmark(*this, text, Keyboard::AsyncOptionKey());
}
