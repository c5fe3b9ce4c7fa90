/*
 * Exercises FolderItem against real files in a temporary folder: path cleaning, listing, copying,
 * deleting, launching and streams. An operation reports failure through LastErrorCode() on the
 * item it was called on, so tests act, read that code and then check the disk separately through
 * readFile, names or stat. Items that name nothing, and streams that could not be opened, test as
 * false. The ReplacingStreamTest cases reuse the same fixture and look at the moment between the
 * last write and Close, when new content takes the place of old. File type rows and the launch
 * hook outlive an item, so the tests that set them also clear them.
 */
#include "platform/core/RuntimeException.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "tests/platform_files/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with an empty folder of
// its own and may reuse names such as "f" or "doc.txt" without clashing with another test.
class FolderItemTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    FolderItem root;

    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use root
    // without checking it again.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = GetFolderItem(tmp.path());
        ASSERT_TRUE(root);
    }

    QString path(const QString &rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    // Missing parent folders are made first, so one call with "tree/a/b/file.txt" builds the whole
    // branch. An existing file is emptied before the bytes go in. The ASSERT leaves only this
    // helper: the calling test carries on after a failure here.
    void writeFile(const QString &rel, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The marker text keeps a file that cannot be opened apart from an empty one, which gives an
    // empty array. A comparison with expected content therefore fails visibly when the file is
    // gone.
    QByteArray readFile(const QString &rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST(GetFolderItem, PathsThatNameNothingGiveNone)
{
    // Only absolute paths are accepted. Nothing is resolved against the working directory, and "~"
    // is not expanded to the home folder.
    for (const char *p : {"", "relative", "relative/file.txt", "./x", "~/x"})
        EXPECT_FALSE(GetFolderItem(QString::fromUtf8(p))) << p;
}

TEST(GetFolderItem, AbsolutePathsAreCleanedAndReadBack)
{
    struct Case { const char *in; const char *path; const char *name; };
    // Cleaning works on the text of the path, so /a and /a/b need not exist. In "/a//b/../c" the
    // double slash collapses and ".." cancels "b", which leaves "/a/c". A ".." at the top has
    // nowhere to go and stays at "/", so "/../../etc" becomes "/etc". The top folder is its own
    // name.
    for (const Case &c : {Case{"/", "/", "/"}, Case{"/a/b/", "/a/b", "b"}, Case{"/a//b/../c", "/a/c", "c"},
                          Case{"/tmp/x.txt", "/tmp/x.txt", "x.txt"}, Case{"/a/../..", "/", "/"},
                          Case{"/../../etc", "/etc", "etc"}}) {
        FolderItem f = GetFolderItem(QString::fromUtf8(c.in));
        ASSERT_TRUE(f) << c.in;
        EXPECT_EQ(f.NativePath(), QString::fromUtf8(c.path));
        EXPECT_EQ(f.AbsolutePath(), QString::fromUtf8(c.path));
        EXPECT_EQ(f.Name(), QString::fromUtf8(c.name));
        // Feeding a cleaned path back in must give an equal item, so a path can be stored as text
        // and turned into an item later.
        EXPECT_TRUE(GetFolderItem(f.AbsolutePath()) == f);
    }
}

// A default-constructed item is none. Testing it as a bool is fine, but asking it for anything
// throws, so callers test the result of GetFolderItem, Child, Parent or Item before using it.
TEST(GetFolderItem, NoneThrowsNilObjectException)
{
    FolderItem none;
    EXPECT_THROW(none.Exists(), NilObjectException);
    EXPECT_THROW(none.Name(), NilObjectException);
}

TEST_F(FolderItemTest, ParentAndChild)
{
    // Child gives an item for a name that is not on disk yet; this is how the other tests name the
    // files they are about to create.
    FolderItem child = root.Child(QStringLiteral("sub"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child.NativePath(), path(QStringLiteral("sub")));
    EXPECT_FALSE(child.Exists());
    EXPECT_TRUE(child.Parent() == root);
    // The top folder is where a walk up through Parent ends: it gives none instead of itself, so
    // such a loop terminates.
    EXPECT_FALSE(GetFolderItem(QStringLiteral("/")).Parent());
    EXPECT_EQ(GetFolderItem(QStringLiteral("/etc")).Parent().NativePath(), QStringLiteral("/"));
    // Child takes exactly one name. Anything with a slash, and the names "." and "..", would lead
    // somewhere other than a direct child.
    for (const char *bad : {"", ".", "..", "a/b", "/"})
        EXPECT_FALSE(root.Child(QString::fromUtf8(bad))) << bad;
}

TEST_F(FolderItemTest, ItemsAreSortedByNameAndCountFromOne)
{
    // "A.txt" and "a.txt" must be two files, so the count of 6 needs a file system that tells case
    // apart.
    for (const char *n : {"b.txt", "A.txt", "Z", "c", ".hidden", "a.txt"})
        writeFile(QString::fromUtf8(n), "x");
    ASSERT_EQ(root.Count(), 6);
    QStringList names;
    for (int i = 1; i <= root.Count(); ++i)
        names << root.Item(i).Name();
    // Letters compare without case first: plain byte order would put "Z" ahead of "a.txt". Case
    // only breaks the tie between "A.txt" and "a.txt", with the capital first, so the order is the
    // same on each run.
    EXPECT_EQ(names, (QStringList{".hidden", "A.txt", "a.txt", "b.txt", "c", "Z"}));
    // Valid indexes run from 1 to Count(), here 6. The neighbours on both sides, 0 and 7, give
    // none and do not throw.
    EXPECT_FALSE(root.Item(0));
    EXPECT_FALSE(root.Item(7));
    EXPECT_FALSE(root.Item(1).Visible());
    EXPECT_TRUE(root.Item(2).Visible());
    // A plain file has no items, so its count is 0 and a loop over it does nothing.
    EXPECT_EQ(root.Child(QStringLiteral("c")).Count(), 0);
}

TEST_F(FolderItemTest, ExistsDirectoryLengthAndLargeFiles)
{
    writeFile(QStringLiteral("f"), "12345");
    FolderItem f = root.Child(QStringLiteral("f"));
    EXPECT_TRUE(f.Exists());
    EXPECT_FALSE(f.Directory());
    EXPECT_EQ(f.Length(), 5);
    EXPECT_TRUE(root.Directory());
    EXPECT_EQ(root.Length(), 0);

    // A sparse file past 4 GiB: the length must not wrap at 32 bits.
    const qint64 big = 5'000'000'000LL;
    // ftruncate sets the size without writing data, so the file takes almost no disk space. Cut to
    // 32 bits, 5,000,000,000 would read as 705,032,704.
    const int fd = ::open(QFile::encodeName(path(QStringLiteral("big"))).constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, big), 0);
    ::close(fd);
    EXPECT_EQ(root.Child(QStringLiteral("big")).Length(), big);
}

TEST_F(FolderItemTest, LockedMeansNotWritable)
{
    writeFile(QStringLiteral("f"), "keep");
    FolderItem f = root.Child(QStringLiteral("f"));
    EXPECT_FALSE(f.Locked());
    f.setLocked(true);
    EXPECT_EQ(f.LastErrorCode(), 0);
    EXPECT_TRUE(f.Locked());
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file, and this folder is writable. The refusal must therefore come from looking at the
    // file's own permission.
    EXPECT_FALSE(f.CreateBinaryFile());
    EXPECT_EQ(f.LastErrorCode(), FolderItem::AccessDenied);
    // The argument asks for write access: a locked file refuses that but still opens for reading.
    EXPECT_FALSE(f.OpenAsBinaryFile(true));
    EXPECT_TRUE(f.OpenAsBinaryFile(false));
    EXPECT_EQ(readFile(QStringLiteral("f")), "keep");
    f.setLocked(false);
    EXPECT_FALSE(f.Locked());
}

TEST_F(FolderItemTest, ModificationDateRoundTrips)
{
    writeFile(QStringLiteral("f"), "x");
    FolderItem f = root.Child(QStringLiteral("f"));
    // A date in whole seconds, so the comparison does not depend on how finely the file system
    // stores times.
    const Date when(2019, 7, 14, 10, 30, 15);
    f.setModificationDate(when);
    EXPECT_EQ(f.LastErrorCode(), 0);
    EXPECT_DOUBLE_EQ(f.ModificationDate().TotalSeconds(), when.TotalSeconds());
    // The test cannot choose the creation date, so it only checks that the value is plausible and
    // not zero or an unset date.
    EXPECT_GT(f.CreationDate().TotalSeconds(), Date(2000, 1, 1).TotalSeconds());
}

TEST_F(FolderItemTest, DeleteRemovesAFolderTreeWithoutFollowingSymlinks)
{
    writeFile(QStringLiteral("outside/precious.txt"), "keep me");
    writeFile(QStringLiteral("tree/a/b/file.txt"), "x");
    writeFile(QStringLiteral("tree/.dot"), "x");
    // Two links inside the tree lead out of it, one to a folder and one to a file. A delete that
    // followed either of them would take outside/precious.txt along.
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                        QFile::encodeName(path(QStringLiteral("tree/a/link"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("outside/precious.txt"))).constData(),
                        QFile::encodeName(path(QStringLiteral("tree/filelink"))).constData()), 0);
    FolderItem tree = root.Child(QStringLiteral("tree"));
    EXPECT_TRUE(tree.Child(QStringLiteral("a")).Child(QStringLiteral("link")).IsAlias());
    tree.Delete();
    EXPECT_EQ(tree.LastErrorCode(), 0);
    EXPECT_FALSE(tree.Exists());
    EXPECT_EQ(readFile(QStringLiteral("outside/precious.txt")), "keep me");

    // Deleting a symlink to a folder removes the link only.
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                        QFile::encodeName(path(QStringLiteral("link"))).constData()), 0);
    FolderItem link = root.Child(QStringLiteral("link"));
    // Directory() looks through the link and says true, so Delete cannot rely on it alone: it has
    // to notice the link before it descends into a folder.
    EXPECT_TRUE(link.Directory());
    link.Delete();
    EXPECT_FALSE(link.Exists());
    EXPECT_EQ(readFile(QStringLiteral("outside/precious.txt")), "keep me");

    FolderItem missing = root.Child(QStringLiteral("missing"));
    missing.Delete();
    EXPECT_EQ(missing.LastErrorCode(), FolderItem::FileNotFound);
}

