// The document file as text: a hand-written file opens with every field and saves back to the
// same bytes; the version table; refusals; hostile numbers; the text clean-up and line ends.

#include "tests/storage/StorageTestSupport.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/DialogHandOver.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/core/Base64.h"
#include "platform/ui/Screen.h"

using fileModule::LoadFailure;

namespace {

// The checks are non-fatal, so one call reports all the fields that differ. The flag and colour
// checks add the run's text, because "true instead of false" alone would not say which run failed.
// Callers assert the run count first, since the index must exist before a run can be passed in.
void expectRun(const StyleRun &r, const QString &text, const QString &font, int size, bool bold, bool italic,
               bool underline, Color color)
{
    EXPECT_EQ(r.Text, text);
    EXPECT_EQ(r.Font, font);
    EXPECT_EQ(r.Size, size);
    EXPECT_EQ(r.Bold, bold) << r.Text.toStdString();
    EXPECT_EQ(r.Italic, italic) << r.Text.toStdString();
    EXPECT_EQ(r.Underline, underline) << r.Text.toStdString();
    EXPECT_EQ(r.TextColor, color) << r.Text.toStdString();
}

// The body goes in as it stands, so callers encode texts and escape attribute values themselves.
// With no body the result is a root holding only the version element, which is enough for the
// reader to be chosen.
QByteArray documentText(const QByteArray &versionElement, const QByteArray &body = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<root>\r" + versionElement + body + "</root>";
}

} // namespace

