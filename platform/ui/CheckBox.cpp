/*
 * Wraps a QCheckBox whose state is kept in the widget alone. Clicks and setState() both reach
 * Event_Action() through Qt's stateChanged signal, so setting the state it already has runs
 * nothing.
 */
#include "platform/ui/CheckBox.h"
#include "platform/ui/menus/Mnemonics.h"

#include "platform/ui/EventGuard.h"

#include <QCheckBox>

CheckBox::CheckBox() : TextControl(new QCheckBox)
{
    box()->setTristate(false);
    QObject::connect(box(), &QCheckBox::stateChanged, box(),
                     [this] { runGuarded([this] { Event_Action(); }); });
}

QCheckBox *CheckBox::box() const { return static_cast<QCheckBox *>(qtWidget()); }

void CheckBox::setCaption(const QString &caption)
{
    caption_ = caption;
    mnemonicCaptionChanged();
}

void CheckBox::showCaption()
{
    // "&" is shown as it stands; only the mnemonic is marked.
    if (box())
        box()->setText(Mnemonics::marked(caption_, Mnemonic()));
}

int CheckBox::State() const
{
    // Without a widget the box reads as Unchecked.
    if (!box())
        return Unchecked;
    switch (box()->checkState()) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return Indeterminate;
    default: return Unchecked;
    }
}

void CheckBox::setState(int state)
{
    if (!box())
        return;
    if (state == Indeterminate)
        box()->setTristate(true);
    // A value outside the enum counts as Unchecked. The signal fires inside this call, so the
    // Action handler has run before setState() returns.
    box()->setCheckState(state == Checked ? Qt::Checked
                                          : state == Indeterminate ? Qt::PartiallyChecked : Qt::Unchecked);
    // Back to two states, so that clicks do not step through the partial one.
    if (state != Indeterminate)
        box()->setTristate(false);
}

void CheckBox::Event_Action()
{
    if (onAction)
        onAction();
}
