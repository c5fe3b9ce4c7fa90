/*
 * Drives a real suggestion popup with Qt events and checks the messages it sends, with a fake
 * receiver standing where the editor would be. The fixture registers that receiver with
 * MessageCenter, and showing the popup asks it for options. Keys, clicks and focus loss then go to
 * the list and come back as message kinds in the receiver's log. Tests often clear the log after
 * showing, so that what remains is the reaction to input alone. Messages arrive at once and can be
 * checked directly, while closing runs on a timer and has to be awaited by running the event loop.
 */
#include "src/code_editor_engine/completion/SuggestionWindow.h"

#include "src/code_editor_engine/messages/MessageCenter.h"

#include "platform/ui/KeyMapping.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Forced on the list in SetUp, so that expected heights follow from the row count and not from the
// font of the machine.
constexpr int kRowHeight = 16;
constexpr int kScreenHeight = 800;

// Stands in for the code editor field: answers requests for options from a vocabulary filtered
// by what has been typed, and records everything the popup sends.
class FakeField : public MessageReceiver {
public:
    void receiveMessage(Message &m) override
    {
        // Logged before the switch, so a kind without a case of its own still shows up when a test
        // compares the whole log.
        kinds.push_back(m.Kind());
        switch (m.Kind()) {
        case SuggestionMessage::WantsOptions:
            // When this is false the message goes back with nothing in slot 3, which is different
            // from an answer holding an empty list. Both cases are tested.
            if (answers) {
                AutocompleteOptions o;
                o.Prefix = typed;
                for (const QString &w : vocabulary)
                    if (w.startsWith(typed, Qt::CaseInsensitive))
                        o.Options.append(w);
                m.addInfo(3, QVariant::fromValue(o));
            }
            break;
        case SuggestionMessage::KeyForwarded:
            // The next request is filtered by the longer prefix: after "prin" only "print" and
            // "println" are left of the default vocabulary.
            typed += m.Info(2).toString();
            // Switched off only after a key, so the request made by show is still answered and the
            // one following the key is not.
            if (stopAnsweringAfterKey)
                answers = false;
            break;
        case SuggestionMessage::Cancelled:
            focusBack.push_back(m.Info(2).toBool());
            break;
        case SuggestionMessage::OptionSelected:
            chosen.push_back(m.Info(2).toString());
            break;
        }
    }
    int count(int kind) const { return int(std::count(kinds.begin(), kinds.end(), kind)); }

    QStringList vocabulary {"print", "println", "private", "return"};
    QString typed;
    bool answers = true;
    bool stopAnsweringAfterKey = false;
    std::vector<int> kinds;
    std::vector<bool> focusBack;
    QStringList chosen;
};

class SuggestionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A made-up screen of 1200 by 800 keeps the position and height checks independent of the
        // real display.
        Screen::Geometry g;
        g.Width = g.AvailableWidth = 1200;
        g.Height = g.AvailableHeight = kScreenHeight;
        Screen::setTestScreens(QList<Screen::Geometry>{g});
        popup = newWindow<SuggestionWindow>();
        popup->optionList->setDefaultRowHeight(kRowHeight);
        // Has to come before show: without a receiver the popup stays hidden.
        MessageCenter::registerForMessage(field, *popup.get());
    }
    void TearDown() override
    {
        if (popup.isOpen())
            popup->Close();
        // Lets pending events run while field still exists. The real screens come back only after
        // that.
        QCoreApplication::processEvents();
        Screen::setTestScreens(std::nullopt);
    }

    // A real key press on the list, as the toolkit delivers it.
    void press(int qtKey, const QString &text = {})
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        // sendEvent delivers before it returns, so a test can check the result on the next line.
        QApplication::sendEvent(popup->optionList->qtWidget(), &e);
    }
    void clickRow(int row)
    {
        QWidget *viewport = static_cast<QTreeWidget *>(popup->optionList->qtWidget())->viewport();
        // Aims at the middle of the row: row 2 gives y = 2 x 16 + 8 = 40. This counts from the top
        // of the viewport, so it holds only while the list is not scrolled.
        const QPoint p(10, row * kRowHeight + kRowHeight / 2);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // A release names the left button as the one that changed, but no button is held any
            // more.
            QMouseEvent e(type, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < popup->optionList->ListCount(); ++i)
            r << popup->optionList->List(i);
        return r;
    }
    // Lets the close timer run; true when the popup closed within the time.
    bool closesSoon()
    {
        QElapsedTimer t;
        t.start();
        // The time limit makes a popup that never closes fail the test instead of hanging it.
        while (popup.isOpen() && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return !popup.isOpen();
    }

    FakeField field;
    WindowRef<SuggestionWindow> popup;
};

