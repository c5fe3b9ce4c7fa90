/*
 * Checks the way from a typed abbreviation to its expansion, and the loading of the global
 * glossary from text files. processGlossaryItem takes the selection or the word before the caret,
 * looks it up in the user's gGlossaryItems first and then in gGlobalGlossaryDictionary, and puts
 * the item's text in its place, with date and time tags filled in. On the loading side,
 * readDirectiveLines turns the lines of a file into directives, and loadGlobalGlossary fills the
 * dictionary from those named glossaryitem. Both glossaries and their settings are globals, so a
 * test sets what it needs before it expands anything.
 */
#include "GlossaryTestSupport.h"

#include "src/editing/Editing.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/TextHelpers.h"

#include "platform/files/FolderItem.h"
#include "platform/testing/TestResponder.h"

#include <sys/stat.h>

using namespace GlobalsModule;

namespace {

const QChar kTab(9);
// The line break in a document's text; a stored glossary item has character 7 instead.
const QChar kReturn(13);

// One row of the table: a text and caret position, then the word expected and the offset where it
// starts. For "say brb" with the caret at 7 the word is "brb" and starts at 4.
struct WordCase {
    const char *text;
    int caret;
    const char *word;
    int start;
};

} // namespace

TEST_F(GlossaryTest, TheWordBeforeTheCaret)
{
    const QString longWord = QString(60, u'x');
    const WordCase cases[] = {
        {"say brb", 7, "brb", 4},          // after the last blank
        {"say brb  ", 9, "brb", 4},        // blanks before the caret belong to the selection
        {"one\rbrb", 7, "brb", 4},         // a return ends a word
        {"ab\tbrb", 6, "ab\tbrb", 0},      // a tab does not
        {"brb more", 3, "brb", 0},         // the caret inside the text
        {"", 0, "", 0},                    // the start of the text
        {"line\r", 5, "", 5},              // right after a return
    };
    for (const WordCase &c : cases) {
        // Begins at -1, which no row expects, so a call that leaves start unset fails.
        int start = -1;
        const QString word = Findmarks::glossaryWordBefore(QString::fromUtf8(c.text), c.caret, start);
        EXPECT_EQ(word, QString::fromUtf8(c.word)) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
    }
    // A word longer than the window: only its last 51 characters are looked at.
    int start = -1;
    EXPECT_EQ(Findmarks::glossaryWordBefore(longWord, 60, start), QString(51, u'x'));
    // The offset counts from the start of the text, not of the window: 60 - 51 = 9.
    EXPECT_EQ(start, 9);
}

TEST_F(GlossaryTest, ATypedAbbreviationExpandsAndUndoBringsItBack)
{
    userItem(QStringLiteral("brb"), QStringLiteral("be right back"));
    docWindow *w = showing(QStringLiteral("I will brb"));
    // Makes the expansion count as apart from recent typing, so that the undo below returns to the
    // text just before it.
    w->typingTime = -1000; // the last snapshot long ago
    Findmarks::processGlossaryItem(*w);
    EXPECT_EQ(w->wpText->Text(), "I will be right back");
    EXPECT_EQ(w->wpText->SelStart(), 20);
    EXPECT_TRUE(w->textHasChanged());
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), "I will brb");
    // Undo also restores the selection that the expansion replaced, here the abbreviation itself.
    EXPECT_EQ(w->wpText->SelText(), "brb");
}

TEST_F(GlossaryTest, CaseRulesAndWhichGlossaryWins)
{
    // "sig" stands in both glossaries with different texts, so the result tells which one was
    // used.
    userItem(QStringLiteral("sig"), QStringLiteral("user sig"));
    gGlobalGlossaryDictionary.setValue(QStringLiteral("sig"), QStringLiteral("global sig"));
    gGlobalGlossaryDictionary.setValue(QStringLiteral("teh"), QStringLiteral("the"));
    gGlobalGlossaryDictionary.setValue(QStringLiteral("two words"), QStringLiteral("pair"));
    struct Case {
        const char *text;
        bool globalOn;
        const char *after;
    } cases[] = {
        {"SIG", true, "user sig"},   // the user's glossary ignores letter case
        {"sig", true, "user sig"},   // and wins over the global one
        {"teh", true, "the"},        // global, same letter case
        {"TEH", true, "TEH"},        // global names match only as spelt
        {"teh", false, "teh"},       // the global glossary switched off
        {"a b  teh  ", true, "a b  the"}, // the blanks after the word are replaced too
        {"teh teh", true, "teh the"},    // only the word before the caret
        {"x\tteh", true, "x\tteh"},      // a tab joins the word: no item of that name
    };
    // Each row gets a new document, closed again at the end, so no row sees the text or caret of
    // another.
    for (const Case &c : cases) {
        gGlobalGlossaryExpand = c.globalOn;
        docWindow *w = showing(QString::fromUtf8(c.text));
        Findmarks::processGlossaryItem(*w);
        EXPECT_EQ(w->wpText->Text(), QString::fromUtf8(c.after)) << c.text;
        closeQuietly(w);
    }
}

