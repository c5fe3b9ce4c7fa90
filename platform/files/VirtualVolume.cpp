/*
 * Turns a tar archive into a tree of VirtualNode objects and back, and holds the FolderItem calls
 * that open or create such a volume. Opening reads the file into memory and readTree builds the
 * tree inside a shared VirtualVolumeData. Saving runs the other way: writeNode walks the tree into
 * a memory buffer, which then replaces the file through ReplacingFile. Volume handles share the
 * data, so its destructor writes unsaved changes back once the last holder is gone. Opening and
 * creating report failure as an error code on the FolderItem, saving as a text.
 */
#include "platform/files/VirtualVolume.h"

#include "platform/files/FileCheck.h"
#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/VirtualVolumeData.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace {

// Counted in path steps: 256 are accepted, 257 refused. writeNode recurses once per level, so this
// also bounds its stack use for a tree that was read.
constexpr int kMaxDepth = 256;
// A volume is read whole into memory: one larger is refused as damaged.
constexpr qint64 kMaxVolumeBytes = 1LL << 30;
// writeNode and readTree share these names; changing one would leave the codes in volumes already
// saved unrecognised.
const char *const kTypeKey = "user.mac.type";
const char *const kCreatorKey = "user.mac.creator";
const char *const kInvisibleKey = "user.mac.invisible";

