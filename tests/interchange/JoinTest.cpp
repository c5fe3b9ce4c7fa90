#include "InterchangeTestSupport.h"

#include "src/interchange/SectionOutput.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/text/StyledText.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace GlobalsModule;

namespace {

// A clock the test drives: each reading is one millisecond later than the one before.
qint64 gDrivenNow = 0;
qint64 drivenClock() { return ++gDrivenNow; }

class JoinTest : public InterchangeTest {
protected:
    QString join(docWindow *w, const QString &kind, const QString &range)
    {
        w->exportKind = kind;
        Interchange::combineSections(*w, range.split(u'\t'));
        return w->hiddenEdit4->Text();
    }
};

} // namespace

TEST_F(JoinTest, EveryKindPutsItsSeparatorsBetweenTheSections)
{
    docWindow *w = documentWith({{"A", "aa"}, {"B", "bb"}, {"C", "cc"}});
    const QString divider = QStringLiteral("||Section: %1||");
    struct Case {
        const char *kind;
        bool newPage;
        QString expected;
    };
    const QList<Case> cases = {
        {"TEXT", true, cr(divider.arg("A") + "aa" + divider.arg("B") + "bb" + divider.arg("C") + "cc")},
        {"RTF", true, cr(divider.arg("A") + "aa" + divider.arg("B") + "bb" + divider.arg("C") + "cc")},
        {"HTML", true, cr(divider.arg("A") + "aa" + divider.arg("B") + "bb" + divider.arg("C") + "cc")},
        {"COMBINE", true, cr("aa|bb|cc")},
        {"PRINT", true, QString(QChar(0)) + "aa" + QChar(13) + QChar(0) + "<N>bb" + QChar(13) + QChar(0) + "<N>cc"},
        {"PRINT", false, QString(QChar(0)) + "aa" + QChar(13) + QChar(0) + "bb" + QChar(13) + QChar(0) + "cc"},
    };
    for (const Case &c : cases) {
        gNewPageForSection = c.newPage;
        EXPECT_EQ(join(w, QString::fromLatin1(c.kind), "A\tB\tC"), c.expected) << c.kind << " " << c.newPage;
    }
    // A single section still gets its divider.
    EXPECT_EQ(join(w, "TEXT", "B"), cr(divider.arg("B") + "bb"));
}

TEST_F(JoinTest, EmptyAndUnknownSectionsAndNamesHoldingLineEndCodes)
{
    docWindow *w = documentWith({{"Empty", ""}, {"B", "bb"}, {"Blank", ""}, {"Two<r>Lines", "x"}, {"D", "dd"}});
    gSectionDividerText = QStringLiteral("[<name>]");
    // An empty first section keeps its divider, an empty later one adds nothing at all.
    EXPECT_EQ(join(w, "TEXT", "Empty\tB\tBlank\tD"), "[Empty][B]bb[D]dd");
    // The name goes in before "<r>" is replaced, so a name holding "<r>" gets a line end.
    EXPECT_EQ(join(w, "TEXT", "Two<r>Lines"), cr("[Two|Lines]x"));
    // A first name no section has joins section 1 under its own name; a later one ends the join.
    EXPECT_EQ(join(w, "TEXT", "Nobody\tB"), "[Empty][B]bb");
    EXPECT_EQ(join(w, "TEXT", "B\tNobody\tD"), "[B]bb");
    // Names are matched ignoring case; the divider shows the section's own name.
    EXPECT_EQ(join(w, "TEXT", "b\td"), "[B]bb[D]dd");
}

TEST_F(JoinTest, SectionsKeepTheirRunsAndDividersTakeTheDividerStyle)
{
    docWindow *w = documentWith({{"A", ""}, {"B", ""}});
    setSection(w, 1, styled({run("a1", "Times", 14, true), run("a2", "Courier", 9, false, Color(255, 0, 0))}));
    setSection(w, 2, styled({run("b1", "Helvetica", 18)}));
    w->theStylesheet.append(textStyle(QStringLiteral("Heading"), QStringLiteral("Palatino"), 20, true, Color(0, 0, 200)));
    w->defaultStyle = w->theStylesheet[1].name;
    gSectionDividerText = QStringLiteral("<name>:");

    gDefaultDividerStyle = QStringLiteral("heading");
    join(w, "TEXT", "A\tB");
    StyledText s = w->hiddenEdit4->StyledText();
    ASSERT_EQ(s.Text(), "A:a1a2B:b1");
    const auto at = [&s](int offset) { return s.StyleAt(offset); };
    EXPECT_EQ(at(0).Font, "Palatino");
    EXPECT_TRUE(at(0).Italic);
    EXPECT_EQ(at(0).Size, 20);
    EXPECT_EQ(at(0).TextColor, Color(0, 0, 200));
    EXPECT_EQ(at(2).Font, "Times");
    EXPECT_TRUE(at(2).Bold);
    EXPECT_EQ(at(4).Font, "Courier");
    EXPECT_EQ(at(4).TextColor, Color(255, 0, 0));
    EXPECT_EQ(at(6).Font, "Palatino");
    EXPECT_EQ(at(8).Font, "Helvetica");

    // A divider style no longer in the stylesheet falls back to the document's default style.
    gDefaultDividerStyle = QStringLiteral("Gone");
    join(w, "TEXT", "A\tB");
    EXPECT_EQ(w->hiddenEdit4->StyledText().StyleAt(0).Font, w->theStylesheet[1].textFont);
    EXPECT_FALSE(w->hiddenEdit4->StyledText().StyleAt(0).Italic);

    // "<None>" in any case gives plain dividers.
    const StyleRun plain = [&] {
        gDefaultDividerStyle = QStringLiteral("<nOnE>");
        return Interchange::createSectionDividerStyleRun(*w, "x");
    }();
    EXPECT_EQ(plain.Font, "");
    EXPECT_EQ(plain.Size, 0);
    EXPECT_FALSE(plain.Italic);
}

