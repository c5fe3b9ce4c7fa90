/*
 * Checks the volume format from single records up to File > Open. A volume is a tar archive of
 * small members, so a typical test saves a known window with writeSample, unpacks it, replaces or
 * removes members, packs the folder again with tar and loads the result. The record helpers at the
 * top build members byte by byte, which allows damage that the program's own writer would not
 * produce. load reports what the loader said and gives no window when the loader closed it. The
 * program tar must be installed for the tests that repack a volume.
 */
#include "LegacyTestSupport.h"

#include "src/legacy_import/VVStylesheets.h"
#include "src/legacy_import/virtual_volume/VVDocument.h"
#include "src/legacy_import/virtual_volume/VVRecords.h"

#include "src/document/records/PrintGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/VirtualVolume.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstring>
#include <limits>

using namespace VVDocument;

namespace {

// Gives the four bytes of the float with the highest first, so 3.0 becomes 40 40 00 00. memcpy
// takes the bit pattern as it is, where a cast would convert the value to an integer.
QByteArray floatBytes(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    QByteArray b(4, 0);
    qToBigEndian(bits, b.data());
    return b;
}

// Negative values come out in two's complement, so -1 is FF FF FF FF; the damage tests use this
// for impossible lengths.
QByteArray be32(qint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// One style-run record.
QByteArray run(bool bold, int size, const QByteArray &font, const QByteArray &text)
{
    // Tests below overwrite fields by their position. Three flag bytes come first, then the size
    // at 3, the colour at 5, the font length as a float at 8 and the font name at 12. The text
    // length follows the name, which puts it at 17 for the five letters of "Times", and the text
    // itself starts at 21.
    QByteArray r;
    r += char(bold);
    r += char(0);
    r += char(0);
    r += char(size >> 8);
    r += char(size & 0xff);
    r += QByteArray("\x10\x20\x30", 3);
    r += floatBytes(float(font.size()));
    r += font;
    r += be32(qint32(text.size()));
    r += text;
    return r;
}

// Lays out a length byte, the name, a content byte of 0 and two four-byte numbers, which is 1 + 0
// + 1 + 4 + 4 = 10 bytes for an empty name. Passing a scroll position adds four more and makes it
// a 1.1 record; std::nullopt leaves it a 1.0 record. The name must fit the single length byte.
QByteArray sectionHead(const QByteArray &name, int selStart, int selLength, std::optional<int> scroll)
{
    QByteArray r;
    r += char(name.size());
    r += name;
    r += char(0);
    r += be32(selStart);
    r += be32(selLength);
    if (scroll)
        r += be32(*scroll);
    return r;
}

// A file that cannot be opened gives an empty array and no failure of its own.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folders on the way and replaces a file that is already there. A failed ASSERT_TRUE
// leaves only this function, and the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// --- The records, from their bytes

TEST(VVRecords, StringMembers)
{
    // The count is a float as well: 40 E0 00 00 is 7.0, for the seven characters of "mac 1.0".
    // Zero is four zero bytes, which is why an empty string is written as exactly those.
    EXPECT_EQ(VVRecords::writeString(QStringLiteral("mac 1.0")), QByteArray::fromHex("40E000006D616320312E30"));
    EXPECT_EQ(VVRecords::writeString(QString()), QByteArray(4, 0));
    struct Case {
        QByteArray bytes;
        bool ok;
        QString text;
    };
    // The count is in bytes, not characters, so the two-byte é in the last row needs a count of 2.
    // NaN deserves its own row because each ordering comparison with it is false, and a plain
    // range check could let it through.
    const Case cases[] = {
        {QByteArray(4, 0), true, QString()},
        {floatBytes(3) + "abc", true, "abc"},
        {floatBytes(2) + "abc", true, "ab"},          // bytes after the count are not read
        {floatBytes(4) + "abc", false, QString()},    // the count runs past the end
        {floatBytes(1e9f) + "abc", false, QString()},
        {floatBytes(-1) + "abc", false, QString()},
        {floatBytes(1.5f) + "abc", false, QString()},
        {floatBytes(std::numeric_limits<float>::quiet_NaN()) + "abc", false, QString()},
        {floatBytes(std::numeric_limits<float>::infinity()), false, QString()},
        {QByteArray("\x40", 1), false, QString()},   // cut inside the count
        {floatBytes(2) + "\xC3\xA9", true, QString::fromUtf8("\xC3\xA9")},
    };
    for (const Case &c : cases) {
        // Filled beforehand so that a failed read is seen to empty the text and not just to leave
        // it alone.
        QString text = QStringLiteral("left over");
        EXPECT_EQ(VVRecords::readString(c.bytes, &text), c.ok) << c.bytes.toHex().constData();
        EXPECT_EQ(text, c.text) << c.bytes.toHex().constData();
    }
}

TEST(VVRecords, SectionsOfBothVersions)
{
    // The same section is read into again and again, so each call also has to clear what the one
    // before left behind. The selStart of 0 expected for "Note" would otherwise still be 7.
    TextClass s;
    // 1.0: ten bytes with an empty name.
    const QByteArray empty10 = sectionHead("", 7, 3, std::nullopt);
    ASSERT_EQ(empty10.size(), 10);
    EXPECT_TRUE(VVRecords::readSection(empty10, false, s));
    EXPECT_EQ(s.name, QString());
    EXPECT_EQ(s.selStart, 7);
    EXPECT_EQ(s.selLength, 3);
    EXPECT_EQ(s.scrollPosition, 0);
    EXPECT_EQ(s.sText->StyleRunCount(), 0);
    // 1.1: fourteen, the last long the scroll position.
    const QByteArray empty11 = sectionHead("", 7, 3, 42);
    ASSERT_EQ(empty11.size(), 14);
    EXPECT_TRUE(VVRecords::readSection(empty11, true, s));
    EXPECT_EQ(s.scrollPosition, 42);
    // The same 14 bytes read as 1.0 take the last long for a damaged run.
    EXPECT_FALSE(VVRecords::readSection(empty11, false, s));
    EXPECT_EQ(s.sText->StyleRunCount(), 0);

    // A content byte other than 0: the name only, whatever follows.
    QByteArray named("\x04Note\x01garbage", 13);
    EXPECT_TRUE(VVRecords::readSection(named, false, s));
    EXPECT_EQ(s.name, "Note");
    EXPECT_EQ(s.selStart, 0);
    EXPECT_TRUE(s.text.isEmpty());

    // Two runs concatenate; the font name length is a float (Geneva: 40 C0 00 00).
    const QByteArray two = sectionHead("Intro", 1, 2, std::nullopt) + run(true, 12, "Geneva", "Hello ")
        + run(false, 9, "Times", "world");
    EXPECT_TRUE(two.contains(QByteArray::fromHex("40C00000") + "Geneva"));
    EXPECT_TRUE(VVRecords::readSection(two, false, s));
    ASSERT_EQ(s.sText->StyleRunCount(), 2);
    EXPECT_EQ(s.text, "Hello world");
    EXPECT_TRUE(s.sText->StyleRun(0).Bold);
    EXPECT_EQ(s.sText->StyleRun(0).Font, "Geneva");
    EXPECT_EQ(s.sText->StyleRun(1).Size, 9);
    EXPECT_EQ(s.sText->StyleRun(1).TextColor, Color(0x10, 0x20, 0x30));

    // Damage in the second run keeps the first.
    struct Damage {
        const char *what;
        QByteArray secondRun;
    };
    QByteArray fractional = run(false, 9, "Times", "x");
    fractional.replace(10, 4, floatBytes(4.5f));
    // Position 17 is the text length: twelve bytes up to the font name plus the five letters of
    // "Times".
    QByteArray negativeText = run(false, 9, "Times", "x");
    negativeText.replace(17, 4, be32(-5));
    QByteArray negativeFont = run(false, 9, "Times", "x");
    negativeFont.replace(8, 4, floatBytes(-5.0f));
    // Each row breaks the second run in one way. left(21) ends the record right after the negative
    // length, so that row has no text bytes left that could hide a wrong step.
    const Damage damages[] = {
        {"cut inside the fixed fields", run(false, 9, "Times", "x").left(5)},
        {"float font length fractional", fractional},
        {"text length negative", negativeText},
        {"text length negative, nothing after it", negativeText.left(21)},
        {"font length negative", negativeFont},
        {"text past the end", run(false, 9, "Times", "world").chopped(2)},
    };
    for (const Damage &d : damages) {
        // A false result does not mean an empty section: the runs read before the damage stay, and
        // callers can still find the text "kept".
        EXPECT_FALSE(VVRecords::readSection(sectionHead("A", 0, 0, std::nullopt) + run(true, 12, "Geneva", "kept")
                                                + d.secondRun,
                                            false, s))
            << d.what;
        EXPECT_EQ(s.text, "kept") << d.what;
        EXPECT_EQ(s.sText->StyleRunCount(), 1) << d.what;
    }
    // A name longer than the member.
    EXPECT_FALSE(VVRecords::readSection(QByteArray("\x09" "abc", 4), false, s));
}

TEST(VVRecords, StylesAndTheirWriter)
{
    styleClass body;
    // A style is two strings, each with a length byte in front: the name, then the tab-separated
    // fields. 24 is the exact length of those fields and must be changed along with them.
    const QByteArray stored = QByteArray("\x04" "Body") + char(24) + "Geneva\t12\t0\t0\t0\tF\tF\tF\t-1";
    EXPECT_TRUE(VVRecords::readStyle(stored, body));
    EXPECT_EQ(body.name, "Body");
    EXPECT_EQ(body.textFont, "Geneva");
    EXPECT_EQ(body.textSize, 12);
    EXPECT_EQ(body.fkey, -1);
    // The comparison is byte for byte, so the writer has to use the same field order, flags and
    // length bytes as the stored form.
    EXPECT_EQ(VVRecords::writeStyle(body), stored);

    styleClass two;
    EXPECT_TRUE(VVRecords::readStyle(QByteArray("\x01X") + char(9) + "Geneva\t12", two));
    EXPECT_EQ(two.textSize, 12);
    // A shortcut that is missing reads as 0, not as the -1 that the full record above stores.
    EXPECT_EQ(two.fkey, 0);
    EXPECT_FALSE(two.bold);

    styleClass cut;
    EXPECT_FALSE(VVRecords::readStyle(QByteArray("\x04" "Bo"), cut));
    // The second length byte promises 30 bytes where 6 follow. The name was complete by then, so
    // it survives the failure.
    EXPECT_FALSE(VVRecords::readStyle(QByteArray("\x01X") + char(30) + "Geneva", cut));
    EXPECT_EQ(cut.name, "X"); // the complete name is kept
}

// --- Whole volumes

class VolumeTest : public LegacyTest {
protected:
    // A document of three sections and two styles, as a window holds it.
    docWindow &sampleDocument()
    {
        docWindow &doc = windowWithSections(3);
        // Start, length and scroll are i, 2i and 10i, so no two of them are equal within a
        // section. Section 2 carries 2, 4 and 20, the numbers a later test looks for.
        for (int i = 1; i <= 3; ++i) {
            TextClass &s = doc.theText[i];
            s.selStart = i;
            s.selLength = 2 * i;
            s.scrollPosition = 10 * i;
            StyledText st;
            StyleRun a;
            a.Font = QStringLiteral("Geneva");
            a.Size = 12;
            a.Bold = true;
            a.Text = QStringLiteral("Part %1 ").arg(i);
            StyleRun b;
            b.Font = QStringLiteral("Times");
            b.Size = 14;
            b.TextColor = Color(200, 10, 20);
            b.Text = QStringLiteral("text \u00e9");
            st.AppendStyleRun(a);
            st.AppendStyleRun(b);
            s.sText = st;
            // The plain text is kept in step with the styled text by hand, since both members are
            // set directly here.
            s.text = st.Text();
        }
        styleClass heading;
        heading.name = QStringLiteral("Heading");
        heading.textFont = QStringLiteral("Helvetica");
        heading.textSize = 18;
        heading.bold = true;
        heading.fkey = 2;
        styleClass body;
        body.name = QStringLiteral("Body");
        body.textFont = QStringLiteral("Geneva");
        body.textSize = 12;
        body.fkey = -1;
        // Entry 0 is the unused one that the list always carries in these tests. Heading stands
        // before Body on purpose: a sort by name swaps them, and the palette test depends on that.
        doc.theStylesheet = {styleClass(), heading, body};
        doc.defaultStyle = QStringLiteral("Body");
        doc.wpText->setBackColor(Color(255, 255, 204));
        HTMLPrefsClass h;
        h.oneFile = true;
        h.generateTOC = true;
        h.lcase = false;
        h.keepFonts = true;
        h.templateName = QStringLiteral("plain.html");
        doc.HTMLPrefs = h;
        doc.theSectionRange = QStringLiteral("S1\tS3");
        docPrintingClass p;
        p.topMargin = 72;
        p.bottomMargin = 72;
        p.leftMargin = 54;
        p.rightMargin = 54;
        p.lineSpacing = 1.5;
        p.sectionsNewPage = true;
        p.useFooter = false;
        p.useHeader = true;
        doc.docPrint = p;
        pSnippetClass header;
        header.fontBold[0] = true;
        header.fontName[0] = QStringLiteral("Geneva");
        header.fontSize[0] = 10;
        header.fontColor[0] = Color(1, 2, 3);
        header.s[0] = QStringLiteral("left\tcentre\tright");
        header.line = true;
        header.lineWeight = 2;
        doc.docHeadFoot[0] = header;
        doc.docHeadFoot[1] = pSnippetClass();
        doc.setLeft(40);
        doc.setTop(60);
        doc.setWidth(700);
        doc.setHeight(500);
        // Row 2 is saved with the window information, and the File > Open test expects to find it
        // selected.
        doc.topicsList->setListIndex(2);
        return doc;
    }

    // The window is closed again after saving, so tests that count documents() see only the
    // windows they open themselves. The format defaults to 1.1; pass 1.0 for sections without a
    // scroll position.
    QString writeSample(const QString &name, const ovFileFormatVV_1p0 &format = ovFileFormatVV_1p1())
    {
        docWindow &doc = sampleDocument();
        EXPECT_EQ(saveDocumentVV(doc, GetFolderItem(path(name)), format), QString());
        doc.dontSave = true;
        doc.Close();
        return path(name);
    }

    // The members of a volume unpacked into a folder of that name.
    QString unpack(const QString &volume, const QString &folder)
    {
        const QString out = path(folder);
        QDir().mkpath(out);
        EXPECT_EQ(QProcess::execute(QStringLiteral("tar"), {"-xf", volume, "-C", out}), 0);
        return out;
    }

    docWindow *load(const QString &file, fileModule::LoadResult *result = nullptr, bool asTemplate = false)
    {
        auto *doc = newWindow<docWindow>();
        doc->Hide();
        // The loader closes the window of a file it refuses, so the pointer may be handed out only
        // if the reference says the window is still open. The result is filled in either case.
        WindowRef<docWindow> ref(doc);
        const fileModule::LoadResult r = loadTheDocumentVV(doc, GetFolderItem(file), asTemplate);
        if (result)
            *result = r;
        return ref.isOpen() ? doc : nullptr;
    }

    // Everything the reader fills, as text, to compare two loads.
    static QString describe(const docWindow &doc)
    {
        QStringList out;
        for (int i = 1; i < doc.theText.size(); ++i) {
            const TextClass &s = doc.theText[i];
            // A section without styled text shows -1 runs, which is different from styled text
            // that has none.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(s.name, s.text).arg(s.selStart).arg(s.selLength)
                       .arg(s.scrollPosition).arg(s.sText ? s.sText->StyleRunCount() : -1);
        }
        for (int i = 1; i < doc.theStylesheet.size(); ++i)
            out << doc.theStylesheet[i].name + QString::number(doc.theStylesheet[i].textSize);
        // docPrint and the header are used without a check, so this works only on a window whose
        // load has filled both.
        out << doc.defaultStyle << doc.theSectionRange << QString::number(doc.docPrint->topMargin)
            << doc.docHeadFoot[0]->s[0] << QString::number(doc.wpText->BackColor().Blue);
        return out.join(u'\n');
    }
};

TEST_F(VolumeTest, OurWriterTarAndBsdtarReadBackTheSame)
{
    const QString ours = writeSample(QStringLiteral("Ours.ov"));
    fileModule::LoadResult result;
    docWindow *fromOurs = load(ours, &result);
    ASSERT_TRUE(fromOurs);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QString expected = describe(*fromOurs);
    // The line reads as text, start, length, scroll and number of runs for section 2. The next one
    // pins the styles in stored order, the default style, the range, the top margin, the header
    // and the blue part of the background.
    EXPECT_TRUE(expected.contains("Part 2 text \u00e9|2|4|20|2"));
    EXPECT_TRUE(expected.contains("Heading18\nBody12\nBody\nS1\tS3\n72\nleft\tcentre\tright\n204"));

    const QString members = unpack(ours, QStringLiteral("members"));
    // Many members, so that a listing by creation order would differ from numeric order.
    for (const QString &tool : {QStringLiteral("tar"), QStringLiteral("bsdtar")}) {
        // A tool that is not installed is reported and passed over, so a green test does not prove
        // that both were tried.
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::printf("%s is not installed: its volume is not tried\n", qPrintable(tool));
            continue;
        }
        const QString made = path(tool + QStringLiteral(".ov"));
        QStringList args = {"-cf", made, "-C", members};
        // GNU tar would otherwise write its own format; pax has to be asked for.
        if (tool == QLatin1String("tar"))
            args.prepend(QStringLiteral("--format=pax"));
        // Listed in reverse name order: the reader must not rely on the archive's order.
        QStringList names = QDir(members).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name | QDir::Reversed);
        for (const QString &n : names) {
            // Files inside a folder are named one by one, because tar given the folder itself
            // would choose their order.
            if (QFileInfo(members + "/" + n).isDir()) {
                QStringList inside = QDir(members + "/" + n).entryList(QDir::Files, QDir::Name | QDir::Reversed);
                for (const QString &m : inside)
                    args << n + "/" + m;
            } else {
                args << n;
            }
        }
        ASSERT_EQ(QProcess::execute(tool, args), 0) << qPrintable(tool);
        docWindow *doc = load(made, &result);
        ASSERT_TRUE(doc) << qPrintable(tool);
        EXPECT_TRUE(result.ok()) << qPrintable(result.message);
        EXPECT_EQ(describe(*doc), expected) << qPrintable(tool);
    }
}

