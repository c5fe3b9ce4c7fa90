/*
 * Tests volumes that keep a tree of files and folders inside one tar file. A volume is created on
 * or opened from a native file, its root gives items for the members, and the members are written
 * and read through streams. Changes live in the volume until Save is called or the volume is
 * released, so many tests close an inner scope first and then open the file again to see what
 * reached the disk. Tar files written directly with libarchive supply contents that the volume
 * must refuse or interpret when opening.
 */
#include "platform/files/BinaryStream.h"
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "platform/files/VirtualVolume.h"
#include "platform/testing/Growth.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace {

class VirtualVolumeTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    FolderItem file;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        file = GetFolderItem(tmp.path() + QStringLiteral("/doc.ov"));
        // The registry is shared by the whole process, so it is emptied before and after each test
        // to keep types from leaking from one to the next.
        FileTypeRegistry::clear();
        FileTypeRegistry::add(FileType(QStringLiteral("binary"), QStringLiteral(".bin"), QStringLiteral("BINA")));
    }
    void TearDown() override { FileTypeRegistry::clear(); }

    // The stream closes when this returns, and with that the new content becomes the member's
    // content. A failed assertion leaves only this helper; the calling test runs on. The type may
    // be the name of a registered file type or a bare Mac type.
    static void writeMember(FolderItem folder, const QString &name, const QByteArray &bytes, const QString &type = {})
    {
        FolderItem item = folder.Child(name);
        auto out = item.CreateBinaryFile(type);
        ASSERT_TRUE(out) << name.toStdString() << " " << item.LastErrorCode();
        out->Write(bytes);
    }

    static QByteArray readMember(FolderItem item)
    {
        auto in = item.OpenAsBinaryFile(false);
        // The marker tells a member that can't be opened from one that is empty.
        return in ? in->Read(in->Length()) : QByteArray("<none>");
    }

    // A tar file with one regular member of each given path (and symlinks when asked).
    void writeRawTar(const QList<QByteArray> &paths, bool symlink = false)
    {
        QFile f(file.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        struct archive *a = archive_write_new();
        archive_write_set_format_pax(a);
        // libarchive writes straight to the descriptor that f owns, so f must stay open until the
        // archive is closed below.
        archive_write_open_fd(a, f.handle());
        for (const QByteArray &p : paths) {
            struct archive_entry *e = archive_entry_new();
            archive_entry_set_pathname(e, p.constData());
            archive_entry_set_filetype(e, symlink ? AE_IFLNK : AE_IFREG);
            if (symlink)
                archive_entry_set_symlink(e, "/etc/passwd");
            archive_entry_set_perm(e, 0644);
            // The size is part of the header, so it has to be set before the header is written and
            // must match the three bytes that follow. A link has no data.
            archive_entry_set_size(e, symlink ? 0 : 3);
            archive_write_header(a, e);
            if (!symlink)
                archive_write_data(a, "abc", 3);
            archive_entry_free(e);
        }
        archive_write_close(a);
        archive_write_free(a);
    }
};

