/*
 * Checks how messages travel from a sender to the receivers registered for it, at once through
 * sendMessage or later through a queue whose timer hands over one message per tick. The sender
 * object itself is the message type, so two TestSender objects count as two types although they
 * share a name. The center is reached through static calls and its registrations are shared
 * between tests. Each test therefore takes its living receivers out again, and the queue tests
 * drain what is left over before they queue anything.
 */
#include "EngineTestSupport.h"


#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <stdexcept>

namespace {

// Tests register for the object, not for its name; the name matters just for the text that
// ToString() gives.
class TestSender : public MessageSender {
public:
    QString messageTypeName() const override { return QStringLiteral("TestSender"); }
};

// Key 1 is the entry Kind() reads: the first test below stores 4 under it and gets 4 back from
// Kind().
Message kindMessage(const MessageSender &sender, int kind)
{
    Message m(sender);
    m.addInfo(1, kind);
    return m;
}


} // namespace

TEST(Message, InfoEntriesReadEmptyWhenAbsentAndKeepTheirOrder)
{
    TestSender s;
    Message m(s);
    EXPECT_EQ(m.InfoCount(), 0);
    // Key 7 was never added. An absent entry reads as 0, false or an empty string, so a reader
    // need not ask first whether it is there.
    EXPECT_EQ(m.Info(7).toInt(), 0);
    EXPECT_FALSE(m.Info(7).toBool());
    EXPECT_TRUE(m.Info(7).toString().isEmpty());
    m.addInfo(1, 2);
    m.addInfo(3, QStringLiteral("three"));
    m.addInfo(2, true);
    m.addInfo(1, 4); // replaces, keeps its place
    EXPECT_EQ(m.InfoCount(), 3);
    EXPECT_EQ(m.Kind(), 4);
    // The order is that of first insertion, not of the keys: 1, 3, 2. The 4 stands where the 2
    // stood before it.
    EXPECT_EQ(m.ToString(), QStringLiteral("Type: TestSender\n1: 4\n3: three\n2: true\n"));
    EXPECT_EQ(m.Sender(), &s);
    EXPECT_EQ(m.MessageType(), &s);
}

TEST(MessageCenter, SendsOncePerReceiverAndForgetsEmptyTypes)
{
    TestSender a, b, c;
    RecordingReceiver r, other;
    // Types registered elsewhere may already be in the count, so the checks below compare with
    // this number and not with zero.
    const int typesBefore = MessageCenter::registeredTypeCount();

    Message early = kindMessage(a, 1);
    MessageCenter::sendMessage(early); // nobody registered for a: nothing happens

    MessageCenter::registerForMessage(r, a);
    // The same pair again must add nothing: a second entry would make kinds() {2, 2} below, and
    // one unregister call would not be enough to empty the type.
    MessageCenter::registerForMessage(r, a);
    Message m = kindMessage(a, 2);
    MessageCenter::sendMessage(m);
    EXPECT_EQ(r.kinds(), std::vector<int>{2});

    MessageCenter::unregisterForMessage(r, a);
    EXPECT_FALSE(MessageCenter::hasReceivers(a));
    MessageCenter::unregisterForMessage(r, a);     // not registered: nothing
    MessageCenter::unregisterForMessage(other, b); // unknown type: nothing
    MessageCenter::sendMessage(m);
    EXPECT_EQ(r.kinds(), std::vector<int>{2});

    // Three types, two of which only r holds: those go, the third keeps its other receiver.
    MessageCenter::registerForMessage(r, a);
    MessageCenter::registerForMessage(r, b);
    MessageCenter::registerForMessage(r, c);
    MessageCenter::registerForMessage(other, c);
    EXPECT_EQ(MessageCenter::registeredTypeCount(), typesBefore + 3);
    // Types a and b lose their last receiver and leave the count, while c stays for other:
    // typesBefore + 3 becomes typesBefore + 1.
    MessageCenter::unregisterReceiver(r);
    EXPECT_EQ(MessageCenter::registeredTypeCount(), typesBefore + 1);
    EXPECT_TRUE(MessageCenter::hasReceivers(c));
    MessageCenter::unregisterReceiver(other);
}

TEST(MessageCenter, AReceiverAnswersInTheMessage)
{
    struct Answering : MessageReceiver {
        void receiveMessage(Message &m) override { m.addInfo(3, QStringLiteral("options")); }
    };
    TestSender popup;
    Message ask = kindMessage(popup, 2);
    // With no receiver registered, entry 3 stays absent and reads empty. The receiver gets the
    // message by reference, so what it adds later is visible in the sender's own object.
    MessageCenter::sendMessage(ask);
    EXPECT_TRUE(ask.Info(3).toString().isEmpty());

    Answering field;
    MessageCenter::registerForMessage(field, popup);
    MessageCenter::sendMessage(ask);
    EXPECT_EQ(ask.Info(3).toString(), QStringLiteral("options"));
    MessageCenter::unregisterReceiver(field);
}

