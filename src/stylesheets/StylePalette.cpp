/*
 * Runs the floating palette that lists the current document's styles and lets the user apply,
 * create, edit, import or delete them. Row r of the list stands for theStylesheet[r + 1], because
 * element 0 is unused, and the handlers convert between the two. The document is fetched from
 * gCurrentDoc on each use and may be null, also after a modal dialog. New and edited styles travel
 * to the editor as a separate object in gStyle, and gDialogReturn says whether to keep them. The
 * palette's bounds live in gStylePalettePosition as left, top, width and height.
 */
#include "src/stylesheets/StyleGlobals.h"
#include "src/stylesheets/StylePalette.h"

#include "src/stylesheets/EditStyleDialog.h"
#include "src/stylesheets/Stylesheets.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "platform/core/Strings.h"
#include "src/editing/Editing.h"
#include "src/shared/AppState.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace {

const QString kNewStyle = QStringLiteral("New Style...");
const QString kEditStyle = QStringLiteral("Edit Style...");
const QString kImportStyles = QStringLiteral("Import Styles...");
const QString kDeleteStyle = QStringLiteral("Delete Style...");

// Field n (from 0) of gStylePalettePosition as a number; 0 when missing or not a number.
int positionField(int n)
{
    const QStringList fields = gStylePalettePosition.split(QLatin1Char(','));
    return n < fields.size() ? int(Val(fields.at(n))) : 0;
}

// A key of -1 means the style has none and is listed as a dash.
QString keyText(int fkey)
{
    return fkey == -1 ? QStringLiteral("-") : QString::number(fkey);
}

} // namespace

styleDialog &styleDialog::get() { return singleWindow<styleDialog>(); }

// Unlike get, this can return null, so a caller can close the palette without first creating one.
styleDialog *styleDialog::openInstance() { return openSingleWindow<styleDialog>(); }