TEST_F(VolumeTest, MembersOfNumberedNamesReadInNumericOrder)
{
    const QString folder = path("tree/section_texts");
    writeFile(path("tree/version.bin"), VVRecords::writeString("mac 1.0"));
    // As text, "10" and "11" sort before "2", so a reader that compares names as strings gives a
    // different order from the expected 1, 2, 3, 10, 11. Each section is named after its number to
    // make the order visible.
    for (int k : {10, 2, 1, 11, 3})
        writeFile(folder + QStringLiteral("/%1.bin").arg(k),
                  sectionHead(QByteArray::number(k), 0, 0, std::nullopt));
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("n.ov"), "-C", path("tree"), "version.bin",
                                        "section_texts/10.bin", "section_texts/2.bin", "section_texts/1.bin",
                                        "section_texts/11.bin", "section_texts/3.bin"}),
              0);
    docWindow *doc = load(path("n.ov"));
    ASSERT_TRUE(doc);
    QStringList names;
    for (int i = 1; i < doc->theText.size(); ++i)
        names << doc->theText[i].name;
    EXPECT_EQ(names, QStringList({"1", "2", "3", "10", "11"}));

    // Any other name keeps the order the volume lists.
    writeFile(path("tree2/section_texts/b.bin"), sectionHead("b", 0, 0, std::nullopt));
    writeFile(path("tree2/section_texts/2.bin"), sectionHead("2", 0, 0, std::nullopt));
    writeFile(path("tree2/version.bin"), VVRecords::writeString("mac 1.0"));
    // The archive lists b before 2, while both a numeric and an alphabetical sort would put 2
    // first. One name that is not a number is enough to keep the archive's order for the whole
    // folder.
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("m.ov"), "-C", path("tree2"), "version.bin",
                                        "section_texts/b.bin", "section_texts/2.bin"}),
              0);
    doc = load(path("m.ov"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->theText.size(), 3);
    EXPECT_EQ(doc->theText[1].name, "b");
}

