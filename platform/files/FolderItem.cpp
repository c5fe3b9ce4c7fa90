/*
 * Gives native files and the members of virtual volumes one set of operations. Methods branch on
 * Impl::volume: a virtual item is looked up anew in the volume's node tree, changed in memory, and
 * the volume marked dirty; a native one is handled by system calls whose errno becomes the item's
 * LastErrorCode. Streams on virtual members work on a buffer, and a commit callback puts its bytes
 * into the node at close. New native files are written through a ReplacingFile. Copies and moves
 * choose between the direct ways and a slower one through streams.
 */
#include "platform/files/FolderItem.h"

#include "platform/core/RuntimeException.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileCheck.h"
#include "platform/files/MacCarriers.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileType.h"
#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/ResourceFork.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "platform/files/VirtualVolumeData.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// volume decides which fields count: when it is set, members is the place and path is empty; when
// it is null, path alone names the item. An empty members list with a volume means the volume's
// root, which cannot be renamed, deleted or written as a file.
struct FolderItem::Impl {
    QString path;                               // native: absolute, cleaned
    std::shared_ptr<VirtualVolumeData> volume;  // set for a virtual member
    QStringList members;                        // the member's path inside the volume
    int lastError = 0;
    // While this is true Item serves names from listing, so a file that another program adds shows
    // only after the next Count.
    bool listed = false;                        // native listing cached by Count/Item
    QStringList listing;
};

