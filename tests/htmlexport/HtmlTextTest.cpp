// The text side of the HTML export: entities, automatic links, markup codes, styled runs, file
// names, the options string and the templates.

#include "src/appshell/App.h"
#include "src/htmlexport/HtmlPages.h"
#include "src/htmlexport/HtmlText.h"
#include "src/shared/ResourceText.h"
#include "src/shared/SharedTables.h"

#include "platform/core/Color.h"
#include "platform/testing/Growth.h"
#include "platform/text/StyledText.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HtmlExport;

namespace {

// Feeds short strings and styled runs through the text functions of the HTML export and compares
// the results, mostly character for character. A return is written as "|" in many inputs and
// expected texts, and cr() turns both sides into character 13 before the comparison. The small
// builders below make styled text from runs, and the tests that need entities share one table
// through launchTable(). The cases go from single steps, such as entities, links and markup codes,
// to the whole encoder, and then to file names, the options string and template lookup.
QString cr(QString s) { return s.replace(u'|', QChar(13)); }

// The table as the application loads it at launch.
const EntityTable &launchTable()
{
    // The static is filled on the first call alone, so the resource is read once however many
    // tests ask. The table is taken only after readHTMLSpecialChars has run, because current()
    // reflects what was loaded.
    static const EntityTable table = [] {
        App::readHTMLSpecialChars(ResourceText::text(300));
        return EntityTable::current();
    }();
    return table;
}

// The default size of 12 brings a font tag of size 3 when fonts are exported. Cases that want no
// font tag pass 11, which gives none.
StyleRun run(const QString &text, int size = 12, Color colour = Color(), bool b = false, bool i = false,
             bool u = false)
{
    StyleRun r;
    r.Text = text;
    r.Font = QStringLiteral("Geneva");
    r.Size = size;
    r.TextColor = colour;
    r.Bold = b;
    r.Italic = i;
    r.Underline = u;
    return r;
}

// The order of the list is the order of the text, and neighbours are handed over as separate runs
// even when their styles are equal.
StyledText styled(const QList<StyleRun> &runs)
{
    StyledText s;
    for (const StyleRun &r : runs)
        s.AppendStyleRun(r);
    return s;
}

// ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
// failed open ends the helper but not the calling test. The file is closed, and its text flushed,
// when f goes out of scope.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

TEST(HtmlEntities, TheLaunchTableEncodesEveryHtml4Entity)
{
    // Must come before the size check below: loading the table is what fills the global list.
    const EntityTable &t = launchTable();
    // HTML 4 defines 252 entities. The list holds one row more, just as the hand-made list in the
    // next test starts with a default row.
    ASSERT_EQ(GlobalsModule::gHTMLSpecialCharTable.size(), 253);
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"<b> & \"q\"", "&lt;b&gt; &amp; &quot;q&quot;"},
        {"R\u00e9sum\u00e9 \u00c9t\u00e9", "R&eacute;sum&eacute; &Eacute;t&eacute;"},
        {"\u2022 \u2014 \u20ac \u03b1", "&bull; &mdash; &euro; &alpha;"},
        {"plain text 123", "plain text 123"},
        {"\u00a0", "&nbsp;"},
    };
    // Each pair is checked in both directions, so a new case must survive the round trip: its
    // output has to decode to exactly its input.
    for (const Case &c : cases) {
        EXPECT_EQ(t.encode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(t.decode(QString::fromUtf8(c.out)), QString::fromUtf8(c.in)) << c.out;
    }
    // Decoding undoes one level only, and leaves what is no entity of the table.
    EXPECT_EQ(t.decode("&amp;lt; &unknown; & &amp"), "&lt; &unknown; & &amp");
    // entityOf looks up its whole argument as one row. "<<" matches no row and comes back
    // unchanged, where encode would work through it character by character.
    EXPECT_EQ(t.entityOf("<"), "&lt;");
    EXPECT_EQ(t.entityOf("<<"), "<<");
}