TEST_F(VolumeTest, VersionSelectionAndMissingMembers)
{
    // The base is a 1.0 volume, so its section records have no scroll field and agree with the
    // version texts that are accepted below.
    const QString members = unpack(writeSample(QStringLiteral("Base.ov"), ovFileFormatVV_1p0()), "base");
    struct Case {
        const char *version; // nullptr: no version member
        fileModule::LoadFailure failure;
        int scroll;          // of section 1 when it loads
    };
    // The second word decides. The platform in front and extra words behind it do not matter, but
    // "mac" alone has no second word and is refused, just like a volume without the member.
    const Case cases[] = {
        {"mac 1.0", fileModule::LoadFailure::None, 0},
        {"win 1.0 extra words", fileModule::LoadFailure::None, 0},
        {"mac 1.2", fileModule::LoadFailure::Refused, 0},
        {"mac", fileModule::LoadFailure::Refused, 0},
        {nullptr, fileModule::LoadFailure::Refused, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Removed in each pass, so the row with nullptr really has no version member and not the
        // one from the row before.
        QFile::remove(members + "/version.bin");
        if (c.version)
            writeFile(members + "/version.bin", VVRecords::writeString(QString::fromLatin1(c.version)));
        const QString file = path(QStringLiteral("v%1.ov").arg(++n));
        // Packing "." stores the members with a leading "./", as in "./version.bin", and the
        // reader has to find them under that name too.
        ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", file, "-C", members, "."}), 0);
        fileModule::LoadResult result;
        docWindow *doc = load(file, &result);
        EXPECT_EQ(result.failure, c.failure) << (c.version ? c.version : "none");
        if (c.failure == fileModule::LoadFailure::None) {
            ASSERT_TRUE(doc);
            // The sample had a scroll position of 10, but a 1.0 record does not store it, so 0
            // comes back.
            EXPECT_EQ(doc->theText[1].scrollPosition, c.scroll);
        } else {
            EXPECT_EQ(result.message, "Error: Unknown Orvella VV file version.");
            EXPECT_FALSE(doc); // the loader closed it
        }
    }

    // Several string members missing: the load runs to its end and names the last one read.
    writeFile(members + "/version.bin", VVRecords::writeString("mac 1.0"));
    QFile::remove(members + "/htmlexportprefs.bin");
    QFile::remove(members + "/windowinfo.bin");
    QFile::remove(members + "/footerinfo.bin");
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("missing.ov"), "-C", members, "."}), 0);
    fileModule::LoadResult result;
    docWindow *doc = load(path("missing.ov"), &result);
    EXPECT_EQ(result.message, "Nilfile error: footerinfo.bin");
    // A missing member is reported and the window stays open, unlike a refused version, which
    // closes it.
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->theText.size(), 4);               // read to the end
    EXPECT_TRUE(doc->HTMLPrefs->oneFile);            // the empty member's defaults
    EXPECT_TRUE(doc->HTMLPrefs->lcase);
    EXPECT_EQ(doc->docHeadFoot[1], PrintGlobals::gPrintHeadFoot[1]);
}