TEST_F(FolderItemTest, CreateAsFolderReportsExistingAndMissingParent)
{
    FolderItem dir = root.Child(QStringLiteral("dir"));
    dir.CreateAsFolder();
    EXPECT_EQ(dir.LastErrorCode(), 0);
    EXPECT_TRUE(dir.Directory());
    dir.CreateAsFolder();
    EXPECT_EQ(dir.LastErrorCode(), FolderItem::DestinationExists);
    // Child does not need its parent to exist, so the path no/such can be named. CreateAsFolder
    // makes one level only and reports the absent parent as FileNotFound.
    FolderItem deep = root.Child(QStringLiteral("no")).Child(QStringLiteral("such"));
    deep.CreateAsFolder();
    EXPECT_EQ(deep.LastErrorCode(), FolderItem::FileNotFound);
}

TEST_F(FolderItemTest, CopyFileToAnExistingFileFailsAndLeavesItIntact)
{
    writeFile(QStringLiteral("src.txt"), "new content");
    writeFile(QStringLiteral("dest.txt"), "old content");
    FolderItem src = root.Child(QStringLiteral("src.txt"));
    // The destination is a file, so it names the exact target. The error lands on the source item,
    // whose method was called, and not on the destination.
    src.CopyFileTo(root.Child(QStringLiteral("dest.txt")));
    EXPECT_EQ(src.LastErrorCode(), FolderItem::DestinationExists);
    EXPECT_EQ(readFile(QStringLiteral("dest.txt")), "old content");

    src.CopyFileTo(root.Child(QStringLiteral("copy.txt")));
    // A success sets the code back to 0, so the DestinationExists from the previous call does not
    // linger.
    EXPECT_EQ(src.LastErrorCode(), 0);
    EXPECT_EQ(readFile(QStringLiteral("copy.txt")), "new content");
    EXPECT_EQ(readFile(QStringLiteral("src.txt")), "new content");
}

