// What other programs write into their RTF files, read as those programs read it back: every word,
// every letter, and nothing that is not text.
#include "RtfTestSupport.h"

using namespace rtftest;

namespace {

// One document and the plain text it must give; the label only names the case in a failure
// message.
struct Case {
    const char *what;
    QByteArray rtf;
    // A carriage return ends a paragraph or a table row, and a tab stands between cells.
    QString text;
};

// Reads each document on its own, so no font table, list counter or note number carries over from
// one case to the next. A mismatch is reported and the loop goes on with the remaining cases.
void expectTexts(const std::vector<Case> &cases)
{
    TestFonts fonts;
    for (const Case &c : cases)
        EXPECT_EQ(read(c.rtf).text(), c.text) << c.what << ": " << c.rtf.toStdString();
}

} // namespace

// "\*" marks a destination only as the first word of its group; in the middle of a group it drops
// the one word after it.
TEST(RtfOtherWriters, AStarInsideAGroupDropsOnlyTheWordAfterIt)
{
    // In the first case \cs7 is dropped but \cf0 and the text after it are still read; taking the
    // star for a destination there would lose the sentence. With no control word after the star,
    // as in "x\*y", the letter stays. Line breaks between the brace and the star do not count as a
    // first word.
    expectTexts({
        {"the body after a character style", "{\\rtf1\\ansi {\\loch\\f2\\i0\\b0\\*\\cs7\\cf0 The quick brown fox}\\par}",
         QStringLiteral("The quick brown fox\r")},
        {"a star before text", "{\\rtf1\\ansi {\\b x\\*y}z}", QStringLiteral("xyz")},
        {"a marked destination", "{\\rtf1\\ansi a{\\*\\unknowndest hidden}b}", QStringLiteral("ab")},
        {"a marked destination after blanks", "{\\rtf1\\ansi a{\r\n\\*\\unknowndest hidden}b}", QStringLiteral("ab")},
    });
}

// The document ends with its group: WordPad's CR LF NUL, junk and a second brace write nothing.
TEST(RtfOtherWriters, NothingAfterTheDocumentsClosingBraceIsText)
{
    // The NUL is appended as a counted byte array because a QByteArray built from a string literal
    // ends at the first NUL.
    expectTexts({
        {"CR LF NUL", QByteArray("{\\rtf1\\ansi Text\\par}\r\n") + QByteArray(1, '\0'), QStringLiteral("Text\r")},
        {"junk", "{\\rtf1\\ansi Text}junk \xff\xfe words", QStringLiteral("Text")},
        {"a group after the end", "{\\rtf1\\ansi Text}{more}", QStringLiteral("Text")},
        {"an extra brace", "{\\rtf1\\ansi Text}}more", QStringLiteral("Text")},
    });
}

TEST(RtfOtherWriters, NoControlCharacterButTheTabIsWritten)
{
    // The raw-byte literal is split after \x01 and \x1b since C++ would read the letters c and d
    // that follow as further hex digits. Carriage return and line feed given as escapes or numbers
    // are dropped too, so they cannot pass for paragraph ends in the result.
    expectTexts({
        {"escaped bytes", "{\\rtf1\\ansi a\\'00b\\'01c\\'1fd\\'09e\\'0d\\'0af}", QStringLiteral("abcd\tef")},
        {"unicode numbers", "{\\rtf1\\ansi a\\u0?b\\u31?c\\u9?d\\u13?e}", QStringLiteral("abc\tde")},
        {"raw bytes", QByteArray("{\\rtf1\\ansi a") + QByteArray(1, '\0') + "b\x01" "c\x1b" "d}", QStringLiteral("abcd")},
        {"a list at body level", "{\\rtf1\\ansi {\\list\\listtemplateid1{\\listlevel{\\leveltext\\'02\\'00.;}"
                                 "{\\levelnumbers\\'01;}}}Body}",
         QStringLiteral("Body")},
    });
}

TEST(RtfOtherWriters, ASectionBreakEndsAParagraph)
{
    // A \sect writes a paragraph end only if text is still open before it. After \par or \row it
    // adds nothing, even with \pard in between, while "a\par\par\sect" keeps both ends that \par
    // wrote.
    expectTexts({
        {"three sections", "{\\rtf1\\ansi a\\sect b\\sect c\\par}", QStringLiteral("a\rb\rc\r")},
        {"after a paragraph's end", "{\\rtf1\\ansi a\\par\\sect b\\par\r\n\\pard\\sect\\sectd c\\par}",
         QStringLiteral("a\rb\rc\r")},
        {"after a row's end", "{\\rtf1\\ansi \\intbl a\\cell\\row\\sect b}", QStringLiteral("a\rb")},
        {"an empty paragraph before it stays", "{\\rtf1\\ansi a\\par\\par\\sect b}", QStringLiteral("a\r\rb")},
    });
}

