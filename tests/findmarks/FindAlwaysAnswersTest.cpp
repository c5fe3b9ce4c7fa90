#include "FindTestSupport.h"

#include "../support/Slowdown.h"

#include "src/findmarks/FindDialog.h"
#include "src/findmarks/FindSupport.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

#include "platform/testing/KeyPress.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace GlobalsModule;

namespace {

// What the user types into the find dialog before pressing its buttons.
struct Request {
    QString find;
    QString replace;
    bool allSections = false;
    bool regex = true;
};

class FindAlwaysAnswers : public FindTest {
protected:
    void TearDown() override
    {
        for (docWindow *w : opened_) {
            w->dontSave = true;
            w->Close();
        }
        FindTest::TearDown();
    }

    // Two sections: "One" holds text and is shown, "Two" holds other; the caret at 0.
    docWindow *showing(const QString &text, const QString &other = QStringLiteral("an ordinary line"))
    {
        docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
        opened_.push_back(w);
        for (int i : {1, 2}) {
            StyledText styled;
            styled.setText(i == 1 ? text : other);
            setSection(w, i, styled);
        }
        w->topicsList->setListIndex(0);
        w->wpText->setSelStart(0);
        return w;
    }

    // Fills the dialog, presses each button in turn and reads the dialog after each: open or
    // closed, and its result line. Closes the dialog at the end by Escape.
    struct Pressed {
        bool open = false;
        QString result;
        qint64 ms = 0;
    };
    static std::vector<Pressed> press(docWindow &w, const Request &r, const QStringList &buttons,
                                      const QStringList &answers = {}, bool *closedByEscape = nullptr)
    {
        std::vector<Pressed> seen;
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            d.FindEdit->setText(r.find);
            d.ReplaceEdit->setText(r.replace);
            (r.allSections ? d.RadioAll : d.RadioLimit)->setValue(true);
            d.regexCheck->setValue(r.regex);
            for (const QString &button : buttons) {
                QElapsedTimer clock;
                clock.start();
                EXPECT_EQ(TestResponder::pressWindowButton(window, button), "");
                seen.push_back({!d.isClosed(), d.isClosed() ? QString() : d.resultText->Text(), clock.elapsed()});
                if (d.isClosed())
                    return;
            }
            // Shown as the modal loop shows it, the dialog takes the key.
            d.Show();
            pressKey(d.qtWidget(), Qt::Key_Escape);
            if (closedByEscape)
                *closedByEscape = d.isClosed();
            if (!d.isClosed())
                d.Close();
        });
        for (const QString &answer : answers)
            responder.press(answer);
        Findmarks::menuFind(w);
        return seen;
    }

    static QString texts(docWindow *w) { return FindTest::texts(w); }

    std::vector<docWindow *> opened_;
};

// Runs of letters that a costly pattern tries to split every way: 2,000 words of 20 letters.
QString runsOf(QChar letter, int words = 2000, int length = 20)
{
    return (QString(length, letter) + u' ').repeated(words);
}

} // namespace

// A pattern that costs without end over this text ends within two seconds with the dialog
// saying so, whichever button asked, and nothing changes; the window's events run meanwhile.
TEST_F(FindAlwaysAnswers, ACostlyPatternEndsSoonWithItsMessageAndChangesNothing)
{
    struct Case {
        const char *name;
        const char *pattern;
        QString text;
    };
    const Case cases[] = {
        {"nested repeats before an end", "(a+)+$", runsOf(u'a')},
        {"two repeats repeated", "(x+x+)+y", runsOf(u'x') + u'y'},
        {"alternatives that overlap", "(a|aa)+$", runsOf(u'a', 1000, 40)},
        {"words and blanks repeated", "(\\w+\\s?)*$", QString(30, u'w').repeated(1000) + u'!'},
        // Each shorter run costs a little under the limit; the search goes on a while before the
        // long run at the end stops it, so the events are seen to run.
        {"long before the limit", "(a+)+$", runsOf(u'a', 60, 16) + runsOf(u'a', 1, 24)},
    };
    for (const Case &c : cases) {
        for (const bool all : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (all ? ", all sections" : ", shown section"));
            docWindow *w = showing(c.text);
            const QString before = texts(w);
            int ticks = 0;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
            ticker.start(10);
            const std::vector<Pressed> seen = press(*w, {QString::fromLatin1(c.pattern), QStringLiteral("z"), all},
                                                    {QStringLiteral("Find"), QStringLiteral("Replace"),
                                                     QStringLiteral("Replace All")});
            ticker.stop();
            ASSERT_EQ(seen.size(), 3u);
            for (const Pressed &p : seen) {
                EXPECT_TRUE(p.open);
                EXPECT_TRUE(p.result.startsWith(QStringLiteral("The pattern is too costly to search this text: ")))
                    << p.result.toStdString();
                EXPECT_TRUE(p.result.endsWith(QStringLiteral(". Try a simpler pattern."))) << p.result.toStdString();
                EXPECT_LT(p.ms, 2000 * kSlowdown);
            }
            EXPECT_EQ(texts(w), before) << "nothing is replaced";
            if (QLatin1String(c.name) == QLatin1String("long before the limit")) {
                EXPECT_GT(ticks, 0) << "the events ran during the search";
            }
        }
    }
}

