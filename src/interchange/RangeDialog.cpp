/*
 * Keeps the section choice in the list itself: column 0 of a row holds its mark and column 1 its
 * name. Filling the dialog adds rows to the list and the same sections to originalList, which
 * ticking never touches. The buttons, keys and clicks rewrite marks and then call updateOK, which
 * decides whether OK can be pressed. OK hands the ticked names to the caller's list, Cancel leaves
 * that list alone, and both set gDialogReturn and answered_ before closing.
 */
#include "src/interchange/RangeDialog.h"

#include "src/shared/DialogHelp.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/HoverHelp.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Separator.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/Window.h"

namespace {

// The marks are data as well as display: isChecked compares a cell with kOn and toggleSelected
// compares it with kOff, so a cell in column 0 must hold exactly one of these two strings.
const QString kOn = QString(QChar(0x221A));
const QString kOff = QStringLiteral(" ");

const HoverHelp::Look kHelpLook{.font = QStringLiteral("Geneva"), .size = 9};

// Shown in the help area while the pointer is over no control.
const QString kInstruction = QStringLiteral("Click the sections to tick them; only the ticked sections are used.");

// The list's rows for sections: the mark, then the name.
QList<QStringList> rowsOf(const QList<QPair<QString, bool>> &sections)
{
    QList<QStringList> rows;
    rows.reserve(sections.size());
    for (const QPair<QString, bool> &section : sections)
        rows.append(QStringList{section.second ? kOn : kOff, section.first});
    return rows;
}

} // namespace

RangeDialog &RangeDialog::get() { return singleWindow<RangeDialog>(); }

RangeDialog::RangeDialog()
{
    applyLayout({.Title = QStringLiteral("Select Sections"), .Width = 400, .Height = 268, .MinWidth = 350,
                 .MinHeight = 268, .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = true,
                 .CloseButton = false});
    // The sentence is read as UTF-8, which lets the list's help contain the tick itself; names and
    // captions passed to the button helper below are read as Latin-1 and cannot.
    auto describe = [this](Control *control, const char *sentence) {
        Sections::describe(*this, helpText, *control, QString::fromUtf8(sentence));
    };
    ListBox1 = add<ListBox>({.Name = QStringLiteral("ListBox1"), .Left = 13, .Top = 18, .Width = 208, .Height = 187,
                             .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ListBox1->setColumnCount(2);
    ListBox1->setColumnWidths(QStringLiteral("30,*"));
    ListBox1->setHasHeading(true);
    ListBox1->setHeading(0, QStringLiteral("On"));
    ListBox1->setHeading(1, QStringLiteral("Section Name"));
    ListBox1->onSortColumn = [](int) { return true; };
    ON_EVENT(ListBox1, Change);
    ON_EVENT(ListBox1, DoubleClick);
    // The list would take letters for finding rows; here they are the dialog's keys.
    ListBox1->onKeyDown = [this](const QString &key) { return Event_KeyDown(key); };
    describe(ListBox1, "Click an item to toggle it on or off. Items are on when there's a \u221A in the On column.");
    auto button = [this, &describe](const char *name, int left, int top, int width, const char *caption,
                                    const char *sentence) {
        PushButton *b = add<PushButton>({.Name = QString::fromLatin1(name), .Left = left, .Top = top, .Width = width,
                                         .Height = 20, .LockTop = true, .LockRight = true});
        b->setCaption(QString::fromLatin1(caption));
        describe(b, sentence);
        return b;
    };
    CheckAllButton = button("CheckAllButton", 236, 18, 150, "Check All", "Selects all Sections.");
    ON_EVENT(CheckAllButton, Action);
    UncheckAllButton = button("UncheckAllButton", 236, 47, 150, "Uncheck All", "Turns all Sections off.");
    ON_EVENT(UncheckAllButton, Action);
    InvertButton = button("InvertButton", 236, 76, 150, "Invert Selection",
                          "Inverts the Selection -- those on will be turned off, those off will be turned on.");
    ON_EVENT(InvertButton, Action);
    Separator1 = add<::Separator>({.Name = QStringLiteral("Separator1"), .Left = 268, .Top = 109, .Width = 89,
                                   .Height = 4, .LockTop = true, .LockRight = true});
    revertButton = button("revertButton", 236, 124, 150, "Revert",
                          "Reverts back to original selections when dialog was opened.");
    ON_EVENT(revertButton, Action);
    cancelButton = button("cancelButton", 236, 156, 150, "Cancel", "Click here to cancel and make no selection.");
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    // Its caption names the operation (setAction), wide enough for the longest.
    OKButton = button("OKButton", 236, 185, 150, "OK", "Click here when you're finished.");
    OKButton->setDefault(true);
    ON_EVENT(OKButton, Action);
    nullGroup = add<GroupBox>({.Name = QStringLiteral("nullGroup"), .Left = 10, .Top = 218, .Width = 376,
                               .Height = 38, .LockLeft = true, .LockRight = true, .LockBottom = true});
    nullGroup->setCaption(QString());
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 16, .Top = 221, .Width = 361, .Height = 33,
                           .LockLeft = true, .LockRight = true, .LockBottom = true, .Parent = nullGroup});
    ON_EVENT(hotHelp, MouseEnter);
    ON_EVENT(hotHelp, MouseMove);
    ON_EVENT(hotHelp, MouseExit);
    ON_EVENT(hotHelp, Paint);
}

