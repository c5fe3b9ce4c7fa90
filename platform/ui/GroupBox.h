#pragma once

#include "platform/ui/TextControl.h"

class QGroupBox;

// A titled frame. Controls whose layout names it as Parent lie inside it: they are shown,
// enabled and moved with it.
class GroupBox : public TextControl {
public:
    GroupBox();

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);

protected:
    QWidget *childContainer() const override;

private:
    QString caption_;
};
