/*
 * Checks literal text search and replacement in the edit field, first on the field alone and then
 * through the find window and its buttons. Results are compared with hand-counted tables, with a
 * plain scan over random text, and with grep and pcre2grep where they are installed. The window
 * reaches a field through the current focused field, so its tests give a field the focus before
 * they press a button or run a command. Terms, options and position live in static members of
 * FindWindow and outlast a window, so the fixture resets them before and after each of its tests.
 */
#include "FieldTestSupport.h"

#include "src/code_editor_control/CodeEditFindWindow.h"
#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QFile>
#include <QRect>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <vector>

namespace {

// Every occurrence, one after the other, as a find loop walks them (no overlap).
std::vector<int> findAll(TestField &f, const QString &term, bool ignoreCase)
{
    std::vector<int> found;
    // The caret goes to the start so that a failed first search leaves a known, empty selection.
    f.changeSelection(0, 0);
    int from = 0;
    for (int at; (at = f.Find(term, ignoreCase, false, false, from)) >= 0;) {
        found.push_back(at);
        // A hit becomes the selection, so its end is where the next search starts. For "aa" in
        // "aaa" the first hit is 0, the next search starts at 2 and finds nothing, which gives
        // {0}. This is the same non-overlapping walk that naiveAll() makes.
        from = f.SelStart() + f.SelLength();
    }
    return found;
}

// Works on UTF-32, where an index is a character offset and so can be compared directly with what
// Find() returns. The term must hold at least one character, because a match moves i on by the
// term's length; the random test draws one to three. Case is compared exactly, so it can only be a
// yardstick for searches that don't ignore case.
std::vector<int> naiveAll(const std::u32string &text, const std::u32string &term)
{
    std::vector<int> found;
    // For "aa" in "aaa" it matches at 0 and moves to 2, where 2 + 2 exceeds 3 and the loop ends. A
    // term longer than the text gives an empty list.
    for (size_t i = 0; term.size() <= text.size() && i + term.size() <= text.size();) {
        if (text.compare(i, term.size(), term) == 0) {
            found.push_back(int(i));
            i += term.size();
        } else {
            ++i;
        }
    }
    return found;
}

// The byte offsets a peer prints, one number at the start of each output line.
std::vector<int> offsetsFrom(const QByteArray &output)
{
    std::vector<int> offsets;
    for (const QByteArray &line : output.split('\n'))
        if (!line.isEmpty())
            offsets.push_back(line.split(line.contains(',') ? ',' : ':').first().toInt());
    return offsets;
}

// Blocks until the program ends, for at most 20 seconds, and hands back standard output only. grep
// prints nothing when there is no match, so empty output reads as an empty list of offsets.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

void resetFindState()
{
    // The window is closed before the statics are cleared, because closing keeps its terms,
    // options and position. The other way round, the closing window could put old values back into
    // them.
    if (FindWindow::CurrentFindWindow)
        FindWindow::CurrentFindWindow->Close();
    FindWindow::findTerms.clear();
    FindWindow::replaceTerms.clear();
    FindWindow::lastSearchTerm.clear();
    FindWindow::lastReplaceTerm.clear();
    // Both options start out as true, which is what the layout test expects of the check boxes in
    // a fresh window.
    FindWindow::lastIgnoreCaseValue = true;
    FindWindow::lastWrapAroundValue = true;
    FindWindow::lastLeft = -1;
    FindWindow::lastTop = -1;
}

} // namespace

