// Every export through its menu road on two fixture documents, byte for byte against the files in
// tests/htmlexport/expected: text, RTF and Palm DOC of one section and of several, HTML of one
// section, in one file and one file per section, and what Copy Sections puts on the clipboard.
// Set ORVELLA_WRITE_EXPECTED=1 to write the files from the present code instead of comparing.

#include "HtmlExportTestSupport.h"

#include "src/document/records/styleClass.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/htmlexport/HtmlText.h"
#include "src/interchange/Interchange.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"

#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <QDir>
#include <QFile>

using namespace GlobalsModule;

namespace {

// Builds two documents, sends each through the menu commands for export and through Copy Sections,
// and compares the bytes that come out with stored files. A builder fills the sections and sets
// the globals the exports read, then exportAll runs the commands one after another, with a
// responder answering the dialogs. HTML options chosen in one export stay in the document for the
// next, so the order of calls in exportAll is part of the expected result. In writing mode compare
// stores the output and checks nothing, so new files need to be read by a person.
const QString kExpected = QStringLiteral(ORVELLA_FIXTURES "/../htmlexport/expected/");

// An unset or non-numeric variable reads as 0, so the tests compare unless the value is exactly 1.
bool writingExpected() { return qEnvironmentVariableIntValue("ORVELLA_WRITE_EXPECTED") == 1; }

// One line per run: its attributes, then its text with the control characters shown.
QByteArray describeRuns(const StyledText &text)
{
    // Control characters become \x and two hex digits, so a carriage return shows as \x0d and
    // cannot break the rule of one line per run.
    QString out;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyleRun &r = text.StyleRun(i);
        QString shown;
        for (QChar c : r.Text) {
            if (c.unicode() < 32)
                shown += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QChar(u'0'));
            else
                shown += c;
        }
        // The text is filled in last because arg() searches the string built so far: a "%5" inside
        // the text would otherwise be taken for a place still to fill. A bold, underlined run "a"
        // and a return in Geneva 12, colour 0,0,0, gives "Geneva|12|BU|0,0,0|a\x0d".
        out += QStringLiteral("%1|%2|%3%4%5%6%7%8%9|%10,%11,%12|%13\n")
                   .arg(r.Font)
                   .arg(r.Size)
                   .arg(r.Bold ? "B" : "")
                   .arg(r.Italic ? "I" : "")
                   .arg(r.Underline ? "U" : "")
                   .arg(r.Outline ? "O" : "")
                   .arg(r.Shadow ? "S" : "")
                   .arg(r.Condense ? "C" : "")
                   .arg(r.Extend ? "E" : "")
                   .arg(r.TextColor.Red)
                   .arg(r.TextColor.Green)
                   .arg(r.TextColor.Blue)
                   .arg(shown);
    }
    return out.toUtf8();
}

class ExportBytesTest : public HtmlExportTestBase {
protected:
    void SetUp() override
    {
        // The base class goes first, so the divider text and page setting below are what the
        // exports find.
        HtmlExportTestBase::SetUp();
        gSectionDividerText = QStringLiteral("<r>== <name> ==<r>");
        gNewPageForSection = false;
        installShippedTemplates();
        if (writingExpected())
            QDir().mkpath(kExpected);
    }

    // run() takes no italic or underline, so the two are set on its result.
    static StyleRun styledRun(const QString &text, const QString &font, int size, bool bold, bool italic,
                              bool underline, Color colour)
    {
        StyleRun r = run(text, font, size, bold, colour);
        r.Italic = italic;
        r.Underline = underline;
        return r;
    }

