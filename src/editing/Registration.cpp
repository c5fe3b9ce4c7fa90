// What the editing subsystem registers with the document window: the Edit, Type and conversion
// commands, their enabling and check marks, and the events of the text area, the clocks and the
// formatting items of the toolbar.

#include "src/editing/Editing.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/editing/EditingGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/document/StyleOrder.h"
#include "src/shared/ColorList.h"
#include "src/shared/MenuLists.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace Editing {

namespace {

// Ties menu commands to the editing functions and keeps the menus in step with the document.
// registerCommands adds a handler under each item's name, and adds enableEditingItems as a step
// that reads the text, selection and history and sets enabling, titles and check marks from them.
// The two meet in gColorMenuItem: the enabling step fills it, and the colour command reads the
// chosen name from it. Handlers look at the selection and the Option key when they run, not when
// they are registered.
bool optionKey() { return Keyboard::AsyncOptionKey(); }

// True where no character precedes the position, or where a CR or ">" does. The ">" lets a code
// follow another one directly: after "<N>" at the start, position 3 looks at character 2 and
// passes. The position must not exceed the text's length, so the caller caps it.
bool endsParagraph(const QString &text, int position)
{
    if (position <= 0)
        return true;
    const QChar before = text.at(position - 1);
    return before == QChar(13) || before == u'>';
}

void enableEditingItems(docWindow &doc, const MenuPass &pass)
{
    const QString text = doc.wpText->Text();
    const bool hasText = !text.isEmpty();
    const bool hasSelection = doc.wpText->SelLength() > 0;
    const bool rowSelected = doc.topicsList->ListIndex() >= 0;

    // An insert writes into the section shown; with none shown the text area belongs to none.
    pass.enableAll({"UtilitiesInsert", "InsertTime", "InsertDate"}, rowSelected);
    pass.enableAll({"TypeSetAllDefault", "TypeFont", "TypeSize",
                    "TypeSizeOther", "TypeSizeSize", "TypeStyle", "StylePlain", "StyleBold", "StyleItalic",
                    "StyleUnderline", "TypeColor", "ColorItem"},
                   true);
    // The items name the step they take ("Undo Typing", "Redo Replace All").
    const UndoHistory &history = doc.history;
    pass.enable("EditUndo", history.canUndo());
    pass.title("EditUndo", history.canUndo() ? QStringLiteral("Undo ") + history.undoName() : QStringLiteral("Undo"));
    pass.enable("EditRedo", history.canRedo());
    pass.title("EditRedo", history.canRedo() ? QStringLiteral("Redo ") + history.redoName() : QStringLiteral("Redo"));
    pass.enable("UtilitiesSpeakText", hasText);
    pass.enableAll({"ConvertFormParagraphs", "ConvertReturnstoDoubleReturns", "ConvertDoubleReturnstoReturn"},
                   rowSelected && hasText);
    // With fewer than two characters there is no pair to work on.
    pass.enable("EditTwiddle", rowSelected && text.size() >= 2);
    // Comparing lengths is enough, as a selection as long as the text must be all of it; the item
    // then goes off.
    pass.enable("EditSelectAll", hasText && doc.wpText->SelText().size() < text.size());
    pass.enableAll({"InsertPageBreak", "InsertCenterTag"},
                   rowSelected && endsParagraph(text, qMin(doc.wpText->SelStart(), int(text.size()))));
    pass.enableAll({"ConvertLineFeedstoReturns", "ConvertStripLineFeeds"}, text.contains(QChar(10)));
    pass.enableAll({"UtilitiesParagraph", "UtilitiesCase", "ParagraphItem", "CaseItem", "UtilitiesMarkasHTML",
                    "EditCopyAttributes", "UtilitiesLookupDefinition", "UtilitiesLookupSynonym"},
                   hasSelection);
    // An empty font name in theAttributes counts as nothing to paste.
    pass.enable("EditPasteAttributes", hasSelection && !doc.theAttributes.textfont.isEmpty());
    pass.enableAll({"UtilitiesConvert", "ConvertSmartQuotes", "ConvertDumbQuotes", "ConvertSpaceRuns",
                    "ConvertRemoveEmailQuotes", "ConvertStripHTML", "ConvertIndent", "ConvertUnindent"},
                   hasText);

    // Font: only when the selection's font is not the one checked already; the menu holds one
    // item per installed font.
    const QString font = doc.wpText->SelTextFont();
    if (font != doc.theCheckedFont)
        doc.updateFontMenu(font);

    bool sizeMatched = false;
    const int size = doc.wpText->SelTextSize();
    for (const std::shared_ptr<MenuItem> &item : pass.bar().LookupAll(QStringLiteral("TypeSizeSize"))) {
        // An item title that is not a number converts to 0, so size > 0 keeps it from matching a
        // size of 0.
        const bool match = size > 0 && item->Text().toInt() == size;
        item->setChecked(match);
        sizeMatched = sizeMatched || match;
    }
    // Any size without an item of its own falls here: with items 12 and 14, a selection in 13
    // checks this one.
    pass.check("TypeSizeOther", !sizeMatched);

    const bool bold = doc.wpText->SelBold();
    const bool italic = doc.wpText->SelItalic();
    const bool underline = doc.wpText->SelUnderline();
    pass.check("StyleBold", bold);
    pass.check("StyleItalic", italic);
    pass.check("StyleUnderline", underline);
    // Colour plays no part in this mark, although the Plain command also sets the text to black.
    pass.check("StylePlain", !bold && !italic && !underline);

    // Colours: element 0 is the bar's own "Black"; 1 .. n - 1 the further named colours and n
    // "Custom Color", so an element's index is its colour index.
    const int named = int(gColorByName.Count());
    // Surplus items are closed before the resize takes their slots away. With 5 named colours and
    // 8 slots, slots 7 and 6 are closed and slots 0 to 5 stay.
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
        // The title is set again on each pass, not just for new items, so a slot shows the name
        // its index has now. The colour command depends on this, as it passes the title on as the
        // colour's name.
        if (gColorMenuItem[i])
            gColorMenuItem[i]->setText(returnColorName(i));
    }
    const int checkedColour = returnColorMenuItem(doc.wpText->SelTextColor());
    for (int i = 0; i < gColorMenuItem.size(); ++i) {
        // A slot may be empty when the bar gave no member or none could be made.
        if (!gColorMenuItem[i])
            continue;
        gColorMenuItem[i]->setEnabled(true);
        gColorMenuItem[i]->setChecked(i == checkedColour);
    }
}

} // namespace

