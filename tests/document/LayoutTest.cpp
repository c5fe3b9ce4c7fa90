/*
 * Checks the document window's controls, their places and its starting state. A table from
 * layoutRows gives the expected name, index, class, frame and anchors, and the first test walks it
 * beside the window's own control list. Tests that put docWindow on the stack see the bare layout;
 * those that call newWindow see it after the Open event, with preferences, toolbar view and
 * divider applied. Opening reads the preferences, so a test sets those globals before it makes the
 * window.
 */
#include "DocumentTestSupport.h"

#include "src/document/canvasIconClass.h"
#include "src/document/myEditClass.h"
#include "src/document/RtfEditField.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarEndcap.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"

#include "platform/core/Date.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Separator.h"
#include "platform/ui/Timer.h"

#include <functional>

namespace {

// One expected control. An index of -1 marks a control that stands alone, and 0 upwards the
// members of an array such as sectionCanvas. Negative places put a control past the left or top
// edge of the window.
struct ControlRow {
    const char *name;
    int index;
    std::function<bool(Control *)> isClass;
    int left, top, width, height;
    const char *locks; // "LTRB" letters of the anchored edges
};

// Gives a check by dynamic_cast, so an object of a class derived from T passes as well, and a null
// pointer does not.
template <class T> std::function<bool(Control *)> is()
{
    return [](Control *c) { return dynamic_cast<T *>(c) != nullptr; };
}

// Spells the anchors in the fixed order left, top, right, bottom, because the result is compared
// as a string with ControlRow::locks: a control anchored left and bottom gives "LB", and one with
// no anchors gives an empty string.
QString locksOf(const Control *c)
{
    QString s;
    if (c->LockLeft())
        s += u'L';
    if (c->LockTop())
        s += u'T';
    if (c->LockRight())
        s += u'R';
    if (c->LockBottom())
        s += u'B';
    return s;
}

// The layout in creation order, array elements in index order.
const std::vector<ControlRow> &layoutRows()
{
    // Built on the first call and kept, so the returned reference stays valid. The order of the
    // rows is part of the check: row i is compared with ControlAt(i), so a control added to the
    // window needs its row at the same position.
    static const std::vector<ControlRow> rows = {
        {"ToolbarCanvas", -1, is<OVToolbarController>(), -1, 0, 630, 58, "LTR"},
        {"topicsList", -1, is<ListBox>(), -1, 59, 140, 330, "LTB"},
        {"wpText", -1, is<EFSpellingClass>(), 150, 58, 485, 362, "LTRB"},
        {"Separator1", -1, is<Separator>(), -1, 420, 1000, 4, "LB"},
        {"hiddenEdit", -1, is<RtfEditField>(), 125, -90, 61, 32, "T"},
        {"hiddenEdit4", -1, is<myEditClass>(), 488, -96, 55, 32, "T"},
        {"sectionCanvas", 0, is<canvasIconClass>(), 3, 397, 21, 22, "LB"},
        {"sectionCanvas", 1, is<canvasIconClass>(), 25, 397, 21, 22, "LB"},
        {"sectionCanvas", 2, is<canvasIconClass>(), 47, 397, 21, 22, "LB"},
        {"sectionCanvas", 3, is<canvasIconClass>(), 69, 397, 21, 22, "LB"},
        {"sectionCanvas", 4, is<canvasIconClass>(), 91, 397, 21, 22, "LB"},
        {"sectionCanvas", 5, is<canvasIconClass>(), 113, 397, 21, 22, "LB"},
        {"moveBar", -1, is<Canvas>(), 139, 59, 12, 362, "LTB"},
        {"saveButton", -1, is<OVToolbarButton>(), 4, 1, 30, 54, ""},
        {"openButton", -1, is<OVToolbarButton>(), 35, 1, 30, 54, ""},
        {"separatorButton1", -1, is<OVToolbarSeparator>(), 105, 1, 14, 54, ""},
        {"endCap", -1, is<OVToolbarEndcap>(), 550, 2, 24, 54, ""},
        {"printButton", -1, is<OVToolbarButton>(), 68, 1, 30, 54, ""},
        {"CaseButton", -1, is<OVToolbarMenuButton>(), 125, 1, 30, 54, ""},
        {"bulletButton", -1, is<OVToolbarMenuButton>(), 157, 1, 30, 54, ""},
        {"infoButton", -1, is<OVToolbarButton>(), 209, 1, 30, 54, ""},
        {"findButton", -1, is<OVToolbarButton>(), 240, 1, 30, 54, ""},
        {"bookmarkButton", -1, is<OVToolbarMenuButton>(), 271, 1, 30, 54, ""},
        {"glossaryButton", -1, is<OVToolbarMenuButton>(), 300, 1, 30, 54, ""},
        {"separatorButton2", -1, is<OVToolbarSeparator>(), 191, 1, 14, 54, ""},
        {"separatorButton3", -1, is<OVToolbarSeparator>(), 334, 1, 14, 54, ""},
        {"Button", 0, is<OVToolbarButton>(), 353, 1, 30, 54, ""},
        {"Button", 1, is<OVToolbarButton>(), 387, 1, 30, 54, ""},
        {"Button", 2, is<OVToolbarButton>(), 421, 1, 30, 54, ""},
        {"Button", 3, is<OVToolbarButton>(), 455, 1, 30, 54, ""},
        {"colorButton", -1, is<OVToolbarMenuButton>(), 488, 0, 30, 54, ""},
        {"timeDisplay", -1, is<Canvas>(), 547, 424, 65, 16, "RB"},
        {"dateDisplay", -1, is<Canvas>(), 468, 424, 75, 16, "RB"},
        {"infoDisplay", -1, is<Canvas>(), 3, 424, 450, 16, "LRB"},
        {"clockTimer", -1, is<Timer>(), 0, 0, 0, 0, ""},
        {"autosaveTimer", -1, is<Timer>(), 0, 0, 0, 0, ""},
        {"AutoBackTimer", -1, is<Timer>(), 0, 0, 0, 0, ""},
        {"statsTimer", -1, is<Timer>(), 0, 0, 0, 0, ""},
    };
    return rows;
}

} // namespace

