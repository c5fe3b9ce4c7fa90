/*
 * Flushes and closes the devices behind the file streams, choosing by the device's dynamic type
 * how its bytes reach their destination.
 */
#include "platform/files/StreamDevice.h"

#include "platform/files/ReplacingFile.h"

#include <QBuffer>
#include <QFileDevice>

namespace StreamDevice {

void flush(QIODevice *device)
{
    if (auto *file = qobject_cast<QFileDevice *>(device))
        file->flush();
}

bool close(std::unique_ptr<QIODevice> &device, std::function<void(const QByteArray &)> &commit,
           bool flushFile, bool writeFailed)
{
    if (!device)
        return true;
    // Tested before the QFileDevice branch, which a ReplacingFile would match too and then be
    // closed without its rename. The class declares no Q_OBJECT, so qobject_cast cannot find it.
    if (auto *replacing = dynamic_cast<ReplacingFile *>(device.get())) {
        bool committed = false;
        if (writeFailed)
            replacing->discard();
        else
            committed = replacing->commit();
        device.reset();
        return committed;
    }
    if (commit) {
        if (auto *buffer = qobject_cast<QBuffer *>(device.get()))
            commit(buffer->data());
        commit = {};
    }
    bool flushed = true;
    if (auto *file = qobject_cast<QFileDevice *>(device.get())) {
        if (flushFile && !file->flush())
            flushed = false;
    }
    device->close();
    device.reset();
    return flushed;
}

} // namespace StreamDevice