TEST_F(VolumeTest, SettingsMembers)
{
    const QString members = unpack(writeSample(QStringLiteral("Base.ov")), "base");
    // Replaces one settings member in the unpacked folder; nothing reaches a volume until tar is
    // run again.
    auto put = [&](const char *name, const QString &text) {
        writeFile(members + "/" + name, VVRecords::writeString(text));
    };
    // Flags only where on (the older writer's form) read as stored.
    put("printingprefs.bin", "72\t72\t54\t54\t0\t1.5\tT\tT\tT");
    // Two fields in one member: the state hides the toolbar, and the number after it is the canvas
    // view, checked separately below.
    put("buttonbarstate.bin", "OFF\t1");
    put("textbackgroundcolor.bin", "255 0 0");
    put("windowinfo.bin", "11\t22\t640\t480\t150\t7");
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("s.ov"), "-C", members, "."}), 0);

    fileModule::defaultListIndex = 2;
    fileModule::LoadResult result;
    docWindow *doc = load(path("s.ov"), &result);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(result.ok()) << qPrintable(result.message);
    EXPECT_TRUE(doc->docPrint->sectionsNewPage && doc->docPrint->useFooter && doc->docPrint->useHeader);
    EXPECT_DOUBLE_EQ(doc->docPrint->lineSpacing, 1.5);
    EXPECT_EQ(doc->docPrint->leftMargin, 54);
    EXPECT_FALSE(doc->gToolbar);
    EXPECT_EQ(doc->toolbarCanvasView(), 1);
    EXPECT_EQ(doc->wpText->BackColor(), Color(255, 0, 0));
    EXPECT_EQ(doc->Left(), 11);
    EXPECT_EQ(doc->Width(), 640);
    EXPECT_EQ(doc->oldColumn, 150);
    EXPECT_EQ(fileModule::defaultListIndex, 2); // row 7 held within the three rows

    // As a template the window stays where it was made, and takes the rest.
    auto *made = newWindow<docWindow>();
    made->Hide();
    const int left = made->Left(), top = made->Top();
    ASSERT_TRUE(loadTheDocumentVV(made, GetFolderItem(path("s.ov")), true).ok());
    EXPECT_EQ(made->Left(), left);
    EXPECT_EQ(made->Top(), top);
    // Only the position is kept: the size of 640 still comes from the file, although both are
    // stored in the same member.
    EXPECT_EQ(made->Width(), 640);

    // The header read back from our writer equals what was written.
    EXPECT_EQ(doc->docHeadFoot[0]->s[0], "left\tcentre\tright");
    EXPECT_TRUE(doc->docHeadFoot[0]->line);
    EXPECT_EQ(doc->docHeadFoot[0]->lineWeight, 2);
    EXPECT_EQ(doc->docHeadFoot[0]->fontColor[0], Color(1, 2, 3));
}

