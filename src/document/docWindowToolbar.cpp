// The toolbar items of the document window: their set-up, info-line sentences and actions.

#include "src/document/docWindow.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/DocumentCommands.h"
#include "src/shared/ColorList.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ThemeRows.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/ThemeIcons.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/menus/MenuItem.h"

namespace {

// One button's fixed look, filled by position in the Open handlers and in kStyleButtons, so moving
// a field means changing each of those lists. setUp reads the strings as Latin-1, and a character
// outside that set would come out wrong.
struct ItemLook {
    const char *caption;
    const char *icon;
    const char *iconMask;
    const char *helpTag;
    // The numbers run from 1 for Save to 17 for Color without a gap: the separators take 4, 7 and
    // 12 directly, the style buttons 13 to 16. An item put in between means renumbering those
    // after it.
    int itemIndex;
    // The freedesktop name of the desktop icon theme's icon for the item; the drawn icon stands
    // in where the theme has none.
    const char *themeIcon;
};

// Gives the item its drawn icon first, swaps in the desktop theme's where it can, then sets the
// texts and the index. Menu rows and isOn are not touched; the Open handlers add them after this
// call.
void setUp(OVToolbarItem &item, const ItemLook &look)
{
    item.icon = Picture::fromResource(QString::fromLatin1(look.icon));
    item.iconMask = Picture::fromResource(QString::fromLatin1(look.iconMask));
    // The drawn icon must have loaded, because its width and height are the size asked of the
    // theme. hasAll is asked about the toolbar's whole list before this one icon is looked up;
    // when it says no, the drawn icon stays.
    if (item.icon && ThemeIcons::hasAll(ThemeRows::toolbar())) {
        if (std::optional<ThemeIcons::Icon> theme = ThemeIcons::find(
                QString::fromLatin1(look.themeIcon), item.icon->Width(), item.icon->Height(), Picture::screenRatio())) {
            // Picture and mask change together, since a theme picture with the drawn icon's mask
            // would be cut to the wrong shape. When find returns nothing, both drawn pictures
            // stay.
            item.icon = theme->picture;
            item.iconMask = theme->mask;
        }
    }
    // Read once, at set-up; nothing here updates it if the main screen's depth changes later.
    item.iconDepth = ToolbarSupport::mainScreenDepth();
    item.caption = QString::fromLatin1(look.caption);
    item.setHelpTag(QString::fromLatin1(look.helpTag));
    item.itemIndex = look.itemIndex;
}

// Adds the rows in the order given, after whatever the menu already holds. It never clears the
// menu, so a second call for the same button would repeat the rows.
void appendRows(OVToolbarMenuButton &button, const QStringList &rows)
{
    for (const QString &row : rows)
        button.menu->Append(std::make_shared<MenuItem>(row));
}

// Indexed by the position in the Button array, not by itemIndex: Button[1] is Bold, whose
// itemIndex is 14. kStyleSentences and the isOn cases in Button_Open rely on the same order.
const ItemLook kStyleButtons[4] = {
    {"Plain", "o1icon", "o1iconmask", "Remove styling from selected text.", 13, "format-text-clear"},
    {"Bold", "o2icon", "o2iconmask", "Makes the selected text bold.", 14, "format-text-bold"},
    {"Italic", "o3icon", "o3iconmask", "Makes the selected text italic.", 15, "format-text-italic"},
    {"Underline", "o4icon", "o4iconmask", "Underlines the selected text.", 16, "format-text-underline"},
};

// Info-line sentences, parallel to kStyleButtons. They are separate from the help tags there, so a
// change of wording has to be made in both tables.
const char *const kStyleSentences[4] = {
    "Plain. Turns off all text formatting (bold, italic, underline).",
    "Bold. Makes selected text bold.",
    "Italic. Makes selected text italic.",
    "Underline. Underlines selected text.",
};

} // namespace

