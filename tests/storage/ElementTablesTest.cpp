// Each document element read from and written to the hand-written cases of its fixture file
// (tests/fixtures/storage/elements): a <read case="..."> holds an element as a file may store
// it, a <written case="..."> the exact text the writer must produce.

#include "tests/storage/StorageTestSupport.h"

#include "src/legacy_import/light/ovFileFormatOVLight_1p0.h"
#include "src/shared/AppState.h"
#include "src/shared/ColorList.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/ovFileFormatXML_1p3.h"
#include "src/toolbar/OVToolbarController.h"

namespace {

using NodeList = ovFileFormatInterface::NodeList;

// Flags become single letters so that several can be strung together in a fixed order: bold and
// italic without underline reads TTF.
QString yesNo(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

QString rgb(const Color &c)
{
    // Decimal parts in red, green, blue order, so Color(0, 64, 255) reads 0,64,255. The Misc test
    // shows its background in hex instead, through colorToHex.
    return QStringLiteral("%1,%2,%3").arg(c.Red).arg(c.Green).arg(c.Blue);
}

// Slot 0 of theStylesheet is a placeholder, so the listing starts at 1 and a list holding just
// that slot yields the default name alone. A style reads name|font|size|colour|flags|fkey, for
// example Heading|Geneva|14|128,0,0|TFF|2, with the flags in the order bold, italic, underline.
QString describeStyles(const docWindow &doc)
{
    QStringList parts{QStringLiteral("default=") + doc.defaultStyle};
    for (int i = 1; i < doc.theStylesheet.size(); ++i) {
        const styleClass &s = doc.theStylesheet[i];
        parts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(s.name, s.textFont)
                     .arg(s.textSize)
                     .arg(rgb(s.textColor), yesNo(s.bold) + yesNo(s.italic) + yesNo(s.underline))
                     .arg(s.fkey);
    }
    return parts.join(QStringLiteral("; "));
}

// Gathers what readMisc may change into one line, so a case also shows the settings it must leave
// alone. The row comes from the global fileModule::defaultListIndex, where reading leaves it, and
// not from the window.
QString describeMisc(const docWindow &doc)
{
    // Missing HTML settings and empty ones must stay distinguishable: no HTMLPrefs object gives
    // none, while an object without a template name gives four flags and a bare bar, as in TFTF|.
    QString html = QStringLiteral("none");
    if (doc.HTMLPrefs) {
        const HTMLPrefsClass &p = *doc.HTMLPrefs;
        html = yesNo(p.oneFile) + yesNo(p.generateTOC) + yesNo(p.lcase) + yesNo(p.keepFonts) + QLatin1Char('|')
            + p.templateName;
    }
    // An arg() call fills the lowest-numbered markers still left, so the chain has to follow the
    // numbers. The first call takes three strings for %1 to %3, the view then goes to %4, and the
    // section range comes last as %11. Tabs in the range are shown as slashes to keep the expected
    // strings readable.
    return QStringLiteral("bg=%1 html=%2 toolbar=%3,%4 bounds=%5,%6,%7,%8 column=%9 row=%10 range=%11")
        .arg(GlobalsModule::colorToHex(doc.wpText->BackColor()), html, yesNo(doc.gToolbar))
        .arg(doc.ToolbarCanvas->view)
        .arg(doc.Left())
        .arg(doc.Top())
        .arg(doc.Width())
        .arg(doc.Height())
        .arg(doc.oldColumn)
        .arg(fileModule::defaultListIndex)
        .arg(QString(doc.theSectionRange).replace(u'\t', u'/'));
}

// The margins come in the order top, bottom, left, right, then autoResize, line spacing and the
// flags for new page, footer and header. The printer set-up is a global and not part of the
// record, so it is appended even when the document has no record.
QString describePrint(const docWindow &doc)
{
    QString record = QStringLiteral("none");
    if (doc.docPrint) {
        const docPrintingClass &p = *doc.docPrint;
        record = QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                     .arg(p.topMargin)
                     .arg(p.bottomMargin)
                     .arg(p.leftMargin)
                     .arg(p.rightMargin)
                     .arg(p.autoResize)
                     .arg(p.lineSpacing)
                     .arg(yesNo(p.sectionsNewPage) + yesNo(p.useFooter) + yesNo(p.useHeader));
    }
    return record + QStringLiteral(" setup=") + GlobalsModule::gPrinterSettings;
}

// Shows the first run's formatting and text in full and the rest just as a count. A record that
// exists but is blank still reads as fields with runs=1, which keeps it apart from none.
QString describeRecord(const std::optional<pSnippetClass> &r)
{
    if (!r)
        return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9 runs=%10")
        .arg(yesNo(r->fontBold[0]), rgb(r->fontColor[0]), yesNo(r->fontItalic[0]), r->fontName[0])
        .arg(r->fontSize[0])
        .arg(yesNo(r->fontUnderline[0]), QString(r->s[0]).replace(u'\t', u'/'), yesNo(r->line))
        .arg(r->lineWeight)
        .arg(r->fontBold.size());
}

// Sections start at index 1. A section without an info record shows as a dash, so "no counts"
// cannot be mistaken for counts of zero; otherwise the order is
// characters/words/paragraphs/sentences/pages.
QString describeCounts(const docWindow &doc)
{
    QStringList parts;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const std::optional<infoClass> &info = doc.theText[i].info;
        parts << (info ? QStringLiteral("%1/%2/%3/%4/%5")
                             .arg(info->characterQuantity)
                             .arg(info->wordQuantity)
                             .arg(info->paragraphQuantity)
                             .arg(info->sentenceQuantity)
                             .arg(info->pageQuantity)
                       : QStringLiteral("-"));
    }
    return parts.join(QStringLiteral(" "));
}

} // namespace

