/*
 * Builds the document window, wires its controls and carries it through opening, activation,
 * resizing and closing. The constructor sets the frame and creates the controls, and Event_Open
 * later resets the per-document state. Control events go either to methods of the window or to
 * parts reached through documentCommands(). An edit in wpText first reaches the undo history and
 * then marks the document changed. The global gCurrentDoc is set when a window opens or activates,
 * and closing clears it. While fullScreenPage_ holds a page, section changes and resizes lay that
 * page out again after the ordinary layout.
 */
#include "src/document/docWindow.h"

#include "src/document/DocumentCommands.h"
#include "src/document/DocumentEditing.h"
#include "src/document/FullScreenPage.h"
#include "src/document/RtfEditField.h"
#include "src/document/canvasIconClass.h"
#include "src/document/myEditClass.h"
#include "src/shared/AppState.h"
#include "src/shared/ApplicationServices.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SharedTables.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarEndcap.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Separator.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

// The toolbar's icons are compiled into this library.
static void initDocumentResources()
{
    // When a library is linked statically, the linker can drop the code that registers its Qt
    // resources; this call keeps it. The local static runs it once, however many windows are
    // created. The macro cannot be used inside a namespace, so it needs a file-level function like
    // this one.
    static const bool done = [] {
        Q_INIT_RESOURCE(document);
        return true;
    }();
    (void)done;
}

docWindow::docWindow()
{
    // Comes before any control is created, so the icons are registered by the time a toolbar item
    // could ask for one.
    initDocumentResources();
    applyLayout({.Title = QStringLiteral("Untitled"),
                 .Width = 630,
                 .Height = 439,
                 .MinWidth = 552,
                 .MinHeight = 200,
                 .MaxWidth = 32000,
                 .MaxHeight = 32000,
                 .Kind = WindowKind::Document,
                 .Visible = true,
                 .Resizeable = true,
                 .CloseButton = true,
                 .MinimizeButton = true});
    createControls();
    AddMenuHandlers();
}

// Defined here rather than inline because destroying the owned page needs FullScreenPage as a
// complete type, which this file includes.
docWindow::~docWindow() = default;

