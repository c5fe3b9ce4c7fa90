#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The in-memory tree of an open virtual volume, shared by the volume, its items and the streams
// on its members. Members of a folder keep the order in which they were listed or created.
struct VirtualNode {
    QString name;
    bool folder = false;
    QByteArray bytes;
    QString macType;
    QString macCreator;
    bool visible = true;
    qint64 modified = 0; // ms since the Unix epoch
    qint64 created = 0;  // ms since the Unix epoch
    std::vector<std::unique_ptr<VirtualNode>> children;

    VirtualNode *child(const QString &childName) const;
    int indexOf(const QString &childName) const;
};

struct VirtualVolumeData {
    QString filePath;
    VirtualNode root;
    // Set by every change; the tree is written back by save(), and when the last user of the
    // volume lets go of it.
    bool dirty = false;

    VirtualVolumeData() { root.folder = true; }
    ~VirtualVolumeData();
    VirtualVolumeData(const VirtualVolumeData &) = delete;
    VirtualVolumeData &operator=(const VirtualVolumeData &) = delete;

    // nullptr when a step of the path is missing or not a folder.
    VirtualNode *resolve(const QStringList &path);
    // Writes the tree to filePath (a complete new file, then renamed over the old one); the error
    // text, empty on success.
    QString save();
};