namespace {

QByteArray fsPath(const QString &path)
{
    return NativeName::encode(path);
}

// Takes 0 as well, so that helpers returning "0 or errno" can be passed straight in. ENOTDIR
// counts as not found because a path that leads through a file names nothing.
int codeForErrno(int e)
{
    switch (e) {
    case 0: return FolderItem::NoError;
    case ENOENT:
    case ENOTDIR: return FolderItem::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FolderItem::AccessDenied;
    case EEXIST:
    case ENOTEMPTY: return FolderItem::DestinationExists;
    case ENOSPC:
    case EDQUOT: return FolderItem::DiskFull;
    case EISDIR:
    case ENODEV:
    case EXDEV: return FolderItem::InvalidOperation;
    case ENAMETOOLONG: return FolderItem::BadName;
    default: return FolderItem::IOError;
    }
}

bool validName(const QString &name)
{
    // A name must be one single path component. With "..", or "a/b", Child and setName would reach
    // outside the item's own folder, and a zero character would cut the path short when it is
    // handed to the system.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

Date dateFromMs(qint64 ms)
{
    return Date::fromQDateTime(QDateTime::fromMSecsSinceEpoch(ms));
}

qint64 msFromDate(const Date &d)
{
    return d.toQDateTime().toMSecsSinceEpoch();
}

qint64 msFromTimespec(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Removes name in dirfd: a file or symlink is unlinked, a folder emptied first. Opening each
// folder with O_NOFOLLOW relative to its parent keeps the walk from ever entering a symlink,
// even one swapped in while the walk runs. Returns 0 or the first errno met.
int removeAt(int dirfd, const char *name)
{
    if (::unlinkat(dirfd, name, 0) == 0)
        return 0;
    // These two codes are how unlink refuses a folder (EISDIR on Linux, EPERM in POSIX); anything
    // else is a real failure.
    if (errno != EISDIR && errno != EPERM)
        return errno;
    const int fd = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // From here on the DIR owns fd, and closedir closes it. The loop below still uses fd for the
    // entries, so closedir must come after it.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    // The names are gathered before anything is removed, because deleting while readdir runs may
    // change which entries it still returns.
    std::vector<QByteArray> names;
    while (struct dirent *entry = ::readdir(dir)) {
        const QByteArray n(entry->d_name);
        if (n != "." && n != "..")
            names.push_back(n);
    }
    int err = 0;
    // A failure does not stop the loop: whatever can go is removed. err keeps the first cause,
    // which the ENOTEMPTY that then follows from removing the folder itself must not hide.
    for (const QByteArray &n : names) {
        const int r = removeAt(fd, n.constData());
        if (r && !err)
            err = r;
    }
    ::closedir(dir);
    if (::unlinkat(dirfd, name, AT_REMOVEDIR) != 0 && !err)
        err = errno;
    return err;
}

int removeTree(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" splits into the parent "/a" and the name "b"; for "/a" the slash is at 0 and the
    // parent is "/". Links in the parent's path are followed, but the last name is not, so
    // deleting a link leaves its target alone.
    const QString parent = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const QByteArray name = fsPath(path.mid(slash + 1));
    const int dirfd = ::open(fsPath(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0)
        return errno;
    const int r = removeAt(dirfd, name.constData());
    ::close(dirfd);
    return r;
}

// Copies a regular file to a path that must not exist yet; a partial copy is removed.
int copyRegularFile(const QString &from, const QString &to)
{
    const int in = ::open(fsPath(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    // O_EXCL fails on anything already there, a symlink included. So the unlink at the end can
    // only concern a file that this call has made. The mask drops the set-user, set-group and
    // sticky bits.
    const int out = ::open(fsPath(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int err = 0;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        ssize_t done = 0;
        while (done < n) {
            // write may take fewer bytes than offered, so the rest is offered again from done
            // onward.
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            done += w;
        }
        if (err)
            break;
    }
    if (!err) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        // On disk before anyone relies on the copy: a move across file systems deletes the
        // original next.
        if (::fsync(out) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            err = errno;
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    if (err)
        ::unlink(fsPath(to).constData());
    return err;
}

// Symlinks are copied as symlinks; folders recursively.
int copyNativeTree(const QString &from, const QString &to)
{
    struct stat st {};
    // lstat, not stat: a link must be seen as a link here, or its target would be copied in its
    // place.
    if (::lstat(fsPath(from).constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        QByteArray buf(int(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(fsPath(from).constData(), buf.data(), size_t(buf.size()));
        if (n < 0)
            return errno;
        // readlink writes no closing zero and returns the length; truncating to it ends the string
        // where the link's text ends.
        buf.truncate(int(n));
        return ::symlink(buf.constData(), fsPath(to).constData()) == 0 ? 0 : errno;
    }
    if (!S_ISDIR(st.st_mode))
        return copyRegularFile(from, to);
    if (::mkdir(fsPath(to).constData(), st.st_mode & 0777) != 0)
        return errno;
    for (const QString &n : NativeName::namesIn(from)) {
        // The first error ends the walk. Entries copied before it stay, as only a single file's
        // partial copy is removed.
        const int r = copyNativeTree(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n);
        if (r)
            return r;
    }
    return 0;
}

// Opens a native file into a QFile; errno is kept for the error code. Read alone, only a regular
// file opens (a pipe would wait for a writer, a device read without end): ENODEV for the rest.
std::unique_ptr<QFile> openNative(const QString &path, int flags, QIODevice::OpenMode mode, int *err)
{
    // Only a plain read takes this way. ENODEV is chosen because codeForErrno turns it into
    // InvalidOperation.
    if (flags == O_RDONLY) {
        bool notAFile = false;
        auto file = FileCheck::openForReading(path, err, &notAFile);
        if (notAFile)
            *err = ENODEV;
        return file;
    }
    const int fd = ::open(fsPath(path).constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *err = EIO;
        return nullptr;
    }
    *err = 0;
    return file;
}

struct TypeCodes {
    QString type;
    QString creator;
};

// A file-type name of the table, or a four-character Mac type.
TypeCodes codesFor(const QString &fileType)
{
    // The table comes first, so a row named with four characters wins over reading the name as a
    // Mac type. A bare type such as "TEXT" has no creator. A longer name that is not in the table
    // gives two empty codes, which memberForCreating takes as "leave the member's codes alone".
    if (const FileType *row = FileTypeRegistry::byName(fileType))
        return {row->MacType(), row->MacCreator()};
    if (fileType.size() == 4)
        return {fileType, {}};
    return {};
}

FolderItem::LaunchHook defaultLaunchHook()
{
    return [](const QString &path, bool) {
        // The result tells whether the program started, not whether it managed to open the path.
        // The activate flag is not used here.
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    };
}

FolderItem::LaunchHook &launchHook()
{
    static FolderItem::LaunchHook hook = defaultLaunchHook();
    return hook;
}

} // namespace

// ---- construction -------------------------------------------------------------------------

FolderItem FolderItem::native(const QString &path)
{
    auto d = std::make_shared<Impl>();
    d->path = path;
    return FolderItem(std::move(d));
}

FolderItem FolderItem::virtualMember(std::shared_ptr<VirtualVolumeData> volume, const QStringList &path)
{
    auto d = std::make_shared<Impl>();
    d->volume = std::move(volume);
    d->members = path;
    return FolderItem(std::move(d));
}

FolderItem GetFolderItem(const QString &path)
{
    // Only an absolute path makes an item. For anything else the result is an empty item, and
    // calling a method on it throws NilObjectException through impl().
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return {};
    // "/a/./b/../c/" becomes "/a/c", and the loop below takes "/../../x" by way of "/../x" to
    // "/x". One spelling per place matters, because items are compared by the text of their paths.
    QString clean = QDir::cleanPath(path);
    // cleanPath keeps ".." at the top, where it names the root itself.
    while (clean == QLatin1String("/..") || clean.startsWith(QLatin1String("/../")))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
    return FolderItem::native(clean);
}

FolderItem::Impl &FolderItem::impl() const
{
    if (!d_)
        throw NilObjectException();
    return *d_;
}

void FolderItem::setError(int code) const
{
    // The code lives in Impl, so const methods can record an error too. As this returns nothing,
    // void methods can leave with "return setError(...)".
    impl().lastError = code;
}

int FolderItem::LastErrorCode() const
{
    return impl().lastError;
}

bool operator==(const FolderItem &a, const FolderItem &b)
{
    if (!a.d_ || !b.d_)
        return a.d_ == b.d_;
    // Virtual items are equal only within the same loaded volume object, as the pointers are
    // compared. Native ones compare by path text, so a link and its target differ.
    if (a.d_->volume || b.d_->volume)
        return a.d_->volume == b.d_->volume && a.d_->members == b.d_->members;
    return a.d_->path == b.d_->path;
}

bool FolderItem::IsVirtual() const
{
    return impl().volume != nullptr;
}

// ---- names and places ---------------------------------------------------------------------

QString FolderItem::Name() const
{
    Impl &d = impl();
    if (d.volume) {
        if (!d.members.isEmpty())
            return d.members.last();
        // The volume's root is named after its file: "/d/x.vol" gives "x.vol".
        return d.volume->filePath.mid(d.volume->filePath.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (d.path == QLatin1String("/"))
        return d.path;
    return d.path.mid(d.path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderItem::NativePath() const
{
    Impl &d = impl();
    // For a virtual member this is a label and not a path the system can open: members a and b in
    // "/d/x.vol" give "/d/x.vol/a/b".
    if (d.volume)
        return d.volume->filePath + QLatin1Char('/') + d.members.join(QLatin1Char('/'));
    return d.path;
}

void FolderItem::setName(const QString &name)
{
    Impl &d = impl();
    if (!validName(name))
        return setError(BadName);
    if (d.volume) {
        if (d.members.isEmpty())
            return setError(InvalidOperation);
        // The parent is the path without its last name: for {a, b, c} it is {a, b}. The rename
        // goes through the parent, which must also be asked whether the new name is taken.
        VirtualNode *parent = d.volume->resolve(d.members.mid(0, d.members.size() - 1));
        VirtualNode *node = parent ? parent->child(d.members.last()) : nullptr;
        if (!node)
            return setError(FileNotFound);
        // Renaming a member to the name it already has is allowed.
        if (name != node->name && parent->child(name))
            return setError(DestinationExists);
        parent->rename(node, name);
        // This item follows its new name. Items made earlier for things inside a renamed folder
        // keep the old path and no longer resolve.
        d.members.last() = name;
        d.volume->dirty = true;
        return setError(NoError);
    }
    if (d.path == QLatin1String("/"))
        return setError(InvalidOperation);
    // The slash stays with the left part: "/a/b.txt" renamed to "c.txt" gives "/a/c.txt".
    const QString target = d.path.left(d.path.lastIndexOf(QLatin1Char('/')) + 1) + name;
    if (target == d.path)
        return setError(NoError);
    // RENAME_NOREPLACE makes the system itself refuse a name that is taken (EEXIST, so
    // DestinationExists). Checking first and renaming after would leave a moment in which another
    // program's new file could be overwritten.
    if (::renameat2(AT_FDCWD, fsPath(d.path).constData(), AT_FDCWD, fsPath(target).constData(), RENAME_NOREPLACE) != 0)
        return setError(codeForErrno(errno));
    d.path = target;
    d.listed = false;
    setError(NoError);
}

FolderItem FolderItem::Parent() const
{
    Impl &d = impl();
    if (d.volume) {
        if (d.members.isEmpty())
            return {};
        return virtualMember(d.volume, d.members.mid(0, d.members.size() - 1));
    }
    if (d.path == QLatin1String("/"))
        return {};
    const int slash = d.path.lastIndexOf(QLatin1Char('/'));
    return native(slash <= 0 ? QStringLiteral("/") : d.path.left(slash));
}

FolderItem FolderItem::Child(const QString &name) const
{
    Impl &d = impl();
    // Only the form of the name is checked, not whether the child exists, so that Child can also
    // name a file or folder about to be created.
    if (!validName(name))
        return {};
    if (d.volume)
        return virtualMember(d.volume, d.members + QStringList{name});
    return native(d.path == QLatin1String("/") ? d.path + name : d.path + QLatin1Char('/') + name);
}

int FolderItem::Count() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return node && node->folder ? int(node->children().size()) : 0;
    }
    d.listing.clear();
    // Set before the folder is opened, so one that cannot be read is kept as empty, and Item does
    // not try it again until the next Count.
    d.listed = true;
    DIR *dir = ::opendir(fsPath(d.path).constData());
    if (!dir)
        return 0;
    while (struct dirent *entry = ::readdir(dir)) {
        const QString n = NativeName::decode(entry->d_name);
        if (n != QLatin1String(".") && n != QLatin1String(".."))
            d.listing << n;
    }
    ::closedir(dir);
    // Names that differ only in case are ordered by their exact text, "B.txt" before "b.txt", so
    // that the positions Item uses do not depend on the order the disk returns.
    std::sort(d.listing.begin(), d.listing.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return int(d.listing.size());
}

FolderItem FolderItem::Item(int index) const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        // Positions start at 1. Virtual children are read live, without a cached listing, so an
        // addition or removal between two calls shifts them.
        if (!node || !node->folder || index < 1 || index > int(node->children().size()))
            return {};
        return virtualMember(d.volume, d.members + QStringList{node->children()[size_t(index - 1)]->name});
    }
    if (!d.listed)
        Count();
    // With three entries 1 to 3 are valid, while 0 and 4 give an empty item.
    if (index < 1 || index > d.listing.size())
        return {};
    return Child(d.listing.at(index - 1));
}

// ---- properties ---------------------------------------------------------------------------

namespace {

// Changes the virtual member through change and marks the volume changed; the item's error code.
int changeMember(VirtualVolumeData &volume, const QStringList &members,
                 const std::function<void(VirtualNode &)> &change)
{
    VirtualNode *node = volume.resolve(members);
    if (!node)
        return FolderItem::FileNotFound;
    change(*node);
    volume.dirty = true;
    return FolderItem::NoError;
}

} // namespace

bool FolderItem::Exists() const
{
    Impl &d = impl();
    if (d.volume)
        return d.volume->resolve(d.members) != nullptr;
    struct stat st {};
    // lstat makes a link whose target is gone count as existing, since its name is taken.
    // Directory uses stat instead, so a link to a folder is a directory there.
    return ::lstat(fsPath(d.path).constData(), &st) == 0;
}

bool FolderItem::Directory() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return node && node->folder;
    }
    struct stat st {};
    return ::stat(fsPath(d.path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::IsAlias() const
{
    Impl &d = impl();
    if (d.volume)
        return false;
    struct stat st {};
    return ::lstat(fsPath(d.path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderItem::Visible() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return node ? node->visible : true;
    }
    // Natively a leading dot is what hides a file, so visibility cannot change without a rename;
    // that is why setVisible refuses native items.
    return !Name().startsWith(QLatin1Char('.'));
}

void FolderItem::setVisible(bool v)
{
    Impl &d = impl();
    if (!d.volume)
        return setError(InvalidOperation);
    VirtualNode *node = d.volume->resolve(d.members);
    if (!node)
        return setError(FileNotFound);
    if (node->visible != v) {
        node->visible = v;
        d.volume->dirty = true;
    }
    setError(NoError);
}

bool FolderItem::Locked() const
{
    Impl &d = impl();
    if (d.volume)
        return false;
    struct stat st {};
    if (::stat(fsPath(d.path).constData(), &st) != 0)
        return false;
    // The owner's write bit is the lock; access() alone would call everything unlocked for root.
    return !(st.st_mode & S_IWUSR) || ::access(fsPath(d.path).constData(), W_OK) != 0;
}

void FolderItem::setLocked(bool v)
{
    Impl &d = impl();
    if (d.volume)
        return setError(InvalidOperation);
    struct stat st {};
    if (::stat(fsPath(d.path).constData(), &st) != 0)
        return setError(codeForErrno(errno));
    // Locking takes away all three write bits, unlocking gives back the owner's alone: 0664
    // becomes 0444 and then 0644. The mask with 07777 leaves out the file-type bits that stat puts
    // in the same field.
    const mode_t mode = v ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    setError(::chmod(fsPath(d.path).constData(), mode & 07777) == 0 ? NoError : codeForErrno(errno));
}

qint64 FolderItem::Length() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return node && !node->folder ? node->bytes.size() : 0;
    }
    struct stat st {};
    if (::stat(fsPath(d.path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return st.st_size;
}

Date FolderItem::CreationDate() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return dateFromMs(node ? node->created : 0);
    }
    struct statx sx {};
    if (::statx(AT_FDCWD, fsPath(d.path).constData(), 0, STATX_BTIME | STATX_CTIME, &sx) != 0)
        return dateFromMs(0);
    // Not every file system records a birth time; stx_mask tells whether it was filled in. Without
    // it the time of the last status change stands in, which is later than or equal to the
    // creation.
    const struct statx_timestamp &t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
    return dateFromMs(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void FolderItem::setCreationDate(const Date &date)
{
    Impl &d = impl();
    if (!d.volume)
        return setError(InvalidOperation);
    setError(changeMember(*d.volume, d.members, [&](VirtualNode &node) { node.created = msFromDate(date); }));
}

Date FolderItem::ModificationDate() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        return dateFromMs(node ? node->modified : 0);
    }
    struct stat st {};
    if (::stat(fsPath(d.path).constData(), &st) != 0)
        return dateFromMs(0);
    return dateFromMs(msFromTimespec(st.st_mtim));
}

void FolderItem::setModificationDate(const Date &date)
{
    Impl &d = impl();
    const qint64 ms = msFromDate(date);
    if (d.volume)
        return setError(changeMember(*d.volume, d.members, [ms](VirtualNode &node) { node.modified = ms; }));
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    // Dates before 1970 are rounded down, because tv_nsec must not be negative. For ms = -1500,
    // division gives -1 with the rest -500, so tv_sec becomes -2 and tv_nsec 500000000, which
    // together make -1.5 seconds.
    times[1].tv_sec = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    times[1].tv_nsec = ((ms % 1000 + 1000) % 1000) * 1000000;
    setError(::utimensat(AT_FDCWD, fsPath(d.path).constData(), times, 0) == 0 ? NoError : codeForErrno(errno));
}

QString FolderItem::MacType() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        if (!node || node->folder)
            return {};
        if (!node->macType.isEmpty())
            return node->macType;
    } else if (Directory()) {
        return {};
    } else if (auto carrier = MacCarriers::readFor(d.path); carrier && !carrier->macType.isEmpty()) {
        return carrier->macType;
    }
    // Reached when neither the member nor a carrier holds a type: the file name's extension then
    // decides.
    const FileType *row = FileTypeRegistry::forFileName(Name());
    return row ? row->MacType() : QString();
}

QString FolderItem::MacCreator() const
{
    Impl &d = impl();
    if (d.volume) {
        VirtualNode *node = d.volume->resolve(d.members);
        if (!node || node->folder)
            return {};
        // A member with a type but no creator answers with the empty creator. Taking the table's
        // here could pair its own type with the creator of another program.
        if (!node->macType.isEmpty() || !node->macCreator.isEmpty())
            return node->macCreator;
    } else if (Directory()) {
        return {};
    } else if (auto carrier = MacCarriers::readFor(d.path); carrier && !carrier->macType.isEmpty()) {
        return carrier->macCreator;
    }
    const FileType *row = FileTypeRegistry::forFileName(Name());
    return row ? row->MacCreator() : QString();
}

void FolderItem::setMacType(const QString &code)
{
    Impl &d = impl();
    // On a native item nothing is changed and NoError is reported, so code such as
    // copyThroughStreams can set the codes without asking which kind of item it has.
    if (!d.volume)
        return setError(NoError);
    setError(changeMember(*d.volume, d.members, [&code](VirtualNode &node) { node.macType = code; }));
}

void FolderItem::setMacCreator(const QString &code)
{
    Impl &d = impl();
    if (!d.volume)
        return setError(NoError);
    setError(changeMember(*d.volume, d.members, [&code](VirtualNode &node) { node.macCreator = code; }));
}

// ---- changing the file system -------------------------------------------------------------

void FolderItem::Delete()
{
    Impl &d = impl();
    if (d.volume) {
        if (d.members.isEmpty())
            return setError(InvalidOperation);
        VirtualNode *parent = d.volume->resolve(d.members.mid(0, d.members.size() - 1));
        // take hands over ownership of the node, and dropping the result here destroys it. Node
        // pointers must therefore not be kept across calls; each method resolves its path again.
        if (!parent || !parent->take(d.members.last()))
            return setError(FileNotFound);
        d.volume->dirty = true;
        return setError(NoError);
    }
    if (d.path == QLatin1String("/"))
        return setError(AccessDenied);
    d.listed = false;
    setError(codeForErrno(removeTree(d.path)));
}

void FolderItem::CreateAsFolder()
{
    Impl &d = impl();
    if (d.volume) {
        if (d.members.isEmpty())
            return setError(DestinationExists);
        // Only the last folder of the path is made. A missing parent gives FileNotFound here, as
        // mkdir's ENOENT does for a native item.
        VirtualNode *parent = d.volume->resolve(d.members.mid(0, d.members.size() - 1));
        if (!parent)
            return setError(FileNotFound);
        if (parent->child(d.members.last()))
            return setError(DestinationExists);
        auto node = std::make_unique<VirtualNode>();
        node->name = d.members.last();
        node->folder = true;
        node->modified = node->created = nowMs();
        parent->add(std::move(node));
        d.volume->dirty = true;
        return setError(NoError);
    }
    setError(::mkdir(fsPath(d.path).constData(), 0777) == 0 ? NoError : codeForErrno(errno));
}

namespace {

// Whether target names a place inside the folder (a copy or move there would take itself along
// without end).
bool insideMembers(const QStringList &folder, const QStringList &target)
{
    // Whole names are compared, so {ab, c} is not inside {a}. The folder itself does not count as
    // inside: callers have already refused it as an existing destination.
    return target.size() > folder.size() && target.mid(0, folder.size()) == folder;
}

bool insideNativeFolder(const QString &folder, const QString &target)
{
    // Through the real paths, so that a link on the way to target does not hide where it is.
    const QString real = NativeName::canonical(folder);
    // The target does not exist yet, so its parent is the part that can be resolved.
    const QString targetParent = NativeName::canonical(QFileInfo(target).path());
    if (real.isEmpty() || targetParent.isEmpty())
        return false;
    // The added slash keeps "/a/bc" from counting as inside "/a/b". The root already ends in one.
    return targetParent == real
        || targetParent.startsWith(real == QLatin1String("/") ? real : real + QLatin1Char('/'));
}

// A copy where one side is a virtual member: through the FolderItem operations.
int copyThroughStreams(FolderItem &from, FolderItem to)
{
    if (from.Directory()) {
        to.CreateAsFolder();
        if (to.LastErrorCode() != 0)
            return to.LastErrorCode();
        to.setVisible(from.Visible());
        // Count must run before Item: for a native folder it reads the listing afresh, which Item
        // then walks.
        const int n = from.Count();
        for (int i = 1; i <= n; ++i) {
            FolderItem item = from.Item(i);
            const int r = copyThroughStreams(item, to.Child(item.Name()));
            if (r)
                return r;
        }
        return 0;
    }
    auto in = from.OpenAsBinaryFile(false);
    if (!in)
        return from.LastErrorCode();
    // The whole content passes through memory, and the source is closed before the target is made.
    const QByteArray bytes = in->Read(in->Length());
    in->Close();
    // CreateBinaryFile would replace an existing file, so the place is checked once more right
    // before it.
    if (to.Exists())
        return FolderItem::DestinationExists;
    auto out = to.CreateBinaryFile();
    if (!out)
        return to.LastErrorCode();
    out->Write(bytes);
    out->Close();
    // Asked after Close, because only there does a native file take its name or a virtual member
    // get its bytes.
    if (out->WriteError())
        return FolderItem::IOError;
    // The attributes come last on purpose: the commit at Close stamps the member with the current
    // time, which would undo a modification date set earlier. The error code these leave on to is
    // not looked at; a native target refuses setVisible, and that must not fail the copy.
    to.setMacType(from.MacType());
    to.setMacCreator(from.MacCreator());
    to.setVisible(from.Visible());
    to.setModificationDate(from.ModificationDate());
    return 0;
}

// Where a copy or move of item to dest lands: dest itself, or item's name inside a folder dest.
// *err is set when item is missing, the name is not one or the place is taken.
FolderItem destinationFor(const FolderItem &item, const FolderItem &dest, int *err)
{
    if (!item.Exists()) {
        *err = FolderItem::FileNotFound;
        return {};
    }
    // A folder takes the item in under its own name: "a.txt" copied to the folder "/tmp" lands at
    // "/tmp/a.txt". Any other dest is the new name itself. The native root, whose name is "/",
    // gets no valid child and ends as BadName.
    FolderItem target = dest.Directory() ? dest.Child(item.Name()) : dest;
    if (!target)
        *err = FolderItem::BadName;
    else if (target.Exists())
        *err = FolderItem::DestinationExists;
    return target;
}

} // namespace

void FolderItem::CopyFileTo(const FolderItem &dest)
{
    Impl &d = impl();
    // Called only for its check: an empty dest throws before anything is touched.
    dest.impl();
    int err = 0;
    FolderItem target = destinationFor(*this, dest, &err);
    if (err)
        return setError(err);
    const Impl &t = *target.d_;
    if (d.volume && d.volume == t.volume && insideMembers(d.members, t.members))
        return setError(InvalidOperation);
    // A link to a folder is left out of this check, since copyNativeTree copies the link itself
    // and does not walk into the folder.
    if (!d.volume && !t.volume && !IsAlias() && Directory() && insideNativeFolder(d.path, t.path))
        return setError(InvalidOperation);
    // With both sides native, links stay links, and permissions and file times carry over; the way
    // through streams handles only content and the attributes both kinds share.
    if (!d.volume && !t.volume)
        return setError(codeForErrno(copyNativeTree(d.path, t.path)));
    FolderItem self = *this;
    setError(copyThroughStreams(self, target));
    if (target.d_->volume)
        target.d_->volume->dirty = true;
}

void FolderItem::MoveFileTo(const FolderItem &dest)
{
    Impl &d = impl();
    dest.impl();
    int err = 0;
    FolderItem target = destinationFor(*this, dest, &err);
    if (err)
        return setError(err);
    Impl &t = *target.d_;
    if (!d.volume && !t.volume) {
        // A rename moves a whole tree in one step and refuses a name taken since destinationFor
        // looked.
        if (::renameat2(AT_FDCWD, fsPath(d.path).constData(), AT_FDCWD, fsPath(t.path).constData(), RENAME_NOREPLACE) == 0) {
            d.path = t.path;
            d.listed = false;
            return setError(NoError);
        }
        // EXDEV means that the two places are on different file systems. That alone leads on to
        // copying and deleting below; any other failure ends the move.
        if (errno != EXDEV)
            return setError(codeForErrno(errno));
    } else if (d.volume && d.volume == t.volume) {
        // This also stops a move of the volume's root, since any member is inside the empty list.
        // So the last() below has a name to return.
        if (insideMembers(d.members, t.members))
            return setError(InvalidOperation);
        VirtualNode *from = d.volume->resolve(d.members.mid(0, d.members.size() - 1));
        VirtualNode *to = d.volume->resolve(t.members.mid(0, t.members.size() - 1));
        // Checked before the node is taken out: once taken, a node without a place to go would be
        // destroyed with everything in it.
        if (!to || !to->folder)
            return setError(FileNotFound);
        std::unique_ptr<VirtualNode> node = from ? from->take(d.members.last()) : nullptr;
        if (!node)
            return setError(FileNotFound);
        node->name = t.members.last();
        to->add(std::move(node));
        d.members = t.members;
        d.volume->dirty = true;
        return setError(NoError);
    }
    // The original is deleted only after the copy has succeeded. If the deletion fails, both exist
    // and this item goes on naming the original, because its place is changed last.
    CopyFileTo(target);
    if (LastErrorCode() != 0)
        return;
    Delete();
    if (LastErrorCode() != 0)
        return;
    d.path = t.path;
    d.volume = t.volume;
    d.members = t.members;
    setError(NoError);
}

// ---- streams ------------------------------------------------------------------------------

namespace {

// The member to write, created (empty) at the end of its folder when missing.
VirtualNode *memberForWriting(VirtualVolumeData &volume, const QStringList &members, int *err)
{
    if (members.isEmpty()) {
        *err = FolderItem::InvalidOperation;
        return nullptr;
    }
    // Folders on the way are not created; the parent must be there already.
    VirtualNode *parent = volume.resolve(members.mid(0, members.size() - 1));
    if (!parent) {
        *err = FolderItem::FileNotFound;
        return nullptr;
    }
    VirtualNode *node = parent->child(members.last());
    if (node && node->folder) {
        *err = FolderItem::InvalidOperation;
        return nullptr;
    }
    if (!node) {
        auto fresh = std::make_unique<VirtualNode>();
        fresh->name = members.last();
        fresh->created = nowMs();
        node = parent->add(std::move(fresh));
    }
    // The old bytes stay until the stream closes and hands over the new ones, as for a native
    // file: a volume written meanwhile keeps the member whole.
    node->modified = nowMs();
    volume.dirty = true;
    *err = 0;
    return node;
}

std::function<void(const QByteArray &)> commitTo(std::shared_ptr<VirtualVolumeData> volume, QStringList members)
{
    // Holds the volume, which keeps it alive as long as the stream, but not the node: that could
    // be destroyed meanwhile, so the path is resolved again at close. dirty is set again because
    // the volume may have been saved since the stream was opened.
    return [volume, members](const QByteArray &bytes) {
        VirtualNode *node = volume->resolve(members);
        if (!node || node->folder)
            return; // the member went away while the stream was open
        node->bytes = bytes;
        node->modified = nowMs();
        volume->dirty = true;
    };
}

// The member a Create*File call writes (made or emptied), given the file type's codes when it has
// any; nullptr with *err set when it cannot be written.
VirtualNode *memberForCreating(VirtualVolumeData &volume, const QStringList &members, const QString &fileType,
                               int *err)
{
    VirtualNode *node = memberForWriting(volume, members, err);
    if (!node)
        return nullptr;
    const TypeCodes codes = codesFor(fileType);
    // The two codes are replaced as a pair, so a new type is not left with an old creator. With
    // neither, an existing member keeps the codes it has.
    if (!codes.type.isEmpty() || !codes.creator.isEmpty()) {
        node->macType = codes.type;
        node->macCreator = codes.creator;
    }
    return node;
}

// The member a stream reads; nullptr with *err set when it is missing or a folder.
const VirtualNode *memberForReading(VirtualVolumeData &volume, const QStringList &members, int *err)
{
    const VirtualNode *node = volume.resolve(members);
    if (!node || node->folder) {
        *err = node ? FolderItem::InvalidOperation : FolderItem::FileNotFound;
        return nullptr;
    }
    *err = FolderItem::NoError;
    return node;
}

// The native file a Create*File call writes: a replacement written beside it, which takes its
// place only when the stream closes with every byte written, so the old content survives a
// failed save. *err is the item's error code.
std::unique_ptr<QIODevice> createNative(const FolderItem &item, const QString &path, QIODevice::OpenMode mode,
                                        int *err)
{
    // The lock must be checked here, because replacing a file by a rename needs write permission
    // on its folder and not on the file itself.
    if (item.Exists() && item.Locked()) {
        *err = FolderItem::AccessDenied;
        return nullptr;
    }
    int errnoValue = 0;
    std::unique_ptr<QIODevice> file;
    struct stat st {};
    if (::stat(fsPath(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A device or a pipe is written in place: renaming a file over it would replace it.
        const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
        file = openNative(path, access | O_TRUNC, mode, &errnoValue);
    } else {
        file = ReplacingFile::create(path, mode, &errnoValue);
    }
    *err = codeForErrno(errnoValue);
    return file;
}

std::unique_ptr<QBuffer> bufferWith(const QByteArray &bytes, QIODevice::OpenMode mode)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(mode);
    return buffer;
}

} // namespace

std::unique_ptr<QIODevice> FolderItem::newFileDevice(const QString &fileType, QIODevice::OpenMode mode,
                                                     std::function<void(const QByteArray &)> *commit)
{
    Impl &d = impl();
    d.listed = false;
    int err = 0;
    if (d.volume) {
        // The member appears in its folder at this point, empty if it is new, even before a byte
        // is written to the stream.
        const bool writable = memberForCreating(*d.volume, d.members, fileType, &err) != nullptr;
        setError(err);
        if (!writable)
            return nullptr;
        *commit = commitTo(d.volume, d.members);
        // The buffer starts empty although the member may still hold old bytes, so closing without
        // writing leaves an empty buffer to commit. For a native file *commit stays unset, as the
        // device writes the file itself.
        return bufferWith({}, mode);
    }
    auto file = createNative(*this, d.path, mode, &err);
    setError(err);
    return file;
}

std::shared_ptr<BinaryStream> FolderItem::CreateBinaryFile(const QString &fileType)
{
    BinaryStream::Commit commit;
    auto device = newFileDevice(fileType, QIODevice::ReadWrite, &commit);
    return device ? std::make_shared<BinaryStream>(std::move(device), true, std::move(commit)) : nullptr;
}

std::shared_ptr<TextOutputStream> FolderItem::CreateTextFile(const QString &fileType)
{
    TextOutputStream::Commit commit;
    auto device = newFileDevice(fileType, QIODevice::WriteOnly, &commit);
    return device ? std::make_shared<TextOutputStream>(std::move(device), std::move(commit)) : nullptr;
}

std::shared_ptr<BinaryStream> FolderItem::OpenAsBinaryFile(bool readWrite)
{
    Impl &d = impl();
    if (d.volume) {
        int err = 0;
        const VirtualNode *node = memberForReading(*d.volume, d.members, &err);
        setError(err);
        if (!node)
            return nullptr;
        // The stream has its own hold on the bytes, so later changes to the member do not show in
        // it.
        if (!readWrite)
            return std::make_shared<BinaryStream>(node->bytes);
        // Starts with the old bytes, unlike CreateBinaryFile, so that a part can be changed; the
        // buffer's whole content is what gets committed.
        return std::make_shared<BinaryStream>(bufferWith(node->bytes, QIODevice::ReadWrite), true, commitTo(d.volume, d.members));
    }
    if (Directory()) {
        setError(InvalidOperation);
        return nullptr;
    }
    // Asked explicitly because the system lets root write to a file without its write bit.
    if (readWrite && Exists() && Locked()) {
        setError(AccessDenied);
        return nullptr;
    }
    int err = 0;
    // Neither way creates a file: a missing one gives FileNotFound. Read-write works on the file
    // in place, not on a replacement as CreateBinaryFile does, so bytes written before a failure
    // remain in it.
    auto file = readWrite ? openNative(d.path, O_RDWR, QIODevice::ReadWrite, &err)
                          : openNative(d.path, O_RDONLY, QIODevice::ReadOnly, &err);
    setError(codeForErrno(err));
    return file ? std::make_shared<BinaryStream>(std::move(file), readWrite) : nullptr;
}

std::shared_ptr<TextInputStream> FolderItem::OpenAsTextFile()
{
    Impl &d = impl();
    if (d.volume) {
        int err = 0;
        const VirtualNode *node = memberForReading(*d.volume, d.members, &err);
        setError(err);
        if (!node)
            return nullptr;
        return std::make_shared<TextInputStream>(node->bytes);
    }
    if (Directory()) {
        setError(InvalidOperation);
        return nullptr;
    }
    int err = 0;
    auto file = openNative(d.path, O_RDONLY, QIODevice::ReadOnly, &err);
    if (!file) {
        setError(codeForErrno(err));
        return nullptr;
    }
    const QByteArray bytes = file->readAll();
    // readAll returns what it got even when a read fails, so only error() tells a short result
    // from a complete one.
    if (file->error() != QFileDevice::NoError) {
        setError(IOError);
        return nullptr;
    }
    setError(NoError);
    return std::make_shared<TextInputStream>(bytes);
}

// ---- resource forks ----------------------------------------------------------------------

qint64 FolderItem::ResourceForkLength() const
{
    Impl &d = impl();
    if (d.volume)
        return 0;
    const auto carrier = MacCarriers::readFor(d.path);
    return carrier ? carrier->resourceFork.size() : 0;
}

std::shared_ptr<ResourceFork> FolderItem::OpenResourceFork()
{
    Impl &d = impl();
    // A carrier that is not well formed, and a fork inside one that is not, read as no fork.
    const auto carrier = d.volume ? std::nullopt : MacCarriers::readFor(d.path);
    if (!carrier || carrier->resourceFork.isEmpty()) {
        setError(FileNotFound);
        return nullptr;
    }
    auto fork = ResourceFork::fromBytes(carrier->resourceFork);
    // Both failures return null, and the code tells them apart: FileNotFound when there is no
    // fork, IOError when its bytes could not be parsed.
    setError(fork ? NoError : IOError);
    return fork;
}

// ---- launching ----------------------------------------------------------------------------

void FolderItem::Launch(bool activate)
{
    Impl &d = impl();
    if (d.volume)
        return setError(InvalidOperation);
    // A link whose target is gone passes this check and is left to the hook.
    if (!Exists())
        return setError(FileNotFound);
    setError(launchHook()(d.path, activate) ? NoError : IOError);
}

void FolderItem::setLaunchHook(LaunchHook hook)
{
    // An empty hook brings back the default, so Launch can call whatever is stored without testing
    // it.
    launchHook() = hook ? std::move(hook) : defaultLaunchHook();
}

void FolderItem::resetLaunchHook()
{
    launchHook() = defaultLaunchHook();
}