TEST_F(JoinTest, TheRangeDialogOffersTheLastChoiceAndCancelEmptiesTheRange)
{
    docWindow *w = documentWith({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    {
        TestResponder responder;
        chooseSections(responder, {"A", "C"});
        EXPECT_EQ(Interchange::chooseSections(*w, QStringLiteral("Copy Sections")), (QStringList{"A", "C"}));
    }
    EXPECT_EQ(w->theSectionRange, "A\tC");
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            EXPECT_TRUE(dialog.isChecked(0));
            EXPECT_FALSE(dialog.isChecked(1));
            EXPECT_TRUE(dialog.isChecked(2));
            dialog.cancelButton_Action();
        });
        EXPECT_EQ(Interchange::chooseSections(*w, QStringLiteral("Copy Sections")), QStringList());
    }
    EXPECT_EQ(w->theSectionRange, "A\tC");
}

TEST_F(JoinTest, TotalBytesCountsCharactersOfEverySection)
{
    docWindow *w = documentWith({{"A", QStringLiteral("d\u00E9j\u00E0")}, {"B", "xyz"}});
    EXPECT_EQ(Interchange::returnTotalBytes(*w), 7);
}

// The exports take the join straight in the buffer's runs: the same runs as the buffer filled
// with the join, for every kind, with runs of one style meeting across a divider or a section end.
TEST_F(JoinTest, TheJoinInTheBuffersRunsIsTheBufferFilledWithTheJoin)
{
    docWindow *w = documentWith({{"A", ""}, {"B", ""}, {"Empty", ""}, {"C", ""}});
    const StyleRun unset = run(QStringLiteral("no font\u2029or size\u2028here"), QString(), 0);
    setSection(w, 1, styled({run("a1\u2029", "Times", 14, true), run(QString()), unset, run("tail", "Geneva", 12)}));
    setSection(w, 2, styled({run("b1", "Geneva", 12), run("\uFDD0b2\uFDD1", "Geneva", 12), unset}));
    setSection(w, 4, styled({unset, run("c1\r", "Courier", 9, false, Color(255, 0, 0))}));
    gSectionDividerText = QStringLiteral("<name>:");
    EditField &buffer = *w->hiddenEdit4;
    for (const QString &divider : {QStringLiteral("<None>"), w->theStylesheet[1].name}) {
        gDefaultDividerStyle = divider;
        for (const char *kind : {"TEXT", "RTF", "COMBINE", "PRINT"}) {
            w->exportKind = QString::fromLatin1(kind);
            const QStringList names{"A", "B", "Empty", "C"};
            const Interchange::SectionSnapshot sections(*w);
            const StyledText joined = Interchange::combinedInBufferForm(*w, sections, names, buffer);
            buffer.setStyledText(Interchange::combinedSections(*w, sections, names));
            EXPECT_EQ(joined, buffer.StyledText()) << kind << " " << divider.toStdString();
            EXPECT_EQ(joined, Interchange::inBufferForm(Interchange::combinedSections(*w, sections, names), buffer)) << kind;
        }
    }
}

// A long join lets events run at its first section and then once kJoinProgressEveryMs has passed:
// an Escape pressed during it closes the progress window within that time (on a clock that moves
// one millisecond a section), and the join goes on to the end.
TEST_F(JoinTest, EscapeDuringALongJoinIsSeenWithinOneProgressInterval)
{
    QList<QPair<QString, QString>> list;
    QStringList names;
    QStringList texts;
    for (int i = 1; i <= 200; ++i) {
        list.append({QStringLiteral("S%1").arg(i), QStringLiteral("s%1").arg(i)});
        names.append(list.last().first);
        texts.append(list.last().second);
    }
    docWindow *w = documentWith(list);
    gDrivenNow = 0;
    Interchange::setJoinClock(drivenClock);
    QString title;
    qint64 pressedAt = -1;
    qint64 seenAt = -1;
    bool openWhenSeen = true;
    // Runs at the first update, the first time the join lets events run.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            title = progressWindow::get().Title();
            pressedAt = gDrivenNow;
            QWidget *target = progressWindow::get().qtWidget();
            const QString escape(QChar(27));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, escape));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, escape));
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    seenAt = gDrivenNow;
                    openWhenSeen = progressWindow::running();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    const QString joined = join(w, "COMBINE", names.join(QChar(9)));
    Interchange::setJoinClock(nullptr);
    EXPECT_EQ(title, "Combining Sections...");
    ASSERT_GE(pressedAt, 1) << "the first update let events run";
    ASSERT_GT(seenAt, pressedAt) << "a later update let events run";
    EXPECT_LE(seenAt - pressedAt, Interchange::kJoinProgressEveryMs);
    EXPECT_FALSE(openWhenSeen) << "Escape closed the progress window";
    EXPECT_EQ(joined, texts.join(QChar(13)));
}
