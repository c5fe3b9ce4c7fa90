// Whole documents: one with every setting changed comes back equal and saves to the same text;
// versions 1.0 and 1.2 open and are saved as 1.3; light documents open and are written.

#include "tests/storage/StorageTestSupport.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/DialogHandOver.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/core/Base64.h"

namespace {

// Comparing field by field makes a failure name the field that differs, which one comparison of
// whole runs would not. The expected text is added to show which run it was.
void expectSameRun(const StyleRun &r, const StyleRun &e)
{
    EXPECT_EQ(r.Text, e.Text);
    EXPECT_EQ(r.Font, e.Font) << e.Text.toStdString();
    EXPECT_EQ(r.Size, e.Size) << e.Text.toStdString();
    EXPECT_EQ(r.Bold, e.Bold) << e.Text.toStdString();
    EXPECT_EQ(r.Italic, e.Italic) << e.Text.toStdString();
    EXPECT_EQ(r.Underline, e.Underline) << e.Text.toStdString();
    EXPECT_EQ(r.TextColor, e.TextColor) << e.Text.toStdString();
}

// The five parameters are all integers, so swapped arguments compile without complaint. The order
// is characters, words, paragraphs, sentences, pages.
infoClass counts(int characters, int words, int paragraphs, int sentences, int pages)
{
    infoClass info;
    info.characterQuantity = characters;
    info.wordQuantity = words;
    info.paragraphQuantity = paragraphs;
    info.sentenceQuantity = sentences;
    info.pageQuantity = pages;
    return info;
}

} // namespace

// The values mostly differ from one another and between sections, so that a field stored in its
// neighbour's place or read from the wrong section shows up as a difference.
TEST_F(StorageTest, ADocumentWithEverySettingChangedComesBackEqualAndSavesToTheSameText)
{
    docWindow *w = documentWith({
        styled({run("Call me ", "Geneva", 12, true), run("Ishmael.\rSome years ago", "Times", 18, false, true, true, Color(10, 0, 255))}),
        styled({run("Caf\u00e9 \u2013 <N> & \"quotes\"", "Courier", 9, false, false, true, Color(1, 2, 3))}),
        styled({run("   ", "Helvetica", 24, true, true, false, Color(0x33, 0x66, 0x99)), run("End.", "Geneva", 10)}),
    });
    w->theText[1].name = QStringLiteral("Intro");
    w->theText[2].name = QStringLiteral("Caf\u00e9 \u2013 Zweiter Teil");
    w->theText[3].name = QStringLiteral("End");
    // The values must stay within what loading accepts, or clamping would change them. The
    // shortest text, "   End.", has 7 characters, and its selection runs from 3 to 5. The colours
    // differ by section: the first gets 40, 254, 7 and the third 120, 252, 7.
    for (int i = 1; i <= 3; ++i) {
        w->theText[i].selStart = i;
        w->theText[i].selLength = 2;
        w->theText[i].scrollPosition = i - 1;
        w->theText[i].bgColor = Color(40 * i, 255 - i, 7);
        w->theText[i].info = counts(int(w->theText[i].text.size()), 10 + i, i, 2 * i, 1);
    }
    // Stylesheet order is kept while the palette is closed.
    w->theStylesheet = {styleClass(),
                        makeStyle("Zeta", "Times", 14, Color(128, 0, 0), true, false, false, 2),
                        makeStyle("Alpha & Omega", "Geneva", 9, Color(0, 255, 0), false, true, true, -1),
                        makeStyle("\u00dcberschrift", "Courier", 30, Color(1, 1, 1), true, true, true, 0)};
    w->defaultStyle = QStringLiteral("Zeta");
    w->HTMLPrefs = HTMLPrefsClass{false, true, true, false, QStringLiteral("Fancy")};
    w->gToolbar = true;
    w->ToolbarCanvas->view = 2;
    // Opening also fits the window to the screen and to its minimum size, so the position and size
    // have to be ones that need no correction.
    w->setLeft(40);
    w->setTop(60);
    w->setWidth(700);
    w->setHeight(500);
    w->oldColumn = 200;
    // The three section names are distinct, so the range survives its storage as numbers: "End" is
    // 3, "Intro" is 1, and both come back as the same names.
    w->theSectionRange = QStringLiteral("End\tIntro");
    w->wpText->setBackColor(Color(250, 240, 230));
    w->docPrint = docPrintingClass{-3, true, 2.5, 50, 60, 70, 80, true, true};
    GlobalsModule::gPrinterSettings = QStringLiteral("orientation=landscape;scale=90");
    w->docHeadFoot = {headFoot(true, Color(255, 0, 128), true, "Helvetica", 12, true, "Draft\tChapter\tPage", true, 2),
                      headFoot(false, Color(0, 0, 1), false, "Geneva", 9, false, "\tPage <P>", false, 0)};
    w->topicsList->setListIndex(2);

    const QString first = path(QStringLiteral("Every setting.ovx"));
    ASSERT_EQ(save(w, first), QString());
    // The settings are a module variable that saving leaves filled. Overwriting it here means the
    // later check can pass only if opening read the value from the file.
    GlobalsModule::gPrinterSettings = QStringLiteral("changed meanwhile");

    docWindow *back = open(first);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->theText.size(), w->theText.size());
    for (int i = 1; i < w->theText.size(); ++i) {
        SCOPED_TRACE(i);
        // Whole sections are compared, so name, selection, scroll position, colour, statistics and
        // styled text are covered without naming them one by one.
        EXPECT_EQ(back->theText[i], w->theText[i]);
    }
    EXPECT_EQ(back->theStylesheet, w->theStylesheet);
    EXPECT_EQ(back->defaultStyle, w->defaultStyle);
    EXPECT_EQ(back->HTMLPrefs, w->HTMLPrefs);
    EXPECT_EQ(back->gToolbar, true);
    EXPECT_EQ(back->ToolbarCanvas->view, 2);
    EXPECT_EQ(back->Left(), 40);
    EXPECT_EQ(back->Top(), 60);
    EXPECT_EQ(back->Width(), 700);
    EXPECT_EQ(back->Height(), 500);
    EXPECT_EQ(back->oldColumn, 200);
    EXPECT_EQ(back->topicsList->ListIndex(), 2);
    EXPECT_EQ(back->theSectionRange, w->theSectionRange);
    EXPECT_EQ(back->wpText->BackColor(), Color(250, 240, 230));
    EXPECT_EQ(back->docPrint, w->docPrint);
    EXPECT_EQ(GlobalsModule::gPrinterSettings, "orientation=landscape;scale=90");
    EXPECT_EQ(back->docHeadFoot, w->docHeadFoot);

    // The second save is made from the reopened document. Equal bytes show that a value does not
    // drift or change its written form from one save to the next.
    const QString second = path(QStringLiteral("Saved again.ovx"));
    ASSERT_EQ(save(back, second), QString());
    EXPECT_EQ(contentsOf(second), contentsOf(first));
}