TEST_F(SuggestionWindowTest, ShowsTheOptionsWithTheHeightRule)
{
    popup->show(300, 200);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(rows(), QStringList({"print", "println", "private", "return"}));
    EXPECT_EQ(popup->optionList->ListIndex(), 0);
    EXPECT_EQ(popup->Height(), 4 * kRowHeight + 4);
    EXPECT_EQ(popup->optionList->Height(), popup->Height()); // locked to every edge
    EXPECT_EQ(popup->Left(), 300);
    EXPECT_EQ(popup->Top(), 200);

    // Three options: 3 x 16 + 4.
    field.vocabulary = {"a1", "a2", "a3"};
    popup->show(300, 200);
    EXPECT_EQ(popup->Height(), 52);

    // Enough options to pass half the screen: the popup stops there and the list scrolls.
    field.vocabulary.clear();
    // Zero padding gives "w000" to "w099". A hundred rows would need 1604, so the limit of 400
    // applies.
    for (int i = 0; i < 100; ++i)
        field.vocabulary << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    popup->show(300, 200);
    EXPECT_EQ(popup->Height(), kScreenHeight / 2);
    EXPECT_EQ(popup->optionList->ListCount(), 100);
}

// Near the bottom it opens above the line; near the right edge it is kept wholly on the screen,
// as every window is.
TEST_F(SuggestionWindowTest, KeepsInsideTheScreen)
{
    field.vocabulary = {"a1", "a2", "a3"};
    // With three options the height is 52, and 790 + 52 = 842 would pass the screen's 800. The top
    // is therefore expected at 748, and the left edge moves back until the right edge is at 1200.
    popup->show(1190, kScreenHeight - 10); // near the right and the bottom
    EXPECT_EQ(popup->Top(), kScreenHeight - 52);
    EXPECT_EQ(popup->Left() + popup->Width(), 1200);
    EXPECT_LT(popup->Left(), 1190);
}

TEST_F(SuggestionWindowTest, NoOptionsLeavesItUnshownAndSilent)
{
    field.answers = false;
    popup->show(10, 10);
    EXPECT_FALSE(popup->Visible());
    // Comparing the whole log also shows that no Cancelled follows the unanswered request.
    EXPECT_EQ(field.kinds, std::vector<int>({SuggestionMessage::WantsOptions}));
    EXPECT_FALSE(popup->optionSubmitted);
}

// focusBack is compared only when finalKind is Cancelled; in the other rows its value has no
// effect.
struct KeyCase {
    const char *name;
    int qtKey;
    const char *text;
    int finalKind;      // 0: no final message
    bool focusBack;
};