class ElementTable : public StorageTest {
protected:
    // Returns void because ASSERT_EQ needs that. A failed assertion leaves just this method, so
    // the calling test carries on with nothing loaded and its later lookups report their own
    // failures.
    void loadFixture(const char *name)
    {
        QByteArray bytes;
        const QString file = QStringLiteral(ORVELLA_FIXTURES "/storage/elements/") + QString::fromLatin1(name);
        ASSERT_EQ(fileModule::readDocumentBytes(GetFolderItem(file), &bytes), fileModule::LoadFailure::None) << name;
        fixture.LoadXmlUtf8(bytes);
    }

    // The element inside the fixture's <kind case="name">; none, with a failure, when missing.
    XmlNode element(const char *kind, const QString &name)
    {
        for (XmlNode c = fixture.DocumentElement().FirstChild(); c; c = c.NextSibling()) {
            if (c.Name() == QLatin1String(kind) && c.GetAttribute(QStringLiteral("case")) == name) {
                // Skips text nodes, such as the indentation between tags, until the first element.
                // A matching case that holds no element does not end the search: the outer loop
                // goes on to later siblings and the failure below is reached if none of them fits.
                for (XmlNode e = c.FirstChild(); e; e = e.NextSibling()) {
                    if (e.Type() == XmlNode::ElementNode)
                        return e;
                }
            }
        }
        ADD_FAILURE() << "no " << kind << " case " << name.toStdString();
        return XmlNode();
    }

    // A missing case becomes an empty list rather than a list with a null node in it. The failure
    // has been recorded by element() by then.
    NodeList readCase(const QString &name)
    {
        const XmlNode e = element("read", name);
        return e ? NodeList{e} : NodeList{};
    }

    // The expected element has been parsed from the fixture and is turned back into text by the
    // same ToString that written() uses, so both sides of a comparison share one way of laying out
    // XML.
    std::string expectedText(const QString &name) { return element("written", name).ToString().toStdString(); }

