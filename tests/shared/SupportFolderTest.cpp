/*
 * Checks where support files are looked up, when the support folder or the version calls for an
 * installation, and what the installer does to files already there. Packages are built in a
 * temporary folder from a short tree description, encoded as Base64 text and passed to
 * runInstaller; the results are read back from disk. In a package a leading # marks an item that
 * replaces the installed one, while plain items leave existing ones alone. Failure tests use file
 * size limits and unusable packages to check that an error is returned and the installed files
 * stay as they were. The fixture removes the support folder around each test, so each starts
 * without one.
 */
#include "src/shared/FileUtils.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RunningVersion.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/installModule.h"

#include "platform/core/Base64.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/SpecialFolder.h"
#include "platform/files/VirtualVolume.h"
#include "platform/testing/TestResponder.h"

#include "tests/platform_files/FileSizeLimit.h"
#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

using namespace GlobalsModule;

namespace {

// The place where the code under test keeps its support files, so what the tests write here is
// what it finds.
QString supportPath()
{
    return SpecialFolder::ApplicationData().NativePath() + "/" + FileUtils::returnAppName();
}

// Creates the parent folders as needed. A failing ASSERT leaves only this helper and the test goes
// on; the file is closed when f goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives "<missing>", which keeps it apart from an empty file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A package text made from a tree described as "path" -> content ("/" ends a folder).
QString makePackage(const QList<std::pair<QString, QByteArray>> &members)
{
    // The folder and the package file in it are deleted on return, so the bytes are read before
    // that.
    QTemporaryDir work;
    FolderItem file = GetFolderItem(work.path() + "/p.vv");
    {
        // The inner block lets go of the volume before its file is read back below.
        auto volume = file.CreateVirtualVolume();
        EXPECT_TRUE(volume);
        for (const auto &[path, content] : members) {
            FolderItem at = volume->Root();
            const QStringList parts = path.split('/', Qt::SkipEmptyParts);
            for (int i = 0; i < parts.size(); ++i) {
                at = at.Child(parts.at(i));
                // The last part is a file unless the path ends in a slash. "Extras/Sample.ovx"
                // gives a folder and a file, "Scripts/Unused Scripts/" two folders.
                const bool folder = i < parts.size() - 1 || path.endsWith('/');
                if (folder) {
                    // Several members share a folder, which is created only for the first of them.
                    if (!at.Exists())
                        at.CreateAsFolder();
                } else {
                    auto out = at.CreateBinaryFile("TEXT");
                    out->Write(content);
                    out->Close();
                }
                // The dot alone does not settle it here; the item is also marked invisible in the
                // volume.
                if (parts.at(i).startsWith('.'))
                    at.setVisible(false);
            }
        }
        EXPECT_EQ(volume->Save(), "");
    }
    // Base64 text with lines of 76 characters, the form runInstaller is given in these tests.
    return EncodeBase64(readBytes(file.NativePath()), 76);
}

// The tree has a case for each rule: # items, plain files that may clash with the user's, a file
// that is merely new, an empty folder and an invisible item.
const QList<std::pair<QString, QByteArray>> fullTree = {
    {"HTML Templates/Plain.html", "<html>"},
    {"templates/Default Template.ovx", "template"},
    {"Glossaries/#Common.txt", "new common"},
    {"Glossaries/Mine.txt", "packaged mine"},
    {"Glossaries/Added.txt", "added"},
    {"Scripts/Unused Scripts/", ""},
    {"#Documentation/ovmanual_html/index.html", "manual"},
    {"Dictionaries/userdictionary.txt", "packaged words"},
    {"Extras/.invisible", "hidden"},
    {"Extras/Sample.ovx", "sample"},
};

// Removes the support folder before and after each test, because it lies in the application data
// folder and outlasts the test.
class Support : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(supportPath()).removeRecursively();
        setLaunchValues();
    }
    void TearDown() override
    {
        QDir(supportPath()).removeRecursively();
        // Undoes the version numbers that the version test sets globally.
        RunningVersion::reset();
    }
    QString path(const QString &rel) { return supportPath() + "/" + rel; }
};

} // namespace