// A search that only takes long shows the progress window after half a second; its Cancel ends
// the search at once and nothing changes.
TEST_F(FindAlwaysAnswers, ALongSearchShowsItsProgressAndCancelStopsIt)
{
    // Every run costs a little under the limit, so nothing stops it but Cancel.
    docWindow *w = showing(runsOf(u'a', 40000, 16));
    const QString before = texts(w);
    bool progressShown = false;
    QTimer::singleShot(900, [&progressShown] {
        progressShown = progressWindow::running();
        if (progressShown)
            progressWindow::get().PushButton1_Action();
    });
    QElapsedTimer clock;
    clock.start();
    const std::vector<Pressed> seen = press(*w, {QStringLiteral("(a+)+$"), QStringLiteral("z"), true},
                                            {QStringLiteral("Replace All")});
    EXPECT_TRUE(progressShown);
    EXPECT_LT(clock.elapsed(), 3000 * kSlowdown);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].open);
    EXPECT_EQ(seen[0].result, "");
    EXPECT_EQ(texts(w), before);
    EXPECT_FALSE(progressWindow::running());
}

// A repetition over one long paragraph that matches at its start is found, and replaced, however
// long the paragraph is.
TEST_F(FindAlwaysAnswers, ALongRepetitionIsFoundOverAWholeParagraph)
{
    for (const int length : {20001, 1000001}) {
        SCOPED_TRACE(length);
        QString text = QStringLiteral("ab").repeated(length / 2) + u'c';
        ASSERT_EQ(text.size(), length);
        docWindow *w = showing(text);
        // From the end of the text the search goes round to its start.
        w->wpText->setSelStart(length);
        std::vector<Pressed> seen = press(*w, {QStringLiteral("(a|b)*c")}, {QStringLiteral("Find")});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].result, "");
        EXPECT_EQ(w->wpText->SelStart(), 0);
        EXPECT_EQ(w->wpText->SelLength(), length);

        seen = press(*w, {QStringLiteral("(a|b)*c"), QStringLiteral("found")}, {QStringLiteral("Replace All")});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].result, "1 occurrence replaced");
        EXPECT_EQ(w->wpText->Text(), "found");
    }
}

// The dialog stays open after every button, telling what came of it, and Escape closes it.
TEST_F(FindAlwaysAnswers, TheDialogStaysOpenWithTheOutcomeUntilEscape)
{
    struct Case {
        const char *name;
        Request request;
        QStringList buttons;
        QStringList results;
        QStringList answers;
        const char *after;
    };
    const Case cases[] = {
        {"find, found then not", {QStringLiteral("cat"), QString(), false, false},
         {QStringLiteral("Find"), QStringLiteral("Find")}, {"", ""}, {}, "a cat | an ordinary line"},
        {"find nothing", {QStringLiteral("dog"), QString(), false, false}, {QStringLiteral("Find")}, {"Not found"}, {},
         "a cat | an ordinary line"},
        {"replace", {QStringLiteral("cat"), QStringLiteral("cow"), false, false}, {QStringLiteral("Replace")},
         {"1 occurrence replaced"}, {}, "a cow | an ordinary line"},
        {"replace, nothing left", {QStringLiteral("cat"), QStringLiteral("cow"), false, false},
         {QStringLiteral("Replace"), QStringLiteral("Replace")}, {"1 occurrence replaced", "Not found"}, {},
         "a cow | an ordinary line"},
        {"replace all in the shown section", {QStringLiteral("a"), QStringLiteral("o"), false, false},
         {QStringLiteral("Replace All")}, {"2 occurrences replaced"}, {}, "o cot | an ordinary line"},
        {"replace all in every section", {QStringLiteral("an?\\b"), QStringLiteral("the"), true, true},
         {QStringLiteral("Replace All")}, {"2 occurrences replaced in 2 sections"}, {QStringLiteral("Replace")},
         "the cat | the ordinary line"},
        {"replace all, nothing there", {QStringLiteral("dog"), QStringLiteral("x"), true, false},
         {QStringLiteral("Replace All")}, {"Not found"}, {}, "a cat | an ordinary line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        docWindow *w = showing(QStringLiteral("a cat"));
        bool escaped = false;
        const std::vector<Pressed> seen = press(*w, c.request, c.buttons, c.answers, &escaped);
        ASSERT_EQ(seen.size(), size_t(c.buttons.size()));
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_TRUE(seen[i].open) << c.buttons[qsizetype(i)].toStdString();
            EXPECT_EQ(seen[i].result, c.results[qsizetype(i)]);
        }
        EXPECT_TRUE(escaped) << "Escape closes the dialog";
        EXPECT_EQ(texts(w), QString::fromLatin1(c.after));
    }
}

// A match found or replaced while the dialog covers it is left in view: the dialog moves off it.
TEST_F(FindAlwaysAnswers, TheDialogMovesOffTheMatchItShows)
{
    docWindow *w = showing(QStringLiteral("a cat and a cow"));
    w->Show();
    for (const char *button : {"Find", "Replace"}) {
        SCOPED_TRACE(button);
        w->wpText->setSelStart(0);
        QRect match;
        QRect dialogAfter;
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            d.Show();
            match = Findmarks::support::shownMatch(*w->wpText, *w);
            d.setLeft(match.left());
            d.setTop(match.top());
            d.FindEdit->setText(QStringLiteral("c[ao]\\w"));
            d.ReplaceEdit->setText(QStringLiteral("dog"));
            d.regexCheck->setValue(true);
            TestResponder::pressWindowButton(window, QString::fromLatin1(button));
            dialogAfter = QRect(d.Left(), d.Top(), d.Width(), d.Height());
            EXPECT_FALSE(d.isClosed());
            d.Close();
        });
        Findmarks::menuFind(*w);
        ASSERT_FALSE(match.isEmpty());
        EXPECT_FALSE(dialogAfter.intersects(match)) << "the match stays in view beside the dialog";
    }
    EXPECT_EQ(w->wpText->Text(), "a dog and a cow");
}
