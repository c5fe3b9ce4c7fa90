#pragma once

#include "platform/ui/TextControl.h"

class QLabel;

// A label. Text keeps its line ends (CR or LF both break a line); with Multiline false the text
// shows on one line. Refresh redraws at once, background included. While the display is held,
// Text changes at once and the screen shows it at the next Refresh or Invalidate.
class StaticText : public TextControl {
public:
    enum { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    StaticText();

    QString Text() const { return text_; }
    void setText(const QString &text);
    bool Multiline() const { return multiline_; }
    void setMultiline(bool b);
    int TextAlign() const { return align_; }
    void setTextAlign(int align);
    Color TextColor() const { return textColor_; }
    void setTextColor(Color c);
    bool DisplayHeld() const { return held_; }
    void setDisplayHeld(bool held);

    // The field the label names: Alt with the label's mnemonic gives it the focus. A label that
    // ends in ":" is bound by the window to the field beside or below it when none is set
    // (WindowMnemonics.h); a label without a field takes no mnemonic.
    Control *Buddy() const { return buddy_; }
    void setBuddy(Control *field);
    QString MnemonicCaption() const override;

protected:
    void showHeldValues() override;
    void showCaption() override { apply(); }

private:
    QLabel *label() const;
    void apply();

    QString text_;
    bool multiline_ = false;
    int align_ = AlignDefault;
    Color textColor_ {0, 0, 0};
    bool held_ = false;
    bool stale_ = false; // held text not yet handed to the label
    Control *buddy_ = nullptr; // a control of the same window, which lives as long as the label
};