// Offsets and lengths count characters. In "𝄞x 𝄞x" the second pair starts at 3 (𝄞, x, space) and
// is 2 long; counted in UTF-16 units it would be 4 and 3. A regular expression "a.b" would already
// match "axb" at 0, so the expected 4 shows that the dot is escaped.
TEST(FieldFind, LiteralTermsCaseAndStartOffsets)
{
    struct Case {
        QString text, term;
        bool ignoreCase;
        int start, found, length;
    } cases[] = {
        {"axb a.b", "a.b", false, 0, 4, 3},          // the dot is literal
        {"x(*)y(*)", "(*)", false, 2, 5, 3},          // only metacharacters
        {"a\\b(c)[d]{e}?*+|^$", "\\b(c)[d]{e}?*+|^$", false, 0, 1, 17},
        {"Foo foo", "foo", false, 0, 4, 3},
        {"Foo foo", "foo", true, 0, 0, 3},
        {"éé foo", "foo", false, 0, 3, 3},             // characters, not bytes
        {"𝄞x 𝄞x", "𝄞x", false, 1, 3, 2},               // a character outside the BMP counts once
        {"ÉCOLE école", "école", true, 0, 0, 5},
        {"abc", "abc", false, 0, 0, 3},
        {"abc", "c", false, 2, 2, 1},                 // an occurrence at the start offset counts
        {"abc", "a", false, 9, -1, 0},                // past the end
        {"abc", "", false, 0, -1, 0},
    };
    for (const Case &c : cases) {
        TestField f(c.text);
        // The caret stands at 1, a place no successful case expects, so a failed search that moved
        // the selection would show up below. It has no part in the search itself, since each case
        // passes its own start offset.
        f.changeSelection(1, 0);
        resetBeepCount();
        EXPECT_EQ(f.Find(c.term, c.ignoreCase, false, false, c.start), c.found) << c.text.toStdString();
        // No case wraps around, so even the failing ones must stay silent; at this level a beep
        // belongs to wrapping, not to a missing term.
        EXPECT_EQ(beepCount(), 0);
        if (c.found >= 0) {
            EXPECT_EQ(f.SelStart(), c.found);
            EXPECT_EQ(f.SelLength(), c.length);
        } else {
            EXPECT_EQ(f.SelStart(), 1); // unchanged
        }
    }
}

// A start of -1 means the search goes on from the end of the selection. With characters 0 to 2
// selected, it skips the "foo" at 0 and finds the one at 8; after that only wrapping can lead back
// to 0. The beep count runs on from the reset, so the second wrap brings it to 2.
TEST(FieldFind, AfterTheSelectionAndWrappingWithOneBeep)
{
    TestField f(QStringLiteral("foo bar foo"));
    f.changeSelection(0, 3);
    EXPECT_EQ(f.Find(QStringLiteral("foo"), false, false, false, -1), 8);
    resetBeepCount();
    EXPECT_EQ(f.Find(QStringLiteral("foo"), false, false, false, -1), -1);
    EXPECT_EQ(f.SelStart(), 8);
    EXPECT_EQ(beepCount(), 0);
    EXPECT_EQ(f.Find(QStringLiteral("foo"), false, true, false, -1), 0);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(f.Find(QStringLiteral("zzz"), false, true, false, -1), -1); // wraps, still nothing
    EXPECT_EQ(beepCount(), 2);
    EXPECT_EQ(f.SelStart(), 0);
    // The start of 99 lies past the 11 characters. With wrapping on that is no failure, as the
    // search begins again at 0.
    EXPECT_EQ(f.Find(QStringLiteral("foo"), false, true, false, 99), 0);

    TestField empty;
    resetBeepCount();
    EXPECT_EQ(empty.Find(QStringLiteral("x"), false, true, false, 0), -1);
    EXPECT_EQ(beepCount(), 1);
}

TEST(FieldFind, AnOccurrenceInAFoldedBlockIsRevealed)
{
    TestField f(QStringLiteral("a {\nneedle\n}\nb"));
    f.Lines().getLine(0)->isBlockStart = true;
    f.Lines().getLine(2)->isBlockEnd = true;
    ASSERT_EQ(f.Lines().toggleLineFolding(0), 0);
    ASSERT_FALSE(f.Lines().getLine(1)->visible);
    EXPECT_EQ(f.Find(QStringLiteral("needle"), false, false, false, 0), 4);
    EXPECT_TRUE(f.Lines().getLine(1)->visible);
    EXPECT_FALSE(f.Lines().getLine(0)->folded);
}

// The last pair holds a character that takes two UTF-16 units. Reversing unit by unit would swap
// its surrogates and break it, so it has to be moved as a whole.
TEST(FieldFind, ReverseByCharacters)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"é𝄞x", "x𝄞é"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CodeEditField::Reverse(in), out);
}