TEST_F(VirtualVolumeTest, SmallTreeRoundTripsWithHiddenItemsAndMacTypes)
{
    {
        auto vv = file.CreateVirtualVolume();
        ASSERT_TRUE(vv) << file.LastErrorCode();
        FolderItem root = vv->Root();
        // The registered name "binary" is turned into its Mac type BINA, and since "zeta" has no
        // extension, reading BINA back proves that the type was stored. "OVst" below is not
        // registered and is kept as it stands.
        writeMember(root, QStringLiteral("zeta"), "last name, first member", QStringLiteral("binary"));
        FolderItem styles = root.Child(QStringLiteral("stylefolder"));
        styles.CreateAsFolder();
        ASSERT_EQ(styles.LastErrorCode(), 0);
        // The literal is split because B is also a hex digit and would otherwise be read as part
        // of the \x04 escape.
        writeMember(styles, QStringLiteral("#Body"), QByteArray("\x04" "Body", 5), QStringLiteral("OVst"));
        writeMember(styles, QStringLiteral("Héading"), QByteArray());
        // An item can be taken before its member exists; it finds the member by name once that is
        // written.
        FolderItem hidden = root.Child(QStringLiteral("secret"));
        writeMember(root, QStringLiteral("secret"), "hidden bytes");
        hidden.setVisible(false);
        hidden.setMacCreator(QStringLiteral("OV15"));
        writeMember(root, QStringLiteral("alpha.bin"), QByteArray(70000, '\x7F'));
        EXPECT_EQ(vv->Save(), QString());
    }

    auto vv = file.OpenAsVirtualVolume();
    ASSERT_TRUE(vv) << file.LastErrorCode();
    FolderItem root = vv->Root();
    ASSERT_EQ(root.Count(), 4);
    QStringList names;
    for (int i = 1; i <= root.Count(); ++i)
        names << root.Item(i).Name();
    // Members keep the order in which they were created; sorted by name, "alpha.bin" would come
    // first.
    EXPECT_EQ(names, (QStringList{"zeta", "stylefolder", "secret", "alpha.bin"}));
    // Items are numbered from 1 to Count, and a number outside that range gives an empty item.
    EXPECT_FALSE(root.Item(0));
    EXPECT_FALSE(root.Item(5));

    FolderItem zeta = root.Child(QStringLiteral("zeta"));
    EXPECT_EQ(readMember(zeta), QByteArray("last name, first member"));
    EXPECT_EQ(zeta.MacType(), QStringLiteral("BINA"));
    EXPECT_TRUE(zeta.Visible());
    EXPECT_EQ(zeta.Length(), 23);

    FolderItem styles = root.Child(QStringLiteral("stylefolder"));
    EXPECT_TRUE(styles.Directory());
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Item(1).Name(), QStringLiteral("#Body"));
    EXPECT_EQ(styles.Item(1).MacType(), QStringLiteral("OVst"));
    EXPECT_EQ(readMember(styles.Item(1)), QByteArray("\x04" "Body", 5));
    // A member without bytes is still a member: it exists, with length 0. It has neither a stored
    // type nor an extension, so its Mac type is empty.
    EXPECT_TRUE(styles.Item(2).Exists());
    EXPECT_EQ(styles.Item(2).Name(), QStringLiteral("Héading"));
    EXPECT_EQ(styles.Item(2).Length(), 0);
    EXPECT_EQ(styles.Item(2).MacType(), QString());

    FolderItem secret = root.Child(QStringLiteral("secret"));
    EXPECT_FALSE(secret.Visible());
    EXPECT_EQ(secret.MacCreator(), QStringLiteral("OV15"));
    EXPECT_EQ(readMember(secret), QByteArray("hidden bytes"));

    // No stored type: the file-type table by extension.
    EXPECT_EQ(root.Child(QStringLiteral("alpha.bin")).MacType(), QStringLiteral("BINA"));
    EXPECT_EQ(readMember(root.Child(QStringLiteral("alpha.bin"))), QByteArray(70000, '\x7F'));

    // Unlike a number out of range, an unknown name gives an item that can be asked and that
    // carries the error code.
    FolderItem absent = root.Child(QStringLiteral("absent"));
    EXPECT_FALSE(absent.Exists());
    EXPECT_FALSE(absent.OpenAsBinaryFile(false));
    EXPECT_EQ(absent.LastErrorCode(), FolderItem::FileNotFound);
}

TEST_F(VirtualVolumeTest, TheFileIsATarThatStandardToolsList)
{
    {
        auto vv = file.CreateVirtualVolume();
        ASSERT_TRUE(vv);
        FolderItem root = vv->Root();
        writeMember(root, QStringLiteral("b"), "1", QStringLiteral("TEXT"));
        root.Child(QStringLiteral("a")).CreateAsFolder();
        writeMember(root.Child(QStringLiteral("a")), QStringLiteral("inner"), "2");
        ASSERT_EQ(vv->Save(), QString());
    }
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-tf"), file.NativePath()});
    // False if tar can't be started or takes over ten seconds, so the test needs a tar program on
    // the path.
    ASSERT_TRUE(tar.waitForFinished(10000));
    EXPECT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
    // The listing follows the order of creation, and the folder has an entry of its own, marked by
    // the slash, ahead of what it holds.
    EXPECT_EQ(QString::fromUtf8(tar.readAllStandardOutput()), QStringLiteral("b\na/\na/inner\n"));
    // The Mac type rides in a pax record of the member's header.
    QFile raw(file.NativePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains("SCHILY.xattr.user.mac.type=TEXT"));
}

