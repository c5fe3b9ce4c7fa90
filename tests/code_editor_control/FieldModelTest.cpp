#include "FieldTestSupport.h"

#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>

// 30 characters on three lines: "0123456789\n" (0..10), "abcdefghi\n" (11..20), "ABCDEFGHI".
static const QString kText = QStringLiteral("0123456789\nabcdefghi\nABCDEFGHI");

// The case 28, -40 shows the order of the steps. It spans -12 to 28, the start moves to 0 and the
// length of 40 is kept, so the end is cut at 30, the length of the text. Clamping both ends first
// would give 0 to 28 instead.
TEST(FieldSelection, RangesAreNormalisedIntoTheText)
{
    struct Case {
        int start, length, selStart, selLength;
    } cases[] = {
        {5, -3, 2, 3},     // backwards
        {-4, 0, 0, 0},     // before the start
        {99, 0, 30, 0},    // past the end
        {10, 50, 10, 20},  // cut at the end
        {-5, 8, 0, 8},     // start clamped, length kept
        {28, -40, 0, 30},  // backwards past the start: from 0, cut at the end
    };
    for (const Case &c : cases) {
        TestField f(kText);
        f.changeSelection(c.start, c.length);
        EXPECT_EQ(f.SelStart(), c.selStart) << c.start << " " << c.length;
        EXPECT_EQ(f.SelLength(), c.selLength) << c.start << " " << c.length;
        EXPECT_GE(f.CaretPos(), f.SelStart());
        EXPECT_LE(f.CaretPos(), f.SelStart() + f.SelLength());
    }
}

// The caret stands at 10 before each case. A new range that begins or ends there keeps it, so 10,
// 5 and 4, 6 both leave it at 10, the second with the caret at the end of the selection. A range
// that does not touch 10 puts the caret at its own start: 11, 3 gives 11.
TEST(FieldSelection, TheCaretIsTheAnchor)
{
    struct Case {
        int start, length, caret;
    } cases[] = {{10, 5, 10}, {4, 6, 10}, {12, 0, 12}, {11, 3, 11}};
    for (const Case &c : cases) {
        TestField f(kText);
        f.changeSelection(10, 0);
        f.changeSelection(c.start, c.length);
        EXPECT_EQ(f.CaretPos(), c.caret) << c.start << " " << c.length;
    }
}

// SelChanged carries line, column and length, with the column counted from 0: offset 13 is two
// past the second line's start at 11, so it reads 2 2. CaretLine counts lines from 0, hence 1 for
// the same place. The third call repeats the second and adds no event.
TEST(FieldSelection, SelChangedCountsLinesFromOneAndIsSilentForTheSameSelection)
{
    TestField f(kText);
    f.changeSelection(13, 0);
    f.changeSelection(13, 3);
    f.changeSelection(13, 3);
    EXPECT_EQ(f.events, (QStringList{"SelChanged 2 2 0", "SelChanged 2 2 3"}));
    EXPECT_EQ(f.CaretLine(), 1);

    // Properties: SelStart collapses, SelLength extends from it, CaretPos keeps a selection.
    f.setSelStart(5);
    EXPECT_EQ(f.SelLength(), 0);
    f.setSelLength(3);
    EXPECT_EQ(f.SelText(), QStringLiteral("567"));
    f.setCaretPos(5);
    EXPECT_EQ(f.SelLength(), 3);
}

// Offsets 2 and 3 are the two halves of the line end, so 3 would put the caret between them. The
// way out depends on where the caret was before, which is why it is moved to 5 before the second
// try.
TEST(FieldSelection, APositionInsideACrLfMovesOffIt)
{
    TestField f(QStringLiteral("ab\r\ncd"));
    f.changeSelection(3, 0); // forward from 0: the next line's start
    EXPECT_EQ(f.SelStart(), 4);
    f.changeSelection(5, 0);
    f.changeSelection(3, 0); // backward: the end of the line's text
    EXPECT_EQ(f.SelStart(), 2);
}