// A window that is made but not opened shows the layout exactly as it stands.
TEST_F(DocumentTest, LayoutMakesTheControlsInCreationOrderWithTheirGeometry)
{
    docWindow w;
    EXPECT_EQ(w.Title(), "Untitled");
    EXPECT_EQ(w.Width(), 630);
    EXPECT_EQ(w.Height(), 439);
    EXPECT_EQ(w.MinWidth(), 552);
    EXPECT_EQ(w.MinHeight(), 200);
    EXPECT_EQ(w.MaxWidth(), 32000);
    EXPECT_EQ(w.MaxHeight(), 32000);
    EXPECT_EQ(w.Kind(), WindowKind::Document);
    EXPECT_TRUE(w.Resizeable());

    const auto &rows = layoutRows();
    ASSERT_EQ(w.ControlCount(), int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const ControlRow &row = rows[size_t(i)];
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.index));
        Control *c = w.ControlAt(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name(), QString::fromLatin1(row.name));
        EXPECT_EQ(c->Index(), row.index);
        EXPECT_TRUE(row.isClass(c));
        // Finding the control by name and index must lead back to the same object; if two controls
        // shared both, this would fail for at least one of them.
        EXPECT_EQ(w.FindControl(c->Name(), c->Index()), c);
        // The zeros and empty anchors in a timer's row are placeholders and are not compared.
        if (dynamic_cast<Timer *>(c))
            continue;
        EXPECT_EQ(c->Left(), row.left);
        EXPECT_EQ(c->Top(), row.top);
        EXPECT_EQ(c->Width(), row.width);
        EXPECT_EQ(c->Height(), row.height);
        EXPECT_EQ(locksOf(c), QString::fromLatin1(row.locks));
    }
}

