#pragma once

#include "platform/ui/TextControl.h"

#include <QStringList>

#include <memory>

class Picture;
class QToolButton;

// A bevelled button with an optional icon and an optional menu. With HasMenu set, a click pops the
// menu rows up under the button; choosing one sets MenuValue to its 0-based row and runs Action
// (dismissing the menu runs nothing). Without a menu a click runs Action. As a toggle
// (ButtonType toggles) Value flips at each click.
class BevelButton : public TextControl {
public:
    enum { NoMenu = 0, NormalMenu = 1, MenuRight = 2 };
    enum { ButtonNormal = 0, ButtonToggles = 1, ButtonSticky = 2 };
    enum { CaptionCentered = 0, CaptionLeft = 1, CaptionRight = 2 };

    BevelButton();

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    QString MnemonicCaption() const override { return caption_; }
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int align);
    std::shared_ptr<Picture> Icon() const { return icon_; }
    void setIcon(std::shared_ptr<Picture> picture);
    int ButtonType() const { return buttonType_; }
    void setButtonType(int type);
    bool Value() const;
    void setValue(bool b);

    int HasMenu() const { return hasMenu_; }
    void setHasMenu(int kind) { hasMenu_ = kind; }
    void AddRow(const QString &text);
    void AddSeparator() { AddRow(QStringLiteral("-")); }
    void DeleteAllRows() { rows_.clear(); }
    int MenuCount() const { return int(rows_.size()); }
    QString MenuRow(int index) const { return rows_.value(index); }
    // The row chosen last; -1 before any choice.
    int MenuValue() const { return menuValue_; }
    void setMenuValue(int row) { menuValue_ = row; }

    // A click from code: pops the menu up (when there is one) and runs Action as a click would.
    void Push();

    virtual void Event_Action();
    std::function<void()> onAction;

private:
    QToolButton *button() const;
    void showCaption() override;
    void clicked();

    QString caption_;
    int captionAlign_ = CaptionCentered;
    std::shared_ptr<Picture> icon_;
    int buttonType_ = ButtonNormal;
    int hasMenu_ = NoMenu;
    QStringList rows_;
    int menuValue_ = -1;
};