TEST_F(VolumeTest, StylesFallbackAndDefaultStyle)
{
    const QString members = unpack(writeSample(QStringLiteral("Base.ov")), "base");
    // The folder itself goes, not just its content. The load must still count as a success, with
    // Normal as the only style.
    QDir(members + "/stylefolder").removeRecursively();
    QFile::remove(members + "/defaultstyle.bin");
    // Four zero bytes are an empty string, so the member is there to be read and holds no name.
    // That gives "Normal" without the error that a missing member would cause.
    writeFile(members + "/defaultstyle.bin", QByteArray(4, 0));
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("s.ov"), "-C", members, "."}), 0);
    fileModule::LoadResult result;
    docWindow *doc = load(path("s.ov"), &result);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(result.ok());
    ASSERT_EQ(doc->theStylesheet.size(), 2);
    EXPECT_EQ(doc->theStylesheet[1], newNormalStyle());
    EXPECT_EQ(doc->defaultStyle, "Normal");

    // With the palette open the styles are sorted and the document becomes the current one.
    GlobalsModule::gStylePaletteOpen = true;
    docWindow *sorted = load(writeSample(QStringLiteral("Sorted.ov")));
    GlobalsModule::gStylePaletteOpen = false;
    ASSERT_TRUE(sorted);
    EXPECT_EQ(sorted->theStylesheet[1].name, "Body");
    EXPECT_EQ(sorted->theStylesheet[2].name, "Heading");
    EXPECT_EQ(sorted->defaultStyle, "Body");
}

