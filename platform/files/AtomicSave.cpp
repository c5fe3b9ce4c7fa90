#include "platform/files/AtomicSave.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderNames.h"
#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicSave {

namespace {

constexpr qint64 kChunk = 1 << 16;

QString describe(int code)
{
    switch (code) {
    case FolderItem::DiskFull: return QStringLiteral("The disk is full");
    case FolderItem::AccessDenied: return QStringLiteral("The file is locked or may not be written");
    case FolderItem::FileNotFound: return QStringLiteral("The file or its folder does not exist");
    case FolderItem::InvalidOperation: return QStringLiteral("The item cannot be written as a file");
    case FolderItem::BadName: return QStringLiteral("The name cannot be used for a file");
    default: return QStringLiteral("The file could not be written");
    }
}

// A native file that is missing or a regular file is replaced through a ReplacingFile. Others (a
// volume member, a device or pipe, which a rename would replace) are written through a stream.
bool replacedBeside(const FolderItem &file)
{
    if (file.IsVirtual())
        return false;
    struct stat st {};
    return ::stat(NativeName::encode(file.NativePath()).constData(), &st) != 0 || S_ISREG(st.st_mode);
}

// The new content's destination, opened; the error text on failure.
QString openReplacement(const FolderItem &file, std::unique_ptr<ReplacingFile> *out)
{
    if (file.Exists() && file.Directory())
        return describe(FolderItem::InvalidOperation);
    if (file.Exists() && file.Locked()) {
        const QString why = FileCheck::notWritableReason(file.NativePath());
        return why.isEmpty() ? describe(FolderItem::AccessDenied) : why;
    }
    int err = 0;
    *out = ReplacingFile::create(file.NativePath(), QIODevice::WriteOnly, &err);
    return *out ? QString() : QString::fromLocal8Bit(std::strerror(err));
}

QString writeThroughStream(const FolderItem &file, const QByteArray &bytes, const QString &fileType)
{
    FolderItem item = file;
    auto out = item.CreateBinaryFile(fileType);
    if (!out)
        return describe(item.LastErrorCode());
    out->Write(bytes);
    out->Close();
    return out->WriteError() ? describe(FolderItem::IOError) : QString();
}

QString finish(ReplacingFile &file)
{
    return file.commit() ? QString() : file.errorString();
}

// A set's journal: ".orvella-set.", its writer's process id, ".", eight hexadecimal digits,
// ".journal", in the folder of the set's first file. It holds one line per file, "temporary
// target old" (native paths, percent-encoded; old is the name the file's old content is kept
// under until the set is whole, "-" for a file made anew, "=" for one whose old content could
// not be kept), then "end"; a line "back" after it
// says the set is being put back to its old content. It takes its name, whole and on disk, only
// once every temporary file is written and on disk: from then on the set is replaced, and a
// writer killed midway leaves the rest of the renames to the next writer into that folder or the
// next launch. Its writer holds an flock on it for as long as it stands: a journal nobody holds
// is one whose writer has ended, whatever became of the process id in its name.
const QLatin1String kJournalStart(".orvella-set.");
const QLatin1String kJournalEnd(".journal");

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A set's record (see setRecordFolder) takes its journal's name with this ending.
const QLatin1String kRecordEnd(".record");

bool isSetName(const QString &name, QLatin1String ending)
{
    return name.startsWith(kJournalStart) && name.endsWith(ending) && name.size() > kJournalStart.size() + ending.size();
}

// Makes the renames in a folder lasting; a file system that cannot sync a folder is no failure.
void syncFolder(const QString &folder)
{
    const int fd = ::open(NativeName::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A small file (a journal or a record) that takes its name whole and on disk, with an flock held
// on it from before it has the name until the holder removes it or ends.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // The error text, empty once the file stands.
    QString put(const QString &path, const QByteArray &bytes)
    {
        const QString folder = folderOf(path);
        for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
            temporary_ = folder + QStringLiteral("/.") + nameOf(path)
                + QStringLiteral(".%1.%2.tmp").arg(qint64(::getpid())).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            fd_ = ::open(NativeName::encode(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                return QString::fromLocal8Bit(std::strerror(errno));
        }
        if (fd_ < 0)
            return QString::fromLocal8Bit(std::strerror(EEXIST));
        ::flock(fd_, LOCK_EX);
        QString error = writeOut(bytes);
        if (error.isEmpty() && ::rename(NativeName::encode(temporary_).constData(), NativeName::encode(path).constData()) != 0)
            error = QString::fromLocal8Bit(std::strerror(errno));
        if (!error.isEmpty()) {
            ::unlink(NativeName::encode(temporary_).constData());
            ::close(fd_);
            fd_ = -1;
            return error;
        }
        path_ = path;
        syncFolder(folder);
        return QString();
    }
    // Adds bytes at its end, on disk; false when they could not be written.
    bool append(const QByteArray &bytes) { return fd_ >= 0 && writeOut(bytes).isEmpty(); }
    // Removes its name, then lets the lock go.
    void remove()
    {
        if (fd_ < 0)
            return;
        ::unlink(NativeName::encode(path_).constData());
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString writeOut(const QByteArray &bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
            done += n;
        }
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }

    int fd_ = -1;
    QString temporary_;
    QString path_;
};

// The journal or record at path opened and locked, when no writer holds it: -1 while its writer
// runs (or when it is gone). The caller closes the descriptor, which lets the lock go.
int takeOver(const QString &path)
{
    const int fd = ::open(NativeName::encode(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat opened {};
    struct stat named {};
    // Locked, the name must still be the file locked: a writer that ended meanwhile removed it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
        || ::lstat(NativeName::encode(path).constData(), &named) != 0 || named.st_ino != opened.st_ino
        || named.st_dev != opened.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray readAll(int fd, qint64 limit)
{
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QByteArray bytes;
    return FileCheck::readAtMost(in, limit, &bytes) ? bytes : QByteArray();
}

bool isRegular(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// One file of a set as its journal names it.
struct SetFile {
    QByteArray temporary;
    QByteArray target;
    QByteArray old;     // the second name of its old content; empty when there is none
    bool fresh = false; // the file is made anew: putting the set back removes it
};

QByteArray journalText(const std::vector<SetFile> &files)
{
    QByteArray text;
    for (const SetFile &f : files)
        text += f.temporary.toPercentEncoding() + ' ' + f.target.toPercentEncoding() + ' '
            + (!f.old.isEmpty() ? f.old.toPercentEncoding() : f.fresh ? QByteArray("-") : QByteArray("=")) + '\n';
    return text + "end\n";
}

// Puts a set back to its old content: each file renamed already takes its old content again (a
// file made anew goes; one whose old content could not be kept keeps its new one rather than
// none), and the temporaries not renamed go.
void putBack(const std::vector<SetFile> &files)
{
    for (const SetFile &f : files) {
        if (isRegular(f.temporary))
            ::unlink(f.temporary.constData()); // not renamed: the file is as it was
        else if (!f.old.isEmpty())
            ::rename(f.old.constData(), f.target.constData());
        else if (f.fresh)
            ::unlink(f.target.constData());
        if (!f.old.isEmpty())
            ::unlink(f.old.constData());
    }
}

// Carries out what a journal nobody holds says: the renames it lists, where their temporary
// files are still there, or, when it says so, the set put back. Then the kept old contents and
// the journal go. A journal that is not whole is only removed; one its writer holds is left.
void completeJournal(const QString &path)
{
    constexpr qint64 kJournalLimit = 256LL * 1024 * 1024;
    const int fd = takeOver(path);
    if (fd < 0)
        return;
    const QByteArray text = readAll(fd, kJournalLimit);
    QList<QByteArray> lines = text.split('\n');
    const bool back = lines.size() >= 3 && lines[lines.size() - 2] == "back" && lines[lines.size() - 3] == "end";
    if (back)
        lines.remove(lines.size() - 2);
    const bool whole = lines.size() >= 2 && lines[lines.size() - 2] == "end" && lines.last().isEmpty();
    std::vector<SetFile> files;
    for (qsizetype i = 0; whole && i + 2 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 2 && fields.size() != 3)
            continue;
        SetFile f {QByteArray::fromPercentEncoding(fields[0]), QByteArray::fromPercentEncoding(fields[1]), {}, false};
        f.fresh = fields.size() == 3 && fields[2] == "-";
        if (fields.size() == 3 && fields[2] != "-" && fields[2] != "=")
            f.old = QByteArray::fromPercentEncoding(fields[2]);
        files.push_back(f);
    }
    QStringList targets;
    if (back) {
        putBack(files);
    } else {
        for (const SetFile &f : files) {
            if (isRegular(f.temporary))
                ::rename(f.temporary.constData(), f.target.constData());
            if (!f.old.isEmpty())
                ::unlink(f.old.constData());
        }
    }
    for (const SetFile &f : files)
        targets.append(NativeName::decode(f.target));
    ReplacingFile::tidyFolders(targets);
    ::unlink(NativeName::encode(path).constData());
    ::close(fd);
}

QString pathIn(const QString &folder, const QString &name)
{
    return folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
}

QString &recordFolder()
{
    static QString folder;
    return folder;
}

// A set's record in the record folder, named as its journal but for the ending; it holds the
// set's folder, percent-encoded, and a line end.
QString recordFor(const QString &journal)
{
    const QString &folder = recordFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + nameOf(journal).chopped(kJournalEnd.size()) + kRecordEnd;
}

// The name a file's old content is kept under while its set is replaced: a hidden temporary name
// of its own, which the tidying of a later writer removes once this one has ended. Empty when the
// file is new, or when the folder cannot hold a second name for it.
QByteArray keepOld(const QString &target)
{
    const QByteArray native = NativeName::encode(target);
    if (!isRegular(native))
        return {};
    const QString stem = folderOf(target) + QStringLiteral("/.") + nameOf(target).left(40);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString old = stem + QStringLiteral(".%1.%2.tmp").arg(qint64(::getpid())).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QByteArray oldNative = NativeName::encode(old);
        if (::link(native.constData(), oldNative.constData()) == 0) {
            ReplacingFile::holdName(old);
            return oldNative;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

QString write(const FolderItem &file, const QByteArray &bytes, const QString &fileType, Sync sync)
{
    if (!file)
        return QStringLiteral("There is no file to save to");
    // Written into, a pipe would take the bytes away or block for ever, and a device be
    // overwritten: neither is a file to save to.
    if (!file.IsVirtual() && FileCheck::isPipeDeviceOrSocket(file.NativePath()))
        return FileCheck::notAFileToWriteMessage(file.NativePath());
    if (!replacedBeside(file))
        return writeThroughStream(file, bytes, fileType);
    // Its tidying would remove the temporaries a set interrupted in this folder still needs.
    completeInterrupted(folderOf(file.NativePath()));
    const bool replacing = file.Exists();
    std::unique_ptr<ReplacingFile> out;
    if (QString error = openReplacement(file, &out); !error.isEmpty())
        return error;
    if (out->write(bytes) != bytes.size()) {
        const QString error = out->errorString();
        out->discard();
        return error;
    }
    // Closed without a sync, the commit only renames (a failure here is the commit's to report).
    if (sync == Sync::WhenReplacing && !replacing)
        out->finishWriting(false);
    return finish(*out);
}

QString copy(const FolderItem &source, const FolderItem &target)
{
    if (!source || !target)
        return QStringLiteral("There is no file to copy");
    if (!source.Exists() || source.Directory())
        return describe(source.Exists() ? FolderItem::InvalidOperation : FolderItem::FileNotFound);
    if (source == target)
        return QString();
    if (source.IsVirtual() || !replacedBeside(target)) {
        FolderItem from = source;
        auto in = from.OpenAsBinaryFile(false);
        if (!in)
            return describe(from.LastErrorCode());
        const QByteArray bytes = in->Read(in->Length());
        in->Close();
        return write(target, bytes);
    }
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> opened = FileCheck::openForReading(source.NativePath(), &err, &notAFile);
    if (!opened)
        return notAFile ? FileCheck::notAFileMessage(source.NativePath()) : QString::fromLocal8Bit(std::strerror(err));
    QFile &in = *opened;
    const bool fresh = !target.Exists();
    std::unique_ptr<ReplacingFile> out;
    if (QString error = openReplacement(target, &out); !error.isEmpty())
        return error;
    // A new copy is as private as its source (a replaced one keeps the target's permissions).
    struct stat st {};
    if (fresh && ::fstat(in.handle(), &st) == 0)
        ::fchmod(out->handle(), st.st_mode & 0777);
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFileDevice::NoError) {
            const QString error = in.errorString();
            out->discard();
            return error;
        }
        if (chunk.isEmpty())
            break;
        if (out->write(chunk) != chunk.size()) {
            const QString error = out->errorString();
            out->discard();
            return error;
        }
    }
    return finish(*out);
}

QString writeAll(const QList<Replacement> &files, const std::function<void(const FolderItem &)> &step)
{
    auto named = [](const QString &path, const QString &why) {
        return QStringLiteral("\u201C") + NativeName::display(nameOf(path)) + QStringLiteral("\u201D: ") + why;
    };
    QSet<QString> folders;
    for (const Replacement &r : files) {
        if (!r.file)
            return QStringLiteral("There is no file to save to");
        if (!r.file.IsVirtual() && FileCheck::isPipeDeviceOrSocket(r.file.NativePath()))
            return FileCheck::notAFileToWriteMessage(r.file.NativePath());
        if (!replacedBeside(r.file))
            return named(r.file.NativePath(), describe(FolderItem::InvalidOperation));
        folders.insert(folderOf(r.file.NativePath()));
    }
    if (files.isEmpty())
        return QString();
    // A set an earlier writer was killed in the middle of replacing is completed first.
    for (const QString &folder : folders)
        completeInterrupted(folder);
    // Written and closed, not yet synced: one sync of the file system below serves them all, and
    // only when a file already there is replaced (a set of new files loses nothing old).
    std::vector<std::unique_ptr<ReplacingFile>> written;
    written.reserve(size_t(files.size()));
    bool replacing = false;
    for (const Replacement &r : files) {
        if (step)
            step(r.file);
        replacing = replacing || r.file.Exists();
        std::unique_ptr<ReplacingFile> out;
        if (QString error = openReplacement(r.file, &out); !error.isEmpty())
            return named(r.file.NativePath(), error);
        if (out->write(r.bytes) != r.bytes.size() || !out->finishWriting(false)) {
            const QString error = out->errorString();
            out->discard();
            return named(r.file.NativePath(), error);
        }
        written.push_back(std::move(out));
    }
    QStringList targets;
    QSet<QString> targetFolders;
    for (const auto &out : written) {
        targets.append(out->targetPath());
        targetFolders.insert(folderOf(out->targetPath()));
    }
    // Each old content keeps a second name until the set is whole, so that a rename that fails
    // midway can put back the files renamed before it.
    std::vector<SetFile> set;
    set.reserve(written.size());
    for (const auto &out : written) {
        const QByteArray target = NativeName::encode(out->targetPath());
        const bool fresh = !isRegular(target);
        set.push_back({NativeName::encode(out->temporaryPath()), target, fresh ? QByteArray() : keepOld(out->targetPath()), fresh});
    }
    auto dropKept = [&set] {
        for (const SetFile &f : set) {
            if (!f.old.isEmpty()) {
                ::unlink(f.old.constData());
                ReplacingFile::releaseName(NativeName::decode(f.old));
            }
        }
    };
    if (replacing) {
        for (const QString &folder : targetFolders) {
            const int fd = ::open(NativeName::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const int synced = ::syncfs(fd);
            const int cause = errno;
            ::close(fd);
            if (synced != 0) {
                dropKept();
                return named(folder, QString::fromLocal8Bit(std::strerror(cause)));
            }
        }
    }
    // The journal makes the renames below one step: once it stands, a writer killed among them
    // leaves the rest to the next writer into the folder, or to the next launch.
    const QString journalFolder = folderOf(written.front()->targetPath());
    const QString journal = journalFolder + QLatin1Char('/') + kJournalStart + QString::number(qint64(::getpid()))
        + QLatin1Char('.') + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        + kJournalEnd;
    HeldFile record;
    HeldFile held;
    QString error;
    if (const QString recordPath = recordFor(journal); !recordPath.isEmpty()) {
        QDir().mkpath(recordFolder());
        if (!record.put(recordPath, NativeName::encode(journalFolder).toPercentEncoding() + '\n').isEmpty())
            error = QStringLiteral("The set could not be recorded");
    }
    if (error.isEmpty())
        error = held.put(journal, journalText(set));
    if (!error.isEmpty()) {
        record.remove();
        dropKept();
        return named(written.front()->targetPath(), error);
    }
    // One pass of renames, then one sync of each folder: every file was on disk before.
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i]->commit(false))
            continue;
        // The set goes back to its old content, whole; a writer killed meanwhile leaves the
        // journal saying so, for the next writer or launch to finish.
        const QString why = written[i]->errorString();
        held.append("back\n");
        putBack(set);
        for (const QString &folder : targetFolders)
            syncFolder(folder);
        held.remove();
        record.remove();
        dropKept();
        return named(written[i]->targetPath(), why);
    }
    for (const QString &folder : targetFolders)
        syncFolder(folder);
    held.remove();
    record.remove();
    dropKept();
    ReplacingFile::tidyFolders(targets);
    return QString();
}

void completeInterrupted(const QString &folder)
{
    // Found by their names' start: the folder's other names are not read into names.
    const QStringList names = FolderNames::startingWith(folder, kJournalStart)
        + FolderNames::startingWith(folder, QLatin1Char('.') + kJournalStart);
    // A journal's (or record's) own temporary file, left by a writer killed while it wrote it.
    for (const QString &name : names) {
        const QString path = pathIn(folder, name);
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp")) && ReplacingFile::isAbandonedTemporary(path))
            ::unlink(NativeName::encode(path).constData());
    }
    for (const QString &name : names) {
        if (isSetName(name, kJournalEnd))
            completeJournal(pathIn(folder, name));
    }
}

void setRecordFolder(const QString &folder)
{
    recordFolder() = folder;
}

void completeRecorded()
{
    const QString &folder = recordFolder();
    if (folder.isEmpty())
        return;
    for (const QString &name : FolderNames::startingWith(folder, kJournalStart)) {
        if (!isSetName(name, kRecordEnd))
            continue;
        const QString path = pathIn(folder, name);
        const int fd = takeOver(path);
        if (fd < 0)
            continue;
        const QByteArray setFolder = QByteArray::fromPercentEncoding(readAll(fd, 64 * 1024).trimmed());
        if (!setFolder.isEmpty())
            completeInterrupted(NativeName::decode(setFolder));
        ::unlink(NativeName::encode(path).constData());
        ::close(fd);
    }
    // A record's own temporary file, left by a writer killed while it wrote the record.
    completeInterrupted(folder);
}

} // namespace AtomicSave
