#include "StatisticsTestSupport.h"

#include "src/sections/Sections.h"
#include "src/shared/PreferenceValues.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/graphics/FontTable.h"
#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <map>
#include <random>

using Statistics::SelectionStyle;

namespace {
qsizetype benchmarkSink = 0;

// The family the status line names: the one drawn for the name.
QString drawn(const char *name)
{
    return FontTable::family(QString::fromLatin1(name));
}
} // namespace

TEST(InfoLineStrings, StyleSummaryNamesFontSizeFlagsAndColour)
{
    struct Case {
        SelectionStyle style;
        QString summary;
    };
    const Case cases[] = {
        {{QStringLiteral("Monaco"), 12, true, false, true, QStringLiteral("Black")},
         drawn("Monaco") + QStringLiteral(", 12 pt, Bold, Underline, Black")},
        {{QStringLiteral("Geneva"), -1, false, false, false, QStringLiteral("Black")},
         drawn("Geneva") + QStringLiteral(", Mixed sizes, Black")},
        {{QString(), 12, false, true, false, QStringLiteral("Custom Color")},
         QStringLiteral("Mixed fonts, 12 pt, Italic, Custom Color")},
        {{QStringLiteral("Times"), 0, false, false, false, QStringLiteral("Red,")},
         drawn("Times") + QStringLiteral(", 0 pt, Red")},
        {{QStringLiteral("Times"), 9, false, false, false, QString()}, drawn("Times") + QStringLiteral(", 9 pt, ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Statistics::styleSummary(c.style), c.summary);
}

TEST(InfoLineStrings, CountsAreTheStatisticsWindowsCharactersAndWords)
{
    struct Case {
        QString whole;
        QString selected;
        QString counts;
    };
    const Case cases[] = {
        {QString(), QString(), QStringLiteral("     Chars: 0  Words: 0")},
        // The section's characters as they stand, as the statistics window's row of the section
        // has them; the selection's trimmed, as its Selection row.
        {QStringLiteral("      "), QString(), QStringLiteral("     Chars: 6  Words: 0")},
        {QStringLiteral("One two.\rThree\r"), QStringLiteral(" two.\r"), QStringLiteral("     Chars: 15 (4)  Words: 3 (1)")},
        // One selected word is one word, not a sixth of its letters.
        {QStringLiteral("hello world"), QStringLiteral("hello"), QStringLiteral("     Chars: 11 (5)  Words: 2 (1)")},
        // Runs of blanks, doubled returns and a spaced dash do not make words.
        {QStringLiteral("one  two\r\rthree - four"), QStringLiteral(" two "),
         QStringLiteral("     Chars: 22 (3)  Words: 4 (1)")},
        {QString(1234567, QLatin1Char('x')), QString(999, QLatin1Char('y')),
         QStringLiteral("     Chars: 1,234,567 (999)  Words: 1 (1)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Statistics::countsInfo(c.whole, c.selected), c.counts) << c.whole.left(30).toStdString();
}

namespace {
QString wordsOf(int n)
{
    QString text;
    text.reserve(n * 6);
    for (int i = 0; i < n; ++i)
        text += (i % 100 == 99) ? QStringLiteral("words\r") : QStringLiteral("word ");
    return text;
}

// `n` words of the corpus novel's prose, its paragraphs in turn, each ended by a return.
QString proseOf(int n)
{
    return proseNovel(n, n).value(0).text;
}
} // namespace

// A million words are counted, not estimated, and the count grows with the text, no faster.
TEST(InfoLineStrings, CountsAMillionWordsInOnePass)
{
    const QString million = wordsOf(1000000);
    EXPECT_EQ(Statistics::countsInfo(million, QStringView(million).left(501)),
              QStringLiteral("     Chars: 5,010,000 (500)  Words: 1,000,000 (100)"));
    // The growth on the prose novel: its words, punctuation and paragraphs as a writer's are.
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    const double growth = growthRatioBelow(
        6.0,
        [&](int n) {
            static QHash<int, QString> made;
            if (!made.contains(n))
                made.insert(n, proseOf(n));
            const QString &text = made[n];
            benchmarkSink += Statistics::countsInfo(text, text).size();
        },
        250000);
    EXPECT_LT(growth, 6.0);
}

TEST_F(StatisticsTest, TheStatusIsDrawnOnlyWhenAskedForWithASectionShownAndTheDisplayOn)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("hello world")});
    w->drawInfo(QStringLiteral("before"));
    w->OkayToDrawInfo = true;
    Statistics::updateStats(*w);
    EXPECT_EQ(w->infoText(), QStringLiteral("before")) << "no row selected";
    EXPECT_TRUE(w->OkayToDrawInfo);

    w->topicsList->setListIndex(0);
    select(w, 0, 5);
    GlobalsModule::gInfoDisplay = false;
    GlobalsModule::gDisplayStyleinfo = true;
    w->drawInfo(QStringLiteral("before"));
    w->OkayToDrawInfo = true;
    Statistics::updateStats(*w);
    EXPECT_EQ(w->infoText(), QStringLiteral("before")) << "the status is off";

    GlobalsModule::gInfoDisplay = true;
    GlobalsModule::gDisplayStyleinfo = false;
    w->OkayToDrawInfo = false;
    Statistics::updateStats(*w);
    EXPECT_EQ(w->infoText(), QStringLiteral("before")) << "nothing asked for";

    w->OkayToDrawInfo = true;
    w->wpText->changed = true;
    Statistics::updateStats(*w);
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 11 (5)  Words: 2 (1)"));
    EXPECT_EQ(w->bufferedInfo, w->infoText());
    EXPECT_FALSE(w->OkayToDrawInfo);
    EXPECT_FALSE(w->wpText->changed);
}

TEST_F(StatisticsTest, TheStyleSummaryComesBeforeTheCounts)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("hi")});
    w->topicsList->setListIndex(0);
    select(w, 0, 2);
    w->wpText->setSelTextFont(QStringLiteral("Monaco"));
    w->wpText->setSelTextSize(12);
    w->wpText->setSelBold(true);
    w->wpText->setSelTextColor(Color(0, 0, 0));
    GlobalsModule::gDisplayStyleinfo = true;
    w->OkayToDrawInfo = true;
    Statistics::updateStats(*w);
    const QString expected = drawn("Monaco") + QStringLiteral(", 12 pt, Bold, ") + GlobalsModule::returnColorName(Color(0, 0, 0))
                             + QStringLiteral("     Chars: 2 (2)  Words: 1 (1)");
    EXPECT_EQ(w->bufferedInfo, QStringLiteral("     Chars: 2 (2)  Words: 1 (1)"));
    // The line may be shortened to its width; what it shows is the start of the status.
    const QString shown = w->infoText();
    EXPECT_TRUE(expected.startsWith(shown.endsWith(QStringLiteral("...")) ? shown.chopped(3) : shown)) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(drawn("Monaco") + QStringLiteral(", 12 pt, Bold"))) << shown.toStdString();
    EXPECT_NE(drawn("Monaco"), QStringLiteral("Monaco"));
}

