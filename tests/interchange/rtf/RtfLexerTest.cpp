/*
 * Checks the RTF reader from the bottom up, first the functions that take words, labels and
 * skipped groups off a byte stream, then whole parses. The lexer tests compare what was returned
 * and then read one more byte, so a function that takes too much or too little fails as well. The
 * parse tests send short documents into a recording target, whose event list shows the order of
 * preparation, state changes, writes and the closing call. The remaining cases cover input that is
 * unbalanced, cut off, very deep or cancelled.
 */
#include "RtfTestSupport.h"

using namespace RtfModule;
using namespace rtftest;

namespace {

struct CommandCase {
    const char *bytes; // what follows the backslash
    const char *word;
    int parameter;
    int next; // the byte read next, -1 at the end
};

} // namespace

TEST(RtfLexer, ControlWordsAndSymbols)
{
    const CommandCase cases[] = {
        {"b x", "b", 1, 'x'},
        {"b0x", "b", 0, 'x'},
        {"li-720 x", "li", -720, 'x'},
        {"fs24x", "fs", 24, 'x'},
        {"fs24  x", "fs", 24, ' '},       // one space is the delimiter, the second is text
        {"'e9z", "'", 233, 'z'},
        {"'E", "", 77, -1},               // cut off by the end: no symbol, the parameter as it was
        {"'", "", 77, -1},
        {"~a", "~", 77, 'a'},             // a symbol keeps the parameter it had
        {"\nA", "\n", 77, 'A'},
        {"par", "par", 1, -1},            // the word ends the stream: nothing given back
        {"b5", "b", 5, -1},
        {"b", "b", 1, -1},
        {"", "", 1, -1},
        {"x99999999999 ", "x", 2147483647, -1}, // beyond 32 bits: clamped
        {"x-99999999999;", "x", -2147483647 - 1, ';'},
        {"x-;", "x", 0, ';'},
        {"x12-3;", "x", 12, '-'},
        {"u8212- ", "u", 8212, '-'},
        {"u-4064?", "u", -4064, '?'},
    };
    for (const auto &c : cases) {
        RtfInput input{QByteArray(c.bytes)};
        QString word;
        // Starts at a value the parser would not produce by itself: a symbol or a cut-off escape
        // leaves 77 standing, while a word without a number sets 1.
        int parameter = 77;
        RtfParseCommand(input, word, parameter);
        EXPECT_EQ(word, QString::fromLatin1(c.word)) << c.bytes;
        EXPECT_EQ(parameter, c.parameter) << c.bytes;
        // Shows where reading stopped: in "x12-3;" the minus after a digit ends the number and is
        // still there to be read.
        EXPECT_EQ(input.read(), c.next) << c.bytes;
    }
}

// The semicolon is consumed with the label, but a backslash or brace is left for the caller, since
// it begins the next piece of syntax. Line breaks stay in the label.
TEST(RtfLexer, LabelsStopAtSemicolonOrControlBytes)
{
    struct Case {
        const char *bytes;
        const char *label;
        int next;
    } cases[] = {
        {"Times New Roman;x", "Times New Roman", 'x'},
        {"Arial\\f1", "Arial", '\\'},
        {"Name{", "Name", '{'},
        {"a b\r\nc", "a b\r\nc", -1},
    };
    for (const auto &c : cases) {
        RtfInput input{QByteArray(c.bytes)};
        EXPECT_EQ(RtfParseLabel(input), QByteArray(c.label)) << c.bytes;
        EXPECT_EQ(input.read(), c.next) << c.bytes;
    }
}

TEST(RtfLexer, IgnoreGroupCountsNestingButNotEscapedOrBinaryBraces)
{
    // Reading starts inside the group, its opening brace already taken. In the \bin3 case the
    // three braces are data, so the brace after x is the one that closes the group and d comes
    // next.
    struct Case {
        const char *bytes;
        int next;
    } cases[] = {
        {"a{b}c}d", 'd'},
        {"a\\}b\\{c}d", 'd'},
        {"\\bin3 }}}x}d", 'd'},
        {"{{", -1},
    };
    for (const auto &c : cases) {
        RtfInput input{QByteArray(c.bytes)};
        RtfIgnoreGroup(input);
        EXPECT_EQ(input.read(), c.next) << c.bytes;
    }
}