// Dots count as part of the word: self.name.first starts at 4 and is 4 + 1 + 4 + 1 + 5 = 15 long.
// A caret that touches either end of a word still finds it, and between blanks the empty range
// stands at the caret.
TEST(FieldSelection, CurrentWordTakesDottedNamesAndIsEmptyBetweenBlanks)
{
    struct Case {
        const char *text;
        int caret;
        int offset, length;
    } cases[] = {
        {"x = self.name.first + 1", 19, 4, 15}, // just after the dotted name
        {"x = self.name.first + 1", 10, 4, 15}, // inside it
        {"a    b", 3, 3, 0},                    // between two blanks
        {"word", 0, 0, 4},
        {"word", 4, 0, 4},
    };
    for (const Case &c : cases) {
        TestField f(QString::fromUtf8(c.text));
        f.changeSelection(c.caret, 0);
        const DataRange w = f.CurrentWord();
        EXPECT_EQ(w.offset, c.offset) << c.text << " @" << c.caret;
        EXPECT_EQ(w.length(), c.length) << c.text << " @" << c.caret;
    }
}

// An emoji takes one offset although it fills two QChars, so the first line's text is offsets 0 to
// 7 and its line feed is 8. XYAtCharPos gives the lower edge of the line, 13 for the first one. A
// point one pixel up and one to the right is therefore still in that line, just past the left edge
// of the character, and has to map back to the same offset.
TEST(FieldGeometry, PositionsRoundTripWithWideAndAccentedCharacters)
{
    const QString text = QStringLiteral("caf\u00e9 \U0001F600 x\n\tgo \u00e9\U0001F600\nend");
    TestField f(text);
    f.setLeftMarginOffset(4);
    f.setDisplayLineNumbers(true);
    ASSERT_EQ(f.TextHeight(), 13);
    const int lineStart = f.LeftMarginOffset() + f.LineNumOffset();
    int x = -1, y = -1;
    ASSERT_TRUE(f.XYAtCharPos(0, x, y));
    EXPECT_EQ(x, lineStart);
    EXPECT_EQ(y, 13);
    const int length = f.TextLength();
    EXPECT_EQ(length, int(CodePoints::fromQString(text).size()));
    for (int offset = 0; offset <= length; ++offset) {
        const int line = f.LineNumAtCharPos(offset);
        const TextLinePtr tl = f.Lines().getLine(line);
        if (offset > tl->offset + tl->length() - tl->delimiterLength)
            continue; // a line end itself has no position of its own
        ASSERT_TRUE(f.XYAtCharPos(offset, x, y));
        EXPECT_EQ(f.CharPosAtXY(x + 1, y - 1), offset) << "offset " << offset;
    }
    // Points off the text: the gutter gives the line start, right of the text the line end,
    // below the last line a position in it.
    EXPECT_EQ(f.CharPosAtXY(1, 13 + 5), f.CharPosAtLineNum(1));
    EXPECT_EQ(f.CharPosAtXY(290, 5), 8);
    EXPECT_EQ(f.LineNumAtCharPos(f.CharPosAtXY(20, 120)), 2);
    // The left half of a character maps before it, the right half after it.
    EXPECT_EQ(f.CharPosAtXY(lineStart + 7 + 2, 5), 1);
    // Measured from lineStart, the second letter covers 7 to 14 with its middle at 10.5, so 9
    // falls before it and 11 after it.
    EXPECT_EQ(f.CharPosAtXY(lineStart + 7 + 4, 5), 2);
}