TEST(HtmlEntities, FirstRowWinsAndStyledRunsAreKept)
{
    // The list begins with one default row, so the first real entry sits at index 1. The two rows
    // for "x" then compete, and the earlier one must win.
    QList<HTMLSpecialCharClass> rows(1);
    rows.append(HTMLSpecialCharClass{"x", "&first;"});
    rows.append(HTMLSpecialCharClass{"x", "&second;"});
    rows.append(HTMLSpecialCharClass{"ab", "&pair;"});
    const EntityTable t(rows);
    EXPECT_EQ(t.entityOf("x"), "&first;");
    EXPECT_EQ(t.entityOf("ab"), "&pair;");
    EXPECT_EQ(t.encode("xab"), "&first;ab"); // a longer row is never matched inside a text
    EXPECT_TRUE(EntityTable().encode("<&>") == "<&>");

    // Replacement works inside each run. "a<b" grows from three characters to six, yet the
    // boundary to the second run and the bold of the first must stay with their own text.
    const StyledText in = styled({run("a<b", 12, Color(), true), run("&c")});
    const StyledText out = replaceSpecialChars(in, launchTable());
    ASSERT_EQ(out.StyleRunCount(), 2);
    EXPECT_EQ(out.StyleRun(0).Text, "a&lt;b");
    EXPECT_TRUE(out.StyleRun(0).Bold);
    EXPECT_EQ(out.StyleRun(1).Text, "&amp;c");
}

