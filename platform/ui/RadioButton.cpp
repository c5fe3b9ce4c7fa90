#include "platform/ui/RadioButton.h"

#include "platform/ui/EventGuard.h"

#include <QRadioButton>

RadioButton::RadioButton() : TextControl(new QRadioButton)
{
    button()->setAutoExclusive(true);
    QObject::connect(button(), &QRadioButton::toggled, button(), [this](bool on) {
        if (on)
            runGuarded([this] { Event_Action(); });
    });
}

QRadioButton *RadioButton::button() const { return static_cast<QRadioButton *>(qtWidget()); }

void RadioButton::setCaption(const QString &caption)
{
    caption_ = caption;
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (button())
        button()->setText(shown);
}

bool RadioButton::Value() const { return button() && button()->isChecked(); }

void RadioButton::setValue(bool b)
{
    if (!button())
        return;
    if (!b && button()->isChecked()) {
        // Qt keeps one button of an exclusive group checked; clearing it is allowed in code.
        button()->setAutoExclusive(false);
        button()->setChecked(false);
        button()->setAutoExclusive(true);
        return;
    }
    button()->setChecked(b);
}

void RadioButton::Event_Action()
{
    if (onAction)
        onAction();
}