// Notes numbered as the file says, footnotes and endnotes (\ftnalt) each counted on their own.
TEST(RtfOtherWriters, NotesAreNumberedInTheFilesStyle)
{
    // Three footnotes and two endnotes in turn. Each \chftn stands before the group that tells
    // which kind it refers to, so its number depends on what follows it. The leading space only
    // ends the control word each case puts in front.
    const QByteArray notes = " a{\\super\\chftn}{\\footnote x} b{\\super\\chftn}{\\footnote\\ftnalt y}"
                             " c{\\super\\chftn}{\\footnote x} d{\\super\\chftn}{\\footnote\\ftnalt y}"
                             " e{\\super\\chftn}{\\footnote x}}";
    // With symbols from 4, the footnotes run §, ** and ††: the fourth sign is the last single one,
    // then the signs start again doubled. The endnotes from 3 give iii and iv, which read as
    // "biii" and "div" after their letters.
    expectTexts({
        {"unsaid: arabic and lower roman", "{\\rtf1\\ansi" + notes, QStringLiteral("a1 bi c2 dii e3")},
        {"letters", "{\\rtf1\\ansi\\ftnnalc\\aftnnauc" + notes, QStringLiteral("aa bA cb dB ec")},
        {"roman and arabic", "{\\rtf1\\ansi\\ftnnruc\\aftnnar" + notes, QStringLiteral("aI b1 cII d2 eIII")},
        {"symbols, from a start", "{\\rtf1\\ansi\\ftnnchi\\ftnstart4\\aftnnrlc\\aftnstart3" + notes,
         QStringLiteral("a§ biii c** div e††")},
        {"a section's words", "{\\rtf1\\ansi\\sectd\\sftnnauc\\saftnnalc" + notes, QStringLiteral("aA ba cB db eC")},
    });
}

// Cells joined by a tab, a row a paragraph; the fallback for readers without nested tables is
// dropped, a nested row's end inside its properties kept.
TEST(RtfOtherWriters, TablesReadAsCellsAndRowsNestedOrNot)
{
    // The nested row's end sits inside a starred group, so that group cannot be skipped whole:
    // without its \nestrow, the nested cells would run into the outer cell c. The \par in the
    // fallback group would add an empty paragraph if it were read.
    expectTexts({
        {"a row", "{\\rtf1\\ansi \\intbl a\\cell b\\cell\\row after}", QStringLiteral("a\tb\rafter")},
        {"a nested row",
         "{\\rtf1\\ansi \\intbl\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\cellx200\\nestrow}"
         "{\\nonesttables\\par}\\itap1 c\\cell\\row}",
         QStringLiteral("a\tb\rc\r")},
        {"the fallback dropped", "{\\rtf1\\ansi x{\\nonesttables fallback text}y}", QStringLiteral("xy")},
    });
}