void RangeDialog::setAction(const QString &action)
{
    setTitle(action);
    OKButton->setCaption(action);
}

QString RangeDialog::shownHelp() const { return helpText.isEmpty() ? kInstruction : helpText; }

void RangeDialog::addSection(const QString &name, bool checked)
{
    // Row and entry are added together so that both stay in the same order, which revert relies on
    // to rebuild the list.
    originalList.append({name, checked});
    ListBox1->AddRow(QStringList{checked ? kOn : kOff, name});
    updateOK();
}

void RangeDialog::addSections(const QList<QPair<QString, bool>> &sections)
{
    originalList.append(sections);
    ListBox1->AddRows(rowsOf(sections));
    updateOK();
}

void RangeDialog::updateOK()
{
    // Counting stops as soon as enough ticks are found: with fewestChosen 2 and rows 0, 3 and 7
    // ticked, the loop ends after row 3. With fewestChosen 0 no row is looked at and OK is
    // enabled.
    int ticked = 0;
    for (int r = 0; r < ListBox1->ListCount() && ticked < fewestChosen; ++r)
        ticked += isChecked(r) ? 1 : 0;
    OKButton->setEnabled(ticked >= fewestChosen);
}

bool RangeDialog::isChecked(int row) const
{
    return ListBox1->Cell(row, 0) == kOn;
}

void RangeDialog::checkAll()
{
    ListBox1->setColumnCells(0, [](int, const QString &) { return kOn; });
    updateOK();
}

void RangeDialog::unCheckAll()
{
    ListBox1->setColumnCells(0, [](int, const QString &) { return kOff; });
    updateOK();
}

void RangeDialog::invertAll()
{
    // A row's new mark depends on its own present mark alone, so the order in which rows are
    // visited does not matter.
    ListBox1->setColumnCells(0, [this](int r, const QString &) { return isChecked(r) ? kOff : kOn; });
    updateOK();
}

void RangeDialog::revert()
{
    // The old rows must go first, as AddRows adds to those present and each section would
    // otherwise be listed twice. originalList stays unchanged, so reverting again gives the same
    // rows.
    ListBox1->DeleteAllRows();
    ListBox1->AddRows(rowsOf(originalList));
    updateOK();
}

// Reached from the window and, through onKeyDown, from the list, so the keys work whichever has
// the focus. False means the key was not used here.
bool RangeDialog::Event_KeyDown(const QString &key)
{
    const QString upper = key.toUpper();
    if (upper == QLatin1String("A"))
        checkAll();
    else if (upper == QLatin1String("U"))
        unCheckAll();
    else if (upper == QLatin1String("I"))
        invertAll();
    else
        return false;
    return true;
}

void RangeDialog::hotHelp_MouseEnter() { HoverHelp::blank(*this, helpText); }

void RangeDialog::hotHelp_MouseMove(int /*x*/, int /*y*/) { HoverHelp::show(*this, helpText, HoverHelp::PointAtItems); }

void RangeDialog::hotHelp_MouseExit() { HoverHelp::blank(*this, helpText); }

void RangeDialog::hotHelp_Paint(Graphics &g) { HoverHelp::paint(g, shownHelp(), kHelpLook); }

// Flips the mark of the selected row, once for each event that leads here, so two events on one
// row bring back its first mark. With no row selected the index is negative and no mark changes.
void RangeDialog::toggleSelected()
{
    const int row = ListBox1->ListIndex();
    if (row >= 0)
        ListBox1->setCell(row, 0, ListBox1->Cell(row, 0) == kOff ? kOn : kOff);
    updateOK();
}

void RangeDialog::ListBox1_Change() { toggleSelected(); }

void RangeDialog::ListBox1_DoubleClick() { toggleSelected(); }

void RangeDialog::OKButton_Action()
{
    // The count is taken afresh from the marks, so an OK that arrives with too few ticks leaves
    // the dialog open and the caller's list and gDialogReturn untouched.
    updateOK();
    if (!OKButton->Enabled())
        return;
    QStringList chosen;
    for (int r = 0; r < ListBox1->ListCount(); ++r) {
        if (isChecked(r))
            chosen.append(ListBox1->Cell(r, 1));
    }
    // Null when the caller never named a list with answerInto; the answer is then gDialogReturn
    // alone.
    if (chosen_)
        *chosen_ = std::move(chosen);
    GlobalsModule::gDialogReturn = false;
    // Has to be set before Close, because Event_Close would otherwise turn this OK into a cancel.
    answered_ = true;
    Close();
}

void RangeDialog::cancelButton_Action()
{
    GlobalsModule::gDialogReturn = true;
    answered_ = true;
    Close();
}

void RangeDialog::Event_Close()
{
    // Closing by any way other than the two buttons counts as Cancel; after OK or Cancel the value
    // they set is kept.
    if (!answered_)
        GlobalsModule::gDialogReturn = true;
}
