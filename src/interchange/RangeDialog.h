#pragma once

#include "platform/ui/Window.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Canvas;
class Graphics;
class GroupBox;
class ListBox;
class PushButton;
class Separator;

// The section chooser: the user ticks the sections an operation works on. The caller names the
// operation (setAction: the title and the OK button say it), adds one row per section with
// addSection (or all at once with addSections), names the list OK fills (answerInto), shows the
// dialog modally and reads gDialogReturn (true when cancelled) and that list (the ticked names, in
// row order; left as it was on Cancel).
class RangeDialog : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static RangeDialog &get();

    RangeDialog();

    // The mark each section had when the caller filled the dialog, in row order. A list rather
    // than a dictionary, so that Revert brings back every row even of a document whose names
    // clash.
    QList<QPair<QString, bool>> originalList;
    QString helpText;
    // OK is enabled while at least this many rows are ticked.
    int fewestChosen = 1;

    ListBox *ListBox1 = nullptr;
    PushButton *CheckAllButton = nullptr;
    PushButton *UncheckAllButton = nullptr;
    PushButton *InvertButton = nullptr;
    ::Separator *Separator1 = nullptr;
    PushButton *revertButton = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *OKButton = nullptr;
    GroupBox *nullGroup = nullptr;
    Canvas *hotHelp = nullptr;

    // What OK does ("Print Sections"): the window's title and the OK button's caption.
    void setAction(const QString &action);
    // The caller's list that OK fills with the ticked names; it outlives the modal dialog.
    void answerInto(QStringList &chosen) { chosen_ = &chosen; }
    // What the help area shows: the sentence about the control pointed at, else the instruction.
    QString shownHelp() const;
    // A row for the next section, and its mark in originalList.
    void addSection(const QString &name, bool checked);
    // A row for each of the sections, in order, as addSection adds each; the list is told once.
    void addSections(const QList<QPair<QString, bool>> &sections);
    void checkAll();
    void unCheckAll();
    void invertAll();
    // The rows again as addSection made them.
    void revert();
    bool isChecked(int row) const;

    void ListBox1_Change();
    void ListBox1_DoubleClick();
    void CheckAllButton_Action() { checkAll(); }
    void UncheckAllButton_Action() { unCheckAll(); }
    void InvertButton_Action() { invertAll(); }
    void revertButton_Action() { revert(); }
    void OKButton_Action();
    void cancelButton_Action();
    // A, U and I (either case): Check All, Uncheck All, Invert Selection.
    bool Event_KeyDown(const QString &key) override;
    void Event_Close() override;
    void hotHelp_MouseEnter();
    void hotHelp_MouseMove(int x, int y);
    void hotHelp_MouseExit();
    void hotHelp_Paint(Graphics &g);

private:
    void toggleSelected();
    // OK enabled or not by the ticks and fewestChosen.
    void updateOK();
    bool answered_ = false;
    QStringList *chosen_ = nullptr;
};