TEST_F(FolderItemTest, CopyFileToAFolderCopiesUnderTheSameName)
{
    writeFile(QStringLiteral("src.txt"), "abc");
    writeFile(QStringLiteral("tree/sub/inner.txt"), "inner");
    FolderItem dest = root.Child(QStringLiteral("dest"));
    dest.CreateAsFolder();
    FolderItem src = root.Child(QStringLiteral("src.txt"));
    // When the destination is an existing folder the copy goes inside it under the source's name,
    // here dest/src.txt. The second call then collides with that file, not with the folder.
    src.CopyFileTo(dest);
    EXPECT_EQ(src.LastErrorCode(), 0);
    EXPECT_EQ(readFile(QStringLiteral("dest/src.txt")), "abc");
    src.CopyFileTo(dest);
    EXPECT_EQ(src.LastErrorCode(), FolderItem::DestinationExists);

    FolderItem tree = root.Child(QStringLiteral("tree"));
    tree.CopyFileTo(dest);
    EXPECT_EQ(tree.LastErrorCode(), 0);
    EXPECT_EQ(readFile(QStringLiteral("dest/tree/sub/inner.txt")), "inner");

    FolderItem missing = root.Child(QStringLiteral("missing"));
    missing.CopyFileTo(dest);
    EXPECT_EQ(missing.LastErrorCode(), FolderItem::FileNotFound);
}

