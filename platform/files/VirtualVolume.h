#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

#include <memory>

// A folder tree kept in one file: member names, bytes, Mac type and creator, visibility and
// dates. The file is a POSIX tar archive in pax format, so standard tools can list and unpack
// it: folders come before their members, members in the order their folder lists them, and each
// member's codes ride in pax records as the extended attributes "user.mac.type",
// "user.mac.creator" and, for an invisible member, "user.mac.invisible" = "1".
//
// The tree is held in memory while the volume is open. Changes made through Root() and its
// items are written to the file by Save(), and when the last volume handle, item and stream on
// the volume are gone; the file is replaced whole (new file, then rename), never half-written.
//
// Reading refuses, with BadName, members whose path is absolute or holds "..", and, with IOError,
// anything that is not a plain file or folder, sparse members and paths more than 256 deep.
class VirtualVolume {
public:
    // As FolderItem::OpenAsVirtualVolume / CreateVirtualVolume; the error code goes to file.
    static std::shared_ptr<VirtualVolume> open(FolderItem &file);
    static std::shared_ptr<VirtualVolume> create(FolderItem &file);

    FolderItem Root() const;
    // Writes the tree now; the error text, empty on success.
    QString Save();

    explicit VirtualVolume(std::shared_ptr<VirtualVolumeData> data) : data_(std::move(data)) {}

private:
    std::shared_ptr<VirtualVolumeData> data_;
};
