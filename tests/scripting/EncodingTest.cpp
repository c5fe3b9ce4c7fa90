/*
 * Checks how the bytes of a script file become text. GuessEncoding is tried on hand-made byte
 * strings, and its guess also covers the byte order, returned through its second argument.
 * decodeScript then has to give one and the same text for fixture files in several encodings, and
 * decodeScriptStart must agree with it on a beginning cut off at varying places. The uchardet
 * program, where installed, gives a second opinion on three of the fixtures.
 */
#include "src/scripting/ScriptEncoding.h"

#include "platform/core/TextEncoding.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace ScriptEncoding;
using namespace Encodings;

namespace {

// Taking ints lets the tables write bytes above 0x7F without a cast each, and zero bytes are kept,
// where a plain C string would end at the first one.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(ORVELLA_FIXTURES "/script_encodings/") + QLatin1String(name));
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A missing file is reported by name and the test goes on with an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

} // namespace

TEST(ScriptEncoding, GuessTable)
{
    // Swapping depends on the machine: FF FE marks little-endian text, which needs a swap only on
    // a big-endian machine, so its expected value is big, and that of FE FF is !big.
    const bool big = machineIsBigEndian();
    struct Case {
        const char *name;
        QByteArray bytes;
        Guess guess;
        int swap; // -1 untouched, else the value swapBytes must get
    };
    // Several rows fix which rule wins. FF FE 00 00 is UCS4 although it also starts with the
    // UTF-16 mark, while FF FE 00 is too short for that. 41 00 42 00 has no byte above 0x7F and
    // counts as ASCII before its zeros are considered. In the row with one byte not zero, the
    // final 0x20 breaks the pattern of zeros.
    const Case cases[] = {
        {"empty", {}, Guess::ASCII, -1},
        {"FF FE alone", bytesOf({0xFF, 0xFE}), Guess::UTF16, big},
        {"FF FE 00 00", bytesOf({0xFF, 0xFE, 0, 0}), Guess::UCS4, big},
        {"FF FE 00", bytesOf({0xFF, 0xFE, 0}), Guess::UTF16, big},
        {"FE FF", bytesOf({0xFE, 0xFF, 0, 0x41}), Guess::UTF16, !big},
        {"00 00 FE FF", bytesOf({0, 0, 0xFE, 0xFF}), Guess::UCS4, !big},
        {"BOM then bad UTF-8", bytesOf({0xEF, 0xBB, 0xBF, 0xC0, 0x80}), Guess::UTF8, -1},
        {"ASCII UTF-16", bytesOf({0x41, 0, 0x42, 0}), Guess::ASCII, -1},
        {"00 E9 00 41", bytesOf({0, 0xE9, 0, 0x41}), Guess::UTF16, !big},
        {"E9 00 41 00", bytesOf({0xE9, 0, 0x41, 0}), Guess::UTF16, big},
        {"odd length even zeros", bytesOf({0, 0xE9, 0, 0x41, 0}), Guess::UTF16, !big},
        {"one byte not zero", bytesOf({0xE9, 0, 0x41, 0, 0x42, 0x20}), Guess::SystemDefault, -1},
        {"C3 A9", bytesOf({0xC3, 0xA9}), Guess::UTF8, -1},
        {"C3 cut", bytesOf({0x41, 0xC3}), Guess::SystemDefault, -1},
        {"overlong C0 80", bytesOf({0xC0, 0x80}), Guess::SystemDefault, -1},
        {"overlong E0 80 80", bytesOf({0xE0, 0x80, 0x80}), Guess::SystemDefault, -1},
        {"F5", bytesOf({0xF5, 0x80, 0x80, 0x80}), Guess::SystemDefault, -1},
        {"F4 90 beyond U+10FFFF", bytesOf({0xF4, 0x90, 0x80, 0x80}), Guess::SystemDefault, -1},
        {"F0 9F 98 80", bytesOf({0xF0, 0x9F, 0x98, 0x80}), Guess::UTF8, -1},
        {"cut four-byte", bytesOf({0xF0, 0x9F, 0x98}), Guess::SystemDefault, -1},
        {"encoded surrogate", bytesOf({0xED, 0xA0, 0x80}), Guess::UTF8, -1},
        {"Latin-1", bytesOf({0x63, 0x61, 0x66, 0xE9}), Guess::SystemDefault, -1},
    };
    for (const Case &c : cases) {
        // Both starting values are tried, since with one alone a swap left untouched would look
        // the same as a swap set to that value.
        for (bool start : {false, true}) {
            bool swap = start;
            EXPECT_EQ(GuessEncoding(c.bytes, swap), c.guess) << c.name;
            EXPECT_EQ(swap, c.swap < 0 ? start : bool(c.swap)) << c.name;
        }
    }
}

