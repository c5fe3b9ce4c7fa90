#pragma once

#include <QString>

#include <memory>

class Picture;

// Small text, date and picture helpers shared by several subsystems.
namespace GlobalsModule {

// The current date or time in a system format: 0 abbreviated date, 1 long date, 2 short date,
// 3 long time, 4 short time; any other code gives the glossary error text.
QString returnDateOrTime(int code);

// gSectionDividerText with every "<name>" replaced by the name, then every "<r>" by CR; both
// replacements ignore case.
QString returnSectionDivider(const QString &name);

// Hands out the fields of a delimited text one by one: the part before the first delimiter is
// returned and the part after it is left in text; without a delimiter the whole text is returned
// and text becomes empty.
QString nthFieldFast(QString &text, const QString &delimiter);

// count blanks; empty for 0 or less.
QString spaces(int count);

// Built-in HTML templates: the table-of-contents template for "TOC Template" (any case), else
// the document template.
QString returnDefaultTemplate(const QString &name);

// "B", "I", "U" for the style bits 1, 2 and 4 that are set, joined by ","; other bits add nothing.
QString getStyle(int style);

// The word around the mark at the 1-based position: on success position becomes the position of
// the character in front of the word (0 when the word begins the text). Too short a part on
// either side of the mark gives "" and leaves position alone.
QString grabWord(const QString &text, int &position);

// The text between the first blank and the first ">" of an insert or link tag.
QString extractSectionName(const QString &tag);

// The greyed 16 by 16, 8-bit form of a button picture (nullptr for none).
std::shared_ptr<Picture> MakeGrayIcon(const std::shared_ptr<Picture> &picture);

// Memory check before a single-section print run; there is no limit to check, so always true.
bool enoughRAM(int bytes, int factor);

} // namespace GlobalsModule
