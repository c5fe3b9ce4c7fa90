/*
 * Packs one data fork, resource fork and Finder info into three kinds of carrier and checks that
 * the parsers and FolderItem give the same parts back. carriers() pairs each fixture with its
 * parser, so the tests of whole and of cut carriers loop over one table. Other tests overwrite
 * single header fields or put a damaged sidecar beside a file on disk. The oracle tests give the
 * same MacBinary bytes to macunpack, lsar and unar, and skip when those are not installed. The
 * file type registry outlives a test, so tests that read a type through FolderItem clear it first.
 */
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/files/MacCarriers.h"
#include "platform/files/ResourceFork.h"
#include "tests/platform_files/ForkWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ForkWriter;

namespace {

// 315 bytes, not a multiple of 128, so MacBinary pads it to 384 and a parser must use the length
// in the header to drop the padding.
const QByteArray kData = QByteArray("the data fork, ") + QByteArray(300, 'd');
// Both resources have the id 128 and the name One, so only the type tells them apart. The fork is
// 369 bytes: 256 of header and filler, 35 of data (4 + 5 and 4 + 22) and a map of 78.
const QByteArray kFork = buildFork({{"TEXT", 128, "One", "first"}, {"styl", 128, "One", QByteArray(22, '\1')}});
const QByteArray kInfo = finderInfo("Oart", "OVRT");

// Opening with WriteOnly truncates, so a second call on the same path replaces the file. The bytes
// are flushed when f goes out of scope, before the caller reads them back. A failed assertion
// leaves this helper but not the test that called it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Carrier {
    const char *name;
    // Bytes of the file itself and of its "._" sidecar (empty: none).
    QByteArray file, sidecar;
    // A plain function pointer, so the three parsers have to keep one signature; an empty optional
    // means the bytes were refused.
    std::optional<MacCarriers::Contents> (*parse)(const QByteArray &);
    // False for AppleDouble, whose data fork is the main file and not part of the sidecar that
    // gets parsed.
    bool keepsData;
};

QList<Carrier> carriers()
{
    // MacBinary has to stay third, since the check of the stored name picks it by index.
    return {{"AppleDouble", kData, buildAppleDouble(kFork, kInfo), MacCarriers::parseAppleDouble, false},
            {"AppleSingle", buildAppleSingle(kData, kFork, kInfo), {}, MacCarriers::parseAppleSingle, true},
            {"MacBinary", buildMacBinary("Novel", "Oart", "OVRT", kData, kFork), {}, MacCarriers::parseMacBinary, true}};
}

TEST(MacCarriers, EachCarrierGivesTheForkTypeAndCreator)
{
    QTemporaryDir tmp;
    // With no types registered, the type and creator read below can come only from the carrier.
    FileTypeRegistry::clear();
    for (const Carrier &c : carriers()) {
        SCOPED_TRACE(c.name);
        const QByteArray carrierBytes = c.sidecar.isEmpty() ? c.file : c.sidecar;
        const auto parsed = c.parse(carrierBytes);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->resourceFork, kFork);
        EXPECT_EQ(parsed->macType, "Oart");
        EXPECT_EQ(parsed->macCreator, "OVRT");
        if (c.keepsData) {
            EXPECT_EQ(parsed->dataFork, kData);
        }

        const QString path = tmp.path() + "/" + c.name;
        write(path, c.file);
        if (!c.sidecar.isEmpty())
            write(tmp.path() + "/._" + c.name, c.sidecar);
        // The same call serves all three: the fork is found in the sidecar for AppleDouble and in
        // the file itself for the other two.
        FolderItem item = GetFolderItem(path);
        EXPECT_EQ(item.MacType(), "Oart");
        EXPECT_EQ(item.MacCreator(), "OVRT");
        EXPECT_EQ(item.ResourceForkLength(), kFork.size());
        const auto fork = item.OpenResourceFork();
        ASSERT_TRUE(fork);
        EXPECT_EQ(fork->GetNamedResource("TEXT", "One"), QByteArray("first"));
    }
    EXPECT_EQ(MacCarriers::parseMacBinary(carriers()[2].file)->name, "Novel");
}