// A mail address reaches to the next blank, tag or encoded angle bracket, so brackets and full
// stops typed against it become part of the link. At least two characters must precede the "@". An
// address already typed with "mailto:" gets no second prefix.
TEST(HtmlLinks, TypedAddressesBecomeAnchors)
{
    struct Case {
        const char *in;
        // Chooses the letter case of the tags, the attribute and the added "mailto:" prefix. The
        // address itself keeps the case it was typed in.
        bool lcase;
        const char *out;
    } cases[] = {
        {"mail jo@example.com now", true, "mail <a href=\"mailto:jo@example.com\">jo@example.com</a> now"},
        {"jo@example.com", false, "<A HREF=\"MAILTO:jo@example.com\">jo@example.com</A>"},
        {"j@example.com", true, "j@example.com"},            // one character before "@"
        {"jo@ x", true, "jo@ x"},                              // blank right after "@"
        {"<b>jo@ex.org</b>", true, "<b><a href=\"mailto:jo@ex.org\">jo@ex.org</a></b>"},
        {"mailto:jo@ex.org", true, "<a href=\"mailto:jo@ex.org\">mailto:jo@ex.org</a>"},
        {"&lt;jo@ex.org&gt;", true, "<a href=\"mailto:jo@ex.org\">jo@ex.org</a>"},
        {"(jo@ex.org).", true, "<a href=\"mailto:(jo@ex.org).\">(jo@ex.org).</a>"},
        {"see http://ex.org/a?b=1&amp;c=2 ok", true,
         "see <a href=\"http://ex.org/a?b=1&amp;c=2\">http://ex.org/a?b=1&amp;c=2</a> ok"},
        {"HTTP://EX.ORG", false, "<A HREF=\"HTTP://EX.ORG\">HTTP://EX.ORG</A>"},
        {"ftp://files.ex.org/x", true, "<a href=\"ftp://files.ex.org/x\">ftp://files.ex.org/x</a>"},
        {"bare ftp:// here", true, "bare ftp:// here"},
        // A web address holding "@" is a web link, not a mail address.
        {"http://user@ex.org/", true, "<a href=\"http://user@ex.org/\">http://user@ex.org/</a>"},
        // A scheme in front of the web address: no link.
        {"javascript:alert(1)//http://x", true, "javascript:alert(1)//http://x"},
        // Inside tags and existing anchors nothing is linked.
        {"<a href=\"http://a.org\">http://a.org jo@a.org</a>", true, "<a href=\"http://a.org\">http://a.org jo@a.org</a>"},
        {"<font color=#FF0000>x</font> jo@a.org", true,
         "<font color=#FF0000>x</font> <a href=\"mailto:jo@a.org\">jo@a.org</a>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLMakeLinksHot(QString::fromUtf8(c.in), c.lcase), QString::fromUtf8(c.out)) << c.in;
    // No raw double quote reaches an href.
    EXPECT_EQ(HTMLMakeLinksHot("http://a.org/\"onmouseover=x", true),
              "<a href=\"http://a.org/&quot;onmouseover=x\">http://a.org/\"onmouseover=x</a>");
}

// These codes are typed by the user as text, so they reach the functions already encoded, as
// &lt;CENTER&gt; and the like. The functions must therefore look for the encoded form and leave
// real tags alone.
TEST(HtmlMarkup, CodesAndBlocksBecomeHtml)
{
    const EntityTable &t = launchTable();
    struct Case {
        const char *in;
        bool lcase;
        const char *out;
    } centres[] = {
        {"&lt;CENTER&gt;Title<p>|Body<p>|", true, "<center>Title</center><p>|Body<p>|"},
        {"&lt;center&gt;Title<P>|", false, "<CENTER>Title</CENTER><P>|"},
        {"&lt;CENTER&gt;Last line", true, "<center>Last line</center>"},
        {"&lt;CENTER&gt;a &lt;CENTER&gt;b<p>|c", true, "<center>a <center>b</center></center><p>|c"},
        {"a&lt;HR&gt;b", true, "a<hr>b"},
        {"a&lt;hr&gt;b", false, "a<HR>b"},
    };
    // A centre code has no typed end: it closes before the next paragraph tag, or at the end of
    // the text. Two codes in one paragraph give two closing tags there. The flag, not the typed
    // case, decides the case of the tags.
    for (const Case &c : centres)
        EXPECT_EQ(HTMLConvertCentertags(cr(c.in), c.lcase), cr(c.out)) << c.in;

    // The h marks go and the text between them is decoded back to real HTML, so &lt;b&gt; becomes
    // <b>, while x and y outside are untouched.
    EXPECT_EQ(HTMLUnconvertMarkedHTML("x&lt;h&gt;&lt;b&gt;R&amp;D &quot;q&quot; &eacute;&lt;/b&gt;&lt;/h&gt;y", t),
              QString::fromUtf8("x<b>R&D \"q\" \u00e9</b>y"));
    // An end mark with no opening before it stays as encoded text. An opening without an end makes
    // the rest of the text raw.
    EXPECT_EQ(HTMLUnconvertMarkedHTML("&lt;/h&gt;a&lt;h&gt;&lt;i&gt;open", t), "&lt;/h&gt;a<i>open");
    // Addresses in a raw block are left to the block; those after it are linked.
    EXPECT_EQ(HTMLMakeMarkedLinksHot("&lt;h&gt;jo@ex.org&lt;/h&gt; ab@ex.org", true),
              "&lt;h&gt;jo@ex.org&lt;/h&gt; <a href=\"mailto:ab@ex.org\">ab@ex.org</a>");

    // An anchor with an empty address loses its tags and keeps its words; one with an address
    // stays. Without a closing tag, as in the next check, the text is left as it was.
    EXPECT_EQ(HTMLstripBlankHREF("a<a href=\"\">b</a>c<A HREF=\"\">d</A>e<a href=\"x\">f</a>"),
              "abcde<a href=\"x\">f</a>");
    EXPECT_EQ(HTMLstripBlankHREF("a<a href=\"\">b"), "a<a href=\"\">b");
}

// Font is the outermost tag, then bold, italic and underline, closed in reverse order. Inner
// returns become a paragraph tag plus a return, with the tags closed before and reopened after.
// The text ends in a bare return, so "a|" gives two: its own and the final one.
TEST(HtmlEncoder, StyleRunsBecomeTags)
{
    const EntityTable &t = launchTable();
    // The first value switches font tags on, the second picks lower-case tags, and the third
    // adjusts sizes: at 0 a 12 point run gets size 3, at -2 it gets no size tag.
    const EncodeOptions fontsLower{true, true, 0};
    const EncodeOptions fontsUpper{true, false, 0};
    struct Case {
        StyleRun r;
        EncodeOptions o;
        const char *out;
    } cases[] = {
        {run("red", 12, Color(255, 0, 0), true), fontsLower, "<font color=#FF0000 size=3><b>red</b></font>|"},
        {run("x", 11), fontsLower, "x|"},
        {run("x", 9), fontsLower, "<font size=1>x</font>|"},
        {run("x", 24), fontsLower, "<font size=7>x</font>|"},
        {run("x", 12, Color(255, 128, 10)), fontsUpper, "<FONT COLOR=#FF800A SIZE=3>x</FONT>|"},
        {run("x", 12), {true, true, -2}, "x|"},
        {run("biu", 11, Color(), true, true, true), fontsUpper, "<B><I><U>biu</U></I></B>|"},
        {run("big blue", 30, Color(0, 0, 255), true), {false, true, 0}, "<b>big blue</b>|"},
        {run("a|b", 11, Color(), true), fontsLower, "<b>a</b><p>|<b>b</b>|"},
        {run("a|", 24, Color(), true), fontsLower, "<font size=7><b>a</b></font><p>||"},
        {run("a|b", 11), fontsUpper, "a<P>|b|"},
        {run("1 < 2 & \u00e9", 11), fontsLower, "1 &lt; 2 &amp; &eacute;|"},
    };
    for (const Case &c : cases) {
        // The case is const, so its run is copied before the "|" marks are turned into returns.
        StyleRun r = c.r;
        r.Text = cr(r.Text);
        EXPECT_EQ(exportHTMLnew(styled({r}), c.o, t), cr(QString::fromUtf8(c.out))) << c.out;
    }
    EXPECT_EQ(exportHTMLnew(StyledText(), fontsLower, t), QString(QChar(13)));
    // Identical neighbours keep their own tags.
    EXPECT_EQ(exportHTMLnew(styled({run("a", 11, Color(), true), run("b", 11, Color(), true)}), fontsLower, t),
              cr("<b>a</b><b>b</b>|"));
}

// Open inline tags are closed before a block tag and reopened only once there is text to hold. In
// "<b>a<p>\r</b>" the return stays outside and nothing follows, so no second <b> appears. Crossed
// tags use the same closing and reopening: in "<b>a<i>b</b>c</i>" the <i> is closed ahead of </b>
// and opened again for c.
TEST(HtmlMarkup, InlineTagsNeverHoldBlocks)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<font size=4>a<p>b</font>", "<font size=4>a</font><p><font size=4>b</font>"},
        {"<FONT SIZE=4><B>a<CENTER>b</CENTER><P>\rc</B></FONT>",
         "<FONT SIZE=4><B>a</B></FONT><CENTER><FONT SIZE=4><B>b</B></FONT></CENTER><P>\r<FONT SIZE=4><B>c</B></FONT>"},
        {"<b>a<p>\r</b>", "<b>a</b><p>\r"},                    // nothing left to hold: no empty element
        {"<i><b></b></i>x", "x"},
        {"<b>a<br>b</b>", "<b>a<br>b</b>"},                     // a line break is inline
        {"<b>a<hr></b><i>c</i>", "<b>a</b><hr><i>c</i>"},
        {"<b>a<i>b</b>c</i>", "<b>a<i>b</i></b><i>c</i>"},     // crossed tags end properly
        {"x</b>y", "x</b>y"},                                   // a stray end tag stays
        {"<u>open", "<u>open</u>"},
        {"a &lt;p&gt; b", "a &lt;p&gt; b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HTMLNestInlineTags(cr(QString::fromUtf8(c.in))), cr(QString::fromUtf8(c.out))) << c.in;
}

// Unlike exportHTMLnew, this encoder writes returns inside the text as <BR>, puts spaces round the
// equals signs, leaves "<c>" unencoded and takes neither options nor an entity table.
TEST(HtmlEncoder, TheOlderEncoderWritesABarePage)
{
    EXPECT_EQ(encodeAsHTML(styled({run(cr("a|b <c>"))})), cr("<HTML><BODY>|<FONT SIZE = 3>a<BR>b <c></FONT>|</BODY></HTML>"));
    EXPECT_EQ(encodeAsHTML(styled({run("x", 12, Color(255, 0, 0)), run("y", 11, Color(), true)})),
              cr("<HTML><BODY>|<FONT COLOR = #FF0000 SIZE = 3>x</FONT><B>y</B>|</BODY></HTML>"));
}

TEST(HtmlEncoder, MarkupCodesBecomeHtmlOrGo)
{
    const EntityTable &t = launchTable();
    const EncodeOptions o{false, true, 0};
    const QString in = cr("<c>Centred|a<N>b<tab>c<bookmark m>d<bookmark>e<link Other>f<insert X>g|"
                          "<h><em>raw</em> & x@y.org</h> jo@ex.org {title}");
    // The centre code ends at the return, <N> becomes a rule and <tab> a tab character, while
    // bookmark, link and insert codes vanish. The h block passes through raw, with its "&"
    // unencoded and its address unlinked; the address after it is linked.
    EXPECT_EQ(exportHTMLnew(styled({run(in, 11)}), o, t),
              cr("<center>Centred</center><p>|a<hr>b\tcdefg<p>|<em>raw</em> & x@y.org "
                 "<a href=\"mailto:jo@ex.org\">jo@ex.org</a> {title}|"));
    // A link token is replaced by its anchor; stray marks and unknown indexes vanish.
    const QString tokens = linkToken(0) + QStringLiteral(" ") + linkToken(5) + kLinkOpen;
    // The anchor arrives with its tags intact, not encoded as typed text would be. Index 5 lies
    // beyond the one anchor given, so only the blank between the tokens is left.
    EXPECT_EQ(exportHTMLnew(styled({run(tokens, 11)}), o, t, {"<a href=\"b.html\">B</a>"}),
              cr("<a href=\"b.html\">B</a> |"));
    // Link codes name raw section names, letter case ignored; the others keep their words.
    const StyledText linked = linkCodesToTokens(styled({run("see <LINK r&d> and <link nobody>.", 11)}), {"A", "R&D"});
    EXPECT_EQ(linked.Text(), QStringLiteral("see ") + linkToken(1) + QStringLiteral(" and nobody."));
}

// Names are put in lower case and cut to 26 characters before ".html" is added. Separators,
// colons, blanks, control characters and accented letters become underscores. Of the dots only a
// leading one is replaced, so "../../etc/passwd" gives "_._.._etc_passwd".
TEST(HtmlNames, FileNamesStayInTheirFolder)
{
    struct Case {
        QString in;
        const char *out;
    } cases[] = {
        {"Chapter One", "chapter_one.html"},
        {QString::fromUtf8("R\u00e9sum\u00e9"), "r_sum_.html"},
        {"A name that is forty characters long ok", "a_name_that_is_forty_chara.html"},
        {"../../etc/passwd", "_._.._etc_passwd.html"},
        {"..\\win", "_._win.html"},
        {"C:drive", "c_drive.html"},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x\ty"), "nul_x_y.html"},
        {".hidden", "_hidden.html"},
        {"", "untitled.html"}, // a blank name still gives a visible page
        {"   ", "untitled.html"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(htmlFileName(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();
    // Names are compared without regard to case, since "a.html" and "A.html" may be one file on
    // disk. Each keeps its own spelling when numbered, and the contents page's name counts as
    // taken from the start, so a section called toc becomes toc-2.
    EXPECT_EQ(uniqueFileNames({"a.html", "A.html", "b.html", "a.html", "toc.html"}, "toc.html"),
              (QStringList{"a.html", "A-2.html", "b.html", "a-3.html", "toc-2.html"}));
    // A "#" or "?" would end the path part of the link, and a bare "%" would be read as the start
    // of an escape.
    EXPECT_EQ(hrefOf("a\"b#c?d%e&f.html"), "a%22b%23c%3Fd%25e%26f.html");
    // A name that is itself a numbered one is still told apart from the numbers given.
    EXPECT_EQ(uniqueFileNames({"a.html", "a.html", "a-2.html", "a.html"}, QString()),
              (QStringList{"a.html", "a-2.html", "a-2-2.html", "a-3.html"}));
}

// Sections whose names share their first 26 characters all get one file name before numbering:
// four times the names take at most five times as long to number.
TEST(HtmlFileNames, ManyEqualNamesAreNumberedInLinearTime)
{
    auto namesOf = [](int count) {
        return QStringList(count, htmlFileName(QString(26, u'n') + QStringLiteral(" and more")));
    };
    const QStringList out = uniqueFileNames(namesOf(10000), QStringLiteral("toc.html"));
    // The first name stays bare and the second gets -2, so the number equals the position in the
    // list and the last of 10,000 ends in -10000.
    EXPECT_EQ(out.last(), QString(26, u'n') + QStringLiteral("-10000.html"));
    EXPECT_EQ(QSet<QString>(out.begin(), out.end()).size(), 10000);
    // At 500 and 2,000 names the numbering's sets stay in the processor's near caches; from about
    // 10,000 on they leave them and the time per name grows with the size of the set, not with
    // the numbering (a quadratic numbering gives about 16 here).
    const double ratio = growthRatioBelow(
        5.0,
        [&](int count) {
            const QStringList names = namesOf(count);
            EXPECT_EQ(uniqueFileNames(names, QStringLiteral("toc.html")).size(), count);
        },
        500, 15);
    EXPECT_LT(ratio, 5.0) << "four times the names took " << ratio << " times as long";
}

// Only a single t or T reads as true: "TRUE", "yes" and "1" are all false. Missing fields are
// false or empty. The template name ends at the next comma, so "my,site" reads as "my".
TEST(HtmlOptions, TheOptionsStringReadsAndWrites)
{
    struct Case {
        const char *in;
        HtmlOptions o;
    } cases[] = {
        {"F,T,F,T,default", {false, true, false, true, "default"}},
        {"t,T", {true, true, false, false, ""}},
        {"", {false, false, false, false, ""}},
        {"T,F,F,F,", {true, false, false, false, ""}},
        {"x,yes,1,TRUE,my,site", {false, false, false, false, "my"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseOptions(c.in), c.o) << c.in;
    // The comma after the fourth flag is written even when no template name follows.
    EXPECT_EQ(optionsString({true, false, false, false, ""}), "T,F,F,F,");
    EXPECT_EQ(optionsString({false, true, true, true, "book"}), "F,T,T,T,book");
    EXPECT_EQ(parseOptions(optionsString({false, true, false, true, "book"})).templateName, "book");
}

TEST(HtmlTemplates, LookupFallsBackAndRefusesHostileNames)
{
    // The folder and its contents are removed when root goes out of scope, so it has to outlive
    // every lookup in this test.
    QTemporaryDir root;
    const QString folder = root.path() + "/HTML Templates";
    QDir().mkpath(folder);
    writeFile(folder + "/mine-doc.html", "MINE DOC");
    writeFile(folder + "/default-toc.html", "DEFAULT TOC");
    writeFile(folder + "/default-doc.html", "DEFAULT DOC");
    writeFile(folder + "/.secret-doc.html", "SECRET");
    writeFile(folder + "/other.htm", "no");
    writeFile(root.path() + "/outside-doc.html", "OUTSIDE");
    QFile::link(root.path() + "/outside-doc.html", folder + "/link-doc.html");

    // An empty name selects the built-in pair even though the folder holds default files.
    const TemplatePair builtIn = HTMLreturnTemplates(QString(), folder);
    EXPECT_TRUE(builtIn.document.contains("{sectiontext}"));
    EXPECT_TRUE(builtIn.toc.contains("{section}"));

    // The two pages fall back separately: mine has a document file but no contents file, so only
    // the latter comes from the default.
    const TemplatePair mine = HTMLreturnTemplates("mine", folder);
    EXPECT_EQ(mine.document, "MINE DOC");
    EXPECT_EQ(mine.toc, "DEFAULT TOC");
    EXPECT_EQ(HTMLreturnTemplates("missing", folder).document, "DEFAULT DOC");
    // A refused name gets the built-in page, not the folder's default file. That tells it apart
    // from a well-formed name that is merely missing, which gets DEFAULT DOC.
    for (const char *hostile : {"../outside", "../../etc/passwd", ".secret", "/etc/passwd", "a\\b", "c:x"})
        EXPECT_EQ(HTMLreturnTemplates(hostile, folder).document, builtIn.document) << hostile;
    // A template file that leads out of the folder is not read; the default file stands in.
    EXPECT_EQ(HTMLreturnTemplates("link", folder).document, "DEFAULT DOC");

    // A template is listed once by the part before "-doc" or "-toc", so the two default files give
    // one name. The hidden file and the .htm file are left out. Sorting keeps the check
    // independent of the order returned.
    QStringList names = templateNames(folder);
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{"default", "link", "mine"}));
}

TEST(HtmlTemplates, PlaceholdersComeFromTheTemplateAlone)
{
    // Placeholders match whatever their letter case. Inserted values are not scanned again, so a
    // section that contains the words {title} shows them as typed, and a placeholder with no value
    // given stays in the page.
    const QString page = fillPlaceholders("<title>{Title}</title>{SECTIONTEXT}{nextfile}",
                                          {{"{title}", "T"}, {"{sectiontext}", "typed {title} {nextfile}"}});
    EXPECT_EQ(page, "<title>T</title>typed {title} {nextfile}{nextfile}");
}
