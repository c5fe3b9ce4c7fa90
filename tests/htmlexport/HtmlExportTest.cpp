// File > Export > as HTML on a four-section document: one section, one file, one file per section
// with and without a table of contents. Every page written is checked with tidy when installed.

#include "HtmlExportTestSupport.h"

#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/htmlexport/HtmlExportGlobals.h"
#include "src/htmlexport/HtmlText.h"
#include "src/app_preferences/HTMLOpener.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "platform/system/Desktop.h"
#include "platform/system/DesktopApplications.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"

#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/CheckBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "platform/files/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <iostream>
#include <set>

using namespace GlobalsModule;

namespace {

// Drives the HTML export from dialogs to written pages and checks the files, the messages, the
// stored options and what is opened afterwards. Most tests build the four-section document, run
// exportAs with a function that sets the options window, and then read the pages through page(),
// which also passes them to tidy. Some call exportHTMLRoutine directly after setting gHTMLExport,
// which skips the range and options dialogs. Tidy's warnings gather in one set shared by the
// tests, without duplicates, and are printed once at the end. Globals, the application starter and
// the desktop opener are shared too, so a test sets those it depends on.
std::set<std::string> &tidyWarnings()
{
    static std::set<std::string> w;
    return w;
}

// The last three members hold what the latest exportAs saw in its dialogs; the next call
// overwrites them.
class HtmlExportTest : public HtmlExportTestBase {
protected:
    void SetUp() override
    {
        HtmlExportTestBase::SetUp();
        installShippedTemplates();
        // Exports go to a subfolder, so that written() does not list scripts and records a test
        // keeps beside it.
        QDir().mkpath(path("out"));
    }

    // Runs once, after the last test of the suite. Warnings are printed for a reader and fail
    // nothing.
    static void TearDownTestSuite()
    {
        if (tidyWarnings().empty())
            return;
        std::cout << "tidy warnings on the pages written:\n";
        for (const std::string &w : tidyWarnings())
            std::cout << "  " << w << "\n";
    }

    docWindow *fourSections()
    {
        // The names are chosen to be awkward. "Chapter Two" and "chapter_two" lead to the same
        // file name, so the second gets "-2"; "R&D <Lab>" needs escaping in HTML and encoding in a
        // link. The texts hold links in both directions, an insert, raw HTML and words in braces
        // that look like template placeholders.
        docWindow *w = documentWith({
            {"Intro", cr("Welcome.|See <link chapter two> and mail jo@example.com.|<C>Centred line|End")},
            {"R&D <Lab>", cr("Lab notes: <insert chapter_two> done. x < y & z.")},
            {"Chapter Two", cr("Typed {title} and {nextfile} stay.|<N>After the rule <link intro>.")},
            {"chapter_two", cr("Last <h><em>raw</em> &amp; more</h> http://example.org/a?b=1&c=2")},
        });
        w->HTMLPrefs = newDocumentHTMLPrefs();
        return w;
    }

    // Runs the command: the range dialog ticks names, the options window is set by drive and
    // Export... pressed, the save dialog gets file.
    void exportAs(docWindow &w, const QStringList &names, const std::function<void(HTMLExportWindow &)> &drive,
                  const QString &file, const QString &replaceAnswer = {})
    {
        // The responder lives only in this call, which is why its messages and the save dialog's
        // details are copied to members before it ends.
        TestResponder responder;
        answerHTMLExport(responder, names, drive, file);
        // The question about existing files comes after the save dialog, so its answer is queued
        // last.
        if (!replaceAnswer.isEmpty())
            responder.press(replaceAnswer);
        HtmlExport::menuExportHTML(w);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        messages = responder.messages();
        // Index 2 is the third dialog: range, options, save. value() gives an empty entry when
        // fewer were shown, so a cancelled export does not read past the end.
        proposed = responder.shown().value(2).proposedName;
        filters = fileDialogNameFilters(responder.shown().value(2).filter);
    }

    static void separateWith(HTMLExportWindow &d, const QString &templ)
    {
        d.separateRadio->setValue(true);
        // Clearing the choice first means that an unknown name leaves no template selected,
        // instead of the one shown before.
        d.templatePopup->setListIndex(-1);
        for (int r = 0; r < d.templatePopup->ListCount(); ++r) {
            if (d.templatePopup->List(r) == templ)
                d.templatePopup->setListIndex(r);
        }
    }

