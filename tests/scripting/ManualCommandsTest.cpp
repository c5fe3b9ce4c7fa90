// The scripting manual's page of commands, against the commands the scripts really have: every
// one is documented with an example, and each example, run as the palette runs a script on the
// three-section document the page describes, prints what the page says.

#include "ScriptingTestSupport.h"

#include "src/shared/ApplicationServices.h"

#include "platform/ui/Application.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>

namespace {

// The path is built from the fixtures folder the build passes in as ORVELLA_FIXTURES, two levels
// up and into resources, so the tests read the page in the source tree.
const QString kCommandsPage =
    QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/#Documentation/ovscripting_html/03 Script Commands.html");

QString unescape(QString s)
{
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand has to come last. The page writes the text "&lt;" as "&amp;lt;"; undoing
    // "&amp;" first would make it "&lt;", which a later step would then turn into "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

struct Example {
    QString command;
    QString dialog; // "cancel": the file dialog it opens is cancelled
    // The messages expected, in order. In the page they are joined by "|", so a message cannot
    // itself contain that character.
    QStringList prints;
    QString source;
};

QList<Example> examples()
{
    QFile f(kCommandsPage);
    // An unreadable page gives an empty list, which the size checks in both tests turn into a
    // failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(f.readAll());
    // Capture 1 is the rest of the tag's attributes, capture 2 the script. The class has to be the
    // first attribute. The match is lazy so that it ends at the nearest closing tag, and the dot
    // takes line ends because a script has several lines.
    static const QRegularExpression pre(QStringLiteral("<pre class=\"command\" ([^>]*)>(.*?)</pre>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // A value ends at the first plain quote, so quotes inside it are written as entities and
    // undone only after the match.
    static const QRegularExpression attribute(QStringLiteral("data-(\\w+)=\"([^\"]*)\""));
    QList<Example> out;
    for (auto m = pre.globalMatch(page); m.hasNext();) {
        const auto match = m.next();
        Example e;
        for (auto a = attribute.globalMatch(match.captured(1)); a.hasNext();) {
            const auto pair = a.next();
            const QString value = unescape(pair.captured(2));
            // Splitting an empty string would give a list of one empty string, that is, one blank
            // message expected; an empty data-prints therefore becomes an empty list. "a|b" gives
            // two messages.
            if (pair.captured(1) == QLatin1String("command"))
                e.command = value;
            else if (pair.captured(1) == QLatin1String("dialog"))
                e.dialog = value;
            else if (pair.captured(1) == QLatin1String("prints"))
                e.prints = value.isEmpty() ? QStringList() : value.split(u'|');
        }
        e.source = unescape(match.captured(2));
        out.append(e);
    }
    return out;
}

// The commands a script can call: the script context's own public slots.
QSet<QString> scriptCommands()
{
    QSet<QString> names;
    const QMetaObject &meta = ovsClass::staticMetaObject;
    // Starting at methodOffset leaves out the slots inherited from base classes such as QObject's
    // deleteLater, which are no script commands.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        // Overloads share one entry in the set, and lower case lets the page and the class differ
        // in capitals.
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public)
            names.insert(QString::fromLatin1(m.name()).toLower());
    }
    return names;
}

class ManualCommandsTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        // The version the launch gives the application, which these runs have not been through.
        if (ApplicationServices *services = ApplicationServices::current())
            if (Application *application = app())
                services->Version = application->ShortVersion();
    }
};

TEST_F(ManualCommandsTest, EveryCommandIsDocumentedWithAnExample)
{
    QSet<QString> documented;
    for (const Example &e : examples())
        documented.insert(e.command.toLower());
    // The two sets are subtracted both ways: a slot without an example and an example for a slot
    // that is gone each fail, with the names listed.
    const QSet<QString> commands = scriptCommands();
    ASSERT_GT(commands.size(), 30);
    QStringList missing = (commands - documented).values();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "undocumented: " << missing.join(", ").toStdString();
    QStringList unknown = (documented - commands).values();
    unknown.sort();
    EXPECT_TRUE(unknown.isEmpty()) << "no such command: " << unknown.join(", ").toStdString();
}

TEST_F(ManualCommandsTest, EachExamplePrintsWhatTheManualSays)
{
    const QList<Example> all = examples();
    // Without this an empty list would pass, as the loop would run no example.
    ASSERT_GT(all.size(), 30);
    for (const Example &e : all) {
        SCOPED_TRACE(e.command.toStdString());
        // Documents left by the example before are closed first, so that each script starts on a
        // fresh three-section document whatever the last one changed.
        for (Window *w : WindowList::all())
            if (auto *doc = dynamic_cast<docWindow *>(w)) {
                doc->dontSave = true;
                doc->Close();
            }
        threeSections();
        TestResponder responder;
        // Answers are queued before the script runs. The cancel goes in ahead of the OKs, so the
        // file dialog has to come before the messages; then there is one OK for each message
        // expected.
        if (e.dialog == QLatin1String("cancel"))
            responder.cancel();
        for (qsizetype i = 0; i < e.prints.size(); ++i)
            responder.press(QStringLiteral("OK"));
        ovsClass engine;
        engine.executeScript(e.source, QStringLiteral("example.ovs"), false);
        QStringList shown;
        // Only messages are compared with the page, so windows and the save dialog are left out
        // here.
        for (const TestResponder::Shown &s : responder.shown())
            if (!s.isWindow && s.kind != ModalRequest::Kind::SaveFile)
                shown << s.message;
        EXPECT_EQ(shown, e.prints) << e.source.toStdString();
        // A dialog that never opened would not show in the comparison above, since save dialogs
        // are filtered out; its unused answer shows here.
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }
}

} // namespace