void docWindow::createControls()
{
    ToolbarCanvas = add<OVToolbarController>({.Name = QStringLiteral("ToolbarCanvas"), .Left = -1, .Top = 0,
                                              .Width = 630, .Height = 58, .LockLeft = true, .LockTop = true,
                                              .LockRight = true});
    ToolbarCanvas->IsHidden = false;
    ToolbarCanvas->showCM = false;
    ToolbarCanvas->blnInitial = false;
    ToolbarCanvas->ComplexWIndow = false;
    // ON_EVENT binds to a method of this window named after the control and the event, as with
    // ToolbarCanvas_ViewChanged below. ON_PART_EVENT instead names a command part, such as
    // sections, and the handler in it.
    ON_EVENT(ToolbarCanvas, ToolbarHidden);
    ON_EVENT(ToolbarCanvas, ViewChanged);

    // Locked at top and bottom, the list stretches with the window, while the section buttons
    // below it are locked to the bottom only and move. The list ends at 59 + 330 = 389 and the
    // buttons start at 397, so the gap of 8 stays the same at any height.
    topicsList = add<ListBox>({.Name = QStringLiteral("topicsList"), .Left = -1, .Top = 59, .Width = 140,
                               .Height = 330, .LockLeft = true, .LockTop = true, .LockBottom = true});
    topicsList->setColumnCount(1);
    topicsList->setHasHeading(false);
    topicsList->setSelectionType(ListBox::SelectionSingle);
    topicsList->setEnableDragReorder(true);
    topicsList->setEnableDrag(false);
    // A starting value only: Event_Open replaces it with the preference in gDisplayLines.
    topicsList->setGridLinesHorizontal(1);
    topicsList->setTextFont(QStringLiteral("Geneva"));
    topicsList->setTextSize(10);
    ON_PART_EVENT(sections, topicsList, MouseUp, topicsList_MouseUp);
    ON_PART_EVENT(sections, topicsList, Open, topicsList_Open);
    ON_PART_EVENT(sections, topicsList, MouseExit, topicsList_MouseExit);
    ON_PART_EVENT(sections, topicsList, MouseEnter, topicsList_MouseEnter);
    // A lambda rather than an event macro, because two things must happen in order: the section
    // change is handled first, so that the relayout measures the new section's text and not the
    // old one's.
    topicsList->onChange = [this] {
        documentCommands().sections().topicsList_Change(*this);
        // Another section shown: the full-screen column takes the measure of its body.
        if (fullScreenPage_)
            fullScreenPage_->relayout();
    };
    ON_PART_EVENT(sections, topicsList, MouseDown, topicsList_MouseDown);
    ON_PART_EVENT(sections, topicsList, CellTextPaint, topicsList_CellTextPaint);
    ON_PART_EVENT(sections, topicsList, DoubleClick, topicsList_DoubleClick);
    ON_PART_EVENT(sections, topicsList, MouseMove, topicsList_MouseMove);
    ON_PART_EVENT(sections, topicsList, ConstructContextualMenu, topicsList_ConstructContextualMenu);
    ON_PART_EVENT(sections, topicsList, DragReorderRows, topicsList_DragReorderRows);
    ON_PART_EVENT(sections, topicsList, DragRow, topicsList_DragRow);
    ON_PART_EVENT(sections, topicsList, DropObject, topicsList_DropObject);
    ON_PART_EVENT(sections, topicsList, ContextualMenuAction, topicsList_ContextualMenuAction);

    wpText = add<EFSpellingClass>({.Name = QStringLiteral("wpText"), .Left = 150, .Top = 58, .Width = 485,
                                   .Height = 362, .LockLeft = true, .LockTop = true, .LockRight = true,
                                   .LockBottom = true});
    wpText->setMultiLine(true);
    wpText->setStyled(true);
    wpText->setBorder(true);
    wpText->setScrollbarVertical(true);
    wpText->setAcceptTabs(true);
    wpText->setReadOnly(false);
    wpText->setLimitText(0);
    wpText->setTextColor(Color(0, 0, 0));
    wpText->setBackColor(Color(255, 255, 255));
    wpText->setTextFont(QStringLiteral("Monaco"));
    wpText->setTextSize(12);
    wpText->changed = false;
    // Runs before the edit is applied. saveUndo has to come first: it ends the step in progress
    // while the text is still as that step left it, and textHasChanged then flags the change to
    // come. During an undo saveUndo returns at once and records no step, but textHasChanged is
    // still called.
    wpText->onBeforeChange = [this](const QString &command) {
        Editing::saveUndo(*this, command);
        textHasChanged(true);
    };
    ON_PART_EVENT(editing, wpText, MouseEnter, wpText_MouseEnter);
    ON_PART_EVENT(editing, wpText, SelChange, wpText_SelChange);
    ON_PART_EVENT(editing, wpText, TextChange, wpText_TextChange);
    ON_EVENT(wpText, Open);
    ON_PART_EVENT(editing, wpText, KeyDown, wpText_KeyDown);
    ON_PART_EVENT(findmarks, wpText, MouseDown, wpText_MouseDown);
    ON_PART_EVENT(editing, wpText, ConstructContextualMenu, wpText_ConstructContextualMenu);
    ON_PART_EVENT(editing, wpText, ContextualMenuAction, wpText_ContextualMenuAction);

    Separator1 = add<::Separator>({.Name = QStringLiteral("Separator1"), .Left = -1, .Top = 420, .Width = 1000,
                                   .Height = 4, .LockLeft = true, .LockBottom = true});

    // The two hidden buffers lie above the content area and are anchored to the top only, so no
    // window size ever brings them into view.
    hiddenEdit = add<RtfEditField>({.Name = QStringLiteral("hiddenEdit"), .Left = 125, .Top = -90, .Width = 61,
                                    .Height = 32, .LockTop = true, .Visible = false});
    hiddenEdit4 = add<myEditClass>({.Name = QStringLiteral("hiddenEdit4"), .Left = 488, .Top = -96, .Width = 55,
                                    .Height = 32, .LockTop = true, .Visible = false});
    // The casts give both pointers one type, without which the braced list could not be looped
    // over. Font, size and colors repeat those of wpText above, so a change to its defaults
    // belongs here as well.
    for (EditField *buffer : {static_cast<EditField *>(hiddenEdit), static_cast<EditField *>(hiddenEdit4)}) {
        buffer->setMultiLine(true);
        buffer->setStyled(true);
        buffer->setTextFont(QStringLiteral("Monaco"));
        buffer->setTextSize(12);
        buffer->setTextColor(Color(0, 0, 0));
        buffer->setBackColor(Color(255, 255, 255));
    }
    hiddenEdit4->w = WindowRef<docWindow>(this);
    hiddenEdit4->changed = false;

    // Six buttons share one set of handlers, bound with their index. Each is 21 wide on a pitch of
    // 22, leaving one pixel between neighbors: button 0 starts at 3, button 5 at 3 + 22 * 5 = 113
    // and ends at 134, inside the list's right edge at 139.
    for (int i = 0; i <= 5; ++i) {
        canvasIconClass *button = add(sectionCanvas, {.Name = QStringLiteral("sectionCanvas"), .Index = i,
                                                      .Left = 3 + 22 * i, .Top = 397, .Width = 21, .Height = 22,
                                                      .LockLeft = true, .LockBottom = true});
        button->disabled = false;
        button->previouslyDisabled = false;
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, MouseExit, sectionCanvas_MouseExit);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, MouseEnter, sectionCanvas_MouseEnter);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, MouseDown, sectionCanvas_MouseDown);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, Open, sectionCanvas_Open);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, Paint, sectionCanvas_Paint);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, MouseDrag, sectionCanvas_MouseDrag);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, MouseUp, sectionCanvas_MouseUp);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, DropObject, sectionCanvas_DropObject);
        ON_PART_ARRAY_EVENT(sections, sectionCanvas, i, KeyDown, sectionCanvas_KeyDown);
    }

    // Covers the seam between list and text: the list ends at -1 + 140 = 139 and wpText starts at
    // 150, while the bar spans 139 to 151. Moving either edge in this layout means moving the bar
    // too.
    moveBar = add<Canvas>({.Name = QStringLiteral("moveBar"), .Left = 139, .Top = 59, .Width = 12, .Height = 362,
                           .LockLeft = true, .LockTop = true, .LockBottom = true});
    ON_PART_EVENT(sections, moveBar, MouseEnter, moveBar_MouseEnter);
    ON_PART_EVENT(sections, moveBar, MouseExit, moveBar_MouseExit);
    ON_PART_EVENT(sections, moveBar, MouseMove, moveBar_MouseMove);
    ON_PART_EVENT(sections, moveBar, MouseDown, moveBar_MouseDown);
    ON_PART_EVENT(sections, moveBar, Open, moveBar_Open);
    ON_PART_EVENT(sections, moveBar, Paint, moveBar_Paint);
    ON_PART_EVENT(sections, moveBar, MouseDrag, moveBar_MouseDrag);
    ON_PART_EVENT(sections, moveBar, MouseUp, moveBar_MouseUp);

    // Toolbar items: the bar orders and places them by itemIndex; these are their places before it
    // first lays them out.
    auto item = [](const char *name, int left, int top, int width) {
        // The name arrives as a pointer at run time, so it is converted with fromLatin1;
        // QStringLiteral accepts only a literal.
        return ControlSpec{.Name = QString::fromLatin1(name), .Left = left, .Top = top, .Width = width, .Height = 54};
    };
    saveButton = add<OVToolbarButton>(item("saveButton", 4, 1, 30));
    openButton = add<OVToolbarButton>(item("openButton", 35, 1, 30));
    separatorButton1 = add<OVToolbarSeparator>(item("separatorButton1", 105, 1, 14));
    endCap = add<OVToolbarEndcap>(item("endCap", 550, 2, 24));
    printButton = add<OVToolbarButton>(item("printButton", 68, 1, 30));
    CaseButton = add<OVToolbarMenuButton>(item("CaseButton", 125, 1, 30));
    bulletButton = add<OVToolbarMenuButton>(item("bulletButton", 157, 1, 30));
    infoButton = add<OVToolbarButton>(item("infoButton", 209, 1, 30));
    findButton = add<OVToolbarButton>(item("findButton", 240, 1, 30));
    bookmarkButton = add<OVToolbarMenuButton>(item("bookmarkButton", 271, 1, 30));
    glossaryButton = add<OVToolbarMenuButton>(item("glossaryButton", 300, 1, 30));
    separatorButton2 = add<OVToolbarSeparator>(item("separatorButton2", 191, 1, 14));
    separatorButton3 = add<OVToolbarSeparator>(item("separatorButton3", 334, 1, 14));
    // These four share one name and are told apart by Index, which must be set before add. They
    // start at 353, 387, 421 and 455; the last ends at 485, just short of colorButton at 488.
    for (int i = 0; i <= 3; ++i) {
        ControlSpec settings = item("Button", 353 + 34 * i, 1, 30);
        settings.Index = i;
        add(Button, settings);
    }
    colorButton = add<OVToolbarMenuButton>(item("colorButton", 488, 0, 30));
    connectToolbarEvents();

    timeDisplay = add<Canvas>({.Name = QStringLiteral("timeDisplay"), .Left = 547, .Top = 424, .Width = 65,
                               .Height = 16, .LockRight = true, .LockBottom = true});
    ON_EVENT(timeDisplay, MouseExit);
    ON_EVENT(timeDisplay, MouseEnter);
    ON_EVENT(timeDisplay, Paint);
    ON_PART_EVENT(editing, timeDisplay, MouseDown, timeDisplay_MouseDown);
    dateDisplay = add<Canvas>({.Name = QStringLiteral("dateDisplay"), .Left = 468, .Top = 424, .Width = 75,
                               .Height = 16, .LockRight = true, .LockBottom = true});
    ON_EVENT(dateDisplay, MouseExit);
    ON_EVENT(dateDisplay, MouseEnter);
    ON_EVENT(dateDisplay, Paint);
    ON_PART_EVENT(editing, dateDisplay, MouseDown, dateDisplay_MouseDown);
    // Locked on both sides, the info line takes up a change in width, while the clocks are locked
    // to the right only and keep their size. It ends at 3 + 450 = 453 and dateDisplay starts at
    // 468; in a window 100 wider these become 553 and 568, the same gap of 15.
    infoDisplay = add<Canvas>({.Name = QStringLiteral("infoDisplay"), .Left = 3, .Top = 424, .Width = 450,
                               .Height = 16, .LockLeft = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(infoDisplay, MouseExit);
    ON_EVENT(infoDisplay, MouseEnter);
    ON_PART_EVENT(statistics, infoDisplay, MouseDown, infoDisplay_MouseDown);
    // The info line reads as the window's status bar, the clocks as the texts they show.
    Accessible::describe(*infoDisplay, {.role = AccessibleDescription::Role::StatusBar,
                                        .name = [this] { return infoText_; },
                                        .description = [] { return QString(); }});
    // The name is a callback that reads timeText_ when called, so it gives the current time text
    // without a new description at every tick.
    Accessible::describe(*timeDisplay, {.role = AccessibleDescription::Role::Label,
                                        .name = [this] { return timeText_; },
                                        .description = [] { return QString(); }});
    Accessible::describe(*dateDisplay, {.role = AccessibleDescription::Role::Label,
                                        .name = [this] { return dateText_; },
                                        .description = [] { return QString(); }});

    auto timer = [this](const char *name, int period) {
        Timer *t = add<Timer>({.Name = QString::fromLatin1(name)});
        t->setPeriod(period);
        t->setMode(Timer::ModeMultiple);
        return t;
    };
    // This period is provisional: wpText_Open sets it to 1000 once the text area opens.
    clockTimer = timer("clockTimer", 60000);
    ON_EVENT(clockTimer, Action);
    autosaveTimer = timer("autosaveTimer", 60000);
    ON_EVENT(autosaveTimer, Action);
    AutoBackTimer = timer("AutoBackTimer", 600000);
    ON_EVENT(AutoBackTimer, Action);
    // Created in repeating mode, but Event_Open switches it off when gInfoDisplay is not set.
    statsTimer = timer("statsTimer", 2000);
    ON_PART_EVENT(statistics, statsTimer, Action, statsTimer_Action);
}

void docWindow::ToolbarCanvas_ViewChanged(int height)
{
    updateToolbar(height);
}

void docWindow::wpText_Open()
{
    // One reading serves both displays, so the date and the time cannot fall on different sides of
    // midnight.
    const Date now = Date::now();
    theDate = now.ShortDate();
    drawDate(theDate);
    drawTime(now.LongTime());
    clockTimer->setMode(Timer::ModeMultiple);
    clockTimer->setPeriod(1000);
    // Starts the typing clock that Editing::saveUndo stamps again whenever it begins a step.
    typingTime = int(Ticks());
}

// --- Window events

void docWindow::Event_Open()
{
    previousSection = -1;
    wpText->w = WindowRef<docWindow>(this);
    theAttributes = AttributesClass();
    resetSaveTimer();
    resetAutobackTimer();
    oldCategory = 0;
    topicsList->setListIndex(-1);
    gCurrentDoc = WindowRef<docWindow>(this);
    topicsList->setGridLinesHorizontal(gDisplayLines);
    statsTimer->setMode(gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
    setWidth(Width());
    documentCommands().sections().adjustColumns(*this, oldColumn);
    // Placed after the list and column setup, so that nothing done while opening leaves the new
    // window marked as changed.
    textHasChanged(false);
    updateFontMenu(wpText->SelTextFont());
    // A document not yet tied to a file has no path to list, so an untitled window adds nothing.
    if (document)
        addRecentFile(document.AbsolutePath());
    ToolbarCanvas->InitWithView(initialToolbarView);
}

void docWindow::Event_Activate()
{
    // Set ahead of the palette and menu updates, so that code they reach through the global finds
    // this window.
    gCurrentDoc = WindowRef<docWindow>(this);
    gDragClassItem.theDoc = WindowRef<docWindow>();
    updatePalettes(true);
    checkWindows();
    Menus::EnableMenuItems();
}

// Clears the drag's document here as on activation, so a reference left from a drag does not carry
// over to the next window. gCurrentDoc is left alone and still names this window until another one
// opens or activates, or this one closes.
void docWindow::Event_Deactivate()
{
    gDragClassItem.theDoc = WindowRef<docWindow>();
}

// The answer of doFileClose is returned unchanged. The quitting flag is ignored, so a quit takes
// the same path as closing a single window.
bool docWindow::Event_CancelClose(bool /*appQuitting*/)
{
    return doFileClose();
}

// The recent list is searched from index 1, so the entry at index 0 never counts as a match. While
// quitting, a path found at index 1 or later stays where it is; in an ordinary close the same path
// is passed to addRecentFile again.
void docWindow::Event_Close()
{
    // A closed document becomes the most recent; a quit, closing every window, adds the ones the
    // list lacks and moves none of the others.
    if (document && !(gQuitting && gRecentDocs.mid(1).contains(document.AbsolutePath())))
        addRecentFile(document.AbsolutePath());
    removeWindowMenu(this);
    documentCommands().printing().windowClosed(*this);
    // Repeats until closeViewWindows reports nothing more to do, handing it the title with a
    // colon, for example "Untitled:". Pending events are processed between rounds, so a close
    // under way can finish before the next call.
    while (documentCommands().sections().closeViewWindows(*this, Title() + QStringLiteral(":"))) {
        if (app())
            app()->DoEvents();
    }
    Menus::EnableMenuItems();
    // Cleared before the palettes and statistics are refreshed, so that they do not find the
    // closing window through the global.
    gCurrentDoc = WindowRef<docWindow>();
    updatePalettes(false);
    if (paletteServices().statsWindowIsOpen()) {
        // Keeps only the element at index 0: of five entries the last four are dropped. The open
        // statistics window is then redrawn from what remains.
        gStats.resize(1);
        paletteServices().updateStatsWindow();
    }
    if (ApplicationServices *services = ApplicationServices::current())
        services->documentWindowClosed();
}

bool docWindow::Event_MouseDown(int x, int y)
{
    return documentCommands().background().backgroundMouseDown(*this, x, y);
}

// The two branches mirror each other: the page is created after the window has gone full screen
// and destroyed before it leaves. A resize sent by either switch therefore finds no page and does
// the ordinary layout only. Asking for the state already in force returns early, so a second page
// is never built over the first.
void docWindow::setFullScreenPage(bool on)
{
    if (on == isFullScreenPage())
        return;
    if (on) {
        setFullScreen(true);
        fullScreenPage_ = std::make_unique<FullScreenPage>(*this);
    } else {
        fullScreenPage_.reset();
        setFullScreen(false);
    }
    Menus::EnableMenuItems();
}

// Without a page the answer is false, and showFullScreenPanels likewise ignores a request.
bool docWindow::fullScreenPanelsShown() const { return fullScreenPage_ && fullScreenPage_->panelsShown(); }

void docWindow::showFullScreenPanels(bool shown)
{
    if (fullScreenPage_)
        fullScreenPage_->showPanels(shown);
}

bool docWindow::Event_MenuBarWanted() { return fullScreenPage_ && fullScreenPage_->showMenuBarForKeys(); }

// Escape is consumed only while the full-screen page is on, where it leaves that mode. In other
// cases false is returned and the key remains unhandled here.
bool docWindow::Event_KeyDown(const QString &key)
{
    if (isFullScreenPage() && key == QString(QChar(KeyCode::Escape))) {
        setFullScreenPage(false);
        return true;
    }
    return false;
}

void docWindow::Event_Resized()
{
    // The window system took the full-screen state away: the page goes with it.
    if (fullScreenPage_ && !FullScreen())
        fullScreenPage_.reset();
    // The column layout keeps the divider where it stands as long as the text area keeps its
    // room; a resize never moves it otherwise.
    documentCommands().sections().adjustColumns(*this, oldColumn);
    // Toolbar items the window has become too narrow for go into the endcap's menu (and come
    // back when it widens), so that none is out of reach.
    if (ToolbarCanvas)
        ToolbarCanvas->Resized();
    // Comes last, so the page is arranged over columns and a toolbar already fitted to the new
    // size. A page dropped at the top of this method is skipped.
    if (fullScreenPage_)
        fullScreenPage_->relayout();
}
