#pragma once

#include "platform/core/Color.h"
#include "platform/ui/Control.h"

// A control that shows a caption or text in one font: StaticText, the buttons, check boxes, radio
// buttons, group boxes, pop-up menus and tab panels. The font name goes through FontTable
// ("System", "SmallSystem", "Geneva", ...); TextSize 0 is the font's default size.
class TextControl : public Control {
public:
    explicit TextControl(QWidget *widget);

    QString TextFont() const { return textFont_; }
    void setTextFont(const QString &name);
    double TextSize() const { return textSize_; }
    void setTextSize(double points);
    bool Bold() const { return bold_; }
    void setBold(bool b);
    bool Italic() const { return italic_; }
    void setItalic(bool b);
    bool Underline() const { return underline_; }
    void setUnderline(bool b);

    // The mnemonic: the letter that Alt gives the control, underlined in its caption (at a word
    // start where it can be). Alt with it presses a button, toggles a check box, chooses a radio
    // button and gives a label's field the focus. The window gives every control that takes one a
    // letter that nothing shown beside it holds (WindowMnemonics.h); a letter set here is chosen
    // first, where the caption holds it.
    QChar Mnemonic() const { return mnemonic_; }
    void setMnemonic(QChar letter);
    QChar GivenMnemonic() const { return given_; }
    // The caption the mnemonic is taken from; empty when the control takes none.
    virtual QString MnemonicCaption() const { return {}; }
    // Platform-internal: the letter the window chose (null: none).
    void showMnemonic(QChar letter);

protected:
    void applyFont();
    // The caption, or what decides whether the control takes a mnemonic, changed: the window
    // chooses its letters again.
    void mnemonicCaptionChanged();
    // Shows the caption again, Mnemonic() marked in it.
    virtual void showCaption() {}

private:
    QString textFont_ = QStringLiteral("System");
    double textSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    QChar mnemonic_;
    QChar given_;
};
