#pragma once

#include "src/document/SaveKind.h"
#include "src/document/records/AttributesClass.h"
#include "src/document/records/HTMLPrefsClass.h"
#include "src/document/records/TextClass.h"
#include "src/document/records/docPrintingClass.h"
#include "src/document/records/pSnippetClass.h"
#include "src/document/records/styleClass.h"
#include "src/document/UndoHistory.h"

#include "platform/files/FolderItem.h"
#include "platform/text/StyledText.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Canvas;
class DragItem;
class EFSpellingClass;
class EditWindow;
class FullScreenPage;
class Graphics;
class ListBox;
class MenuItem;
class OVToolbarButton;
class OVToolbarController;
class OVToolbarEndcap;
class OVToolbarMenuButton;
class OVToolbarSeparator;
class RtfEditField;
class Separator;
class Timer;
class canvasIconClass;
class myEditClass;

// One open document: the window and, in its own fields, the whole document model (sections,
// stylesheet, header and footer, print and HTML settings, bookmarks, undo history, changed flag
// and file). Other subsystems reach a document through a docWindow reference (gCurrentDoc, the
// text area's owner, a view window's owner) and read and write its fields directly.
//
// Making the object runs the field initialisers and the layout (the 30 controls in their fixed
// order, their settings and handler connections); open() then raises the controls' and the
// window's Open events. The creating code fills the document only after that.
//
// Operations that other subsystems define on a document (section commands, edits, counts, ...)
// are free functions in those subsystems' namespaces, taking the window (Sections::addTopic,
// Editing::doUndo). The handlers of the controls are members, but for those whose behaviour
// belongs to another subsystem: the layout connects these to that subsystem's part
// (DocumentParts.h), so this library knows no subsystem above it.
class docWindow : public Window {
public:
    docWindow();
    ~docWindow() override;

    // --- Fields, in declared order.
    QString theDate;                      // the short date last drawn in the date display
    bool theTextHasChanged = false;       // the changed flag; only textHasChanged touches it
    FolderItem document;                  // none until the document is first saved
    int typingTime = 0;                   // ticks of the last undo step begun, typing key or non-empty selection
    bool typingRun = false;               // the keys typed since the last step begun belong to it
    int oldColumn = 0;                    // divider position from the window's left edge, >= 122 once laid out
    int oldX = 0;
    QList<TextClass> theText{TextClass()}; // 1-based: list row r shows element r + 1
    int oldCategory = 0;                  // the section live in wpText; 0 for none and during a switch
    bool notFound = false;
    int replaceCount = 0;
    AttributesClass theAttributes;
    bool gToolbar = false;                // the toolbar is shown; stored in the document
    HeadFootPair docHeadFoot;             // 0 header, 1 footer; always exactly two slots
    QString exportKind;                   // "TEXT", "RTF", "COMBINE", "HTML" or "PRINT"
    QString theSectionRange;
    // The book's details the EPUB, DOCX and ODT exports write, asked at the first and kept. An empty
    // title: not yet asked (the author then starts as the account's full name).
    QString exportTitle;
    QString exportAuthor;
    QString exportLanguage;               // a BCP 47 tag ("en-GB")
    QString exportCover;                  // the EPUB's cover picture, a PNG or JPEG file's path; empty: none
    QString exportContact;                // the manuscript's contact block, lines by LF
    QString exportIdentifier;             // the publication's stable identifier ("urn:uuid:..."); empty: none yet
    bool pressed = false;
    bool dragging = false;
    QStringList namedBookmarks{QString()}; // 1-based
    bool doingUndo = false;
    std::optional<docPrintingClass> docPrint;
    int theOriginalDragSection = 0;
    int previousSection = -1;
    int lastSection = 0;
    bool listCollapsed = false;
    int clickTime = 0;
    int nestedCount = 0;
    bool dontSave = false;                // set by Revert: close without the save question
    std::optional<HTMLPrefsClass> HTMLPrefs;
    QList<styleClass> theStylesheet{styleClass()}; // 1-based
    bool backingUp = false;               // never set; read by the saver
    QString defaultStyle;
    int initialToolbarView = 0;
    bool OkayToDrawInfo = false;
    bool clipDragging = false;
    QString bufferedInfo;
    QString theCheckedFont;
    QString theError;                     // error text of the last save, empty on success
    double suspendInfoDraw = 0;           // ticks at which the last automatic backup started
    UndoHistory history;                  // the steps Undo and Redo take; it lives as long as the window