TEST_F(SuggestionWindowTest, KeysChooseCancelOrStayWithTheList)
{
    const KeyCase cases[] = {
        {"Escape", Qt::Key_Escape, "", SuggestionMessage::Cancelled, true},
        {"Backspace", Qt::Key_Backspace, "", SuggestionMessage::Cancelled, true},
        {"Delete", Qt::Key_Delete, "", SuggestionMessage::Cancelled, true},
        {"Tab", Qt::Key_Tab, "\t", SuggestionMessage::OptionSelected, false},
        {"Return", Qt::Key_Return, "\r", SuggestionMessage::OptionSelected, false},
        {"Enter", Qt::Key_Enter, "\r", SuggestionMessage::OptionSelected, false},
        {"Space", Qt::Key_Space, " ", SuggestionMessage::OptionSelected, false},
        {"Left", Qt::Key_Left, "", 0, false},
        {"Right", Qt::Key_Right, "", 0, false},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh popup and field, since a choice or a cancel finishes the popup
        // for good.
        FakeField f;
        auto *p = newWindow<SuggestionWindow>();
        WindowRef<SuggestionWindow> ref(p);
        MessageCenter::registerForMessage(f, *p);
        p->show(100, 100);
        // Drops the request for options made by show, so the log can be compared with exactly one
        // final message.
        f.kinds.clear();
        QKeyEvent e(QEvent::KeyPress, c.qtKey, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(p->optionList->qtWidget(), &e);
        EXPECT_EQ(f.count(SuggestionMessage::KeyForwarded), 0); // never typed into the field
        EXPECT_TRUE(f.typed.isEmpty());
        if (c.finalKind == 0) {
            EXPECT_TRUE(f.kinds.empty());
            EXPECT_FALSE(p->optionSubmitted);
        } else {
            EXPECT_EQ(f.kinds, std::vector<int>({c.finalKind}));
            if (c.finalKind == SuggestionMessage::Cancelled)
                EXPECT_EQ(f.focusBack, std::vector<bool>({c.focusBack}));
            else
                EXPECT_EQ(f.chosen, QStringList({"print"}));
        }
        // Left and Right leave the popup open, so it is closed here, and events run before f goes
        // out of scope.
        if (ref.isOpen())
            p->Close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SuggestionWindowTest, ArrowsMoveTheSelectionAndReturnTakesIt)
{
    popup->show(100, 100);
    field.kinds.clear();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    // Row 0 goes to 1, 2 and back to 1, which is "println". Moving the selection sends nothing to
    // the field.
    EXPECT_EQ(popup->optionList->ListIndex(), 1);
    EXPECT_TRUE(field.kinds.empty());
    press(Qt::Key_Return, "\r");
    EXPECT_EQ(field.chosen, QStringList({"println"}));
    EXPECT_TRUE(closesSoon());
}

TEST_F(SuggestionWindowTest, TypedKeysGoToTheFieldAndNarrowTheList)
{
    popup->show(100, 100);
    // Moves off row 0 first; otherwise the later check for row 0 could not tell a reset from a
    // selection that never moved.
    press(Qt::Key_Down);
    field.kinds.clear();
    press(Qt::Key_P, "p");
    press(Qt::Key_R, "r");
    press(Qt::Key_I, "i");
    press(Qt::Key_N, "n");
    EXPECT_EQ(field.typed, "prin");
    EXPECT_EQ(rows(), QStringList({"print", "println"}));
    EXPECT_EQ(popup->Height(), 2 * kRowHeight + 4);
    EXPECT_EQ(popup->Top(), 100); // only the height follows
    EXPECT_EQ(popup->optionList->ListIndex(), 0); // reloaded lists select their first row
    EXPECT_EQ(field.count(SuggestionMessage::KeyForwarded), 4);
    // One request for each forwarded key; the one from show was cleared above.
    EXPECT_EQ(field.count(SuggestionMessage::WantsOptions), 4);
    press(Qt::Key_Enter, "\r");
    EXPECT_EQ(field.chosen, QStringList({"print"}));
}

TEST_F(SuggestionWindowTest, AKeyLeavingNoOptionsCancelsWithFocusBack)
{
    popup->show(100, 100);
    press(Qt::Key_X, "x"); // no word starts with "x": an empty list
    EXPECT_EQ(field.focusBack, std::vector<bool>({true}));
    EXPECT_EQ(field.count(SuggestionMessage::Cancelled), 1);

    // A field that gives no answer at all after the key is the same.
    FakeField other;
    other.stopAnsweringAfterKey = true;
    auto *p = newWindow<SuggestionWindow>();
    MessageCenter::registerForMessage(other, *p);
    p->show(100, 100);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(p->optionList->qtWidget(), &e);
    EXPECT_EQ(other.focusBack, std::vector<bool>({true}));
    // TearDown closes only the fixture's popup, so this one is closed here, while the field it
    // reports to still exists.
    p->Close();
}

TEST_F(SuggestionWindowTest, FocusLossCancelsWithoutFocusAndOnlyOnce)
{
    popup->show(100, 100);
    field.kinds.clear();
    popup->optionList->Event_LostFocus(); // a click elsewhere
    EXPECT_EQ(field.focusBack, std::vector<bool>({false}));
    // After the cancel neither a key nor a second focus loss may send anything, so the log below
    // holds a single entry.
    press(Qt::Key_Return, "\r");
    popup->optionList->Event_LostFocus();
    EXPECT_EQ(field.kinds, std::vector<int>({SuggestionMessage::Cancelled}));
    EXPECT_TRUE(closesSoon());
}

TEST_F(SuggestionWindowTest, ClickingARowChoosesItAndTheFollowingFocusLossIsSilent)
{
    popup->show(100, 100);
    field.kinds.clear();
    clickRow(2);
    EXPECT_EQ(field.chosen, QStringList({"private"}));
    popup->optionList->Event_LostFocus();
    EXPECT_EQ(field.kinds, std::vector<int>({SuggestionMessage::OptionSelected}));
    EXPECT_TRUE(closesSoon());
}

TEST_F(SuggestionWindowTest, WithoutAReceiverNothingIsShown)
{
    // Undoes the registration made in SetUp.
    MessageCenter::unregisterReceiver(field);
    popup->show(100, 100);
    EXPECT_FALSE(popup->Visible());
}

} // namespace
