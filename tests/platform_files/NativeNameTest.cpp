#include "platform/files/NativeName.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderItem.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte string a name can be goes to a name and back unchanged, and valid UTF-8 reads as
// Qt reads it.
TEST(NativeName, EveryNameKeepsItsBytes)
{
    const struct {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"plain.ovx", true},
        {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80.ovx", true},
        {"a\xff" "b.ovx", false},
        {"\xff", false},
        {"\x80\x81\xfe", false},
        {"cut \xe2\x80", false},             // a sequence cut short
        {"over\xc0\xaf", false},             // an overlong "/"
        {"surrogate \xed\xa0\x80", false},   // an encoded surrogate
        {"past \xf4\x90\x80\x80", false},    // past U+10FFFF
        {"\xf0\x9f\x98\x80\xff\xf0\x9f\x98\x80", false}, // a byte between two pairs
        {"Latin-1 Gr\xfc\xdf" "e.rtf", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = NativeName::decode(c.bytes);
        EXPECT_EQ(NativeName::encode(name), c.bytes);
        if (c.utf8) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        } else {
            EXPECT_NE(QFile::encodeName(name), c.bytes) << "Qt's conversion loses it";
            EXPECT_TRUE(NativeName::display(name).contains(QStringLiteral("\\x")));
            EXPECT_EQ(NativeName::lossy(name), QFile::decodeName(c.bytes));
        }
    }
}

// Each byte that is not UTF-8 shows as itself in hexadecimal; the rest of the name, pairs of
// surrogates among it, as it stands.
TEST(NativeName, ANameShowsEachStrayByteInHexadecimal)
{
    const struct {
        QByteArray bytes;
        const char *shown;
    } cases[] = {
        {"caf\xe9\xff.ovx", "caf\\xE9\\xFF.ovx"},
        {"\x80", "\\x80"},
        {"\xf0\x9f\x98\x80\xff", "\xf0\x9f\x98\x80\\xFF"},
        {"Gr\xc3\xbc\xdf" "e", "Gr\xc3\xbc\\xDFe"},
        {"plain.ovx", "plain.ovx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(NativeName::display(NativeName::decode(c.bytes)), QString::fromUtf8(c.shown));
    }
}

class NativeNameFiles : public ::testing::Test {
protected:
    // Qt's removal leaves out what it cannot name.
    ~NativeNameFiles() override
    {
        const FolderItem dir = GetFolderItem(tmp.path());
        for (const QString &name : NativeName::namesIn(tmp.path()))
            dir.Child(name).Delete();
    }
    QTemporaryDir tmp;
    QByteArray folder() const { return QFile::encodeName(tmp.path()); }
    void put(const QByteArray &name, const QByteArray &bytes) const
    {
        const int fd = ::open((folder() + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    QByteArray get(const QByteArray &name) const
    {
        const int fd = ::open((folder() + '/' + name).constData(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return QByteArray(buffer, int(n));
    }
    int entries() const { return int(NativeName::namesIn(tmp.path()).size()); }
};

// A file whose name holds byte 0xFF is listed, read, replaced and copied under its own name: no
// other file appears beside it.
TEST_F(NativeNameFiles, AFileNamedWithByteFFIsListedReadAndReplaced)
{
    const QByteArray raw("Chapter \xff.ovx");
    put(raw, "old");
    const FolderItem dir = GetFolderItem(tmp.path());
    ASSERT_EQ(dir.Count(), 1);
    FolderItem file = dir.Item(1);
    ASSERT_TRUE(file);
    EXPECT_EQ(NativeName::encode(file.Name()), raw);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Length(), 3);

    const FileCheck::WholeFile whole = FileCheck::readWhole(file.NativePath(), 100);
    EXPECT_EQ(whole.outcome, FileCheck::Outcome::Read);
    EXPECT_EQ(whole.bytes, "old");
    auto in = file.OpenAsBinaryFile(false);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Read(3), "old");
    in->Close();

    EXPECT_EQ(AtomicSave::write(file, "new"), "");
    EXPECT_EQ(get(raw), "new");
    const FolderItem copy = dir.Child(NativeName::decode(QByteArray("Chapter \xff 001.ovx")));
    EXPECT_EQ(AtomicSave::copy(file, copy), "");
    EXPECT_EQ(get("Chapter \xff 001.ovx"), "new");
    EXPECT_EQ(AtomicSave::writeAll({{file, "set"}, {copy, "set"}}), "");
    EXPECT_EQ(get(raw), "set");
    EXPECT_EQ(get("Chapter \xff 001.ovx"), "set");
    EXPECT_EQ(entries(), 2) << "nothing written beside them";
    EXPECT_EQ(NativeName::canonical(file.NativePath()), file.NativePath());
}

// What a file dialog hands back for a name that is not UTF-8 (Qt's conversion of it, or the name
// as shown, typed) leads back to the entry it stands for, folders on the way too; a proposed name
// counts as an entry; a form several entries share, or that names a file as it stands, stays.
TEST_F(NativeNameFiles, AShownNameLeadsBackToTheEntryItStandsFor)
{
    for (const QByteArray &name : {QByteArray("caf\xe9\xff.ovx"), QByteArray("Notes \xe9.txt"), QByteArray("Notes \xfe.txt"),
                                  QByteArray("x\xe9"), QByteArray("x\xef\xbf\xbd"), QByteArray("plain.ovx")})
        put(name, "");
    ASSERT_EQ(::mkdir((folder() + "/Dossier \xe9").constData(), 0755), 0);
    put("Dossier \xe9/inner.ovx", "");
    auto lossy = [](const QByteArray &bytes) { return QFile::decodeName(bytes); };
    auto shown = [](const QByteArray &bytes) { return NativeName::display(NativeName::decode(bytes)); };
    const struct {
        QString chosen;
        QByteArray proposal;
        QByteArray expected;
    } cases[] = {
        {lossy("caf\xe9\xff.ovx"), {}, "caf\xe9\xff.ovx"},
        {shown("caf\xe9\xff.ovx"), {}, "caf\xe9\xff.ovx"},
        {shown("Notes \xfe.txt"), {}, "Notes \xfe.txt"},
        {lossy("Notes \xfe.txt"), {}, "Notes \xef\xbf\xbd.txt"}, // two entries read so
        {lossy("x\xe9"), {}, "x\xef\xbf\xbd"},                    // a file of that very name
        {QStringLiteral("plain.ovx"), {}, "plain.ovx"},
        {lossy("Dossier \xe9") + QStringLiteral("/inner.ovx"), {}, "Dossier \xe9/inner.ovx"},
        {lossy("new \xfe.ovx"), "new \xfe.ovx", "new \xfe.ovx"},
        {shown("new \xfe.ovx"), "new \xfe.ovx", "new \xfe.ovx"},
        {lossy("other \xfe.ovx"), "new \xfe.ovx", "other \xef\xbf\xbd.ovx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QString proposal = c.proposal.isEmpty() ? QString() : NativeName::decode(c.proposal);
        EXPECT_EQ(NativeName::encode(NativeName::fromShown(tmp.path() + QLatin1Char('/') + c.chosen, proposal)),
                  folder() + '/' + c.expected);
    }
}

} // namespace
