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

protected:
    void applyFont();

private:
    QString textFont_ = QStringLiteral("System");
    double textSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
};