// The first line feed is at offset 21, so the loop covers the whole first line and the start of
// the second. No pixel values are expected here; the two conversions only have to agree with each
// other.
TEST(FieldGeometry, PositionsRoundTripOnAMonospaceFont)
{
    CodeEditField f;
    f.setBounds(0, 0, 400, 200);
    f.setTextFont(QStringLiteral("Monospace"));
    f.setTextSize(12);
    f.setText(QStringLiteral("int caf\u00e9 = 1; // \U0001F600 ok\nnext"));
    int x = 0, y = 0;
    for (int offset = 0; offset <= 22; ++offset) {
        ASSERT_TRUE(f.XYAtCharPos(offset, x, y));
        EXPECT_EQ(f.CharPosAtXY(x + 1, y - 2), offset) << "offset " << offset;
    }
}

// Both limits on the visible lines are tried: four lines of text give 4 although seven would fit,
// and 21 lines give the 7 that fit whole.
TEST(FieldGeometry, VisibleLinesAndGutterWidth)
{
    TestField f;
    f.setHeight(100);
    f.setText(QStringLiteral("1\n2\n3\n4"));
    EXPECT_EQ(f.MaxVisibleLines(), 4);
    f.setText(QString(20, QChar('\n')));
    EXPECT_EQ(f.MaxVisibleLines(), 7); // 100 / 13

    EXPECT_EQ(f.GutterWidth(), 0); // no line numbers, whatever folding says
    f.setEnableLineFoldings(true);
    EXPECT_EQ(f.GutterWidth(), 0);
    f.setEnableLineFoldings(false);
    f.setDisplayLineNumbers(true);
    f.setText(QString(8, QChar('\n'))); // 9 lines
    const int nine = f.GutterWidth();
    // The line number takes 7 pixels per digit on top of a constant 10, so nine lines need 17 and
    // the tenth line, with its two digits, needs 24.
    EXPECT_EQ(nine, 7 + 10);
    f.AppendText(QStringLiteral("\n")); // the tenth line
    EXPECT_EQ(f.GutterWidth(), nine + 7);
    f.setEnableLineFoldings(true);
    EXPECT_GT(f.GutterWidth(), nine + 7 + 2);
}

// The lists are compared whole, so an extra or misplaced event fails the test just as a missing
// one does. TextInserted comes last, whereas TextRemoved comes first. The removal shortens the
// longest line from 11 to 5 characters, and 5 * 7 gives the 35 pixels reported.
TEST(FieldEdits, EventsComeInOrderForReplaceInsertAndRemove)
{
    TestField f(QStringLiteral("hello world"));
    f.Replace(0, 5, QStringLiteral("HELLO"));
    EXPECT_EQ(f.events, (QStringList{"SelChanged 1 5 0", "TextChanged", "TextInserted 0 \"HELLO\""}));
    f.events.clear();
    f.Insert(11, QStringLiteral("\n!"));
    EXPECT_EQ(f.events, (QStringList{"LineCountChanged 2", "SelChanged 2 1 0", "TextChanged",
                                      "TextInserted 11 \"\n!\""}));
    f.events.clear();
    f.changeSelection(5, 0);
    // Moving the caret raises a SelChanged of its own, which must not be taken for one from the
    // removal.
    f.events.clear();
    f.Remove(5, 6, true);
    EXPECT_EQ(f.events, (QStringList{"TextRemoved 5 \" world\"", "MaxLineLengthChanged 35", "SelChanged 1 0 0",
                                      "TextChanged"}));
    EXPECT_EQ(f.Text(), QStringLiteral("HELLO\n!"));
}

// Six characters give 6 * 7 = 42. The seventh is within the tolerance and raises nothing, so the
// reported width may lag one character behind; the eighth is two past the last measurement and
// gives 56.
TEST(FieldEdits, TheLongestLineIsReportedInPixelsOnceItGrewByTwo)
{
    TestField f;
    f.setText(QStringLiteral("ab\nabcdef"));
    ASSERT_FALSE(f.events.filter(QStringLiteral("MaxLineLength")).isEmpty());
    EXPECT_EQ(f.events.filter(QStringLiteral("MaxLineLength")).last(), QStringLiteral("MaxLineLengthChanged 42"));
    f.events.clear();
    f.AppendText(QStringLiteral("g")); // one more character: not measured again
    EXPECT_TRUE(f.events.filter(QStringLiteral("MaxLineLength")).isEmpty());
    f.AppendText(QStringLiteral("h"));
    EXPECT_EQ(f.events.filter(QStringLiteral("MaxLineLength")), QStringList{"MaxLineLengthChanged 56"});
}