TEST_F(VirtualVolumeTest, ChangesAreSavedWhenTheVolumeIsReleased)
{
    {
        auto vv = file.CreateVirtualVolume();
        ASSERT_TRUE(vv);
        FolderItem root = vv->Root();
        // Locals go in reverse order, so the text stream closes before the volume is released and
        // its line is part of what gets saved. Declared the other way round, the stream would
        // outlive the volume handle.
        auto text = root.Child(QStringLiteral("notes")).CreateTextFile();
        ASSERT_TRUE(text);
        text->WriteLine(QStringLiteral("kept"));
    }
    auto vv = file.OpenAsVirtualVolume();
    ASSERT_TRUE(vv);
    auto in = vv->Root().Child(QStringLiteral("notes")).OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadLine(), QStringLiteral("kept"));
}

TEST_F(VirtualVolumeTest, ANewVolumeOverAnOldFileKeepsItUntilWritten)
{
    {
        auto vv = file.CreateVirtualVolume();
        ASSERT_TRUE(vv);
        writeMember(vv->Root(), QStringLiteral("chapter"), "old words");
    }
    // Creating over an existing file starts with an empty tree and reports no error, but leaves
    // the file on disk alone.
    auto fresh = file.CreateVirtualVolume();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(file.LastErrorCode(), 0);
    EXPECT_EQ(fresh->Root().Count(), 0);
    // Nothing is written yet: a crash now must not cost the old volume.
    {
        auto old = file.OpenAsVirtualVolume();
        ASSERT_TRUE(old);
        EXPECT_EQ(readMember(old->Root().Child(QStringLiteral("chapter"))), "old words");
    }
    writeMember(fresh->Root(), QStringLiteral("other"), "new words");
    // Save replaces the old contents as a whole; "chapter" is gone afterwards, not merged with the
    // new member.
    ASSERT_EQ(fresh->Save(), QString());
    auto now = file.OpenAsVirtualVolume();
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->Root().Child(QStringLiteral("chapter")).Exists());
    EXPECT_EQ(readMember(now->Root().Child(QStringLiteral("other"))), "new words");
}

TEST_F(VirtualVolumeTest, AMemberBeingRewrittenIsSavedWholeMeanwhile)
{
    auto vv = file.CreateVirtualVolume();
    ASSERT_TRUE(vv);
    writeMember(vv->Root(), QStringLiteral("chapter"), "old words");
    FolderItem chapter = vv->Root().Child(QStringLiteral("chapter"));
    // This opens the existing member for rewriting. Until the stream closes, the member still has
    // its former content, and that is what Save writes, not the three bytes written so far.
    auto out = chapter.CreateBinaryFile();
    ASSERT_TRUE(out);
    out->Write("new");
    ASSERT_EQ(vv->Save(), QString());
    {
        auto saved = file.OpenAsVirtualVolume();
        ASSERT_TRUE(saved);
        EXPECT_EQ(readMember(saved->Root().Child(QStringLiteral("chapter"))), "old words");
    }
    // The Save in between doesn't disturb the open stream: both writes together make up the
    // content that takes over at Close.
    out->Write(" words");
    out->Close();
    EXPECT_EQ(readMember(chapter), "new words");
    ASSERT_EQ(vv->Save(), QString());
    auto saved = file.OpenAsVirtualVolume();
    ASSERT_TRUE(saved);
    EXPECT_EQ(readMember(saved->Root().Child(QStringLiteral("chapter"))), "new words");
}

