#include "EngineTestSupport.h"

#include "src/code_editor_engine/text/MemoryBlockStorageWide.h"

#include "platform/core/RuntimeException.h"
#include "platform/testing/Growth.h"

#include <random>

namespace {

// Counts the storages a buffer makes, to see growth, shrinking and scratch copies.
class CountingBuffer : public GapBuffer {
public:
    mutable int made = 0;

protected:
    std::unique_ptr<IBufferStorage> getBufferStorage(int size) const override
    {
        ++made;
        return GapBuffer::getBufferStorage(size);
    }
};

QString outOfBoundsMessage(const std::function<void()> &f)
{
    try {
        f();
    } catch (const OutOfBoundsException &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

} // namespace

TEST(GapBuffer, NewBufferIsEmptyAndReadsHarmlessly)
{
    GapBuffer b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_TRUE(b.getText(0, 5).empty());
    EXPECT_TRUE(b.getCharAt(0).empty());
    EXPECT_TRUE(b.getCharAt(-1).empty());
    EXPECT_FALSE(b.remove(0, 1));
    EXPECT_EQ(b.Stats(), QStringLiteral("buffer physical: 0, logical: 0, gap: 0, lastOp µs: 0"));
}

TEST(GapBuffer, GapGrowsAndShrinksByItsSteps)
{
    GapBuffer b;
    b.insert(0, U("abcde"));
    EXPECT_EQ(b.Capacity(), 256);
    EXPECT_EQ(b.GapLength(), 251);
    EXPECT_EQ(b.Stats(), QStringLiteral("buffer physical: 256, logical: 5, gap: 251, lastOp µs: 0"));

    b.setText(U("hello world"));
    EXPECT_EQ(b.Capacity(), 11);
    EXPECT_EQ(b.GapLength(), 0);
    b.insert(11, U("!"));
    EXPECT_EQ(b.Capacity(), 267);
    EXPECT_EQ(b.Length(), 12);
    EXPECT_EQ(b.GapLength(), 255);
    EXPECT_EQ(Q(b.getText(0, 12)), QStringLiteral("hello world!"));

    // A removal that leaves the gap most of the capacity gives it back, down to half the text.
    b.setText(std::u32string(10000, U'x'));
    b.remove(0, 9000);
    EXPECT_EQ(b.Capacity(), 15000); // grown by half the capacity first, then the removed run
    EXPECT_EQ(b.GapLength(), 14000);
    b.insert(0, U("0123456789"));
    EXPECT_EQ(b.Capacity(), 1500);
    EXPECT_EQ(b.GapLength(), 490);
    EXPECT_EQ(Q(b.getText(0, 12)), QStringLiteral("0123456789xx"));

    // A gap above the step that is not most of the capacity stays as it is.
    b.setText(std::u32string(1000, U'x'));
    b.remove(300, 300);
    const int capacity = b.Capacity();
    b.insert(300, U("0123456789"));
    EXPECT_EQ(b.Capacity(), capacity);
}

TEST(GapBuffer, ALongTextSetLeavesRoomForTheKeysAfterIt)
{
    // A long text set in one piece keeps room after it: the keys typed at its end (the first
    // among them) copy none of it again, and the text reads back whole.
    CountingBuffer b;
    const QString text(200000, QChar(u'w'));
    b.setText(text);
    const int made = b.made;
    for (int i = 0; i < 1000; ++i)
        b.insert(b.Length(), U"x");
    EXPECT_EQ(b.made, made);
    EXPECT_EQ(b.Length(), 201000);
    EXPECT_EQ(b.getText(199999, 3), U"wxx");
    // A short text is given no room it would not need.
    b.setText(QStringLiteral("short"));
    EXPECT_EQ(b.Capacity(), 5);
}

TEST(GapBuffer, GapLimitsAreStrict)
{
    CountingBuffer b;
    b.insert(0, std::u32string(1, U'a')); // gap 255
    const int afterFirst = b.made;
    b.insert(1, U"b"); // gap 254: no new storage
    EXPECT_EQ(b.made, afterFirst);

    // Fill the gap down to 31, then one more character grows it back to 256.
    b.insert(2, std::u32string(254 - 31, U'c'));
    ASSERT_EQ(b.GapLength(), 31);
    const int before = b.made;
    b.insert(b.Length(), U"d");
    EXPECT_EQ(b.made, before + 1);
    EXPECT_EQ(b.GapLength(), 255);

    // Exactly 256: neither grows nor shrinks.
    GapBuffer c;
    c.insert(0, U"");
    ASSERT_EQ(c.GapLength(), 256);
    const int cap = c.Capacity();
    c.insert(0, U"y");
    EXPECT_EQ(c.Capacity(), cap);
    EXPECT_EQ(c.GapLength(), 255);
}

TEST(GapBuffer, TypingGrowsTheGapByHalfTheCapacity)
{
    CountingBuffer b;
    int last = 0;
    int growths = 0;
    for (int i = 0; i < 100000; ++i) {
        b.insert(b.Length(), U"x");
        if (b.Capacity() != last) {
            if (last > 0) {
                EXPECT_GE(b.Capacity() - last, last / 2) << "at " << i;
            }
            last = b.Capacity();
            ++growths;
        }
    }
    // 256, then x1.5 each time: about 15 storages for 100,000 characters, not 400 of a fixed step.
    EXPECT_LE(b.made, 20);
    EXPECT_EQ(b.made, growths + 1); // and the empty storage made first
    EXPECT_EQ(b.getText(0, b.Length()), std::u32string(100000, U'x'));
}

TEST(GapBuffer, RandomEditsKeepTheTextOfAPlainString)
{
    // Large removals and inserts at random places cross every growth and shrink rule.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng); };
    GapBuffer b;
    std::u32string model;
    for (int step = 0; step < 4000; ++step) {
        const int offset = pick(int(model.size()) + 1);
        const int kind = pick(10);
        if (kind < 2) {
            const int length = pick(int(model.size()) - offset + 1);
            EXPECT_EQ(b.remove(offset, length), !model.empty());
            if (!model.empty())
                model.erase(size_t(offset), size_t(length));
        } else {
            const int length = kind < 4 ? pick(8) : 0;
            const std::u32string text(size_t(pick(kind == 9 ? 3000 : 4) + 1), char32_t(U'a' + step % 26));
            b.replace(offset, length, text);
            model.replace(size_t(offset), size_t(std::min<int>(length, int(model.size()) - offset)), text);
        }
        ASSERT_EQ(b.Length(), int(model.size())) << "step " << step;
        ASSERT_GE(b.GapLength(), 0);
        if (step % 97 == 0) {
            ASSERT_EQ(b.getText(0, b.Length()), model) << "step " << step;
        }
    }
    EXPECT_EQ(b.getText(0, b.Length()), model);
}

TEST(GapBuffer, TypingTakesTimeInProportionToTheText)
{
    auto type = [](int n) {
        GapBuffer buffer;
        LineManager lines(buffer, 4);
        lines.setText(std::u32string());
        const std::u32string one = U"x", eol = U"\n";
        for (int i = 0; i < n; ++i) {
            const std::u32string &c = i % 40 == 39 ? eol : one;
            const int at = buffer.Length();
            buffer.insert(at, c);
            lines.insert(at, c);
        }
        ASSERT_EQ(buffer.Length(), n);
    };
    EXPECT_LT(growthRatioBelow(5.0, type, 1 << 17, 9), 5.0) << "4x the characters typed should take about 4x the time";
}

TEST(GapBuffer, ReplaceAndRemoveCases)
{
    struct Case {
        const char *name;
        int offset;
        int length;
        const char *text;
        const char *expect;
    } cases[] = {
        {"replace in the middle", 2, 3, "XY", "abXYfg"},
        {"insert at the start", 0, 0, "_", "_abcdefg"},
        {"insert at the end", 7, 0, "!", "abcdefg!"},
        {"replace cut at the end", 5, 100, "", "abcde"},
        {"replace the whole", 0, 7, "z", "z"},
    };
    for (const Case &c : cases) {
        GapBuffer b;
        b.setText(U("abcdefg"));
        b.replace(c.offset, c.length, U(QString::fromUtf8(c.text)));
        EXPECT_EQ(Q(b.getText(0, b.Length())), QString::fromUtf8(c.expect)) << c.name;
    }

    GapBuffer b;
    b.setText(U("abcdefg"));
    EXPECT_TRUE(b.remove(7, 3));
    EXPECT_EQ(b.Length(), 7);
    EXPECT_FALSE(b.remove(8, 1));
    EXPECT_FALSE(b.remove(-1, 1));
    EXPECT_TRUE(b.remove(2, 0));
    EXPECT_TRUE(b.remove(1, 2));
    EXPECT_EQ(Q(b.getText(0, 10)), QStringLiteral("adefg"));
}

TEST(GapBuffer, BadOffsetsAndNegativeLengthsAreRefusedBeforeAnyChange)
{
    GapBuffer b;
    b.setText(U("abcdefg"));
    EXPECT_EQ(outOfBoundsMessage([&] { b.insert(8, U"x"); }),
              QStringLiteral("Tried to access the buffer at invalid index.\nLogic length = 7, index = 8"));
    EXPECT_EQ(outOfBoundsMessage([&] { b.insert(-1, U"x"); }),
              QStringLiteral("Tried to access the buffer at invalid index.\nLogic length = 7, index = -1"));
    EXPECT_EQ(outOfBoundsMessage([&] { b.getText(8, 1); }),
              QStringLiteral("Tried to access the buffer at invalid index.\nLogic length = 7, index = 8"));
    EXPECT_EQ(outOfBoundsMessage([&] { b.replace(2, -1, U"x"); }),
              QStringLiteral("Tried to access the buffer with a negative length.\nLogic length = 7, length = -1"));
    EXPECT_NE(outOfBoundsMessage([&] { b.remove(2, -3); }), QStringLiteral("no exception"));
    EXPECT_EQ(Q(b.getText(0, 7)), QStringLiteral("abcdefg"));
    // Reading outside the text is harmless.
    EXPECT_TRUE(b.getCharAt(7).empty());
    EXPECT_TRUE(b.getCharAt(-5).empty());
    EXPECT_TRUE(b.getText(3, -2).empty());
    EXPECT_EQ(Q(b.getText(5, 10)), QStringLiteral("fg"));
}

TEST(GapBuffer, ReadsAcrossTheGapWherePlaced)
{
    for (int gapAt : {0, 3, 5, 7}) {
        GapBuffer b;
        b.setText(U("abcdefg"));
        b.insert(gapAt, U""); // places the gap and opens it
        b.insert(gapAt, U"#");
        b.remove(gapAt, 1);
        EXPECT_EQ(b.GapStart(), gapAt);
        EXPECT_EQ(Q(b.getText(3, 4)), QStringLiteral("defg")) << gapAt;
        EXPECT_EQ(Q(b.getText(0, 7)), QStringLiteral("abcdefg")) << gapAt;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Q(b.getCharAt(i)), QString(QChar(u'a' + i))) << gapAt;
    }
}

TEST(GapBuffer, CountsCodePointsAndKeepsEveryCharacter)
{
    GapBuffer b;
    const QString text = QStringLiteral("a\u00E9") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    b.setText(U(text));
    EXPECT_EQ(b.Length(), 4); // one character each, also outside the basic plane
    EXPECT_EQ(Q(b.getCharAt(2)), QString::fromUcs4(U"\U0001F600"));
    b.insert(2, std::u32string(1, U'\0'));
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.getText(0, 5), (std::u32string{U'a', U'\u00E9', U'\0', U'\U0001F600', U'b'}));
}

