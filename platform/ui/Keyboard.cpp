/*
 * Answers which keys and modifiers are down at the moment a handler asks. A filter on the
 * application object notes every key, mouse button and wheel event it sees in two shared values,
 * the set of key codes down and the latest modifiers, and the Async functions read them. Test
 * values, when set, take precedence over both. Losing activation clears what was noted, and until
 * the next input event the modifiers are then asked of the window system.
 */
#include "platform/ui/Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

namespace Keyboard {
namespace {
// Empty means that the real state counts; a value of 0 means that no modifier is held.
std::optional<int> &testModifiers()
{
    static std::optional<int> modifiers;
    return modifiers;
}

// As with the modifiers, an empty set (no key is down) differs from no set at all (use the real
// keys).
std::optional<QSet<int>> &testKeys()
{
    static std::optional<QSet<int>> keys;
    return keys;
}

// Holds codes as keyCodeOf gives them, not Qt's key values.
QSet<int> &keysDown()
{
    static QSet<int> keys;
    return keys;
}

// The modifiers as the input events received so far leave them, in the order they came; none
// known until the first input event after a launch or an activation. The window system's own
// state is the state now, which can be ahead of the event being handled: a key typed quickly with
// Ctrl while the application was busy would be handled as if Ctrl were already up.
std::optional<Qt::KeyboardModifiers> &eventModifiers()
{
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}

// NoModifier tests as false, which lets the filter skip its correction for ordinary keys.
Qt::KeyboardModifiers modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// Watches every key event the application gets, to know which keys are down.
class KeyWatcher : public QObject {
protected:
    // One key press can pass here more than once, for the window and then for the widget.
    // Assigning the modifiers and inserting into or removing from a set give the same result when
    // repeated, so nothing here may start counting events.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            eventModifiers() = static_cast<QInputEvent *>(event)->modifiers();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *e = static_cast<QKeyEvent *>(event);
            // A modifier key's own event may or may not count the key itself.
            Qt::KeyboardModifiers modifiers = e->modifiers();
            // The key itself is added on its press and taken out on its release. If Ctrl's release
            // still reports Ctrl, the outcome is no modifier; if its press does not report it yet,
            // the outcome is Ctrl.
            if (const Qt::KeyboardModifiers own = modifierOfKey(e->key()))
                modifiers = event->type() == QEvent::KeyPress ? modifiers | own : modifiers & ~own;
            eventModifiers() = modifiers;
            const int code = keyCodeOf(e->key(), e->modifiers() & Qt::KeypadModifier);
            // A key without a code is not tracked, but its modifiers have already been noted
            // above.
            if (code < 0)
                break;
            // While a key is held, auto-repeat can send releases as well as presses. Those
            // releases are ignored, or the key would seem to be up between repeats.
            if (event->type() == QEvent::KeyPress)
                keysDown().insert(code);
            else if (!e->isAutoRepeat())
                keysDown().remove(code);
            break;
        }
        case QEvent::ApplicationDeactivate:
            forgetKeysDown(); // releases elsewhere are not seen
            break;
        default:
            break;
        }
        // The filter only observes; returning true would keep the event from its receiver.
        return false;
    }
};

// The application object owns the watcher, so both end together and a further application gets its
// own. A filter installed later runs earlier: keys taken by the HeldKeys filter come by here when
// they are posted to the field.
void watchKeys()
{
    auto *watcher = new KeyWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}
// Every application made watches its keys from the start.
Q_COREAPP_STARTUP_FUNCTION(watchKeys)

} // namespace

