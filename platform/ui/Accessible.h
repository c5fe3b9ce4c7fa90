#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class Control;
class ListBox;

// What assistive technology (a screen reader, reading the desktop's accessibility bus) learns of
// a control the application draws itself: its role, its name, its states, the action a press
// runs and, for lists, tables and text, what they hold. A drawn control without a description
// reads as an unnamed area.
//
// Every function may be left empty; each has the default named beside it. Positions of cells and
// characters are in the control's own coordinates; text offsets count the QString's units.
struct AccessibleDescription {
    enum class Role {
        PushButton,
        // A push button that stays pressed while on (Bold).
        ToggleButton,
        // A push button that pops up a menu.
        MenuButton,
        Separator,
        // The bar the buttons lie on.
        ToolBar,
        // A text shown, not edited (a clock).
        Label,
        StatusBar,
        Splitter,
        // Rows of named items (the text of each row).
        List,
        // Rows of cells under column headings.
        Table,
        // An editable text: its text, caret and selection.
        Text,
    };
    Role role = Role::PushButton;

    std::function<QString()> name;        // empty: the control's name
    std::function<QString()> description; // empty: the control's help tag
    std::function<bool()> available;      // empty: the control's Enabled
    std::function<bool()> on;             // a toggle button pressed; empty: never
    // The default action, run after the request returns (a menu it pops up runs its own loop);
    // empty: the control offers no action.
    std::function<void()> press;

    // Lists and tables.
    std::function<int()> rowCount;
    std::function<int()> columnCount;              // empty: one
    std::function<QString(int row, int column)> cell;
    std::function<QString(int column)> heading;    // empty: no heading row
    std::function<QRect(int row, int column)> cellRect;
    std::function<bool(int row)> rowSelected;      // empty: none selected

    // Text.
    std::function<QString()> text;
    std::function<int()> caret;
    std::function<void(int *start, int *end)> selection; // start == end: none
    std::function<void(int start, int end)> select;      // start == end: the caret alone
    std::function<QRect(int offset)> characterRect;
    std::function<int(QPoint)> offsetAt;
    bool readOnly = false;
};

namespace Accessible {

// Gives control its description, replacing any it had.
void describe(Control &control, AccessibleDescription description);
// Whether control has one.
bool isDescribed(const Control &control);

// A list box read as a list of named items, each row by its text in nameColumn, or as a table
// of its cells under its column headings.
void describeAsList(ListBox &list, int nameColumn = 0);
void describeAsTable(ListBox &list);

// The name a control the framework draws itself (a text area, a list) reads by; assistive
// technology is told when it changes.
void setName(Control &control, const QString &name);

// Tells assistive technology what changed in the control since it was last told (or described):
// its name, its states, its rows and cells, its text, caret and selection. Cheap when nothing
// listens.
void update(Control &control);

// Colour contrast as the desktop's accessibility guidelines measure it: the ratio of the
// lighter colour's relative luminance to the darker's, each plus 0.05 (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);
// fore itself when it keeps minimum against back; else fore moved towards black or white (the
// side that stands further from back) just far enough that it does.
QColor legibleOn(const QColor &fore, const QColor &back, double minimum = 4.5);

} // namespace Accessible