TEST_F(DocumentTest, LayoutStartingSettings)
{
    docWindow w;
    EXPECT_EQ(w.topicsList->ColumnCount(), 1);
    EXPECT_FALSE(w.topicsList->HasHeading());
    EXPECT_TRUE(w.topicsList->EnableDragReorder());
    EXPECT_FALSE(w.topicsList->EnableDrag());
    EXPECT_EQ(w.topicsList->GridLinesHorizontal(), 1);
    EXPECT_EQ(w.topicsList->TextFont(), "Geneva");
    EXPECT_EQ(w.topicsList->TextSize(), 10);

    EXPECT_TRUE(w.wpText->MultiLine());
    EXPECT_TRUE(w.wpText->Styled());
    EXPECT_TRUE(w.wpText->AcceptTabs());
    EXPECT_FALSE(w.wpText->ReadOnly());
    EXPECT_EQ(w.wpText->TextFont(), "Monaco");
    EXPECT_EQ(w.wpText->TextSize(), 12);
    EXPECT_EQ(w.wpText->BackColor(), Color(255, 255, 255));
    EXPECT_TRUE(w.wpText->Text().isEmpty());
    EXPECT_FALSE(w.wpText->changed);

    // The two buffers have different classes, so the casts give the braced list one element type.
    // Both lie wholly above the window: hiddenEdit ends at -90 + 32 = -58 and hiddenEdit4 at -96 +
    // 32 = -64.
    for (EditField *buffer : {static_cast<EditField *>(w.hiddenEdit), static_cast<EditField *>(w.hiddenEdit4)}) {
        EXPECT_FALSE(buffer->Visible());
        EXPECT_TRUE(buffer->Styled());
        EXPECT_EQ(buffer->TextFont(), "Monaco");
        EXPECT_EQ(buffer->TextSize(), 12);
        EXPECT_LT(buffer->Top() + buffer->Height(), 0);
    }

    struct TimerRow {
        Timer *timer;
        int period;
    };
    // Periods are in milliseconds: one minute for the clock and autosave, ten for the backup, two
    // seconds for the statistics. These are the layout's values, before opening the window applies
    // the preferences.
    for (const TimerRow &t : {TimerRow{w.clockTimer, 60000}, TimerRow{w.autosaveTimer, 60000},
                              TimerRow{w.AutoBackTimer, 600000}, TimerRow{w.statsTimer, 2000}}) {
        EXPECT_EQ(t.timer->Mode(), Timer::ModeMultiple) << t.timer->Name().toStdString();
        EXPECT_EQ(t.timer->Period(), t.period) << t.timer->Name().toStdString();
    }
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(w.sectionCanvas[i]->disabled);
        EXPECT_FALSE(w.sectionCanvas[i]->previouslyDisabled);
    }
    EXPECT_EQ(w.Button.Count(), 4);
}

// Anchoring alone, from the creation size to the minimum size.
TEST_F(DocumentTest, LayoutAtTheMinimumSize)
{
    docWindow w;
    // Both values lie below the minimum, so the window takes 552 by 200. From 630 by 439 that is
    // 78 less in width and 239 less in height, and the numbers below are the layout moved or
    // shrunk by these two amounts.
    w.setWidth(100);
    w.setHeight(50);
    ASSERT_EQ(w.Width(), 552);
    ASSERT_EQ(w.Height(), 200);

    EXPECT_EQ(w.ToolbarCanvas->Width(), 552);
    // Anchored at both top and bottom, the list gives up the full 239: 330 - 239 = 91. The section
    // buttons hang on the bottom edge and move instead, 397 - 239 = 158.
    EXPECT_EQ(w.topicsList->Height(), 91);
    EXPECT_EQ(w.moveBar->Height(), 123);
    EXPECT_EQ(w.wpText->Width(), 407);
    EXPECT_EQ(w.wpText->Height(), 123);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(w.sectionCanvas[i]->Top(), 158);
    EXPECT_EQ(w.Separator1->Top(), 181);
    EXPECT_EQ(w.Separator1->Width(), 1000);
    EXPECT_EQ(w.infoDisplay->Top(), 185);
    EXPECT_EQ(w.dateDisplay->Top(), 185);
    EXPECT_EQ(w.timeDisplay->Top(), 185);
    // Left and right anchors shrink the info line by 78, from 450 to 372, while the date and time,
    // anchored at the right, move left by 78: 468 to 390 and 547 to 469.
    EXPECT_EQ(w.infoDisplay->Width(), 372);
    EXPECT_EQ(w.dateDisplay->Left(), 390);
    EXPECT_EQ(w.timeDisplay->Left(), 469);
    // The gap between the list and the section buttons stays 8 points.
    EXPECT_EQ(w.sectionCanvas[0]->Top() - (w.topicsList->Top() + w.topicsList->Height()), 8);
    EXPECT_EQ(w.saveButton->Left(), 4);
    EXPECT_EQ(w.colorButton->Left(), 488);
    EXPECT_LT(w.hiddenEdit->Top() + w.hiddenEdit->Height(), 0);
    EXPECT_LT(w.hiddenEdit4->Top() + w.hiddenEdit4->Height(), 0);

    w.setWidth(40000);
    w.setHeight(40000);
    EXPECT_EQ(w.Width(), 32000);
    EXPECT_EQ(w.Height(), 32000);
    EXPECT_EQ(w.Separator1->Width(), 1000);
}

