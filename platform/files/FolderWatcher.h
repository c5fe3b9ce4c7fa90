#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

// Tells its owner when the folders it watches change: a file added, removed or renamed in one of
// them. A burst of changes (a save that writes a temporary file and renames it) is told once, a
// moment after the last of them.
class FolderWatcher {
public:
    explicit FolderWatcher(std::function<void()> changed);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Watches exactly these folders (native paths) from now on; a path that is no folder is left out.
    void watch(const QStringList &folders);
    QStringList watched() const;

private:
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::unique_ptr<QTimer> settle_;
    std::function<void()> changed_;
};