// The calls start past the end, start before the text, or have no length. The same checks show
// that the text given to the constructor leaves no event and no undo step behind.
TEST(FieldEdits, RemoveOutsideTheTextDoesNothing)
{
    for (const QString &text : {QString(), QStringLiteral("abc")}) {
        TestField f(text);
        f.Remove(7, 1, true);
        f.Remove(-1, 1, true);
        f.Remove(0, 0, true);
        EXPECT_TRUE(f.events.isEmpty());
        EXPECT_FALSE(f.CanUndo());
        EXPECT_EQ(f.Text(), text);
    }
    // A range past the end is cut there; only its start is checked.
    TestField f(QStringLiteral("abc"));
    // Only two characters follow offset 1, so 99 is cut to 2 and the undo has to bring back just
    // those two.
    f.Replace(1, 99, QStringLiteral("Z"));
    EXPECT_EQ(f.Text(), QStringLiteral("aZ"));
    f.Undo();
    EXPECT_EQ(f.Text(), QStringLiteral("abc"));
}

// The two inserts made under id 77 form one undo step, while those made under 0 stay separate
// although they share that id. Three undos therefore take back f, then e, then c and d together.
// Undo returns the caret to 2, where it was before the group, and Redo puts it after the group, at
// 4.
TEST(FieldEdits, UndoGroupsByEventIdAndPutsTheCaretBack)
{
    TestField f(QStringLiteral("ab"));
    f.changeSelection(2, 0);
    f.CurrentEventID = 77;
    f.Insert(2, QStringLiteral("c"));
    f.Insert(3, QStringLiteral("d"));
    f.CurrentEventID = 0;
    f.Insert(4, QStringLiteral("e"));
    f.Insert(5, QStringLiteral("f"));
    EXPECT_EQ(f.Text(), QStringLiteral("abcdef"));
    f.Undo(); // id 0: one action alone
    EXPECT_EQ(f.Text(), QStringLiteral("abcde"));
    f.Undo();
    EXPECT_EQ(f.Text(), QStringLiteral("abcd"));
    f.Undo(); // the group of 77
    EXPECT_EQ(f.Text(), QStringLiteral("ab"));
    EXPECT_EQ(f.CaretPos(), 2);
    EXPECT_FALSE(f.CanUndo());
    f.Redo();
    EXPECT_EQ(f.Text(), QStringLiteral("abcd"));
    EXPECT_EQ(f.CaretPos(), 4);

    // Replays record nothing new and raise no TextInserted; a replayed removal reports itself.
    TestField g(QStringLiteral("xyz"));
    g.Remove(0, 1, false);
    // Cleared so that the lists checked below hold only what Undo and Redo raise.
    g.events.clear();
    g.Undo();
    EXPECT_FALSE(g.events.filter(QStringLiteral("TextInserted")).size());
    g.Redo();
    EXPECT_EQ(g.events.filter(QStringLiteral("TextRemoved 0 \"x\"")).size(), 1);
    EXPECT_EQ(g.Text(), QStringLiteral("yz"));
}