TEST_F(Support, LookupWithoutTheFolder)
{
    const FolderItem support = returnSupportFileLocation("");
    EXPECT_EQ(support.NativePath(), supportPath());
    EXPECT_FALSE(support.Exists());
    // While the support folder is missing, these names, known or not, lead to the folder's own
    // path.
    for (const char *name : {"templates", "Extras", "EnglishUS", "Default Template", "whatever"})
        EXPECT_EQ(returnSupportFileLocation(name).NativePath(), supportPath()) << name;
    EXPECT_TRUE(isMissingSupport());
}

TEST_F(Support, LookupTable)
{
    // Only this subfolder exists at first, so names of files in it resolve fully, while files of
    // the other folders fall back to the folder itself.
    QDir().mkpath(path("Dictionaries"));
    struct Row {
        const char *name;
        const char *expected; // relative to the support folder
    };
    const Row rows[] = {
        {"HTML Templates", "HTML Templates"},
        {"TEMPLATES", "templates"},
        {"Default Template", "templates"}, // its folder is missing: the folder's item
        {"Glossaries", "Glossaries"},
        {"Unused Scripts", "Scripts"},
        {"ovmanual_html", "Documentation"},
        {"EnglishUS", "Dictionaries/EnglishUS.txt"},
        {"englishusdx", "Dictionaries/EnglishUSdx.txt"},
        {"userdictionary.txt", "Dictionaries/userdictionary.txt"},
        {"Extras", "Extras"},
        {"Something Else", "Something Else"},
    };
    // Names match without regard to case, as "TEMPLATES" shows, and an unknown name is taken as an
    // item directly in the support folder.
    for (const Row &r : rows)
        EXPECT_EQ(returnSupportFileLocation(r.name).NativePath(), path(r.expected)) << r.name;
    QDir().mkpath(path("templates"));
    QDir().mkpath(path("Documentation"));
    // The same name gave "templates" in the table; now that the folder exists, the item inside it
    // is returned.
    EXPECT_EQ(returnSupportFileLocation("Default Template").NativePath(), path("templates/Default Template"));
    EXPECT_EQ(returnSupportFileLocation("Orvella Manual.pdf").NativePath(), path("Documentation/Orvella Manual.pdf"));
}

TEST_F(Support, MissingPieces)
{
    for (const char *f : {"Documentation", "Dictionaries", "HTML Templates", "templates", "Glossaries", "Scripts"})
        QDir().mkpath(path(f));
    EXPECT_FALSE(isMissingSupport()) << "Extras is not required";
    // One missing folder out of the six is enough.
    QDir(path("Glossaries")).removeRecursively();
    EXPECT_TRUE(isMissingSupport());
}

TEST_F(Support, NewerVersion)
{
    struct Row {
        const char *stored;
        int major, minor, bug;
        bool newer;
    };
    // Parts compare as numbers, the major one first: stored 2.1.0 is not older than 1.5.0. A
    // missing part counts as 0, so "1.5" equals 1.5.0, and "" behaves as 0.0.0.
    const Row rows[] = {
        {"", 0, 0, 1, true},        {"", 0, 0, 0, false},       {"1.5", 1, 5, 0, false},
        {"1.5", 1, 5, 1, true},     {"1.5.2", 1, 5, 2, false},  {"1.5.2", 1, 5, 1, false},
        {"1.5.2", 1, 4, 9, false},  {"2.1.0", 1, 5, 0, false},  {"1.9.9", 2, 0, 0, true},
        {"1.4.9", 1, 5, 0, true},   {"x.y", 1, 0, 0, true},     {"1.5.2b", 1, 5, 3, true},
    };
    for (const Row &r : rows) {
        gLastRunVersion = r.stored;
        RunningVersion::set(r.major, r.minor, r.bug);
        EXPECT_EQ(isNewerVersion(), r.newer) << r.stored << " vs " << r.major << "." << r.minor << "." << r.bug;
    }
}