TEST(RtfLexer, Hex2PadsBelowSixteen)
{
    EXPECT_EQ(Hex2(5), u"05");
    EXPECT_EQ(Hex2(16), u"10");
    EXPECT_EQ(Hex2(255), u"FF");
    // Two digits are the least width, not a limit.
    EXPECT_EQ(Hex2(256), u"100");
}

TEST(RtfParse, EventsOfASmallGroup)
{
    RecordingTarget t;
    readInto(t, "{\\rtf1 Hello}");
    EXPECT_EQ(t.events, (QStringList{"pre", "state", "write Hello", "post"}));
}

// The state goes over once before the text that follows a run of formatting words or a group's
// end, not after each word; text waiting to be decoded keeps the state it was written in.
TEST(RtfParse, TheStateGoesOverOnceBeforeTheTextThatFollowsIt)
{
    struct Case {
        const char *rtf;
        QStringList events;
    };
    const Case cases[] = {
        {"{\\rtf1 \\b\\i\\ul\\fs30\\f0 x}", {"pre", "state bold", "write x", "post"}},
        {"{\\rtf1 a{\\b\\i b}{\\i\\b c}d}",
         {"pre", "state", "write a", "state bold", "write b", "state bold", "write c", "state", "write d", "post"}},
        {"{\\rtf1 caf\\'e9\\b\\'e8t\\u233\\'e9 x\\plain\\par}",
         {"pre", "state", "write caf\u00E9", "state bold", "write \u00E8t", "write \u00E9", "write  x", "state",
          "write \r", "post"}},
    };
    for (const Case &c : cases) {
        RecordingTarget t;
        readInto(t, c.rtf);
        EXPECT_EQ(t.events, c.events) << c.rtf;
    }
}

TEST(RtfParse, GroupEndRestoresFormattingAndLineBreaksAreDropped)
{
    RecordingTarget t;
    readInto(t, "{\\rtf1 {\\b x}y\r\nz}");
    EXPECT_EQ(t.text, u"xyz");
    ASSERT_FALSE(t.states.empty());
    EXPECT_FALSE(t.states.back().bold);
    EXPECT_TRUE(t.events.contains("state bold"));
}

TEST(RtfParse, UnbalancedBraceStopsReadingAndNotReadyTargetGetsNothing)
{
    RecordingTarget t;
    readInto(t, "{\\rtf1 kept}} lost");
    EXPECT_EQ(t.text, u"kept");
    EXPECT_EQ(t.events.last(), u"post");

    RecordingTarget notReady;
    notReady.ready = false;
    readInto(notReady, "{\\rtf1 text}");
    // A target that is not ready after its preparation gets no closing call either.
    EXPECT_EQ(notReady.events, QStringList{"pre"});
}

TEST(RtfParse, EndInsideOpenGroupsAndTrailingBackslash)
{
    RecordingTarget t;
    readInto(t, "{\\rtf1 {{{open\\");
    EXPECT_EQ(t.text, u"open");
    EXPECT_EQ(t.events.last(), u"post");
}

TEST(RtfParse, DeepNestingIsCountedNotPushed)
{
    const int depth = 50000;
    QByteArray rtf = "{\\rtf1 ";
    // Braces beyond the depth limit still have to be matched by their closing ones, or " out"
    // would fall outside the document and be lost.
    rtf += QByteArray(depth, '{') + "{\\b deep}" + QByteArray(depth, '}') + " out}";
    RtfParser parser;
    RtfStyledTarget target;
    RtfInput input(rtf);
    parser.Parse(input, target);
    EXPECT_EQ(target.text(), u"deep out");
    EXPECT_LE(parser.state.size(), size_t(RtfParser::kMaxDepth));
}

TEST(RtfParse, CancelStopsWithTheTextReadSoFar)
{
    QByteArray rtf = "{\\rtf1 ";
    rtf += QByteArray(300 * 1024, 'a') + "}";
    RtfParser parser;
    int checks = 0;
    // False at the first check and true at the second, so the parse stops partway; the text is
    // long enough for a second check to come before its end.
    parser.setCancelCheck([&] { return ++checks == 2; });
    RecordingTarget t;
    RtfInput input(rtf);
    parser.Parse(input, t);
    EXPECT_GT(t.text.size(), 0);
    EXPECT_LT(t.text.size(), 300 * 1024);
    EXPECT_EQ(t.events.last(), u"post");
}