// A byte's meaning depends on the font's character set or code page, then on the document's. For
// example \'8e is é in Mac Roman but Ž in Windows-1252, so \plain must not switch a \mac file to
// the Windows table.
TEST(RtfOtherWriters, EncodingsAsTheFileDeclaresThem)
{
    // In the double-byte sets a trail byte can have the value of a brace or backslash. After the
    // lead byte \'96, the raw brace completes 本 instead of opening a group, and in the GBK case
    // the first closing brace belongs to the character and only the second ends the document. An
    // escaped backslash pair after \'95 counts as one trail byte.
    expectTexts({
        {"\\plain in a \\mac file",
         "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Geneva;}{\\f1\\fnil Times;}}\\plain\\f1 Caf\\'8e "
         "\\plain Caf\\'8e}",
         QStringLiteral("Café Café")},
        {"\\plain in a \\mac file without a font table", "{\\rtf1\\mac \\plain Caf\\'8e}", QStringLiteral("Café")},
        {"Shift JIS pairs", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}",
         QStringLiteral("日本")},
        {"Shift JIS, a raw brace as trail byte", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96{.}",
         QStringLiteral("日本.")},
        {"Shift JIS, a raw backslash as trail byte",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'83\\ \\'95\\\\x\\'83}y}", QStringLiteral("ソ 表xマy")},
        {"Shift JIS written raw", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \x83\\\x83{\x83}.}",
         QStringLiteral("ソボマ.")},
        {"Mac Japanese", "{\\rtf1\\mac\\ansicpg10001 \\'93\\'fa\\'96\\'7b}", QStringLiteral("日本")},
        {"Mac Japanese font", "{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'93\\'fa}", QStringLiteral("日")},
        {"GBK", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4\\'d6}}", QStringLiteral("中文謢")},
        {"Big5", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a4\\'a4\\'a4\\'e5\\'a4{}", QStringLiteral("中文廾")},
        {"Korean", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 Batang;}}\\f0 \\'c7\\'d1\\'b1\\'b9}", QStringLiteral("한국")},
        {"DOS 437", "{\\rtf1\\pc \\'9b\\'82}", QStringLiteral("¢é")},
        {"DOS 850", "{\\rtf1\\pca \\'9b\\'82}", QStringLiteral("øé")},
        {"a font's code page", "{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1251 Arial;}}\\f0 \\'cf\\'f0}", QStringLiteral("Пр")},
        {"no character set named", "{\\rtf1 caf\\'e9 \\'93x\\'94}", QStringLiteral("café “x”")},
        {"no character set, raw bytes", "{\\rtf1 caf\xe9}", QStringLiteral("café")},
    });
}

TEST(RtfOtherWriters, OldDrawingObjectsKeepTheirTextBoxesText)
{
    // The starred \do group is entered rather than skipped, and only what \dptxbxtext holds
    // reaches the text. The box's own \par separates its words from the body that goes on after
    // it.
    expectTexts({
        {"a text box", "{\\rtf1\\ansi before {\\*\\do\\dobxcolumn\\dobypara\\dodhgt8193\\dptxbx\\dpx0\\dpy0"
                       "{\\dptxbxtext\\pard Box words\\par}\\dpcolor0}after}",
         QStringLiteral("before Box words\rafter")},
        {"a drawing without text", "{\\rtf1\\ansi a{\\*\\do\\dobxpage\\dprect\\dpx10\\dpy10}b}", QStringLiteral("ab")},
    });
}

// The list text a writer puts before each numbered paragraph stands there as written; a Symbol
// font's bullet is the bullet character.
TEST(RtfOtherWriters, ListTextStandsBeforeItsParagraph)
{
    // The two fonts let the same byte \'b7 be tested both ways: a bullet in \f1, whose character
    // set is the symbol one, and a middle dot in \f0.
    const QByteArray fonts = "{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fnil\\fcharset2 Symbol;}}";
    // In the old-style case the bullet is stored twice, in \pntext and again in \pntxtb. Only the
    // first is text; writing both would double it.
    expectTexts({
        {"a Symbol bullet", "{\\rtf1\\ansi" + fonts + "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Item\\par}",
         QStringLiteral("•\tItem\r")},
        {"an old-style bullet", "{\\rtf1\\ansi" + fonts + "{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}Item\\par}",
         QStringLiteral("•\tItem\r")},
        {"a number", "{\\rtf1\\ansi" + fonts + "{\\listtext 1.\\tab}One\\par{\\listtext 2.\\tab}Two\\par}",
         QStringLiteral("1.\tOne\r2.\tTwo\r")},
        {"a middle dot in a text font stays", "{\\rtf1\\ansi" + fonts + "\\f0 a\\'b7b}", QStringLiteral("a·b")},
    });
}

TEST(RtfOtherWriters, HexEscapesReadInEitherCase)
{
    // The case may differ between the two digits of one escape: \'eA is 234, ê.
    expectTexts({
        {"lower case", "{\\rtf1\\ansi \\'e9\\'c9}", QStringLiteral("éÉ")},
        {"upper case", "{\\rtf1\\ansi \\'E9\\'C9}", QStringLiteral("éÉ")},
        {"mixed", "{\\rtf1\\ansi \\'eA\\'Fc}", QStringLiteral("êü")},
    });
}

