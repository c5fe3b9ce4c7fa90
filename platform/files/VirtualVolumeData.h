#pragma once

#include <QByteArray>
#include <QHash>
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

    const std::vector<std::unique_ptr<VirtualNode>> &children() const { return children_; }
    // The member of that name (compared exactly), found in constant time; nullptr when none.
    VirtualNode *child(const QString &childName) const;
    // Adds member at the end (its name must be free) and returns it.
    VirtualNode *add(std::unique_ptr<VirtualNode> member);
    // Removes the member of that name and hands it over; nullptr when none.
    std::unique_ptr<VirtualNode> take(const QString &childName);
    // Gives a member another name, which must be free.
    void rename(VirtualNode *member, const QString &newName);

private:
    // Members change only through add, take and rename, which keep byName_ in step.
    std::vector<std::unique_ptr<VirtualNode>> children_;
    QHash<QString, VirtualNode *> byName_;
};

struct VirtualVolumeData {
    QString filePath;
    VirtualNode root;
    // Set by every change; the tree is written back by save(), and when the last user of the
    // volume lets go of it.
    bool dirty = false;
    // Opened for reading only: save() refuses and nothing is written back.
    bool readOnly = false;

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
