/*
 * Turns the change signals of a QFileSystemWatcher into one delayed callback through a single-shot
 * timer that each signal restarts. Both need a running Qt event loop to deliver anything.
 */
#include "platform/files/FolderWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Milliseconds a folder stays unchanged before the change is told.
constexpr int kSettleMs = 150;

} // namespace

FolderWatcher::FolderWatcher(std::function<void()> changed)
    : watcher_(std::make_unique<QFileSystemWatcher>()), settle_(std::make_unique<QTimer>()), changed_(std::move(changed))
{
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    QObject::connect(settle_.get(), &QTimer::timeout, [this] {
        if (changed_)
            changed_();
    });
    // Starting a running timer begins its interval again: signals at 0, 100 and 200 ms give one
    // call at about 350 ms.
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, [this](const QString &) { settle_->start(); });
}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::watch(const QStringList &folders)
{
    QStringList wanted;
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir() && !wanted.contains(folder))
            wanted.append(folder);
    // Asked of the watcher rather than remembered, because Qt drops a folder that is deleted; one
    // that has come back is thus added again.
    const QStringList current = watcher_->directories();
    QStringList gone;
    for (const QString &folder : current)
        if (!wanted.contains(folder))
            gone.append(folder);
    if (!gone.isEmpty())
        watcher_->removePaths(gone);
    QStringList added;
    for (const QString &folder : wanted)
        if (!current.contains(folder))
            added.append(folder);
    if (!added.isEmpty())
        watcher_->addPaths(added);
}

QStringList FolderWatcher::watched() const { return watcher_->directories(); }
