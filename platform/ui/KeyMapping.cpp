/*
 * Turns a Qt key event into the string a KeyDown handler receives. Special keys are matched by key
 * code first, then the typed text is used if it is printable, and last the key code itself serves
 * for combinations that give no printable text. An empty result means that no KeyDown is raised.
 */
#include "platform/ui/KeyMapping.h"

#include <QKeyEvent>

QString keyDownText(int qtKey, int qtModifiers, const QString &text)
{
    auto code = [](char16_t c) { return QString(QChar(c)); };
    switch (qtKey) {
    case Qt::Key_Home: return code(KeyCode::Home);
    case Qt::Key_End: return code(KeyCode::End);
    case Qt::Key_Help: return code(KeyCode::Help);
    case Qt::Key_Backspace: return code(KeyCode::Backspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return code(KeyCode::Tab);
    case Qt::Key_PageUp: return code(KeyCode::PageUp);
    case Qt::Key_PageDown: return code(KeyCode::PageDown);
    case Qt::Key_Return: return code(KeyCode::Return);
    case Qt::Key_Enter:
        // Key_Enter counts as the keypad's Enter (3) only with the keypad flag, else as Return
        // (13).
        return code((qtModifiers & Qt::KeypadModifier) ? KeyCode::Enter : KeyCode::Return);
    case Qt::Key_Escape: return code(KeyCode::Escape);
    case Qt::Key_Left: return code(KeyCode::Left);
    case Qt::Key_Right: return code(KeyCode::Right);
    case Qt::Key_Up: return code(KeyCode::Up);
    case Qt::Key_Down: return code(KeyCode::Down);
    case Qt::Key_Delete: return code(KeyCode::ForwardDelete);
    default: break;
    }
    if (!text.isEmpty() && !text.at(0).isNull() && text.at(0).unicode() >= 32
        && text.at(0).unicode() != 127)
        return text;
    // With Command (Ctrl) held Qt gives a control character or nothing; report the key itself,
    // as the framework does, so handlers can test "Command and this key".
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) {
        // Qt's letter key codes are capitals, so Ctrl+T, whose text may be the control character
        // 20, gives "t", and with Shift "T".
        QChar c(qtKey);
        if (c.isLetter() && !(qtModifiers & Qt::ShiftModifier))
            c = c.toLower();
        return QString(c);
    }
    return {};
}

QString keyDownText(const QKeyEvent &event)
{
    return keyDownText(event.key(), int(event.modifiers()), event.text());
}

// Other modifiers held beside Ctrl make no difference.
bool isCommandPeriod(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Period && (event.modifiers() & Qt::ControlModifier);
}
