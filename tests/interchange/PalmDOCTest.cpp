#include "InterchangeTestSupport.h"

#include "src/interchange/DOCModule.h"
#include "src/interchange/Interchange.h"

#include "platform/core/Random.h"
#include "platform/core/TextEncoding.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <random>

using namespace DOCModule;

namespace {

quint16 u16(const QByteArray &b, int at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray letters(int count, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray b(count, '\0');
    for (char &c : b)
        c = char(32 + random() % 95);
    return b;
}

class PalmDOCTest : public InterchangeTest {
protected:
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &b)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

} // namespace

TEST_F(PalmDOCTest, TheLayoutOfTheFileIsExact)
{
    const QByteArray empty = makePalmDOC({}, "Empty", 3'700'000'000u);
    ASSERT_EQ(empty.size(), 104);
    EXPECT_EQ(empty.left(6), QByteArray("Empty\0", 6));
    EXPECT_EQ(empty.mid(6, 26), QByteArray(26, '\0'));
    EXPECT_EQ(u32(empty, 36), 3'700'000'000u);
    EXPECT_EQ(u32(empty, 40), 3'700'000'000u);
    EXPECT_EQ(empty.mid(60, 8), "TEXtREAd");
    EXPECT_EQ(u16(empty, 76), 1);
    EXPECT_EQ(u32(empty, 78), 86u);
    EXPECT_EQ(u16(empty, 86), 1);      // no compression
    EXPECT_EQ(u32(empty, 90), 0u);     // text length
    EXPECT_EQ(u16(empty, 94), 0);      // text records
    EXPECT_EQ(u16(empty, 96), 4096);
    EXPECT_EQ(u16(empty, 102), 0);     // the one size entry

    const QByteArray text = letters(5000, 1);
    const QByteArray doc = makePalmDOC(text, "Five", 0);
    ASSERT_EQ(doc.size(), 5122);
    EXPECT_EQ(u16(doc, 76), 3);
    EXPECT_EQ(u32(doc, 78), 102u);
    EXPECT_EQ(u32(doc, 86), 122u);
    EXPECT_EQ(u32(doc, 94), 4218u);
    EXPECT_EQ(u16(doc, 102 + 8), 2);
    EXPECT_EQ(u16(doc, 102 + 16), 4096);
    EXPECT_EQ(u16(doc, 102 + 18), 904);
    EXPECT_EQ(doc.mid(122), text);

    const QList<QPair<int, QList<int>>> sizes = {{4096, {4096}}, {4097, {4096, 1}}, {8192, {4096, 4096}}};
    for (const auto &c : sizes) {
        const QByteArray d = makePalmDOC(letters(c.first, 2), "x", 0);
        const int n = int(c.second.size());
        ASSERT_EQ(u16(d, 76), n + 1);
        const int record0 = 78 + 8 * (n + 1);
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(u16(d, record0 + 16 + 2 * k), c.second[k]) << c.first;
    }

    // Names: at most 31 characters, then zero bytes up to 32.
    const QByteArray longName = makePalmDOC("a", QString(40, u'N'), 0);
    EXPECT_EQ(longName.left(32), QByteArray(31, 'N') + QByteArray(1, '\0'));
}

TEST_F(PalmDOCTest, DecompressionFollowsTheScheme)
{
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {bytes({97, 98, 99, 128, 27}), "abcabcabc"},
        {bytes({65, 193}), "A A"},
        {bytes({3, 233, 128, 10}), bytes({233, 128, 10})},
        {bytes({0}), bytes({0})},
        {bytes({120, 128, 15}), "xxxxxxxxxxx"},   // distance 1 repeats the last byte
        {bytes({5, 65}), "A"},                     // a raw run cut short by the record's end
        {bytes({65, 128, 80}), "A"},               // a copy reaching before the output: nothing
        {bytes({65, 128}), "A"},                   // half a back-reference at the end
        {bytes({65, 128, 3}), "A"},                // distance 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(decompress(c.first), c.second) << c.first.toHex().toStdString();
    EXPECT_EQ(makeBinary(5, 8), "00000101");
    EXPECT_EQ(makeDecimal("101"), 5);
    EXPECT_EQ(makeDecimal("1x1"), 5);
}

TEST_F(PalmDOCTest, WrittenFilesReadBackWithLineFeedsAsCarriageReturns)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const int length = int(random() % 20000);
        QString text;
        for (int i = 0; i < length; ++i) {
            const int pick = int(random() % 100);
            text += pick < 3 ? QChar(10) : pick < 5 ? QChar(13) : pick < 7 ? QChar(0xE9) : QChar(char16_t(32 + random() % 95));
        }
        const FolderItem file = GetFolderItem(path(QStringLiteral("r%1.pdb").arg(round)));
        ASSERT_EQ(savePalmDOCFile(file, text), "");
        QString expected = text;
        expected.replace(QChar(10), QChar(13));
        EXPECT_EQ(readDocFile(file), expected) << round;
    }
}

// File > Export as Palm DOC of one section: every run's characters in Windows-1252 in the records
// (a character outside it, of one UTF-16 unit or two, as "?"), the buffer's line ends as CR and
// LF, an insert expanded with its own line ends; the layout that of the text's bytes, also when a
// text of two-unit characters takes fewer records than it has units.
TEST_F(PalmDOCTest, TheExportWritesEachCharacterAsOneByteInTheRecordsOfItsBytes)
{
    struct Piece {
        QString text;
        QByteArray bytes;
    };
    const QList<Piece> pieces = {
        {"words and ", "words and "}, {"caf\u00E9 ", "caf\xE9 "}, {"\u20AC5", "\x80" "5"},
        {"\u201Cso\u201D", "\x93so\x94"}, {"\u65E5", "?"}, {"\U0001F600", "?"}, {"\u2029", "\n"},
        {"\u2028", "\n"}, {"\uFDD0", "\n"}, {"a<b ", "a<b "}, {"\u0152uvre ", "\x8Cuvre "},
        {"\u0080", "?"}, // a control of the same number as the byte of the euro sign
    };
    const Piece smiley = pieces[5];
    struct Case {
        const char *what;
        int bytes;      // random pieces until the text has this many bytes
        int smileys;    // then this many two-unit characters
        bool insert;    // then a code inserting the section "Other"
    };
    const Case cases[] = {
        {"a few pieces", 60, 0, false},
        {"three records", 10000, 0, false},
        {"two records of bytes, three of units", 8000, 192, false},
        {"an insert with its own line ends", 5000, 3, true},
        // Long enough to be encoded in pieces on several threads, two-unit characters throughout.
        {"many records of runs in pieces", 1500000, 0, false},
    };
    std::mt19937 random(11);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        docWindow *w = documentWith({{"Book", ""}, {"Other", ""}});
        setSection(w, 2, styled({run("inserted\u2029line\u2028end", "Times", 10)}));
        QByteArray expected;
        StyledText runs;
        auto add = [&](const Piece &piece) {
            // A new run every few pieces, in another style, so the runs' ends fall anywhere.
            if (runs.StyleRunCount() == 0 || random() % 4 == 0)
                runs.AppendStyleRun(run(QString(), runs.StyleRunCount() % 2 ? "Times" : "Geneva", 12));
            StyleRun last = runs.StyleRun(runs.StyleRunCount() - 1);
            last.Text += piece.text;
            runs.replaceRuns(runs.StyleRunCount() - 1, runs.StyleRunCount(), {last});
            expected += piece.bytes;
        };
        while (expected.size() < c.bytes)
            add(pieces[int(random() % pieces.size())]);
        for (int k = 0; k < c.smileys; ++k)
            add(smiley);
        if (c.insert)
            add({"<insert Other>", "inserted\nline\nend"});
        setSection(w, 1, runs);

        TestResponder responder;
        chooseSections(responder, {"Book"});
        responder.choosePath(path("book.pdb"));
        Interchange::menuExportPalmDOC(*w);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        QByteArray written = fileBytes(path("book.pdb"));
        ASSERT_GT(written.size(), 78);
        written.replace(36, 8, QByteArray(8, '\0')); // the dates of creation and change
        EXPECT_EQ(written, makePalmDOC(expected, "book.pdb", 0));
        QByteArray read = expected;
        read.replace('\n', '\r');
        EXPECT_EQ(readDocFile(GetFolderItem(path("book.pdb"))), Encodings::WindowsLatin1.decode(read));
    }
}

// An export over a file already there is on disk before it takes the name, so that a system crash
// leaves the old file or the new; an export to a new name, where nothing can be lost, does not
// wait for the disk.
TEST_F(PalmDOCTest, AnExportOverAnEarlierFileWaitsForTheDiskAndANewOneDoesNot)
{
    docWindow *w = documentWith({{"Book", "first words"}});
    auto exportBook = [&] {
        TestResponder responder;
        chooseSections(responder, {"Book"});
        responder.choosePath(path("book.pdb"));
        Interchange::menuExportPalmDOC(*w);
        EXPECT_EQ(responder.pendingAnswers(), 0);
    };
    const int before = ReplacingFile::syncedSoFar();
    exportBook();
    EXPECT_EQ(readDocFile(GetFolderItem(path("book.pdb"))), "first words");
    EXPECT_EQ(ReplacingFile::syncedSoFar(), before);
    setSection(w, 1, styled({run("second words")}));
    exportBook();
    EXPECT_EQ(readDocFile(GetFolderItem(path("book.pdb"))), "second words");
    EXPECT_EQ(ReplacingFile::syncedSoFar(), before + 1);
    EXPECT_EQ(QDir(path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"book.pdb"});
}

TEST_F(PalmDOCTest, FilesThatAreNotPalmDOCAreRefused)
{
    const QByteArray good = makePalmDOC(letters(5000, 3), "Good", 0);
    ASSERT_FALSE(readDocBytes(good).isEmpty());
    auto patched = [&good](int at, std::initializer_list<int> values) {
        QByteArray b = good;
        int i = at;
        for (int v : values)
            b[i++] = char(v);
        return b;
    };
    const QList<QPair<const char *, QByteArray>> bad = {
        {"too short", good.left(70)},
        {"no zero in the name", patched(0, {65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65,
                                             65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65})},
        {"another type", patched(60, {'B', 'O', 'O', 'K'})},
        {"no records", patched(76, {0, 0})},
        {"more records than the file holds", patched(76, {0xFF, 0xFF})},
        {"record outside the file", patched(86, {0x7F, 0, 0, 0})},
        {"records not increasing", patched(86, {0, 0, 0, 10})},
        {"record 0 inside the record list", patched(78, {0, 0, 0, 80})},
        {"unknown compression", patched(102, {0, 17})},
        {"record 0 counts more text records than the file holds", patched(102 + 8, {0, 3})},
        {"cut inside the record list", good.left(90)},
        {"text file", QByteArray("Plain text file, long enough to pass the header size but no zero in it at all.")},
    };
    for (const auto &c : bad)
        EXPECT_TRUE(readDocBytes(c.second).isEmpty()) << c.first;

    // Record 0 counts fewer text records than the file holds: only those are read.
    EXPECT_EQ(readDocBytes(patched(102 + 8, {0, 1})), letters(5000, 3).left(4096));

    // Random damage never reads outside the file (the sanitizer build checks that).
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        QByteArray b = good.left(int(random() % good.size()));
        for (int k = 0; k < 6 && !b.isEmpty(); ++k)
            b[int(random() % b.size())] = char(random());
        readDocBytes(b);
    }
    // A compressed record expands at most to the cap.
    QByteArray bomb = makePalmDOC(QByteArray(60000, 'a'), "Bomb", 0);
    bomb[102 + 1] = 2;
    EXPECT_LE(readDocBytes(bomb).size(), 15 * kMostRecordBytes);
}

