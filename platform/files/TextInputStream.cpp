/*
 * Splits text into lines from memory: the first read decodes all the bytes at once, and the reads
 * then share one position that moves forward through the text.
 */
#include "platform/files/TextInputStream.h"

TextInputStream::TextInputStream(QByteArray bytes)
    : bytes_(std::move(bytes))
{
}

void TextInputStream::decode()
{
    if (decoded_)
        return;
    text_ = encoding_.decode(bytes_);
    bytes_.clear();
    decoded_ = true;
}

QString TextInputStream::ReadLine()
{
    decode();
    const qsizetype start = pos_;
    qsizetype i = start;
    while (i < text_.size() && text_.at(i) != QLatin1Char('\r') && text_.at(i) != QLatin1Char('\n'))
        ++i;
    QString line = text_.mid(start, i - start);
    if (i < text_.size()) {
        // Steps over the CR of a CR LF pair: in "a\r\nb" i goes from 1 to 2, then to 3, where the
        // next line starts.
        if (text_.at(i) == QLatin1Char('\r') && i + 1 < text_.size() && text_.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
    }
    pos_ = i;
    return line;
}

QString TextInputStream::ReadAll()
{
    decode();
    QString rest = text_.mid(pos_);
    pos_ = text_.size();
    return rest;
}

bool TextInputStream::EndOfFile()
{
    decode();
    return pos_ >= text_.size();
}

void TextInputStream::Close()
{
    // Marks the stream as decoded, so a read after closing finds empty text.
    decode();
    text_.clear();
    pos_ = 0;
}
