/*
 * Shows a caption literally in a QGroupBox: "R&D" is set as "R&&D", since Qt takes a single
 * ampersand for a mnemonic.
 */
#include "platform/ui/GroupBox.h"

#include <QGroupBox>

GroupBox::GroupBox() : TextControl(new QGroupBox) {}

void GroupBox::setCaption(const QString &caption)
{
    caption_ = caption;
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (auto *g = static_cast<QGroupBox *>(qtWidget()))
        g->setTitle(shown);
}

QWidget *GroupBox::childContainer() const { return qtWidget(); }
