/*
 * Holds the font and mnemonic of a captioned control. Every font setter rebuilds the whole font
 * through applyFont(), and a caption change asks an open window to assign letters before the
 * caption is drawn.
 */
#include "platform/ui/TextControl.h"

#include "platform/graphics/FontTable.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMnemonics.h"

#include <QWidget>

TextControl::TextControl(QWidget *widget) : Control(widget) { applyFont(); }

void TextControl::setTextFont(const QString &name) { textFont_ = name; applyFont(); }
void TextControl::setTextSize(double points) { textSize_ = points; applyFont(); }
void TextControl::setBold(bool b) { bold_ = b; applyFont(); }
void TextControl::setItalic(bool b) { italic_ = b; applyFont(); }
void TextControl::setUnderline(bool b) { underline_ = b; applyFont(); }

void TextControl::applyFont()
{
    if (QWidget *w = qtWidget())
        w->setFont(FontTable::font(textFont_, textSize_, bold_, italic_, underline_));
}

void TextControl::setMnemonic(QChar letter)
{
    given_ = letter;
    mnemonic_ = letter;
    mnemonicCaptionChanged();
}

void TextControl::showMnemonic(QChar letter)
{
    if (letter == mnemonic_)
        return;
    // Only redraws; going through mnemonicCaptionChanged() would start a new assignment from
    // within one.
    mnemonic_ = letter;
    showCaption();
}

void TextControl::mnemonicCaptionChanged()
{
    ::Window *w = Window();
    if (w && w->isOpened())
        WindowMnemonics::assign(*w);
    // Needed even after an assignment, because showMnemonic() skips the redraw when the letter
    // stays the same.
    showCaption();
}