TEST_F(VolumeTest, ImportMakesNamesUniqueAgainstTheTarget)
{
    const QString members = unpack(writeSample(QStringLiteral("Base.ov")), "base");
    // Two styles named Body in one volume.
    writeFile(members + "/stylefolder/1.bin", VVRecords::writeStyle([] {
                  styleClass s;
                  s.name = "Body";
                  return s;
              }()));
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("i.ov"), "-C", members, "."}), 0);
    docWindow &target = windowWithSections(1);
    styleClass a, b;
    // Names clash without regard to case. The first Body meets "BODY", then "Body 1" meets "body
    // 1", so it becomes "Body 2"; the second goes one further to "Body 3", since the import also
    // counts what it has just added.
    a.name = "BODY";
    b.name = "body 1";
    target.theStylesheet = {styleClass(), a, b};
    FolderItem file = GetFolderItem(path("i.ov"));
    EXPECT_EQ(fileModule::importStylesheets(target, file), QString());
    QStringList names;
    for (const styleClass &s : target.theStylesheet.mid(1))
        names << s.name;
    EXPECT_EQ(names, QStringList({"BODY", "body 1", "Body 2", "Body 3"}));

    QDir(members + "/stylefolder").removeRecursively();
    // Put back empty, so the volume has a style folder with nothing in it. The import reports that
    // to the user, where a load quietly falls back to Normal.
    QDir().mkpath(members + "/stylefolder");
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("e.ov"), "-C", members, "."}), 0);
    FolderItem empty = GetFolderItem(path("e.ov"));
    EXPECT_EQ(fileModule::importStylesheets(target, empty), "Sorry, there are no styles defined in this document.");
    writeFile(path("not.ov"), "plain text, not a volume");
    FolderItem notVolume = GetFolderItem(path("not.ov"));
    EXPECT_EQ(fileModule::importStylesheets(target, notVolume), "Error: Couldn't open VV file. (-36)");
    // Entry 0, the two styles of the target and the two imported ones: the failed imports added
    // nothing.
    EXPECT_EQ(target.theStylesheet.size(), 5);
}