TEST_F(StatisticsTest, TheTimerRedrawsOnceTypingHasPausedMoreThan120Ticks)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("hello")});
    w->topicsList->setListIndex(0);
    TickClock &clock = TickClock::instance();
    clock.set(10000);
    w->typingTime = int(Ticks());
    w->wpText->setSelStart(5);
    w->wpText->setSelText(QStringLiteral(" world"));
    ASSERT_TRUE(w->wpText->changed);
    w->drawInfo(QStringLiteral("typing"));
    w->OkayToDrawInfo = false;

    clock.advance(120);
    w->statsTimer->onAction();
    EXPECT_EQ(w->infoText(), QStringLiteral("typing")) << "120 ticks are not a pause yet";

    clock.advance(1);
    w->statsTimer->onAction();
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 11  Words: 2"));
    EXPECT_FALSE(w->wpText->changed);

    w->drawInfo(QStringLiteral("message"));
    clock.advance(500);
    w->statsTimer->onAction();
    EXPECT_EQ(w->infoText(), QStringLiteral("message")) << "nothing changed since the last draw";
}

TEST_F(StatisticsTest, AClickOnTheInfoLineRedrawsAtOnceAndOptionClickLeavesIt)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("abc")});
    w->topicsList->setListIndex(0);
    w->OkayToDrawInfo = true;
    Statistics::updateStats(*w);
    w->drawInfo(QStringLiteral("other"));

    {
        // The test folders hold no manual, so the help shows its message.
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        Keyboard::setTestModifiers(Keyboard::Option);
        w->infoDisplay->onMouseDown(1, 1);
        EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("Sorry, I couldn't find the help files.")});
        EXPECT_EQ(w->infoText(), QStringLiteral("other"));
    }

    Keyboard::setTestModifiers(0);
    w->infoDisplay->onMouseDown(1, 1);
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 3  Words: 1"));
}

