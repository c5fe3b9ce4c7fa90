#pragma once

#include "platform/core/Date.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BinaryStream;
class TextInputStream;
class TextOutputStream;
class ResourceFork;
class VirtualVolume;
struct VirtualVolumeData;

// A file or folder, named by a native path or by a path inside a single-file virtual volume.
// A FolderItem is a handle: copies refer to the same item and share its LastErrorCode; a
// default-constructed FolderItem is none, and any operation on none throws NilObjectException.
// The item need not exist: Child names a member that can then be created.
//
// LastErrorCode holds the outcome of the last operation that can fail (0 for success); the codes
// are the classic file-system numbers below, so callers can show or test them.
class FolderItem {
public:
    enum ErrorCode {
        NoError = 0,
        DiskFull = -34,
        IOError = -36,            // also a damaged or unreadable virtual volume
        BadName = -37,            // empty, ".", "..", or containing "/"
        FileNotFound = -43,       // the item, or the folder it should be made in, is missing
        DestinationExists = -48,
        InvalidOperation = -50,   // e.g. a folder opened as a file, a move out of a volume
        AccessDenied = -54,       // locked item, no permission
    };

    FolderItem() = default;
    explicit operator bool() const { return d_ != nullptr; }
    bool isNull() const { return d_ == nullptr; }
    // Same place: same native path, or same member of the same volume.
    friend bool operator==(const FolderItem &a, const FolderItem &b);

    QString Name() const;
    // Renames the item in its folder; fails with DestinationExists when the new name is taken.
    void setName(const QString &name);
    // The native absolute path ("/home/a/b.txt", no trailing "/"); for a virtual member the
    // volume file's path, "/" and the member's path inside the volume.
    QString NativePath() const;
    QString AbsolutePath() const { return NativePath(); }
    bool IsVirtual() const;

    bool Exists() const;       // a symlink counts as existing even when its target is missing
    bool Directory() const;    // a symlink to a folder counts as a folder
    bool IsAlias() const;      // a symlink
    FolderItem Parent() const; // none at the top of the file system or of a volume
    // The item of that name in this folder. None for a name that cannot name an item
    // (empty, ".", "..", containing "/" or NUL).
    FolderItem Child(const QString &name) const;
    // Members of a folder: native folders sorted by name (ignoring case, then exactly), volume
    // folders in the order the volume lists them. Item(i) counts from 1; none out of range.
    // A native Item(i) uses the listing taken by the last Count (or takes one): call Count
    // again after changing the folder.
    int Count() const;
    FolderItem Item(int index) const;

    bool Visible() const;      // native: the name does not start with "."; virtual: stored flag
    void setVisible(bool v);   // stored on virtual members; native visibility follows the name
    bool Locked() const;       // not writable
    void setLocked(bool v);    // clears or restores write permission
    qint64 Length() const;     // bytes; 0 for a folder

    Date CreationDate() const; // the birth time when the file system keeps one, else the change time
    void setCreationDate(const Date &d); // stored on virtual members; Linux cannot set it
    Date ModificationDate() const;
    void setModificationDate(const Date &d);

    // Mac type and creator. A native file takes them from the Finder info of its AppleDouble
    // sidecar when it has one, else from the first file-type row whose extension matches the
    // name ("" when none); setting them has no effect there, Linux files having no such codes.
    // Virtual members store them; a member without stored codes falls back to the table.
    // Folders have none.
    QString MacType() const;
    void setMacType(const QString &code);
    QString MacCreator() const;
    void setMacCreator(const QString &code);

    // Deletes a file, or a folder with everything in it; symlinks are removed, never followed.
    void Delete();
    void CreateAsFolder();
    // Copies onto dest, or into dest under this name when dest is an existing folder. Fails with
    // DestinationExists, changing nothing, when the target exists. Folders copy recursively.
    void CopyFileTo(const FolderItem &dest);
    // As CopyFileTo, but moves; this item then refers to the new place.
    void MoveFileTo(const FolderItem &dest);

    // Streams; none on failure (see LastErrorCode). Create* replace an existing file's content:
    // on a native file the bytes go to a temporary file beside it, which replaces the file when
    // the stream closes with no write failed, so until then, and after any failure, the file
    // keeps its old content (the stream's WriteError tells of a failed write or replacement).
    // fileType is a file-type name of the table (its Mac codes go to a virtual member) or a
    // four-character Mac type.
    std::shared_ptr<TextOutputStream> CreateTextFile(const QString &fileType = {});
    std::shared_ptr<BinaryStream> CreateBinaryFile(const QString &fileType = {});
    std::shared_ptr<TextInputStream> OpenAsTextFile();
    std::shared_ptr<BinaryStream> OpenAsBinaryFile(bool readWrite = false);

    // The file read as a single-file virtual volume; none on failure (AccessDenied when the file
    // is locked, FileNotFound, IOError for an empty or damaged file, BadName for hostile members).
    std::shared_ptr<VirtualVolume> OpenAsVirtualVolume();
    // The volume for reading only: a locked file opens too, and nothing done to the tree is ever
    // written back (the file's bytes and dates stay as they are).
    std::shared_ptr<VirtualVolume> OpenAsVirtualVolumeReadOnly();
    // A new, empty volume in this file, replacing what it held when the volume is first written
    // (Save, or the last user letting go); until then an existing file keeps its old content.
    std::shared_ptr<VirtualVolume> CreateVirtualVolume();

    // The resource fork, kept beside the file in its AppleDouble sidecar "._name"; a Finder info
    // there also gives MacType and MacCreator of a native file before the file-type table does.
    qint64 ResourceForkLength() const;
    std::shared_ptr<ResourceFork> OpenResourceFork();

    // Opens the file with its application, or shows the folder.
    void Launch(bool activate = true);

    int LastErrorCode() const;

    // How Launch opens things; by default "xdg-open" started detached with the path as its only
    // argument. The system layer or a test replaces it. The hook returns false on failure.
    using LaunchHook = std::function<bool(const QString &nativePath, bool activate)>;
    static void setLaunchHook(LaunchHook hook);
    static void resetLaunchHook();

private:
    struct Impl;
    explicit FolderItem(std::shared_ptr<Impl> d) : d_(std::move(d)) {}
    std::shared_ptr<VirtualVolume> openVolume(bool readOnly);
    Impl &impl() const;
    void setError(int code) const;
    // The device a new file's stream writes to, opened with mode: a buffer whose bytes commit
    // sets into the volume member, or the native file that replaces the old one on close. Null,
    // with the error set, when the file cannot be made.
    std::unique_ptr<QIODevice> newFileDevice(const QString &fileType, QIODevice::OpenMode mode,
                                             std::function<void(const QByteArray &)> *commit);
    static FolderItem native(const QString &path);
    static FolderItem virtualMember(std::shared_ptr<VirtualVolumeData> volume, const QStringList &path);

    std::shared_ptr<Impl> d_;

    friend FolderItem GetFolderItem(const QString &path);
    friend class VirtualVolume;
};

// The item for a native absolute path ("~" is not expanded); none when the path names nothing:
// empty or relative. The item need not exist.
FolderItem GetFolderItem(const QString &path);