// Translates Qt's flags into this namespace's bits: with Ctrl and Alt held the result is Command |
// Option. A test value is returned as it was set.
int asyncModifiers()
{
    if (testModifiers())
        return *testModifiers();
    const Qt::KeyboardModifiers m = eventModifiers() ? *eventModifiers() : QGuiApplication::queryKeyboardModifiers();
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
// Shift counts as well as Option, in line with the "Shift+click" that KeyNames::optionClick() puts
// into the texts.
bool AsyncOptionClick() { return asyncModifiers() & (Option | Shift); }

void setTestModifiers(std::optional<int> modifiers) { testModifiers() = modifiers; }

// Unknown keys give -1, since 0 is a valid code (the A key). Some keys share a code, as Tab and
// Backtab do, or Help and Insert, so a code cannot be turned back into one Qt key.
int keyCodeOf(int qtKey, bool keypad)
{
    static const QHash<int, int> codes = {
        {Qt::Key_A, 0},  {Qt::Key_S, 1},  {Qt::Key_D, 2},  {Qt::Key_F, 3},  {Qt::Key_H, 4},
        {Qt::Key_G, 5},  {Qt::Key_Z, 6},  {Qt::Key_X, 7},  {Qt::Key_C, 8},  {Qt::Key_V, 9},
        {Qt::Key_B, 11}, {Qt::Key_Q, 12}, {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15},
        {Qt::Key_Y, 16}, {Qt::Key_T, 17}, {Qt::Key_1, 18}, {Qt::Key_2, 19}, {Qt::Key_3, 20},
        {Qt::Key_4, 21}, {Qt::Key_6, 22}, {Qt::Key_5, 23}, {Qt::Key_Equal, 24}, {Qt::Key_9, 25},
        {Qt::Key_7, 26}, {Qt::Key_Minus, 27}, {Qt::Key_8, 28}, {Qt::Key_0, 29},
        {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31}, {Qt::Key_U, 32}, {Qt::Key_BracketLeft, 33},
        {Qt::Key_I, 34}, {Qt::Key_P, 35}, {Qt::Key_Return, KeyReturn}, {Qt::Key_L, 37},
        {Qt::Key_J, 38}, {Qt::Key_Apostrophe, 39}, {Qt::Key_K, 40}, {Qt::Key_Semicolon, 41},
        {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43}, {Qt::Key_Slash, 44}, {Qt::Key_N, 45},
        {Qt::Key_M, 46}, {Qt::Key_Period, 47}, {Qt::Key_Tab, KeyTab}, {Qt::Key_Backtab, KeyTab},
        {Qt::Key_Space, KeySpace}, {Qt::Key_QuoteLeft, 50}, {Qt::Key_Backspace, KeyDelete},
        {Qt::Key_Escape, KeyEscape}, {Qt::Key_Control, KeyCommand}, {Qt::Key_Shift, KeyShift},
        {Qt::Key_CapsLock, KeyCapsLock}, {Qt::Key_Alt, KeyOption}, {Qt::Key_Meta, KeyControl},
        {Qt::Key_Enter, KeyEnter}, {Qt::Key_F5, 96}, {Qt::Key_F6, 97}, {Qt::Key_F7, 98},
        {Qt::Key_F3, 99}, {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F11, 103},
        {Qt::Key_F13, 105}, {Qt::Key_F14, 107}, {Qt::Key_F10, 109}, {Qt::Key_F12, 111},
        {Qt::Key_F15, 113}, {Qt::Key_Help, KeyHelp}, {Qt::Key_Insert, KeyHelp},
        {Qt::Key_Home, KeyHome}, {Qt::Key_PageUp, KeyPageUp}, {Qt::Key_Delete, KeyForwardDelete},
        {Qt::Key_F4, 118}, {Qt::Key_End, KeyEnd}, {Qt::Key_F2, 120}, {Qt::Key_PageDown, KeyPageDown},
        {Qt::Key_F1, 122}, {Qt::Key_Left, KeyLeft}, {Qt::Key_Right, KeyRight},
        {Qt::Key_Down, KeyDown}, {Qt::Key_Up, KeyUp},
    };
    // Keys that have a code of their own on the keypad: Key_1 gives 83 with the keypad flag and 18
    // without it.
    static const QHash<int, int> keypadCodes = {
        {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Clear, 71},
        {Qt::Key_Slash, 75}, {Qt::Key_Enter, KeyEnter}, {Qt::Key_Minus, 78}, {Qt::Key_Equal, 81},
        {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85}, {Qt::Key_4, 86},
        {Qt::Key_5, 87}, {Qt::Key_6, 88}, {Qt::Key_7, 89}, {Qt::Key_8, 91}, {Qt::Key_9, 92},
    };
    // A keypad key that is not in this table falls through to the main one, so Key_Left from the
    // keypad still gives KeyLeft.
    if (keypad) {
        const auto it = keypadCodes.constFind(qtKey);
        if (it != keypadCodes.constEnd())
            return *it;
    }
    return codes.value(qtKey, -1);
}

bool AsyncKeyDown(int keyCode)
{
    // The four modifier keys are answered from the modifiers, so that this function agrees with
    // AsyncShiftKey and its like. A test that wants one of them down must use setTestModifiers;
    // putting its code into setTestKeysDown has no effect here.
    switch (keyCode) {
    case KeyCommand:
        return asyncModifiers() & Command;
    case KeyShift:
        return asyncModifiers() & Shift;
    case KeyOption:
        return asyncModifiers() & Option;
    case KeyControl:
        return asyncModifiers() & Control;
    default:
        break;
    }
    if (testKeys())
        return testKeys()->contains(keyCode);
    return keysDown().contains(keyCode);
}

void setTestKeysDown(std::optional<QSet<int>> keyCodes) { testKeys() = std::move(keyCodes); }

// Dropping the modifiers as well makes asyncModifiers ask the window system until the next input
// event. Test values are left in place.
void forgetKeysDown()
{
    keysDown().clear();
    eventModifiers().reset();
}

} // namespace Keyboard
