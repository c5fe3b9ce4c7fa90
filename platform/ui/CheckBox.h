#pragma once

#include "platform/ui/TextControl.h"

class QCheckBox;

// A check box. Action runs whenever the value changes, by a click or by code.
class CheckBox : public TextControl {
public:
    enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    CheckBox();

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    QString MnemonicCaption() const override { return caption_; }
    bool Value() const { return State() == Checked; }
    void setValue(bool b) { setState(b ? Checked : Unchecked); }
    int State() const;
    void setState(int state);

    virtual void Event_Action();
    std::function<void()> onAction;

private:
    QCheckBox *box() const;
    void showCaption() override;
    QString caption_;
};
