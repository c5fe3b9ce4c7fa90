/*
 * Encodes text piece by piece onto a device it owns. A failed write is remembered until Close,
 * which passes it on so that a ReplacingFile is discarded, not committed.
 */
#include "platform/files/TextOutputStream.h"

#include "platform/files/StreamDevice.h"

TextOutputStream::TextOutputStream(std::unique_ptr<QIODevice> device, Commit commit)
    : device_(std::move(device)), commit_(std::move(commit))
{
}

TextOutputStream::~TextOutputStream()
{
    Close();
}

void TextOutputStream::Write(const QString &text)
{
    if (!device_) {
        writeError_ = true;
        return;
    }
    // UTF-16 and UTF-32 write a byte-order mark on every encode; only the first one belongs.
    QByteArray bytes = encoding_.encode(text);
    // A UTF-16 "A" after the start encodes to four bytes, mark and letter, and keeps the last two.
    if (device_->pos() > 0 && bytes.size() >= 2) {
        if (encoding_.kind() == TextEncoding::UTF16)
            bytes.remove(0, 2);
        else if (encoding_.kind() == TextEncoding::UTF32 && bytes.size() >= 4)
            bytes.remove(0, 4);
    }
    if (device_->write(bytes) != bytes.size())
        writeError_ = true;
}

void TextOutputStream::WriteLine(const QString &text)
{
    Write(text + delimiter_);
}

void TextOutputStream::Flush()
{
    StreamDevice::flush(device_.get());
}

void TextOutputStream::Close()
{
    // A repeated call, as from the destructor, finds no device and leaves the error state alone.
    if (!StreamDevice::close(device_, commit_, true, writeError_))
        writeError_ = true;
}