TEST_F(FolderItemTest, CopyingAFolderIntoItselfIsRefusedAndLeavesNothingBehind)
{
    writeFile(QStringLiteral("tree/sub/inner.txt"), "inner");
    FolderItem tree = root.Child(QStringLiteral("tree"));
    // The copies would land in tree/tree and tree/sub/tree, inside the folder being read, and a
    // recursive copy could keep meeting its own output. The refusal must come before anything is
    // created, which the checks after the loop confirm.
    for (const FolderItem &dest : {tree, tree.Child(QStringLiteral("sub"))}) {
        tree.CopyFileTo(dest);
        EXPECT_EQ(tree.LastErrorCode(), FolderItem::InvalidOperation) << dest.NativePath().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree/tree"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree/sub/tree"))));
    EXPECT_EQ(readFile(QStringLiteral("tree/sub/inner.txt")), "inner");

    // A sibling whose name starts with the folder's is not inside it.
    FolderItem sibling = root.Child(QStringLiteral("tree2"));
    sibling.CreateAsFolder();
    // As text, the path of "tree2" begins with the path of "tree", so a bare prefix comparison
    // would refuse this copy. The check has to stop at a path separator.
    tree.CopyFileTo(sibling);
    EXPECT_EQ(tree.LastErrorCode(), 0);
    EXPECT_EQ(readFile(QStringLiteral("tree2/tree/sub/inner.txt")), "inner");
}

TEST_F(FolderItemTest, MoveFileToAndRename)
{
    writeFile(QStringLiteral("a.txt"), "A");
    writeFile(QStringLiteral("b.txt"), "B");
    FolderItem a = root.Child(QStringLiteral("a.txt"));
    a.MoveFileTo(root.Child(QStringLiteral("b.txt")));
    EXPECT_EQ(a.LastErrorCode(), FolderItem::DestinationExists);
    EXPECT_EQ(readFile(QStringLiteral("b.txt")), "B");

    FolderItem dir = root.Child(QStringLiteral("dir"));
    dir.CreateAsFolder();
    a.MoveFileTo(dir);
    EXPECT_EQ(a.LastErrorCode(), 0);
    // A successful move also changes the item: it now names dir/a.txt, and the setName below
    // renames the file in that folder.
    EXPECT_EQ(a.NativePath(), path(QStringLiteral("dir/a.txt")));
    EXPECT_EQ(readFile(QStringLiteral("dir/a.txt")), "A");
    EXPECT_FALSE(root.Child(QStringLiteral("a.txt")).Exists());

    a.setName(QStringLiteral("renamed.txt"));
    EXPECT_EQ(a.LastErrorCode(), 0);
    EXPECT_EQ(readFile(QStringLiteral("dir/renamed.txt")), "A");
    FolderItem b = root.Child(QStringLiteral("b.txt"));
    writeFile(QStringLiteral("c.txt"), "C");
    // A plain POSIX rename would silently replace c.txt, so the existing target has to be detected
    // and refused.
    b.setName(QStringLiteral("c.txt"));
    EXPECT_EQ(b.LastErrorCode(), FolderItem::DestinationExists);
    EXPECT_EQ(readFile(QStringLiteral("c.txt")), "C");
    // With a slash the new name would be a move into another folder, so it is rejected as a bad
    // name.
    b.setName(QStringLiteral("x/y"));
    EXPECT_EQ(b.LastErrorCode(), FolderItem::BadName);
}