    // Styles of every kind, runs with no font or size of their own, neighbouring runs of one style,
    // every output code, inserts nested, cyclic and missing, links, a plain-only section, an empty
    // one, two names differing in case only, and text beyond ASCII.
    docWindow *styledDocument()
    {
        docWindow *w = newDocument({"Opening", "Café Scene", "Notes", "Empty", "Last — ünïcode", "NOTES"});
        w->setTitle(QStringLiteral("Fixture Novel.ovx"));
        // The divider style is found by its name: the string here and the one put in
        // gDefaultDividerStyle below must stay the same.
        styleClass divider = textStyle(QStringLiteral("Divider"), QStringLiteral("Times"), 18, true, Color(128, 0, 64));
        divider.fkey = -1;
        w->theStylesheet.append(divider);
        setSection(w, 1, styled({
            run(cr("Chapter One|"), "Times", 24, true),
            styledRun("It was ", "Geneva", 12, false, false, false, Color()),
            styledRun("not", "Geneva", 12, false, true, false, Color()),
            styledRun(" the “best” of times—", "Geneva", 12, false, false, true, Color(0, 128, 0)),
            run(QStringLiteral("naïve café 日本 😀\nline two<N>"), QString(), 0),
            run(cr("|<C>Centred<tab>tabbed<bookmark mark one> marked<bookmark>|"), "Geneva", 12),
            run(QStringLiteral("See <insert notes> and <link Café Scene>."), "Geneva", 12),
            run(QStringLiteral(" <h><b>raw</b> &amp;</h> x < y & z "), "Geneva", 12),
            run(cr("mail jo@example.com or http://example.org/a?b=1&c=2|End"), "Monaco", 9, false,
                Color(255, 0, 0)),
        }));
        // This section inserts itself, names a section that does not exist and inserts Notes, with
        // the code's own word once in capitals. An export has to end in spite of the first and
        // settle on some text for the second.
        setSection(w, 2, styled({
            run(cr("In the café.|"), "Palatino", 14),
            styledRun("Itself: <insert Café Scene>; nothing: <insert Nowhere>; notes: ", "Palatino", 14, true,
                      true, false, Color(0, 0, 255)),
            run(QStringLiteral("<INSERT Notes>."), "Palatino", 14),
        }));
        // Stored before it had styled text: the plain text only.
        w->theText[3].sText.reset();
        w->theText[3].text = cr("Plain notes: Grüße|back to <link opening>.");
        // Empty styled text is a different case from section 3, which has no styled text at all.
        setSection(w, 4, StyledText());
        setSection(w, 5, styled({run(cr("Ünïcode ∑ ≠ ½ €|"), "Geneva", 10, false, Color(10, 20, 30)),
                                 run(QStringLiteral("Inserting the opening's notes: <insert NOTES>"), "Geneva", 10)}));
        // Notes and NOTES carry different texts, so the expected files show which of the two an
        // insert code picked.
        setSection(w, 6, styled({run(QStringLiteral("The second of that name."), "Geneva", 12)}));
        w->topicsList->setListIndex(0);
        // Fresh preferences make the first HTML export independent of options left by an earlier
        // test.
        w->HTMLPrefs = newDocumentHTMLPrefs();
        gDefaultDividerStyle = QStringLiteral("Divider");
        return w;
    }

    // Plain sections only, unstyled dividers, a chain of inserts and a cycle through two sections.
    docWindow *plainDocument()
    {
        docWindow *w = newDocument({"A", "B", "C", "D"});
        w->setTitle(QStringLiteral("Plain Book"));
        // A inserts B, B inserts C, and C inserts both A and B, so following the codes from A, B
        // or C comes round again. The codes for C and B are partly in lower case to take in the
        // matching of names.
        const QStringList texts = {cr("a starts <insert B>.|<N>a ends"), cr("b has <insert c>"),
                                   cr("c goes back to <insert A> and <insert b>"), cr("d: <tab>|||trailing|")};
        // Sections count from 1, so texts[0] goes to theText[1].
        for (int i = 0; i < texts.size(); ++i) {
            w->theText[i + 1].sText.reset();
            w->theText[i + 1].text = texts[i];
        }
        w->topicsList->setListIndex(0);
        w->HTMLPrefs = newDocumentHTMLPrefs();
        gDefaultDividerStyle = QStringLiteral("<None>");
        return w;
    }

