#include "platform/files/AtomicSave.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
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
// target" (both native paths, percent-encoded), then "end". It takes its name, whole and on disk,
// only once every temporary file is written and on disk: from then on the set is replaced, and a
// writer killed midway leaves the rest of the renames to the next writeAll into that folder.
const QLatin1String kJournalStart(".orvella-set.");
const QLatin1String kJournalEnd(".journal");

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A set's record (see setRecordFolder) takes its journal's name with this ending.
const QLatin1String kRecordEnd(".record");

// The process id in a journal's name (or a record's, with that ending); 0 when the name is none.
qint64 journalWriter(const QString &name, QLatin1String ending = kJournalEnd)
{
    if (!name.startsWith(kJournalStart) || !name.endsWith(ending))
        return 0;
    const QStringList parts = name.mid(kJournalStart.size(), name.size() - kJournalStart.size() - ending.size())
                                  .split(QLatin1Char('.'));
    if (parts.size() != 2 || parts[1].size() != 8)
        return 0;
    bool ok = false;
    const qint64 pid = parts[0].toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid : 0;
}

QByteArray journalText(const std::vector<std::unique_ptr<ReplacingFile>> &written)
{
    QByteArray text;
    for (const auto &out : written)
        text += NativeName::encode(out->temporaryPath()).toPercentEncoding() + ' '
            + NativeName::encode(out->targetPath()).toPercentEncoding() + '\n';
    return text + "end\n";
}

// Carries out the renames a whole journal lists, where its temporary file is still there, and
// removes the journal. A journal that is not whole is only removed.
void completeJournal(const QString &path)
{
    constexpr qint64 kJournalLimit = 256LL * 1024 * 1024;
    const FileCheck::WholeFile journal = FileCheck::readWhole(path, kJournalLimit);
    if (journal.outcome != FileCheck::Outcome::Read)
        return;
    const QList<QByteArray> lines = journal.bytes.split('\n');
    const bool whole = lines.size() >= 2 && lines[lines.size() - 2] == "end" && lines.last().isEmpty();
    QStringList targets;
    for (qsizetype i = 0; whole && i + 2 < lines.size(); ++i) {
        const QList<QByteArray> pair = lines[i].split(' ');
        if (pair.size() != 2)
            continue;
        const QByteArray temporary = QByteArray::fromPercentEncoding(pair[0]);
        const QByteArray target = QByteArray::fromPercentEncoding(pair[1]);
        struct stat st {};
        if (::lstat(temporary.constData(), &st) == 0 && S_ISREG(st.st_mode)
            && ::rename(temporary.constData(), target.constData()) == 0)
            targets.append(NativeName::decode(target));
    }
    ::unlink(NativeName::encode(path).constData());
    ReplacingFile::tidyFolders(targets);
}

QStringList sortedNamesIn(const QString &folder)
{
    QStringList names = NativeName::namesIn(folder);
    names.sort();
    return names;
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
    const QString name = journal.mid(journal.lastIndexOf(QLatin1Char('/')) + 1);
    return folder + QLatin1Char('/') + name.chopped(kJournalEnd.size()) + kRecordEnd;
}

// Whether the writer that named a journal or record (of the process pid) has ended.
bool writerEnded(qint64 pid, const QString &path)
{
    if (pid == 0)
        return false;
    return pid == qint64(::getpid()) ? !ReplacingFile::isHeld(path) : ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Holds a journal's name while its set is replaced: no other writer here completes it meanwhile.
class LiveJournal {
public:
    explicit LiveJournal(QString path) : path_(std::move(path)), record_(recordFor(path_))
    {
        ReplacingFile::holdName(path_);
        if (!record_.isEmpty())
            ReplacingFile::holdName(record_);
    }
    ~LiveJournal()
    {
        ReplacingFile::releaseName(path_);
        if (!record_.isEmpty())
            ReplacingFile::releaseName(record_);
    }
    LiveJournal(const LiveJournal &) = delete;
    LiveJournal &operator=(const LiveJournal &) = delete;

    // The record that names the journal's folder, on disk; false when it cannot be written.
    bool record() const
    {
        if (record_.isEmpty())
            return true;
        QDir().mkpath(recordFolder());
        return write(GetFolderItem(record_), NativeName::encode(folderOf(path_)).toPercentEncoding() + '\n').isEmpty();
    }
    // Once the journal is gone.
    void dropRecord() const
    {
        if (!record_.isEmpty())
            ::unlink(NativeName::encode(record_).constData());
    }

private:
    QString path_;
    QString record_;
};

} // namespace