TEST(MessageCenter, DeliveryListIsTakenBeforeTheFirstCall)
{
    TestSender s;
    RecordingReceiver late;
    // Registers another receiver for the very type that is being delivered, so the registrations
    // change in the middle of a send.
    struct Registering : MessageReceiver {
        TestSender *type = nullptr;
        MessageReceiver *other = nullptr;
        void receiveMessage(Message &) override { MessageCenter::registerForMessage(*other, *type); }
    } first;
    first.type = &s;
    first.other = &late;
    MessageCenter::registerForMessage(first, s);
    Message m = kindMessage(s, 1);
    MessageCenter::sendMessage(m);
    // The first send had its list before late was added, so late sees nothing. The second send
    // reaches it once, even though first registers it again during that pass.
    EXPECT_TRUE(late.seen.empty());
    MessageCenter::sendMessage(m);
    EXPECT_EQ(late.kinds(), std::vector<int>{1});
    MessageCenter::unregisterReceiver(first);
    MessageCenter::unregisterReceiver(late);
}

TEST(MessageCenter, ReceiverExceptionReachesTheSender)
{
    TestSender s;
    struct Throwing : MessageReceiver {
        void receiveMessage(Message &) override { throw std::runtime_error("receiver failed"); }
    } bad;
    MessageCenter::registerForMessage(bad, s);
    Message m = kindMessage(s, 1);
    // The center passes the exception on instead of swallowing it, and the throwing receiver is
    // taken out by hand afterwards.
    EXPECT_THROW(MessageCenter::sendMessage(m), std::runtime_error);
    MessageCenter::unregisterReceiver(bad);
}

TEST(MessageCenter, ReceiversAndTypesAreHeldWeakly)
{
    TestSender s;
    auto gone = std::make_unique<RecordingReceiver>();
    RecordingReceiver stays;
    MessageCenter::registerForMessage(*gone, s);
    MessageCenter::registerForMessage(stays, s);
    gone.reset(); // never unregistered
    Message m = kindMessage(s, 3);
    // The registration of the destroyed receiver has to be passed over without a call, and the
    // living one must still get its message.
    MessageCenter::sendMessage(m);
    EXPECT_EQ(stays.kinds(), std::vector<int>{3});

    // A type that is gone takes its registrations with it, even if a new object takes its place.
    auto type = std::make_unique<TestSender>();
    MessageCenter::registerForMessage(stays, *type);
    type.reset();
    TestSender newcomer;
    EXPECT_FALSE(MessageCenter::hasReceivers(newcomer));
    MessageCenter::unregisterReceiver(stays);
}

TEST(MessageQueue, DeliversInOrderOnePerTickAndStopsWhenEmpty)
{
    TestSender s;
    RecordingReceiver r;
    MessageCenter::registerForMessage(r, s);
    // Messages left from elsewhere would take up ticks of their own and upset the count of one
    // delivery per tick.
    drainQueue();
    for (int kind : {10, 11, 12})
        MessageCenter::queueMessage(kindMessage(s, kind));
    MessageQueue *q = MessageCenter::queue();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(q->Period(), 50);
    EXPECT_TRUE(r.seen.empty()); // nothing before a tick

    // The tick is called by hand and no event loop runs here, so the result does not depend on
    // time.
    q->Event_Action();
    EXPECT_EQ(r.kinds(), std::vector<int>{10});
    q->Event_Action();
    EXPECT_EQ(r.kinds(), (std::vector<int>{10, 11}));
    // Kind 12 is still waiting, so the timer keeps running. It goes off in the tick that delivers
    // the last message, not one tick later.
    EXPECT_EQ(q->Mode(), Timer::ModeMultiple);
    q->Event_Action();
    EXPECT_EQ(r.kinds(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(q->Mode(), Timer::ModeOff);
    MessageCenter::unregisterReceiver(r);
}

TEST(MessageQueue, MessagesOfSendersThatAreGoneAreDropped)
{
    RecordingReceiver r;
    TestSender stays;
    auto leaving = std::make_unique<TestSender>();
    MessageCenter::registerForMessage(r, stays);
    MessageCenter::registerForMessage(r, *leaving);
    drainQueue();
    MessageCenter::queueMessage(kindMessage(*leaving, 1));
    MessageCenter::queueMessage(kindMessage(stays, 2));
    leaving.reset();
    // Two messages were queued, but the first one's sender died while it waited. Delivering it
    // would hand out a reference to a destroyed object, so just kind 2 arrives.
    EXPECT_EQ(drainQueue(), 1);
    EXPECT_EQ(r.kinds(), std::vector<int>{2});
    MessageCenter::unregisterReceiver(r);
}

TEST(MessageQueue, TheTimerDeliversFromTheEventLoop)
{
    TestSender s;
    RecordingReceiver r;
    MessageCenter::registerForMessage(r, s);
    drainQueue();
    MessageCenter::queueMessage(kindMessage(s, 1));
    MessageCenter::queueMessage(kindMessage(s, 2));
    QElapsedTimer waited;
    waited.start();
    // The limit of 5000 milliseconds turns a timer that does not fire into a failed check below
    // instead of a test that hangs.
    while (r.seen.size() < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(r.kinds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(MessageCenter::queue()->Mode(), Timer::ModeOff);
    MessageCenter::unregisterReceiver(r);
}