    // What writer puts into a fresh element of that name, for doc.
    static std::string written(docWindow *doc, ovFileFormatInterface &format, void (ovFileFormatInterface::*writer)(XmlNode),
                           const char *name)
    {
        // A writer receives nothing but the element to fill, so the document has to be put in
        // fileModule::theDoc first. The new xmlDoc keeps nodes of an earlier case out of this one,
        // and the element must be created from it after the assignment.
        fileModule::theDoc = doc;
        fileModule::xmlDoc = XmlDocument();
        XmlNode root = fileModule::xmlDoc.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("root")));
        XmlNode e = root.AppendChild(fileModule::xmlDoc.CreateElement(QString::fromLatin1(name)));
        (format.*writer)(e);
        return e.ToString().toStdString();
    }

    // A hidden window with known bounds, divider and toolbar, read into by the next reader.
    docWindow *target()
    {
        // The bounds set here are the baseline of the Misc expectations: bounds=30,50,640,480
        // column=150 in a result means that the reader left them alone.
        docWindow *w = freshWindow();
        w->setLeft(30);
        w->setTop(50);
        w->setWidth(640);
        w->setHeight(480);
        w->oldColumn = 150;
        // Readers get a node list and no window, so this is how they find the one to fill. With
        // two calls to target() the later window is the one read into.
        fileModule::theDoc = w;
        // These globals outlive a case and are reset here: a case that ends with row 2 would
        // otherwise leak into the next one. A test that wants newFile to be true must set it after
        // calling target().
        fileModule::newFile = false;
        fileModule::defaultListIndex = 0;
        return w;
    }

    // GoogleTest builds a new ElementTable for each test, so a document loaded here lasts for one
    // test and is shared by the cases in its loops.
    XmlDocument fixture;
    ovFileFormatXML_1p3 format;
};

TEST_F(ElementTable, Stylesheets)
{
    loadFixture("stylesheets.xml");
    // The single style expected when the element supplies none: black, no flags and fkey -1. It is
    // built from the globals at run time so that the test holds for whatever default font and size
    // are set.
    const QString normal = QStringLiteral("Normal|") + GlobalsModule::gDefaultFont + QLatin1Char('|')
        + QString::number(GlobalsModule::gDefaultSize) + QStringLiteral("|0,0,0|FFF|-1");
    // The default name is checked apart from the list, because it need not match a style in it:
    // "duplicates kept" ends with default Missing although no such style exists, and "no default
    // name" falls back to Normal although the one style is called Only. Equal names are both kept,
    // in file order.
    struct Read {
        QString name;
        QString expected;
    } reads[] = {
        {"two styles", "default=Body; Heading|Geneva|14|128,0,0|TFF|2; Body|Times|12|0,64,255|FTT|-1"},
        {"eight fields give shortcut 0", "default=Short; Short|Courier|9|1,2,3|FFF|0"},
        {"no children", "default=Normal; " + normal},
        {"no default name", "default=Normal; Only|Geneva|10|0,0,0|FFF|0"},
        {"duplicates kept", "default=Missing; Same|A|10|0,0,0|FFF|3; Same|B|11|0,0,0|FFF|3; Digit|C|12|0,0,0|FFF|12"},
        {"names outside ASCII",
         QStringLiteral("default=\u00dcberschrift & Titel; \u00dcberschrift & Titel|Lucida Grande|24|255,255,255|TTT|9")},
        {"a last Style without values", "default=Kept; Kept|Geneva|12|0,0,0|FFF|1"},
        {"non-numeric fields", "default=Odd; Odd|Geneva|0|0,12,0|TFF|0"},
    };
    for (const Read &c : reads) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *w = target();
        // The style "Before" appears in no expected string, so a reader that added to the old list
        // instead of replacing it would fail every case.
        w->theStylesheet = {styleClass(), makeStyle("Before", "X", 1, Color(), false, false, false, 1)};
        format.readStyleSheets(readCase(c.name));
        EXPECT_EQ(describeStyles(*w), c.expected);
    }
    // An empty node list, meaning that the file has no such element, must give the same single
    // Normal style as an element without children.
    docWindow *w = target();
    format.readStyleSheets({});
    EXPECT_EQ(describeStyles(*w), "default=Normal; " + normal);

    // The ampersand in "Body & Text" makes the writer deal with a character that XML cannot hold
    // as it stands.
    struct Write {
        QString name;
        QList<styleClass> styles;
        QString defaultStyle;
    } writes[] = {
        {"two styles",
         {makeStyle("Heading", "Geneva", 14, Color(128, 0, 0), true, false, false, 2),
          makeStyle("Body & Text", "Times New Roman", 12, Color(0, 64, 255), false, true, true, -1)},
         "Body"},
        {"no styles", {}, "Normal"},
    };
    for (const Write &c : writes) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *doc = target();
        // Restores the placeholder in slot 0, so the styles of the case start at index 1 as the
        // program expects. For "no styles" the placeholder is all there is.
        doc->theStylesheet = QList<styleClass>{styleClass()} + c.styles;
        doc->defaultStyle = c.defaultStyle;
        EXPECT_EQ(written(doc, format, &ovFileFormatInterface::saveStylesheets, "Stylesheets"), expectedText(c.name));
    }
}