    // The view-only windows of this document's sections. A view window belongs to its document
    // window: closing and the italic marks of the list go by this list, never by titles.
    QList<WindowRef<EditWindow>> viewWindows;

    // --- Controls, in creation order.
    OVToolbarController *ToolbarCanvas = nullptr;
    ListBox *topicsList = nullptr;
    EFSpellingClass *wpText = nullptr;
    ::Separator *Separator1 = nullptr;
    RtfEditField *hiddenEdit = nullptr;
    myEditClass *hiddenEdit4 = nullptr;
    ControlArray<canvasIconClass> sectionCanvas;
    Canvas *moveBar = nullptr;
    OVToolbarButton *saveButton = nullptr;
    OVToolbarButton *openButton = nullptr;
    OVToolbarSeparator *separatorButton1 = nullptr;
    OVToolbarEndcap *endCap = nullptr;
    OVToolbarButton *printButton = nullptr;
    OVToolbarMenuButton *CaseButton = nullptr;
    OVToolbarMenuButton *bulletButton = nullptr;
    OVToolbarButton *infoButton = nullptr;
    OVToolbarButton *findButton = nullptr;
    OVToolbarMenuButton *bookmarkButton = nullptr;
    OVToolbarMenuButton *glossaryButton = nullptr;
    OVToolbarSeparator *separatorButton2 = nullptr;
    OVToolbarSeparator *separatorButton3 = nullptr;
    ControlArray<OVToolbarButton> Button;
    OVToolbarMenuButton *colorButton = nullptr;
    Canvas *timeDisplay = nullptr;
    Canvas *dateDisplay = nullptr;
    Canvas *infoDisplay = nullptr;
    Timer *clockTimer = nullptr;
    Timer *autosaveTimer = nullptr;
    Timer *AutoBackTimer = nullptr;
    Timer *statsTimer = nullptr;

    // --- Control event handlers.
    void ToolbarCanvas_ToolbarHidden(bool hidden, int height);
    void ToolbarCanvas_ViewChanged(int height);
    void wpText_Open();
    void timeDisplay_MouseExit();
    void timeDisplay_MouseEnter();
    void timeDisplay_Paint(Graphics &g);
    void dateDisplay_MouseExit();
    void dateDisplay_MouseEnter();
    void dateDisplay_Paint(Graphics &g);
    void infoDisplay_MouseExit();
    void infoDisplay_MouseEnter();
    void clockTimer_Action();
    void autosaveTimer_Action();
    void AutoBackTimer_Action();

    void saveButton_MouseExit();
    void saveButton_MouseEnter();
    void saveButton_Open();
    void saveButton_Action();
    void openButton_Open();
    void openButton_Action();
    void separatorButton1_Open();
    void printButton_MouseExit();
    void printButton_MouseEnter();
    void printButton_Open();
    void CaseButton_MouseExit();
    void CaseButton_MouseEnter();
    void CaseButton_Open();
    void bulletButton_MouseExit();
    void bulletButton_MouseEnter();
    void bulletButton_Open();
    void infoButton_MouseEnter();
    void infoButton_MouseExit();
    void infoButton_Open();
    void findButton_MouseExit();
    void findButton_MouseEnter();
    void findButton_Open();
    void bookmarkButton_MouseExit();
    void bookmarkButton_MouseEnter();
    void bookmarkButton_Open();
    void glossaryButton_MouseExit();
    void glossaryButton_MouseEnter();
    void glossaryButton_Open();
    void separatorButton2_Open();
    void separatorButton3_Open();
    void Button_MouseExit(int index);
    void Button_MouseEnter(int index);
    void Button_Open(int index);
    void colorButton_MouseExit();
    void colorButton_MouseEnter();
    void colorButton_Open();