TEST(FieldEdits, DirtyStateAcrossSaveUndoAndRedo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    TestField f(QStringLiteral("a"));
    // The steps run in order on one field, so each row starts from the state the row before it
    // left; a new row in the middle changes what the later ones mean. `run` returns void because
    // ASSERT_TRUE needs that, and a failed assertion in it leaves only the lambda.
    struct Step {
        const char *what;
        std::function<void()> run;
        bool dirty;
    } steps[] = {
        {"fresh text", [] {}, false},
        {"an edit", [&] { f.AppendText(QStringLiteral("b")); }, true},
        {"save", [&] { ASSERT_TRUE(f.Save(path)); }, false},
        {"undo after the save", [&] { f.Undo(); }, true},
        {"redo back to the save", [&] { f.Redo(); }, false},
        {"another edit", [&] { f.AppendText(QStringLiteral("c")); }, true},
        {"undo it", [&] { f.Undo(); }, false},
        {"dirty flag reset", [&] { f.AppendText(QStringLiteral("d")); f.ResetUndoDirtyFlag(); }, false},
        {"undo past the reset", [&] { f.Undo(); }, true},
        {"reset undo", [&] { f.ResetUndo(); }, false},
    };
    // Dirty means away from the clean point, not merely edited. The save sets that point at "ab",
    // so undoing to "a" is dirty and redoing is clean again. ResetUndoDirtyFlag moves it to the
    // current text without a save, which makes the next undo dirty.
    for (const Step &s : steps) {
        s.run();
        EXPECT_EQ(f.IsDirty(), s.dirty) << s.what;
    }
    EXPECT_FALSE(f.CanUndo());
}

// The string is compared character for character, so a change to its wording or spacing has to be
// made here too. The test makes no edit and sends no key after building the field.
TEST(FieldEdits, StatsText)
{
    TestField f(QStringLiteral("abc"));
    f.changeSelection(1, 2);
    EXPECT_EQ(f.Stats(), QStringLiteral("buffer physical: 3, logical: 3, gap: 0, lastOp µs: 0\n"
                                        "Last keydown (ms): 0, last redraw (ms): 0 Sel start: 1, "
                                        "Sel length: 2, CaretPos:1"));
}

TEST(FieldEdits, DeletesByCharacterAndByWord)
{
    // The keys as the user presses them: Backspace and Delete, a word at a time with Alt (the
    // Option key) or with Ctrl (Command), as Linux editors have Ctrl+Backspace and Ctrl+Delete.
    constexpr int Opt = Keyboard::KeyOption, Cmd = Keyboard::KeyCommand;
    // Word deletion stops at a dot, unlike CurrentWord: from 7 in "foo.bar baz" it removes offsets
    // 4 to 6 and leaves the dot. From 8 it takes the blank as well, offsets 4 to 7.
    struct Case {
        const char *name;
        int caret;
        bool forward;
        int modifier; // 0: none
        const char *expect;
        int caretAfter;
    } cases[] = {
        {"backward", 5, false, 0, "foo.ar baz", 4},
        {"forward", 5, true, 0, "foo.br baz", 5},
        {"backward a word with Alt", 7, false, Opt, "foo. baz", 4},
        {"forward a word with Alt", 4, true, Opt, "foo. baz", 4},
        {"Ctrl+Backspace deletes the word before", 7, false, Cmd, "foo. baz", 4},
        {"Ctrl+Delete deletes the word after", 4, true, Cmd, "foo. baz", 4},
        {"Ctrl+Backspace after a blank deletes the blank and the word", 8, false, Cmd, "foo.baz", 4},
        {"Ctrl+Delete inside a word deletes its rest", 9, true, Cmd, "foo.bar b", 9},
        {"backward at the start", 0, false, 0, "foo.bar baz", 0},
        {"forward at the end", 11, true, 0, "foo.bar baz", 11},
        {"backward a word at the start", 0, false, Opt, "foo.bar baz", 0},
        {"Ctrl+Delete at the end", 11, true, Cmd, "foo.bar baz", 11},
    };
    for (const Case &c : cases) {
        TestField f(QStringLiteral("foo.bar baz"));
        f.changeSelection(c.caret, 0);
        // KeyDelete stands for Backspace and KeyForwardDelete for Delete. The held key has to
        // match the character passed below, 8 or 127.
        QSet<int> held{c.forward ? int(Keyboard::KeyForwardDelete) : int(Keyboard::KeyDelete)};
        if (c.modifier)
            held.insert(c.modifier);
        {
            Keys down(held);
            // The key counts as handled even at the ends of the text, where nothing is deleted.
            EXPECT_TRUE(f.Event_KeyDown(QString(QChar(c.forward ? 127 : 8)))) << c.name;
        }
        EXPECT_EQ(f.Text(), QString::fromUtf8(c.expect)) << c.name;
        EXPECT_EQ(f.CaretPos(), c.caretAfter) << c.name;
    }
    TestField f(QStringLiteral("foo.bar baz"));
    // With a selection, the selected range goes as a whole, here offsets 3 to 6, and the caret
    // stays at its start.
    f.changeSelection(3, 4);
    f.DeleteChars(true);
    EXPECT_EQ(f.Text(), QStringLiteral("foo baz"));
    EXPECT_EQ(f.CaretPos(), 3);
}