TEST_F(ElementTable, StylesheetsAreSortedInTheLoadedDocumentWhileThePaletteIsOpen)
{
    loadFixture("stylesheets.xml");
    // Two windows are needed to tell the pointers apart: the second call leaves fileModule::theDoc
    // on loading, while gCurrentDoc is set to current. Sorting the wrong document would leave
    // loading in file order.
    docWindow *current = target();
    docWindow *loading = target();
    GlobalsModule::gCurrentDoc = current;
    GlobalsModule::gStylePaletteOpen = true;
    format.readStyleSheets(readCase(QStringLiteral("duplicates kept")));
    // Switched off at once because the flag is global: left on, it would have later reads sorted
    // too, and the Stylesheets test expects Heading before Body, as in the file.
    GlobalsModule::gStylePaletteOpen = false;
    // Sorted by name, letter case ignored, equal names in file order; the current document stays.
    EXPECT_EQ(describeStyles(*loading),
              "default=Missing; Digit|C|12|0,0,0|FFF|12; Same|A|10|0,0,0|FFF|3; Same|B|11|0,0,0|FFF|3");
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), current);
}

TEST_F(ElementTable, Misc)
{
    loadFixture("misc.xml");
    // "every attribute" is read twice to show what asTemplate changes: the size 700 by 500 is
    // taken both times, but a template keeps the window's own position 30,50 instead of the stored
    // 40,60. Values out of range are brought back: a view too high becomes 2, a negative one 0,
    // and a column past the window becomes 700, the width just read. Row -1 is kept as it is.
    struct Read {
        QString name;
        bool asTemplate;
        QString expected;
    } reads[] = {
        {"every attribute", false,
         "bg=0A00FF html=TFTF|Plain toolbar=F,2 bounds=40,60,700,500 column=180 row=2 range=3/1"},
        {"every attribute", true,
         "bg=0A00FF html=TFTF|Plain toolbar=F,2 bounds=30,50,700,500 column=180 row=2 range=3/1"},
        {"comma colour, one html field, lower-case on", false,
         "bg=0A00FF html=TFFF| toolbar=T,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"blank colour, no html prefs", false,
         "bg=0A00FF html=TFTF| toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"blank after each comma is black", false,
         "bg=000000 html=TFTF| toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"hash colour is black", false, "bg=000000 html=TFTF| toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"template name as read", false,
         "bg=FFFFFF html=FTFT|../../etc/passwd toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"views out of range", false, "bg=FFFFFF html=TFTF| toolbar=T,2 bounds=30,50,640,480 column=150 row=0 range="},
        {"negative view", false, "bg=FFFFFF html=TFTF| toolbar=T,0 bounds=30,50,640,480 column=150 row=0 range="},
        {"four window fields", false,
         "bg=FFFFFF html=TFTF| toolbar=F,0 bounds=40,60,700,500 column=122 row=0 range="},
        {"column left of the list", false,
         "bg=FFFFFF html=TFTF| toolbar=F,0 bounds=40,60,700,500 column=122 row=-1 range="},
        {"column past the window", false,
         "bg=FFFFFF html=TFTF| toolbar=F,0 bounds=40,60,700,500 column=700 row=0 range="},
        {"other name", false, "bg=FFFFFF html=none toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range="},
    };
    for (const Read &c : reads) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *w = target();
        // White before the read separates two outcomes: FFFFFF means that the colour was left
        // alone, 000000 that the reader set black.
        w->wpText->setBackColor(Color(255, 255, 255));
        // Has to follow target(), which sets newFile to false.
        fileModule::newFile = c.asTemplate;
        format.readMisc(readCase(c.name));
        EXPECT_EQ(describeMisc(*w), c.expected);
    }
    // No element changes nothing, the missing HTML settings included.
    docWindow *w = target();
    w->wpText->setBackColor(Color(255, 255, 255));
    format.readMisc({});
    EXPECT_EQ(describeMisc(*w), "bg=FFFFFF html=none toolbar=F,0 bounds=30,50,640,480 column=150 row=0 range=");
    // The light format never reads the toolbar.
    ovFileFormatOVLight_1p0 light;
    // The fixture case stores view 2, as the first rows of the table show. Starting from 1
    // therefore proves that the light format skipped it, while the bounds, column and row still
    // change to the stored values.
    w->ToolbarCanvas->view = 1;
    light.readMisc(readCase(QStringLiteral("every attribute")));
    EXPECT_EQ(describeMisc(*w), "bg=0A00FF html=TFTF|Plain toolbar=F,1 bounds=40,60,700,500 column=180 row=2 range=3/1");

    docWindow *plain = target();
    plain->wpText->setBackColor(Color(255, 255, 255));
    EXPECT_EQ(written(plain, format, &ovFileFormatInterface::saveMisc, "Misc"), expectedText("plain window"));

    // Three named sections give the section range below something to refer to. The names are set
    // from index 1, the first real section.
    docWindow *full = documentWith({styled({run("a")}), styled({run("b")}), styled({run("c")})});
    full->theText[1].name = QStringLiteral("Intro");
    full->theText[2].name = QStringLiteral("Chapter");
    full->theText[3].name = QStringLiteral("End");
    full->wpText->setBackColor(Color(10, 0, 255));
    full->HTMLPrefs = HTMLPrefsClass{true, false, false, true, QStringLiteral("Plain")};
    full->gToolbar = true;
    full->ToolbarCanvas->view = 1;
    full->setLeft(40);
    full->setTop(60);
    full->setWidth(700);
    full->setHeight(500);
    full->oldColumn = 180;
    // The selection is set on the list itself here, whereas a read leaves the row in
    // fileModule::defaultListIndex.
    full->topicsList->setListIndex(2);
    // Three kinds of entry in one tab-separated range: End is the name of section 3, Gone belongs
    // to no section, and intro differs from section 1's Intro in letter case.
    full->theSectionRange = QStringLiteral("End\tGone\tintro");
    EXPECT_EQ(written(full, format, &ovFileFormatInterface::saveMisc, "Misc"), expectedText("every setting"));
    // The same document goes through the light format by the same interface member pointer, so the
    // text may differ from the one above just by what that format does for itself.
    EXPECT_EQ(written(full, light, &ovFileFormatInterface::saveMisc, "Misc"), expectedText("light"));
}