TEST_F(DocumentTest, OpenSetsTheLaunchValuesOfTheFields)
{
    GlobalsModule::gInfoDisplay = false;
    docWindow *w = newWindow<docWindow>();
    EXPECT_EQ(w->theDate, Date::now().ShortDate());
    EXPECT_FALSE(w->theTextHasChanged);
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_FALSE(w->Modified());
    EXPECT_FALSE(w->document);
    EXPECT_FALSE(w->history.canUndo());
    EXPECT_FALSE(w->history.canRedo());
    EXPECT_EQ(w->oldColumn, 139); // the splitter's place in the layout
    EXPECT_EQ(w->oldX, 139);
    // A document without sections still has one entry: sections count from 1 and entry 0 is not a
    // section. The stylesheet and the named bookmarks below start with one entry in the same way.
    EXPECT_EQ(w->theText.size(), 1);
    EXPECT_EQ(w->oldCategory, 0);
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
    EXPECT_EQ(w->topicsList->ListCount(), 0);
    EXPECT_FALSE(w->notFound);
    EXPECT_EQ(w->replaceCount, 0);
    EXPECT_EQ(w->theAttributes, AttributesClass());
    EXPECT_TRUE(w->theAttributes.textfont.isEmpty());
    EXPECT_FALSE(w->gToolbar);
    EXPECT_FALSE(w->docHeadFoot[0].has_value());
    EXPECT_FALSE(w->docHeadFoot[1].has_value());
    EXPECT_TRUE(w->exportKind.isEmpty());
    EXPECT_TRUE(w->theSectionRange.isEmpty());
    EXPECT_FALSE(w->pressed);
    EXPECT_FALSE(w->dragging);
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
    EXPECT_FALSE(w->doingUndo);
    EXPECT_FALSE(w->docPrint.has_value());
    EXPECT_EQ(w->theOriginalDragSection, 0);
    EXPECT_EQ(w->previousSection, -1);
    EXPECT_EQ(w->lastSection, -1); // the list's change handler ran with no row selected
    EXPECT_FALSE(w->listCollapsed);
    EXPECT_EQ(w->clickTime, 0);
    EXPECT_EQ(w->nestedCount, 0);
    EXPECT_FALSE(w->dontSave);
    EXPECT_FALSE(w->HTMLPrefs.has_value());
    EXPECT_EQ(w->theStylesheet.size(), 1);
    EXPECT_FALSE(w->backingUp);
    EXPECT_TRUE(w->defaultStyle.isEmpty());
    EXPECT_EQ(w->initialToolbarView, 0);
    EXPECT_FALSE(w->OkayToDrawInfo);
    EXPECT_FALSE(w->clipDragging);
    EXPECT_TRUE(w->bufferedInfo.isEmpty());
    EXPECT_TRUE(w->theError.isEmpty());
    EXPECT_EQ(w->suspendInfoDraw, 0.0);

    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), w);
    EXPECT_EQ(w->wpText->w.get(), w);
    EXPECT_EQ(w->hiddenEdit4->w.get(), w);
    EXPECT_EQ(w->ToolbarCanvas->view, 0);
    EXPECT_EQ(w->statsTimer->Mode(), Timer::ModeOff);
}