TEST(FieldFind, AgreesWithANaiveScanOnAnyText)
{
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    // The alphabet mixes upper and lower case, characters of one, two and four UTF-8 bytes,
    // pattern metacharacters and a line end. An offset counted in the wrong unit, or a
    // metacharacter left unescaped, therefore has many chances to show.
    const std::u32string alphabet = U"aAbé𝄞.*(\\\n ";
    for (int round = 0; round < 300; ++round) {
        std::u32string text, term;
        // Gives 0 to 59 characters, so empty texts and texts shorter than the term turn up as
        // well.
        for (int i = int(rng() % 60); i > 0; --i)
            text += alphabet[rng() % alphabet.size()];
        for (int i = 1 + int(rng() % 3); i > 0; --i)
            term += alphabet[rng() % alphabet.size()];
        TestField f(CodePoints::toQString(text));
        EXPECT_EQ(findAll(f, CodePoints::toQString(term), false), naiveAll(text, term))
            << CodePoints::toQString(text).toStdString() << " / " << CodePoints::toQString(term).toStdString();
    }
}

TEST(FieldFind, AgreesWithGrepAndTheLiteralPatternWithPcre2grep)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString pcre2grep = QStandardPaths::findExecutable(QStringLiteral("pcre2grep"));
    if (grep.isEmpty() || pcre2grep.isEmpty())
        GTEST_SKIP() << "grep or pcre2grep (pcre2-utils) is not installed";
    QTemporaryDir dir;
    std::mt19937 rng(5);
    // Plain ASCII only: the tools report byte offsets and the field reports character offsets, and
    // the two agree only while each character is one byte. The line end comes last so that the
    // term can leave it out by drawing from one entry fewer; grep matches within a line and could
    // not find a term that spans two.
    const std::string alphabet = "aAbB\\()[]{}?*+|^$. \n";
    for (int round = 0; round < 40; ++round) {
        std::string text, term;
        for (int i = 200 + int(rng() % 200); i > 0; --i)
            text += alphabet[rng() % alphabet.size()];
        for (int i = 1 + int(rng() % 2); i > 0; --i)
            term += alphabet[rng() % (alphabet.size() - 1)]; // no line end in a term
        const bool ignoreCase = round % 2 == 1;
        QFile file(dir.filePath(QStringLiteral("t.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        // Closing writes out QFile's buffer, so the tools started below read the whole text.
        file.close();
        QFile patternFile(dir.filePath(QStringLiteral("p.txt")));
        ASSERT_TRUE(patternFile.open(QIODevice::WriteOnly));
        // The pattern goes through a file, one pattern to a line, so the expression that
        // literalPattern() built reaches pcre2grep without passing through an argument list.
        patternFile.write(CodeEditField::literalPattern(QString::fromStdString(term)).toUtf8() + "\n");
        patternFile.close();

        // -F takes the term literally, -o prints each match on its own line, and -b with it gives
        // the offset of the match instead of that of its line. The term has to follow -e directly,
        // which is why -i is put in front of the list further down.
        QStringList grepArgs{QStringLiteral("-F"), QStringLiteral("-b"), QStringLiteral("-o"), QStringLiteral("-e"),
                             QString::fromStdString(term), file.fileName()};
        QStringList pcreArgs{QStringLiteral("--file-offsets"), QStringLiteral("-f"), patternFile.fileName(),
                             file.fileName()};
        if (ignoreCase) {
            grepArgs.prepend(QStringLiteral("-i"));
            pcreArgs.prepend(QStringLiteral("-i"));
        }
        const std::vector<int> byGrep = offsetsFrom(run(grep, grepArgs));
        TestField f(QString::fromStdString(text));
        EXPECT_EQ(findAll(f, QString::fromStdString(term), ignoreCase), byGrep) << "term " << term;
        // This checks the pattern on its own: run by another regex program, it must find the same
        // places as a literal search for the raw term.
        EXPECT_EQ(offsetsFrom(run(pcre2grep, pcreArgs)), byGrep) << "term " << term;
    }
}

// --- The find window -------------------------------------------------------------------------

class FindWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFindState();
        // Makes this field the current focused field, the one that the window's buttons and the
        // static commands work on.
        field.Event_GotFocus();
        resetBeepCount();
    }
    void TearDown() override
    {
        resetFindState();
        // The field dies with the fixture, and so do the editor fields that some tests create, so
        // the static pointer must not outlive the test.
        CodeEditField::setCurrentFocusedField(nullptr);
    }
    // Writes both inputs on each call, so a replacement left over from an earlier case is cleared
    // when none is passed.
    FindWindow &openWindow(const QString &term, const QString &replacement = QString())
    {
        FindWindow &w = FindWindow::get();
        w.txtToFind->setText(term);
        w.txtToReplace->setText(replacement);
        return w;
    }

    TestField field{QStringLiteral("a b a")};
};