    void compare(const QString &name, const QByteArray &actual)
    {
        QFile f(kExpected + name);
        if (writingExpected()) {
            // An ASSERT here leaves compare alone, not the calling test, so the remaining outputs
            // are still written or compared.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
            f.write(actual);
            return;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing expected output " << name.toStdString();
        const QByteArray expected = f.readAll();
        // The sizes are compared first because they give a short hint. The bytes are compared
        // inside EXPECT_TRUE, which keeps two whole files out of the failure message.
        EXPECT_EQ(expected.size(), actual.size()) << name.toStdString();
        EXPECT_TRUE(expected == actual) << name.toStdString() << " differs from the expected output";
    }

    QByteArray readFile(const QString &file)
    {
        QFile f(file);
        // ASSERT cannot be used in a function that returns a value. A file that will not open is
        // reported and read as empty, and the test goes on.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    void exportThrough(void (*command)(docWindow &), docWindow &w, const QStringList &names, const QString &file)
    {
        TestResponder responder;
        // Answers are queued before the command runs, in the order it asks: sections first, then
        // the file. One left over means that a dialog did not appear.
        chooseSections(responder, names);
        responder.choosePath(file);
        command(w);
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }

    void exportHTML(docWindow &w, const QStringList &names, const std::function<void(HTMLExportWindow &)> &drive,
                    const QString &file)
    {
        TestResponder responder;
        answerHTMLExport(responder, names, drive, file);
        HtmlExport::menuExportHTML(w);
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }

    static void separateWith(HTMLExportWindow &d, const QString &templ)
    {
        d.separateRadio->setValue(true);
        // A name that is not in the list leaves the popup at its former choice.
        for (int r = 0; r < d.templatePopup->ListCount(); ++r) {
            if (d.templatePopup->List(r) == templ)
                d.templatePopup->setListIndex(r);
        }
    }

    // Every export of the document, each compared under prefix.
    void exportAll(docWindow &w, const QString &prefix, const QStringList &all, const QString &one)
    {
        exportThrough(Interchange::menuExportText, w, all, path("all.txt"));
        compare(prefix + "-all.txt", readFile(path("all.txt")));
        exportThrough(Interchange::menuExportText, w, {one}, path("one.txt"));
        compare(prefix + "-one.txt", readFile(path("one.txt")));
        exportThrough(Interchange::menuExportRTF, w, all, path("all.rtf"));
        compare(prefix + "-all.rtf", readFile(path("all.rtf")));
        exportThrough(Interchange::menuExportRTF, w, {one}, path("one.rtf"));
        compare(prefix + "-one.rtf", readFile(path("one.rtf")));
        for (const auto &[names, file] : {std::pair{all, QStringLiteral("all.pdb")}, std::pair{QStringList{one}, QStringLiteral("one.pdb")}}) {
            exportThrough(Interchange::menuExportPalmDOC, w, names, path(file));
            QByteArray doc = readFile(path(file));
            // The replacement below covers bytes 36 to 43, so the file must be longer than that. A
            // shorter one ends exportAll here.
            ASSERT_GT(doc.size(), 44);
            // These eight bytes change from run to run. Eight zeros take their place, so the
            // length and the later offsets stay as they were.
            doc.replace(36, 8, QByteArray(8, '\0')); // the dates of creation and change
            compare(prefix + "-" + file, doc);
        }

        // The options window is left as it opens, so this page shows the document's starting
        // preferences.
        exportHTML(w, {one}, [](HTMLExportWindow &) {}, path("one.html"));
        compare(prefix + "-one.html", readFile(path("one.html")));
        exportHTML(w, all, [](HTMLExportWindow &d) {
            d.onefileRadio->setValue(true);
            d.fontCheck->setValue(true);
        }, path("onefile.html"));
        compare(prefix + "-onefile.html", readFile(path("onefile.html")));
        // The pages get a folder of their own, since the listing below takes in whatever files it
        // holds.
        QDir().mkpath(path("pages"));
        exportHTML(w, all, [](HTMLExportWindow &d) {
            separateWith(d, "book");
            // The export before this one turned fonts on and the document remembers it, so the
            // option is turned off by hand.
            d.fontCheck->setValue(false);
        }, path("pages/site.html"));
        const QStringList pages = QDir(path("pages")).entryList(QDir::Files, QDir::Name);
        EXPECT_GE(pages.size(), 2);
        // Pages are stored under their place in the sorted list, not their names. Comparing the
        // list as well catches a page that was renamed, added or lost.
        compare(prefix + "-pages.list", pages.join(u'\n').toUtf8());
        for (int i = 0; i < pages.size(); ++i)
            compare(prefix + "-page" + QString::number(i) + ".html", readFile(path("pages/" + pages[i])));

        for (const auto &[names, file] : {std::pair{all, QStringLiteral("copy-all")}, std::pair{QStringList{one}, QStringLiteral("copy-one")}}) {
            TestResponder responder;
            chooseSections(responder, names);
            responder.press("OK");
            Sections::copySections(w);
            // The clipboard object is made after the copy, and both its plain text and its styled
            // runs are compared.
            const Clipboard clipboard;
            compare(prefix + "-" + file + ".txt", clipboard.Text().toUtf8());
            compare(prefix + "-" + file + ".runs", describeRuns(clipboard.StyledText()));
            EXPECT_EQ(gLastCopyText, clipboard.Text());
        }
    }
};

} // namespace

TEST_F(ExportBytesTest, StyledDocumentExportsAsBefore)
{
    docWindow *w = styledDocument();
    exportAll(*w, "styled", {"Opening", "Café Scene", "Notes", "Empty", "Last — ünïcode", "NOTES"}, "Opening");
}

TEST_F(ExportBytesTest, PlainDocumentExportsAsBefore)
{
    docWindow *w = plainDocument();
    // C lies on the cycle of inserts, so the exports of one section start from inside it.
    exportAll(*w, "plain", {"A", "B", "C", "D"}, "C");
}