TEST_F(StorageTest, OlderVersionsOpenWithRunsOfAnyNameAndBlankRunsAndAreSavedAs13)
{
    // Runs made only of spaces must survive, though XML readers often drop such text. The last one
    // also has no font and a size of 0, and neither may be replaced by a default.
    const QList<StyleRun> blanks{run("   ", "Geneva", 12, true),
                                 run("Line one\rLine two\rand\rthree", "Times", 10, false, true, false, Color(200, 100, 50)),
                                 run(" ", "", 0)};
    const QList<StyleRun> second{run("after\rentity", "", 0, false, false, true), run("still", "", 0, false, false, true)};
    // A section that opens with text takes the last description of the section before it; an
    // element's own children are not read.
    const QList<StyleRun> upper{run("tail carries ", "", 0, false, false, true), run(" <b>raw</b> ", "", 0, true)};
    // Both fixtures are held to the same expectations, so the two old versions must lead to the
    // same document. A fresh window for each keeps the first result out of the second.
    for (const char *name : {"runs-1.0.ovx", "runs-1.2.ovx"}) {
        SCOPED_TRACE(name);
        docWindow *w = freshWindow();
        // The inner loader returns an empty text on success, so a failure prints its own message
        // here.
        ASSERT_EQ(fileModule::loadTheDocumentXML(w, GetFolderItem(fixturePath(QString::fromLatin1(name))), false),
                  QString());
        ASSERT_EQ(w->theText.size(), 4);
        EXPECT_EQ(w->topicsList->ListCount(), 3);
        const TextClass &one = w->theText[1];
        EXPECT_EQ(one.name, "Blanks");
        EXPECT_EQ(one.selStart, 1);
        EXPECT_EQ(one.selLength, 2);
        EXPECT_EQ(one.scrollPosition, 3);
        EXPECT_EQ(one.bgColor, Color(0, 128, 255));
        EXPECT_EQ(w->theText[2].name, QStringLiteral("Caf\u00e9 name"));
        EXPECT_EQ(w->theText[3].name, "Upper");
        // The expected lists count from 0 and the sections from 1, hence the i + 1 when the
        // section is fetched below.
        const QList<StyleRun> *expected[] = {&blanks, &second, &upper};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            const TextClass &section = w->theText[i + 1];
            ASSERT_TRUE(section.sText);
            ASSERT_EQ(section.sText->StyleRunCount(), expected[i]->size());
            for (int k = 0; k < expected[i]->size(); ++k)
                expectSameRun(section.sText->StyleRun(k), expected[i]->at(k));
            EXPECT_EQ(section.text, section.sText->Text());
        }
        // Three spaces, the four lines and one closing space are joined in run order. A lost blank
        // run would show at one of the two ends.
        EXPECT_EQ(one.text, "   Line one\rLine two\rand\rthree ");
        EXPECT_EQ(w->defaultStyle, "Body");

        const QString saved = path(QStringLiteral("Saved.ovx"));
        ASSERT_EQ(save(w, saved), QString());
        const QByteArray text = contentsOf(saved);
        EXPECT_TRUE(text.contains("<Version platform=\"Mac\" version=\"1.3\" product=\"Orvella\"/>"));
        // Colours are now written as one hex attribute, so a separate attribute for the red part
        // must not appear in the new file.
        EXPECT_FALSE(text.contains(" red=\""));
        docWindow *again = freshWindow();
        ASSERT_EQ(fileModule::loadTheDocumentXML(again, GetFolderItem(saved), false), QString());
        ASSERT_EQ(again->theText.size(), 4);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(again->theText[i].name, w->theText[i].name);
            EXPECT_EQ(again->theText[i].sText, w->theText[i].sText);
            EXPECT_EQ(again->theText[i].bgColor, w->theText[i].bgColor);
        }
    }
}