// A damaged file shows the text that can be read, never the data of the tables and destinations
// a reader skips, also where the "\*" before them is lost.
TEST(RtfOtherWriters, ADamagedFileShowsNoDestinationsData)
{
    // Without the star nothing marks these groups as skippable, so they have to be recognised by
    // their own word. Nested groups go with them. In the cut-off case the end of input must not
    // release the data collected so far.
    expectTexts({
        {"destinations without their star",
         "{\\rtf1\\ansi Body{\\themedata 504b0304}{\\xmlnstbl {\\xmlns1 http://schemas}}{\\generator Msftedit 5.41;}"
         "{\\datastore 0105000002}{\\colorschememapping 3c3f786d}{\\latentstyles\\lsdstimax376{\\lsdlockedexcept Normal;}}"
         "{\\listtable{\\list{\\listlevel{\\leveltext\\'01\\'00;}}{\\listname ;}}}{\\rsidtbl \\rsid123}"
         "{\\listoverridetable{\\listoverride\\ls1}} text",
         QStringLiteral("Body text")},
        {"cut off inside a destination", "{\\rtf1\\ansi Body {\\*\\themedata 504b0304", QStringLiteral("Body ")},
    });
}

// A paragraph numbered only through its list shows its number or bullet as the list table gives
// it, counted paragraph by paragraph; the writer's own list text stands where the table does not
// describe the list.
TEST(RtfOtherWriters, ListNumbersComeFromTheListTable)
{
    const QByteArray numbered =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "{\\listlevel\\levelnfc4\\levelfollow1\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}{\\levelnumbers\\'01\\'03;}}"
        "{\\listlevel\\levelnfc2\\levelfollow2\\levelstartat3{\\leveltext\\'01\\'02;}}"
        "\\listid7}"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f1}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f1\\fi-360}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}\\f0}\\listid8}"
        "{\\list{\\listlevel\\levelnfc22\\levelstartat1{\\leveltext\\'02\\'00.;}}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{\\listoverride\\listid8\\ls2}"
        "{\\listoverride\\listid9\\ls3}}";
    // Going back to the first level continues its count, so "Three" is 3 after the deeper
    // paragraphs. A \listtext group comes before the \ls that names the list, so what it shows is
    // settled only afterwards: its leading blanks stay, while its 9) gives way to the table's 1.
    // because \ls1 is described. For \ls5 there is no override, and the writer's 4) stands.
    expectTexts({
        {"numbers and levels",
         numbered + "\\pard\\ls1 One\\par Two\\par\\pard\\ls1\\ilvl1 Sub\\par Sub\\par\\pard\\ls1\\ilvl2 Deep\\par"
                    "\\pard\\ls1\\ilvl0 Three\\par\\pard Plain\\par}",
         QStringLiteral("1.\tOne\r2.\tTwo\r2.a) Sub\r2.b) Sub\riiiDeep\r3.\tThree\rPlain\r")},
        {"a bullet", numbered + "\\pard\\ls2 Dot\\par}", QStringLiteral("•\tDot\r")},
        {"two digits", numbered + "\\pard\\ls3 A\\par}", QStringLiteral("01.\tA\r")},
        {"a Symbol byte, its font after it", numbered + "\\pard\\ls2\\ilvl1 Sub\\par}", QStringLiteral("•\tSub\r")},
        {"a text font's byte", numbered + "\\pard\\ls2\\ilvl2 Sub\\par}", QStringLiteral("·\tSub\r")},
        {"a level the list lacks", numbered + "\\pard\\ls2\\ilvl3 Sub\\par}", QStringLiteral("•\tSub\r")},
        {"a second level the list lacks", numbered + "\\pard\\ls3\\ilvl1 Sub\\par}", QStringLiteral("◦\tSub\r")},
        {"the table's number after the blank the list text writes before its own",
         numbered + "{\\listtext\\tab \\u8226 \\tab}\\pard\\ls2 Item\\par}", QStringLiteral("\t•\tItem\r")},
        {"the table's number after blanks, for another number of the list text's",
         numbered + "{\\listtext  9)\\tab}\\pard\\ls1 Item\\par}", QStringLiteral(" 1.\tItem\r")},
        {"the list text where the table has no such list",
         numbered + "{\\listtext\\pard\\plain 4)\\tab}\\pard\\ls5 Item\\par}", QStringLiteral("4)\tItem\r")},
    });
}

TEST(RtfOtherWriters, AFootnoteReferenceShowsItsNumber)
{
    // Each note repeats \chftn inside its own group. Those neither show in the body nor advance
    // the count, or the second reference would not be 2. The note is left out with and without the
    // star.
    expectTexts({{"two notes",
                  "{\\rtf1\\ansi One{\\super\\chftn}{\\*\\footnote\\chftn\\~ Note one.} and two.{\\super\\chftn}"
                  "{\\footnote\\pard\\plain{\\super\\chftn} Note two.}\\par}",
                  QStringLiteral("One1 and two.2\r")}});
}