    // --- Window events.
    void Event_Deactivate() override;
    void Event_Activate() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;
    bool Event_MouseDown(int x, int y) override;
    // Escape leaves the full-screen page.
    bool Event_KeyDown(const QString &key) override;
    bool Event_MenuBarWanted() override;
    void Event_Resized() override;
    void Event_Open() override;
    void Event_EnableMenuItems() override;

    // --- Menu handlers. AddMenuHandlers fills the window's table once, while the window is made:
    // the window's own commands below, then those the subsystems registered, each bound to this
    // window.
    void AddMenuHandlers();
    // The names in the window's table, in registration order.
    static QStringList menuHandlerNames();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileClose_Action();
    bool _FileRevert_Action();
    bool _FileMakeBackup_Action();
    bool _EditShowButtonbar_Action();
    bool _ToolbarIconText_Action();
    bool _ToolbarIconOnly_Action();
    bool _ToolbarTextOnly_Action();

    // --- The window's own services.
    void updateDisplay();
    void drawTime(const QString &text);
    void drawDate(const QString &text);
    void drawClocks();
    void drawInfo(const QString &text);
    // The help of the control pointed at, in the info line; where the line cuts it, the control's
    // tooltip holds it whole (else its own tooltip stands).
    void drawHoverHelp(Control &pointed, const QString &sentence);
    void doSaveAs();
    // True keeps the window open.
    bool doFileClose();
    void doFileSave(const FolderItem &file, SaveKind kind = SaveKind::Ordinary);
    void resetSaveTimer();
    void resetAutobackTimer();
    // Copies the document's file to its backup; the copy, or an empty item when none was made.
    FolderItem doAutoBackup();
    void suspendTimers(bool flag);
    void updateToolbar();
    void updateToolbar(int h);
    // For a window just made or loaded, before it is shown: shows the toolbar in the view stored
    // in ToolbarCanvas->view, or hides it, by gToolbar; lays the list and the text area out under
    // it; and lays the columns out at oldColumn.
    void applyStoredLayout();
    // A new document's window made wide enough for every toolbar item in the view shown and its
    // list column wide enough for all the section buttons (the caller fits it to the screen).
    void widenForToolbarAndSectionButtons();
    // The toolbar's state as the document formats read and set it: its view mode, hiding the bar
    // itself (neither gToolbar nor the other controls change), switching the view mode.
    int toolbarCanvasView() const;
    void toolbarCanvasHide(bool hidden);
    void toolbarCanvasChangeView(int view);
    void checkWindows();
    // Stores the text area's text, styles, selection and scroll position in the section shown;
    // the section subsystem does it (nothing happens before it registers).
    void textHasChanged(bool changed);
    bool textHasChanged() const;
    void saveTheFile(const FolderItem &file, SaveKind kind = SaveKind::Ordinary);

    // The text drawn last into each display (what a paint of the display shows).
    QString infoText() const { return infoText_; }
    QString timeText() const { return timeText_; }
    QString dateText() const { return dateText_; }

    void updateFontMenu(const QString &fontName);

    // --- The full-screen page (FullScreenPage.h): the window's own state, which no document
    // stores. Entering makes the window full screen; leaving puts it back as it stood.
    bool isFullScreenPage() const { return bool(fullScreenPage_); }
    void setFullScreenPage(bool on);
    bool fullScreenPanelsShown() const;
    // The panels of the page shown or put aside by key; nothing outside the page.
    void showFullScreenPanels(bool shown);

private:
    void drawDisplay(Canvas *display, const QString &text, int wrapWidth, bool shorten);
    void paintClocks(Canvas *display, Graphics &g);
    void createControls();
    void connectToolbarEvents();
    // Another open document window that holds this file, or nullptr.
    docWindow *otherWindowHolding(const FolderItem &file) const;

    std::unique_ptr<FullScreenPage> fullScreenPage_;
    Canvas *paintingDisplay_ = nullptr;
    // The text and background colours each display was last drawn in: a change of the desktop's
    // palette draws it anew.
    QHash<const Canvas *, QPair<Color, Color>> displayColours_;
    // The tooltips the controls that show hover help had of their own.
    QHash<const Control *, QString> ownTooltips_;
    QString infoText_;
    QString timeText_;
    QString dateText_;
};