TEST(CodePoints, ConvertsTextAndPositionsAtTheQStringBoundary)
{
    const QString text = QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\u00E9y");
    const std::u32string cps = CodePoints::fromQString(text);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(CodePoints::toQString(cps), text);
    EXPECT_EQ(CodePoints::unitsForCharacters(cps, 2), 3);
    EXPECT_EQ(CodePoints::unitsForCharacters(cps, 99), 5);
    EXPECT_EQ(CodePoints::charactersForUnits(text, 3), 2);
    EXPECT_EQ(CodePoints::charactersForUnits(text, 2), 2); // inside the pair: the pair counts
    EXPECT_EQ(CodePoints::charactersForUnits(text, -4), 0);

    // A lone surrogate, of either half and at either end, becomes U+FFFD.
    const char16_t high = 0xD83D, low = 0xDE00;
    struct Case {
        std::u16string units;
        std::u32string expected;
    } cases[] = {
        {{u'a', high}, U"a\uFFFD"},
        {{low, u'b'}, U"\uFFFDb"},
        {{high, u'c', low}, U"\uFFFDc\uFFFD"},
        {{low, high, low}, U"\uFFFD\U0001F600"},
    };
    for (const Case &c : cases) {
        const QString s = QString::fromUtf16(c.units.data(), qsizetype(c.units.size()));
        EXPECT_EQ(CodePoints::fromQString(s), c.expected);
        const QList<uint> ucs4 = s.toUcs4();
        EXPECT_EQ(CodePoints::fromQString(s), std::u32string(ucs4.begin(), ucs4.end()));
    }
}

