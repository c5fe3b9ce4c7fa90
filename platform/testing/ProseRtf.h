#pragma once

// The corpus novel's prose written as RTF (platform/testing/ProseNovel.h), for the benchmarks
// and tests that read RTF of a novel's size.

#include "platform/testing/ProseNovel.h"

#include <QByteArray>
#include <QString>

// A word of the prose as RTF: its braces and backslashes escaped, the letters beyond ASCII as \'xx.
inline void appendRtfWord(QByteArray &rtf, const QString &word)
{
    for (const QChar c : word) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += char(c.unicode());
        } else if (c.unicode() > 127) {
            rtf += QByteArray("\\'") + QByteArray::number(c.unicode() & 0xFF, 16).rightJustified(2, '0');
        } else {
            rtf += char(c.unicode());
        }
    }
}

// One paragraph of the prose as an RTF paragraph (\pard ... \par): every hundredth word, counted
// across calls by `word`, opens a bold span of five words, and thirty words later an italic
// "café" in the second colour stands before a word.
inline QByteArray proseRtfParagraph(const QString &paragraph, int &word)
{
    QByteArray rtf = "\\pard\\plain\\s0\\f0\\fs24 ";
    bool bold = false;
    for (const QString &w : paragraph.split(QChar(32), Qt::SkipEmptyParts)) {
        if (word % 100 == 40) {
            rtf += "{\\b ";
            bold = true;
        }
        if (word % 100 == 70)
            rtf += "{\\i\\cf2 caf\\'e9} ";
        appendRtfWord(rtf, w);
        if (bold && word % 100 == 45) {
            rtf += "}";
            bold = false;
        }
        rtf += ' ';
        ++word;
    }
    if (bold) // a bold span ends with its paragraph
        rtf += "}";
    return rtf + "\\par\n";
}

// The header the prose's RTF starts with: font, colour and style tables.
inline QByteArray proseRtfHeader()
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0"
           "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
           "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\b\\fs32 Heading 1;}}"
           "{\\*\\generator Bench;}{\\info{\\title Bench}}\n";
}

// The corpus novel's paragraphs in turn (from the start again when they run out), each as
// proseRtfParagraph makes it, handed to `write` until `more(words so far, bytes so far)` is false;
// none when the corpus is not there.
template <class More, class Write>
void forProseRtfParagraphs(More &&more, Write &&write)
{
    const QStringList &paragraphs = proseParagraphs();
    if (paragraphs.isEmpty())
        return;
    int word = 0;
    qint64 bytes = 0;
    for (qsizetype p = 0; more(word, bytes); ++p) {
        const QByteArray rtf = proseRtfParagraph(paragraphs[p % paragraphs.size()], word);
        bytes += rtf.size();
        write(rtf);
    }
}