// The write callback of libarchive: client is the QByteArray that save() passes to
// archive_write_open2. Returning the full length reports the whole block as taken.
la_ssize_t appendToBuffer(struct archive *, void *client, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(client)->append(static_cast<const char *>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

void addXattr(struct archive_entry *entry, const char *key, const QString &value)
{
    // No attribute stands for an empty code; readTree clears the codes before it looks at
    // attributes, so the empty value survives a round trip.
    if (value.isEmpty())
        return;
    const QByteArray v = value.toUtf8();
    archive_entry_xattr_add_entry(entry, key, v.constData(), size_t(v.size()));
}

// Writes the node, then its members by recursion. The path comes without a trailing slash: a
// folder "A" holding "b" gives the entries "A/" and "A/b". The root gets no entry of its own,
// because save() starts with its children.
bool writeNode(struct archive *a, const VirtualNode &node, const QString &path)
{
    struct archive_entry *entry = archive_entry_new();
    const QByteArray name = (node.folder ? path + QLatin1Char('/') : path).toUtf8();
    archive_entry_set_pathname_utf8(entry, name.constData());
    archive_entry_set_filetype(entry, node.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, node.folder ? 0755 : 0644);
    archive_entry_set_size(entry, node.folder ? 0 : node.bytes.size());
    // Milliseconds are split into seconds and nanoseconds: 1500 becomes 1 s and 500000000 ns. msOf
    // joins them again.
    archive_entry_set_mtime(entry, time_t(node.modified / 1000), long(node.modified % 1000) * 1000000);
    // Zero means no creation date is known; readTree then uses the modification date instead.
    if (node.created)
        archive_entry_set_birthtime(entry, time_t(node.created / 1000), long(node.created % 1000) * 1000000);
    addXattr(entry, kTypeKey, node.macType);
    addXattr(entry, kCreatorKey, node.macCreator);
    if (!node.visible)
        addXattr(entry, kInvisibleKey, QStringLiteral("1"));
    // A warning counts as failure too, so an entry that libarchive could not store exactly stops
    // the save.
    bool ok = archive_write_header(a, entry) == ARCHIVE_OK;
    if (ok && !node.folder && !node.bytes.isEmpty())
        ok = archive_write_data(a, node.bytes.constData(), size_t(node.bytes.size())) == node.bytes.size();
    // Freed before the result is tested and before the recursion, so a failure leaks nothing and
    // one entry at a time is alive.
    archive_entry_free(entry);
    if (!ok)
        return false;
    for (const auto &child : node.children()) {
        if (!writeNode(a, *child, path + QLatin1Char('/') + child->name))
            return false;
    }
    return true;
}

// Anything below a millisecond is dropped: 1 s and 500999999 ns give 1500.
qint64 msOf(time_t seconds, long nanoseconds)
{
    return qint64(seconds) * 1000 + nanoseconds / 1000000;
}

// Reads the archive into root; 0 or a FolderItem error code.
int readTree(const QByteArray &bytes, VirtualNode &root)
{
    struct archive *a = archive_read_new();
    // Only tar is enabled, and no decompression filter; the length check on file members depends
    // on that.
    archive_read_support_format_tar(a);
    int result = FolderItem::NoError;
    if (archive_read_open_memory(a, bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        archive_read_free(a);
        return FolderItem::IOError;
    }
    struct archive_entry *entry = nullptr;
    int r;
    // An entry with a warning is still read. The last value of r is needed after the loop to tell
    // a proper end from a read error.
    while ((r = archive_read_next_header(a, &entry)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const char *raw = archive_entry_pathname(entry);
        const QString path = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(raw ? raw : "");
        const mode_t type = archive_entry_filetype(entry);
        if (path.startsWith(QLatin1Char('/'))) {
            result = FolderItem::BadName;
            break;
        }
        // Empty steps and "." fall away, so "./a//b/" becomes a, b. Names are compared only in
        // this reduced form.
        QStringList steps;
        for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (step == QLatin1String(".."))
                result = FolderItem::BadName;
            else if (step != QLatin1String("."))
                steps << step;
        }
        if (result)
            break;
        // Hard links need their own test, since libarchive gives them the type of a regular file.
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)
            || archive_entry_sparse_count(entry) > 0 || steps.size() > kMaxDepth) {
            result = FolderItem::IOError;
            break;
        }
        if (steps.isEmpty()) {
            if (type == AE_IFDIR)
                continue; // "./": the root itself
            result = FolderItem::BadName;
            break;
        }
        // Folders on the way that the archive does not list come into being in place.
        VirtualNode *parent = &root;
        // Walks all steps but the last: for a/b/c it visits a and b. A file in the way makes
        // parent null, which ends the walk and refuses the archive.
        for (qsizetype i = 0; i + 1 < steps.size() && parent; ++i) {
            VirtualNode *next = parent->child(steps[i]);
            if (!next) {
                auto folder = std::make_unique<VirtualNode>();
                folder->name = steps[i];
                folder->folder = true;
                next = parent->add(std::move(folder));
            }
            parent = next->folder ? next : nullptr;
        }
        if (!parent) {
            result = FolderItem::IOError;
            break;
        }
        const bool folder = type == AE_IFDIR;
        // The node may exist already, from an earlier entry or as a folder made on the way to a
        // member. It is then reused and keeps its place, and this entry's dates, codes and bytes
        // replace the old ones. A file and a folder of one name are refused.
        VirtualNode *node = parent->child(steps.last());
        if (node && node->folder != folder) {
            result = FolderItem::IOError;
            break;
        }
        if (!node) {
            auto fresh = std::make_unique<VirtualNode>();
            fresh->name = steps.last();
            fresh->folder = folder;
            node = parent->add(std::move(fresh));
        }
        node->modified = msOf(archive_entry_mtime(entry), archive_entry_mtime_nsec(entry));
        node->created = archive_entry_birthtime_is_set(entry)
            ? msOf(archive_entry_birthtime(entry), archive_entry_birthtime_nsec(entry)) : node->modified;
        node->macType.clear();
        node->macCreator.clear();
        node->visible = true;
        // Puts the iteration at the first attribute; archive_entry_xattr_next continues from
        // wherever it stands.
        archive_entry_xattr_reset(entry);
        const char *key = nullptr;
        const void *value = nullptr;
        size_t size = 0;
        while (archive_entry_xattr_next(entry, &key, &value, &size) == ARCHIVE_OK) {
            // The value is not zero-terminated, so its size has to go along.
            const QString text = QString::fromUtf8(static_cast<const char *>(value), qsizetype(size));
            if (qstrcmp(key, kTypeKey) == 0)
                node->macType = text;
            else if (qstrcmp(key, kCreatorKey) == 0)
                node->macCreator = text;
            else if (qstrcmp(key, kInvisibleKey) == 0)
                node->visible = text != QLatin1String("1");
        }
        if (!folder) {
            // Uncompressed and not sparse: a member can hold no more bytes than the archive.
            const la_int64_t length = archive_entry_size(entry);
            if (length < 0 || length > bytes.size()) {
                result = FolderItem::IOError;
                break;
            }
            // Resized only after the length check, so a false size in a header cannot ask for more
            // memory than the archive itself takes.
            node->bytes.resize(qsizetype(length));
            la_ssize_t got = length > 0 ? archive_read_data(a, node->bytes.data(), size_t(length)) : 0;
            if (got != length) {
                result = FolderItem::IOError;
                break;
            }
        }
    }
    // After a break the result is already set and keeps its more exact code; otherwise anything
    // but a regular end means damage.
    if (!result && r != ARCHIVE_EOF)
        result = FolderItem::IOError;
    archive_read_free(a);
    return result;
}

} // namespace