TEST_F(DocumentTest, OpenArmsTheTimersFromThePreferences)
{
    // The preferences are in minutes and 0 turns a timer off: 3 gives 3 * 60000 = 180000
    // milliseconds, and a backup value of 0 leaves AutoBackTimer off although the layout made it
    // repeating.
    GlobalsModule::gAutosave = 3;
    GlobalsModule::gAutoBackup = 0;
    GlobalsModule::gInfoDisplay = true;
    GlobalsModule::gDisplayLines = 3;
    docWindow *w = newWindow<docWindow>();
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->autosaveTimer->Period(), 180000);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeOff);
    EXPECT_EQ(w->statsTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->topicsList->GridLinesHorizontal(), 3);

    GlobalsModule::gAutosave = 0;
    GlobalsModule::gAutoBackup = 7;
    // Each call reads its global again, so a changed preference reaches a window that is already
    // open: autosave goes off and the backup runs every 7 * 60000 = 420000 milliseconds.
    w->resetSaveTimer();
    w->resetAutobackTimer();
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeOff);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->AutoBackTimer->Period(), 420000);

    w->suspendTimers(true);
    for (Timer *t : {w->clockTimer, w->autosaveTimer, w->AutoBackTimer, w->statsTimer})
        EXPECT_EQ(t->Mode(), Timer::ModeOff) << t->Name().toStdString();
    // Resuming follows the preferences rather than starting every timer: autosave stays off
    // because gAutosave is 0, while the backup comes back with its seven minutes.
    w->suspendTimers(false);
    EXPECT_EQ(w->clockTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->statsTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->AutoBackTimer->Period(), 420000);
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeOff);
}

// The Open event lays out the columns (divider at 139, the splitter's place in the layout) and the
// toolbar's first view places the list and the text area under the 57-point bar; resizing then
// keeps the divider.
TEST_F(DocumentTest, OpenedWindowColumnsAndResize)
{
    docWindow *w = newWindow<docWindow>();
    EXPECT_EQ(w->ToolbarCanvas->Height(), 57);
    EXPECT_EQ(w->topicsList->Width(), 138);
    EXPECT_EQ(w->moveBar->Left(), 139);
    // The text area begins 15 points right of the divider, 139 + 15 = 154, and ends 5 short of the
    // window's edge. Its bottom stays 2 above Separator1, which stands at 420, and the list ends
    // 24 higher, where the section buttons are.
    EXPECT_EQ(w->wpText->Left(), 154);
    EXPECT_EQ(w->wpText->Width(), 630 - 154 - 5);
    EXPECT_EQ(w->wpText->Top(), 57);
    EXPECT_EQ(w->wpText->Height(), 420 - 2 - 57);
    EXPECT_EQ(w->topicsList->Height(), 420 - 2 - 57 - 24);

    w->setWidth(552);
    w->setHeight(200);
    // Half of 552 is 276, still right of the divider at 139, so the narrower window does not push
    // it. The heights follow Separator1, now at 181: 122 for the text area and 98 for the list.
    EXPECT_EQ(w->oldColumn, 139);
    EXPECT_EQ(w->wpText->Left(), 154);
    EXPECT_EQ(w->wpText->Width(), 552 - 154 - 5);
    EXPECT_EQ(w->wpText->Height(), 181 - 2 - 57);
    EXPECT_EQ(w->topicsList->Height(), 181 - 2 - 57 - 24);
}

TEST_F(DocumentTest, ShrinkingMovesTheDividerLeftButNotOverTheSectionButtons)
{
    docWindow *w = newWindow<docWindow>();
    // Asking for 400 gives 630 / 2 = 315, and the list is one point narrower than the divider's
    // position.
    Sections::adjustColumns(*w, 400); // no further than a drag: half the window
    ASSERT_EQ(w->oldColumn, 315);
    ASSERT_EQ(w->topicsList->Width(), 314);
    w->setWidth(552); // the text area keeps its room: the divider follows the half
    EXPECT_EQ(w->oldColumn, 276);
    EXPECT_EQ(w->topicsList->Width(), 275);
    EXPECT_EQ(w->moveBar->Left(), 276);
    EXPECT_EQ(w->wpText->Left(), 291);
    EXPECT_EQ(w->wpText->Width(), 552 - 291 - 5);

    w->setWidth(700);
    EXPECT_EQ(w->oldColumn, 276); // growing moves nothing
    // A divider at 100 would cut into the section buttons, the last of which reaches from 113 to
    // 134, so it ends up at 136. Half of 600 is 300, so the upper limit plays no part here.
    Sections::adjustColumns(*w, 100);
    w->setWidth(600);
    EXPECT_EQ(w->oldColumn, 136); // the section buttons stay whole
    EXPECT_EQ(w->topicsList->Width(), 135);
}