// Ties the items' events to their handlers. Open, MouseEnter and MouseExit go to this window's
// methods below, while the part events name a subsystem, such as printing or editing, and the
// handler that takes the user's choice. Only Save and Open have their Action handled by this
// window.
void docWindow::connectToolbarEvents()
{
    ON_EVENT(saveButton, MouseExit);
    ON_EVENT(saveButton, MouseEnter);
    ON_EVENT(saveButton, Open);
    ON_EVENT(saveButton, Action);
    // This button has no MouseEnter or MouseExit, so it shows no info-line sentence; its help tag
    // is its only explanation.
    ON_EVENT(openButton, Open);
    ON_EVENT(openButton, Action);
    ON_EVENT(separatorButton1, Open);
    ON_EVENT(printButton, MouseExit);
    ON_EVENT(printButton, MouseEnter);
    ON_EVENT(printButton, Open);
    ON_PART_EVENT(printing, printButton, Action, printButton_Action);
    ON_EVENT(CaseButton, MouseExit);
    ON_EVENT(CaseButton, MouseEnter);
    ON_EVENT(CaseButton, Open);
    ON_PART_EVENT(editing, CaseButton, Change, CaseButton_Change);
    ON_EVENT(bulletButton, MouseExit);
    ON_EVENT(bulletButton, MouseEnter);
    ON_EVENT(bulletButton, Open);
    ON_PART_EVENT(editing, bulletButton, Change, bulletButton_Change);
    ON_EVENT(infoButton, MouseEnter);
    ON_EVENT(infoButton, MouseExit);
    ON_EVENT(infoButton, Open);
    ON_PART_EVENT(statistics, infoButton, Action, infoButton_Action);
    ON_EVENT(findButton, MouseExit);
    ON_EVENT(findButton, MouseEnter);
    ON_EVENT(findButton, Open);
    ON_PART_EVENT(findmarks, findButton, Action, findButton_Action);
    ON_EVENT(bookmarkButton, MouseExit);
    ON_EVENT(bookmarkButton, MouseEnter);
    ON_EVENT(bookmarkButton, Open);
    ON_PART_EVENT(findmarks, bookmarkButton, Change, bookmarkButton_Change);
    ON_EVENT(glossaryButton, MouseExit);
    ON_EVENT(glossaryButton, MouseEnter);
    ON_EVENT(glossaryButton, Open);
    ON_PART_EVENT(findmarks, glossaryButton, Change, glossaryButton_Change);
    ON_EVENT(separatorButton2, Open);
    ON_EVENT(separatorButton3, Open);
    // The bound matches the four entries of kStyleButtons and kStyleSentences. A fifth style
    // button needs this loop, both tables and the range checks in Button_Open and
    // Button_MouseEnter changed together.
    for (int i = 0; i <= 3; ++i) {
        ON_ARRAY_EVENT(Button, i, MouseExit);
        ON_ARRAY_EVENT(Button, i, MouseEnter);
        ON_ARRAY_EVENT(Button, i, Open);
        ON_PART_ARRAY_EVENT(editing, Button, i, Action, Button_Action);
    }
    ON_EVENT(colorButton, MouseExit);
    ON_EVENT(colorButton, MouseEnter);
    ON_EVENT(colorButton, Open);
    ON_PART_EVENT(editing, colorButton, Change, colorButton_Change);
}

// --- Set-up

void docWindow::saveButton_Open()
{
    setUp(*saveButton, {"Save", "saveIcon", "saveIconMask", "Save the document", 1, "document-save"});
}

void docWindow::openButton_Open()
{
    setUp(*openButton, {"Open", "openIcon", "openIconMask", "Open a document", 2, "document-open"});
}

void docWindow::printButton_Open()
{
    setUp(*printButton, {"Print", "printIcon", "printIconMask", "Print a document", 3, "document-print"});
}

// A separator has no icon, caption or help tag, so it skips setUp and takes only its place: 4,
// between Print at 3 and Case at 5.
void docWindow::separatorButton1_Open() { separatorButton1->itemIndex = 4; }