TEST_F(PalmDOCTest, TooLongATextIsRefused)
{
    const QByteArray tooLong(qint64(kMostTextRecords) * kRecordSize + 1, 'x');
    EXPECT_TRUE(makePalmDOC(tooLong, "Long", 0).isEmpty());
    const FolderItem file = GetFolderItem(path("long.pdb"));
    EXPECT_FALSE(savePalmDOCFile(file, QString(tooLong.size(), u'x')).isEmpty());
    EXPECT_FALSE(file.Exists());
}

TEST_F(PalmDOCTest, Txt2pdbdocReadsOurFilesAndWeReadItsFiles)
{
    const QString tool = QStandardPaths::findExecutable("txt2pdbdoc");
    if (tool.isEmpty())
        GTEST_SKIP() << "txt2pdbdoc is not installed: the check against it was skipped";
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "Line " + QByteArray::number(i) + " of the text, with some words repeated repeated.\n";

    // Ours, decoded by txt2pdbdoc, gives the same bytes.
    const FolderItem ours = GetFolderItem(path("ours.pdb"));
    ASSERT_EQ(savePalmDOCFile(ours, QString::fromLatin1(text)), "");
    QProcess decode;
    decode.start(tool, {"-d", ours.NativePath(), path("ours.txt")});
    ASSERT_TRUE(decode.waitForFinished(30000));
    EXPECT_EQ(decode.exitCode(), 0) << decode.readAllStandardError().toStdString();
    EXPECT_EQ(fileBytes(path("ours.txt")), text);

    // Its compressed and uncompressed files read back to the text, LF as CR.
    writeBytes(path("in.txt"), text);
    QByteArray expected = text;
    expected.replace('\n', '\r');
    for (const QStringList &options : {QStringList{}, QStringList{"-c"}}) {
        QProcess encode;
        encode.start(tool, options + QStringList{"Theirs", path("in.txt"), path("theirs.pdb")});
        ASSERT_TRUE(encode.waitForFinished(30000));
        ASSERT_EQ(encode.exitCode(), 0);
        EXPECT_EQ(readDocFile(GetFolderItem(path("theirs.pdb"))), QString::fromLatin1(expected)) << options.join(" ").toStdString();
    }
}

