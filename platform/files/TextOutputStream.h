#pragma once

#include "platform/core/TextEncoding.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// Text written to a file or a virtual-volume member in Encoding (UTF-8 by default, no byte-order
// mark for UTF-8). WriteLine ends each line with Delimiter, CR by default like TextLineEnd.
// The stream closes when released.
class TextOutputStream {
public:
    using Commit = std::function<void(const QByteArray &)>;

    explicit TextOutputStream(std::unique_ptr<QIODevice> device, Commit commit = {});
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream &) = delete;
    TextOutputStream &operator=(const TextOutputStream &) = delete;

    TextEncoding Encoding() const { return encoding_; }
    void setEncoding(TextEncoding e) { encoding_ = e; }
    const QString &Delimiter() const { return delimiter_; }
    void setDelimiter(const QString &d) { delimiter_ = d; }

    void Write(const QString &text);
    void WriteLine(const QString &text);
    // True when some text did not reach the device.
    bool WriteError() const { return writeError_; }
    void Flush();
    void Close();

private:
    std::unique_ptr<QIODevice> device_;
    Commit commit_;
    TextEncoding encoding_ = Encodings::UTF8;
    QString delimiter_ = QStringLiteral("\r");
    bool writeError_ = false;
};