void docWindow::CaseButton_Open()
{
    setUp(*CaseButton, {"Case", "capitalsIcon", "capitalsIconMask", "Change the selected text's case", 5, "format-text-uppercase"});
    appendRows(*CaseButton, {QStringLiteral("Uppercase"), QStringLiteral("Lowercase"), QStringLiteral("Wordcase"),
                             QStringLiteral("Sentencecase")});
}

void docWindow::bulletButton_Open()
{
    setUp(*bulletButton, {"Paragraph", "bulletsIcon", "bulletsIconMask", "Bullets, number, or sort paragraphs", 6, "format-list-unordered"});
    appendRows(*bulletButton, {QStringLiteral("Bullet Paragraphs"), QStringLiteral("Number Paragraphs"),
                               QStringLiteral("Sort Paragraphs"), QStringLiteral("Reverse Sort Paragraphs")});
}

void docWindow::separatorButton2_Open() { separatorButton2->itemIndex = 7; }

void docWindow::infoButton_Open()
{
    setUp(*infoButton, {"Statistics", "statsIcon", "statsIconMask", "Statistics about the document", 8, "document-properties"});
}

void docWindow::findButton_Open()
{
    setUp(*findButton, {"Find", "findIcon", "findIconMask", "Find text in the document", 9, "edit-find"});
}

void docWindow::bookmarkButton_Open()
{
    setUp(*bookmarkButton, {"Bookmarks", "bookmarkIcon", "bookmarkIconMask", "Menu of document bookmarks", 10, "bookmark-new"});
    // The look is set first and the findmarks part runs second, so setUp cannot overwrite what
    // that part changes on the button. glossaryButton_Open keeps the same order.
    documentCommands().findmarks().bookmarkButton_Open(*this);
}

void docWindow::glossaryButton_Open()
{
    setUp(*glossaryButton, {"Glossary", "glossaryIcon", "glossaryIconMask", "Menu of glossary items", 11, "accessories-dictionary"});
    documentCommands().findmarks().glossaryButton_Open(*this);
}

void docWindow::separatorButton3_Open() { separatorButton3->itemIndex = 12; }

// Sets up one style button. The isOn callbacks read wpText each time they are called, so they
// follow the current selection and answer false while there is no text field. Plain gets no
// callback. They capture this window and must not be called after it is gone.
void docWindow::Button_Open(int index)
{
    if (index < 0 || index > 3)
        return;
    setUp(*Button[index], kStyleButtons[index]);
    // Bold, Italic and Underline are on while the whole selection is.
    if (index == 1)
        Button[index]->isOn = [this] { return wpText && wpText->SelBold(); };
    else if (index == 2)
        Button[index]->isOn = [this] { return wpText && wpText->SelItalic(); };
    else if (index == 3)
        Button[index]->isOn = [this] { return wpText && wpText->SelUnderline(); };
}

void docWindow::colorButton_Open()
{
    setUp(*colorButton, {"Color", "textColorIcon", "textColorIconMask", "Color of selected text", 17, "format-text-color"});
    // N named colours, then "Custom Color": a row's index is its colour index.
    const int named = int(GlobalsModule::gColorByName.Count());
    // The bound is inclusive to make room for the extra row: with 3 named colours, i runs from 0
    // to 3, and row 3 is the custom one.
    for (int i = 0; i <= named; ++i)
        colorButton->menu->Append(std::make_shared<MenuItem>(GlobalsModule::returnColorName(i)));
}

// --- Info-line sentences

void docWindow::saveButton_MouseEnter() { drawHoverHelp(*saveButton, QStringLiteral("Click to save the document.")); }
// Passes an empty text to drawInfo in place of the sentence from MouseEnter, as the other
// MouseExit handlers here do.
void docWindow::saveButton_MouseExit() { drawInfo(QString()); }

void docWindow::printButton_MouseEnter()
{
    // The braced key name is handed to drawHoverHelp as it stands; nothing here replaces it, so
    // its spelling must be kept.
    drawHoverHelp(*printButton,
                  QStringLiteral("Click to print current section. {OptionClick} to print multiple sections."));
}
void docWindow::printButton_MouseExit() { drawInfo(QString()); }