TEST_F(GlossaryTest, ASelectionWithABlankMatchesAGlobalName)
{
    // The word before the caret ends at a blank, so a name with a blank inside can be matched only
    // through a selection.
    gGlobalGlossaryDictionary.setValue(QStringLiteral("two words"), QStringLiteral("pair"));
    docWindow *w = showing(QStringLiteral("say two words now"));
    // Offset 4 and length 9 cover exactly "two words".
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(9);
    Findmarks::processGlossaryItem(*w);
    EXPECT_EQ(w->wpText->Text(), "say pair now");
}

TEST_F(GlossaryTest, AnEmptyWordNeverExpands)
{
    // An item with an empty name would match an empty word, so this expands by mistake unless
    // empty words are turned away first.
    userItem(QString(), QStringLiteral("surprise"));
    // Two ways to have no word: an empty text, and a caret right after a return.
    for (const QString &text : {QString(), QStringLiteral("line") + kReturn}) {
        docWindow *w = showing(text);
        Findmarks::processGlossaryItem(*w);
        EXPECT_EQ(w->wpText->Text(), text);
        closeQuietly(w);
    }
}

TEST_F(GlossaryTest, ItemsByIndexAndLineBreaks)
{
    userItem(QStringLiteral("a"), QStringLiteral("first") + QChar(7) + QChar(7) + QStringLiteral("second"));
    for (int i = 0; i < 4; ++i)
        userItem(QStringLiteral("n") + QString::number(i), QStringLiteral("x"));
    docWindow *w = showing(QStringLiteral("ab"), 1);
    // Items count from 1. Both 7, past the end, and 0, the placeholder, must leave the text alone.
    Findmarks::doGlossaryItem(*w, 7); // five items: nothing
    Findmarks::doGlossaryItem(*w, 0);
    EXPECT_EQ(w->wpText->Text(), "ab");
    Findmarks::doGlossaryItem(*w, 1);
    // The item goes in at the caret, between "a" and "b", and each character 7 becomes a return.
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("afirst") + kReturn + kReturn + QStringLiteral("secondb"));
}

TEST_F(GlossaryTest, PlaceholdersTakeTheClockOfTheExpansion)
{
    // The clock is fixed before the expected strings are made, so they and the expansions show the
    // same moment.
    DateClock::instance().set(Date(2024, 3, 9, 14, 5, 30));
    const QString longDate = returnDateOrTime(1), shortDate = returnDateOrTime(2);
    const QString longTime = returnDateOrTime(3), shortTime = returnDateOrTime(4);
    // Letter case does not matter, and an unknown tag such as "#x" stays as it is. Doubling works
    // in opposite ways: "#dd" is the short date, but "#tt" is the long time.
    EXPECT_EQ(Findmarks::doGlossaryReplace(QStringLiteral("#d|#D|#dd|#DD|#t|#T|#tt|#TT|#x")),
              longDate + "|" + longDate + "|" + shortDate + "|" + shortDate + "|" + shortTime + "|" + shortTime
                  + "|" + longTime + "|" + longTime + "|#x");
    // The longest tag is taken first: "#dd" is replaced and the third "d" remains as plain text.
    EXPECT_EQ(Findmarks::doGlossaryReplace(QStringLiteral("#ddd")), shortDate + "d");
    // The list gives the formats of #d, #dd, #t and #tt in that order. 5 yields the error text
    // instead of a nested glossary, and "x", not being a number, counts as 0.
    gDefaultDateFormats = QStringLiteral("5,x,0");
    EXPECT_EQ(Findmarks::doGlossaryReplace(QStringLiteral("#d #dd #t")),
              QStringLiteral("[Glossary Error: Nested glossaries not allowed.] ") + returnDateOrTime(0) + " "
                  + returnDateOrTime(0));
    // #d is now format 1, the long date, and #tt is format 3, the long time.
    gDefaultDateFormats = QStringLiteral("1,2,4,3");
    userItem(QStringLiteral("stamp"), QStringLiteral("on #d at #tt"));
    docWindow *w = showing(QStringLiteral("stamp"));
    Findmarks::processGlossaryItem(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("on ") + longDate + QStringLiteral(" at ") + longTime);
}