TEST(MacCarriers, MalformedCarriersReadAsNoFork)
{
    // Every cut of every carrier either fails or gives parts that lie inside the bytes.
    for (const Carrier &c : carriers()) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = c.sidecar.isEmpty() ? c.file : c.sidecar;
        for (qsizetype cut = 0; cut < whole.size(); ++cut) {
            const auto parsed = c.parse(whole.left(cut));
            // Success is allowed: a cut that loses only the 15 padding bytes after MacBinary's
            // resource fork still holds both forks whole.
            if (parsed) {
                EXPECT_LE(parsed->resourceFork.size() + parsed->dataFork.size(), cut) << cut;
            }
        }
    }
    // Lengths pointing past the end.
    QByteArray single = buildAppleSingle(kData, kFork, kInfo);
    // The length field of the third entry, the resource fork: 26 bytes of header, two entries of
    // 12, then 8 for the id and offset, which is byte 58.
    qToBigEndian<quint32>(0xFFFFFFF0, single.data() + 26 + 2 * 12 + 8);
    EXPECT_FALSE(MacCarriers::parseAppleSingle(single));
    QByteArray binary = buildMacBinary("Novel", "Oart", "OVRT", kData, kFork);
    qToBigEndian<quint32>(0x7FFFFFFF, binary.data() + 87);
    // The checksum is made good again so that the resource fork length at byte 87 is the one thing
    // wrong.
    qToBigEndian<quint16>(MacCarriers::crc16(binary.left(124)), binary.data() + 124);
    EXPECT_FALSE(MacCarriers::parseMacBinary(binary));
    // A bad checksum with a used tail is not MacBinary; neither is a name of 0 or 64 bytes.
    QByteArray badCrc = buildMacBinary("Novel", "Oart", "OVRT", kData, kFork);
    // An exclusive or with a non-zero value changes the byte whatever the checksum was.
    badCrc[124] = char(badCrc[124] ^ 0x55);
    EXPECT_FALSE(MacCarriers::parseMacBinary(badCrc));
    QByteArray longName = buildMacBinary("Novel", "Oart", "OVRT", kData, kFork);
    longName[1] = char(64);
    qToBigEndian<quint16>(MacCarriers::crc16(longName.left(124)), longName.data() + 124);
    EXPECT_FALSE(MacCarriers::parseMacBinary(longName));
    // The wrong magic and version.
    QByteArray wrongVersion = buildAppleDouble(kFork, kInfo);
    qToBigEndian<quint32>(0x00030000, wrongVersion.data() + 4);
    EXPECT_FALSE(MacCarriers::parseAppleDouble(wrongVersion));
    // Both formats share one layout, so the magic alone has to tell them apart.
    EXPECT_FALSE(MacCarriers::parseAppleSingle(buildAppleDouble(kFork, kInfo)));
    // Plain text of 128 bytes and more is not taken for MacBinary.
    EXPECT_FALSE(MacCarriers::parseMacBinary(QByteArray(400, 'x')));
}

TEST(MacCarriers, AFileWithADamagedCarrierHasNoForkAndTheTypeOfItsExtension)
{
    QTemporaryDir tmp;
    FileTypeRegistry::clear();
    FileTypeRegistry::add(FileType("Orvella Classic", "oart", "Oart", "OVRT"));
    const QString path = tmp.path() + "/Old.oart";
    write(path, "plain bytes");
    QByteArray sidecar = buildAppleDouble(kFork, finderInfo("TEXT", "ttxt"));
    // The fork is the last entry, so the cut shortens it and leaves the Finder info whole.
    // Expecting Oart and not TEXT shows that one bad entry discards the whole carrier and the
    // extension decides.
    write(tmp.path() + "/._Old.oart", sidecar.left(sidecar.size() - 5));
    FolderItem item = GetFolderItem(path);
    EXPECT_EQ(item.MacType(), "Oart");
    EXPECT_EQ(item.ResourceForkLength(), 0);
    EXPECT_FALSE(item.OpenResourceFork());
    // A sound carrier holding a damaged fork: no fork either.
    QByteArray damaged = kFork;
    // Bytes 4 to 7 of a fork hold the offset of its map, which now points far past the end.
    qToBigEndian<quint32>(0x7FFFFFFF, damaged.data() + 4);
    write(tmp.path() + "/._Old.oart", buildAppleDouble(damaged, finderInfo("TEXT", "ttxt")));
    // The item was made before the sidecar was rewritten, so it must not hold on to what it read
    // earlier. The type now comes from the carrier, although its fork is unusable.
    EXPECT_EQ(item.MacType(), "TEXT");
    EXPECT_FALSE(item.OpenResourceFork());
    FileTypeRegistry::clear();
}

