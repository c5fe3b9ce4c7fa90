/*
 * Drives a QToolButton as a push button, a toggle or a menu button. A Qt click and Push() both end
 * in clicked(), which either runs Event_Action() at once or first pops up a menu built from rows_
 * and records the chosen row. Caption, icon and type are kept here as well as in the widget, while
 * Value lives in the widget alone.
 */
#include "platform/ui/BevelButton.h"
#include "platform/ui/menus/Mnemonics.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/menus/MenuItem.h"

#include <QPixmap>
#include <QToolButton>

BevelButton::BevelButton() : TextControl(new QToolButton)
{
    button()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button()->setAutoRaise(false);
    // The button is also the context object, so the connection ends with the widget.
    QObject::connect(button(), &QToolButton::clicked, button(), [this] { clicked(); });
}

QToolButton *BevelButton::button() const { return static_cast<QToolButton *>(qtWidget()); }

void BevelButton::setCaption(const QString &caption)
{
    caption_ = caption;
    mnemonicCaptionChanged();
}

void BevelButton::showCaption()
{
    // "&" is shown as it stands; only the mnemonic is marked.
    if (button())
        button()->setText(Mnemonics::marked(caption_, Mnemonic()));
}

void BevelButton::setCaptionAlign(int align) { captionAlign_ = align; }

void BevelButton::setIcon(std::shared_ptr<Picture> picture)
{
    icon_ = std::move(picture);
    if (!button())
        return;
    if (icon_) {
        button()->setIcon(QIcon(QPixmap::fromImage(icon_->toImage())));
        // Without this Qt would fit the picture to the style's default icon size, shrinking a
        // larger one.
        button()->setIconSize(QSize(icon_->Width(), icon_->Height()));
    } else {
        button()->setIcon(QIcon());
    }
}

void BevelButton::setButtonType(int type)
{
    buttonType_ = type;
    if (button())
        button()->setCheckable(type != ButtonNormal);
}

bool BevelButton::Value() const { return button() && button()->isChecked(); }

void BevelButton::setValue(bool b)
{
    // Qt ignores setChecked() unless setButtonType() has made the button checkable.
    if (button())
        button()->setChecked(b);
}

void BevelButton::AddRow(const QString &text) { rows_.append(text); }

void BevelButton::Push() { clicked(); }

void BevelButton::clicked()
{
    runGuarded([this] {
        if (hasMenu_ == NoMenu || rows_.isEmpty()) {
            Event_Action();
            return;
        }
        auto menu = std::make_shared<MenuItem>();
        std::vector<std::shared_ptr<MenuItem>> rows;
        for (const QString &r : rows_) {
            auto item = std::make_shared<MenuItem>(r);
            rows.push_back(item);
            menu->Append(item);
        }
        // In button coordinates until mapped below: a button 22 high opens its menu at (0, 22),
        // under its left edge.
        QPoint at(0, Height());
        if (hasMenu_ == MenuRight)
            at = QPoint(Width(), 0);
        if (QWidget *w = qtWidget())
            at = w->mapToGlobal(at);
        const std::shared_ptr<MenuItem> hit = menu->PopUp(at.x(), at.y());
        if (!hit)
            return;
        // Rows are matched by object, not by text, so two rows with the same text stay distinct.
        // menuValue_ is set before the action runs, so the handler can read it.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == hit)
                menuValue_ = int(i);
        Event_Action();
    });
}

void BevelButton::Event_Action()
{
    if (onAction)
        onAction();
}
