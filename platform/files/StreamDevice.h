#pragma once

#include <QByteArray>
#include <QIODevice>

#include <functional>
#include <memory>

// The device handling the file streams share.
namespace StreamDevice {

// Flushes a file device; other devices hold their bytes already.
void flush(QIODevice *device);

// Hands an in-memory device's bytes to commit (once: commit is emptied), flushes a file device
// when flushFile is set, then closes and releases the device. A ReplacingFile is committed over
// its target, or discarded when writeFailed (a write that already failed must not replace the
// old file with a damaged one). False when that flush or commit failed, or the file was
// discarded; nothing happens without a device.
bool close(std::unique_ptr<QIODevice> &device, std::function<void(const QByteArray &)> &commit,
           bool flushFile, bool writeFailed = false);

} // namespace StreamDevice
