/*
 * Tests the list operations behind the palette: sorting, finding a free name, listing names and
 * keys for the editor, deleting, and reading a style record from tab-separated text. Most call the
 * stylesheet functions on a small list made by setStyles and compare the result. The deletion test
 * goes through the palette instead, and its steps build on each other, each starting from the list
 * the previous one left.
 */
#include "tests/stylesheets/StyleTestSupport.h"

#include "src/shared/ConfirmDialog.h"
#include "src/shared/AppState.h"

#include "platform/ui/StaticText.h"

using namespace GlobalsModule;

using StyleListsTest = StyleTest;

TEST_F(StyleListsTest, SortIsByNameIgnoringCaseAndStable)
{
    // Names are compared character by character, not by number: "Style 10" comes before "Style 2"
    // because 1 sorts before 2.
    setStyles({style("beta", 1), style("Alpha", 2), style("gamma", 3), style("Style 2"), style("Style 10")});
    Stylesheets::sortStyles(*doc);
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "beta", "gamma", "Style 10", "Style 2"}));
    EXPECT_EQ(doc->theStylesheet[1].fkey, 2); // fields move with the name

    // "Body" and "body" are equal to the sort, so they must keep the order they came in. Trying
    // both orders shows that neither spelling wins; the style with key 1 lands at 2 each time,
    // behind "A".
    for (const QStringList &start : {QStringList{"Body", "body"}, QStringList{"body", "Body"}}) {
        setStyles({style(start[0], 1), style("A"), style(start[1], 2)});
        Stylesheets::sortStyles(*doc);
        EXPECT_EQ(styleNames(), (QStringList{"A", start[0], start[1]}));
        EXPECT_EQ(doc->theStylesheet[2].fkey, 1);
    }
}

TEST_F(StyleListsTest, UniqueNamesCountFromTheNamePassedIn)
{
    // A free name comes back unchanged. Otherwise the first unused number from 1 is added: with
    // "Body", "Body 1" and "Body 3" taken, the gap at 2 is filled.
    const struct {
        QStringList existing;
        const char *expected;
    } cases[] = {
        {{"Body", "Body 1"}, "Body 2"},
        {{"Body 1"}, "Body"},
        {{"BODY"}, "Body 1"},
        {{"Body", "Body 1", "Body 3"}, "Body 2"},
        {{}, "Body"},
    };
    for (const auto &c : cases) {
        QList<styleClass> styles;
        for (const QString &name : c.existing)
            styles.append(style(name));
        setStyles(styles);
        EXPECT_EQ(Stylesheets::returnValidName(*doc, "Body"), c.expected) << c.existing.join(",").toStdString();
    }
}

TEST_F(StyleListsTest, NameAndKeyListsLeaveOneStyleOut)
{
    setStyles({style("A", 3), style("B", 5), style("C", -1), style("D", 0)});
    // Style 2 is left out with its 5, and C adds nothing because -1 is no key. D's 0 is a real key
    // and stays.
    EXPECT_EQ(Stylesheets::returnfKeyList(*doc, 2), "3\t0");
    EXPECT_EQ(Stylesheets::returnNamesList(*doc, 1), "B\tC\tD");
    // Index 0 belongs to no style, so nothing is left out.
    EXPECT_EQ(Stylesheets::returnNamesList(*doc, 0), "A\tB\tC\tD");
    setStyles({style("A", 4)});
    EXPECT_EQ(Stylesheets::returnfKeyList(*doc, 1), "");
    EXPECT_EQ(Stylesheets::returnNamesList(*doc, 1), "");
}

TEST_F(StyleListsTest, DeleteAsksUnlessOptionIsHeld)
{
    setStyles({style("Body"), style("Heading"), style("Quote")});
    doc->defaultStyle = QStringLiteral("Body");
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    palette.styleListBox->setListIndex(0);
    {
        TestResponder responder;
        responder.onWindow([](Window &w) {
            auto &confirm = dynamic_cast<ConfirmDialog &>(w);
            EXPECT_EQ(confirm.question->Text(),
                      QString("This will delete the style \r\"Body\"\r\rAre you sure you want to delete it?"));
            confirm.cancelButton_Action();
        });
        palette.deleteItem();
    }
    EXPECT_EQ(styleNames(), (QStringList{"Body", "Heading", "Quote"}));
    EXPECT_FALSE(doc->textHasChanged());
    {
        TestResponder responder;
        responder.press("OK");
        // Character 8 is the backspace key, which deletes the selected row and asks first, like
        // the command.
        palette.styleListBox_KeyDown(QString(QChar(8)));
    }
    EXPECT_EQ(styleNames(), (QStringList{"Heading", "Quote"}));
    EXPECT_EQ(rowNames(palette), (QStringList{"Heading", "Quote"}));
    EXPECT_EQ(doc->defaultStyle, "Body"); // now naming no style
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_FALSE(gDontHideStyle);

    Keyboard::setTestModifiers(Keyboard::Option);
    palette.styleListBox->setListIndex(1);
    // Given no answers; it is there to show that no window came up.
    TestResponder silent; // no question at all
    palette.deleteItem();
    EXPECT_EQ(styleNames(), QStringList{"Heading"});
    EXPECT_TRUE(silent.shown().isEmpty());
}

TEST_F(StyleListsTest, StyleRecordsReadFieldsByTheirRules)
{
    styleClass s;
    // The flags accept either case: the lower-case "t" turns underline on.
    Stylesheets::readStyleRecord("Geneva\t12\t255\t0\t0\tT\tF\tt\t2", s);
    EXPECT_EQ(s.textFont, "Geneva");
    EXPECT_EQ(s.textSize, 12);
    EXPECT_EQ(s.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.italic);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(s.fkey, 2);
    styleClass partial;
    // "big" is not a number and gives size 0. The record ends after red, so green and blue are 0,
    // the flags are off and the key is 0.
    Stylesheets::readStyleRecord("Times\tbig\t7", partial);
    EXPECT_EQ(partial.textSize, 0);
    EXPECT_EQ(partial.textColor, RGB(7, 0, 0));
    EXPECT_FALSE(partial.bold || partial.italic || partial.underline);
    EXPECT_EQ(partial.fkey, 0);
}