// The user selects one word and clicks the info line: its count is the statistics window's.
TEST_F(StatisticsTest, TheInfoLineCountsWordsAsTheStatisticsWindowDoes)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("The cat sat on the mat.")});
    w->topicsList->setListIndex(0);
    select(w, 4, 3);
    w->infoDisplay->onMouseDown(1, 1);
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 23 (3)  Words: 6 (1)"));

    Statistics::gatherStats(*w, false);
    const QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Selection|3|1|"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("One|23|6|"))) << rows[2].toStdString();
}

// For every section the info line, clicked, gives the characters the statistics window gives its
// row, returns and blanks at the start and end of the section among them.
TEST_F(StatisticsTest, TheInfoLineCountsASectionsCharactersAsTheStatisticsWindowDoes)
{
    const QStringList texts = {QStringLiteral("Chapter one.\r"), QStringLiteral("\r\rAfter two returns.\r\r"),
                               QStringLiteral("  Indented"), QStringLiteral("      "), QStringLiteral("Plain")};
    QStringList names;
    for (int i = 0; i < texts.size(); ++i)
        names.append(QStringLiteral("S%1").arg(i + 1));
    docWindow *w = documentWith(names, texts);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        w->topicsList->setListIndex(i);
        w->infoDisplay->onMouseDown(1, 1);
        const QString shown = w->infoText();
        const QString chars = shown.section(QStringLiteral("Chars: "), 1).section(QLatin1Char(' '), 0, 0);
        Statistics::gatherStats(*w, false);
        const QStringList rows = tableRows();
        ASSERT_EQ(rows.size(), 3);
        const QString row = rows[0].startsWith(names[i] + QLatin1Char('|')) ? rows[0] : rows[2];
        ASSERT_TRUE(row.startsWith(names[i] + QLatin1Char('|'))) << rows.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(chars, row.section(QLatin1Char('|'), 1, 1)) << shown.toStdString() << " / " << row.toStdString();
    }
}