// The field checks show that the values reached the right members. The byte comparison at the end
// also covers what they leave out, such as the order of elements and attributes, so a change to
// the written layout needs a matching fixture.
TEST_F(StorageTest, AHandWrittenDocumentOpensWithEveryFieldAndSavesBackToTheSameText)
{
    const QString fixture = fixturePath(QStringLiteral("every-field-1.3.ovx"));
    docWindow *w = open(fixture);
    ASSERT_TRUE(w);
    // The file's tree, larger than its text, is not kept once the document has it.
    EXPECT_FALSE(fileModule::xmlDoc.DocumentElement());

    // Slot 0 holds no section: four sections give a size of 5, and numbering starts at 1. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(w->theText.size(), 5);
    const TextClass &first = w->theText[1];
    EXPECT_EQ(first.name, "Opening");
    EXPECT_EQ(first.selStart, 3);
    EXPECT_EQ(first.selLength, 4);
    EXPECT_EQ(first.scrollPosition, 2);
    EXPECT_EQ(first.bgColor, Color(255, 0, 0));
    ASSERT_TRUE(first.sText);
    ASSERT_EQ(first.sText->StyleRunCount(), 2);
    expectRun(first.sText->StyleRun(0), "Call me ", "Geneva", 12, true, false, false, Color());
    expectRun(first.sText->StyleRun(1), "Ishmael.\rSome years ago <never mind> & so on.", "DejaVu Serif", 14, false,
              true, true, Color(10, 0, 255));
    // The section's plain text is its runs joined with nothing between them: "Call me " keeps its
    // trailing space and "Ishmael." follows directly.
    EXPECT_EQ(first.text, "Call me Ishmael.\rSome years ago <never mind> & so on.");

    EXPECT_EQ(w->theText[2].name, QStringLiteral("Caf\u00e9 \u2013 Zweiter Teil"));
    expectRun(w->theText[2].sText->StyleRun(0), "Plain second section.", "Palatino Linotype", 12, false, false,
              false, Color());
    EXPECT_EQ(w->theText[3].name, "Notes");
    // A section without text still has a styled text object, with no runs in it, and keeps its own
    // background colour.
    EXPECT_EQ(w->theText[3].sText->StyleRunCount(), 0);
    EXPECT_EQ(w->theText[3].bgColor, Color(0, 255, 0));
    const TextClass &last = w->theText[4];
    // These 63 characters become 84 in base64. When the encoded name is broken over lines, the
    // breaks must not end up in the decoded name.
    EXPECT_EQ(last.name, "A rather long section name that needs more than one base64 line");
    ASSERT_EQ(last.sText->StyleRunCount(), 2);
    // The empty last run comes back, carried by the line end before its closing tag.
    expectRun(last.sText->StyleRun(1), "", "Courier", 9, false, false, true, Color(0x33, 0x66, 0x99));
    EXPECT_EQ(last.text, "Ends with an empty run.");

    EXPECT_EQ(w->topicsList->ListCount(), 4);
    // The list counts rows from 0 while theText counts sections from 1, so row 1 and oldCategory 2
    // mean the same section.
    EXPECT_EQ(fileModule::defaultListIndex, 1);
    EXPECT_EQ(w->oldCategory, 2);
    EXPECT_EQ(w->wpText->BackColor(), Color(255, 255, 0xEE));
    ASSERT_TRUE(w->HTMLPrefs);
    EXPECT_TRUE(w->HTMLPrefs->oneFile);
    EXPECT_FALSE(w->HTMLPrefs->generateTOC);
    EXPECT_TRUE(w->HTMLPrefs->lcase);
    EXPECT_FALSE(w->HTMLPrefs->keepFonts);
    EXPECT_EQ(w->HTMLPrefs->templateName, "Plain");
    EXPECT_TRUE(w->gToolbar);
    EXPECT_EQ(w->ToolbarCanvas->view, 1);
    EXPECT_EQ(w->Width(), 700);
    EXPECT_EQ(w->Height(), 500);
    EXPECT_EQ(w->oldColumn, 180);
    // The names keep the order of the range, not that of the document: "Notes" is section 3 and
    // "Opening" is section 1.
    EXPECT_EQ(w->theSectionRange, QStringLiteral("Notes\tOpening"));
    ASSERT_EQ(w->theStylesheet.size(), 3);
    EXPECT_EQ(w->defaultStyle, "Body");
    EXPECT_EQ(w->theStylesheet[1].fkey, 1);
    EXPECT_EQ(w->theStylesheet[2].name, "Heading & Title");
    EXPECT_EQ(w->theStylesheet[2].textColor, Color(128, 0, 0));
    EXPECT_TRUE(w->theStylesheet[2].bold);
    EXPECT_EQ(w->theStylesheet[2].fkey, -1);
    ASSERT_TRUE(w->docPrint);
    EXPECT_EQ(w->docPrint->topMargin, 72);
    EXPECT_EQ(w->docPrint->leftMargin, 54);
    EXPECT_EQ(w->docPrint->autoResize, -2);
    EXPECT_DOUBLE_EQ(w->docPrint->lineSpacing, 1.5);
    EXPECT_TRUE(w->docPrint->sectionsNewPage);
    EXPECT_FALSE(w->docPrint->useFooter);
    EXPECT_TRUE(w->docPrint->useHeader);
    // The printer settings sit in a module variable and not in the window, so opening a document
    // replaces them for whatever else reads that variable.
    EXPECT_EQ(GlobalsModule::gPrinterSettings, "paper=A4");
    ASSERT_TRUE(w->docHeadFoot[0]);
    EXPECT_EQ(w->docHeadFoot[0]->s[0], QStringLiteral("Draft\tChapter\tPage"));
    EXPECT_EQ(w->docHeadFoot[0]->fontColor[0], Color(255, 0, 0));
    EXPECT_TRUE(w->docHeadFoot[1]->line);
    EXPECT_EQ(w->docHeadFoot[1]->lineWeight, 1);
    ASSERT_TRUE(w->theText[1].info);
    EXPECT_EQ(w->theText[1].info->wordQuantity, 10);
    // Statistics belong to a single section and can be absent, so info has to be tested before it
    // is read.
    EXPECT_FALSE(w->theText[3].info);

    const QString copy = path(QStringLiteral("Copy.ovx"));
    ASSERT_EQ(save(w, copy), QString());
    EXPECT_EQ(contentsOf(copy), contentsOf(fixture));
    EXPECT_FALSE(fileModule::xmlDoc.DocumentElement());
}