TEST_F(VolumeTest, OpensFromFileOpenAndAsTemplateLeavingTheFileAlone)
{
    const QString file = writeSample(QStringLiteral("Novel.ov"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time is set while the file is open, and the permissions are taken away only afterwards,
    // because a read-only file could not be opened this way.
    f.setFileTime(QDateTime(QDate(2001, 5, 4), QTime(3, 2, 1)), QFileDevice::FileModificationTime);
    f.close();
    // Read-only: it still opens (and as a template too).
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = fileBytes(file);
    const QDateTime date = QFileInfo(file).lastModified();

    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    // The window is not attached to the volume it was read from.
    EXPECT_FALSE(doc->document);
    EXPECT_EQ(doc->theText.size(), 4);
    EXPECT_EQ(doc->topicsList->ListIndex(), 2);
    EXPECT_FALSE(doc->theTextHasChanged);

    // The first window stays open, so the count goes to two, and the template is read from the
    // same read-only file.
    application->openTemplate(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 2);
    EXPECT_EQ(beepCount(), 0);

    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(QFileInfo(file).lastModified(), date);

    // A file that is no volume: one message, no window.
    writeFile(path("Bad.ov"), "not a volume");
    TestResponder responder;
    responder.press("OK");
    application->openFile(GetFolderItem(path("Bad.ov")));
    // Reading stops before a window is left behind: the count of two below is still the windows
    // opened earlier.
    EXPECT_EQ(responder.messages(), QStringList({"Error: Couldn't open VV file. (-36)"}));
    EXPECT_EQ(documents().size(), 2);
}

// A section record whose run gives a negative text length is damage, found through File > Open:
// the message names the member and no window opens.
TEST_F(VolumeTest, ANegativeTextLengthIsADamagedMember)
{
    const QString members = unpack(writeSample(QStringLiteral("Base.ov"), ovFileFormatVV_1p0()), "base");
    // With an empty text the length is the last field, and position 17 is again where it starts
    // for "Times".
    QByteArray bad = run(false, 9, "Times", "");
    bad.replace(17, 4, be32(-1));
    // The first run is sound and would be kept by the record reader, but File > Open does not
    // settle for part of a section and opens nothing.
    writeFile(members + "/section_texts/2.bin",
              sectionHead("Two", 0, 0, std::nullopt) + run(true, 12, "Geneva", "kept") + bad);
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("neg.ov"), "-C", members, "."}), 0);

    TestResponder responder;
    responder.press("OK");
    application->openFile(GetFolderItem(path("neg.ov")));
    EXPECT_EQ(responder.messages(), QStringList({"Damaged member: section_texts/2.bin"}));
    EXPECT_TRUE(documents().isEmpty());
}