    QString page(const QString &name)
    {
        QFile f(path("out/" + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // Reading a page is what triggers its tidy check, so some tests call page() and ignore the
        // text.
        checkWithTidy(f.fileName());
        return QString::fromUtf8(f.readAll());
    }

    // Sorting by name gives the tests a fixed order. "chapter_two-2.html" comes before
    // "chapter_two.html" because "-" sorts before ".".
    QStringList written() const { return QDir(path("out")).entryList(QDir::Files, QDir::Name); }

    static void checkWithTidy(const QString &file)
    {
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        // Without tidy the check passes silently and the tests still compare the text of the
        // pages.
        if (tidy.isEmpty())
            return;
        QProcess p;
        p.start(tidy, {"-e", "-q", file});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString report = QString::fromUtf8(p.readAllStandardError());
        for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts)) {
            EXPECT_FALSE(line.contains(QLatin1String("Error:"))) << file.toStdString() << ": " << line.toStdString();
            const qsizetype w = line.indexOf(QLatin1String("Warning:"));
            // The position at the front of the line is cut off, so the same warning from two
            // places is kept once.
            if (w >= 0)
                tidyWarnings().insert(line.mid(w).toStdString());
        }
        // Tidy exits with 1 for warnings and 2 for errors, so warnings are let through here.
        EXPECT_LT(p.exitCode(), 2) << file.toStdString() << "\n" << report.toStdString();
    }

    QString proposed;
    QStringList filters;
    QStringList messages;
};

} // namespace

