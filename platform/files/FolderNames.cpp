/*
 * Answers prefix lookups from sorted copies of folder listings held in memory and patched by
 * inotify notices. startingWith is the way in: it takes the mutex, drains the waiting notices, and
 * then cuts the answer from the folder's copy, or sets a watch and reads the folder if it has no
 * copy yet. When no watch can be had, it reads the folder directly and keeps nothing. All copies
 * live in one State for the process, and the helpers that change it rely on the caller holding its
 * mutex.
 */
#include "platform/files/FolderNames.h"

#include "platform/files/NativeName.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace FolderNames {

namespace {

// IN_ONLYDIR makes the watch fail on anything but a folder. The two SELF notices tell that the
// path may no longer name the folder that was read, so its copy is dropped.
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
    | IN_ONLYDIR;

struct Watched {
    int watch = -1;
    QStringList sorted; // every name in the folder, in order
};

struct State {
    QMutex mutex;
    int notices = -1;  // the inotify instance
    pid_t owner = 0;   // the process that made it: a forked child makes its own
    QHash<QString, Watched> folders;
    // inotify gives one descriptor per folder, so two paths to it (one through a link) share a
    // watch and a notice must reach both copies. Each key of folders must stand in the list of its
    // watch here.
    QHash<int, QStringList> byWatch; // the folders a watch serves
};

State &state()
{
    static State s;
    return s;
}

void forget(State &s, int watch)
{
    for (const QString &folder : s.byWatch.take(watch))
        s.folders.remove(folder);
}

// A file made after the watch was set but before the listing was read comes both in the listing
// and as a notice, so inserting a name twice must change nothing.
void insertName(QStringList &sorted, const QString &name)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), name);
    if (at == sorted.end() || *at != name)
        sorted.insert(at, name);
}

void removeName(QStringList &sorted, const QString &name)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), name);
    if (at != sorted.end() && *at == name)
        sorted.erase(at);
}

// Brings every copy up to date with the notices that came since the last look.
void takeNotices(State &s)
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(s.notices, buffer, sizeof buffer);
        // The instance is non-blocking: an empty queue ends the loop with an error rather than a
        // wait.
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Stepped before the tests below, since they leave by continue; len counts the padding
            // after the name.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Notices were lost: every folder is read again at its next look.
                for (auto it = s.byWatch.cbegin(); it != s.byWatch.cend(); ++it)
                    ::inotify_rm_watch(s.notices, it.key());
                s.folders.clear();
                s.byWatch.clear();
                continue;
            }
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                ::inotify_rm_watch(s.notices, event->wd);
                forget(s, event->wd);
                continue;
            }
            // Notices still queued for a watch already forgotten end here.
            if (event->len == 0 || !s.byWatch.contains(event->wd))
                continue;
            const QString name = NativeName::decode(event->name);
            for (const QString &folder : s.byWatch.value(event->wd)) {
                Watched &w = s.folders[folder];
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    insertName(w.sorted, name);
                else
                    removeName(w.sorted, name);
            }
        }
    }
}

// Sorting puts names with a common prefix side by side: in a, b1, b2, c the prefix "b" starts at
// b1 and stops at c.
QStringList matching(const QStringList &sorted, const QString &prefix)
{
    QStringList found;
    for (auto it = std::lower_bound(sorted.begin(), sorted.end(), prefix); it != sorted.end() && it->startsWith(prefix); ++it)
        found.append(*it);
    return found;
}

QStringList readNow(const QString &folder, const QString &prefix)
{
    QStringList found;
    for (const QString &name : NativeName::namesIn(folder))
        if (name.startsWith(prefix))
            found.append(name);
    return found;
}

} // namespace

QStringList startingWith(const QString &folder, const QString &prefix)
{
    State &s = state();
    const QMutexLocker lock(&s.mutex);
    // The owner starts at 0, so the first call in a process comes through here too.
    if (s.owner != ::getpid()) {
        // A forked child leaves the notices to its parent, whose copies they keep.
        s.notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        s.owner = ::getpid();
        s.folders.clear();
        s.byWatch.clear();
    }
    if (s.notices < 0)
        return readNow(folder, prefix);
    takeNotices(s);
    if (const auto it = s.folders.constFind(folder); it != s.folders.constEnd())
        return matching(it->sorted, prefix);
    // Watched before it is read, so that no change between the two is missed.
    const int watch = ::inotify_add_watch(s.notices, NativeName::encode(folder).constData(), kChanges);
    // Nothing is stored on failure, so the next look tries to watch again.
    if (watch < 0)
        return readNow(folder, prefix);
    Watched w;
    w.watch = watch;
    w.sorted = NativeName::namesIn(folder);
    std::sort(w.sorted.begin(), w.sorted.end());
    // removeName erases a single entry, so no name may stand twice.
    w.sorted.erase(std::unique(w.sorted.begin(), w.sorted.end()), w.sorted.end());
    QStringList &served = s.byWatch[watch];
    if (!served.contains(folder))
        served.append(folder);
    const QStringList found = matching(w.sorted, prefix);
    s.folders.insert(folder, std::move(w));
    return found;
}

} // namespace FolderNames
