#pragma once

#include "platform/ui/TextControl.h"

class QPushButton;

// A push button. The window's Default button is pressed by Return and Enter, its Cancel button by
// Escape and Command-period, when no control consumed the key. Push presses it from code: Action
// runs as for a click (also when the button is disabled or hidden, as the framework does).
class PushButton : public TextControl {
public:
    PushButton();

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    QString MnemonicCaption() const override { return caption_; }
    bool Default() const { return default_; }
    void setDefault(bool b);
    bool Cancel() const { return cancel_; }
    void setCancel(bool b) { cancel_ = b; }

    void Push();

    virtual void Event_Action();
    std::function<void()> onAction;

private:
    QPushButton *button() const;
    void showCaption() override;

    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};