// The loader is called directly here, because the test needs the message and the kind of failure
// as well as the window's state.
TEST_F(StorageTest, TheVersionElementChoosesTheReaderOrTheRefusal)
{
    const QString unknownVersion =
        QStringLiteral("Sorry, this is an unknown version of a Orvella document. I cannot open it.");
    const QString notOurs = QStringLiteral("Sorry, this is not a Orvella document. I cannot open it.");
    // The product is compared without regard to case and the platform may be missing. A foreign or
    // missing product gives the "not a document" message even with version 1.3, so the product is
    // judged before the version. Known versions are not a range: 1.0, 1.2 and 1.3 open but 1.1
    // does not, and the light product has its own list, in which 2.0 is unknown. The element must
    // stand directly under the root: inside Misc it is not found.
    struct Case {
        QByteArray version;
        QString message; // empty: opens
    } cases[] = {
        {"<Version platform=\"Mac\" version=\"1.3\" product=\"Orvella\"/>", QString()},
        {"<Version version=\"1.3\" product=\"orvella\"/>", QString()},
        {"<Version platform=\"Win\" version=\"1.2\" product=\"Orvella\"/>", QString()},
        {"<Version version=\"1.0\" product=\"ORVELLA\"/>", QString()},
        {"<Version version=\"1.1\" product=\"Orvella\"/>", unknownVersion},
        {"<Version version=\"1.4\" product=\"Orvella\"/>", unknownVersion},
        {"<Version product=\"Orvella\"/>", unknownVersion},
        {"<Version platform=\"Mac\" version=\"1.0\" product=\"orvella light\"/>", QString()},
        {"<Version version=\"2.0\" product=\"Orvella Light\"/>",
         QStringLiteral("Sorry, this is an unknown version of a Orvella Light document. I cannot open it.")},
        {"<Version version=\"1.3\" product=\"Writer\"/>", notOurs},
        {"<Version version=\"1.3\"/>", notOurs},
        {"<Misc><Version version=\"1.3\" product=\"Orvella\"/></Misc>", notOurs},
        {"<Other/>", notOurs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        const QString file = path(QStringLiteral("v.ovx"));
        ASSERT_TRUE(writeBytes(file, documentText(c.version)));
        // A refusal closes its window, so a window shared between the cases would carry the closed
        // state into the next one.
        docWindow *w = freshWindow();
        // The beeps add up across loads. Without the reset, the second refusal in the table would
        // already count 2.
        resetBeepCount();
        const fileModule::LoadResult result = fileModule::loadDocument(w, GetFolderItem(file), false);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.failure, c.message.isEmpty() ? LoadFailure::None : LoadFailure::Refused);
        // A refusal beeps and closes the window; an accepted file leaves it open.
        EXPECT_EQ(w->isClosed(), !c.message.isEmpty());
        EXPECT_EQ(beepCount(), c.message.isEmpty() ? 0 : 1);
    }
}

