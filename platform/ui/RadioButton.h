#pragma once

#include "platform/ui/TextControl.h"

class QRadioButton;

// A radio button. The radio buttons with the same container (the window, a group box, a tab
// panel) exclude each other. Action runs when the button becomes the chosen one, by a click or by
// code.
class RadioButton : public TextControl {
public:
    RadioButton();

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    QString MnemonicCaption() const override { return caption_; }
    bool Value() const;
    void setValue(bool b);

    virtual void Event_Action();
    std::function<void()> onAction;

private:
    QRadioButton *button() const;
    void showCaption() override;
    QString caption_;
};