TEST(ScriptEncoding, FixturesFromIconvDecodeToTheSameText)
{
    const QString full = QString::fromUtf8(fixture("utf8.ovs"));
    const QString latin = QString::fromUtf8(fixture("latin-utf8.ovs"));
    ASSERT_TRUE(full.contains(QChar(0x20AC)));
    const struct { const char *file; Guess guess; const QString &text; } cases[] = {
        {"utf8.ovs", Guess::UTF8, full},
        {"utf8-bom.ovs", Guess::UTF8, full},
        {"utf-16.ovs", Guess::UTF16, full},
        {"utf-32.ovs", Guess::UCS4, full},
        {"latin-utf-16le.ovs", Guess::UTF16, latin},
        {"latin-utf-16be.ovs", Guess::UTF16, latin},
        {"windows-1252.ovs", Guess::SystemDefault, full},
        // Without a mark, a character beyond U+00FF leaves a non-zero byte, so the zero-byte rule
        // does not take the text, and it is no UTF-8 either.
        {"utf-16le.ovs", Guess::SystemDefault, full},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = fixture(c.file);
        bool swap = false;
        EXPECT_EQ(GuessEncoding(bytes, swap), c.guess) << c.file;
        // A SystemDefault guess is decoded only for the windows-1252 file. The unmarked utf-16le
        // file gets that guess too, but its bytes are not in that encoding, so its text is not
        // compared.
        if (c.guess != Guess::SystemDefault || QLatin1String(c.file) == QLatin1String("windows-1252.ovs")) {
            EXPECT_EQ(decodeScript(bytes), c.text) << c.file;
        }
    }
    EXPECT_FALSE(decodeScript(fixture("utf-16.ovs")).startsWith(QChar(0xFEFF))) << "the mark is dropped";
    // Big-endian UTF-32: the mark, then 00000041 and 0001F600. The second lies beyond U+FFFF and
    // becomes a surrogate pair in the QString.
    EXPECT_EQ(decodeScript(bytesOf({0, 0, 0xFE, 0xFF, 0, 0, 0, 0x41, 0, 1, 0xF6, 0})), QString::fromUcs4(U"A\U0001F600"));
    EXPECT_EQ(decodeScript(bytesOf({0x41, 0x0D, 0x0A, 0x42, 0x0D})), "A\r\nB\r") << "line ends are kept";
}

TEST(ScriptEncoding, AgreesWithUchardetOnMarkedAndUtf8Texts)
{
    const QString uchardet = QStandardPaths::findExecutable("uchardet");
    if (uchardet.isEmpty()) {
        GTEST_SKIP() << "uchardet is not installed";
    }
    const struct { const char *file; const char *answer; } cases[] = {
        {"utf8.ovs", "UTF-8"}, {"utf-16.ovs", "UTF-16"}, {"utf-32.ovs", "UTF-32"},
    };
    for (const auto &c : cases) {
        QProcess p;
        p.start(uchardet, {QStringLiteral(ORVELLA_FIXTURES "/script_encodings/") + QLatin1String(c.file)});
        ASSERT_TRUE(p.waitForFinished(10000));
        // Upper case and a prefix match let an answer such as utf-16le pass for UTF-16.
        const QString said = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toUpper();
        EXPECT_TRUE(said.startsWith(QLatin1String(c.answer))) << c.file << ": " << said.toStdString();
    }
}

// The first bytes of a longer script, cut anywhere: detected as the whole script would be, and
// the line the cut runs through left out.
TEST(ScriptEncoding, TheStartOfAScriptDecodesAsTheWholeDoes)
{
    const QString text = QString::fromUtf8("// caf\u00e9 \u20ac\n// na\u00efve \U0001F600\nPrint 1\n");
    const struct { const char *name; QByteArray bytes; } encodings[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 with a mark", QByteArray("\xFF\xFE", 2) + UTF16LE.encode(text)},
        {"UTF-16BE with a mark", QByteArray("\xFE\xFF", 2) + UTF16BE.encode(text)},
    };
    for (const auto &e : encodings) {
        // UTF-16 is cut only between two-byte units, though a cut may still split the surrogate
        // pair of U+1F600. UTF-8 is cut at every byte, so also inside a character.
        const int unit = QByteArray(e.name).startsWith("UTF-16") ? 2 : 1;
        for (qsizetype cut = 8; cut < e.bytes.size(); cut += unit) {
            SCOPED_TRACE(std::string(e.name) + " cut at " + std::to_string(cut));
            const QString start = decodeScriptStart(e.bytes.left(cut));
            EXPECT_TRUE(decodeScript(e.bytes).startsWith(start)) << start.toStdString();
            EXPECT_TRUE(start.isEmpty() || start.endsWith('\n') || !start.contains('\n'));
            // The last two cuts lose the final line end, or that and the 1 before it. Either way
            // the third line is incomplete, and exactly the first two must remain.
            if (cut >= e.bytes.size() - 2 * unit) {
                EXPECT_EQ(start, text.section('\n', 0, 1) + "\n");
            }
        }
    }
}