TEST_F(FolderItemTest, StreamsOnFiles)
{
    FolderItem f = root.Child(QStringLiteral("t.txt"));
    {
        // There is no Close here: leaving the scope destroys the stream, and the text must be in
        // the file by then.
        auto out = f.CreateTextFile(QStringLiteral("Text"));
        ASSERT_TRUE(out);
        out->WriteLine(QStringLiteral("one"));
        out->Write(QStringLiteral("two"));
    }
    // WriteLine ends its line with a carriage return alone, and Write adds nothing. ReadLine below
    // splits at that character and leaves it out of the result.
    EXPECT_EQ(readFile(QStringLiteral("t.txt")), "one\rtwo");
    auto in = f.OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadLine(), QStringLiteral("one"));
    EXPECT_EQ(in->ReadAll(), QStringLiteral("two"));

    {
        auto bin = f.CreateBinaryFile(QStringLiteral("binary"));
        ASSERT_TRUE(bin);
        bin->WriteInt32(7);
    }
    // The four bytes of one 32-bit integer replace the seven of "one\rtwo". A length of 7 would
    // mean that the tail of the old text had survived.
    EXPECT_EQ(f.Length(), 4);
    auto rd = f.OpenAsBinaryFile();
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd->ReadInt32(), 7);
    // Opened without asking for write access, the stream does not throw on a write; the failure
    // shows in WriteError().
    rd->WriteInt32(1);
    EXPECT_TRUE(rd->WriteError());

    FolderItem missing = root.Child(QStringLiteral("missing"));
    EXPECT_FALSE(missing.OpenAsBinaryFile());
    EXPECT_EQ(missing.LastErrorCode(), FolderItem::FileNotFound);
    EXPECT_FALSE(missing.OpenAsTextFile());
    EXPECT_FALSE(root.OpenAsBinaryFile());
    EXPECT_EQ(root.LastErrorCode(), FolderItem::InvalidOperation);
    EXPECT_FALSE(root.Child(QStringLiteral("no")).Child(QStringLiteral("x")).CreateBinaryFile());
    EXPECT_EQ(root.Child(QStringLiteral("no")).Child(QStringLiteral("x")).CreateTextFile(), nullptr);
}

TEST_F(FolderItemTest, MacTypeComesFromTheFirstMatchingFileTypeRow)
{
    // The rows are shared by the whole process, so the test clears them before and after:
    // leftovers would change which row matches first.
    FileTypeRegistry::clear();
    FileTypeRegistry::add(FileType(QStringLiteral("Script"), QStringLiteral(".ovs;.ovscript;.txt"), QStringLiteral("OVsc"), QStringLiteral("OV15")));
    FileTypeRegistry::add(FileType(QStringLiteral("Text"), QStringLiteral(".txt;.text"), QStringLiteral("TEXT"), QStringLiteral("ttxt")));
    struct Case { const char *name; const char *type; const char *creator; };
    // "a.txt" fits both rows and takes the codes of the earlier one. Matching ignores case, as
    // "B.TEXT" and "c.OVScript" show, but needs the complete extension at the end of the name:
    // "txt" has no dot, "d.txt.bak" ends otherwise, and ".ovsx" is not ".ovs".
    for (const Case &c : {Case{"a.txt", "OVsc", "OV15"}, Case{"B.TEXT", "TEXT", "ttxt"}, Case{"c.OVScript", "OVsc", "OV15"},
                          Case{"txt", "", ""}, Case{"d.txt.bak", "", ""}, Case{"e.ovsx", "", ""}}) {
        writeFile(QString::fromUtf8(c.name), "x");
        FolderItem f = root.Child(QString::fromUtf8(c.name));
        EXPECT_EQ(f.MacType(), QString::fromUtf8(c.type)) << c.name;
        EXPECT_EQ(f.MacCreator(), QString::fromUtf8(c.creator)) << c.name;
    }
    FolderItem dir = root.Child(QStringLiteral("folder.txt"));
    dir.CreateAsFolder();
    // The name ends in .txt, yet a folder gets no type: the rows apply to files only.
    EXPECT_EQ(dir.MacType(), QString());
    // Native files keep no codes of their own.
    FolderItem a = root.Child(QStringLiteral("a.txt"));
    a.setMacType(QStringLiteral("ZZZZ"));
    EXPECT_EQ(a.MacType(), QStringLiteral("OVsc"));

    // Re-adding a name replaces the row in its place.
    FileTypeRegistry::add(FileType(QStringLiteral("script"), QStringLiteral(".ovs"), QStringLiteral("OVs2")));
    // Names of rows compare without case, so "script" takes over the row of "Script" and the count
    // stays at 2.
    ASSERT_EQ(FileTypeRegistry::rows().size(), 2);
    EXPECT_EQ(FileTypeRegistry::rows().first().MacType(), QStringLiteral("OVs2"));
    // The replaced first row lists only .ovs now, so "a.txt" falls through to the Text row. The
    // type is looked up anew at each call, not kept in the item.
    EXPECT_EQ(a.MacType(), QStringLiteral("TEXT"));
    FileTypeRegistry::clear();
}

