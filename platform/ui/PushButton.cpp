/*
 * Wraps a QPushButton: clicks and Push both reach Event_Action, which calls onAction, and the
 * plain caption is kept here because the widget holds the text marked for the mnemonic.
 */
#include "platform/ui/PushButton.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QPushButton>

PushButton::PushButton() : TextControl(new QPushButton)
{
    // In a dialog, Qt would otherwise make an auto-default button the default while it has the
    // focus.
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { runGuarded([this] { Event_Action(); }); });
}

QPushButton *PushButton::button() const { return static_cast<QPushButton *>(qtWidget()); }

void PushButton::setCaption(const QString &caption)
{
    caption_ = caption;
    mnemonicCaptionChanged();
}

void PushButton::showCaption()
{
    // "&" is shown as it stands; only the mnemonic is marked.
    if (button())
        button()->setText(Mnemonics::marked(caption_, Mnemonic()));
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
