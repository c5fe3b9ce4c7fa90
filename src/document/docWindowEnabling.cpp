// The document window's share of the menu-enabling pass: which of its commands can be chosen, the
// check marks that describe the selection, the titles that fit the moment, and the menu items that
// list the document's colours, styles, glossary items and bookmarks.

#include "src/document/docWindow.h"

#include "src/appshell/Menu.h"
#include "src/shared/ColorList.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"
#include "src/spelling_help/SpellingHelp.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

using ItemList = QList<std::shared_ptr<MenuItem>>;

class Pass {
public:
    explicit Pass(std::shared_ptr<MenuBar> bar) : bar_(std::move(bar)) {}

    void enable(const char *name, bool enabled = true) const
    {
        for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    }
    void enableAll(std::initializer_list<const char *> names, bool enabled) const
    {
        for (const char *name : names)
            enable(name, enabled);
    }
    void check(const char *name, bool checked) const
    {
        for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
            item->setChecked(checked);
    }
    void title(const char *name, const QString &text) const
    {
        for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
            item->setText(text);
    }
    std::shared_ptr<MenuItem> member(const char *family, int index) const
    {
        return bar_->Lookup(QString::fromLatin1(family), index);
    }

    // Rebuilds a family from its titles: the members beyond element 0 are closed first, so no
    // member of an earlier list stays in a menu with an index past the new list's end.
    void rebuild(ItemList &members, const char *family, const QStringList &titles) const
    {
        for (int k = int(members.size()) - 1; k >= 1; --k) {
            if (members[k])
                members[k]->Close();
        }
        members.resize(titles.size() + 1);
        members[0] = member(family, 0);
        for (int i = 1; i <= titles.size(); ++i) {
            members[i] = newListMember(QString::fromLatin1(family));
            if (!members[i])
                continue;
            members[i]->setText(titles[i - 1]);
            members[i]->setEnabled(true);
        }
    }

private:
    std::shared_ptr<MenuBar> bar_;
};

bool endsParagraph(const QString &text, int position)
{
    if (position <= 0)
        return true;
    const QChar before = text.at(position - 1);
    return before == QChar(13) || before == u'>';
}

} // namespace