styleDialog::styleDialog()
{
    applyLayout({.Title = QStringLiteral("Stylesheet Palette"), .Width = 193, .Height = 158, .MinWidth = 170,
                 .MinHeight = 150, .MaxWidth = 275, .MaxHeight = 32000, .Kind = WindowKind::FloatingPalette,
                 .Visible = false, .Resizeable = true, .CloseButton = true, .MinimizeButton = false});
    BevelButton *heading = add<BevelButton>(BevelButton1, {.Name = QStringLiteral("BevelButton1"), .Index = 0,
                                                           .Left = -1, .Top = -1, .Width = 140, .Height = 22,
                                                           .LockLeft = true, .LockTop = true, .LockRight = true});
    heading->setCaption(QStringLiteral("Style Name"));
    heading = add<BevelButton>(BevelButton1, {.Name = QStringLiteral("BevelButton1"), .Index = 1, .Left = 139,
                                              .Top = -1, .Width = 40, .Height = 22, .LockTop = true,
                                              .LockRight = true});
    heading->setCaption(QStringLiteral("Key"));
    triangleCanvas = add<Canvas>({.Name = QStringLiteral("triangleCanvas"), .Left = 179, .Top = -1, .Width = 15,
                                  .Height = 22, .LockTop = true, .LockRight = true});
    ON_EVENT(triangleCanvas, MouseDown);
    ON_EVENT(triangleCanvas, Paint);
    styleListBox = add<ListBox>({.Name = QStringLiteral("styleListBox"), .Left = -1, .Top = 21, .Width = 195,
                                 .Height = 100, .LockLeft = true, .LockTop = true, .LockRight = true,
                                 .LockBottom = true});
    styleListBox->setColumnCount(3);
    // Column 0 gets no text; loadStyles puts the style's name in column 1 and its key in column 2.
    styleListBox->setColumnWidths(QStringLiteral("30,75%,25"));
    styleListBox->setTextFont(QStringLiteral("Geneva"));
    styleListBox->setTextSize(10);
    // Each row reads by its style's name.
    Accessible::describeAsList(*styleListBox, 1);
    ON_EVENT(styleListBox, KeyDown);
    ON_EVENT(styleListBox, DoubleClick);
    ON_EVENT(styleListBox, Change);
    ON_EVENT(styleListBox, CellClick);
    ON_EVENT(styleListBox, ConstructContextualMenu);
    infoDisplay = add<Canvas>({.Name = QStringLiteral("infoDisplay"), .Left = 1, .Top = 123, .Width = 174,
                               .Height = 34, .LockLeft = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(infoDisplay, Paint);
}

void styleDialog::Event_Open()
{
    if (!gStylePalettePosition.isEmpty()) {
        // All four numbers are read before the first setter runs: moving or resizing the window
        // can lead to savePosition, which rewrites the very string that positionField splits.
        const int left = positionField(0), top = positionField(1), width = positionField(2),
                  height = positionField(3);
        setLeft(left);
        setTop(top);
        setWidth(width);
        setHeight(height);
    }
    if (ApplicationServices *app = ApplicationServices::current())
        app->adjustWindowSize(*this);
    // Stylesheets::sortStyles reloads the list only while this flag is set.
    gStylePaletteOpen = true;
    loadStyles();
}

void styleDialog::loadStyles()
{
    // Emptied before the document is looked up, so that with no current document the palette shows
    // no rows rather than the previous document's styles.
    styleListBox->DeleteAllRows();
    docWindow *doc = gCurrentDoc.get();
    if (!doc)
        return;
    for (int i = 1; i < doc->theStylesheet.size(); ++i) {
        const styleClass &style = doc->theStylesheet[i];
        styleListBox->AddRow(QString());
        const int row = styleListBox->LastIndex();
        styleListBox->setCellUnderline(row, 1, false);
        styleListBox->setRowPicture(row, iStylePict);
        styleListBox->setCell(row, 1, style.name);
        styleListBox->setCell(row, 2, keyText(style.fkey));
        // The underline marks the document's default style, found by name without regard to letter
        // case.
        if (style.name.compare(doc->defaultStyle, Qt::CaseInsensitive) == 0)
            styleListBox->setCellUnderline(row, 1, true);
    }
    Accessible::update(*styleListBox);
}

// Builds the menu afresh from the present state: without a document it is empty, and Edit and
// Delete appear only while a row is selected. The click handlers reach it through createMenu.
std::shared_ptr<MenuItem> styleDialog::commandMenu() const
{
    auto menu = std::make_shared<MenuItem>();
    if (!gCurrentDoc.get())
        return menu;
    const bool selected = styleListBox->ListIndex() >= 0;
    menu->Append(std::make_shared<MenuItem>(kNewStyle));
    if (selected)
        menu->Append(std::make_shared<MenuItem>(kEditStyle));
    menu->Append(std::make_shared<MenuItem>(QStringLiteral("-")));
    menu->Append(std::make_shared<MenuItem>(kImportStyles));
    if (selected) {
        menu->Append(std::make_shared<MenuItem>(QStringLiteral("-")));
        menu->Append(std::make_shared<MenuItem>(kDeleteStyle));
    }
    return menu;
}

void styleDialog::createMenu()
{
    if (!gCurrentDoc.get())
        return;
    const std::shared_ptr<MenuItem> menu = commandMenu();
    // PopUp gives null when nothing is chosen. Otherwise the item's text is passed on as the
    // command.
    if (const std::shared_ptr<MenuItem> chosen = menu->PopUp())
        ContextualMenu1_Action(chosen->Text());
}

// Commands are told apart by their text, so the constants at the top serve as both label and
// identifier; the menu and this method must go on using the same ones.
void styleDialog::ContextualMenu1_Action(const QString &item)
{
    if (item == kNewStyle) {
        newStyle();
    } else if (item == kEditStyle) {
        editItem();
    } else if (item == kImportStyles) {
        // Raised and lowered here rather than inside importStyles, which returns early in several
        // places and would otherwise have to lower the flag at each of them.
        gDontHideStyle = true;
        importStyles();
        gDontHideStyle = false;
    } else if (item == kDeleteStyle) {
        deleteItem();
    }
}

QString styleDialog::returnStyleString(int index) const
{
    docWindow *doc = gCurrentDoc.get();
    // index is a list row, so the style sits one further on; no selection (-1) gives an empty
    // string.
    if (index < 0 || !doc || index + 1 >= doc->theStylesheet.size())
        return QString();
    const styleClass &style = doc->theStylesheet[index + 1];
    QString text = style.textFont + QStringLiteral(", ") + QString::number(style.textSize) + QStringLiteral(", ");
    if (style.bold)
        text += QStringLiteral("Bold, ");
    if (style.italic)
        text += QStringLiteral("Italic, ");
    if (style.underline)
        text += QStringLiteral("Underline");
    // Each part but Underline ends in a comma and a space. A plain style reads "Geneva, 12, " at
    // this point and becomes "Geneva, 12"; with Underline last there is no comma to remove.
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// Shortens text two characters at a time, from the original each time so that the dots do not pile
// up, until it fits in width. Ten characters become the first 8 plus "...", then 6 plus "...", and
// in the end "..." alone. The limit of 501 steps ends the loop even when "..." itself is too wide.
QString styleDialog::fitText(Graphics &g, const QString &text, int width)
{
    const int length = int(text.size());
    QString fitted = text;
    for (int k = 1; k <= 501 && width < int(g.StringWidth(fitted)); ++k) {
        const int keep = length - 2 * k;
        fitted = keep > 0 ? text.left(keep) + QStringLiteral("...") : QStringLiteral("...");
    }
    return fitted;
}

void styleDialog::drawInfo(Graphics &g, int index)
{
    // Cleared before the checks, so the strip goes blank when the palette is inactive or no style
    // is selected.
    g.ClearRect(0, 0, g.Width(), g.Height());
    docWindow *doc = gCurrentDoc.get();
    if (!isActive || index < 0 || !doc || index + 1 >= doc->theStylesheet.size())
        return;
    const QString description = returnStyleString(index);
    const styleClass &style = doc->theStylesheet[index + 1];
    // Font, size and styling are set before fitText, which measures with the graphics' current
    // settings. The description is thus drawn in the look it describes.
    g.setTextFont(style.textFont);
    g.setTextSize(style.textSize);
    g.setForeColor(style.textColor);
    g.setBold(style.bold);
    g.setItalic(style.italic);
    g.setUnderline(style.underline);
    const QString fitted = fitText(g, description, g.Width());
    g.DrawString(fitted, 0, g.Height() - 4, g.Width());
}

void styleDialog::drawInfo(int)
{
    // The strip paints itself from the list's selection.
    infoDisplay->Refresh();
}

void styleDialog::infoDisplay_Paint(Graphics &g)
{
    drawInfo(g, styleListBox->ListIndex());
}

void styleDialog::triangleCanvas_Paint(Graphics &g)
{
    if (!iRightTriangle)
        return;
    // Centred vertically: a picture 12 high in a canvas 22 high starts at 5.
    g.DrawPicture(iRightTriangle, -2, (triangleCanvas->Height() - iRightTriangle->Height()) / 2);
}

bool styleDialog::triangleCanvas_MouseDown(int, int)
{
    createMenu();
    return false;
}

bool styleDialog::styleListBox_CellClick(int, int, int, int)
{
    // A Control-click is a contextual click: the menu for the row selected before it.
    if (!Keyboard::AsyncControlKey())
        return false;
    createMenu();
    return true;
}

bool styleDialog::styleListBox_ConstructContextualMenu(MenuItem &, int, int)
{
    // The menu passed in is left as it is; createMenu pops up one of its own and runs the chosen
    // command itself.
    createMenu();
    return false;
}

bool styleDialog::styleListBox_KeyDown(const QString &key)
{
    // Character 8 is Backspace. It matches neither test below, so the method still returns false
    // after the deletion.
    if (styleListBox->ListIndex() >= 0 && key == QString(QChar(8)))
        deleteItem();
    // Return applies the chosen style, as a double-click does; Escape gives the keyboard back to
    // the document's text.
    if (key == QString(QChar(::KeyCode::Return)) || key == QString(QChar(::KeyCode::Enter))) {
        if (styleListBox->ListIndex() >= 0)
            applyStyle(styleListBox->ListIndex() + 1);
        // Return and Enter are reported as handled even when no row is selected.
        return true;
    }
    if (key == QString(QChar(::KeyCode::Escape))) {
        if (docWindow *doc = gCurrentDoc.get()) {
            doc->Activate();
            doc->wpText->SetFocus();
        }
        return true;
    }
    return false;
}

void styleDialog::styleListBox_DoubleClick()
{
    if (!gCurrentDoc.get())
        return;
    // With Option held a double-click edits the style instead of applying it.
    if (Keyboard::AsyncOptionClick()) {
        if (styleListBox->ListIndex() >= 0)
            editItem();
        return;
    }
    applyStyle(styleListBox->ListIndex() + 1);
}

void styleDialog::styleListBox_Change()
{
    drawInfo(styleListBox->ListIndex());
}

// index counts from 1, as in theStylesheet; callers holding a list row add 1 first.
void styleDialog::applyStyle(int index)
{
    if (docWindow *doc = gCurrentDoc.get())
        Editing::applyStyle(*doc, index);
}

void styleDialog::sortStyles()
{
    if (docWindow *doc = gCurrentDoc.get())
        Stylesheets::sortStyles(*doc);
    // Always ends with a fresh list, also when the sort had no palette to reload.
    loadStyles();
}

// Without a document there are no names to clash with, so name comes back unchanged.
QString styleDialog::returnValidName(const QString &name) const
{
    docWindow *doc = gCurrentDoc.get();
    return doc ? Stylesheets::returnValidName(*doc, name) : name;
}

QString styleDialog::returnfKeyList(int index) const
{
    docWindow *doc = gCurrentDoc.get();
    return doc ? Stylesheets::returnfKeyList(*doc, index) : QString();
}

// index is a place in theStylesheet, not a list row. editItem passes the edited style's own place;
// newStyle passes the unused 0, as its style has no place yet.
QString styleDialog::returnNamesList(int index) const
{
    docWindow *doc = gCurrentDoc.get();
    return doc ? Stylesheets::returnNamesList(*doc, index) : QString();
}

// Takes the selected style out of the list and the stylesheet, then out of the text. The question
// is skipped while Option is held.
void styleDialog::deleteItem()
{
    docWindow *doc = gCurrentDoc.get();
    const int row = styleListBox->ListIndex();
    if (!doc || row < 0 || row + 1 >= doc->theStylesheet.size())
        return;
    if (Keyboard::AsyncOptionKey()) {
        gTheResult = QStringLiteral("OK");
    } else {
        ConfirmDialog &confirm = ConfirmDialog::get();
        confirm.question->setText(Stylesheets::deleteQuestion(doc->theStylesheet[row + 1].name));
        // Emptied first, so that an "OK" left from an earlier question cannot confirm this one if
        // the dialog closes without an answer.
        gTheResult = QString();
        gDontHideStyle = true;
        confirm.ShowModalWithin(*this);
        gDontHideStyle = false;
    }
    // The question may have outlived the document.
    doc = gCurrentDoc.get();
    // Document and row are checked again, since either may no longer be there once the dialog has
    // closed.
    if (gTheResult != QLatin1String("OK") || !doc || row + 1 >= doc->theStylesheet.size())
        return;
    // The text in the style keeps its look and is in no style; Undo brings the style back with
    // its text in it.
    const QString name = doc->theStylesheet[row + 1].name;
    // The step is opened before the first change and lasts to the end of the method, so it spans
    // the removal and the change to the text. The name was copied beforehand because dropStyle
    // needs it after the style is gone.
    UndoHistory::Step step(*doc, QStringLiteral("Delete Style"));
    styleListBox->RemoveRow(row);
    doc->theStylesheet.removeAt(row + 1);
    // dropStyle changes the stored records, so the section on show is reloaded, but only if a run
    // was changed.
    if (Stylesheets::dropStyle(*doc, name) > 0)
        Editing::reloadShownSection(*doc);
    doc->textHasChanged(true);
    doc->updateDisplay();
}

void styleDialog::editItem()
{
    docWindow *doc = gCurrentDoc.get();
    const int row = styleListBox->ListIndex();
    if (!doc || row < 0 || row + 1 >= doc->theStylesheet.size())
        return;
    const int i = row + 1;
    // The editor works on a copy, so the stylesheet entry keeps its values until they are copied
    // back after Save. gStyle and gDialogString must be set before editStyleDialog::get, because a
    // new editor reads both.
    gStyle = std::make_shared<styleClass>(doc->theStylesheet[i]);
    gDialogString = returnNamesList(i);
    gDontHideStyle = true;
    // The edit, the default style the editor sets itself and the restyle of the text are one
    // step of the document's history.
    WindowRef<docWindow> edited(doc);
    UndoHistory::Step step(*doc, QStringLiteral("Edit Style"));
    // A copy, not a reference: the entry is overwritten below, while the old name is still needed
    // to find the text and the old attributes to tell whether the look changed.
    const styleClass old = doc->theStylesheet[i];
    editStyleDialog &editor = editStyleDialog::get();
    // fKeyList must be filled before buildFkey, which leaves the digits in it out of the key menu.
    editor.fKeyList = returnfKeyList(i);
    editor.buildFkey();
    editor.offerRestyle(Stylesheets::textInStyle(*doc, old.name));
    editor.ShowModal();
    gDontHideStyle = false;
    const bool restyle = editor.restyleCheck->Value();
    doc = gCurrentDoc.get();
    // Cancel ends here with the entry unchanged, as does a document or entry that is gone by the
    // time the editor closes.
    if (!gDialogReturn || !doc || i >= doc->theStylesheet.size())
        return;
    styleClass &style = doc->theStylesheet[i];
    style.name = gStyle->name;
    style.textFont = gStyle->textFont;
    style.textSize = gStyle->textSize;
    style.textColor = gStyle->textColor;
    style.bold = gStyle->bold;
    style.italic = gStyle->italic;
    style.underline = gStyle->underline;
    style.fkey = gStyle->fkey;
    styleListBox->setCell(row, 1, style.name);
    styleListBox->setCell(row, 2, keyText(style.fkey));
    Accessible::update(*styleListBox);
    // The text in the style follows it, in every section: its new attributes when ticked, its new
    // name in any case.
    const bool newLook = restyle && !Stylesheets::sameAttributes(old, style);
    // The text is touched only if the current document is still the one the edit began in. The
    // name comparison heeds letter case, so changing "body" to "Body" also reaches the runs.
    // Renaming "Body" to "Text" with the tick off gives the runs the new name and leaves their
    // look alone.
    if (doc == edited.get() && (newLook || style.name != old.name)) {
        const styleClass now = style;
        const int changed = Stylesheets::restyleRuns(*doc, old.name, now, newLook);
        if (changed > 0)
            Editing::reloadShownSection(*doc);
    }
    doc->textHasChanged(true);
    doc->updateDisplay();
    sortStyles();
    styleListBox->setListIndex(row);
}

// Prepares a style in gStyle, lets the user edit it and appends it on Save. The document's
// stylesheet is not changed before that, so Cancel has nothing to take back.
void styleDialog::newStyle()
{
    docWindow *doc = gCurrentDoc.get();
    if (!doc)
        return;
    auto style = std::make_shared<styleClass>();
    const int row = styleListBox->ListIndex();
    // A selected style serves as the model: its attributes are copied and " Copy" is added to its
    // name. Its key is not copied, as a digit belongs to one style.
    if (row >= 0 && row + 1 < doc->theStylesheet.size()) {
        const styleClass &source = doc->theStylesheet[row + 1];
        style->name = source.name + QStringLiteral(" Copy");
        style->textFont = source.textFont;
        style->textSize = source.textSize;
        style->textColor = source.textColor;
        style->bold = source.bold;
        style->italic = source.italic;
        style->underline = source.underline;
    } else {
        style->name = QStringLiteral("Untitled Style");
        // With no model, the look comes from the selected text if a topic is open, otherwise from
        // the default font and size in black.
        if (doc->topicsList->ListIndex() >= 0) {
            style->textFont = doc->wpText->SelTextFont();
            style->textSize = doc->wpText->SelTextSize();
            style->textColor = doc->wpText->SelTextColor();
            style->bold = doc->wpText->SelBold();
            style->italic = doc->wpText->SelItalic();
            style->underline = doc->wpText->SelUnderline();
        } else {
            style->textFont = gDefaultFont;
            style->textSize = gDefaultSize;
            style->textColor = RGB(0, 0, 0);
        }
    }
    // Set, like gDialogString, before the editor is fetched, because a new editor reads them as it
    // is created.
    gStyle = style;
    gDialogString = returnNamesList(0);
    editStyleDialog &editor = editStyleDialog::get();
    QStringList keys;
    for (int k = 1; k < doc->theStylesheet.size(); ++k)
        keys.append(QString::number(doc->theStylesheet[k].fkey));
    // Joined with TABs (character 9), and in place before buildFkey reads it.
    editor.fKeyList = keys.join(QChar(9));
    editor.buildFkey();
    editor.offerRestyle(std::nullopt); // no text has a new style yet
    gDontHideStyle = true;
    editor.ShowModal();
    gDontHideStyle = false;
    doc = gCurrentDoc.get();
    if (!gDialogReturn || !doc)
        return;
    // A new style saves the key its menu shows: a digit another style holds shows "None".
    if (editor.fkeyPopup->ListIndex() < 2)
        gStyle->fkey = -1;
    // Appends a copy of the edited style; sortStyles then moves it to its place by name and
    // reloads the list.
    doc->theStylesheet.append(*gStyle);
    doc->textHasChanged(true);
    doc->updateDisplay();
    sortStyles();
    styleListBox->setListIndex(styleListBox->LastIndex());
}

void styleDialog::savePosition()
{
    // The order left, top, width, height must match the field numbers given to positionField:
    // "10,20,200,300" is a palette at 10, 20 that is 200 wide and 300 high.
    gStylePalettePosition = QStringList{QString::number(Left()), QString::number(Top()), QString::number(Width()),
                                        QString::number(Height())}
                                .join(QLatin1Char(','));
}

void styleDialog::Event_Moved()
{
    savePosition();
}

void styleDialog::Event_Resized()
{
    savePosition();
}

// Saves the bounds one last time. Quitting leaves gStylePaletteOpen as it is, while closing the
// palette by itself clears it.
bool styleDialog::Event_CancelClose(bool appQuitting)
{
    savePosition();
    if (!appQuitting)
        gStylePaletteOpen = false;
    return false;
}

namespace Stylesheets {

void showStylePalette()
{
    styleDialog &palette = styleDialog::get();
    // With no stored position, or with Option held, new bounds are worked out from the main screen
    // and stored, so the code below reads them in the same way as saved ones.
    if (gStylePalettePosition.isEmpty() || Keyboard::AsyncOptionKey()) {
        const Screen main(0);
        gStylePalettePosition = QStringList{QString::number(main.AvailableWidth() - palette.Width() - 5),
                                            QString::number(main.AvailableHeight() - palette.Height() - 25),
                                            QStringLiteral("200"), QStringLiteral("300")}
                                    .join(QLatin1Char(','));
    }
    // All four fields are read before setBounds is entered, so a position saved during the move
    // cannot mix with them.
    palette.setBounds(positionField(0), positionField(1), positionField(2), positionField(3));
    palette.Show();
}

void toggleStylePalette(docWindow &doc)
{
    if (gStylePaletteOpen) {
        gCurrentDoc = WindowRef<docWindow>();
        // Closing clears gStylePaletteOpen through Event_CancelClose. If the flag was set with no
        // palette open, it is cleared directly, so the next call can show the palette.
        if (styleDialog *palette = styleDialog::openInstance())
            palette->Close();
        else
            gStylePaletteOpen = false;
        return;
    }
    // Set before loadStyles, which takes the document to list from gCurrentDoc.
    gCurrentDoc = WindowRef<docWindow>(&doc);
    styleDialog::get().loadStyles();
    showStylePalette();
}

} // namespace Stylesheets