// --- Other programs that split the carriers we make ------------------------------------------

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers compare with content that is not
    // empty or check the size.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool run(const QString &program, const QStringList &args, const QString &folder, QByteArray *out = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    // A program that fails to start or runs past 30 seconds ends here too; the destructor of p
    // kills one still running.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    // Filled before the exit code is judged, so the output is there even when the result is false.
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}

TEST(MacCarriersOracle, MacunpackSplitsOurMacBinary)
{
    const QString macunpack = QStandardPaths::findExecutable("macunpack");
    if (macunpack.isEmpty()) {
        GTEST_SKIP() << "macunpack (Debian package macutils) is not installed";
    }
    QTemporaryDir tmp;
    const QByteArray bin = buildMacBinary("Novel", "Oart", "OVRT", kData, kFork);
    write(tmp.path() + "/Novel.bin", bin);
    ASSERT_TRUE(run(macunpack, {"-3", "Novel.bin"}, tmp.path()));
    const auto ours = MacCarriers::parseMacBinary(bin);
    ASSERT_TRUE(ours);
    EXPECT_EQ(readAll(tmp.path() + "/Novel.data"), ours->dataFork);
    EXPECT_EQ(readAll(tmp.path() + "/Novel.rsrc"), ours->resourceFork);
    const QByteArray info = readAll(tmp.path() + "/Novel.info");
    // The creator occupies bytes 69 to 72, so 73 bytes are the least that hold it.
    ASSERT_GE(info.size(), 73);
    EXPECT_EQ(info.mid(65, 4), ours->macType.toLatin1());
    EXPECT_EQ(info.mid(69, 4), ours->macCreator.toLatin1());
}

TEST(MacCarriersOracle, UnarSplitsOurMacBinaryAndAppleDoublePair)
{
    const QString lsar = QStandardPaths::findExecutable("lsar");
    const QString unar = QStandardPaths::findExecutable("unar");
    if (lsar.isEmpty() || unar.isEmpty()) {
        GTEST_SKIP() << "lsar and unar (Debian package unar) are not installed";
    }
    QTemporaryDir tmp;
    write(tmp.path() + "/Novel.bin", buildMacBinary("Novel", "Oart", "OVRT", kData, kFork));
    QByteArray listing;
    ASSERT_TRUE(run(lsar, {"-json", "Novel.bin"}, tmp.path(), &listing));
    EXPECT_TRUE(listing.contains("\"XADFileName\": \"Novel\"")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("\"XADFileSize\": " + QByteArray::number(kData.size())));
    EXPECT_TRUE(listing.contains("\"XADFileSize\": " + QByteArray::number(kFork.size())));
    // Extracted with the fork kept as an AppleDouble sidecar, which we read back.
    ASSERT_TRUE(run(unar, {"-q", "-o", "out", "-k", "visible", "Novel.bin"}, tmp.path()));
    // Hidden files are listed too, since a sidecar's name may begin with a dot.
    const QStringList made = QDir(tmp.path() + "/out").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(readAll(tmp.path() + "/out/Novel"), kData) << made.join(" ").toStdString();
    // The sidecar's name is left to unar: whatever lies beside Novel is taken, the last by name if
    // there are several.
    QString forkFile;
    for (const QString &name : made)
        if (name != "Novel")
            forkFile = tmp.path() + "/out/" + name;
    ASSERT_FALSE(forkFile.isEmpty()) << made.join(" ").toStdString();
    const auto carried = MacCarriers::parseAppleDouble(readAll(forkFile));
    ASSERT_TRUE(carried) << forkFile.toStdString();
    EXPECT_EQ(carried->resourceFork, kFork);
    EXPECT_EQ(carried->macType, "Oart");

    // Our AppleDouble pair, packed by nothing: lsar reads the pair as one file with its fork.
    QDir().mkpath(tmp.path() + "/pair");
    write(tmp.path() + "/pair/Novel", kData);
    write(tmp.path() + "/pair/._Novel", buildAppleDouble(kFork, kInfo));
    QByteArray pairListing;
    // The checks on the MacBinary file have already run by now, so skipping here gives up only the
    // pair.
    if (!run(lsar, {"-json", "pair/._Novel"}, tmp.path(), &pairListing)) {
        GTEST_SKIP() << "this lsar does not read a bare AppleDouble sidecar";
    }
    EXPECT_TRUE(pairListing.contains(QByteArray::number(kFork.size()))) << pairListing.toStdString();
}

} // namespace