TEST_F(ElementTable, PrintPrefs)
{
    loadFixture("printprefs.xml");
    // These globals fill the record when the element carries the page set-up alone, and the values
    // differ so that a mix-up shows. That case expects 13,14,11,12: the record lists top and
    // bottom first, so the 13 and 14 given last here lead, and 11.9 loses its fraction to become
    // 11. The -1, the 2 and the flags TFT come from the lines below. An empty element does not use
    // them and gives zeros.
    GlobalsModule::gPrintMargins = MarginClass{11.9, 12, 13, 14};
    GlobalsModule::gAutoReduce = -1;
    PrintGlobals::gTheLeading = 2;
    GlobalsModule::gNewPageForSection = true;
    GlobalsModule::gUseFooter = false;
    GlobalsModule::gUseHeader = true;
    struct Read {
        QString name;
        QString expected;
    } reads[] = {
        {"every field", "36,36,72,72,-2,2,FTF setup=paper=A4;orientation=landscape"},
        {"fraction and flags on", "72,54,10,20,3,1.5,TFT setup=before"},
        {"six fields", "10,20,30,40,1,3,FFF setup=before"},
        {"flag spellings", "0,0,0,0,0,1,TFF setup=before"},
        {"only the page set-up", "13,14,11,12,-1,2,TFT setup=from the file"},
        {"empty element", "0,0,0,0,0,0,FFF setup=before"},
        {"empty page set-up", "1,2,3,4,5,1,FFF setup=before"},
    };
    for (const Read &c : reads) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *w = target();
        // A marker in the global set-up: "before" in the result means that the reader did not
        // touch it. It is set again for each case because an earlier one may have replaced it.
        GlobalsModule::gPrinterSettings = QStringLiteral("before");
        format.readPrintingPrefs(readCase(c.name));
        EXPECT_EQ(describePrint(*w), c.expected);
    }
    // Without an element no record is created at all, unlike the empty element above, which leaves
    // one full of zeros.
    docWindow *w = target();
    GlobalsModule::gPrinterSettings = QStringLiteral("before");
    format.readPrintingPrefs({});
    EXPECT_EQ(describePrint(*w), "none setup=before");

    // The record is optional so that a document without one (std::nullopt) can be told from a
    // document whose record holds just default values (docPrintingClass{}).
    struct Write {
        QString name;
        std::optional<docPrintingClass> record;
        QString setup;
    } writes[] = {
        {"every field", docPrintingClass{-2, true, 1.5, 72, 72, 36, 36, true, false}, "paper=A4"},
        {"empty page set-up", docPrintingClass{}, ""},
        {"no record", std::nullopt, "not written"},
    };
    for (const Write &c : writes) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *doc = target();
        doc->docPrint = c.record;
        GlobalsModule::gPrinterSettings = c.setup;
        EXPECT_EQ(written(doc, format, &ovFileFormatInterface::savePrintingPrefs, "PrintPrefs"), expectedText(c.name));
    }
}