TEST(CodePoints, MakesTheSameQStringAsTheGeneralConversion)
{
    // Every character of the basic plane, in a text long enough to span several blocks, then
    // texts holding what the quick way leaves to the general one: characters beyond the plane,
    // lone surrogates, values that are no character, a byte order mark first or inside.
    std::u32string plane;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            plane.push_back(c);
    const std::u32string a(5000, U'a');
    struct Case {
        const char *name;
        std::u32string text;
    } cases[] = {
        {"empty", U""},
        {"the basic plane", plane},
        {"a null character", U"a" + std::u32string(1, U'\0') + U"b"},
        {"beyond the plane, in a later block", a + U"\U0001F600" + a},
        {"beyond the plane, first", U"\U0001F600x"},
        {"a lone surrogate", a + std::u32string{char32_t(0xD83D)} + U"y"},
        {"a value past the last character", a + std::u32string{char32_t(0x110000)}},
        {"a byte order mark first", U"\uFEFFabc"},
        {"a byte order mark inside", U"ab\uFEFFc"},
        {"the reversed mark first", std::u32string{char32_t(0xFFFE)} + U"abc"},
    };
    for (const Case &c : cases) {
        const QString expected = QString::fromUcs4(c.text.data(), qsizetype(c.text.size()));
        const QString got = CodePoints::toQString(c.text);
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(got.size(), expected.size()) << c.name;
    }
}