// A page that would land on a file of the user's already in the folder (not the one chosen in the
// save dialog) is asked about first: Replace, Skip (the others are written) or Cancel (nothing is).
TEST_F(HtmlExportTest, ExistingFilesOfTheFolderAreReplacedOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char *answer;
        bool replaced;
        QStringList written;
    };
    // The folder holds only intro.html beforehand. Skip writes the other three pages around it,
    // Cancel leaves it alone in the folder, and Replace writes four pages, that one included.
    const Case cases[] = {
        {"Skip", false, {"chapter_two-2.html", "chapter_two.html", "intro.html", "r&d_<lab>.html"}},
        {"Cancel", false, {"intro.html"}},
        {"Replace", true, {"chapter_two-2.html", "chapter_two.html", "intro.html", "r&d_<lab>.html"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Each answer starts from an empty folder, or pages of the round before would raise
        // further questions.
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        {
            // The inner block closes the file, so its bytes are on disk before the export looks at
            // it.
            QFile own(path("out/intro.html"));
            ASSERT_TRUE(own.open(QIODevice::WriteOnly));
            own.write("my own notes");
        }
        docWindow *w = fourSections();
        exportAs(*w, {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"},
                 [](HTMLExportWindow &d) { separateWith(d, "default"); }, path("out/site.html"),
                 QString::fromLatin1(c.answer));
        EXPECT_EQ(messages.filter(QStringLiteral("\u201Cintro.html\u201D already exists")).size(), 1)
            << messages.join("|").toStdString();
        EXPECT_EQ(written(), c.written);
        QFile f(path("out/intro.html"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Both sides are truth values: the old notes must still be there exactly when the case
        // does not replace.
        EXPECT_EQ(f.readAll() == "my own notes", !c.replaced);
        w->Close();
    }
    // With no file in the way nothing is asked.
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    docWindow *w = fourSections();
    exportAs(*w, {"Intro", "R&D <Lab>"}, [](HTMLExportWindow &d) { separateWith(d, "default"); }, path("out/site.html"));
    EXPECT_TRUE(messages.filter(QStringLiteral("already exist")).isEmpty()) << messages.join("|").toStdString();
}

TEST_F(HtmlExportTest, OneSectionIsOnePageOfTheDefaultTemplate)
{
    docWindow *w = fourSections();
    // With a single section there is nothing to split, so the window disables the choice of files
    // and template but leaves the letter case open.
    exportAs(*w, {"R&D <Lab>"}, [](HTMLExportWindow &d) {
        // One section: the file options are off, their values still written.
        EXPECT_FALSE(d.onefileRadio->Enabled());
        EXPECT_FALSE(d.templatePopup->Enabled());
        EXPECT_TRUE(d.caseCheck->Enabled());
    }, path("out/lab.html"));
    // The proposed name is the section's whole name; the dialog offers HTML pages.
    EXPECT_EQ(proposed, "R&D <Lab>.html");
    EXPECT_EQ(filters, QStringList{"HTML pages (*.html *.htm)"});
    EXPECT_EQ(written(), QStringList{"lab.html"});
    const QString html = page("lab.html");
    EXPECT_TRUE(html.contains("<title>R&amp;D &lt;Lab&gt;</title>"));
    // The insert names chapter_two with its underscore and gets section 4, not "Chapter Two". The
    // text between the h codes passes through as markup, while the & in the address becomes &amp;.
    EXPECT_TRUE(html.contains("Lab notes: Last <em>raw</em> &amp; more <a href=\"http://example.org/a?b=1&amp;c=2\">"));
    EXPECT_TRUE(html.contains("done. x &lt; y &amp; z."));
    // Paragraph ends inside a section are carriage returns; none may reach the page.
    EXPECT_FALSE(html.contains(QChar(13)));
    // The options are kept in the document without marking it changed.
    EXPECT_EQ(gHTMLExport, "T,F,F,T,");
    EXPECT_FALSE(w->theTextHasChanged);
}

// A long document name is proposed whole, not cut short or with its blanks replaced.
TEST_F(HtmlExportTest, TheSaveDialogProposesTheDocumentsWholeName)
{
    docWindow *w = fourSections();
    // Only the ending .ovx is dropped; blanks and brackets stay in the proposed name.
    w->setTitle(QStringLiteral("The Great American Novel (Sample Document).ovx"));
    exportAs(*w, {"Intro", "Chapter Two"}, [](HTMLExportWindow &) {}, path("out/all.html"));
    EXPECT_EQ(proposed, "The Great American Novel (Sample Document).html");
    EXPECT_EQ(written(), QStringList{"all.html"});
}

TEST_F(HtmlExportTest, SeveralSectionsInOneFile)
{
    docWindow *w = fourSections();
    // Turning lower case off is why the tags expected below are in capitals.
    w->HTMLPrefs->lcase = false;
    w->HTMLPrefs->keepFonts = true;
    // Section 4 gets new styled text, which also takes the raw HTML and the web address out of
    // this page.
    w->theText[4].sText = styled({run("Last ", "Geneva", 24, true, Color(0, 0, 255)), run("words", "Geneva", 10)});
    w->setTitle(QStringLiteral("River Year.ovx"));
    exportAs(*w, {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"}, [](HTMLExportWindow &d) {
        EXPECT_TRUE(d.onefileRadio->Value());
        // A contents page belongs to separate files, so its box is disabled while one file is
        // chosen.
        EXPECT_FALSE(d.GenerateCheck->Enabled());
    }, path("out/all.html"));
    // The document's name without its own ending names and titles the page.
    EXPECT_EQ(proposed, "River Year.html");
    EXPECT_EQ(written(), QStringList{"all.html"});
    const QString html = page("all.html");
    EXPECT_TRUE(html.contains("<title>River Year</title>"));
    EXPECT_TRUE(html.contains("\n<H2 ID=\"section-1\">Intro</H2>\n<FONT SIZE=3>Welcome.</FONT><P>"));
    // Blue 0,0,255 is written as #0000FF and size 24 as SIZE=7, while the run of size 10 gets no
    // FONT tag at all.
    EXPECT_TRUE(html.contains("<FONT COLOR=#0000FF SIZE=7><B>Last </B></FONT>words\n"));
    EXPECT_TRUE(html.contains("<HR>\n<H2 ID=\"section-2\">R&amp;D &lt;Lab&gt;</H2>\n"));
    EXPECT_TRUE(html.contains("<CENTER><FONT SIZE=3>Centred line</FONT></CENTER><P>"));
    EXPECT_TRUE(html.contains("<A HREF=\"MAILTO:jo@example.com.\">jo@example.com.</A>"));
    // Link codes lead to the heading of the section they name; typed placeholders stay text.
    EXPECT_TRUE(html.contains("See <A HREF=\"#section-3\">Chapter Two</A> and mail"));
    EXPECT_TRUE(html.contains("After the rule <A HREF=\"#section-1\">Intro</A>."));
    // No "link" in any letter case may remain, which shows that no link code was left behind as
    // text.
    EXPECT_FALSE(html.contains("link", Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains("Typed {title} and {nextfile} stay."));
    EXPECT_TRUE(html.indexOf("\">Intro</H2>") < html.indexOf("\">chapter_two</H2>"));
}

TEST_F(HtmlExportTest, StyledRunsAcrossParagraphsAndCentresNestAsTidyWants)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // Here tidy is the whole test, so its absence is reported as a skip and not passed over as in
    // checkWithTidy.
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed: the nesting check of the exported page was skipped";
    docWindow *w = documentWith({{"One", ""}, {"Two", ""}, {"Three", ""}});
    w->HTMLPrefs = newDocumentHTMLPrefs();
    w->HTMLPrefs->keepFonts = true;
    // The bold red run goes on over two paragraph ends, and the next run opens a centred line.
    // Tags left open across either would overlap with P or CENTER.
    setSection(w, 1, styled({run(cr("Big red|second paragraph|"), "Geneva", 24, true, Color(255, 0, 0)),
                             run(cr("<C>Centred|plain"), "Geneva", 12)}));
    // The centre code falls in the middle of a coloured run, so the font has to be closed and
    // opened again around it.
    setSection(w, 2, styled({run(cr("Blue <C>title|rest"), "Geneva", 18, false, Color(0, 0, 255)),
                             run(cr("<N>after a rule|"), "Geneva", 9, true)}));
    setSection(w, 3, styled({run(cr("x|y|z"), "Geneva", 14, true)}));
    exportAs(*w, {"One", "Two", "Three"}, [](HTMLExportWindow &) {}, path("out/styled.html"));
    QProcess p;
    // Tidy is run directly because it reports bad nesting as warnings, which checkWithTidy only
    // collects.
    p.start(tidy, {"-e", "-q", path("out/styled.html")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString report = QString::fromUtf8(p.readAllStandardError());
    for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(line.contains(QLatin1String("Error:"))) << line.toStdString();
        // These are the phrases tidy uses when it has to add, drop or swap a tag, or finds an
        // empty one.
        for (const char *nesting : {"missing </", "inserting implicit", "discarding unexpected", "replacing unexpected",
                                    "isn't allowed in", "trimming empty <font", "trimming empty <b", "trimming empty <i",
                                    "trimming empty <u"})
            EXPECT_FALSE(line.contains(QLatin1String(nesting))) << line.toStdString();
    }
}

TEST_F(HtmlExportTest, OneFilePerSectionWithoutContents)
{
    docWindow *w = fourSections();
    exportAs(*w, {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"},
             [](HTMLExportWindow &d) {
                 separateWith(d, "default");
                 // The contents box becomes available as soon as separate files are chosen, before
                 // the window is closed.
                 EXPECT_TRUE(d.GenerateCheck->Enabled());
             },
             path("out/site.html"));
    // The default template names no contents page: the chosen file is not written.
    EXPECT_EQ(written(), (QStringList{"chapter_two-2.html", "chapter_two.html", "intro.html", "r&d_<lab>.html"}));
    const QString intro = page("intro.html");
    EXPECT_TRUE(intro.contains("<title>Intro</title>"));
    // Link codes still lead to the pages of the sections they name.
    EXPECT_TRUE(intro.contains("See <a href=\"chapter_two.html\">Chapter Two</a> and mail"));
    // The second of the two clashing names keeps its own title; only its file name gets the
    // number.
    EXPECT_TRUE(page("chapter_two-2.html").contains("<title>chapter_two</title>"));
    EXPECT_TRUE(page("chapter_two.html").contains("Typed {title} and {nextfile} stay."));
    page("r&d_<lab>.html");
    // The first field is now F for separate files, and the template's name fills the last.
    EXPECT_EQ(gHTMLExport, "F,F,F,T,default");
}

TEST_F(HtmlExportTest, OneFilePerSectionWithContentsAndNavigation)
{
    docWindow *w = fourSections();
    exportAs(*w, {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"},
             [](HTMLExportWindow &d) { separateWith(d, "book"); }, path("out/site.html"));
    EXPECT_EQ(written(),
              (QStringList{"chapter_two-2.html", "chapter_two.html", "intro.html", "r&d_<lab>.html", "site.html"}));
    // The file on disk keeps & and < >, but a link to it needs them encoded: & is %26, < is %3C
    // and > is %3E.
    const QString lab = "r%26d_%3Clab%3E.html";

    const QString intro = page("intro.html");
    // The first page has no section before it, so that place in the pager is an empty line,
    // followed by the contents and the next section.
    EXPECT_TRUE(intro.contains("<nav class=\"pager\">\n\n<a href=\"site.html\">Contents</a>\n"
                               "<a href=\"" + lab + "\">R&amp;D &lt;Lab&gt;</a>\n</nav>"));
    // The link code goes to the page of the section it names, letter case ignored.
    EXPECT_TRUE(intro.contains("See <a href=\"chapter_two.html\">Chapter Two</a> and mail"));
    // The section list: the current section in bold, the others linked, in range order.
    EXPECT_TRUE(intro.contains("<li><b>Intro</b></li><li><a href=\"" + lab + "\">R&amp;D &lt;Lab&gt;</a></li>"
                               "<li><a href=\"chapter_two.html\">Chapter Two</a></li>"
                               "<li><a href=\"chapter_two-2.html\">chapter_two</a></li>\n"));

    const QString two = page("chapter_two.html");
    // A page in the middle has the three links in order: the section before, the contents, the
    // section after.
    EXPECT_TRUE(two.contains("<a href=\"" + lab + "\">R&amp;D &lt;Lab&gt;</a>\n<a href=\"site.html\">Contents</a>\n"
                             "<a href=\"chapter_two-2.html\">chapter_two</a>"));
    EXPECT_TRUE(two.contains("After the rule <a href=\"intro.html\">Intro</a>."));
    EXPECT_TRUE(two.contains("Typed {title} and {nextfile} stay."));

    const QString last = page("chapter_two-2.html");
    // On the last page the empty place is at the end, where the next section would stand.
    EXPECT_TRUE(last.contains("<a href=\"chapter_two.html\">Chapter Two</a>\n<a href=\"site.html\">Contents</a>\n\n</nav>"));
    page("r&d_<lab>.html");

    const QString toc = page("site.html");
    EXPECT_TRUE(toc.contains("<title>" + w->Title() + "</title>"));
    // The contents page lists the sections in the order of export, not by file name, so intro.html
    // stands first.
    EXPECT_TRUE(toc.contains("<ul class=\"contents\">\n<li><a href=\"intro.html\">Intro</a></li>\n"
                             "<li><a href=\"" + lab + "\">R&amp;D &lt;Lab&gt;</a></li>\n"
                             "<li><a href=\"chapter_two.html\">Chapter Two</a></li>\n"
                             "<li><a href=\"chapter_two-2.html\">chapter_two</a></li>\n</ul>"));
}

// Every shipped template writes its contents page when Generate Linked TOC is on, and keeps the links.
TEST_F(HtmlExportTest, EveryShippedTemplateWritesItsContentsPage)
{
    for (const char *templ : {"default", "book"}) {
        SCOPED_TRACE(templ);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        docWindow *w = fourSections();
        exportAs(*w, {"Intro", "Chapter Two"},
                 [templ](HTMLExportWindow &d) {
                     separateWith(d, QString::fromLatin1(templ));
                     // The default template writes no contents page of its own accord, so the box
                     // is ticked. The book template writes one either way.
                     d.GenerateCheck->setValue(true);
                 },
                 path("out/index.html"));
        // The file chosen in the save dialog becomes the contents page; the sections get names of
        // their own next to it.
        EXPECT_EQ(written(), (QStringList{"chapter_two.html", "index.html", "intro.html"}));
        EXPECT_TRUE(page("index.html").contains("<li><a href=\"intro.html\">Intro</a></li>\n"
                                                "<li><a href=\"chapter_two.html\">Chapter Two</a></li>\n"));
        EXPECT_TRUE(page("intro.html").contains("See <a href=\"chapter_two.html\">Chapter Two</a> and mail"));
        EXPECT_TRUE(page("chapter_two.html").contains("After the rule <a href=\"intro.html\">Intro</a>."));
        w->Close();
    }
}

// The options window opens with the document's template shown in the Template box.
TEST_F(HtmlExportTest, TheTemplateBoxOpensWithTheStoredTemplate)
{
    HTMLExportWindow::templatesFolderForTests.clear();
    for (const char *templ : {"default", "book"}) {
        SCOPED_TRACE(templ);
        docWindow *w = fourSections();
        // With one file chosen the template would not matter, so separate files are stored
        // together with the name.
        w->HTMLPrefs->oneFile = false;
        w->HTMLPrefs->templateName = QString::fromLatin1(templ);
        QString shown;
        TestResponder responder;
        chooseSections(responder, {"Intro", "Chapter Two"});
        responder.onWindow([&shown](Window &window) {
            auto &d = dynamic_cast<HTMLExportWindow &>(window);
            // An index below 0 means that nothing is selected. It is turned into an empty string,
            // so a template that was not found cannot match by chance.
            shown = d.templatePopup->ListIndex() >= 0 ? d.templatePopup->Text() : QString();
            d.cancelButton_Action();
        });
        HtmlExport::menuExportHTML(*w);
        EXPECT_EQ(shown, QString::fromLatin1(templ));
        w->Close();
    }
}

// A template that is there but cannot be read stops the export with a message naming it.
TEST_F(HtmlExportTest, AnUnreadableTemplateIsNamed)
{
    const QString templates = returnSupportFileLocation(QStringLiteral("HTML Templates")).NativePath();
    // The link points to a file that does not exist: its name is in the folder, but opening it
    // fails.
    ASSERT_TRUE(QFile::link(path("gone/moved-doc.html"), templates + "/moved-doc.html"));
    docWindow *w = fourSections();
    TestResponder responder;
    chooseSections(responder, {"Intro", "Chapter Two"});
    responder.onWindow([](Window &window) {
        auto &options = dynamic_cast<HTMLExportWindow &>(window);
        // The popup offers the template as "moved", without the "-doc.html" of its file.
        separateWith(options, "moved");
        options.okButton_Action();
    });
    // This answers the error message. No path is queued, because the export stops before the save
    // dialog.
    responder.press("OK");
    HtmlExport::menuExportHTML(*w);
    EXPECT_EQ(responder.pendingAnswers(), 0);
    // Asked before the file is: nothing to choose a name for.
    EXPECT_EQ(responder.messages().filter(QStringLiteral("\u201Cmoved-doc.html\u201D")).size(), 1)
        << responder.messages().join("|").toStdString();
    EXPECT_TRUE(written().isEmpty());
    // The link is taken out of the templates folder again, so that it is not offered in a later
    // test that finds the same folder.
    QFile::remove(templates + "/moved-doc.html");
}

TEST_F(HtmlExportTest, CancelAndHostileTemplateNames)
{
    docWindow *w = fourSections();
    {
        // Cancel in the options window: nothing asked further, nothing written, settings kept.
        TestResponder responder;
        chooseSections(responder, {"Intro", "Chapter Two"});
        responder.onWindow([](Window &window) { dynamic_cast<HTMLExportWindow &>(window).cancelButton_Action(); });
        HtmlExport::menuExportHTML(*w);
        // Two dialogs were shown, the range and the options. A third would be the save dialog.
        EXPECT_EQ(responder.shown().size(), 2);
        EXPECT_FALSE(gDialogReturn);
    }
    {
        // Closing the window by its frame counts as Cancel.
        TestResponder responder;
        chooseSections(responder, {"Intro", "Chapter Two"});
        responder.cancel();
        HtmlExport::menuExportHTML(*w);
        EXPECT_EQ(responder.shown().size(), 2);
    }
    EXPECT_TRUE(written().isEmpty());
    // The document's preferences still equal a new document's, so neither way of cancelling stored
    // anything.
    EXPECT_EQ(*w->HTMLPrefs, newDocumentHTMLPrefs());

    // A stored template name that leads out of the templates folder gives the built-in pair.
    gHTMLExport = "F,T,F,T,../../../../etc/passwd";
    TestResponder responder;
    // The routine is called past the range and options dialogs, so a path is the only answer it
    // needs.
    responder.choosePath(path("out/x.html"));
    HtmlExport::exportHTMLRoutine(*w, {"Intro", "Chapter Two"});
    EXPECT_EQ(w->HTMLPrefs->templateName, "../../../../etc/passwd"); // stored as read
    // Generate Linked TOC is on: the built-in pair writes its contents page.
    EXPECT_EQ(written(), (QStringList{"chapter_two.html", "intro.html", "x.html"}));
    // A Unix password file normally has an entry that starts with "root:", so finding it here
    // would mean that the path was followed.
    EXPECT_FALSE(page("intro.html").contains("root:"));
}

TEST_F(HtmlExportTest, WriteFailuresAreToldAfterTheExport)
{
    docWindow *w = fourSections();
    gHTMLExport = "F,F,F,T,";
    TestResponder responder;
    // The folder "nowhere" is never made, so no page can be written. OK closes the message that
    // follows.
    responder.choosePath(path("nowhere/site.html")).press("OK");
    HtmlExport::exportHTMLRoutine(*w, {"Intro", "Chapter Two"});
    // Two pages fail, but there is one beep and one message that names both.
    EXPECT_EQ(beepCount(), 1);
    const QString message = responder.messages().value(1);
    EXPECT_TRUE(message.startsWith("The HTML export could not write everything:")) << message.toStdString();
    EXPECT_TRUE(message.contains("intro.html"));
    EXPECT_TRUE(message.contains("chapter_two.html"));
    EXPECT_TRUE(desktop.launched.isEmpty()); // nothing written, nothing opened
}

// The disk fills while the pages of one file per section are written: every page of the export
// before stays byte for byte, no new page and no temporary file is left, and the message says so.
TEST_F(HtmlExportTest, AFullDiskMidwayKeepsEveryOldPage)
{
    docWindow *w = fourSections();
    const QStringList names = {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"};
    // This first export makes the set of pages that the failed one must leave untouched.
    exportAs(*w, names, [](HTMLExportWindow &d) { separateWith(d, "book"); }, path("out/site.html"));
    const QStringList pages = written();
    ASSERT_EQ(pages.size(), 5);
    std::map<QString, QByteArray> before;
    qint64 firstPage = 0;
    for (const QString &name : pages) {
        QFile f(path("out/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before[name] = f.readAll();
        // The size of the first page sets where the failure falls: 200 bytes more than that runs
        // out in a later page.
        if (name == "intro.html")
            firstPage = f.size();
    }
    // The first export opened its page. Clearing the record lets the check below speak for the
    // failed export alone.
    desktop.launched.clear();

    for (int i = 1; i <= 4; ++i)
        setSection(w, i, styled({run(QStringLiteral("New text of section %1, longer than the old was.").arg(i))}));
    // Room for the first page and part of the second.
    ReplacingFile::failNextAfter(firstPage + 200);
    TestResponder responder;
    answerHTMLExport(responder, names, [](HTMLExportWindow &d) { separateWith(d, "book"); }, path("out/site.html"));
    // Replace answers the question about the pages already there, and OK closes the message about
    // the full disk.
    responder.press("Replace").press("OK");
    resetBeepCount();
    HtmlExport::menuExportHTML(*w);
    // -1 ends the simulated failure. Left on, it would reach the export at the end of this test.
    ReplacingFile::failNextAfter(-1);
    EXPECT_EQ(responder.pendingAnswers(), 0);

    const QString message = responder.messages().last();
    EXPECT_TRUE(message.startsWith("The HTML export was stopped: \u201C")) << message.toStdString();
    // The system's own text for ENOSPC is asked for, as its wording depends on platform and
    // language.
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << message.toStdString();
    EXPECT_TRUE(message.endsWith("No page was replaced: the folder holds its files as before."));
    EXPECT_EQ(beepCount(), 1);
    // Hidden files are listed as well, since a temporary file may start with a dot and written()
    // would not show it.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name), pages) << "no temporary file left";
    for (const auto &[name, bytes] : before) {
        QFile f(path("out/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << name.toStdString();
    }
    EXPECT_TRUE(desktop.launched.isEmpty()) << "nothing opened";

    // With room again the same export replaces every page.
    TestResponder again;
    answerHTMLExport(again, names, [](HTMLExportWindow &d) { separateWith(d, "book"); }, path("out/site.html"));
    // The old pages are still in place, so the question comes again, but this time no error
    // message needs an OK.
    again.press("Replace");
    HtmlExport::menuExportHTML(*w);
    EXPECT_EQ(written(), pages);
    EXPECT_TRUE(page("intro.html").contains("New text of section 1"));
    EXPECT_TRUE(page("chapter_two-2.html").contains("New text of section 4"));
}

// When no browser opens the page, the export says so and names the file written.
TEST_F(HtmlExportTest, NoBrowserToShowThePageIsSaidWithTheFileWritten)
{
    docWindow *w = fourSections();
    gHTMLExport = "F,F,F,T,";
    gHTMLCreator = HTMLOpener::kDefaultBrowser;
    // Both ways of opening a page are made to fail, the desktop's opener and the starting of a
    // program. With one left working the message might not appear.
    Desktop::setOpener([](const QUrl &) { return false; });
    DesktopApplications::setStarter([](const QString &, const QStringList &) { return false; });
    TestResponder responder;
    responder.choosePath(path("out/site.html")).press("OK");
    // A single section goes to the chosen file itself, although the options ask for separate
    // files.
    HtmlExport::exportHTMLRoutine(*w, {"Intro"});
    ASSERT_EQ(written(), QStringList{"site.html"});
    EXPECT_EQ(responder.messages().value(1),
              "The export is written, but no web browser could be opened to show it. The page is \u201C"
                  + path("out/site.html") + "\u201D.");
}

// After the export the application chosen in the HTML preferences opens the chosen file (the page,
// or the table of contents), else the first page written. The program is a script of the test's
// own, started without a shell: the path, blanks and "$(...)" included, is its one argument.
TEST_F(HtmlExportTest, TheChosenApplicationOpensTheExportedPage)
{
    // The name holds blanks and shell syntax, so a command line put together as text would be
    // split or expanded.
    const QString program = path("viewer $(touch pwned)");
    const QString record = path("arguments.txt");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments and then each one to a temporary file, and
        // renames that at the end. The record therefore appears complete, and the loop below
        // cannot read half of it.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" + record.toUtf8() + "'\n");
    }
    // A newly written file is not executable, so the owner's right to run it is added to those it
    // has.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    gHTMLCreator = HTMLOpener::programChoice(program);

    docWindow *w = fourSections();
    DesktopApplications::setStarter({}); // the script really runs
    exportAs(*w, {"Intro", "R&D <Lab>", "Chapter Two", "chapter_two"},
             [](HTMLExportWindow &d) { separateWith(d, "book"); }, path("out/my site.html"));
    ASSERT_TRUE(written().contains("my site.html")) << written().join(",").toStdString();
    QFile arguments(record);
    // The viewer runs on its own after the export returns. The loop waits for its record for up to
    // 100 times 50 ms, or five seconds.
    for (int i = 0; i < 100 && !arguments.exists(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly)) << "the viewer was not started";
    // The first line is the count: 1 means that the path arrived whole in spite of the blank in
    // "my site.html".
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).toStdString(), ("1\n" + path("out/my site.html") + "\n").toStdString());
    EXPECT_FALSE(QFile::exists(path("pwned")));

    // Without a contents page the chosen file is not written: the first section's page opens.
    QStringList started;
    DesktopApplications::setStarter([&](const QString &p, const QStringList &a) {
        started = QStringList{p} + a;
        return true;
    });
    // intro.html and chapter_two.html are left from the export above, so Replace is needed.
    exportAs(*w, {"Intro", "Chapter Two"}, [](HTMLExportWindow &d) { separateWith(d, "default"); },
             path("out/other.html"), "Replace");
    EXPECT_EQ(started, (QStringList{program, path("out/intro.html")}));
    // One section: its page.
    exportAs(*w, {"Chapter Two"}, [](HTMLExportWindow &) {}, path("out/two.html"));
    EXPECT_EQ(started, (QStringList{program, path("out/two.html")}));
}

// "Do not open" writes the pages and starts nothing; it is the choice made at launch when the
// desktop's default for HTML pages runs in a terminal, or when there is none.
TEST_F(HtmlExportTest, DoNotOpenLeavesThePagesWrittenAndStartsNothing)
{
    QStringList started;
    DesktopApplications::setStarter([&](const QString &p, const QStringList &a) {
        started << QStringList{p} + a;
        return true;
    });
    Desktop::setOpener([&](const QUrl &url) {
        started << url.toString();
        return true;
    });
    gHTMLCreator = HTMLOpener::kDoNotOpen;
    docWindow *w = fourSections();
    exportAs(*w, {"Intro"}, [](HTMLExportWindow &) {}, path("out/intro.html"));
    EXPECT_EQ(written(), QStringList{"intro.html"});
    EXPECT_TRUE(started.isEmpty()) << started.join(" ").toStdString();
    EXPECT_TRUE(messages.filter("browser").isEmpty()) << messages.join("|").toStdString();
    DesktopApplications::setStarter({});
    Desktop::resetOpener();

    // The desktop's applications and defaults: folders of the test's own.
    struct Saved {
        const char *name;
        // Whether the variable was set is kept apart from its value, as an unset variable and an
        // empty one both read as empty.
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
    for (const char *name : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_CONFIG_HOME"}) {
        // The old value is saved before it is overwritten. DATA variables then point to share and
        // CONFIG ones to etc, so the applications installed on the machine have no part in the
        // result.
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, path(QString::fromLatin1(name).contains("DATA") ? "share" : "etc").toUtf8());
    }
    QDir().mkpath(path("share/applications"));
    QDir().mkpath(path("etc"));
    auto write = [&](const QString &name, const QString &text) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    // Terminal=true is what sets this application apart from the next one; both say that they
    // handle text/html.
    write("share/applications/vim.desktop", "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\n"
                                            "Terminal=true\nMimeType=text/html;text/plain;\n");
    write("share/applications/browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\nMimeType=text/html;\n");
    const struct {
        const char *defaultApp; // mimeapps.list's text/html, "" none
        QString choice;
    } cases[] = {
        {"", HTMLOpener::kDoNotOpen},
        {"vim.desktop", HTMLOpener::kDoNotOpen},
        {"browser.desktop", HTMLOpener::kDefaultBrowser},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.defaultApp);
        // The file is written anew in each round. With an empty name the heading stands alone, so
        // no default is set.
        write("etc/mimeapps.list", QStringLiteral("[Default Applications]\n") +
                                       (*c.defaultApp ? QStringLiteral("text/html=") + c.defaultApp + "\n" : QString()));
        const QStringList offered = HTMLOpener::choices({QString()});
        EXPECT_TRUE(offered.contains(HTMLOpener::kDoNotOpen));
        // A first launch's stored choice is another platform's.
        EXPECT_EQ(HTMLOpener::validChoice(QStringLiteral("Safari.app (MACS)"), offered), c.choice);
        // A choice the user made stays.
        EXPECT_EQ(HTMLOpener::validChoice(HTMLOpener::kDefaultBrowser, offered), HTMLOpener::kDefaultBrowser);
        EXPECT_EQ(HTMLOpener::validChoice(HTMLOpener::kDoNotOpen, offered), HTMLOpener::kDoNotOpen);
    }
    // The variables belong to the process and would otherwise change the tests that run later.
    for (const Saved &s : saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

TEST_F(HtmlExportTest, OptionsWindowReadsTheOptionsString)
{
    HTMLExportWindow::templatesFolderForTests.clear();
    struct Case {
        const char *options;
        bool oneFile, toc, fonts, lcase;
        // The cases take in an empty string, a short one whose missing fields count as off, a
        // lower-case t read as T, and a template that does not exist. One file is on when the
        // string is empty.
        const char *templ;
    } cases[] = {
        {"", true, false, false, false, ""},
        {"T,T", true, true, false, false, ""},
        {"t,F,T,F,book", true, false, true, false, "book"},
        {"F,T,F,T,nothing", false, true, false, true, ""},
    };
    for (const Case &c : cases) {
        // The string is set before get(), since the window takes its state from it.
        gHTMLExport = c.options;
        HTMLExportWindow &d = HTMLExportWindow::get();
        // With a single section the file options would be disabled, whatever the string says.
        d.setSeveralSections(true);
        EXPECT_EQ(d.onefileRadio->Value(), c.oneFile) << c.options;
        EXPECT_EQ(d.GenerateCheck->Value(), c.toc) << c.options;
        EXPECT_EQ(d.fontCheck->Value(), c.fonts) << c.options;
        EXPECT_EQ(d.caseCheck->Value(), c.lcase) << c.options;
        EXPECT_EQ(d.templatePopup->ListIndex() >= 0 ? d.templatePopup->Text() : QString(), c.templ) << c.options;
        EXPECT_EQ(d.GenerateCheck->Enabled(), !c.oneFile);
        // Entering a control shows its help text, and leaving it must empty the line again.
        d.fontCheck->onMouseEnter();
        EXPECT_EQ(d.helpText, "If you want Orvella to include font tags in the HTML markup, check this option.");
        d.fontCheck->onMouseExit();
        EXPECT_TRUE(d.helpText.isEmpty());
        d.okButton_Action();
        // OK writes the five fields in full, however short the input was: an empty string comes
        // back as "T,F,F,F,", and "F,T,F,T,nothing" loses its unknown template and becomes
        // "F,T,F,T,".
        const QString expected = QString(c.oneFile ? "T" : "F") + (c.toc ? ",T" : ",F") + (c.fonts ? ",T" : ",F")
                               + (c.lcase ? ",T," : ",F,") + c.templ;
        EXPECT_EQ(gHTMLExport, expected);
        EXPECT_TRUE(gDialogReturn);
        // No event loop runs between the rounds, so deletions put off until later are carried out
        // here. Otherwise the next get() could find the old window with the old options.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