TEST_F(ElementTable, HeaderFooterInfo)
{
    loadFixture("headerfooter.xml");
    // What a newly made record looks like: no flags, black, no font name, size 0, no text and one
    // run. It is expected wherever the element is there but says nothing about that line.
    const QString fresh = QStringLiteral("F|0,0,0|F||0|F||F|0 runs=1");
    struct Read {
        QString name;
        QString header, footer;
    } reads[] = {
        {"both lines", "T|255,0,128|F|Helvetica|12|F|Left/Centre/Right|F|0 runs=1",
         "F|0,0,0|T|Geneva|9|T|Page|T|2 runs=1"},
        {"three fields, yes is false", "F|1,2,3|T||0|F||F|0 runs=1", fresh},
        {"footer first, header only", fresh, "T|0,0,255|F|Times|10|F|Foot|F|1 runs=1"},
        {"parts without a text child stay new", fresh, "F|0,0,0|F||0|F||F|0 runs=1"},
        {"empty element", fresh, fresh},
    };
    for (const Read &c : reads) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *w = target();
        // An old header with every field set, so any value that survives the read is visible. Even
        // the empty element must replace it with a new record and also create the footer.
        w->docHeadFoot[0] = headFoot(true, Color(9, 9, 9), true, "Old", 30, true, "old", true, 5);
        format.readHeaderFooter(readCase(c.name));
        EXPECT_EQ(describeRecord(w->docHeadFoot[0]), c.header);
        EXPECT_EQ(describeRecord(w->docHeadFoot[1]), c.footer);
    }
    docWindow *w = target();
    w->docHeadFoot[0] = headFoot(true, Color(9, 9, 9), true, "Old", 30, true, "old", true, 5);
    // With no element the old header has to stay untouched and the footer must not be created.
    format.readHeaderFooter({});
    EXPECT_EQ(describeRecord(w->docHeadFoot[0]), "T|9,9,9|T|Old|30|T|old|T|5 runs=1");
    EXPECT_EQ(describeRecord(w->docHeadFoot[1]), "none");

    pSnippetClass header = headFoot(true, Color(255, 0, 128), false, "Helvetica", 12, false, "Draft\tChapter\tPage", false, 0);
    // Gives the header a second run that differs from the first in text, font and size, so it
    // would stand out in the output if the writer went past the first run.
    header.appendRun(run("second run, never stored", "Times", 30, true, true, true, Color(1, 2, 3)));
    const pSnippetClass footer = headFoot(false, Color(), true, "Geneva", 9, true, QString(), true, 1);
    struct Write {
        QString name;
        std::optional<pSnippetClass> header, footer;
    } writes[] = {
        {"header and footer", header, footer},
        {"no footer", header, std::nullopt},
    };
    for (const Write &c : writes) {
        SCOPED_TRACE(c.name.toStdString());
        docWindow *doc = target();
        // Slot 0 is the header and slot 1 the footer. Assigning the pair replaces both, so
        // std::nullopt really means no footer.
        doc->docHeadFoot = {c.header, c.footer};
        EXPECT_EQ(written(doc, format, &ovFileFormatInterface::saveHeaderFooter, "HeaderFooterInfo"),
                  expectedText(c.name));
    }
}