// The info line's counts after edits and caret moves in a long section are those of a fresh count
// of the text, and a caret move costs no pass over the section's text: moving it in a section
// four times as long costs about the same.
TEST_F(StatisticsTest, TheInfoLineFollowsEditsAndACaretMoveDoesNotGrowWithTheSection)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    // Sections of the prose novel, and one of a word repeated whose counts are known.
    std::map<std::pair<int, bool>, docWindow *> windows;
    auto section = [&](int words, bool prose) {
        docWindow *&w = windows[{words, prose}];
        if (!w) {
            w = documentWith({QStringLiteral("One")}, {prose ? proseOf(words) : wordsOf(words)});
            w->topicsList->setListIndex(0);
        }
        return w;
    };
    auto shown = [&](int words) { return section(words, true); };
    auto status = [](docWindow *w) {
        w->OkayToDrawInfo = true;
        Statistics::updateStats(*w);
        return w->bufferedInfo;
    };
    ASSERT_EQ(status(section(200000, false)), QStringLiteral("     Chars: 1,002,000  Words: 200,000"));
    docWindow *w = shown(200000);
    ASSERT_EQ(status(w), Statistics::countsInfo(w->wpText->Text(), QString()));
    EditField &field = *w->wpText;
    const int middle = int(field.Text().size() / 2);
    struct Step {
        const char *what;
        int start;
        int length;
        const char *typed; // nullptr: only select
    };
    const Step steps[] = {
        {"typed in the middle", middle, 0, "new words - here\r"},
        {"a word rubbed out", middle + 4, 6, ""},
        {"a selection", 100, 4000, nullptr},
        {"a selection typed over", 100, 4000, "x"},
        {"blanks typed at the start", 0, 0, "   \r "},
        {"the end rubbed out", int(field.Text().size()) - 50000, 50000, ""},
        {"a caret at the end", int(field.Text().size()), 0, nullptr},
    };
    for (const Step &s : steps) {
        select(w, std::min(s.start, int(field.Text().size())), s.length);
        if (s.typed)
            field.setSelText(QString::fromUtf8(s.typed));
        EXPECT_EQ(status(w), Statistics::countsInfo(field.Text(), field.SelText())) << s.what;
    }

    std::mt19937 random(7);
    const double growth = cpuGrowthRatioBelow(
        2.0,
        [&](int words) {
            docWindow *d = shown(words);
            const int size = int(d->wpText->Text().size());
            for (int i = 0; i < 40; ++i) {
                d->wpText->setSelStart(int(random() % size));
                status(d);
            }
        },
        100000);
    EXPECT_LT(growth, 2.0);
}

// The info line follows the section shown: after a switch to another row and on a new section it
// gives that section's figures, not those of the section shown before.
TEST_F(StatisticsTest, TheInfoLineCountsTheSectionShownAfterASwitchAndOnANewSection)
{
    docWindow *w = documentWith({QStringLiteral("One"), QStringLiteral("Two")},
                                {QStringLiteral("hello world"), QStringLiteral("a b c")});
    w->topicsList->setListIndex(0);
    w->OkayToDrawInfo = true;
    Statistics::updateStats(*w);
    ASSERT_EQ(w->infoText(), QStringLiteral("     Chars: 11  Words: 2"));
    w->topicsList->setListIndex(1);
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 5  Words: 3"));
    GlobalsModule::gAutoName = true;
    Sections::menuAddSection(*w); // Section Tools > Add Section
    ASSERT_EQ(w->topicsList->ListCount(), 3);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 0  Words: 0"));
}

// Windows counted one after another each show their own figures, and a new window whose one
// section is empty shows nothing counted at once, not the figures of a window counted before it.
TEST_F(StatisticsTest, ANewEmptyWindowCountsNothingAfterFiveOthersWereCounted)
{
    auto status = [](docWindow *w) {
        w->OkayToDrawInfo = true;
        Statistics::updateStats(*w);
        return w->bufferedInfo;
    };
    for (int i = 1; i <= 5; ++i) {
        docWindow *w = documentWith({QStringLiteral("One")}, {wordsOf(i * 20)});
        w->topicsList->setListIndex(0);
        EXPECT_EQ(status(w), Statistics::countsInfo(w->wpText->Text(), QString())) << "window " << i;
    }
    docWindow *fresh = documentWith({QStringLiteral("One")}, {QString()});
    fresh->topicsList->setListIndex(0);
    EXPECT_EQ(status(fresh), QStringLiteral("     Chars: 0  Words: 0"));
    docWindow *blank = documentWith({QStringLiteral("One")}, {QStringLiteral("   ")});
    blank->topicsList->setListIndex(0);
    EXPECT_EQ(status(blank), QStringLiteral("     Chars: 3  Words: 0")) << "three blanks, no word";
}

