#include "platform/ui/StaticText.h"

#include "platform/files/NativeName.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QLabel>

StaticText::StaticText() : TextControl(new QLabel)
{
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    apply();
}

QLabel *StaticText::label() const { return static_cast<QLabel *>(qtWidget()); }

void StaticText::setText(const QString &text)
{
    const bool names = buddy_ || text.trimmed().endsWith(QLatin1Char(':'));
    text_ = text;
    if (held_) {
        stale_ = true;
        return;
    }
    // A label's mnemonic follows its text; a status line changes often and takes none.
    if (names)
        mnemonicCaptionChanged();
    else
        apply();
}

void StaticText::setBuddy(Control *field)
{
    buddy_ = field;
    mnemonicCaptionChanged();
}

QString StaticText::MnemonicCaption() const { return buddy_ ? text_ : QString(); }

void StaticText::setDisplayHeld(bool held)
{
    held_ = held;
    if (!held && stale_)
        apply();
}

void StaticText::showHeldValues()
{
    if (stale_)
        apply();
}

void StaticText::setMultiline(bool b)
{
    multiline_ = b;
    apply();
}

void StaticText::setTextAlign(int align)
{
    align_ = align;
    apply();
}

void StaticText::setTextColor(Color c)
{
    textColor_ = c;
    apply();
}

void StaticText::apply()
{
    stale_ = false;
    QLabel *l = label();
    if (!l)
        return;
    // A file name in it that is not UTF-8 shows readably.
    QString shown = NativeName::display(text_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!multiline_)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // With a field to go to, "&" marks the mnemonic (and shows doubled); without one it shows as
    // it stands.
    QWidget *field = buddy_ ? buddy_->qtWidget() : nullptr;
    l->setBuddy(field);
    l->setText(field ? Mnemonics::marked(shown, Mnemonic()) : shown);
    l->setWordWrap(multiline_);
    Qt::Alignment h = Qt::AlignLeft;
    if (align_ == AlignCenter)
        h = Qt::AlignHCenter;
    else if (align_ == AlignRight)
        h = Qt::AlignRight;
    l->setAlignment(h | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(textColor_.Red, textColor_.Green, textColor_.Blue));
    l->setPalette(p);
}
