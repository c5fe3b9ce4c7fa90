#include "platform/files/AtomicSave.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/VirtualVolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

class AtomicSaveTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    FolderItem item(const QString &name) const { return GetFolderItem(tmp.path() + QLatin1Char('/') + name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(tmp.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(tmp.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList files() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(AtomicSaveTest, WriteAndCopyReplaceTheWholeFile)
{
    EXPECT_EQ(AtomicSave::write(item("new.txt"), "fresh"), "");
    EXPECT_EQ(get("new.txt"), "fresh");
    put("old.txt", "old content, longer than the new");
    EXPECT_EQ(AtomicSave::write(item("old.txt"), "short"), "");
    EXPECT_EQ(get("old.txt"), "short");
    EXPECT_EQ(AtomicSave::copy(item("old.txt"), item("new.txt")), "");
    EXPECT_EQ(get("new.txt"), "short");
    EXPECT_EQ(files(), (QStringList{"new.txt", "old.txt"}));
}

TEST_F(AtomicSaveTest, AFailureKeepsTheOldFileAndSaysWhy)
{
    const QByteArray big(200 * 1024, 'b');
    put("big.bin", big);
    struct Case {
        const char *what;
        qint64 failAfter; // -1: no injected failure
        std::function<QString()> save;
        const char *why;
    } cases[] = {
        {"write, the disk full at once", 0, [&] { return AtomicSave::write(item("doc.txt"), "new"); }, nullptr},
        {"write, the disk full midway", 70000, [&] { return AtomicSave::write(item("doc.txt"), big); }, nullptr},
        {"copy, the disk full midway", 70000, [&] { return AtomicSave::copy(item("big.bin"), item("doc.txt")); }, nullptr},
        {"copy of a missing file", -1, [&] { return AtomicSave::copy(item("missing"), item("doc.txt")); }, "does not exist"},
        {"onto a folder", -1, [&] { return AtomicSave::write(GetFolderItem(tmp.path()), "x"); }, "cannot be written"},
        {"no file", -1, [&] { return AtomicSave::write(FolderItem(), "x"); }, "no file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put("doc.txt", "old");
        ReplacingFile::failNextAfter(c.failAfter);
        const QString error = c.save();
        ReplacingFile::failNextAfter(-1);
        const QString why = c.why ? QString::fromUtf8(c.why) : QString::fromLocal8Bit(std::strerror(ENOSPC));
        EXPECT_TRUE(error.contains(why, Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_EQ(get("doc.txt"), "old");
        EXPECT_EQ(files(), (QStringList{"big.bin", "doc.txt"})) << "no temporary file left";
    }

    put("locked.txt", "old");
    FolderItem locked = item("locked.txt");
    locked.setLocked(true);
    EXPECT_NE(AtomicSave::write(locked, "new"), "");
    locked.setLocked(false);
    EXPECT_EQ(get("locked.txt"), "old");
}

TEST_F(AtomicSaveTest, AVolumeMemberIsReplacedInItsVolume)
{
    put("source.txt", "from outside");
    FolderItem file = item("box.ov");
    {
        auto volume = file.CreateVirtualVolume();
        ASSERT_TRUE(volume);
        FolderItem member = volume->Root().Child("member");
        EXPECT_EQ(AtomicSave::write(member, "first"), "");
        EXPECT_EQ(AtomicSave::copy(item("source.txt"), member), "");
        FolderItem copy = volume->Root().Child("copy");
        EXPECT_EQ(AtomicSave::copy(member, copy), "");
        EXPECT_EQ(AtomicSave::copy(member, item("out.txt")), "");
        EXPECT_EQ(volume->Root().Count(), 2);
        EXPECT_EQ(volume->Save(), "");
    }
    EXPECT_EQ(get("out.txt"), "from outside");
    auto reopened = file.OpenAsVirtualVolume();
    ASSERT_TRUE(reopened);
    for (const char *name : {"member", "copy"}) {
        FolderItem m = reopened->Root().Child(name);
        auto in = m.OpenAsBinaryFile(false);
        ASSERT_TRUE(in) << name;
        EXPECT_EQ(in->Read(in->Length()), "from outside") << name;
    }
}

} // namespace