TEST_F(FindWindowTest, LayoutTextsAndTooltips)
{
    FindWindow &w = FindWindow::get();
    EXPECT_EQ(w.Title(), QStringLiteral("Find"));
    EXPECT_EQ(w.Width(), 527);
    EXPECT_EQ(w.Height(), 154);
    EXPECT_EQ(w.StaticText1->Text(), QStringLiteral("Find:"));
    EXPECT_EQ(w.StaticText2->Text(), QStringLiteral("Replace With:"));
    EXPECT_EQ(w.ignoreCase->Caption(), QStringLiteral("Ignore Case"));
    EXPECT_EQ(w.wrapAround->Caption(), QStringLiteral("Wrap Around"));
    EXPECT_TRUE(w.ignoreCase->Value());
    EXPECT_TRUE(w.wrapAround->Value());
    EXPECT_EQ(w.txtToFind->Text(), QString());
    const std::pair<PushButton *, std::pair<QString, QString>> buttons[] = {
        {w.btnReplaceAll, {"Replace All", "Replace all occurrences of the find text"}},
        {w.btnReplace, {"Replace", "Replace selected text with the replacement text"}},
        {w.btnReplaceAndFind, {"Replace & Find", "Replace selected text and find next occurrence of the find text"}},
        {w.btnNext, {"Next", "find next occurrence of the find text"}},
    };
    for (const auto &[button, texts] : buttons) {
        EXPECT_EQ(button->Caption(), texts.first);
        EXPECT_EQ(button->HelpTag(), texts.second);
    }
}

TEST_F(FindWindowTest, NextBeepsAndReports)
{
    FindWindow &w = openWindow(QString());
    w.btnNext->Push(); // an empty term: one beep, no search
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(w.results->Text(), QString());
    EXPECT_TRUE(FindWindow::findTerms.isEmpty());

    resetBeepCount();
    w.txtToFind->setText(QStringLiteral("zz"));
    w.btnNext->Push(); // wraps, then not found: two beeps
    EXPECT_EQ(beepCount(), 2);
    EXPECT_EQ(w.results->Text(), QStringLiteral("Not Found"));
    resetBeepCount();
    w.wrapAround->setValue(false);
    w.btnNext->Push();
    // With wrapping off, only the beep for the missing term remains.
    EXPECT_EQ(beepCount(), 1);
    EXPECT_FALSE(FindWindow::lastWrapAroundValue);

    // Only before the selection: with wrap around one beep and the first occurrence, label empty.
    w.txtToFind->setText(QStringLiteral("b"));
    // The caret at 4 is past the only "b", at 2. The search wraps with one beep and succeeds, so
    // there is no second beep, and the "Not Found" left by the previous press has to go from the
    // label.
    field.changeSelection(4, 0);
    w.wrapAround->setValue(true);
    resetBeepCount();
    w.btnNext->Push();
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(field.SelStart(), 2);
    EXPECT_EQ(w.results->Text(), QString());
}

// Using "b" again neither adds an entry nor moves the old one, so the order stays b, a, B. Entries
// are compared by case even though the search itself ignores it here, which makes "B" an entry of
// its own.
TEST_F(FindWindowTest, HistoriesHoldEachTermOnceInTheOrderFirstUsed)
{
    FindWindow &w = openWindow(QStringLiteral("b"));
    w.btnNext->Push();
    w.txtToFind->setText(QStringLiteral("a"));
    w.btnNext->Push();
    w.txtToFind->setText(QStringLiteral("b"));
    w.btnNext->Push();
    w.txtToFind->setText(QStringLiteral("B"));
    w.btnNext->Push();
    EXPECT_EQ(FindWindow::findTerms, (QStringList{"b", "a", "B"}));
    ASSERT_EQ(w.txtToFind->ListCount(), 3);
    EXPECT_EQ(w.txtToFind->List(2), QStringLiteral("B"));

    // Closing keeps terms, options and position; the next window takes them up.
    w.setLeft(140);
    w.setTop(90);
    w.ignoreCase->setValue(false);
    w.ignoreCase_Action();
    w.Close();
    EXPECT_EQ(FindWindow::CurrentFindWindow, nullptr);
    FindWindow &again = FindWindow::get();
    // Compared with the stored values and not with 140 and 90, so the check still holds if the
    // platform placed the window a little differently.
    EXPECT_EQ(again.Left(), FindWindow::lastLeft);
    EXPECT_EQ(again.Top(), FindWindow::lastTop);
    EXPECT_GE(FindWindow::lastLeft, 0);
    EXPECT_EQ(again.txtToFind->Text(), QStringLiteral("B"));
    EXPECT_FALSE(again.ignoreCase->Value());
    ASSERT_EQ(again.txtToFind->ListCount(), 3);
    EXPECT_EQ(again.txtToFind->List(0), QStringLiteral("b"));
}