// File > Export as Palm DOC gives txt2pdbdoc the section's lines ended by LF, none by CR.
TEST_F(PalmDOCTest, TheExportedLinesEndAsPalmReadersEndThem)
{
    const QString tool = QStandardPaths::findExecutable("txt2pdbdoc");
    ASSERT_FALSE(tool.isEmpty()) << "txt2pdbdoc is installed by the test command";
    docWindow *w = documentWith({{"Book", "First line\rSecond line\r\rAfter a blank line"}});
    TestResponder responder;
    chooseSections(responder, {"Book"});
    responder.choosePath(path("book.pdb"));
    Interchange::menuExportPalmDOC(*w);
    EXPECT_EQ(responder.pendingAnswers(), 0);
    QProcess decode;
    decode.start(tool, {"-d", path("book.pdb"), path("book.txt")});
    ASSERT_TRUE(decode.waitForFinished(30000));
    EXPECT_EQ(decode.exitCode(), 0) << decode.readAllStandardError().toStdString();
    EXPECT_EQ(fileBytes(path("book.txt")), "First line\nSecond line\n\nAfter a blank line");
}

// File > Import of a Palm database that does not read as Palm DOC: refused with a message naming
// it, and nothing of it is read as text. A sound one imports, and a ".doc" that is plain text
// still imports as text.
TEST_F(PalmDOCTest, ImportRefusesADamagedPalmDOCFileByName)
{
    const QByteArray good = makePalmDOC("Palm words\nsecond line", "Good", 0);
    auto patched = [&good](int at, std::initializer_list<int> values) {
        QByteArray b = good;
        int i = at;
        for (int v : values)
            b[i++] = char(v);
        return b;
    };
    // Record 0 starts at 78 + 8 * 2 = 94; its text-record count at 102.
    struct Case {
        const char *what;
        QString name;
        QByteArray bytes;
        QString section; // empty: refused
    };
    const QList<Case> cases = {
        {"sound", "good.pdb", good, "Palm words\rsecond line"},
        {"a cut header", "cut.pdb", good.left(60), {}},
        {"cut inside the record list", "list.prc", good.left(84), {}},
        {"offsets out of order", "order.pdb", patched(86, {0, 0, 0, 90}), {}},
        {"a record count too large", "count.pdb", patched(76, {0x7F, 0xFF}), {}},
        {"more text records than the file holds", "text.PDB", patched(102, {0, 9}), {}},
        {"a damaged one named .doc", "book.doc", patched(86, {0, 0, 0, 90}), {}},
        {"plain text named .doc", "notes.doc", "Plain notes\n", "Plain notes\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(c.name), c.bytes);
        docWindow *doc = newDocument();
        const qsizetype sections = doc->theText.size();
        TestResponder responder;
        responder.choosePath(path(c.name));
        if (c.section.isEmpty())
            responder.press("OK");
        Interchange::menuImportFile(*doc);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        if (c.section.isEmpty()) {
            EXPECT_EQ(responder.messages().value(1),
                      "\u201C" + c.name + "\u201D cannot be imported: it is not a Palm DOC file that Orvella can read "
                                          "(it is damaged, cut short or of another kind).");
            EXPECT_EQ(doc->theText.size(), sections);
            EXPECT_FALSE(doc->textHasChanged());
        } else {
            ASSERT_EQ(doc->theText.size(), sections + 1);
            EXPECT_EQ(doc->theText.last().name, c.name);
            EXPECT_EQ(doc->theText.last().text, c.section);
        }
        doc->dontSave = true;
        doc->Close();
    }
}