// A light document is opened, written in its own layout, and then saved as a current document. The
// window from the first step serves as the reference for the other two.
TEST_F(StorageTest, ALightDocumentOpensWithItsPlainSectionsAndSettings)
{
    docWindow *w = open(fixturePath(QStringLiteral("light-1.0.ovl")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->theText.size(), 4);
    const TextClass &first = w->theText[1];
    EXPECT_EQ(first.name, "First");
    EXPECT_EQ(first.text, "Line one\rLine two\rThe \r end");
    EXPECT_EQ(first.selStart, 10);
    EXPECT_EQ(first.selLength, 5);
    EXPECT_EQ(first.bgColor, Color(255, 0, 0));
    // Each section is one run of its plain text, in no style of the document.
    ASSERT_TRUE(first.sText);
    // Even a text of several lines stays one run, because line ends do not split it.
    ASSERT_EQ(first.sText->StyleRunCount(), 1);
    EXPECT_EQ(first.sText->StyleRun(0).Text, first.text);
    EXPECT_FALSE(first.sText->StyleRun(0).Bold);
    // A Section holding more than its one text node has no text.
    EXPECT_EQ(w->theText[2].name, "Plain name");
    EXPECT_EQ(w->theText[2].text, "");
    EXPECT_EQ(w->theText[2].bgColor, Color(255, 0, 0));
    EXPECT_EQ(w->theText[3].name, "Third");
    EXPECT_EQ(w->theText[3].bgColor, Color());
    EXPECT_EQ(w->topicsList->ListCount(), 3);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);

    EXPECT_EQ(w->wpText->BackColor(), Color(255, 0, 0));
    ASSERT_TRUE(w->HTMLPrefs);
    EXPECT_EQ(*w->HTMLPrefs, (HTMLPrefsClass{true, false, false, false, QString()}));
    // The toolbar is never read from a light document.
    EXPECT_FALSE(w->gToolbar);
    EXPECT_EQ(w->ToolbarCanvas->view, 0);
    EXPECT_EQ(w->Width(), 700);
    EXPECT_EQ(w->oldColumn, 180);
    EXPECT_EQ(w->theSectionRange, "Plain name\tThird");
    ASSERT_TRUE(w->docPrint);
    EXPECT_EQ(*w->docPrint, (docPrintingClass{0, true, 1.5, 54, 54, 72, 72, true, false}));
    EXPECT_EQ(GlobalsModule::gPrinterSettings, "paper=Letter");
    ASSERT_TRUE(first.info);
    EXPECT_EQ(first.info->wordQuantity, 7);
    // No stylesheet, header or footer travels in a light document: it is completed as a new blank
    // document is, with the single "Normal" style as default and the print-time header and footer.
    ASSERT_EQ(w->theStylesheet.size(), 2);
    EXPECT_EQ(w->theStylesheet[1].name, "Normal");
    EXPECT_EQ(w->defaultStyle, "Normal");
    EXPECT_TRUE(w->docHeadFoot[0]);
    EXPECT_TRUE(w->docHeadFoot[1]);

    // Written as a light document: its own layout, read back alike.
    const QString light = path(QStringLiteral("Again.ovl"));
    // The last argument selects the light layout. The save helper used further down writes the
    // current one from the same window.
    ASSERT_EQ(fileModule::saveTheDocumentXML(w, GetFolderItem(light), QStringLiteral("OVL1.0")), QString());
    const QByteArray text = contentsOf(light);
    EXPECT_TRUE(text.contains("<Version platform=\"Mac\" version=\"1.0\" product=\"Orvella Light\"/>"));
    // The toolbar attribute is still written, as off with view 0, the same state that opening a
    // light document leaves in the window.
    EXPECT_TRUE(text.contains("toolbar=\"OFF&#9;0\""));
    // The section's whole text is encoded as one piece, with a single carriage return before the
    // closing tag. That line end is layout and must not be added to the text when it is read back.
    EXPECT_TRUE(text.contains(">" + EncodeBase64(first.text).toLatin1() + "\r</Section>"));
    EXPECT_FALSE(text.contains("<Stylesheets"));
    EXPECT_FALSE(text.contains("<HeaderFooterInfo"));
    EXPECT_FALSE(text.contains("<stylerun"));
    docWindow *again = open(light);
    ASSERT_TRUE(again);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again->theText[i].name, w->theText[i].name);
        EXPECT_EQ(again->theText[i].text, w->theText[i].text);
        EXPECT_EQ(again->theText[i].bgColor, w->theText[i].bgColor);
    }
    EXPECT_EQ(again->theSectionRange, w->theSectionRange);
    EXPECT_EQ(again->HTMLPrefs, w->HTMLPrefs);

    // Saved the ordinary way it becomes a current document.
    const QString current = path(QStringLiteral("Converted.ovx"));
    ASSERT_EQ(save(w, current), QString());
    EXPECT_TRUE(contentsOf(current).contains("version=\"1.3\" product=\"Orvella\""));
    docWindow *converted = open(current);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->theText[1].text, first.text);
}

