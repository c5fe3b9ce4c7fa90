#pragma once

#include <QString>
#include <QStringList>

#include <concepts>

// The framework's string functions. Positions are 1-based and lengths are counted in QString
// units, as everywhere in the application; a search gives 0 when it finds nothing.
// "Ignores case" means Unicode case folding; the Exact variants compare characters as they are.

// Line end of the texts the application keeps, its documents, sections and text fields: CR
// (character 13) on every host.
inline const QString TextLineEnd = QStringLiteral("\r");
// Line end of text that leaves the application (the clipboard, files that scripts and exports
// write), as the host's other programs expect it: LF on Linux.
#ifdef Q_OS_LINUX
inline const QString EndOfLine = QStringLiteral("\n");
#else
inline const QString EndOfLine = QStringLiteral("\r");
#endif

// Position of find in source, from the start position on (values below 1 mean 1).
// An empty find, or a start past the end, gives 0.
int InStr(const QString &source, const QString &find);
int InStr(int start, const QString &source, const QString &find);
int InStrExact(const QString &source, const QString &find);
int InStrExact(int start, const QString &source, const QString &find);
// The last occurrence that starts at or before start (-1, the default, means the end).
int InStrReverse(const QString &source, const QString &find, int start = -1);

// QString::indexOf(find, from, Qt::CaseInsensitive) with the same answer (0-based, -1 when
// absent), made fast for long texts: it finds candidates by the code units that fold as find's
// first character does, and folds only there.
qsizetype indexOfIgnoringCase(QStringView source, QStringView find, qsizetype from = 0);

// Equality ignoring case, the framework's "=" for texts.
bool SameText(const QString &a, const QString &b);

int Len(const QString &s);
// Length of the UTF-8 form in bytes.
int LenB(const QString &s);
// UTF-8 byte offset of a QString position in text, and back (an offset inside a character maps
// to the next character). Both clamp to the text. A lone surrogate counts one byte, as it is
// written as "?".
int Utf8OffsetOf(const QString &text, qsizetype index);
qsizetype IndexOfUtf8Offset(const QString &text, int byteOffset);
// Characters from start (1-based; below 1 means 1) on, at most length of them; a negative length
// takes the rest. Past the end gives "".
QString Mid(const QString &s, int start, int length = -1);
QString Left(const QString &s, int count);  // count <= 0 gives ""
QString Right(const QString &s, int count); // count <= 0 gives ""

// Fields separated by an exact (case-sensitive) separator, numbered from 1.
// CountFields is the number of separators plus one, so the empty text has one (empty) field;
// an empty separator makes the whole text one field.
// NthField gives "" for n below 1 or past the last field. Asking for the fields of one text in
// turn (n, then n + 1 or more) is linear overall: each thread remembers where its last look-up
// ended, and holds that text (shared) until its next look-up of another.
int CountFields(const QString &s, const QString &separator);
QString NthField(const QString &s, const QString &separator, int n);
// The fields as a list (with an empty separator: the whole text as its one element), and back.
QStringList Split(const QString &s, const QString &separator);
QString Join(const QStringList &fields, const QString &separator);

// Every occurrence, left to right, without overlap; an empty find changes nothing.
QString ReplaceAll(const QString &source, const QString &find, const QString &replacement);
QString ReplaceAllExact(const QString &source, const QString &find, const QString &replacement);
// The first occurrence only.
QString Replace(const QString &source, const QString &find, const QString &replacement);
QString ReplaceExact(const QString &source, const QString &find, const QString &replacement);
// Each CR LF, LF and CR becomes lineEnd.
QString ReplaceLineEndings(const QString &source, const QString &lineEnd = TextLineEnd);

// Trimming removes blanks, tabs, CR and LF (no other white space).
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

QString Uppercase(const QString &s);
QString Lowercase(const QString &s);
// The first letter of each word upper case, the rest lower case; a word starts after any
// character that is not a letter, digit or apostrophe.
QString Titlecase(const QString &s);

// Unicode code point of the first character (a surrogate pair counts as one); 0 for "".
int Asc(const QString &s);
// The character with that code point; "" for a value that is not a character.
QString Chr(int codePoint);

// The default decimal text of a number: integers without leading zeros, "-" for negatives;
// integer-valued doubles without a fraction ("3", not "3.0"); others in the shortest form that
// reads back to the same double ("0.1", "1e-07"); -0 prints "0", infinities "INF"/"-INF", NaN "NAN".
QString Str(double value);
template <std::integral T>
QString Str(T value) { return QString::number(value); }

// The decimal number at the start of the text, 0 when there is none. Leading blanks and tabs are
// skipped; then an optional sign, digits with an optional "." fraction, and an optional exponent
// ("e", optional sign, digits) are read up to the first character that does not fit.
// "-2x" -> -2, "1.5" -> 1.5, " 12" -> 12, "1..5" -> 1, "--2" -> 0, ".5" -> 0.5, "abc" -> 0.
// It never depends on the locale.
double Val(const QString &s);

// A double as text that TextToDouble reads back to exactly the same value, sign of zero,
// infinities and NaN included (shortest round-trip form, "." as decimal point).
QString DoubleToText(double value);
// The whole text (blanks around allowed) as a double; ok false and 0 when it is not one.
double TextToDouble(const QString &text, bool *ok = nullptr);
