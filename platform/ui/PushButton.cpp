#include "platform/ui/PushButton.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QPushButton>

PushButton::PushButton() : TextControl(new QPushButton)
{
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { runGuarded([this] { Event_Action(); }); });
}

QPushButton *PushButton::button() const { return static_cast<QPushButton *>(qtWidget()); }

void PushButton::setCaption(const QString &caption)
{
    caption_ = caption;
    showCaption();
}

void PushButton::setMnemonic(QChar letter)
{
    mnemonic_ = letter;
    showCaption();
}

void PushButton::showCaption()
{
    if (!button())
        return;
    // "&" is shown as it stands; only the mnemonic is marked.
    QString shown = caption_;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const int at = mnemonic_.isNull() ? -1 : Mnemonics::positionIn(caption_, mnemonic_);
    if (at >= 0)
        shown.insert(at + int(caption_.left(at).count(QLatin1Char('&'))), QLatin1Char('&'));
    button()->setText(shown);
}

void PushButton::setDefault(bool b)
{
    default_ = b;
    if (button())
        button()->setDefault(b);
}

void PushButton::Push() { Event_Action(); }

void PushButton::Event_Action()
{
    if (onAction)
        onAction();
}
