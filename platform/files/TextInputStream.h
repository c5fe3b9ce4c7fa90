#pragma once

#include "platform/core/TextEncoding.h"

#include <QByteArray>
#include <QString>

// Text read from a file or a virtual-volume member. The bytes are taken whole when the stream
// opens and decoded on the first read in Encoding (UTF-8 unless set before that read; later
// changes have no effect). CR, LF and CR LF each end a line.
class TextInputStream {
public:
    explicit TextInputStream(QByteArray bytes);

    TextEncoding Encoding() const { return encoding_; }
    void setEncoding(TextEncoding e) { encoding_ = e; }

    // The next line without its line end; "" at the end of the text.
    QString ReadLine();
    // The rest of the text as it stands, line ends unchanged.
    QString ReadAll();
    bool EndOfFile(); // the framework's EOF (a C macro, hence this name)
    void Close();

private:
    void decode();

    QByteArray bytes_;
    TextEncoding encoding_ = Encodings::UTF8;
    bool decoded_ = false;
    QString text_;
    qsizetype pos_ = 0;
};