// ---- the tree -----------------------------------------------------------------------------

VirtualNode *VirtualNode::child(const QString &childName) const
{
    return byName_.value(childName, nullptr);
}

// The index holds plain pointers into nodes owned by children_. They stay valid when the vector
// grows, because only the unique_ptrs move, not the nodes.
VirtualNode *VirtualNode::add(std::unique_ptr<VirtualNode> member)
{
    VirtualNode *added = member.get();
    byName_.insert(added->name, added);
    children_.push_back(std::move(member));
    return added;
}

std::unique_ptr<VirtualNode> VirtualNode::take(const QString &childName)
{
    VirtualNode *member = byName_.take(childName);
    if (!member)
        return nullptr;
    // The search needs no test for failure: a member in byName_ is also in children_.
    auto at = std::find_if(children_.begin(), children_.end(), [member](const auto &c) { return c.get() == member; });
    std::unique_ptr<VirtualNode> taken = std::move(*at);
    children_.erase(at);
    return taken;
}

void VirtualNode::rename(VirtualNode *member, const QString &newName)
{
    // The old name is the key to remove, so this must come before the name changes. The member
    // keeps its place among the children.
    byName_.remove(member->name);
    member->name = newName;
    byName_.insert(newName, member);
}

// An empty path gives the root. The last step may be a file; only the steps before it must be
// folders.
VirtualNode *VirtualVolumeData::resolve(const QStringList &path)
{
    VirtualNode *node = &root;
    for (const QString &step : path) {
        if (!node->folder)
            return nullptr;
        node = node->child(step);
        if (!node)
            return nullptr;
    }
    return node;
}

QString VirtualVolumeData::save()
{
    if (readOnly)
        return QStringLiteral("The volume was opened for reading only");
    QByteArray out;
    struct archive *a = archive_write_new();
    archive_write_set_format_pax(a);
    archive_write_add_filter_none(a);
    archive_write_set_bytes_in_last_block(a, 1);
    // From here until the archive is closed libarchive appends to out, which must therefore
    // outlive it.
    bool ok = archive_write_open2(a, &out, nullptr, appendToBuffer, nullptr, nullptr) == ARCHIVE_OK;
    for (const auto &child : root.children()) {
        if (!ok)
            break;
        ok = writeNode(a, *child, child->name);
    }
    // The text belongs to the archive, so it is copied before the close and the free.
    QString error = ok ? QString() : QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "archive error");
    // Closing writes the end of the archive, so out is complete only after it. An earlier error
    // text is kept.
    if (archive_write_close(a) != ARCHIVE_OK && error.isEmpty())
        error = QStringLiteral("archive error");
    archive_write_free(a);
    if (!error.isEmpty())
        return error;

    int err = 0;
    auto file = ReplacingFile::create(filePath, QIODevice::WriteOnly, &err);
    if (!file)
        return QString::fromLocal8Bit(std::strerror(err));
    if (file->write(out) != out.size()) {
        const QString message = file->errorString();
        file->discard();
        return message;
    }
    if (!file->commit())
        return QStringLiteral("The volume could not be written to \"%1\"").arg(filePath);
    // Cleared only after the commit: when a changed volume fails to save, the destructor tries
    // again.
    dirty = false;
    return {};
}