TEST_F(GlossaryTest, TheDirectiveReaderOnEveryLineEnd)
{
    // "\r\n" has to count as one line end. Taken as two, it would make an empty line after the
    // comment, and reading would stop there.
    for (const char *end : {"\r", "\n", "\r\n"}) {
        const QString e = QString::fromLatin1(end);
        // The comment line and "#nokeyhere", which has no value, are skipped. The empty line ends
        // the reading, so the item after it is not found.
        const QString text = QStringLiteral("! a comment") + e + QStringLiteral("#GlossaryItem brb\tbe right back")
                             + e + QStringLiteral("#nokeyhere") + e + QStringLiteral("#other some value") + e
                             + QString() + e + QStringLiteral("#glossaryitem late\tnever read") + e;
        // Slot 0 is an empty placeholder; what is read is appended from index 1.
        QList<directiveClass> read{directiveClass()};
        Findmarks::readDirectiveLines(text, read);
        // The placeholder and two directives. Names are stored in lower case, so "#GlossaryItem"
        // is found as "glossaryitem".
        ASSERT_EQ(read.size(), 3) << end;
        EXPECT_EQ(read[1].name, "glossaryitem");
        EXPECT_EQ(read[1].text, "brb\tbe right back");
        EXPECT_EQ(read[2].name, "other");
        EXPECT_EQ(read[2].text, "some value");
    }
}