// From "a b a", the insertion at 2 gives "a Xb a". Replacing the selected "a" at 0 then gives "X
// Xb a", and the search that follows selects the remaining "a" at 5. "X" is used twice but enters
// the history once.
TEST_F(FindWindowTest, ReplaceAndReplaceAndFind)
{
    FindWindow &w = openWindow(QStringLiteral("a"), QStringLiteral("X"));
    field.changeSelection(2, 0);
    w.btnReplace->Push(); // nothing selected: inserted at the caret
    EXPECT_EQ(field.Text(), QStringLiteral("a Xb a"));
    field.changeSelection(0, 1);
    w.btnReplaceAndFind->Push();
    EXPECT_EQ(field.Text(), QStringLiteral("X Xb a"));
    EXPECT_EQ(field.SelStart(), 5);
    EXPECT_EQ(field.SelLength(), 1);
    EXPECT_EQ(FindWindow::replaceTerms, QStringList{"X"});
}

TEST_F(FindWindowTest, ReplaceAllCountsBeepsOnceAndUndoesAtOnce)
{
    struct Case {
        QString text, term, replacement, result, label;
    } cases[] = {
        {"a b a", "a", "aa", "aa b aa", "2 Replaced"}, // the replacement holds the term: the loop ends
        {"x a x a a", "a", "", "x  x  ", "3 Replaced"},
        {"one", "one", "two", "two", "1 Replaced"},
        {"one", "zz", "two", "one", "Not Found"},
        {"one", "", "two", "one", "Not Found"},
    };
    for (const Case &c : cases) {
        field.setText(c.text);
        FindWindow &w = openWindow(c.term, c.replacement);
        w.ignoreCase->setValue(false);
        resetBeepCount();
        w.btnReplaceAll->Push();
        EXPECT_EQ(field.Text(), c.result) << c.text.toStdString();
        EXPECT_EQ(w.results->Text(), c.label) << c.text.toStdString();
        // One beep for the whole run, whether three places were replaced or none was found.
        EXPECT_EQ(beepCount(), 1);
        // Repainting must be switched on again after the run, also when nothing was found;
        // otherwise the field would stop showing changes.
        EXPECT_FALSE(field.IgnoreRepaint());
        // A single Undo() has to take back all replacements together. In the cases without a hit
        // it must change nothing, so loading the text with setText() may not count as a step to
        // undo.
        field.Undo();
        EXPECT_EQ(field.Text(), c.text);
    }
    // Replace All records even an empty term, whereas Next with an empty term leaves the history
    // alone.
    EXPECT_TRUE(FindWindow::findTerms.contains(QString())); // the empty term joined the history
}

TEST_F(FindWindowTest, CommandsWorkWithTheWindowClosedAndWithoutAField)
{
    // Stands in for what a window would have left behind: with none open, the command takes its
    // term from here.
    FindWindow::lastSearchTerm = QStringLiteral("b");
    EXPECT_TRUE(FindWindow::findNext());
    EXPECT_EQ(field.SelStart(), 2);
    CodeEditField::setCurrentFocusedField(nullptr);
    resetBeepCount();
    // Without a focused field the commands do nothing and make no sound; findNext() reports this
    // with false.
    EXPECT_FALSE(FindWindow::findNext());
    FindWindow::replaceAll();
    FindWindow::replace();
    EXPECT_EQ(field.Text(), QStringLiteral("a b a"));
    EXPECT_EQ(beepCount(), 0);
}