WindowEvents &windowEvents()
{
    // Built on the first call; every later call returns the same object.
    static WindowEvents events;
    return events;
}

void registerCommands(DocumentCommands &commands)
{
    // A repeated call for the same commands ends here, before any handler or enabling step is
    // added twice.
    if (!commands.firstRegistration(QStringLiteral("editing")))
        return;
    // A step of the history put the sections or styles back: the bookmark list and the style
    // palette show them again.
    UndoHistory::afterDocumentChange() = [](docWindow &d) {
        Findmarks::buildNamedBookmarks(d);
        Stylesheets::sortStyles(d);
    };
    using C = DocumentCommands;
    auto add = [&commands](const char *name, C::Command run) {
        commands.addMenuHandler(QString::fromLatin1(name), std::move(run));
    };
    auto conversion = [&add](const char *name, const char *kind) {
        // The lambda keeps the bare pointer and reads it when the command runs, so kind must
        // outlive the registration. String literals do.
        add(name, C::does([kind](docWindow &d) { conversionFunctions(d, QString::fromLatin1(kind)); }));
    };
    add("EditUndo", C::does([](docWindow &d) { doUndo(d); }));
    add("EditRedo", C::does([](docWindow &d) { doRedo(d); }));
    add("EditCopyAttributes", C::does([](docWindow &d) { menuDoCopyAttributes(d); }));
    add("EditPasteAttributes", C::does([](docWindow &d) { menuDoPasteAttributes(d); }));
    add("EditTwiddle", C::does([](docWindow &d) { twiddle(d); }));
    add("EditSelectAll", C::does([](docWindow &d) { selectAll(d); }));
    add("TypeFontFont", C::does([](docWindow &d, int i) { setSelectionFont(d, memberTitle(d, "TypeFontFont", i)); }));
    // A title that is not a number gives size 0, which setSelectionSize ignores.
    add("TypeSizeSize",
        C::does([](docWindow &d, int i) { setSelectionSize(d, memberTitle(d, "TypeSizeSize", i).toInt()); }));
    // The numbers 0 to 3 are the cases of doStyleButton and must change together with them.
    add("StylePlain", C::does([](docWindow &d) { doStyleButton(d, 0); }));
    add("StyleBold", C::does([](docWindow &d) { doStyleButton(d, 1); }));
    add("StyleItalic", C::does([](docWindow &d) { doStyleButton(d, 2); }));
    add("StyleUnderline", C::does([](docWindow &d) { doStyleButton(d, 3); }));
    add("ColorItem", C::does([](docWindow &d, int i) {
            // The array may have shrunk or hold an empty slot since the menu was built, so both
            // are checked before the title is read.
            if (i >= 0 && i < gColorMenuItem.size() && gColorMenuItem[i])
                setSelectionColor(d, gColorMenuItem[i]->Text());
        }));
    // Registered without C::does because this function returns a bool of its own, which is handed
    // on to the command.
    add("TypeSetAllDefault", [](docWindow &d, int) { return setAllTextToDefault(d); });
    // The Option key picks the other format of the pair: 4 instead of 3 here, 2 instead of 1 for
    // the date.
    add("InsertTime", C::does([](docWindow &d) { insertDateOrTime(d, dateFormat(optionKey() ? 4 : 3)); }));
    add("InsertDate", C::does([](docWindow &d) { insertDateOrTime(d, dateFormat(optionKey() ? 2 : 1)); }));
    add("InsertPageBreak", C::does([](docWindow &d) { insertCode(d, QStringLiteral("<N>")); }));
    add("InsertCenterTag", C::does([](docWindow &d) { insertCode(d, QStringLiteral("<C>")); }));
    add("ConvertSmartQuotes", C::does([](docWindow &d) { convertSmartQuotes(d); }));
    add("ConvertDumbQuotes", C::does([](docWindow &d) { convertDumbQuotes(d); }));
    // The second string must equal a kind known to planConversion, letter for letter. Any other
    // gives an empty plan, and the text stays as it is.
    conversion("ConvertIndent", "indent");
    conversion("ConvertUnindent", "unindent");
    conversion("ConvertFormParagraphs", "form paragraphs");
    conversion("ConvertReturnstoDoubleReturns", "return");
    conversion("ConvertDoubleReturnstoReturn", "double return");
    conversion("ConvertLineFeedstoReturns", "line feed");
    conversion("ConvertSpaceRuns", "space runs");
    conversion("ConvertRemoveEmailQuotes", "email quotes");
    conversion("ConvertStripHTML", "strip HTML");
    conversion("ConvertStripLineFeeds", "line feed delete");
    add("CaseItem", C::does([](docWindow &d, int i) { doCase(d, i); }));
    add("ParagraphItem", C::does([](docWindow &d, int i) {
            // doParagraph takes no snapshot of its own, so it has to be taken here, before the
            // text changes.
            saveUndo(d);
            doParagraph(d, i);
        }));
    add("UtilitiesMarkasHTML", C::does([](docWindow &d) { markAsHTML(d); }));
    add("UtilitiesSpeakText", C::does([](docWindow &d) { speakText(d); }));
    add("UtilitiesLookupDefinition", C::does([](docWindow &d) { lookupDef(d.wpText->SelText()); }));
    add("UtilitiesLookupSynonym", C::does([](docWindow &d) { lookupSyn(d.wpText->SelText()); }));
    commands.addEnablingStep(enableEditingItems);
}

} // namespace Editing
