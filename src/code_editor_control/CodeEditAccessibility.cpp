// The code editor's field for assistive technology: its text, caret and selection, read and set
// as a text area's. The field counts characters (code points); the framework counts a QString's
// units, which differ only beyond the Basic Multilingual Plane.

#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/Accessible.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// The QString units before the first `characters` characters of text.
int unitsBefore(const QString &text, int characters)
{
    int units = 0;
    for (int c = 0; c < characters && units < text.size(); ++c)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}

// The characters before unit offset `units` of text.
int charactersBefore(const QString &text, int units)
{
    int characters = 0;
    for (int u = 0; u < units && u < text.size(); ++characters)
        u += text.at(u).isHighSurrogate() && u + 1 < text.size() ? 2 : 1;
    return characters;
}

} // namespace

void CodeEditField::describeText()
{
    AccessibleDescription d;
    d.role = AccessibleDescription::Role::Text;
    // Named by its window (the script's).
    d.name = [this] { return Window() ? Window()->Title() : QString(); };
    d.description = [] { return QString(); };
    d.text = [this] { return Text(); };
    d.caret = [this] { return unitsBefore(Text(), CaretPos()); };
    d.selection = [this](int *start, int *end) {
        const QString text = Text();
        *start = unitsBefore(text, SelStart());
        *end = unitsBefore(text, SelStart() + SelLength());
    };
    d.select = [this](int start, int end) {
        const QString text = Text();
        const int from = charactersBefore(text, std::min(start, end));
        const int to = charactersBefore(text, std::max(start, end));
        setSelStart(from);
        if (to > from)
            setSelLength(to - from);
    };
    d.characterRect = [this](int offset) {
        const int characters = charactersBefore(Text(), offset);
        int x = 0, y = 0;
        if (!XYAtCharPos(characters, x, y))
            return QRect();
        int right = 0, bottom = 0;
        if (!XYAtCharPos(characters + 1, right, bottom) || bottom != y || right <= x)
            right = x + 1;
        return QRect(x, y - TextHeight(), right - x, TextHeight());
    };
    d.offsetAt = [this](QPoint p) {
        const int characters = CharPosAtXY(p.x(), p.y());
        return characters < 0 ? -1 : unitsBefore(Text(), characters);
    };
    d.readOnly = false;
    Accessible::describe(*this, std::move(d));
}