// "OFF" in any letter case hides the toolbar; anything else shows it.
TEST_F(VolumeTest, ToolbarStateIsReadIgnoringLetterCase)
{
    const QString members = unpack(writeSample(QStringLiteral("Base.ov")), "base");
    struct Case {
        const char *stored;
        bool shown;
    };
    int n = 0;
    // The whole first field is compared, so "offline" does not count as off although it begins
    // with the same letters. The number after the tab has no say in it.
    for (const Case &c : {Case{"OFF\t0", false}, Case{"off\t0", false}, Case{"Off\t1", false}, Case{"ON\t0", true},
                          Case{"offline\t0", true}}) {
        SCOPED_TRACE(c.stored);
        writeFile(members + "/buttonbarstate.bin", VVRecords::writeString(QString::fromLatin1(c.stored)));
        const QString file = path(QStringLiteral("bar%1.ov").arg(++n));
        ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", file, "-C", members, "."}), 0);
        // The window of the pass before has to go, or the count of one below would fail from the
        // second row on.
        closeEveryWindowUnsaved();
        application->openFile(GetFolderItem(file));
        ASSERT_EQ(documents().size(), 1);
        EXPECT_EQ(documents().first()->gToolbar, c.shown);
    }
}

// Control codes in a style's name or font, the default style's name, the page-setup text or a
// section name are cleaned as the volume is read, so the window saves; a name left empty takes a
// free name.
TEST_F(VolumeTest, ControlCodesInStoredFieldsAreCleanedSoTheDocumentSaves)
{
    // Set here because the section whose name is cleaned away takes its new name from this
    // setting.
    GlobalsModule::gDefaultSectionName = QStringLiteral("Untitled");
    const QString nul(QChar(0));
    const QString members = unpack(writeSample(QStringLiteral("Base.ov")), "base");
    styleClass style;
    style.name = "Bo" + nul + "dy";
    style.textFont = "Gen" + nul + "eva";
    style.textSize = 13;
    writeFile(members + "/stylefolder/1.bin", VVRecords::writeStyle(style));
    // The same code sits in the style's own name. Both must be cleaned alike, or the default style
    // would no longer match any style.
    writeFile(members + "/defaultstyle.bin", VVRecords::writeString("Bo" + nul + "dy"));
    writeFile(members + "/pagesetupsettings.bin", VVRecords::writeString("set" + nul + "up"));
    TextClass section;
    // Nothing but control codes, so cleaning leaves an empty name, and the section is expected to
    // become "Untitled".
    section.name = nul + QStringLiteral("\x01");
    section.sText = StyledText();
    // true writes the 1.1 form with a scroll position, which has to match the version of the base
    // volume.
    writeFile(members + "/section_texts/1.bin", VVRecords::writeSection(section, true));
    ASSERT_EQ(QProcess::execute("tar", {"--format=pax", "-cf", path("codes.ov"), "-C", members, "."}), 0);

    application->openFile(GetFolderItem(path("codes.ov")));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->theStylesheet.value(1).name, "Body");
    EXPECT_EQ(doc->theStylesheet.value(1).textFont, "Geneva");
    EXPECT_EQ(doc->defaultStyle, "Body");
    EXPECT_EQ(GlobalsModule::gPrinterSettings, "setup");
    EXPECT_EQ(doc->theText[1].name, "Untitled");
    // The list row is checked as well, since it holds its own copy of the name that the user sees.
    EXPECT_EQ(doc->topicsList->List(0), "Untitled");

    TestResponder responder;
    responder.choosePath(path("Codes.ovx"));
    doc->_FileSaveAs_Action();
    EXPECT_EQ(responder.messages(), QStringList{""}) << "the save dialog alone";
    // Saving is the real point of the cleaning: a code left in any of the fields is expected to
    // show up here as an error.
    EXPECT_EQ(doc->theError, QString());
    EXPECT_GT(QFileInfo(path("Codes.ovx")).size(), 0);

    // The stylesheet import cleans the same way.
    docWindow &target = windowWithSections(1);
    FolderItem file = GetFolderItem(path("codes.ov"));
    const qsizetype before = target.theStylesheet.size();
    EXPECT_EQ(fileModule::importStylesheets(target, file), QString());
    // Two styles arrive: the cleaned one from member 1 and the ordinary Body from member 2.
    ASSERT_EQ(target.theStylesheet.size(), before + 2);
    const styleClass &imported = target.theStylesheet[before];
    // Only the beginning is compared, because the import may add a number to keep names unique.
    // The size of 13 below tells this style from the other Body, which has 12.
    EXPECT_TRUE(imported.name.startsWith("Body")) << qPrintable(imported.name);
    EXPECT_FALSE(imported.name.contains(QChar(0)));
    EXPECT_EQ(imported.textFont, "Geneva");
    EXPECT_EQ(imported.textSize, 13);
}