void docWindow::CaseButton_MouseEnter()
{
    drawHoverHelp(*CaseButton,
                  QStringLiteral("Converts selection to upper or lowercase, or capitalizes each word or sentence."));
}
void docWindow::CaseButton_MouseExit() { drawInfo(QString()); }

void docWindow::bulletButton_MouseEnter()
{
    drawHoverHelp(*bulletButton, QStringLiteral("Sorts or adds bullets or numbers to the selected paragraphs."));
}
void docWindow::bulletButton_MouseExit() { drawInfo(QString()); }

void docWindow::infoButton_MouseEnter()
{
    drawHoverHelp(*infoButton,
                  QStringLiteral("Displays word count and other stats. {OptionClick} for stats for All Sections."));
}
void docWindow::infoButton_MouseExit() { drawInfo(QString()); }

void docWindow::findButton_MouseEnter()
{
    drawHoverHelp(*findButton, QStringLiteral("Find and Replace. {OptionClick} for Find/Replace again."));
}
void docWindow::findButton_MouseExit() { drawInfo(QString()); }

void docWindow::bookmarkButton_MouseEnter()
{
    // One entry is not enough: sizes 0 and 1 both give the disabled sentence, and 2 is the first
    // to give the other.
    if (namedBookmarks.size() > 1)
        drawHoverHelp(*bookmarkButton, QStringLiteral("Bookmark menu. Choose a bookmark to jump to its location."));
    else
        drawHoverHelp(*bookmarkButton, QStringLiteral(
            "Bookmark menu. Lets you jump to memorized locations. Disabled because no bookmarks have been saved."));
}
void docWindow::bookmarkButton_MouseExit() { drawInfo(QString()); }

void docWindow::glossaryButton_MouseEnter()
{
    // Asks the button itself rather than counting glossary items, so the sentence agrees with the
    // state the user sees.
    if (glossaryButton->Enabled())
        drawHoverHelp(*glossaryButton, QStringLiteral(
            "Glossary menu. Inserts saved bits of text. Customize with the 'Edit Glossary Items' command. Execute "
            "via menu or {Command}+{Option}+number key, or type its name and press {Command}+Tab."));
    else
        drawHoverHelp(*glossaryButton,
                      QStringLiteral("Glossary menu. Disabled because you don't have any glossary items. Choose "
                                     "'Edit Glossary Items' on the Utilities menu."));
}
void docWindow::glossaryButton_MouseExit() { drawInfo(QString()); }

void docWindow::Button_MouseEnter(int index)
{
    if (index >= 0 && index <= 3)
        drawHoverHelp(*Button[index], QString::fromLatin1(kStyleSentences[index]));
}
void docWindow::Button_MouseExit(int) { drawInfo(QString()); }

void docWindow::colorButton_MouseEnter()
{
    // Runs before the sentence is drawn, so that the sentence comes after whatever the update
    // changes.
    updateDisplay();
    drawHoverHelp(*colorButton,
                  QStringLiteral("Use this menu to choose a text color. Select \"Custom Color\" for more choices."));
}
void docWindow::colorButton_MouseExit() { drawInfo(QString()); }

// --- Actions

void docWindow::saveButton_Action()
{
    // Makes the same choice as _FileSave_Action, but a click here does not pass through the undo
    // step that AddMenuHandlers puts around menu commands. With a document whose file has
    // disappeared, doFileSave shows a message and writes nothing.
    if (!document)
        doSaveAs();
    else
        doFileSave(document);
}

void docWindow::openButton_Action()
{
    // Without a current application object the click does nothing.
    if (ApplicationServices *application = ApplicationServices::current())
        application->chooseAndOpenFile();
}

// The bar itself moves the window's other controls when it hides or shows.
void docWindow::ToolbarCanvas_ToolbarHidden(bool /*hidden*/, int /*height*/) {}