VirtualVolumeData::~VirtualVolumeData()
{
    // The error text is lost here; a caller who must know the outcome calls Save() while still
    // holding the volume.
    if (dirty && !readOnly)
        save();
}

// ---- the volume ---------------------------------------------------------------------------

std::shared_ptr<VirtualVolume> VirtualVolume::open(FolderItem &file)
{
    return file.OpenAsVirtualVolume();
}

std::shared_ptr<VirtualVolume> VirtualVolume::create(FolderItem &file)
{
    return file.CreateVirtualVolume();
}

FolderItem VirtualVolume::Root() const
{
    return FolderItem::virtualMember(data_, {});
}

QString VirtualVolume::Save()
{
    return data_->save();
}

std::shared_ptr<VirtualVolume> FolderItem::OpenAsVirtualVolume()
{
    return openVolume(false);
}

std::shared_ptr<VirtualVolume> FolderItem::OpenAsVirtualVolumeReadOnly()
{
    return openVolume(true);
}

std::shared_ptr<VirtualVolume> FolderItem::openVolume(bool readOnly)
{
    if (IsVirtual()) {
        setError(InvalidOperation);
        return nullptr;
    }
    if (!Exists()) {
        setError(FileNotFound);
        return nullptr;
    }
    if (Directory()) {
        setError(InvalidOperation);
        return nullptr;
    }
    // A lock matters only for writing, so a locked file can still be opened for reading only.
    if (!readOnly && Locked()) {
        setError(AccessDenied);
        return nullptr;
    }
    // Never waits on a FIFO, nor reads a device or a file larger than any volume without end.
    const FileCheck::WholeFile whole = FileCheck::readWhole(NativePath(), kMaxVolumeBytes);
    if (whole.outcome == FileCheck::Outcome::NotAFile) {
        setError(InvalidOperation);
        return nullptr;
    }
    if (whole.outcome != FileCheck::Outcome::Read) {
        setError(whole.outcome == FileCheck::Outcome::TooLarge ? IOError : AccessDenied);
        return nullptr;
    }
    const QByteArray &bytes = whole.bytes;
    // An empty file is no empty volume: even a tree without members is saved with an
    // end-of-archive marker.
    if (bytes.isEmpty()) {
        setError(IOError);
        return nullptr;
    }
    auto data = std::make_shared<VirtualVolumeData>();
    data->filePath = NativePath();
    data->readOnly = readOnly;
    const int code = readTree(bytes, data->root);
    // Zero on success, which also clears an earlier error on the item.
    setError(code);
    if (code)
        return nullptr;
    return std::make_shared<VirtualVolume>(std::move(data));
}

std::shared_ptr<VirtualVolume> FolderItem::CreateVirtualVolume()
{
    if (IsVirtual() || Directory()) {
        setError(InvalidOperation);
        return nullptr;
    }
    if (Exists() && Locked()) {
        setError(AccessDenied);
        return nullptr;
    }
    auto data = std::make_shared<VirtualVolumeData>();
    data->filePath = NativePath();
    if (Exists()) {
        // The old content stays until the new tree is written (Save, or the last user letting
        // go), so a failure or a crash before then loses nothing.
        if (::access(NativeName::encode(Parent().NativePath()).constData(), W_OK) != 0) {
            // Saving renames a new file into the folder, so the folder must be writable, not just
            // the file.
            setError(AccessDenied);
            return nullptr;
        }
        // Makes the empty tree replace the old content even when nothing is ever added.
        data->dirty = true;
        setError(NoError);
        return std::make_shared<VirtualVolume>(std::move(data));
    }
    // A new volume is written at once, so its file exists on return. dirty is still false, so a
    // failed write is not repeated by the destructor.
    if (!data->save().isEmpty()) {
        setError(Parent() && !Parent().Exists() ? FileNotFound : IOError);
        return nullptr;
    }
    setError(NoError);
    return std::make_shared<VirtualVolume>(std::move(data));
}