TEST_F(Support, InitSpellingPassesTheThreeDictionaries)
{
    // Without this folder the lookup would return the folder's own item instead of the three
    // files.
    QDir().mkpath(path("Dictionaries"));
    QStringList seen;
    initSpellingSystem = [&](const FolderItem &a, const FolderItem &b, const FolderItem &c) {
        seen << a.Name() << b.Name() << c.Name();
    };
    initSpelling();
    // The callback is global and holds a reference to the local list, so it must not outlive this
    // test.
    initSpellingSystem = nullptr;
    EXPECT_EQ(seen, (QStringList{"EnglishUS.txt", "EnglishUSdx.txt", "userdictionary.txt"}));
}

TEST_F(Support, FullInstallationOverAnExistingFolder)
{
    // These four files set up the clashes: a file and a folder that the package replaces, and two
    // files of the user's that it must keep.
    writeBytes(path("Glossaries/Common.txt"), "user's old common");
    writeBytes(path("Glossaries/Mine.txt"), "user's own");
    writeBytes(path("Documentation/old manual.txt"), "stale");
    writeBytes(path("Dictionaries/userdictionary.txt"), "user's words");
    const QString package = makePackage(fullTree);

    // The last argument asks for a full installation, which also goes into folders that already
    // exist.
    EXPECT_EQ(installModule::runInstaller(package, QString(), true), "");
    EXPECT_EQ(readBytes(path("Glossaries/Common.txt")), "new common") << "a # file replaces";
    EXPECT_EQ(readBytes(path("Glossaries/Mine.txt")), "user's own") << "a plain file is kept";
    EXPECT_EQ(readBytes(path("Glossaries/Added.txt")), "added") << "missing files are added";
    // The # only steers the installation and is not part of the installed name.
    EXPECT_FALSE(QFile::exists(path("Glossaries/#Common.txt")));
    EXPECT_FALSE(QFile::exists(path("Documentation/old manual.txt"))) << "a # folder replaces whole";
    EXPECT_EQ(readBytes(path("Documentation/ovmanual_html/index.html")), "manual");
    EXPECT_EQ(readBytes(path("Dictionaries/userdictionary.txt")), "user's words");
    EXPECT_TRUE(QFileInfo(path("Scripts/Unused Scripts")).isDir());
    EXPECT_EQ(readBytes(path("Extras/Sample.ovx")), "sample");
    EXPECT_FALSE(QFile::exists(path("Extras/.invisible"))) << "invisible items are not installed";
    EXPECT_TRUE(installModule::isFullinstall);

    const QString temporary = SpecialFolder::Temporary().NativePath();
    const QString packageFile = temporary + "/" + FileUtils::returnAppName() + " install files.vv";
    EXPECT_TRUE(QFile::exists(packageFile)) << "the package file stays";
    // The package file may stay, but the folder it was unpacked into must be gone. This counts on
    // no other folders in the temporary location.
    QStringList unpacked = QDir(temporary).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(unpacked.isEmpty()) << unpacked.join(", ").toStdString();
}