TEST_F(FolderItemTest, LaunchGoesThroughTheHook)
{
    writeFile(QStringLiteral("doc.pdf"), "x");
    QStringList launched;
    // The hook stands in for the real launch, so no program is started. It holds a reference to
    // the local list and must be reset before the test returns, or a later launch would write to a
    // list that is gone.
    FolderItem::setLaunchHook([&](const QString &p, bool) { launched << p; return true; });
    FolderItem doc = root.Child(QStringLiteral("doc.pdf"));
    doc.Launch();
    EXPECT_EQ(doc.LastErrorCode(), 0);
    FolderItem missing = root.Child(QStringLiteral("missing.pdf"));
    missing.Launch();
    EXPECT_EQ(missing.LastErrorCode(), FolderItem::FileNotFound);
    FolderItem::resetLaunchHook();
    // One entry only: the missing file was reported as FileNotFound without reaching the hook.
    EXPECT_EQ(launched, QStringList{path(QStringLiteral("doc.pdf"))});
}

// Create*File over an existing file: the old content stays until the new one is complete.
class ReplacingStreamTest : public FolderItemTest {
protected:
    // Writes text through a text or a binary stream made over the item; whether no write failed.
    static bool writeThrough(FolderItem &f, bool binary, const QByteArray &text,
                             const std::function<void()> &beforeClose = {})
    {
        // Both branches run the same sequence: create, write, call back, close. The callback sees
        // the disk while the text is written but the stream is still open. A stream that cannot be
        // created counts as a failed write.
        if (binary) {
            auto out = f.CreateBinaryFile();
            if (!out)
                return false;
            out->Write(text);
            if (beforeClose)
                beforeClose();
            out->Close();
            // WriteError is read after Close, because buffered bytes may reach the disk only then
            // and a failure would otherwise be missed.
            return !out->WriteError();
        }
        auto out = f.CreateTextFile();
        if (!out)
            return false;
        out->Write(QString::fromUtf8(text));
        if (beforeClose)
            beforeClose();
        out->Close();
        return !out->WriteError();
    }

