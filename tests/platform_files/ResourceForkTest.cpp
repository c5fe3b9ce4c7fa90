/*
 * Checks ResourceFork against forks built from tables: counts, names and lookups on a sound fork,
 * refusal of damaged ones, and reading through FolderItem from an AppleDouble sidecar. The damaged
 * forks are sound ones with a few header or map bytes overwritten, at positions worked out from
 * the layout that buildFork writes.
 */
#include "platform/core/TextEncoding.h"
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/files/ResourceFork.h"
#include "tests/platform_files/ForkWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace ForkWriter;

// The order matters: "chapter two" stands before "Chapter Two", so a lookup that ignores case
// meets it first. The types styl and STYL differ only in case, and 0x8E is é in Mac Roman.
const QList<Res> kResources = {
    {"TEXT", 128, "Chapter One", "first text"},
    {"styl", 128, "Chapter One", "lower styl"},
    {"STYL", 128, "Chapter One", "upper STYL"},
    {"TEXT", 129, "chapter two", "second text"},
    {"TEXT", 130, "Chapter Two", "third text"},
    {"PRIN", 1, "Document Printing Prefs", "print"},
    {"TEXT", 131, "", "unnamed"},
    {"TEXT", 132, "Caf\x8E", "mac roman name"},
};

TEST(ResourceFork, CountsNamesAndLooksUpByTypeAndName)
{
    auto fork = ResourceFork::fromBytes(buildFork(kResources));
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->ResourceCount(QStringLiteral("TEXT")), 5);
    EXPECT_EQ(fork->ResourceCount(QStringLiteral("styl")), 1);
    EXPECT_EQ(fork->ResourceCount(QStringLiteral("none")), 0);
    QStringList names;
    // Indexes count from 0 within one type, in map order, and the unnamed resource keeps its place
    // with an empty name.
    for (int i = 0; i < fork->ResourceCount(QStringLiteral("TEXT")); ++i)
        names << fork->ResourceName(QStringLiteral("TEXT"), i);
    EXPECT_EQ(names, (QStringList{"Chapter One", "chapter two", "Chapter Two", "", "Café"}));
    EXPECT_EQ(fork->ResourceName(QStringLiteral("TEXT"), 5), QString());

    struct Case { const char *type; const char *name; const char *data; };
    // Types are matched by case, so Styl finds nothing, while PRINTING finds PRIN by its first
    // four characters. A failed lookup gives empty bytes.
    for (const Case &c : {Case{"styl", "Chapter One", "lower styl"}, Case{"STYL", "Chapter One", "upper STYL"},
                          Case{"TEXT", "Chapter Two", "third text"},   // exact match wins
                          Case{"TEXT", "CHAPTER TWO", "second text"},  // else the first ignoring case
                          Case{"PRINTING", "Document Printing Prefs", "print"},
                          Case{"TEXT", "Café", "mac roman name"},
                          Case{"TEXT", "missing", ""}, Case{"Styl", "Chapter One", ""}}) {
        EXPECT_EQ(fork->GetNamedResource(QString::fromUtf8(c.type), QString::fromUtf8(c.name)), QByteArray(c.data))
            << c.type << " " << c.name;
    }
    // A resource without a name can still be reached by its id.
    EXPECT_EQ(fork->GetResource(QStringLiteral("TEXT"), 131), QByteArray("unnamed"));
    fork->Close();
    EXPECT_EQ(fork->ResourceCount(QStringLiteral("TEXT")), 0);
}

TEST(ResourceFork, DamagedForksGiveNone)
{
    const QByteArray good = buildFork(kResources);
    EXPECT_FALSE(ResourceFork::fromBytes(QByteArray()));
    // The map comes last, so the cut makes the map length in the header run past the end.
    EXPECT_FALSE(ResourceFork::fromBytes(good.left(good.size() - 10)));
    QByteArray badOffset = good;
    // Overwrites the map offset, bytes 4 to 7 of the header.
    qToBigEndian<quint32>(0x7FFFFFFF, badOffset.data() + 4);
    EXPECT_FALSE(ResourceFork::fromBytes(badOffset));

    // References pointed at one another's bytes would multiply a small file into huge copies.
    const QList<Res> three = {{"TEXT", 1, "", QByteArray(1000, 'a')}, {"TEXT", 2, "", "b"}, {"TEXT", 3, "", "c"}};
    // Shows that the table is sound before it is altered, so the refusals below come from the
    // altered bytes.
    ASSERT_TRUE(ResourceFork::fromBytes(buildFork(three)));
    QByteArray sharedData = buildFork(three);
    // The references start after the map's 28 bytes and a type list of 10 (a count of 2 and one
    // type of 8). Each takes 12 bytes with its data offset at byte 4, so the loop points the
    // second and third at offset 0, the 1000-byte resource.
    const quint32 refs = qFromBigEndian<quint32>(sharedData.constData() + 4) + 28 + 10;
    for (int r = 1; r < 3; ++r)
        qToBigEndian<quint32>(0, sharedData.data() + refs + r * 12 + 4);
    EXPECT_FALSE(ResourceFork::fromBytes(sharedData)) << "three references to one resource's data";
    // A count far beyond the references there are, over padding that reads as references to
    // the first resource.
    QByteArray manyRefs = buildFork(three);
    // The count sits after the 28 bytes of map header, the 2 of the type count and the 4 of the
    // type code. It is stored less one, so 0xFFFE means 65535.
    qToBigEndian<quint16>(0xFFFE, manyRefs.data() + qFromBigEndian<quint32>(manyRefs.constData() + 4) + 28 + 2 + 4);
    // No resource here has a name, so the zeros follow straight after the three real references,
    // and 70000 times 12 bytes are enough for the whole claimed count.
    manyRefs += QByteArray(70000 * 12, '\0');
    EXPECT_FALSE(ResourceFork::fromBytes(manyRefs)) << "65535 references over 1010 bytes of data";
}

TEST(ResourceFork, FolderItemReadsTheAppleDoubleSidecar)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile doc(tmp.path() + QStringLiteral("/Novel"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    FileTypeRegistry::clear();
    // Made before the sidecar exists and used again after it is written, so the item has to look
    // at the disk on each of these calls.
    FolderItem item = GetFolderItem(doc.fileName());
    EXPECT_EQ(item.ResourceForkLength(), 0);
    EXPECT_FALSE(item.OpenResourceFork());
    EXPECT_EQ(item.MacType(), QString());

    const QByteArray fork = buildFork(kResources);
    QFile sidecar(tmp.path() + QStringLiteral("/._Novel"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    // The same 32 bytes of Finder info that finderInfo would give: type, creator and 24 zeros.
    sidecar.write(buildAppleDouble(fork, QByteArray("OVdcOV15") + QByteArray(24, '\0')));
    // Closing flushes the buffered bytes, without which the item could read a short sidecar.
    sidecar.close();
    EXPECT_EQ(item.ResourceForkLength(), fork.size());
    EXPECT_EQ(item.MacType(), QStringLiteral("OVdc"));
    EXPECT_EQ(item.MacCreator(), QStringLiteral("OV15"));
    auto opened = item.OpenResourceFork();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetNamedResource(QStringLiteral("TEXT"), QStringLiteral("Chapter One")), QByteArray("first text"));
}

} // namespace
