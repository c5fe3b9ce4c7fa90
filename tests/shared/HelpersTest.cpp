/*
 * Checks the string, text, date, icon and file helpers, first on plain values and then on real
 * files in a temporary folder. Text read in comes out with CR line ends whatever the file holds,
 * while text written goes out with LF or the desktop's line end, so the tests compare raw bytes on
 * disk as well as decoded text. A failed write is told by a false result and by lastError and
 * lastErrorMessage, which the next good write resets. The launch values are shared by the whole
 * program, so a test that changes one sets them again before it goes on.
 */
#include "src/shared/FileUtils.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/StringUtils.h"
#include "src/shared/TextHelpers.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/graphics/Graphics.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/VirtualVolume.h"
#include "platform/graphics/Picture.h"

#include "tests/platform_files/FileSizeLimit.h"
#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace GlobalsModule;

namespace {

// ASSERT_TRUE leaves by a plain return, so this must stay void. A failed open marks the test as
// failed but ends only this helper; the calling test carries on. The file is closed on return, so
// its bytes can be read back at once.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker keeps a file that can't be opened apart from one that is empty.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(StringUtils, InStrReverse)
{
    struct Row {
        int start;
        const char *source;
        const char *find;
        int expected;
    };
    // Positions count from 1, 0 means not found, and a start of -1 searches from the end. The
    // whole match must lie at or before the start: from 4 the "bc" at 2 to 3 is found, but from 2
    // it is not, since it ends at 3. A start past the end, as 9 in "abc", finds nothing.
    const Row rows[] = {
        {-1, "abcabc", "bc", 5}, {4, "abcabc", "bc", 2}, {2, "abcabc", "bc", 0},
        {-1, "abcabc", "BC", 5}, {-1, "ab", "abc", 0},   {-1, "abc", "", 0},
        {9, "abc", "a", 0},      {3, "abc", "c", 3},     {-1, "", "a", 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(StringUtils::InStrReverse(r.start, r.source, r.find), r.expected)
            << r.start << " " << r.source << " " << r.find;
}

TEST(StringUtils, ReverseKeepsCharactersWhole)
{
    EXPECT_EQ(StringUtils::Reverse("x"), "x");
    EXPECT_EQ(StringUtils::Reverse("héllo"), "olléh");
    // The character U+1F600 takes two UTF-16 units in a QString. Turning the text round unit by
    // unit would swap its halves and leave an invalid pair.
    const QString pair = QString::fromUcs4(U"a\U0001F600b");
    EXPECT_EQ(StringUtils::Reverse(pair), QString::fromUcs4(U"b\U0001F600a"));
}

TEST(FileUtilsText, ReturnMiddleAndDirective)
{
    using namespace FileUtils;
    EXPECT_EQ(returnMiddle(1, "a(bc)d", "(", ")", false), "bc");
    EXPECT_EQ(returnMiddle(1, "a(bc)d", "(", ")", true), "(bc)");
    EXPECT_EQ(returnMiddle(1, "a(bcd", "(", ")", false), "");
    // A start of 0 works like 1.
    EXPECT_EQ(returnMiddle(0, "a(bc)d(ef)", "(", ")", false), "bc");
    // Position 4 is the "c" inside the first pair, so the next "(" is the one at 7 and the result
    // is "ef".
    EXPECT_EQ(returnMiddle(4, "a(bc)d(ef)", "(", ")", false), "ef");
    EXPECT_EQ(returnMiddle(1, "x", "(", ")", false), "");
    EXPECT_EQ(returnMiddle(1, "it said ‘wrod’", "‘", "’", false), "wrod");

    EXPECT_EQ(returnDirective("// OVScript API=\"1.0\"", "API"), "1.0");
    // The key is matched without regard to case, but its value must stand between two double
    // quotes; the next two cases lack one or both and give nothing.
    EXPECT_EQ(returnDirective("// OVScript api=\"1.0\"", "API"), "1.0");
    EXPECT_EQ(returnDirective("// OVScript API=1.0", "API"), "");
    EXPECT_EQ(returnDirective("// OVScript API=\"1.0", "API"), "");
    EXPECT_EQ(returnDirective("// OVScript XAPI=\"2\"", "API"), "2") << "a key's tail matches too";
    EXPECT_EQ(returnDirective("nothing", "API"), "");
}

TEST(FileUtilsText, MatchesExtensionAndSmallHelpers)
{
    using namespace FileUtils;
    EXPECT_TRUE(matchesExtension("Notes.TXT", ".txt .rtf"));
    EXPECT_TRUE(matchesExtension("Notes.rtf", ".txt .rtf"));
    EXPECT_FALSE(matchesExtension("Notes.doc", ".txt .rtf"));
    EXPECT_TRUE(matchesExtension("anything", ".txt  .rtf")) << "two blanks make an empty ending";
    // A trailing blank leaves an empty ending too, and any name ends with the empty text, so such
    // a filter lets everything through.
    EXPECT_TRUE(matchesExtension("anything", ".txt "));
    EXPECT_FALSE(matchesExtension("t", ".txt"));
    EXPECT_EQ(pad("ab", 3), "ababab");
    EXPECT_EQ(pad("ab", 0), "");
    EXPECT_TRUE(FileUtils::contains("Hello World", "WORLD"));
    EXPECT_FALSE(FileUtils::contains("Hello", "x"));
    int v = 4;
    inc(v);
    EXPECT_EQ(v, 5);
}

TEST(TextHelpers, GrabWord)
{
    struct Row {
        const char *text;
        int mark;
        const char *word;
        int position;
    };
    // The mark is an offset from 0 that sits just after the @: in the first row the @ is at 14 and
    // the mark at 15. The word reaches both ways to a blank, a CR or an angle bracket, and
    // position comes back as its start, here 11. Without text on both sides of the @, or with a
    // single letter before it, the word is empty and position keeps the mark.
    const Row rows[] = {
        {"mail me at joe@example.com", 15, "joe@example.com", 11},
        {"joe@example.com", 4, "joe@example.com", 0},
        {"<b>joe@ex.org</b>", 7, "joe@ex.org", 3},
        {"x\rab@cd", 5, "ab@cd", 2},
        {"@example", 1, "", 1},
        {"a@example", 2, "", 2},
        {"joe@", 4, "", 4},
        {"joe@ x", 4, "", 4},
    };
    for (const Row &r : rows) {
        // grabWord changes its second argument, so it gets a copy and the row stays as written.
        int position = r.mark;
        EXPECT_EQ(grabWord(r.text, position), r.word) << r.text;
        EXPECT_EQ(position, r.position) << r.text;
    }
}

TEST(TextHelpers, DividerFieldsStylesNames)
{
    // Another test may have left a different divider text, and the next check needs the launch
    // one.
    setLaunchValues();
    EXPECT_EQ(returnSectionDivider("Notes"), "\r\rSection: Notes\r\r");
    gSectionDividerText = "<NAME>|<R>";
    // Both codes ignore case. The name goes in before <r> is turned into CR, so an <r> inside the
    // name is turned as well: "a<r>b" gives "a", CR, "b".
    EXPECT_EQ(returnSectionDivider("a<r>b"), "a\rb|\r");
    setLaunchValues();

    // nthFieldFast takes the first field off the list it is given, along with the separator, so
    // repeated calls walk through the fields. The last field has no separator after it and leaves
    // the list empty, and an empty list goes on giving empty text.
    QString list = "one\ttwo";
    EXPECT_EQ(nthFieldFast(list, "\t"), "one");
    EXPECT_EQ(list, "two");
    EXPECT_EQ(nthFieldFast(list, "\t"), "two");
    EXPECT_EQ(list, "");
    EXPECT_EQ(nthFieldFast(list, "\t"), "");
    QString multi = "a::b::c";
    EXPECT_EQ(nthFieldFast(multi, "::"), "a");
    EXPECT_EQ(multi, "b::c");

    EXPECT_EQ(spaces(3), "   ");
    EXPECT_EQ(spaces(-3), "");
    EXPECT_EQ(getStyle(0), "");
    EXPECT_EQ(getStyle(8), "");
    EXPECT_EQ(getStyle(7), "B,I,U");
    EXPECT_EQ(getStyle(5), "B,U");
    EXPECT_EQ(getStyle(2 | 16), "I");
    // The first word inside the brackets is dropped, whichever it is, and the rest is the name
    // with its blanks kept.
    EXPECT_EQ(extractSectionName("<insert Chapter One>"), "Chapter One");
    EXPECT_EQ(extractSectionName("<link A>"), "A");
    EXPECT_TRUE(enoughRAM(1 << 30, 10));
}

TEST(TextHelpers, DateAndTimeCodes)
{
    // The clock is held still, so the helper's idea of now and the date built below can't drift
    // apart between calls.
    DateClock::instance().set(Date(2026, 12, 21, 18, 10, 5));
    const Date d(2026, 12, 21, 18, 10, 5);
    EXPECT_EQ(returnDateOrTime(0), d.AbbreviatedDate());
    EXPECT_EQ(returnDateOrTime(1), d.LongDate());
    EXPECT_EQ(returnDateOrTime(2), d.ShortDate());
    EXPECT_EQ(returnDateOrTime(3), d.LongTime());
    EXPECT_EQ(returnDateOrTime(4), d.ShortTime());
    // Guards the two checks above: if both time forms read alike, a mix-up of codes 3 and 4 would
    // go unseen.
    EXPECT_NE(returnDateOrTime(3), returnDateOrTime(4));
    EXPECT_EQ(returnDateOrTime(5), "[Glossary Error: Nested glossaries not allowed.]");
    EXPECT_EQ(returnDateOrTime(-1), "[Glossary Error: Nested glossaries not allowed.]");
    // Without this, later tests in the same run would go on seeing the fixed date.
    DateClock::instance().resume();
}

TEST(TextHelpers, GrayIcon)
{
    // The source is larger than the 16 by 16 result both ways, so the icon is cut from its top
    // left corner, not scaled; pixel 20, 21 set below falls outside it.
    auto source = NewPicture(21, 22, 32);
    ASSERT_TRUE(source);
    source->setPixel(0, 0, Color(0, 0, 0));
    source->setPixel(1, 0, Color(100, 50, 250));
    source->setPixel(2, 0, Color(201, 201, 201));
    source->setPixel(20, 21, Color(0, 0, 0));
    auto gray = MakeGrayIcon(source);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->Width(), 16);
    EXPECT_EQ(gray->Height(), 16);
    EXPECT_EQ(gray->Depth(), 8);
    EXPECT_EQ(gray->Pixel(0, 0), Color(85, 85, 85));
    // Each channel gains 85 and stops at 255: 100 gives 185, 50 gives 135, and 250 would give 335
    // and so becomes 255.
    EXPECT_EQ(gray->Pixel(1, 0), Color(185, 135, 255));
    // This light gray is kept as it is; adding 85 would have turned it white.
    EXPECT_EQ(gray->Pixel(2, 0), Color(201, 201, 201));
    EXPECT_EQ(gray->Pixel(5, 5), Color(255, 255, 255)) << "white stays white";
    EXPECT_EQ(source->Pixel(1, 0), Color(100, 50, 250)) << "the source is not changed";
}

// googletest makes a new fixture object for each test, so each one starts with an empty folder of
// its own, and QTemporaryDir removes it with its content when the object goes.
class FileUtilsFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a folder that was
    // never made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    FolderItem item(const QString &name) { return GetFolderItem(dir.path() + "/" + name); }
    QTemporaryDir dir;
};

TEST_F(FileUtilsFiles, ReadText)
{
    using namespace FileUtils;
    EXPECT_EQ(readText(item("missing.txt")), "");
    EXPECT_EQ(readText(FolderItem()), "");
    // LF, CRLF and a lone CR in one file: each becomes a single CR, and the CRLF must not become
    // two.
    writeBytes(dir.path() + "/lf.txt", "a\nb\r\nc\rd");
    EXPECT_EQ(readText(item("lf.txt")), "a\rb\rc\rd");
    // The lone byte E9 is é in Latin-1 but is not valid UTF-8, so it turns into the replacement
    // character unless the caller names the encoding.
    writeBytes(dir.path() + "/latin1.txt", "caf\xe9 au lait");
    EXPECT_EQ(readText(item("latin1.txt")), QString("caf") + QChar(0xFFFD) + " au lait") << "bytes taken as UTF-8";
    EXPECT_EQ(readText(item("latin1.txt"), Encodings::Latin1), "café au lait");
    EXPECT_EQ(readText(GetFolderItem(dir.path())), "") << "a folder reads empty";
    QFile::link(dir.path() + "/lf.txt", dir.path() + "/alias.txt");
    EXPECT_EQ(readText(item("alias.txt")), "a\rb\rc\rd");
}

TEST_F(FileUtilsFiles, WriteText)
{
    using namespace FileUtils;
    // With Unix line ends asked for, CR becomes LF and an LF already there stays.
    EXPECT_TRUE(writeText(item("out.txt"), "one\rtwo\nthree", std::nullopt, true));
    EXPECT_EQ(readBytes(dir.path() + "/out.txt"), QByteArray("one\ntwo\nthree"));
    EXPECT_EQ(lastError, 0);
    // Without Unix line ends asked for, the desktop's: LF on Linux.
    EXPECT_TRUE(writeText(item("out.txt"), "é\r", Encodings::Latin1, false));
    EXPECT_EQ(readBytes(dir.path() + "/out.txt"), QByteArray("\xe9") + EndOfLine.toLatin1());
    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(writeText(item("no folder/out.txt"), "x"));
    EXPECT_EQ(lastError, -1);
    EXPECT_EQ(lastErrorMessage, "Unknown Exception. File not saved.");
    EXPECT_EQ(readBytes(dir.path() + "/out.txt"), QByteArray("\xe9") + EndOfLine.toLatin1()) << "the old file is untouched";
    EXPECT_FALSE(writeText(FolderItem(), "x"));
    // A good write clears the error left by the failed ones, so lastError always speaks of the
    // latest write here.
    EXPECT_TRUE(writeText(item("out.txt"), "ok"));
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(lastErrorMessage, "");
}

TEST_F(FileUtilsFiles, AWriteThatFailsMidwayKeepsTheOldFile)
{
    using namespace FileUtils;
    writeBytes(dir.path() + "/doc.txt", "old words");
    // Starts as true, so the check below passes only if writeText itself reported the failure.
    bool ok = true;
    {
        // The limit holds just inside this block and is gone before the files are read back. The
        // text is 262144 bytes long, far beyond 4096, so the write breaks off partway.
        FileSizeLimit full(4096);
        ok = writeText(item("doc.txt"), QString(256 * 1024, QLatin1Char('x')));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(lastErrorMessage, "Unknown Exception. File not saved.");
    EXPECT_EQ(readBytes(dir.path() + "/doc.txt"), QByteArray("old words"));
    // Hidden files are listed too, since a leftover temporary file with a leading dot would
    // otherwise go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"})
        << "no temporary file left";

    // Through a link: the file it points to is replaced, the link stays.
    QFile::link(dir.path() + "/doc.txt", dir.path() + "/alias.txt");
    EXPECT_TRUE(writeText(item("alias.txt"), "new words"));
    EXPECT_TRUE(item("alias.txt").IsAlias());
    EXPECT_EQ(readBytes(dir.path() + "/doc.txt"), QByteArray("new words"));
}

TEST_F(FileUtilsFiles, AWriteTheLayerFailsMidwayKeepsTheOldFile)
{
    using namespace FileUtils;
    writeBytes(dir.path() + "/doc.txt", "old words");
    // Here the failure comes from the file layer itself and not from the system, and it must leave
    // the same state: the error set, the old words in place and no extra file.
    ReplacingFile::failNextAfter(3);
    EXPECT_FALSE(writeText(item("doc.txt"), "new words, longer"));
    EXPECT_EQ(lastError, -1);
    EXPECT_EQ(readBytes(dir.path() + "/doc.txt"), QByteArray("old words"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

TEST_F(FileUtilsFiles, WritingIntoAVolumeMemberGoesThroughTheVolume)
{
    using namespace FileUtils;
    // The block lets go of the volume before the file is opened again, so the last check reads
    // what reached the disk and not what the first volume still held in memory.
    FolderItem file = item("box.ov");
    {
        auto volume = file.CreateVirtualVolume();
        ASSERT_TRUE(volume);
        const FolderItem notes = volume->Root().Child("notes.txt");
        EXPECT_TRUE(writeText(notes, "one\rtwo", std::nullopt, true));
        EXPECT_EQ(readText(notes), "one\rtwo");
        EXPECT_TRUE(writeText(notes, "replaced"));
        // Writing the same member twice replaces it; a second entry under that name would make the
        // count 2.
        EXPECT_EQ(volume->Root().Count(), 1);
    }
    auto reopened = file.OpenAsVirtualVolume();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(readText(reopened->Root().Child("notes.txt")), "replaced");
}

TEST_F(FileUtilsFiles, LinesAndFirstLine)
{
    using namespace FileUtils;
    // No value means the file could not be read. An empty file does give a value, a list with one
    // empty line, so callers must keep the two apart.
    EXPECT_FALSE(getLines(item("missing.txt")).has_value());
    writeBytes(dir.path() + "/lines.txt", "a\nb\n");
    // A line end at the very end of the file yields one more, empty, line.
    EXPECT_EQ(getLines(item("lines.txt")).value(), (QStringList{"a", "b", ""}));
    writeBytes(dir.path() + "/empty.txt", "");
    EXPECT_EQ(getLines(item("empty.txt")).value(), QStringList{""});
    writeBytes(dir.path() + "/script.ovs", "// OVScript API=\"1.0\"\r\nrest");
    // The CRLF that ends the line is not part of the result.
    EXPECT_EQ(getFirstLine(item("script.ovs")), "// OVScript API=\"1.0\"");
    EXPECT_EQ(getFirstLine(item("missing.txt")), "");
    EXPECT_EQ(getFirstLine(GetFolderItem(dir.path())), "");
}

TEST_F(FileUtilsFiles, ContentsFilters)
{
    using namespace FileUtils;
    writeBytes(dir.path() + "/a.txt", "");
    writeBytes(dir.path() + "/b.RTF", "");
    writeBytes(dir.path() + "/c.doc", "");
    writeBytes(dir.path() + "/.hidden.txt", "");
    QDir(dir.path()).mkdir("folder");
    // A folder whose name ends like a text file, to show that endings are matched against folders
    // as well as files.
    QDir(dir.path()).mkdir("notes.txt");
    // The names are sorted because the order in which a folder lists its items is not part of what
    // is checked. The list must exist here, as value() throws when there is none.
    auto names = [&](const QString &filter, bool visibleOnly) {
        QStringList out;
        const auto list = contents(GetFolderItem(dir.path()), filter, visibleOnly);
        for (const FolderItem &f : list.value())
            out << f.Name();
        out.sort();
        return out;
    };
    EXPECT_EQ(names(".txt .rtf", true), (QStringList{"a.txt", "b.RTF", "notes.txt"}));
    // The entry #folder# lets in all folders whatever their names, next to the files that match an
    // ending.
    EXPECT_EQ(names(".txt #folder#", true), (QStringList{"a.txt", "folder", "notes.txt"}));
    EXPECT_EQ(names("#folder#", true), (QStringList{"folder", "notes.txt"}));
    EXPECT_EQ(names("", true), (QStringList{"a.txt", "b.RTF", "c.doc", "folder", "notes.txt"}));
    // With visibleOnly off, the name with a leading dot joins the list.
    EXPECT_EQ(names(".txt", false), (QStringList{".hidden.txt", "a.txt", "notes.txt"}));
    EXPECT_FALSE(contents(item("missing"), "", true).has_value());
    EXPECT_FALSE(contents(item("a.txt"), "", true).has_value());
}

TEST_F(FileUtilsFiles, DeleteFolderNeverFollowsLinks)
{
    using namespace FileUtils;
    QDir root(dir.path());
    root.mkpath("tree/sub/deeper");
    root.mkpath("kept");
    writeBytes(dir.path() + "/tree/a.txt", "x");
    writeBytes(dir.path() + "/tree/sub/deeper/b.txt", "x");
    writeBytes(dir.path() + "/kept/precious.txt", "x");
    // Both links lead out of the tree, one to a folder and one to a file at a deeper level.
    // Deleting must remove the links themselves; following either one would destroy precious.txt.
    QFile::link(dir.path() + "/kept", dir.path() + "/tree/link-to-folder");
    QFile::link(dir.path() + "/kept/precious.txt", dir.path() + "/tree/sub/link-to-file");
    deleteFolder(item("tree"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/tree"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/kept/precious.txt"));

    writeBytes(dir.path() + "/single.txt", "x");
    // A plain file is deleted as well, in spite of the method's name.
    deleteFolder(item("single.txt"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/single.txt"));
    // A missing item and a null one are passed over quietly.
    deleteFolder(item("missing"));
    deleteFolder(FolderItem());
}

TEST(FileUtilsApp, NameAndFonts)
{
    const QString name = FileUtils::returnAppName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains("debug"));
    // This check needs DejaVu Sans to be installed on the machine that runs the tests.
    EXPECT_TRUE(FileUtils::fontAvailable("DejaVu Sans"));
    // Blanks around the family name are ignored.
    EXPECT_TRUE(FileUtils::fontAvailable("  DejaVu Sans "));
    EXPECT_FALSE(FileUtils::fontAvailable("No Such Font Family"));
}