// The loop of single steps serves as the model for the one-pass version: count, text and caret
// must all agree, and one Undo() must bring back the original text.
TEST(FieldFind, ReplaceAllInOnePassMatchesTheFindAndReplaceLoop)
{
    std::mt19937 rng(3);
    const std::u32string alphabet = U"aAbé𝄞\n";
    for (int round = 0; round < 300; ++round) {
        std::u32string text, term, with;
        for (int i = int(rng() % 40); i > 0; --i)
            text += alphabet[rng() % alphabet.size()];
        for (int i = 1 + int(rng() % 2); i > 0; --i)
            term += alphabet[rng() % alphabet.size()];
        // The replacement has 0 to 2 characters, so plain deletion is covered too.
        for (int i = int(rng() % 3); i > 0; --i)
            with += alphabet[rng() % alphabet.size()];
        const bool ignoreCase = rng() % 2;
        const QString t = CodePoints::toQString(text), f1 = CodePoints::toQString(term), w = CodePoints::toQString(with);

        TestField loop(t);
        int count = 0;
        // The next search starts at the caret, behind the inserted text, so a replacement that
        // contains the term isn't searched again. Text joined by a deletion isn't matched either:
        // removing "ab" from "aabb" leaves "ab" with the caret at 1, only "b" is left to search,
        // and the count stays 1.
        for (int from = 0; loop.Find(f1, ignoreCase, false, false, from) >= 0; from = loop.CaretPos(), ++count)
            loop.Replace(loop.SelStart(), loop.SelLength(), w, 5);

        TestField once(t);
        EXPECT_EQ(once.ReplaceAllOccurrences(f1, w, ignoreCase, 5), count);
        EXPECT_EQ(once.Text(), loop.Text()) << t.toStdString() << " / " << f1.toStdString();
        EXPECT_EQ(once.CaretPos(), loop.CaretPos());
        once.Undo();
        EXPECT_EQ(once.Text(), t);
    }
}

// --- The find window beside a field in a window ----------------------------------------------