namespace {

QByteArray iconvBytes(const QByteArray &utf8, const char *to)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                      QString::fromLatin1(to)});
    p.write(utf8);
    // iconv reads its input to the end, so without closing the channel it would keep waiting and
    // waitForFinished would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    return p.readAllStandardOutput();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that was not written apart from an empty one, so a comparison with
    // empty iconv output cannot pass by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The text mixes both kinds of line end, so a save that unified them would differ from iconv's
// output. All its characters exist in Latin-1 and take one byte each, which is why that file's
// size equals the QString's length.
TEST(FieldSave, WritesTheBytesIconvGivesWithoutAByteOrderMark)
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        GTEST_SKIP() << "iconv (libc-bin) is not installed";
    QTemporaryDir dir;
    const QString text = QStringLiteral("caf\u00e9 = \"na\u00efve\"\r\n\tend\n\u00a9");
    TestField f(text);
    const QString utf8 = dir.filePath(QStringLiteral("u.txt"));
    const QString latin1 = dir.filePath(QStringLiteral("l.txt"));
    ASSERT_TRUE(f.Save(utf8, TextEncoding::UTF8));
    ASSERT_TRUE(f.Save(latin1, TextEncoding::Latin1));
    EXPECT_EQ(fileBytes(utf8), iconvBytes(text.toUtf8(), "UTF-8"));
    EXPECT_EQ(fileBytes(latin1), iconvBytes(text.toUtf8(), "ISO-8859-1"));
    EXPECT_FALSE(fileBytes(utf8).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(fileBytes(latin1).size(), text.size());
}

TEST(FieldSave, FailuresKeepTheOldFileAndTheDirtyState)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    {
        // The block closes the file, and so flushes it, before the field saves over it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    TestField f(QStringLiteral("new text that is longer than the budget"));
    f.AppendText(QStringLiteral("!"));
    ASSERT_TRUE(f.IsDirty());

    // The text is 40 characters long, so the write breaks off well inside it. The old content can
    // only survive if the save does not write into the target directly.
    ReplacingFile::failNextAfter(5); // a full disk after five bytes
    EXPECT_FALSE(f.Save(path));
    EXPECT_EQ(fileBytes(path), QByteArray("old content"));
    EXPECT_TRUE(f.IsDirty());
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // counted; the one entry is kept.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    EXPECT_FALSE(f.Save(QString()));
}