void docWindow::enableDocumentMenuItems()
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this);
    if (!bar)
        return;
    const Pass pass(bar);

    const QString text = wpText->Text();
    const bool hasText = !text.isEmpty();
    const bool hasSelection = wpText->SelLength() > 0;
    const int row = topicsList->ListIndex();
    const bool rowSelected = row >= 0;
    const bool severalRows = topicsList->ListCount() >= 2;
    const bool hasBookmarks = namedBookmarks.size() > 1;

    pass.enableAll({"filePreferences", "FileDocumentPreferences", "AppleAbout", "UtilitiesInfo", "AddSection",
                    "UtilitiesInsert", "EditGlossary", "InsertTime", "InsertDate", "InsertBookmark", "JumptoBookmark",
                    "FileClose", "FilePageSetup", "TypeSetAllDefault", "FilePrintPreview", "FileSaveAs",
                    "UtilitiesRescan", "EditToolbar", "EditShowButtonbar", "TypeFont", "TypeSize", "TypeSizeOther",
                    "TypeSizeSize", "TypeStyle", "StylePlain", "StyleBold", "StyleItalic", "StyleUnderline",
                    "TypeColor", "ColorItem", "WindowStylesheet"},
                   true);

    pass.enable("FileMakeBackup", bool(document));
    pass.enable("FileSave", textHasChanged());
    pass.enable("FileRevert", document && textHasChanged());
    pass.enable("EditUndo", !undoText.isEmpty());
    pass.enable("UtilitiesSpeakText", hasText);
    pass.enable("InsertTableofContents", theText.size() - 1 >= 2);
    pass.enableAll({"FilePrint", "DuplicateSection", "RenameSection"}, rowSelected);
    pass.enableAll({"FilePrintAll", "UtilitiesMergeSections", "UtilitiesRearrangeSections", "EditCopySections"},
                   severalRows);
    pass.enable("RemoveSection", rowSelected && severalRows);
    pass.enable("UtilitiesOpenViewWindow", rowSelected && !topicsList->CellItalic(row, 0));
    pass.enableAll({"UtilitiesClear", "ClearSectionBookmarks", "ClearAllBookmarks"}, hasBookmarks);
    pass.enableAll({"InsertLink", "ConvertFormParagraphs", "ConvertReturnstoDoubleReturns",
                    "ConvertDoubleReturnstoReturn"},
                   rowSelected && hasText);
    pass.enable("EditTwiddle", rowSelected && text.size() >= 2);
    pass.enable("EditSelectAll", hasText && wpText->SelText().size() < text.size());
    pass.enableAll({"InsertPageBreak", "InsertCenterTag"}, endsParagraph(text, qMin(wpText->SelStart(), int(text.size()))));
    pass.enableAll({"ConvertLineFeedstoReturns", "ConvertStripLineFeeds"}, text.contains(QChar(10)));
    pass.enableAll({"UtilitiesParagraph", "UtilitiesCase", "ParagraphItem", "CaseItem", "UtilitiesMarkasHTML",
                    "EditCopyAttributes", "UtilitiesLookupDefinition", "UtilitiesLookupSynonym"},
                   hasSelection);
    pass.enable("EditPasteAttributes", hasSelection && !theAttributes.textfont.isEmpty());
    pass.enable("CheckSpelling", SpellingHelp::initialized);
    pass.enableAll({"FileExport", "ExportasText", "ExportasHTML", "ExportasRTFMenu", "ExportasPalmDOC",
                    "UtilitiesFind", "UtilitiesConvert", "ConvertSmartQuotes", "ConvertDumbQuotes", "ConvertSpaceRuns",
                    "ConvertRemoveEmailQuotes", "ConvertStripHTML", "ConvertIndent", "ConvertUnindent"},
                   hasText);
    pass.enable("UtilitiesFindAgain", !gFind.isEmpty());
    pass.enableAll({"UtilitiesGlossaryItems", "UtilitiesBookmarks", "TypeStylesheets"}, rowSelected);

    // Font: only when the selection's font is not the one checked already; the menu holds one
    // item per installed font.
    const QString font = wpText->SelTextFont();
    if (font != theCheckedFont)
        updateFontMenu(font);

    bool sizeMatched = false;
    const int size = wpText->SelTextSize();
    for (const std::shared_ptr<MenuItem> &item : bar->LookupAll(QStringLiteral("TypeSizeSize"))) {
        const bool match = size > 0 && item->Text().toInt() == size;
        item->setChecked(match);
        sizeMatched = sizeMatched || match;
    }
    pass.check("TypeSizeOther", !sizeMatched);

    pass.check("ToolbarIconText", false);
    pass.check("ToolbarIconOnly", false);
    pass.check("ToolbarTextOnly", false);
    if (gToolbar) {
        pass.title("EditShowButtonbar", QStringLiteral("Hide"));
        pass.enableAll({"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"}, true);
        static const char *const views[] = {"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"};
        const int view = ToolbarCanvas->view;
        if (view >= 0 && view <= 2)
            pass.check(views[view], true);
    } else {
        pass.title("EditShowButtonbar", QStringLiteral("Show"));
        pass.enableAll({"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"}, false);
    }

    const bool bold = wpText->SelBold();
    const bool italic = wpText->SelItalic();
    const bool underline = wpText->SelUnderline();
    pass.check("StyleBold", bold);
    pass.check("StyleItalic", italic);
    pass.check("StyleUnderline", underline);
    pass.check("StylePlain", !bold && !italic && !underline);

    // Colours: element 0 is the bar's own "Black"; 1 .. n - 1 the further named colours and n
    // "Custom Color", so an element's index is its colour index.
    const int named = int(gColorByName.Count());
    for (int k = int(gColorMenuItem.size()) - 1; k > named; --k) {
        if (gColorMenuItem[k])
            gColorMenuItem[k]->Close();
    }
    gColorMenuItem.resize(named + 1);
    gColorMenuItem[0] = pass.member("ColorItem", 0);
    for (int i = 1; i <= named; ++i) {
        // A member closed meanwhile, or one of an earlier menu bar, is made anew in this one.
        if (!gColorMenuItem[i] || pass.member("ColorItem", i) != gColorMenuItem[i])
            gColorMenuItem[i] = newListMember(QStringLiteral("ColorItem"));
        if (gColorMenuItem[i])
            gColorMenuItem[i]->setText(returnColorName(i));
    }
    const int checkedColour = returnColorMenuItem(wpText->SelTextColor());
    for (int i = 0; i < gColorMenuItem.size(); ++i) {
        if (!gColorMenuItem[i])
            continue;
        gColorMenuItem[i]->setEnabled(true);
        gColorMenuItem[i]->setChecked(i == checkedColour);
    }

    if (!gFind.isEmpty()) {
        pass.title("UtilitiesFindAgain", gFindPressed == QLatin1String("Replace") ? QStringLiteral("Replace Again")
                                                                                   : QStringLiteral("Find Again"));
    }
    pass.title("WindowStylesheet", gStylePaletteOpen ? QStringLiteral("Hide Stylesheet Palette")
                                                     : QStringLiteral("Show Stylesheet Palette"));

    if (!rowSelected)
        return;
    if (auto placeholder = pass.member("glossaryMenuItem", 0))
        placeholder->setVisible(gGlossaryItems.size() <= 1);
    if (auto placeholder = pass.member("bookmarkMenuItem", 0))
        placeholder->setVisible(!hasBookmarks);
    if (auto placeholder = pass.member("stylesheetItem", 0))
        placeholder->setVisible(theStylesheet.size() <= 1);

    QStringList styleNames;
    for (int i = 1; i < theStylesheet.size(); ++i)
        styleNames.append(theStylesheet[i].name);
    pass.rebuild(gStylesheetMenuItems, "stylesheetItem", styleNames);
    for (int i = 1; i < gStylesheetMenuItems.size(); ++i) {
        const int fkey = theStylesheet[i].fkey;
        if (gStylesheetMenuItems[i] && fkey >= 0 && fkey <= 9)
            gStylesheetMenuItems[i]->setKeyboardShortcut(QStringLiteral("Cmd+") + QString::number(fkey));
    }

    QStringList glossaryNames;
    for (int i = 1; i < gGlossaryItems.size(); ++i)
        glossaryNames.append(gGlossaryItems[i].name);
    pass.rebuild(gGlossaryMenuItems, "glossaryMenuItem", glossaryNames);

    pass.rebuild(gBookmarkMenuItems, "bookmarkMenuItem", namedBookmarks.mid(1));
}