TEST_F(VirtualVolumeTest, MembersCopyOutToNativeFolders)
{
    auto vv = file.CreateVirtualVolume();
    ASSERT_TRUE(vv);
    FolderItem root = vv->Root();
    root.Child(QStringLiteral("dir")).CreateAsFolder();
    writeMember(root.Child(QStringLiteral("dir")), QStringLiteral("f.txt"), "payload");
    FolderItem out = GetFolderItem(tmp.path() + QStringLiteral("/out"));
    out.CreateAsFolder();
    FolderItem dir = root.Child(QStringLiteral("dir"));
    // The folder is copied with its contents and under its own name, so the file arrives at
    // out/dir/f.txt.
    dir.CopyFileTo(out);
    EXPECT_EQ(dir.LastErrorCode(), 0);
    QFile copied(tmp.path() + QStringLiteral("/out/dir/f.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("payload"));
    // The first copy is in the way now; the second is refused and not merged into it.
    dir.CopyFileTo(out);
    EXPECT_EQ(dir.LastErrorCode(), FolderItem::DestinationExists);
}

TEST_F(VirtualVolumeTest, CopyingAMemberFolderIntoItselfIsRefused)
{
    auto vv = file.CreateVirtualVolume();
    ASSERT_TRUE(vv);
    FolderItem root = vv->Root();
    FolderItem dir = root.Child(QStringLiteral("dir"));
    dir.CreateAsFolder();
    dir.Child(QStringLiteral("sub")).CreateAsFolder();
    writeMember(dir, QStringLiteral("f.txt"), "payload");
    // Both the folder itself and a folder inside it are refused, because the copy would become
    // part of what is being copied.
    for (const FolderItem &dest : {dir, dir.Child(QStringLiteral("sub"))}) {
        dir.CopyFileTo(dest);
        EXPECT_EQ(dir.LastErrorCode(), FolderItem::InvalidOperation);
    }
    // Still just "sub" and "f.txt": the refusal comes before anything is added.
    EXPECT_EQ(dir.Count(), 2);
    EXPECT_EQ(dir.Child(QStringLiteral("sub")).Count(), 0);

    root.Child(QStringLiteral("other")).CreateAsFolder();
    // A folder beside it is a valid target, and the success resets the error code left by the
    // refusals.
    dir.CopyFileTo(root.Child(QStringLiteral("other")));
    EXPECT_EQ(dir.LastErrorCode(), 0);
    EXPECT_EQ(readMember(root.Child(QStringLiteral("other")).Child(QStringLiteral("dir")).Child(QStringLiteral("f.txt"))),
              QByteArray("payload"));
}

TEST_F(VirtualVolumeTest, MembersRenameMoveAndDelete)
{
    auto vv = file.CreateVirtualVolume();
    ASSERT_TRUE(vv);
    FolderItem root = vv->Root();
    writeMember(root, QStringLiteral("a"), "A");
    writeMember(root, QStringLiteral("b"), "B");
    root.Child(QStringLiteral("dir")).CreateAsFolder();
    FolderItem a = root.Child(QStringLiteral("a"));
    // The name is taken, so the rename fails and the item goes on standing for "a", which the move
    // below relies on.
    a.setName(QStringLiteral("b"));
    EXPECT_EQ(a.LastErrorCode(), FolderItem::DestinationExists);
    a.MoveFileTo(root.Child(QStringLiteral("dir")));
    EXPECT_EQ(a.LastErrorCode(), 0);
    EXPECT_EQ(readMember(root.Child(QStringLiteral("dir")).Child(QStringLiteral("a"))), QByteArray("A"));
    EXPECT_FALSE(root.Child(QStringLiteral("a")).Exists());
    // Deleting a folder takes its contents along, here the member just moved into it.
    root.Child(QStringLiteral("dir")).Delete();
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Item(1).Name(), QStringLiteral("b"));
}

TEST_F(VirtualVolumeTest, MembersAreFoundByNameAfterEveryChange)
{
    {
        auto vv = file.CreateVirtualVolume();
        FolderItem root = vv->Root();
        writeMember(root, QStringLiteral("a"), "A");
        writeMember(root, QStringLiteral("b"), "B");
        FolderItem b = root.Child(QStringLiteral("b"));
        b.setName(QStringLiteral("renamed"));
        EXPECT_FALSE(root.Child(QStringLiteral("b")).Exists());
        EXPECT_EQ(readMember(root.Child(QStringLiteral("renamed"))), QByteArray("B"));
        writeMember(root, QStringLiteral("b"), "new B"); // the old name is free again
        FolderItem a = root.Child(QStringLiteral("a"));
        // No member has the target's name, so it is taken as the new name; an existing folder as
        // target would receive the member inside it.
        a.MoveFileTo(root.Child(QStringLiteral("moved"))); // a new name in the same folder
        EXPECT_EQ(a.LastErrorCode(), 0);
        EXPECT_FALSE(root.Child(QStringLiteral("a")).Exists());
        root.Child(QStringLiteral("renamed")).Delete();
        EXPECT_FALSE(root.Child(QStringLiteral("renamed")).Exists());
        EXPECT_EQ(root.Count(), 2);
        // The moved member goes to the end of the order. After the move the members are "renamed",
        // "b", "moved", and the deletion leaves "b" first; had "a" kept its place, "moved" would
        // be first.
        EXPECT_EQ(root.Item(1).Name(), QStringLiteral("b"));
        EXPECT_EQ(root.Item(2).Name(), QStringLiteral("moved"));
    }
    // Read back from the file, the members are found by name again.
    auto again = file.OpenAsVirtualVolume();
    ASSERT_TRUE(again);
    EXPECT_EQ(readMember(again->Root().Child(QStringLiteral("b"))), QByteArray("new B"));
    EXPECT_EQ(readMember(again->Root().Child(QStringLiteral("moved"))), QByteArray("A"));
    EXPECT_FALSE(again->Root().Child(QStringLiteral("a")).Exists());
}

TEST_F(VirtualVolumeTest, CreatingAndFindingMembersIsLinear)
{
    int round = 0;
    // Each call fills a volume of its own, so members from earlier rounds can't slow a later one.
    // The one-byte members make the sum of lengths equal n only if every name is found.
    auto fill = [&](int n) {
        FolderItem target = GetFolderItem(tmp.path() + QStringLiteral("/grow%1.ov").arg(round++));
        auto vv = target.CreateVirtualVolume();
        FolderItem root = vv->Root();
        for (int i = 0; i < n; ++i)
            root.Child(QStringLiteral("member %1").arg(i)).CreateBinaryFile()->WriteByte(1);
        qint64 bytes = 0;
        for (int i = 0; i < n; ++i)
            bytes += root.Child(QStringLiteral("member %1").arg(i)).Length();
        EXPECT_EQ(bytes, n);
    };
    // With 4 times the members, a search through all of them for each name would take about 16
    // times as long; the limit of 9 lies between that and linear growth, with room for noise.
    EXPECT_LT(growthRatioBelow(9.0, fill, 1500, 3), 9.0) << "4x the members should take about 4x the time";
}

TEST_F(VirtualVolumeTest, HostileMemberNamesAreRejected)
{
    // These are absolute, begin with "..", or climb above the root after first going down:
    // "a/../../evil" goes one level in and two out. One such name refuses the whole volume,
    // although "fine" comes before it.
    const QList<QByteArray> hostile = {"../evil", "/etc/evil", "a/../../evil", "ok/../.."};
    for (const QByteArray &name : hostile) {
        writeRawTar({"fine", name});
        EXPECT_FALSE(file.OpenAsVirtualVolume()) << name.constData();
        EXPECT_EQ(file.LastErrorCode(), FolderItem::BadName) << name.constData();
    }
    // The name is acceptable here; it is the kind of member that is refused, hence the different
    // error code.
    writeRawTar({"link"}, true);
    EXPECT_FALSE(file.OpenAsVirtualVolume());
    EXPECT_EQ(file.LastErrorCode(), FolderItem::IOError);

    // A leading "./" is harmless and read as the root.
    writeRawTar({"./fine", "./sub/x"});
    auto vv = file.OpenAsVirtualVolume();
    ASSERT_TRUE(vv);
    // "sub" has no entry of its own in this tar; the folder comes from the path of "x" and counts
    // as a member like "fine".
    EXPECT_EQ(vv->Root().Count(), 2);
    EXPECT_TRUE(vv->Root().Child(QStringLiteral("sub")).Directory());
    EXPECT_EQ(readMember(vv->Root().Child(QStringLiteral("sub")).Child(QStringLiteral("x"))), QByteArray("abc"));
}

TEST_F(VirtualVolumeTest, FilesThatAreNoVolumeGiveNoneAndAnErrorCode)
{
    FolderItem missing = GetFolderItem(tmp.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(missing.OpenAsVirtualVolume());
    EXPECT_EQ(missing.LastErrorCode(), FolderItem::FileNotFound);

    struct Case { const char *name; QByteArray bytes; };
    // The last case is longer than one 512-byte tar block, so a full block is there to read but
    // holds no valid header.
    for (const Case &c : {Case{"empty", QByteArray()}, Case{"garbage", QByteArray("this is not an archive at all")},
                          Case{"truncated", QByteArray(700, 'a')}}) {
        QFile f(file.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the buffered bytes, so that the volume finds them on disk.
        f.close();
        EXPECT_FALSE(file.OpenAsVirtualVolume()) << c.name;
        EXPECT_EQ(file.LastErrorCode(), FolderItem::IOError) << c.name;
    }

    // The volume is released at once, which puts an empty but valid one in place of the bytes
    // above. The failure that follows is therefore due to the lock alone, and once unlocked the
    // same file opens and the code returns to 0.
    ASSERT_TRUE(file.CreateVirtualVolume());
    file.setLocked(true);
    EXPECT_FALSE(file.OpenAsVirtualVolume());
    EXPECT_EQ(file.LastErrorCode(), FolderItem::AccessDenied);
    file.setLocked(false);
    EXPECT_TRUE(file.OpenAsVirtualVolume());
    EXPECT_EQ(file.LastErrorCode(), 0);
}

} // namespace
