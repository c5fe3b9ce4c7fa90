/*
 * Builds small resource forks in memory, passes each to one ClassicResources reader with a window,
 * and checks what the reader left in that window or in the global settings. The readers are called
 * directly, without File > Open, so each can be tried on a fork holding nothing else. Where a
 * resource is missing or empty, fallbacks come from globals such as gPrintMargins, gDefaultFont
 * and the print-time header and footer, so a test sets these before it calls the reader. The table
 * tests make a fresh window for each row and close it unsaved, which keeps one row from affecting
 * the next.
 */
#include "LegacyTestSupport.h"

#include "src/legacy_import/classic/ClassicResources.h"

#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/stylesheets/StylePalette.h"

using namespace ForkWriter;
using namespace GlobalsModule;
namespace CR = ClassicResources;

// Adds nothing to LegacyTest; it gives these tests a suite name of their own.
class ResourceGroupsTest : public LegacyTest {};

TEST_F(ResourceGroupsTest, WindowPositionSetsTheFrameAndAClampedRow)
{
    struct Case { const char *wpos; int sections; int column; int row; };
    // The fields are left, top, width, height, column and row. With three sections, row 7 is held
    // to 2, the last row, and -4 to 0. Without sections there is no row to select, so the result
    // is -1 whatever was stored. Four fields leave the column and the row at 0.
    for (const Case &c : {Case{"40\t50\t700\t500\t200\t1", 3, 200, 1}, Case{"40\t50\t700\t500", 3, 0, 0},
                          Case{"40\t50\t700\t500\t150\t7", 3, 150, 2}, Case{"40\t50\t700\t500\t150\t-4", 3, 150, 0},
                          Case{"40\t50\t700\t500\t150\t2", 0, 150, -1}}) {
        SCOPED_TRACE(c.wpos);
        docWindow &doc = windowWithSections(c.sections);
        CR::readWindowPosition(*forkOf({{"WPOS", 1, "Window Position", c.wpos}}), doc);
        EXPECT_EQ(doc.Left(), 40);
        EXPECT_EQ(doc.Top(), 50);
        EXPECT_EQ(doc.Width(), 700);
        EXPECT_EQ(doc.Height(), 500);
        EXPECT_EQ(doc.oldColumn, c.column);
        EXPECT_EQ(doc.topicsList->ListIndex(), c.row);
        // oldCategory counts from 1 like theText, while the list counts from 0. No selection, -1,
        // therefore becomes 0.
        EXPECT_EQ(doc.oldCategory, c.row + 1);
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, ToolbarIsHiddenByOffInAnyCase)
{
    struct Case { const char *bbar; bool shown; };
    // The comparison ignores case but does not trim: "OFF " with a trailing space is not "OFF", so
    // the toolbar is shown. An empty resource shows it too.
    for (const Case &c : {Case{"OFF", false}, Case{"off", false}, Case{"oFf", false}, Case{"ON", true},
                          Case{"OFF ", true}, Case{"", true}}) {
        SCOPED_TRACE(c.bbar);
        docWindow &doc = windowWithSections(1);
        // Starts from the opposite state, so the reader must really assign the flag in every row.
        doc.gToolbar = !c.shown;
        CR::readToolbar(*forkOf({{"BBAR", 1, "Buttonbar State", c.bbar}}), doc);
        EXPECT_EQ(doc.gToolbar, c.shown);
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, PrintingSettingsFromNineFieldsFewerOrNone)
{
    // The order is left, right, top, bottom. The left margin of 54.9 is expected as 54 below, so
    // the fraction is cut off and not rounded to 55.
    gPrintMargins = {54.9, 36, 18, 27};
    gAutoReduce = 2;
    PrintGlobals::gTheLeading = 1.2;
    gNewPageForSection = true;
    gUseFooter = true;
    gUseHeader = false;
    struct Case {
        const char *type, *payload;
        int top, bottom, left, right, reduce; double spacing; bool newPage, footer, header;
    };
    // The payload runs top, bottom, left, right, reduction, spacing, new page, footer, header.
    // Once there are fields, flags that are missing count as off and do not fall back to the
    // globals, which have new page and footer on. An empty payload takes every value from the
    // globals, and so does a resource of another type even with the same number and name.
    for (const Case &c : {Case{"PRIN", "36\t37\t72\t73\t1\t1.5\tT\tt\tF", 36, 37, 72, 73, 1, 1.5, true, true, false},
                          Case{"PRIN", "10\t11\t12\t13\t-1\t1.5", 10, 11, 12, 13, -1, 1.5, false, false, false},
                          Case{"PRIN", "", 18, 27, 54, 36, 2, 1.2, true, true, false},
                          Case{"TEXT", "36\t37", 18, 27, 54, 36, 2, 1.2, true, true, false}}) {
        SCOPED_TRACE(c.payload);
        docWindow &doc = windowWithSections(1);
        CR::readPrinting(*forkOf({{c.type, 1, "Document Printing Prefs", c.payload}}), doc);
        ASSERT_TRUE(doc.docPrint);
        EXPECT_EQ(doc.docPrint->topMargin, c.top);
        EXPECT_EQ(doc.docPrint->bottomMargin, c.bottom);
        EXPECT_EQ(doc.docPrint->leftMargin, c.left);
        EXPECT_EQ(doc.docPrint->rightMargin, c.right);
        EXPECT_EQ(doc.docPrint->autoResize, c.reduce);
        EXPECT_DOUBLE_EQ(doc.docPrint->lineSpacing, c.spacing);
        EXPECT_EQ(doc.docPrint->sectionsNewPage, c.newPage);
        EXPECT_EQ(doc.docPrint->useFooter, c.footer);
        EXPECT_EQ(doc.docPrint->useHeader, c.header);
        doc.dontSave = true;
        doc.Close();
    }
    EXPECT_EQ(CR::kPrintingType, "PRINTING");
}

TEST_F(ResourceGroupsTest, HtmlOptionsWithOneFieldDifferFromNone)
{
    struct Case { const char *payload; bool oneFile, toc, lcase, fonts; const char *templ; };
    // One field is enough to leave the defaults behind: after "T" the missing lcase is off, while
    // an empty payload turns it on. The template name is stored in Mac Roman, where the byte 8E is
    // é.
    for (const Case &c : {Case{"T", true, false, false, false, ""}, Case{"", true, false, true, false, ""},
                          Case{"F\tT\tt\tT\tSimple Caf\x8E", false, true, true, true, "Simple Café"}}) {
        SCOPED_TRACE(c.payload);
        docWindow &doc = windowWithSections(1);
        CR::readHTML(*forkOf({{"HTML", 1, "HTML Export Prefs", c.payload}}), doc);
        ASSERT_TRUE(doc.HTMLPrefs);
        EXPECT_EQ(doc.HTMLPrefs->oneFile, c.oneFile);
        EXPECT_EQ(doc.HTMLPrefs->generateTOC, c.toc);
        EXPECT_EQ(doc.HTMLPrefs->lcase, c.lcase);
        EXPECT_EQ(doc.HTMLPrefs->keepFonts, c.fonts);
        EXPECT_EQ(doc.HTMLPrefs->templateName, QString::fromUtf8(c.templ));
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, RangePageSetupAndBackground)
{
    struct Case { const char *rang, *range, *bgcl; Color colour; };
    const Color unchanged = RGB(1, 2, 3);
    // Each LF in the range becomes a tab, but a CR before it stays. Colours split at single
    // spaces: "255,255,255" is one field and gives red 255 with the others 0, and the double space
    // in "10  20 30" makes an empty second field, so 20 lands in blue. 300 and -5 are held to 255
    // and 0.
    for (const Case &c : {Case{"One\nTwo\nThree", "One\tTwo\tThree", "10 20 30", RGB(10, 20, 30)},
                          Case{"One\r\nTwo\r\nThree", "One\r\tTwo\r\tThree", "255,255,255", RGB(255, 0, 0)},
                          Case{"", "", "10  20 30", RGB(10, 0, 20)}, Case{"", "", "", unchanged},
                          Case{"", "", "300 -5 7", RGB(255, 0, 7)}}) {
        SCOPED_TRACE(c.bgcl);
        docWindow &doc = windowWithSections(1);
        // The three old values tell clearing from leaving alone. An empty range or page set-up
        // replaces the old text with nothing, while an empty colour keeps the one already there.
        doc.theSectionRange = QStringLiteral("old");
        doc.wpText->setBackColor(unchanged);
        gPrinterSettings = QStringLiteral("old setup");
        const auto fork = forkOf({{"RANG", 1, "Section Range Info", c.rang},
                                  {"BgCl", 1, "Text Background Color", c.bgcl},
                                  {"PGPT", 1, "Page Setup Settings", c.rang}});
        CR::readSectionRange(*fork, doc);
        CR::readBackgroundColor(*fork, doc);
        CR::readPageSetup(*fork);
        EXPECT_EQ(doc.theSectionRange, QString::fromLatin1(c.range));
        EXPECT_EQ(doc.wpText->BackColor(), c.colour);
        EXPECT_EQ(gPrinterSettings, QString::fromLatin1(c.rang));
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, StylesKeepForkOrderUnlessThePaletteIsOpen)
{
    gDefaultFont = QStringLiteral("Monaco");
    gDefaultSize = 12;
    // The name of a style is the name of its resource; the payload holds only font, size, colour,
    // flags and shortcut. The order is deliberately not alphabetical, so that a sort can be seen.
    const QList<Res> styles = {{"STLS", 1, "Body", "Geneva\t12\t255\t0\t0\tT\tF\tT\t3"},
                               {"STLS", 2, "Heading", "Helvetica\t18"},
                               {"STLS", 3, "Aside", ""}};
    docWindow &closed = windowWithSections(1);
    CR::readStylesheet(*forkOf(styles), closed);
    ASSERT_EQ(closed.theStylesheet.size(), 4);
    EXPECT_EQ(closed.theStylesheet[0], styleClass());
    EXPECT_EQ(closed.theStylesheet[1].name, "Body");
    EXPECT_EQ(closed.theStylesheet[1].textColor, RGB(255, 0, 0));
    EXPECT_EQ(closed.theStylesheet[1].fkey, 3);
    EXPECT_EQ(closed.theStylesheet[2].name, "Heading");
    EXPECT_EQ(closed.theStylesheet[2].fkey, 0) << "a short record has the digit-0 shortcut";
    EXPECT_EQ(closed.theStylesheet[3].name, "Aside");
    EXPECT_EQ(styleDialog::openInstance(), nullptr) << "no palette is made for the sort";

    docWindow &other = windowWithSections(1);
    gCurrentDoc = &other;
    // The call is made for its side effect: it creates the palette, which the next line confirms.
    styleDialog::get();
    ASSERT_TRUE(gStylePaletteOpen);
    docWindow &open = windowWithSections(1);
    // Set again after the new window is made, so that finding "open" as the current document below
    // can only be the work of the reader.
    gCurrentDoc = &other;
    CR::readStylesheet(*forkOf(styles), open);
    QStringList names;
    for (int i = 1; i < open.theStylesheet.size(); ++i)
        names << open.theStylesheet[i].name;
    EXPECT_EQ(names, (QStringList{"Aside", "Body", "Heading"}));
    EXPECT_EQ(gCurrentDoc.get(), &open);
    // The palette has to be gone before the last case, which looks at the fallback without any
    // sorting.
    styleDialog::get().Close();

    docWindow &none = windowWithSections(1);
    CR::readStylesheet(*forkOf({{"TEXT", 1, "S1", "x"}}), none);
    ASSERT_EQ(none.theStylesheet.size(), 2);
    EXPECT_EQ(none.theStylesheet[1], newNormalStyle());
    EXPECT_EQ(none.theStylesheet[1].fkey, -1);
}

TEST_F(ResourceGroupsTest, DefaultStyleIsKeptUntrimmedOrNormal)
{
    struct Case { QList<Res> fork; const char *name; };
    // The stored name is taken as it stands: the trailing space of "Body " stays, and "Nowhere" is
    // accepted although no style has that name. Only an empty or missing resource gives "Normal".
    for (const Case &c : {Case{{{"Dfst", 1, "Default style", "Body "}}, "Body "},
                          Case{{{"Dfst", 1, "Default style", "Nowhere"}}, "Nowhere"},
                          Case{{{"Dfst", 1, "Default style", ""}}, "Normal"},
                          Case{{{"STLS", 1, "Body", "Geneva"}}, "Normal"}}) {
        SCOPED_TRACE(c.name);
        docWindow &doc = windowWithSections(1);
        CR::readDefaultStyle(*forkOf(c.fork), doc);
        EXPECT_EQ(doc.defaultStyle, QString::fromLatin1(c.name));
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, HeaderAndFooterFromTheForkOrThePrintTimePair)
{
    pSnippetClass printHeader, printFooter;
    printHeader.s[0] = QStringLiteral("print header");
    printFooter.s[0] = QStringLiteral("print footer");
    printFooter.fontSize[0] = 8;
    PrintGlobals::gPrintHeadFoot = {printHeader, printFooter};
    struct Case { QList<Res> fork; const char *header, *footer; };
    // Six tabs put the text in the seventh field. Header and footer fall back separately, so a
    // fork with just one of them takes the other from the print-time pair.
    for (const Case &c : {Case{{{"HEAD", 1, "Header Info", "T\t\t\t\t\t\tmine"}}, "mine", "print footer"},
                          Case{{{"FOOT", 1, "Footer Info", "T\t\t\t\t\t\tfoot"}}, "print header", "foot"},
                          Case{{{"HEAD", 1, "Header Info", ""}}, "print header", "print footer"}}) {
        SCOPED_TRACE(c.header);
        docWindow &doc = windowWithSections(1);
        CR::readHeaderFooter(*forkOf(c.fork), doc);
        ASSERT_TRUE(doc.docHeadFoot[0] && doc.docHeadFoot[1]);
        EXPECT_EQ(doc.docHeadFoot[0]->s[0], QString::fromLatin1(c.header));
        EXPECT_EQ(doc.docHeadFoot[1]->s[0], QString::fromLatin1(c.footer));
        // The edit must not reach the global record. A window that shared it, instead of holding a
        // copy, would change the footer for other documents too.
        doc.docHeadFoot[1]->s[0] = QStringLiteral("edited");
        EXPECT_EQ(PrintGlobals::gPrintHeadFoot[1]->s[0], "print footer");
        doc.dontSave = true;
        doc.Close();
    }
}

TEST_F(ResourceGroupsTest, AForkWithoutSettingsGivesEveryFallback)
{
    gPrintMargins = {72, 72, 72, 72};
    docWindow &doc = windowWithSections(2);
    // The frame and the background have no global fallback: they must stay as the window had them,
    // so they are noted before the readers run.
    const int left = doc.Left(), width = doc.Width();
    const Color background = doc.wpText->BackColor();
    gPrinterSettings = QStringLiteral("old");
    const auto fork = forkOf({{"TEXT", 1, "S1", "one"}});
    CR::readWindowPosition(*fork, doc);
    CR::readToolbar(*fork, doc);
    CR::readHeaderFooter(*fork, doc);
    CR::readSectionRange(*fork, doc);
    CR::readPrinting(*fork, doc);
    CR::readHTML(*fork, doc);
    CR::readStylesheet(*fork, doc);
    CR::readPageSetup(*fork);
    CR::readBackgroundColor(*fork, doc);
    CR::readDefaultStyle(*fork, doc);
    EXPECT_EQ(doc.Left(), left);
    EXPECT_EQ(doc.Width(), width);
    EXPECT_EQ(doc.topicsList->ListIndex(), 0);
    EXPECT_TRUE(doc.gToolbar);
    EXPECT_EQ(doc.theSectionRange, QString());
    EXPECT_EQ(*doc.docPrint, PrintGlobals::docPrintFromPrintSettings());
    EXPECT_TRUE(doc.HTMLPrefs->oneFile && doc.HTMLPrefs->lcase);
    EXPECT_FALSE(doc.HTMLPrefs->generateTOC || doc.HTMLPrefs->keepFonts);
    EXPECT_EQ(gPrinterSettings, QString());
    EXPECT_EQ(doc.wpText->BackColor(), background);
    EXPECT_EQ(doc.defaultStyle, "Normal");
    // value(1) gives an empty style if the list is too short, so a missing fallback fails this
    // check instead of reading past the end.
    EXPECT_EQ(doc.theStylesheet.value(1).name, "Normal");
}