TEST(FieldSave, AReadOnlyFolderFailsCleanly)
{
    QTemporaryDir dir;
    TestField f(QStringLiteral("text"));
    // The edit makes the field dirty first; otherwise the check after the failed save would say
    // nothing about the state being kept.
    f.AppendText(QStringLiteral("!"));

    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root, for one, can write here despite the permissions, and the save would then succeed. The
    // probe is removed before the test is skipped.
    if (QFile probe(locked + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(f.Save(locked + QStringLiteral("/x.txt")));
    EXPECT_TRUE(f.IsDirty());
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

// Splits the text from scratch, without the field's own line code. The last line is added even
// when empty: "a\n" gives (0, 2) and (2, 0), and an empty text gives (0, 0).
std::vector<std::pair<int, int>> freshLines(const std::u32string &t)
{
    std::vector<std::pair<int, int>> out; // offset, length with line end
    int start = 0;
    for (int i = 0; i < int(t.size()); ++i) {
        // Steps onto the line feed so that the pair ends one line, not two; a lone carriage return
        // still ends a line by itself.
        if (t[size_t(i)] == U'\r' && i + 1 < int(t.size()) && t[size_t(i) + 1] == U'\n')
            ++i;
        if (t[size_t(i)] == U'\n' || t[size_t(i)] == U'\r') {
            out.emplace_back(start, i + 1 - start);
            start = i + 1;
        }
    }
    out.emplace_back(start, int(t.size()) - start);
    return out;
}

} // namespace

TEST(FieldProperty, RandomEditsKeepSelectionLinesAndUndo)
{
    // The fixed seed repeats the same edits in each run of one build, so the step printed by a
    // failed assertion can be reached again.
    std::mt19937 rng(2024);
    // Gives 0 to n - 1, and 0 when n is 0 or less. The count passed when choosing from `pieces`
    // has to match the size of that array.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng); };
    static const QString pieces[] = {"x", "yz", " ", "\t", "\n", "\r\n", "\r", "caf\u00e9\n", "\U0001F600", ""};
    const QString first = QStringLiteral("start\nof the\r\ntext");
    TestField f(first);
    for (int step = 0; step < 10000; ++step) {
        const int length = f.TextLength();
        switch (pick(6)) {
        case 0:
            // The start is always within the text, but the length may run past its end. The last
            // argument is 0 about a third of the time and otherwise shared by seven steps in a
            // row: steps 0 to 6 give 1, steps 7 to 13 give 2.
            f.Replace(pick(length + 1), pick(4), pieces[pick(10)], pick(3) == 0 ? 0 : step / 7 + 1);
            break;
        case 1:
            // Starts run from -1 to one past the end of the text, so calls that must do nothing
            // are mixed in with real removals.
            f.Remove(pick(length + 3) - 1, pick(5), pick(2) == 0);
            break;
        case 2:
            // Starts reach five before the text and four past it, and negative lengths select
            // backwards.
            f.changeSelection(pick(length + 10) - 5, pick(20) - 10);
            break;
        case 3:
            f.Undo();
            break;
        case 4:
            f.Redo();
            break;
        default:
            f.DeleteChars(pick(2) == 0);
            break;
        }
        ASSERT_GE(f.SelStart(), 0) << step;
        ASSERT_LE(f.SelStart() + f.SelLength(), f.TextLength()) << step;
        ASSERT_GE(f.CaretPos(), f.SelStart()) << step;
        ASSERT_LE(f.CaretPos(), f.SelStart() + f.SelLength()) << step;
        ASSERT_EQ(f.CaretLine(), f.LineNumAtCharPos(f.CaretPos())) << step;
        if (step % 50 == 0) {
            // Edits must keep this table right as they go. Splitting the whole text again costs
            // far more than the checks above, so it is done at every fiftieth step. text32 is used
            // because its indices are code points, as the field's offsets are.
            std::vector<std::pair<int, int>> table;
            for (int i = 0; i < f.Lines().Count(); ++i)
                table.emplace_back(f.Lines().getLine(i)->offset, f.Lines().getLine(i)->length());
            ASSERT_EQ(table, freshLines(f.text32())) << step;
        }
    }
    // This holds only if the history reaches back to the first edit; a limit on its length that
    // drops old steps would fail here.
    while (f.CanUndo())
        f.Undo();
    EXPECT_EQ(f.Text(), first);
}