TEST_F(Support, AReplacingFileThatCannotBeCopiedLeavesTheInstalledOne)
{
    writeBytes(path("Glossaries/Common.txt"), "user's old common");
    QTemporaryDir work;
    FolderItem file = GetFolderItem(work.path() + "/p.vv");
    auto volume = file.CreateVirtualVolume();
    ASSERT_TRUE(volume);
    FolderItem member = volume->Root().Child("#Common.txt");
    {
        // The stream is closed at the end of this block, so the member is complete before it is
        // installed.
        auto out = member.CreateBinaryFile("TEXT");
        ASSERT_TRUE(out);
        out->Write(QByteArray(256 * 1024, 'n'));
    }
    FolderItem target = GetFolderItem(path("Glossaries/Common.txt"));
    QString error;
    {
        // The limit of 4096 bytes is far below the 262144 of the member, so the copy fails midway.
        // It is lifted at the end of the block.
        FileSizeLimit full(4096);
        error = installModule::installFile(member, target);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path("Glossaries/Common.txt")), "user's old common");
    // Hidden files are listed too, so that a partial copy under another name would be noticed.
    EXPECT_EQ(QDir(path("Glossaries")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Common.txt"});

    // With the limit gone the same call succeeds, which shows that the failure left nothing in the
    // way.
    EXPECT_EQ(installModule::installFile(member, target), "");
    EXPECT_EQ(readBytes(path("Glossaries/Common.txt")), QByteArray(256 * 1024, 'n'));
    EXPECT_EQ(QDir(path("Glossaries")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Common.txt"});
}

TEST_F(Support, AnUnpackedFileTheDiskCannotHoldIsReported)
{
    // Small enough to sit in the file's buffer until it is closed: the failure shows only then.
    QTemporaryDir work;
    // 8000 bytes against a limit of 1024, so the data cannot fit once it is written out.
    const QByteArray bytes(8000, 'p');
    FolderItem file = GetFolderItem(work.path() + "/package.vv");
    QString error;
    {
        FileSizeLimit full(1024);
        error = installModule::convertFromB64(EncodeBase64(bytes, 76), file);
    }
    EXPECT_FALSE(error.isEmpty());
    // Reporting the error is not enough: the partly written file has to be removed as well.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    FolderItem volumeFile = GetFolderItem(work.path() + "/member.vv");
    auto volume = volumeFile.CreateVirtualVolume();
    ASSERT_TRUE(volume);
    {
        // The member is written before the limit applies, so only restoring it can fail.
        auto out = volume->Root().Child("notes.txt").CreateBinaryFile("TEXT");
        ASSERT_TRUE(out);
        out->Write(bytes);
    }
    {
        FileSizeLimit full(1024);
        error = installModule::vvRestoreFile(volume->Root().Child("notes.txt"), GetFolderItem(work.path()));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(work.path() + "/notes.txt"));
    // The same member restores in full afterwards, so the earlier error came from the limit and
    // not from the volume.
    EXPECT_EQ(installModule::vvRestoreFile(volume->Root().Child("notes.txt"), GetFolderItem(work.path())), "");
    EXPECT_EQ(readBytes(work.path() + "/notes.txt"), bytes);
}

TEST_F(Support, MissingPiecesInstallationAddsOnlyTheMissingFolder)
{
    writeBytes(path("Glossaries/Mine.txt"), "user's own");
    QDir().mkpath(path("HTML Templates"));
    QDir().mkpath(path("templates"));
    QDir().mkpath(path("Scripts"));
    QDir().mkpath(path("Dictionaries"));
    QDir().mkpath(path("Extras"));
    // Glossaries still exists at this point; it is Documentation, never created here, that makes
    // the support folder incomplete.
    EXPECT_TRUE(isMissingSupport());
    // Takes the user's file along, so the folder is missing as a whole and will be filled from the
    // package.
    QDir(path("Glossaries")).removeRecursively();

    // With false, a folder that is already there is passed over even if it is empty, as the checks
    // on HTML Templates and Scripts show.
    EXPECT_EQ(installModule::runInstaller(makePackage(fullTree), QString(), false), "");
    EXPECT_EQ(readBytes(path("Glossaries/Common.txt")), "new common");
    EXPECT_EQ(readBytes(path("Glossaries/Added.txt")), "added");
    EXPECT_FALSE(QFile::exists(path("HTML Templates/Plain.html"))) << "existing plain folders are left alone";
    EXPECT_FALSE(QFile::exists(path("templates/Default Template.ovx")));
    EXPECT_FALSE(QFile::exists(path("Dictionaries/userdictionary.txt")));
    EXPECT_FALSE(QFile::exists(path("Scripts/Unused Scripts")));
    // Documentation was missing too, and its package entry carries a #.
    EXPECT_EQ(readBytes(path("Documentation/ovmanual_html/index.html")), "manual") << "# items of the top level";
    EXPECT_FALSE(isMissingSupport());
}

TEST_F(Support, ACorruptPackageIsReportedAndChangesNothing)
{
    writeBytes(path("Glossaries/Mine.txt"), "user's own");
    // The second text is valid Base64, but its three zero bytes are no archive, so the failure
    // comes at a later stage than decoding.
    for (const QString &bad : {QStringLiteral("this is no package"), QString("AAAA")}) {
        TestResponder responder;
        // The answer is set up before the call, because the installer shows its message while it
        // runs.
        responder.press("OK");
        const QString error = installModule::runInstaller(bad, QString(), true);
        EXPECT_FALSE(error.isEmpty());
        // A new responder for each package starts its count at zero, so this means one message per
        // failure.
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.messages().at(0).contains("could not be installed"));
        EXPECT_EQ(readBytes(path("Glossaries/Mine.txt")), "user's own");
        // Glossaries must be the only entry: no folder may have been created before the package
        // proved unusable.
        EXPECT_EQ(QDir(supportPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Glossaries"});
    }
}

// A pax archive, made in memory, with one member of that path holding "x".
QByteArray packageWithMember(const char *memberPath)
{
    // Written with libarchive directly so that the member path goes in exactly as given, whereas
    // makePackage takes a path apart and walks it folder by folder.
    QByteArray out;
    struct archive *a = archive_write_new();
    archive_write_set_format_pax(a);
    archive_write_add_filter_none(a);
    // libarchive takes a plain function pointer, so the lambda captures nothing and gets the byte
    // array through the client pointer. Returning the full length reports that everything was
    // taken.
    auto append = [](struct archive *, void *client, const void *buffer, size_t length) -> la_ssize_t {
        static_cast<QByteArray *>(client)->append(static_cast<const char *>(buffer), qsizetype(length));
        return la_ssize_t(length);
    };
    archive_write_open2(a, &out, nullptr, append, nullptr, nullptr);
    struct archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, memberPath);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size goes into the header, so it must be set before that is written and match the single
    // byte that follows.
    archive_entry_set_size(entry, 1);
    archive_write_header(a, entry);
    archive_write_data(a, "x", 1);
    archive_entry_free(entry);
    // Closing writes the end of the archive through the callback, so the byte array is complete
    // only after this.
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

TEST_F(Support, AHostileMemberNameIsRefused)
{
    // Members that would climb out of the unpacked folder.
    const QString outside = SpecialFolder::Temporary().NativePath() + "/escaped.txt";
    // The second path enters Glossaries, leaves it again and then climbs one level more, so it
    // ends up where the first one does.
    for (const char *member : {"../escaped.txt", "Glossaries/../../escaped.txt"}) {
        SCOPED_TRACE(member);
        const QByteArray package = packageWithMember(member);
        // Header blocks in this format are 512 bytes, so a larger result shows that a real archive
        // was made and that the refusal is not about an empty one.
        ASSERT_GT(package.size(), 512);
        TestResponder responder;
        responder.press("OK");
        EXPECT_FALSE(installModule::runInstaller(EncodeBase64(package, 76), QString(), true).isEmpty());
        // Two places are checked: next to the unpacked folder, and next to the support folder in
        // case the path were applied there.
        EXPECT_FALSE(QFile::exists(outside));
        EXPECT_FALSE(QFile::exists(supportPath() + "/../escaped.txt"));
    }
}

TEST_F(Support, ThePackagedSupportFolderInstalls)
{
    // An empty package text makes the installer use the package that comes with the program.
    EXPECT_EQ(installModule::runInstaller(QString(), QString(), true), "");
    EXPECT_FALSE(isMissingSupport());
    EXPECT_TRUE(QFileInfo(path("Scripts/Unused Scripts")).isDir());
    EXPECT_TRUE(QFileInfo(path("Extras")).isDir());
    // As with the test packages, the # must not show in the installed name.
    EXPECT_FALSE(QFileInfo(path("#Documentation")).exists());
    EXPECT_FALSE(QFile::exists(path("Glossaries/.keep")));
    // The sample scripts end their lines with LF, as other programs on the system read them.
    const QStringList scripts = QDir(path("Scripts")).entryList({"*.ovs"}, QDir::Files);
    // Without a minimum, an empty list would let the loop below pass without checking anything.
    EXPECT_GE(scripts.size(), 5);
    for (const QString &name : scripts) {
        QFile script(path("Scripts/" + name));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = script.readAll();
        EXPECT_FALSE(bytes.contains('\r')) << name.toStdString();
        // The absence of CR alone would also hold for a script whose line ends were lost, so a
        // minimum of LFs is asked for too.
        EXPECT_GE(bytes.count('\n'), 5) << name.toStdString();
    }
}