// Text that does not parse gives BadXML, while well-formed XML of another kind parses and is
// refused afterwards for lack of a version element. The html case shows the second path.
TEST_F(StorageTest, FilesThatAreNoDocumentsAreRefusedWithTheirMessage)
{
    struct Case {
        QByteArray bytes;
        LoadFailure failure;
        QString messageStart;
    } cases[] = {
        {"Just a letter to a friend.\n", LoadFailure::BadXML,
         QStringLiteral("Sorry, can't open this file. Bad XML in Line (")},
        {"", LoadFailure::BadXML, QStringLiteral("Sorry, can't open this file. Bad XML in Line (")},
        {"<root>\r<Version version=\"1.3\" product=\"Orvella\"/>\r<SectionData><Section>", LoadFailure::BadXML,
         QStringLiteral("Sorry, can't open this file. Bad XML in Line (3) Node (Section)")},
        {"<html><body>Hello</body></html>", LoadFailure::Refused,
         QStringLiteral("Sorry, this is not a Orvella document. I cannot open it.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString file = path(QStringLiteral("not.ovx"));
        ASSERT_TRUE(writeBytes(file, c.bytes));
        docWindow *w = freshWindow();
        const fileModule::LoadResult result = fileModule::loadDocument(w, GetFolderItem(file), false);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_TRUE(result.message.startsWith(c.messageStart)) << result.message.toStdString();
        if (c.failure == LoadFailure::BadXML) {
            // The message has three parts separated by carriage returns: the place, the parser's
            // text in curly quotes, and the program version. The size is asserted before the
            // second and third are indexed.
            const QStringList lines = result.message.split(QLatin1Char('\r'));
            ASSERT_EQ(lines.size(), 3);
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Error Message: \u201c")));
            EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Orvella Version: ")));
            EXPECT_FALSE(w->isClosed()); // left for the opener to close after the message
        }
    }

    // A file that does not exist is told apart from one that was read and found bad, so the caller
    // can treat the two differently.
    docWindow *w = freshWindow();
    EXPECT_EQ(fileModule::loadDocument(w, GetFolderItem(path(QStringLiteral("missing.ovx"))), false).failure,
              LoadFailure::Unreadable);
    // The inner loader reports failure through its returned text. Without a window it returns this
    // message, although the file named here was never written either.
    EXPECT_EQ(fileModule::loadTheDocumentXML(nullptr, GetFolderItem(path(QStringLiteral("x"))), false),
              "Error: No docWindow.");
}

// Numbers that do not fit are brought into range and the document still opens, so one bad value
// does not cost the user the text.
TEST_F(StorageTest, HostileNumbersOpenClamped)
{
    docWindow *w = open(fixturePath(QStringLiteral("hostile-numbers.ovx")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->theText.size(), 3);
    const TextClass &a = w->theText[1];
    EXPECT_EQ(a.text, "Short");
    EXPECT_EQ(a.selStart, 0);
    // Start and length together may not pass the end of the text. "Short" has 5 characters, so
    // from 0 at most 5 can be selected; in "Text" a start of 4 is already the end, which leaves a
    // length of 0.
    EXPECT_EQ(a.selLength, 5);
    EXPECT_EQ(a.scrollPosition, 0);
    const TextClass &b = w->theText[2];
    EXPECT_EQ(b.text, "Text");
    EXPECT_EQ(b.selStart, 4);
    EXPECT_EQ(b.selLength, 0);
    // For the scroll position only the limits are fixed, from 0 to the text's length of 4, and not
    // the exact value chosen.
    EXPECT_GE(b.scrollPosition, 0);
    EXPECT_LE(b.scrollPosition, 4);
    EXPECT_EQ(b.bgColor, Color());
    // A biu of two letters leaves the run plain.
    EXPECT_FALSE(b.sText->StyleRun(0).Bold);

    // The row past the last one selects the last; the window keeps its minimum size and lies
    // on the screen.
    EXPECT_EQ(fileModule::defaultListIndex, 1);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_GE(w->Width(), w->MinWidth());
    EXPECT_GE(w->Height(), w->MinHeight());
    const Screen screen(0);
    EXPECT_GE(w->Left(), screen.AvailableLeft());
    // The larger of the two widths is used because the minimum size wins over the screen. With 500
    // available and a minimum of 600, the window may reach 600 from the left edge and so overhang
    // by 100.
    EXPECT_LE(w->Left() + w->Width(), screen.AvailableLeft() + std::max(screen.AvailableWidth(), w->MinWidth()));
    EXPECT_GE(w->oldColumn, 0);
    EXPECT_LE(w->oldColumn, w->Width());
    EXPECT_EQ(w->theSectionRange, QString());
}

// defaultListIndex belongs to the module and outlives a load, so each load has to set it again.
// The order matters: the first document leaves a 1 behind, which the second must replace with 0
// and the third with -1.
TEST_F(StorageTest, TheRowToSelectIsResetForEveryLoadAndNoneWithoutSections)
{
    docWindow *first = open(fixturePath(QStringLiteral("every-field-1.3.ovx")));
    ASSERT_TRUE(first);
    ASSERT_EQ(fileModule::defaultListIndex, 1);

    // No windowinfo: the last load's row must not carry over.
    const QString file = path(QStringLiteral("plain.ovx"));
    ASSERT_TRUE(writeBytes(file, documentText("<Version version=\"1.3\" product=\"Orvella\"/>",
                                              "<SectionData><Section b64=\"T\" name=\"QQ==\"/><Section b64=\"T\" "
                                              "name=\"Qg==\"/></SectionData>")));
    ASSERT_TRUE(open(file));
    EXPECT_EQ(fileModule::defaultListIndex, 0);

    // The tabs are written as character references because an XML parser turns a literal tab in an
    // attribute into a space, which would merge the fields. The window information is present but
    // there are no sections, so the result is -1 and not a row.
    ASSERT_TRUE(writeBytes(file, documentText("<Version version=\"1.3\" product=\"Orvella\"/>",
                                              "<Misc windowinfo=\"0&#9;0&#9;600&#9;400&#9;150&#9;3\"/>")));
    ASSERT_TRUE(open(file));
    EXPECT_EQ(fileModule::defaultListIndex, -1);
}

// The older reader and the current writer are tested together: what the old file gave must survive
// being written and read again as 1.3.
TEST_F(StorageTest, AnOlderDocumentOpensAndIsSavedAsTheCurrentVersion)
{
    docWindow *w = open(fixturePath(QStringLiteral("sections-1.2.ovx")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->theText.size(), 3);
    const TextClass &one = w->theText[1];
    EXPECT_EQ(one.name, "One");
    EXPECT_EQ(one.bgColor, Color(255, 0, 0));
    ASSERT_EQ(one.sText->StyleRunCount(), 2);
    expectRun(one.sText->StyleRun(0), "First line\rsecond", "Times", 14, true, false, false, Color(10, 20, 30));
    expectRun(one.sText->StyleRun(1), "Carried on", "Times", 14, true, false, false, Color(10, 20, 30));
    const TextClass &two = w->theText[2];
    EXPECT_EQ(two.name, "Two plain");
    ASSERT_EQ(two.sText->StyleRunCount(), 2);
    // A section that opens with text continues the last style read before it.
    expectRun(two.sText->StyleRun(0), "Continues the last style", "Times", 14, true, false, false, Color(10, 20, 30));
    // A run with its own description does not mix in the style carried along before it: bold is
    // off again, and the size is 0 instead of 14.
    expectRun(two.sText->StyleRun(1), "<cdata> text", "Courier", 0, false, true, false, Color());
    // No Stylesheets element: the one default style.
    ASSERT_EQ(w->theStylesheet.size(), 2);
    EXPECT_EQ(w->theStylesheet[1].name, "Normal");
    EXPECT_EQ(w->defaultStyle, "Normal");

    const QString saved = path(QStringLiteral("Saved.ovx"));
    ASSERT_EQ(save(w, saved), QString());
    const QByteArray text = contentsOf(saved);
    EXPECT_TRUE(text.contains("<Version platform=\"Mac\" version=\"1.3\" product=\"Orvella\"/>"));
    // The three letters stand for bold, italic and underline in that order, so TFF is bold only.
    // The colour is two hex digits per channel: 10, 20, 30 become 0A, 14, 1E.
    EXPECT_TRUE(text.contains("<stylerun biu=\"TFF\" size=\"14\" color=\"0A141E\" font=\"Times\"/>"));
    docWindow *again = open(saved);
    ASSERT_TRUE(again);
    // The references one and two point into the first window's sections, so that window must keep
    // them while the saved copy is compared.
    EXPECT_EQ(again->theText[1].sText, one.sText);
    EXPECT_EQ(again->theText[2].sText, two.sText);
}

TEST_F(StorageTest, TheFileTextIsCleanedAndBrokenIntoLinesAsStored)
{
    // Control characters vanish on loading; "&#013;" is a line end; every line end of a run's
    // decoded text is a carriage return.
    const QByteArray body = "<SectionData>\x01<Section b64=\"T\" name=\"" + EncodeBase64(QStringLiteral("N\x02ame")).toLatin1()
        + "\"><stylerun biu=\"FFF\" size=\"12\" color=\"000000\" font=\"\"/>"
        + EncodeBase64(QStringLiteral("a\nb\r\nc&#013;d")).toLatin1() + "</Section></SectionData>";
    const QString file = path(QStringLiteral("dirty.ovx"));
    // The raw control characters lie between elements, where XML 1.0 does not allow them, so they
    // have to go before parsing or the file would fail as bad XML.
    ASSERT_TRUE(writeBytes(file, documentText("<Version version=\"1.3\" product=\"Orvella\"/>\x1f", body)));
    docWindow *w = open(file);
    ASSERT_TRUE(w);
    // Cleaning works on the file's text, not on decoded values. The control character hidden
    // inside the base64 name is therefore still there after loading.
    EXPECT_EQ(w->theText[1].name, QStringLiteral("N\x02ame"));
    // Each of the three line ends becomes one carriage return. The pair after "b" counts as one,
    // so no empty line appears between "b" and "c".
    EXPECT_EQ(w->theText[1].text, QStringLiteral("a\rb\rc\rd"));

    // On saving, control characters of stored texts vanish too, and line ends stand only before
    // the top-level elements, each section and each section's end.
    w->defaultStyle = QStringLiteral("Bad\x07Name");
    const QString out = path(QStringLiteral("clean.ovx"));
    ASSERT_EQ(save(w, out), QString());
    const QByteArray saved = contentsOf(out);
    EXPECT_TRUE(saved.contains("DefaultStyleName=\"BadName\""));
    EXPECT_FALSE(saved.contains('\n'));
    const QList<QByteArray> lines = saved.split('\r');
    QStringList starts;
    for (const QByteArray &line : lines) {
        // This cuts a line down to its tag name. The scan begins after the "<" and stops at a
        // space, ">" or "/", except for a slash right after the "<", so closing tags keep theirs:
        // "</Section></SectionData>" gives "</Section". An empty line would add an empty entry and
        // fail the comparison.
        qsizetype end = 1;
        while (end < line.size() && line[end] != ' ' && line[end] != '>' && (line[end] != '/' || end == 1))
            ++end;
        starts.append(QString::fromUtf8(line.left(end)));
    }
    EXPECT_EQ(starts, (QStringList{"<?xml", "<root", "<Version", "<Misc", "<Stylesheets", "<PrintPrefs",
                                   "<HeaderFooterInfo", "<SectionData", "<Section", "</Section", "<InfoStats"}));
}

// Names are turned into section numbers for the file and back again on loading. Both conversions
// drop what they cannot match and keep the order of the rest.
TEST_F(StorageTest, TheSectionRangeIsStoredAsNumbersAndReadBackAsNames)
{
    docWindow *w = documentWith({StyledText(), StyledText(), StyledText(), StyledText()});
    const QStringList names{"Intro", "Chapter", "End", "chapter"};
    for (int i = 0; i < names.size(); ++i)
        w->theText[i + 1].name = names[i];
    // Both conversions work on the module's current document and take no window, so this must be
    // set before either is called.
    fileModule::theDoc = w;
    // Names match without regard to case. That is why "Chapter" finds both section 2 and section
    // 4, and unknown names disappear without leaving an empty field.
    struct Case {
        QString range;
        QString numbers;
    } toNumbers[] = {
        {"End\tIntro", "3\t1"},
        {"Intro\tGone\tEnd", "1\t3"},
        {"Intro\tGone", "1"},
        {"INTRO", "1"},
        {"Chapter", "4"}, // two sections of one name: the later one
        {"", ""},
    };
    for (const Case &c : toNumbers) {
        w->theSectionRange = c.range;
        EXPECT_EQ(fileModule::returnSectionRange(), c.numbers) << c.range.toStdString();
    }
    // Numbers outside 1 to 4, empty fields and words are skipped: of "0\t2\t9" only section 2
    // remains. With names that differ only in case the way back is not exact: "Chapter" is stored
    // as 4 and returns as "chapter".
    struct Back {
        QString numbers;
        QString range;
    } toNames[] = {
        {"3\t1", "End\tIntro"}, {"0\t2\t9", "Chapter"}, {"1\t\t3", "Intro\tEnd"}, {"Intro", ""}, {"", ""},
    };
    for (const Back &c : toNames) {
        fileModule::setSectionRange(c.numbers);
        EXPECT_EQ(w->theSectionRange, c.range) << c.numbers.toStdString();
    }
}