TEST_F(GlossaryTest, GlossaryFilesOfTheSupportFolder)
{
    const QString folder = path(QStringLiteral("Glossaries"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    // "b later" is written first but read after "A first", so its "sig" replaces the earlier one.
    // "blank" has no tab and gets an empty text.
    writeFile(folder + "/b later.txt", "#glossaryitem sig\tlater file\r#glossaryitem blank\r");
    // The text of "cut" ends at the second tab, so "dropped" is lost.
    writeFile(folder + "/A first.txt", "! first\n#GLOSSARYITEM sig\tfirst file\n#glossaryitem cut\tkept\tdropped\n");
    // Mac Roman: 0x8E is e with an acute accent.
    writeFile(folder + "/c roman.txt", "#glossaryitem cafe\tcaf\x8E\r");
    // These bytes are valid UTF-8 and are read as such; the lone 0x8E above is not, and is read as
    // Mac Roman.
    writeFile(folder + "/d utf8.txt", "#glossaryitem naive\tna\xC3\xAFve\n");
    // The empty second line ends the reading before the item is reached.
    writeFile(folder + "/e empty first.txt", "! comment\n\n#glossaryitem lost\tnever\n");
    writeFile(folder + "/f other type.rtf", "#glossaryitem rtf\tnot a text file\n");
    writeFile(folder + "/sub/g inside.txt", "#glossaryitem deep\tnot searched\n");
    // A FIFO (and a link to one) would block the reading for ever, a link to /dev/zero read
    // without end: only regular files are read, the others named.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/h pipe.txt").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + "/h pipe.txt", folder + "/i link to pipe.txt"));
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/j zero.txt"));
    // The "old" entry has to disappear, since loading starts the list afresh instead of adding to
    // it.
    QList<directiveClass> directives{directiveClass(), {QStringLiteral("old"), QStringLiteral("gone")}};
    {
        TestResponder responder;
        // The answer is set before the load, which shows its message while it runs.
        responder.press("OK");
        Findmarks::loadGlobalGlossary(GetFolderItem(folder), directives);
        const QString notAFile = " cannot be opened: it is not a file (a pipe, a device or a socket).";
        // All the files left out are named in a single message, in the order of their names.
        EXPECT_EQ(responder.messages(),
                  QStringList{"Some glossary files were not read: \u201ch pipe.txt\u201d" + notAFile
                              + " \u201ci link to pipe.txt\u201d" + notAFile + " \u201cj zero.txt\u201d" + notAFile});
    }
    const auto &g = gGlobalGlossaryDictionary;
    // Keys keep the place of their first appearance: "sig" stays first although a later file
    // changed its text.
    EXPECT_EQ(g.Keys(), (QStringList{"sig", "cut", "blank", "cafe", "naive"}));
    EXPECT_EQ(g.Value(QStringLiteral("sig")), "later file");
    EXPECT_EQ(g.Value(QStringLiteral("cut")), "kept");
    EXPECT_EQ(g.Value(QStringLiteral("blank")), "");
    EXPECT_EQ(g.Value(QStringLiteral("cafe")), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(g.Value(QStringLiteral("naive")), QStringLiteral("na\u00efve"));
    EXPECT_EQ(directives.first(), directiveClass());
    // The placeholder and six directives; "sig" was read twice, so the dictionary has one entry
    // fewer, five.
    EXPECT_EQ(directives.size(), 7);
    // No folder: an empty glossary.
    Findmarks::loadGlobalGlossary(GetFolderItem(folder + QStringLiteral("/missing")), directives);
    // A missing folder empties what the last load filled, and the directives shrink to the
    // placeholder.
    EXPECT_EQ(gGlobalGlossaryDictionary.Count(), 0);
    EXPECT_EQ(directives.size(), 1);
}

TEST_F(GlossaryTest, TheShellReadsGlossariesThroughTheSameReader)
{
    const QString file = path(QStringLiteral("one.txt"));
    // The reader keeps directives of other names too: "#prefs key" becomes the third element,
    // after the placeholder and the glossary item.
    writeFile(file, "#glossaryitem x\ty\r\n#prefs key\r\n");
    application.gDirectives = {directiveClass()};
    EXPECT_TRUE(application.extractDirectives(file));
    ASSERT_EQ(application.gDirectives.size(), 3);
    EXPECT_EQ(application.gDirectives[2].text, "key");
    // A file that does not exist is reported through the return value.
    EXPECT_FALSE(application.extractDirectives(path(QStringLiteral("none.txt"))));
}

TEST_F(GlossaryTest, TheShippedGlossariesRead)
{
    QList<directiveClass> directives{directiveClass()};
    Findmarks::loadGlobalGlossary(GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Glossaries")),
                                  directives);
    EXPECT_GT(gGlobalGlossaryDictionary.Count(), 40);
    // Lookup returns its second argument for an unknown name, so a missing entry fails the
    // comparison.
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup(QStringLiteral("teh"), QString()), "the");
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup(QStringLiteral("--"), QString()), QStringLiteral("\u2014"));
    for (const QString &key : gGlobalGlossaryDictionary.Keys()) {
        // An empty name would never expand, and one with a blank would need a selection.
        EXPECT_FALSE(key.isEmpty());
        EXPECT_FALSE(key.contains(u' ')) << key.toStdString(); // every shipped name can be typed
    }
}

TEST_F(GlossaryTest, TheShellLoadsTheSupportFoldersGlossaries)
{
    const FolderItem support = returnSupportFileLocation(QString());
    // The folder must exist before the file is written, and the file before loadGlossaries reads
    // it.
    ASSERT_TRUE(QDir().mkpath(support.NativePath() + QStringLiteral("/Glossaries")));
    const FolderItem folder = returnSupportFileLocation(QStringLiteral("Glossaries"));
    writeFile(folder.NativePath() + QStringLiteral("/mine.txt"), "#glossaryitem brb\tbe right back\r\n");
    application.loadGlossaries();
    EXPECT_EQ(gGlobalGlossaryDictionary.Keys(), QStringList{"brb"});
    docWindow *w = showing(QStringLiteral("ok brb"));
    Findmarks::processGlossaryItem(*w);
    EXPECT_EQ(w->wpText->Text(), "ok be right back");
    // Takes the folder away so that later tests don't load this glossary. A failed EXPECT does not
    // end a test, so this line is still reached after one.
    QDir(support.NativePath()).removeRecursively();
}
