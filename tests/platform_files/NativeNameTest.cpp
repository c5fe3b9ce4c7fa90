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
            EXPECT_TRUE(NativeName::display(name).contains(QChar(QChar::ReplacementCharacter)));
        }
    }
}

class NativeNameFiles : public ::testing::Test {
protected:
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

} // namespace
