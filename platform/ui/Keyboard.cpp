#include "platform/ui/Keyboard.h"

#include <QGuiApplication>

namespace Keyboard {
namespace {
std::optional<int> &testModifiers()
{
    static std::optional<int> modifiers;
    return modifiers;
}
} // namespace

int asyncModifiers()
{
    if (testModifiers())
        return *testModifiers();
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= Shift;
    if (m & Qt::ControlModifier)
        bits |= Command;
    if (m & Qt::AltModifier)
        bits |= Option;
    if (m & Qt::MetaModifier)
        bits |= Control;
    return bits;
}

bool AsyncShiftKey() { return asyncModifiers() & Shift; }
bool AsyncCommandKey() { return asyncModifiers() & Command; }
bool AsyncOptionKey() { return asyncModifiers() & Option; }
bool AsyncControlKey() { return asyncModifiers() & Control; }

void setTestModifiers(std::optional<int> modifiers) { testModifiers() = modifiers; }

} // namespace Keyboard