    // Hidden entries are included so that a leftover temporary file shows up even if its name
    // starts with a dot.
    QStringList names() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

TEST_F(ReplacingStreamTest, TheOldContentStaysUntilTheStreamCloses)
{
    for (const bool binary : {false, true}) {
        writeFile(QStringLiteral("doc.txt"), "old words");
        FolderItem f = root.Child(QStringLiteral("doc.txt"));
        QByteArray during;
        // The callback reads the file by name, as another program would, and must still find the
        // old words although the new ones have been written to the stream.
        EXPECT_TRUE(writeThrough(f, binary, "new words", [&] { during = readFile(QStringLiteral("doc.txt")); }));
        EXPECT_EQ(during, "old words") << binary;
        EXPECT_EQ(readFile(QStringLiteral("doc.txt")), "new words") << binary;
        EXPECT_EQ(names(), QStringList{QStringLiteral("doc.txt")}) << binary;
    }
}

TEST_F(ReplacingStreamTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const QByteArray big(256 * 1024, 'x');
    for (const bool binary : {false, true}) {
        writeFile(QStringLiteral("doc.txt"), "old words");
        FolderItem f = root.Child(QStringLiteral("doc.txt"));
        bool ok = true;
        {
            // The inner scope lifts the limit before the checks and before the next round writes
            // its own file. The 262,144 bytes of big are 64 times the 4096 allowed.
            FileSizeLimit full(4096);
            ok = writeThrough(f, binary, big);
        }
        EXPECT_FALSE(ok) << binary;
        EXPECT_EQ(readFile(QStringLiteral("doc.txt")), "old words") << binary;
        EXPECT_EQ(names(), QStringList{QStringLiteral("doc.txt")}) << binary;
    }

    // Many small writes: the failure shows only when the buffered bytes are flushed at Close.
    FolderItem f = root.Child(QStringLiteral("doc.txt"));
    bool failed = false;
    {
        FileSizeLimit full(4096);
        auto out = f.CreateTextFile();
        ASSERT_TRUE(out);
        // Each line is 101 bytes with its ending, so the total of 10,100 passes the limit although
        // no single write comes near it.
        for (int i = 0; i < 100; ++i)
            out->WriteLine(QString(100, QLatin1Char('y')));
        out->Close();
        failed = out->WriteError();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(readFile(QStringLiteral("doc.txt")), "old words");
    EXPECT_EQ(names(), QStringList{QStringLiteral("doc.txt")});
}

TEST_F(ReplacingStreamTest, AFailedRenameIsReportedAndRemovesTheTemporaryFile)
{
    writeFile(QStringLiteral("doc.txt"), "old words");
    FolderItem f = root.Child(QStringLiteral("doc.txt"));
    // The target turns into a folder that holds something before the stream closes: the rename
    // over it must fail.
    const bool ok = writeThrough(f, false, "new words", [&] {
        // The file has to go first, since a folder cannot be made where a file of that name
        // stands.
        QFile::remove(path(QStringLiteral("doc.txt")));
        writeFile(QStringLiteral("doc.txt/inside"), "kept");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(QStringLiteral("doc.txt/inside")), "kept");
    EXPECT_EQ(names(), QStringList{QStringLiteral("doc.txt")});
}

TEST_F(ReplacingStreamTest, PermissionsAndSymlinksSurviveTheReplacement)
{
    writeFile(QStringLiteral("real.txt"), "old words");
    // Owner-only access differs from the mode a new file usually gets, so a replacement that did
    // not copy the permissions would be noticed.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("real.txt")), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(path(QStringLiteral("link.txt"))).constData()), 0);
    FolderItem link = root.Child(QStringLiteral("link.txt"));
    // The write goes through the link. Renaming the new file onto link.txt itself would turn the
    // link into a plain file and leave real.txt with the old words, so the link's target must be
    // the one replaced.
    EXPECT_TRUE(writeThrough(link, true, "new words"));
    EXPECT_TRUE(link.IsAlias());
    EXPECT_EQ(readFile(QStringLiteral("real.txt")), "new words");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("real.txt"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

TEST_F(ReplacingStreamTest, AFolderOrAnOverlongNameIsNoFileToCreate)
{
    FolderItem dir = root.Child(QStringLiteral("dir"));
    dir.CreateAsFolder();
    EXPECT_FALSE(dir.CreateTextFile());
    EXPECT_EQ(dir.LastErrorCode(), FolderItem::InvalidOperation);
    EXPECT_TRUE(dir.Directory());
    // A pipe (like a device) is written in place, never replaced by a file. Read-write, so the
    // open does not wait for a reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    FolderItem pipe = root.Child(QStringLiteral("pipe"));
    // The four bytes fit in the pipe's buffer, so the write does not block although nobody reads
    // them.
    EXPECT_TRUE(writeThrough(pipe, true, "gone"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(QFile::encodeName(path(QStringLiteral("pipe"))).constData());
    // Common Linux file systems allow 255 bytes in a name. Child accepts the 300 characters, and
    // the refusal comes when the file is to be created.
    FolderItem overlong = root.Child(QString(300, QLatin1Char('n')));
    EXPECT_FALSE(overlong.CreateBinaryFile());
    EXPECT_EQ(overlong.LastErrorCode(), FolderItem::BadName);
    // None of the refused attempts may leave a file behind; the pipe was unlinked above, so only
    // the folder remains.
    EXPECT_EQ(names(), QStringList{QStringLiteral("dir")});
}

} // namespace