TEST_F(ElementTable, InfoStats)
{
    loadFixture("infostats.xml");
    // Names are matched without regard to letter case. A stored character count of zero is not
    // trusted: the section is counted again, and "Hello there." gives 12 characters and 2 words.
    struct Read {
        QString name;
        QString expected; // the counts of Intro, café, Notes, Notes
    } reads[] = {
        {"counts by name", "1200/210/14/12/1 7/2/1/1/1 - -"},
        {"other letter case and a plain name", "5/1/0/0/0 9/4/2/0/1 - -"},
        {"zero characters counts anew", "12/2/1/2/1 - - -"},
        {"unknown names, yes is no base64", "- - - -"},
        {"the later of two names", "- - - 8/2/0/0/0"},
    };
    for (const Read &c : reads) {
        SCOPED_TRACE(c.name.toStdString());
        // A recount needs the page length. It is fixed here so that the single page expected for
        // two words does not depend on what another test left in the global.
        GlobalsModule::gWordsPerPage = 250;
        // Built anew for each case, since counts stay with the sections and would otherwise show
        // up in the next result.
        docWindow *w = documentWith({styled({run("Hello there.")}), styled({run("Caf\u00e9")}), styled({}), styled({})});
        w->theText[1].name = QStringLiteral("Intro");
        w->theText[2].name = QStringLiteral("caf\u00e9");
        w->theText[3].name = QStringLiteral("Notes");
        // Differs from section 3 in letter case alone, so both match the same stored name. The
        // last case expects the counts on section 4 and none on section 3.
        w->theText[4].name = QStringLiteral("notes");
        fileModule::theDoc = w;
        format.readInfo(readCase(c.name));
        EXPECT_EQ(describeCounts(*w), c.expected);
    }

    // The second section keeps its missing info record, so the writer meets a section with counts,
    // one without and one with a negative count in a single run.
    docWindow *doc = documentWith({styled({run("a")}), styled({run("b")}), styled({run("c")})});
    doc->theText[1].name = QStringLiteral("Intro");
    infoClass counts;
    counts.characterQuantity = 1200;
    counts.wordQuantity = 210;
    counts.paragraphQuantity = 14;
    counts.sentenceQuantity = 12;
    counts.pageQuantity = 1;
    doc->theText[1].info = counts;
    // The name is 62 ASCII characters, which base64 turns into 84: 21 groups of four.
    doc->theText[3].name = QStringLiteral("A section name that is long enough to need two lines of base64");
    // A record that exists but holds a negative character count, as distinct from the missing
    // record of section 2.
    infoClass negative;
    negative.characterQuantity = -1;
    doc->theText[3].info = negative;
    EXPECT_EQ(written(doc, format, &ovFileFormatInterface::saveInfo, "InfoStats"),
              expectedText("sections with and without counts"));
}