// A help text longer than the info line is shortened there and shown whole as its tooltip; a
// text that fits leaves no tooltip behind.
TEST_F(StatisticsTest, HelpTooLongForTheInfoLineIsWholeInItsTooltip)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("hello world")});
    w->setWidth(420);
    w->topicsList->onMouseEnter();
    const QString help = QStringLiteral("Section List. Double-click a name to rename it. Shift+double-click to open a "
                                        "View Window. Drag a name into the document to insert a hyperlink.");
    ASSERT_TRUE(w->infoText().endsWith(QStringLiteral("..."))) << w->infoText().toStdString();
    EXPECT_EQ(w->infoDisplay->HelpTag(), help);
    w->topicsList->setListIndex(0);
    w->infoDisplay_MouseEnter();
    EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 11  Words: 2"));
    EXPECT_EQ(w->infoDisplay->HelpTag(), QString());
}

// Pointed at, the section list and the toolbar's items show their help in the info line; where the
// line, narrow, cuts it, the control pointed at holds it whole as its tooltip, and a toolbar item
// keeps its own tooltip where the line shows all.
TEST_F(StatisticsTest, HoverHelpCutByTheInfoLineIsWholeInThePointedControlsTooltip)
{
    docWindow *w = documentWith({QStringLiteral("One")}, {QStringLiteral("hello world")});
    const QString ownTip = w->findButton->HelpTag();
    w->setWidth(420);
    const QString listHelp = QStringLiteral("Section List. Double-click a name to rename it. Shift+double-click to open "
                                            "a View Window. Drag a name into the document to insert a hyperlink.");
    w->topicsList->onMouseEnter();
    ASSERT_TRUE(w->infoText().endsWith(QStringLiteral("..."))) << w->infoText().toStdString();
    EXPECT_EQ(w->topicsList->HelpTag(), listHelp);
    w->topicsList->onMouseExit();

    w->glossaryButton->onMouseEnter();
    ASSERT_TRUE(w->infoText().endsWith(QStringLiteral("..."))) << w->infoText().toStdString();
    EXPECT_TRUE(w->glossaryButton->HelpTag().endsWith(QStringLiteral("on the Utilities menu.")))
        << w->glossaryButton->HelpTag().toStdString();
    w->glossaryButton->onMouseExit();

    w->findButton->onMouseEnter();
    ASSERT_FALSE(w->infoText().endsWith(QStringLiteral("..."))) << w->infoText().toStdString();
    EXPECT_EQ(w->findButton->HelpTag(), ownTip);
}

// A section too long to count at once shows with the style summary alone on the info line; its
// count goes on from the event loop, a slice at a time, and keys typed meanwhile are counted with
// it: once the loop has run, the info line gives the counts of the text as it then stands.
TEST_F(StatisticsTest, ALongSectionShowsBeforeItIsCountedAndItsCountsFollow)
{
    const int words = 3 * Statistics::kCountedAtOnce / 5; // five characters a word
    docWindow *w = documentWith({QStringLiteral("Short"), QStringLiteral("Long")}, {QStringLiteral("a b"), wordsOf(words)});
    w->topicsList->setListIndex(0);
    ASSERT_EQ(w->infoText(), QStringLiteral("     Chars: 3  Words: 2"));
    w->topicsList->setListIndex(1);
    EXPECT_FALSE(w->infoText().contains(QStringLiteral("Chars:"))) << qPrintable(w->infoText());
    EXPECT_TRUE(w->bufferedInfo.isEmpty());
    // Keys typed while the count goes on: a word in front, one rubbed out in the middle.
    EditField &field = *w->wpText;
    select(w, 0, 0);
    field.setSelText(QStringLiteral("new words "));
    select(w, 100000, 5);
    field.setSelText(QString());
    for (int turn = 0; turn < 1000 && !w->infoText().contains(QStringLiteral("Chars:")); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    EXPECT_EQ(w->infoText(), Statistics::countsInfo(field.Text(), QString()));
    EXPECT_EQ(w->bufferedInfo, w->infoText());
}
