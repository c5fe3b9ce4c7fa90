// What the find, glossary, bookmark and link subsystem registers with the document window: its
// Utilities commands, their enabling and the lists of glossary items and bookmarks in the menus,
// the click on a link in the text area, and its toolbar items.

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/shared/FindState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace Findmarks {

namespace {

bool optionKey() { return Keyboard::AsyncOptionKey(); }

void enableFindmarksItems(docWindow &doc, const MenuPass &pass)
{
    const bool hasText = !doc.wpText->Text().isEmpty();
    const bool rowSelected = doc.topicsList->ListIndex() >= 0;
    const bool hasBookmarks = doc.namedBookmarks.size() > 1;

    pass.enableAll({"EditGlossary", "JumptoBookmark", "UtilitiesRescan"}, true);
    // An insert writes into the section shown; with none shown the text area belongs to none.
    pass.enable("InsertBookmark", rowSelected);
    // With a selection the selection is the bookmark's name: nothing is asked.
    pass.title("InsertBookmark", doc.wpText->SelLength() > 0 ? QStringLiteral("Insert Bookmark")
                                                             : QStringLiteral("Insert Bookmark..."));
    pass.enableAll({"UtilitiesClear", "ClearSectionBookmarks", "ClearAllBookmarks"}, hasBookmarks);
    pass.enable("InsertLink", rowSelected && hasText);
    pass.enable("UtilitiesFind", hasText);
    pass.enable("UtilitiesFindAgain", !gFindQuery.find.isEmpty());
    pass.enableAll({"UtilitiesGlossaryItems", "UtilitiesBookmarks", "GlossaryExpand"}, rowSelected);
    if (!gFindQuery.find.isEmpty()) {
        pass.title("UtilitiesFindAgain", gFindPressed == QLatin1String("Replace") ? QStringLiteral("Replace Again")
                                                                                   : QStringLiteral("Find Again"));
    }

    if (!rowSelected)
        return;
    if (auto placeholder = pass.member("glossaryMenuItem", 0))
        placeholder->setVisible(gGlossaryItems.size() <= 1);
    if (auto placeholder = pass.member("bookmarkMenuItem", 0))
        placeholder->setVisible(!hasBookmarks);
    QStringList glossaryNames;
    for (int i = 1; i < gGlossaryItems.size(); ++i)
        glossaryNames.append(gGlossaryItems[i].name);
    pass.rebuild(gGlossaryMenuItems, "glossaryMenuItem", glossaryNames);
    // The first ten items by Ctrl+Alt+1 .. Ctrl+Alt+0, which desktops leave to the application
    // (Meta+digit, kept in the text area, is taken by many of them).
    for (int i = 1; i < gGlossaryMenuItems.size() && i <= 10; ++i)
        if (gGlossaryMenuItems[i])
            gGlossaryMenuItems[i]->setKeyboardShortcut(QStringLiteral("Cmd+Option+") + QString::number(i % 10));
    pass.rebuild(gBookmarkMenuItems, "bookmarkMenuItem", doc.namedBookmarks.mid(1));
}

} // namespace

void WindowEvents::bookmarkButton_Open(docWindow &doc) { buildNamedBookmarks(doc); }

void WindowEvents::glossaryButton_Open(docWindow &doc) { buildGlossaryMenu(doc); }

WindowEvents &windowEvents()
{
    static WindowEvents events;
    return events;
}

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("findmarks")))
        return;
    using C = DocumentCommands;
    auto add = [&commands](const char *name, C::Command run) {
        commands.addMenuHandler(QString::fromLatin1(name), std::move(run));
    };
    add("UtilitiesFind", C::does([](docWindow &d) { menuFind(d); }));
    add("UtilitiesFindAgain", C::does([](docWindow &d) { findAgain(d); }));
    add("InsertBookmark", C::does([](docWindow &d) { insertBookmark(d); }));
    add("bookmarkMenuItem", C::does([](docWindow &d, int i) {
            if (i > 0)
                chooseBookmark(d, memberTitle(d, "bookmarkMenuItem", i), optionKey());
        }));
    add("JumptoBookmark", C::does([](docWindow &d) { menuJumpToBookmark(d); }));
    add("ClearSectionBookmarks", C::does([](docWindow &d) { clearSectionBookmarks(d); }));
    add("ClearAllBookmarks", C::does([](docWindow &d) { clearAllBookmarks(d); }));
    add("UtilitiesRescan", C::does([](docWindow &d) { buildNamedBookmarks(d); }));
    add("EditGlossary", C::does([](docWindow &d) { editGlossary(d); }));
    add("glossaryMenuItem", C::does([](docWindow &d, int i) {
            if (i > 0)
                doGlossaryItem(d, returnGlossaryItem(d, memberTitle(d, "glossaryMenuItem", i)));
        }));
    add("InsertLink", C::does([](docWindow &d) { insertLink(d, optionKey()); }));
    // Ctrl+Tab: the expansion key of every desktop (Alt+Tab, kept in the text area, switches windows
    // on most).
    add("GlossaryExpand", C::does([](docWindow &d) { processGlossaryItem(d); }));
    commands.addEnablingStep(enableFindmarksItems);
}

} // namespace Findmarks