// This goes through the application's open command and not the loader, because the title and the
// missing file are properties of the window that command leaves behind.
TEST_F(StorageTest, TheOpenCommandShowsALightDocumentAsAConvertedWindowWithoutAFile)
{
    // The capital extension shows that light files are recognised whatever the case, and that it
    // is also removed from the title.
    const QString file = path(QStringLiteral("Draft.OVL"));
    ASSERT_TRUE(writeBytes(file, contentsOf(fixturePath(QStringLiteral("light-1.0.ovl")))));
    application.openFile(GetFolderItem(file));
    docWindow *opened = nullptr;
    // The window is looked up in the global list because the test is not handed it by the command.
    // Closed windows can still be listed, so they are skipped, and the last open document window
    // found is the one checked.
    for (Window *w : WindowList::all()) {
        if (auto *doc = dynamic_cast<docWindow *>(w); doc && !doc->isClosed())
            opened = doc;
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Title(), "Draft (converted)");
    // No file is attached to the window, so the light file is not taken as the place this document
    // is saved to.
    EXPECT_FALSE(opened->document);
    EXPECT_EQ(opened->theText.size(), 4);
    // The selected row is 1, which is section 2, "Plain name", and that section has no text. An
    // empty editor is therefore the right result here, not a sign that loading failed.
    EXPECT_EQ(opened->wpText->Text(), "");
    EXPECT_EQ(opened->topicsList->ListIndex(), 1);
}