namespace {

class EditorWindow : public Window {
public:
    EditorWindow(int left, int top, int width, int height)
    {
        applyLayout({.Title = "Script", .Left = left, .Top = top, .Width = width, .Height = height});
        // The field starts at 0, 0 and fills the window, so a position in the field plus the
        // window's Left() and Top() is a position on the screen. The caret check below relies on
        // this.
        field = add<CodeEditField>({.Name = "field", .Left = 0, .Top = 0, .Width = width, .Height = height});
        open();
    }
    CodeEditField *field = nullptr;
    QRect frame() const { return {Left(), Top(), Width(), Height()}; }
};

// The Edit items with the application's shortcuts, in the application's bar while in scope.
struct ShortcutEditBar {
    ShortcutEditBar()
    {
        auto edit = std::make_shared<MenuItem>(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        const std::pair<const char *, const char *> items[] = {
            {"EditCut", "Cmd+X"}, {"EditCopy", "Cmd+C"}, {"EditPaste", "Cmd+V"}, {"EditSelectAll", "Cmd+A"}};
        for (const auto &[name, key] : items) {
            // Dropping the first four characters turns the name into the caption: "EditCut"
            // becomes "Cut".
            auto item = std::make_shared<MenuItem>(QString::fromLatin1(name), QString::fromLatin1(name).mid(4));
            item->setKeyboardShortcut(QString::fromLatin1(key));
            edit->Append(item);
        }
        bar->Append(edit);
        // The member bar has its initializer below, yet it is already set here, since members are
        // initialized before the constructor's body runs.
        Menus::setApplicationMenuBar(bar);
    }
    ~ShortcutEditBar() { Menus::setApplicationMenuBar(nullptr); }
    std::shared_ptr<MenuBar> bar = std::make_shared<MenuBar>();
};

QRect screenArea()
{
    const Screen s(0);
    return {s.AvailableLeft(), s.AvailableTop(), s.AvailableWidth(), s.AvailableHeight()};
}

} // namespace

TEST_F(FindWindowTest, OpensBesideTheTextItSearchesNeverOverIt)
{
    const QRect area = screenArea();
    struct Case {
        const char *name;
        QRect editor; // the editor window's content on the screen
    } cases[] = {
        {"a small window at the top left", {area.left() + 10, area.top() + 40, 300, 200}},
        {"a window at the right edge", {area.right() - 320, area.top() + 40, 300, 200}},
        {"a window low on the screen", {area.left() + 10, area.bottom() - 220, 700, 200}},
        {"a window in the middle", {area.center().x() - 150, area.center().y() - 100, 300, 200}},
    };
    for (const Case &c : cases) {
        // Each case gets its own editor, and the fixture's reset doesn't run in between. A
        // position kept from the last case may therefore be offered again, and the window must
        // still stay clear of the new editor.
        EditorWindow editor(c.editor.left(), c.editor.top(), c.editor.width(), c.editor.height());
        editor.Show();
        editor.field->setText(QStringLiteral("alpha beta\nbeta gamma"));
        editor.field->Event_GotFocus();
        FindWindow &w = FindWindow::get(); // as the script editor's Find item opens it
        const QRect find(w.Left(), w.Top(), w.Width(), w.Height());
        EXPECT_FALSE(find.intersects(editor.frame())) << c.name;
        EXPECT_TRUE(area.contains(find)) << c.name;
        w.Close();
        editor.Close();
    }

    // A window that fills the screen: the find window goes to the edge away from the caret, so
    // the hit stays in sight.
    for (const double down : {0.0, 0.45, 0.55, 0.95}) { // how far down the window the caret is
        EditorWindow editor(area.left(), area.top() + 30, area.width(), area.height() - 40);
        editor.Show();
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        editor.field->setText(text);
        const int caretLine = int(down * editor.field->MaxVisibleLines());
        editor.field->changeSelection(editor.field->CharPosAtLineNum(caretLine), 0);
        editor.field->Event_GotFocus();
        int x = 0, y = 0;
        ASSERT_TRUE(editor.field->XYAtCharPos(editor.field->CaretPos(), x, y));
        // Half a text height is taken off y so that the tested point lies within the caret's line
        // of text.
        const QPoint caret(editor.Left() + x, editor.Top() + y - editor.field->TextHeight() / 2);
        FindWindow &w = FindWindow::get();
        const QRect find(w.Left(), w.Top(), w.Width(), w.Height());
        // The rectangle is first made 32 pixels taller at the top and 8 at the bottom, so a caret
        // right next to the window's content counts as covered too. With a top of 100 and a height
        // of 154, rows 68 to 261 are barred.
        EXPECT_FALSE(find.adjusted(0, -32, 0, 8).contains(caret)) << "caret on line " << caretLine;
        EXPECT_TRUE(area.contains(find)) << "caret on line " << caretLine;
        w.Close();
        editor.Close();
    }
}

TEST_F(FindWindowTest, ItsFieldsEditWithTheKeysAndEscapeClosesIt)
{
    // Declared before the editor, so it is destroyed after it and the shortcuts stay in place for
    // as long as the editor exists.
    ShortcutEditBar bar;
    EditorWindow editor(20, 60, 300, 200);
    editor.Show();
    editor.field->setText(QStringLiteral("some text"));
    editor.field->Event_GotFocus();
    FindWindow &w = FindWindow::get();
    w.Show();
    QApplication::setActiveWindow(w.qtWidget());
    w.txtToFind->SetFocus();
    QWidget *focus = QApplication::focusWidget();
    // Some platforms give a test window no keyboard focus. Key presses would then go nowhere, so
    // the test is skipped instead of failing.
    if (w.Focus() != w.txtToFind || !focus)
        GTEST_SKIP() << "no keyboard focus on this platform";
    const auto send = [&](int key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The focused widget is looked up for each key, because the focus moves from the find
        // input to the replace input halfway through.
        pressKey(QApplication::focusWidget(), key, text, mods);
    };
    w.txtToFind->setText(QStringLiteral("needle"));
    // A known other text goes in first, so that a "needle" already on the clipboard can't make the
    // copy check pass.
    Clipboard().setText(QStringLiteral("before"));
    // The text sent along is the control character a keyboard produces with Ctrl: the letter's
    // place in the alphabet, 1 for A, 3 for C and 22 (hex 16) for V.
    send(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    send(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("needle")) << "Ctrl+A, Ctrl+C";
    w.txtToReplace->SetFocus();
    send(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(w.txtToReplace->Text(), QStringLiteral("needle")) << "Ctrl+V";
    // The editor's field is still the one to be searched, so a shortcut sent to it instead of the
    // focused input would change its text.
    EXPECT_EQ(editor.field->Text(), QStringLiteral("some text")) << "the field behind is left alone";

    send(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(w.isClosed());
    EXPECT_EQ(FindWindow::CurrentFindWindow, nullptr);
    editor.Close();
}