QString write(const FolderItem &file, const QByteArray &bytes, const QString &fileType, Sync sync)
{
    if (!file)
        return QStringLiteral("There is no file to save to");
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
    auto named = [](const FolderItem &file, const QString &why) {
        return QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D: ") + why;
    };
    QSet<QString> folders;
    for (const Replacement &r : files) {
        if (!r.file)
            return QStringLiteral("There is no file to save to");
        if (!replacedBeside(r.file))
            return named(r.file, describe(FolderItem::InvalidOperation));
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
            return named(r.file, error);
        if (out->write(r.bytes) != r.bytes.size() || !out->finishWriting(false)) {
            const QString error = out->errorString();
            out->discard();
            return named(r.file, error);
        }
        written.push_back(std::move(out));
    }
    QStringList targets;
    QString syncedFolder;
    for (const auto &out : written) {
        targets.append(out->targetPath());
        const QString folder = out->targetPath().left(out->targetPath().lastIndexOf(QLatin1Char('/')) + 1);
        if (!replacing || folder == syncedFolder)
            continue;
        syncedFolder = folder;
        const int fd = ::open(NativeName::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            const int synced = ::syncfs(fd);
            const int cause = errno;
            ::close(fd);
            if (synced != 0)
                return named(GetFolderItem(out->targetPath()), QString::fromLocal8Bit(std::strerror(cause)));
        }
    }
    // The journal makes the renames below one step: once it stands, a writer killed among them
    // leaves the rest to the next writer into the folder.
    const QString journalFolder = folderOf(written.front()->targetPath());
    const QString journal = journalFolder + QLatin1Char('/') + kJournalStart + QString::number(qint64(::getpid()))
        + QLatin1Char('.') + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        + kJournalEnd;
    const LiveJournal live(journal);
    QString error = live.record() ? QString() : QStringLiteral("The set could not be recorded");
    if (error.isEmpty())
        error = write(GetFolderItem(journal), journalText(written));
    if (!error.isEmpty()) {
        for (const auto &out : written)
            out->discard();
        live.dropRecord();
        return named(GetFolderItem(written.front()->targetPath()), error);
    }
    for (const auto &out : written) {
        if (!out->commit(false)) {
            // The renames go on where the journal is, at the next writer; this one reports.
            return named(GetFolderItem(out->targetPath()), out->errorString());
        }
    }
    ReplacingFile::tidyFolders(targets);
    ::unlink(NativeName::encode(journal).constData());
    live.dropRecord();
    return QString();
}

void completeInterrupted(const QString &folder)
{
    const QStringList names = sortedNamesIn(folder);
    // A journal's (or record's) own temporary file, left by a writer killed while it wrote it.
    for (const QString &name : names) {
        const QString path = pathIn(folder, name);
        if (name.startsWith(QLatin1Char('.') + kJournalStart) && name.endsWith(QLatin1String(".tmp"))
            && ReplacingFile::isAbandonedTemporary(path))
            ::unlink(NativeName::encode(path).constData());
    }
    for (const QString &name : names) {
        const QString path = pathIn(folder, name);
        if (writerEnded(journalWriter(name), path))
            completeJournal(path);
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
    for (const QString &name : sortedNamesIn(folder)) {
        const QString path = pathIn(folder, name);
        if (!writerEnded(journalWriter(name, kRecordEnd), path))
            continue;
        const FileCheck::WholeFile record = FileCheck::readWhole(path, 64 * 1024);
        if (record.outcome == FileCheck::Outcome::Read) {
            const QByteArray setFolder = QByteArray::fromPercentEncoding(record.bytes.trimmed());
            if (!setFolder.isEmpty())
                completeInterrupted(NativeName::decode(setFolder));
        }
        ::unlink(NativeName::encode(path).constData());
    }
    // A record's own temporary file, left by a writer killed while it wrote the record.
    completeInterrupted(folder);
}

} // namespace AtomicSave
