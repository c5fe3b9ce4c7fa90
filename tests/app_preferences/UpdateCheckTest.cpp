/*
 * Runs the update check against a local HTTP server and examines the messages, the status lines
 * and the files that reach the Desktop. A test sets the server's answers, queues its reactions in
 * a TestResponder and then calls AppPreferences::checkForUpdates, which returns once the check has
 * ended. The reactions are used up in the order of the windows and messages, so they must all be
 * queued beforehand, with the driver of the update window first. In shown(), entry 0 is that
 * window, entry 1 the offer and entry 2 the closing message.
 */
#include "PrefsTestSupport.h"
#include "tests/platform_net/LocalHttpServer.h"

#include "src/app_preferences/AppPreferences.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/SpecialFolder.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// Builds the update file the server hands out. The values go into the XML as they are, so they
// must not contain characters that would need escaping.
QByteArray updateFile(const QString &version, const QString &address, const QString &sha = {},
                      const QString &free = "Yes")
{
    QString xml = "<?xml version=\"1.0\"?>\n<update>\n<CurrentVersion>" + version + "</CurrentVersion>\n"
                  "<Description>Faster and safer.</Description>\n<Free>" + free + "</Free>\n"
                  "<DownloadURLOSX>" + address + "</DownloadURLOSX>\n";
    // An empty checksum leaves the whole tag out, which is how a test describes an update
    // published without one.
    if (!sha.isEmpty())
        xml += "<DownloadSHA256>" + sha + "</DownloadSHA256>\n";
    return (xml + "</update>\n").toUtf8();
}

// The result is 64 lower-case hexadecimal digits, the form placed in the DownloadSHA256 tag.
QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Fills the data with a pattern that repeats after 251 bytes, a length that does not divide the
// usual block sizes. Byte 0 is 0 while byte 1024 is 7168 % 251 = 140, so a lost, doubled or
// swapped block of 1024 bytes changes the contents and not just the length.
QByteArray payload(int size)
{
    QByteArray data;
    data.reserve(size);
    for (int i = 0; i < size; ++i)
        data += char(i * 7 % 251);
    return data;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from one that exists but is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class UpdateCheckTest : public PrefsTest {
protected:
    void SetUp() override
    {
        // The base part runs first and sets the running version to 2.1.0, which the versions
        // offered in these tests are compared with.
        PrefsTest::SetUp();
        UpdateCheck::updateSiteAddress = server.base();
        // An address that contains this marker is treated as a shortened link and resolved before
        // the download, so paths below /s/ on the test server play that part.
        UpdateCheck::linkShortenerMarker = server.hostAndPort() + "/s/";
        desktop = SpecialFolder::Desktop().NativePath();
        // The folder is removed with its contents and made anew, so desktopFiles() sees just what
        // the current test produced.
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
        savedTimeout = HTTPSocket::DefaultTimeout();
    }
    void TearDown() override
    {
        // These settings are static and outlive the fixture, so they are put back here before the
        // base class undoes its own changes.
        HTTPSocket::setDefaultTimeout(savedTimeout);
        UpdateCheck::updateSiteAddress = QStringLiteral("https://www.corvaneworks.com");
        UpdateCheck::linkShortenerMarker = QStringLiteral("tinyurl.com/");
        PrefsTest::TearDown();
    }

    // Queues the driver of the update window: it runs the event loop until the window closes,
    // noting every status line and calling during() on each turn.
    void driveUpdateWindow(TestResponder &responder, std::function<void(updateWindow &)> during = {})
    {
        responder.onWindow([this, during](Window &w) {
            // The cast to a reference throws if some other window arrives first, so a wrong order
            // is noticed at once. The WindowRef can tell later whether the window is still open,
            // which a plain pointer could not.
            current = WindowRef<updateWindow>(&dynamic_cast<updateWindow &>(w));
            EXPECT_EQ(w.Title(), "Update");
            EXPECT_EQ(current->ProgressBar1->Maximum(), 0) << "the busy bar while checking";
            EXPECT_EQ(current->StaticText1->Text(), "Checking for updates...");
            // The window is deleted soon after it closes: look at it only while it is open.
            const bool closed = pumpUntil([&] {
                if (!current.isOpen())
                    return true;
                // Noted before during() runs, so the status that makes a test push Cancel is still
                // recorded.
                note();
                if (during)
                    during(*current.get());
                return !current.isOpen();
            });
            EXPECT_TRUE(closed) << "the check ended";
        });
    }

    // Notes the window's status line and bar.
    void note()
    {
        updateWindow *u = current.get();
        // Once the window is gone the values noted last are kept, and the tests read those after
        // the check.
        if (!u)
            return;
        // A line is added when it differs from the last one, so polling the same status many times
        // leaves one entry and last() is the latest status seen.
        if (statusLines.isEmpty() || statusLines.last() != u->StaticText1->Text())
            statusLines << u->StaticText1->Text();
        barMaximum = u->ProgressBar1->Maximum();
        barValue = u->ProgressBar1->Value();
    }

    // Answers the next message with the button of that caption, noting the window's state first.
    void pressNoting(TestResponder &responder, const QString &caption)
    {
        // The driver polls between events and may miss a status set right before a message. Noting
        // it while the message is up gives the tests a dependable final status and bar.
        responder.onRequest([this, caption](ModalRequest &request) {
            note();
            // The caption names the button that the message is answered with; it must match the
            // button's text.
            request.pressed = caption;
        });
    }

    QStringList desktopFiles() const
    {
        // Hidden files are included, so a temporary file whose name starts with a dot is counted
        // as well.
        return QDir(desktop).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The code may be an HTTP status such as 404, an error of HTTPSocket or one of the codes of
    // updateWindow; all of them appear in the same sentence.
    QString errorMessage(int code) const
    {
        return "There was a communication error with the website. Please try again later. (Code: " +
               QString::number(code) + ")";
    }

    LocalHttpServer server;
    QString desktop;
    QStringList statusLines;
    // The value -1 means that no bar was noted yet, since 0 is a real maximum, shown while the
    // window is still checking.
    int barMaximum = -1;
    int barValue = -1;
    int savedTimeout = 0;
    WindowRef<updateWindow> current;
};

// All four versions count as equal to the running 2.1.0: a fourth field is ignored, a missing
// third field counts as 0 and "01" is read as 1. The automatic check then shows the window alone,
// while the manual one adds a message.
TEST_F(UpdateCheckTest, ACurrentVersionIsSilentOnlyInTheAutomaticCheck)
{
    for (const QString version : {"2.1.0", "2.1.0.7", "2.1", "2.01.0"}) {
        for (bool automatic : {true, false}) {
            SCOPED_TRACE((version + (automatic ? " automatic" : " manual")).toStdString());
            server.set("/updates/ov.xml", {200, updateFile(version, server.base() + "/files/x.dmg")});
            TestResponder responder;
            driveUpdateWindow(responder);
            // The answer is queued for the manual check alone, because the automatic one shows no
            // message that could use it.
            if (!automatic)
                pressNoting(responder, "OK");
            AppPreferences::checkForUpdates(automatic);
            QStringList expected{"Update"};
            if (!automatic)
                expected << "You are using the current version. No update is available.";
            EXPECT_EQ(responder.messages(), expected);
            // Checked in the manual case, where pressNoting records the state while the message is
            // still up.
            if (!automatic) {
                EXPECT_EQ(statusLines.last(), "This version is current.");
            }
            // Finding no update is not an error, so there is no beep in either kind of check.
            EXPECT_EQ(beepCount(), 0);
            statusLines.clear();
        }
    }
    // Counted over all eight runs: the download address in the update file was not touched.
    EXPECT_EQ(server.requestsFor("/files/x.dmg"), 0);
}

// The offer follows from any difference to 2.1.0 and not from a higher number, so 1.9 is offered
// too. The Free field, accepted as "yes" or "Yes", decides between the wordings for a free upgrade
// and for a trial version.
TEST_F(UpdateCheckTest, ANewerOrOlderVersionIsOffered)
{
    struct Case {
        QString version;
        QString free;
        QString wording;
    };
    const Case cases[] = {
        {"2.2.0", "yes", "This is a free upgrade. Would you like to automatically download this update?"},
        {"1.9", "No", "This is a paid upgrade. Would you like to automatically download the trial version?"},
        // Fields beyond the range of a whole number, as a hostile or broken server may send them:
        // compared without overflow (the sanitizer build stops at an overflowing conversion).
        {"2.1.99999999999", "Yes", "This is a free upgrade. Would you like to automatically download this update?"},
        {"99999999999999999999.0.0", "Yes",
         "This is a free upgrade. Would you like to automatically download this update?"},
        {"2.-99999999999.0", "Yes", "This is a free upgrade. Would you like to automatically download this update?"},
        {"2.1.1e10", "Yes", "This is a free upgrade. Would you like to automatically download this update?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        server.set("/updates/ov.xml", {200, updateFile(c.version, server.base() + "/files/x.dmg", {}, c.free)});
        TestResponder responder;
        driveUpdateWindow(responder);
        responder.press("Cancel");
        // The automatic check is used on purpose: its silence covers a current version, not an
        // available one.
        AppPreferences::checkForUpdates(true);
        // An ASSERT, because entry 1 is read next; the two entries are the update window and the
        // offer.
        ASSERT_EQ(responder.shown().size(), 2);
        const TestResponder::Shown &offer = responder.shown()[1];
        EXPECT_EQ(offer.title, "New version available!");
        // The version is shown exactly as the server sent it, however long its fields are, and not
        // as the numbers made from it for the comparison.
        EXPECT_EQ(offer.message, "Version " + c.version + " is now available. (You are using version 2.1.0.) " +
                                     c.wording);
        EXPECT_EQ(offer.explanation, "Faster and safer.");
        EXPECT_TRUE(offer.buttons.contains("Download"));
        EXPECT_TRUE(offer.buttons.contains("Go to Website"));
        EXPECT_TRUE(offer.buttons.contains("Cancel"));
    }
    EXPECT_EQ(server.requestsFor("/files/x.dmg"), 0);

    // Go to Website opens the product page and leaves the window open until its Cancel.
    TestResponder responder;
    driveUpdateWindow(responder, [this](updateWindow &u) {
        // Opening the product page leaves the update window waiting, so the driver pushes its
        // Cancel once the page has been recorded. Without that push the window would stay open and
        // the driver would report that the check never ended.
        if (!opened.isEmpty() && !u.isClosed())
            u.PushButton1->Push();
    });
    responder.press("Go to Website");
    AppPreferences::checkForUpdates(false);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), server.base() + "/orvella/");
}

// The two cases differ in the way to the file and in what is on the Desktop. The matching checksum
// is what lets the closing message offer the file itself, in contrast to the next test.
TEST_F(UpdateCheckTest, ADownloadShowsItsProgressAndLandsUnderAFreeName)
{
    // 300 * 1024 bytes make the expected figures whole: 300KB in the status line and 300 for both
    // the maximum and the value of the bar.
    const QByteArray file = payload(300 * 1024);
    server.set("/files/Orvella-2.2.dmg", {200, file});
    // A shortened link on the way costs one fetch; the name comes from the target.
    server.set("/s/abc", {200, ("<html><a href=\"" + server.base() + "/files/Orvella-2.2.dmg\">go</a></html>").toUtf8()});
    struct Case {
        QString address;
        bool existing;
        QString savedAs;
    };
    // In the second case the link resolves to Orvella-2.2.dmg, a name already taken, so the number
    // goes in front of the extension: "Orvella-2.2 2.dmg".
    const Case cases[] = {
        {server.base() + "/files/Orvella-2.2.dmg", false, "Orvella-2.2.dmg"},
        {server.base() + "/s/abc", true, "Orvella-2.2 2.dmg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.savedAs.toStdString());
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
        if (c.existing) {
            QFile old(desktop + "/Orvella-2.2.dmg");
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // The old contents are compared after the download to prove that the existing file was
            // not overwritten.
            old.write("keep me");
        }
        // Both lists belong to the fixture and gather over the turns, so the counts and last()
        // need them emptied here.
        opened.clear();
        statusLines.clear();
        server.set("/updates/ov.xml", {200, updateFile("2.2.0", c.address, sha256(file))});
        TestResponder responder;
        driveUpdateWindow(responder);
        responder.press("Download");
        // The closing message is answered through pressNoting, so the final status and the full
        // bar are recorded before the window closes.
        pressNoting(responder, "Yes");
        AppPreferences::checkForUpdates(false);
        ASSERT_EQ(responder.shown().size(), 3);
        EXPECT_EQ(responder.shown()[2].title, "Download Complete!");
        EXPECT_EQ(responder.shown()[2].message,
                  "The file '" + c.savedAs + "' is on your Desktop. Would you like to open it now?");
        EXPECT_EQ(statusLines.last(), "Downloading: 300KB downloaded...");
        EXPECT_EQ(barMaximum, 300);
        EXPECT_EQ(barValue, 300);
        EXPECT_EQ(readFile(desktop + "/" + c.savedAs), file);
        if (c.existing) {
            EXPECT_EQ(readFile(desktop + "/Orvella-2.2.dmg"), "keep me");
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toLocalFile(), desktop + "/" + c.savedAs);
        // The expected 2 are the old file and the new one; a temporary file left behind would make
        // it one more.
        EXPECT_EQ(desktopFiles().size(), c.existing ? 2 : 1) << "no temporary file is left";
    }
    EXPECT_EQ(server.requestsFor("/s/abc"), 1);
}

TEST_F(UpdateCheckTest, AnUnverifiedDownloadIsShownInItsFolderNotOpened)
{
    const QByteArray file = payload(5000);
    // The first value has the right length but is not the digest of the payload, and the second
    // leaves the tag out. Both must lead to the same wording and the same careful way of showing
    // the file.
    for (const QString &sha : {QString(64, 'a'), QString()}) {
        SCOPED_TRACE(sha.isEmpty() ? "no checksum published" : "checksum mismatch");
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
        opened.clear();
        // The address carries a query and a fragment. The fragment is not sent to the server, so
        // the answer is set for "/files/tool.zip?x=1", and the saved name drops both parts and
        // becomes tool.zip.
        server.set("/updates/ov.xml", {200, updateFile("3.0", server.base() + "/files/tool.zip?x=1#top", sha)});
        server.set("/files/tool.zip?x=1", {200, file});
        TestResponder responder;
        driveUpdateWindow(responder);
        responder.press("Download").press("Yes");
        AppPreferences::checkForUpdates(false);
        ASSERT_EQ(responder.shown().size(), 3);
        // The beginning of the message is compared, which is the same whether the checksum was
        // missing or wrong.
        EXPECT_TRUE(responder.shown()[2].message.startsWith("The file 'tool.zip' is on your Desktop. It could not be "
                                                            "verified"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toLocalFile(), desktop) << "the folder, not the file";
        EXPECT_EQ(readFile(desktop + "/tool.zip"), file);
    }
}

// Each failure, from the update file to the download, ends in the same message with its own code,
// one beep and an empty Desktop. Unlike a current version, a failure is reported by the automatic
// check as well.
TEST_F(UpdateCheckTest, FailedChecksReportTheirCode)
{
    // A short time-out keeps the row that waits for it quick; the fixture restores the former
    // value.
    HTTPSocket::setDefaultTimeout(300);
    const QString download = server.base() + "/files/missing.dmg";
    struct Case {
        const char *what;
        LocalHttpServer::Answer updateAnswer;
        bool pressDownload;
        int code;
        QString resolvedPath; // a path whose requests are counted
        int requests;
    };
    // A version without any number gives BadUpdateFile although the server answered 200. The
    // missing download is requested once and not tried again, while the link that leads to itself
    // is given up after maxLinkResolutions requests.
    const Case cases[] = {
        {"update file missing", {404, "<html>Not found</html>"}, false, 404, {}, 0},
        {"no numeric version", {200, updateFile("soon", download)}, false, updateWindow::BadUpdateFile, {}, 0},
        {"time-out", {200, "", {}, true}, false, HTTPSocket::TimeoutError, {}, 0},
        {"download missing", {200, updateFile("2.5", download)}, true, 404, "/files/missing.dmg", 1},
        {"shortened link loop", {200, updateFile("2.5", server.base() + "/s/loop")}, true,
         updateWindow::LinkNotResolved, "/s/loop", UpdateCheck::maxLinkResolutions},
    };
    // The target of this redirect is its own path, so resolving it never reaches a file.
    server.set("/s/loop", {301, "moved", {{"Location", "/s/loop"}}});
    for (const Case &c : cases) {
        for (bool automatic : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (automatic ? " automatic" : " manual"));
            resetBeepCount();
            // The server goes on counting over both turns, so the requests of one check are the
            // difference to the number before it.
            const int before = c.resolvedPath.isEmpty() ? 0 : server.requestsFor(c.resolvedPath);
            server.set("/updates/ov.xml", c.updateAnswer);
            TestResponder responder;
            driveUpdateWindow(responder);
            if (c.pressDownload)
                responder.press("Download");
            // The same OK answers the error message in every row; in the download rows it comes
            // after the answer to the offer.
            responder.press("OK");
            AppPreferences::checkForUpdates(automatic);
            EXPECT_EQ(responder.messages().last(), errorMessage(c.code));
            EXPECT_EQ(beepCount(), 1);
            if (!c.resolvedPath.isEmpty()) {
                EXPECT_EQ(server.requestsFor(c.resolvedPath) - before, c.requests);
            }
            EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(", ").toStdString();
        }
    }
}

// Cancels a download that is known to be under way: the server sends 100 KB of a 1 MB file and
// then stops, which gives a steady status line to wait for.
TEST_F(UpdateCheckTest, CancelStopsADownloadAndLeavesNothingBehind)
{
    const QByteArray file = payload(1024 * 1024);
    server.set("/files/big.dmg", {200, file, {}, false, 100 * 1024});
    server.set("/updates/ov.xml", {200, updateFile("2.2", server.base() + "/files/big.dmg", sha256(file))});
    TestResponder responder;
    bool pressed = false;
    driveUpdateWindow(responder, [&](updateWindow &u) {
        // The driver calls this on each turn, so pressed keeps the button from being pushed twice.
        if (!pressed && u.StaticText1->Text() == "Downloading: 100KB downloaded...") {
            // The maximum comes from the announced size, 1024 KB, although no more than 100 KB
            // have arrived.
            EXPECT_EQ(u.ProgressBar1->Maximum(), 1024);
            // Seeing the temporary file here gives the empty Desktop at the end its meaning: the
            // file was there and has been removed.
            EXPECT_EQ(desktopFiles().size(), 1) << "the download's temporary file";
            pressed = true;
            u.PushButton1->Push();
        }
    });
    responder.press("Download");
    AppPreferences::checkForUpdates(false);
    // Makes sure that the awaited status really appeared and that the check ended by the push.
    EXPECT_TRUE(pressed);
    EXPECT_EQ(responder.shown().size(), 2) << "no message after Cancel";
    EXPECT_TRUE(desktopFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A download that stops sending ends after its silence, long before its deadline, with the
// communication error; Cancel still ends it at once meanwhile, without a message.
TEST_F(UpdateCheckTest, ADownloadThatFallsSilentEndsAfterItsSilence)
{
    const int savedSilence = UpdateCheck::downloadSilence;
    const int savedDeadline = UpdateCheck::downloadDeadline;
    UpdateCheck::downloadSilence = 500;
    // The three limits lie far apart, 500 for the silence, 30000 for the whole download and 60000
    // for the socket. An end within 5000 can therefore not come from either of the longer ones.
    UpdateCheck::downloadDeadline = 30000;
    HTTPSocket::setDefaultTimeout(60000); // the socket's own idle limit plays no part
    const QByteArray file = payload(64 * 1024);
    // The server announces 64 KB but stops after 4 KB, so the status stays at 4KB while the
    // silence is measured.
    server.set("/files/silent.dmg", {200, file, {}, false, 4 * 1024});
    server.set("/updates/ov.xml", {200, updateFile("2.2", server.base() + "/files/silent.dmg", sha256(file))});
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel meanwhile" : "silence");
        TestResponder responder;
        bool pressed = false;
        driveUpdateWindow(responder, [&](updateWindow &u) {
            if (cancel && !pressed && u.StaticText1->Text() == "Downloading: 4KB downloaded...") {
                pressed = true;
                u.PushButton1->Push();
            }
        });
        responder.press("Download");
        // The silent download ends in an error message that needs its OK; the cancelled one shows
        // no message, so no answer is queued for it.
        if (!cancel)
            responder.press("OK");
        QElapsedTimer clock;
        clock.start();
        AppPreferences::checkForUpdates(false);
        EXPECT_LT(clock.elapsed(), 5000);
        // In the first turn nothing may have been pushed, and in the second the push must have
        // happened, or the quick end would prove nothing.
        EXPECT_EQ(pressed, cancel);
        EXPECT_TRUE(statusLines.contains("Downloading: 4KB downloaded...")) << statusLines.join(" | ").toStdString();
        if (cancel) {
            EXPECT_EQ(responder.shown().size(), 2) << "no message after Cancel";
        } else {
            EXPECT_EQ(responder.messages().last(), errorMessage(HTTPSocket::TimeoutError));
        }
        EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(", ").toStdString();
        statusLines.clear();
    }
    // The fixture restores the socket's time-out but not these two limits, so they are put back
    // here. The test uses no ASSERT before this point, so these lines are also reached after a
    // failed expectation.
    UpdateCheck::downloadSilence = savedSilence;
    UpdateCheck::downloadDeadline = savedDeadline;
}

TEST_F(UpdateCheckTest, CheckNowRunsTheCheckOverTheOpenDialog)
{
    server.set("/updates/ov.xml", {200, updateFile("2.1.0", server.base() + "/x")});
    applicationPrefs &dlg = applicationPrefs::get();
    // The opposite of the stored setting is an unsaved change whatever the launch value is.
    dlg.quoteCheck->setValue(!GlobalsModule::gSmartQuotes);
    TestResponder responder;
    driveUpdateWindow(responder);
    responder.press("OK");
    // The push runs a whole manual check before it returns, which is why being current is reported
    // here with a message.
    dlg.checkNowButton->Push();
    EXPECT_EQ(responder.messages(), (QStringList{"Update", "You are using the current version. No update is available."}));
    EXPECT_FALSE(dlg.isClosed());
    // The box and the setting still differ, so the check neither saved the dialog nor filled it
    // again from the settings.
    EXPECT_NE(dlg.quoteCheck->Value(), GlobalsModule::gSmartQuotes) << "the unsaved change is still there";
}

// Needs neither fixture nor server, because the functions under test are static and work on their
// text alone.
TEST(UpdateWindowText, ValuesLinksAndFileNames)
{
    // The first matching pair counts, so the 9 is ignored. The closing tag is found in spite of
    // its lower case, and the blank and line break inside are returned as they are, leaving any
    // trimming to the caller.
    EXPECT_EQ(updateWindow::returnValue("<a><CurrentVersion> 2.1\n</currentversion><CurrentVersion>9</CurrentVersion>",
                                        "CurrentVersion"),
              " 2.1\n");
    // An opening tag with an attribute is not recognised, and a tag that is never closed gives an
    // empty text instead of the rest of the file.
    EXPECT_EQ(updateWindow::returnValue("<Free x=\"1\">Yes</Free>", "Free"), "");
    EXPECT_EQ(updateWindow::returnValue("<Free>Yes", "Free"), "");
    // The attribute name is found in any case, here as HREF.
    EXPECT_EQ(updateWindow::extractURL("<a HREF=\"http://h/f.zip\">x</a>"), "http://h/f.zip");
    EXPECT_EQ(updateWindow::extractURL("<a href=\"\">x</a>\""), "\">x</a>");
    EXPECT_EQ(updateWindow::extractURL("no link"), "");
    // The name is what follows the last slash: the whole text if there is none, and empty if the
    // address ends with one.
    EXPECT_EQ(updateWindow::getFilename("http://h/a/b.dmg"), "b.dmg");
    EXPECT_EQ(updateWindow::getFilename("b.dmg"), "b.dmg");
    EXPECT_EQ(updateWindow::getFilename("http://h/a/"), "");
    struct Name {
        QString raw;
        QString clean;
    };
    // The name is cut at the first "?" or "#", control characters are removed, and leading dots
    // and dashes are dropped, so a server cannot choose a hidden file or something that reads like
    // an option. An empty result means that no usable name is left. Long names are held to 100
    // characters: 150 letters with ".tar.gz" become 97 letters and ".gz", keeping the last
    // extension alone.
    const Name names[] = {
        {"Orvella.dmg?session=1#x", "Orvella.dmg"},
        {"..hidden", "hidden"},
        {"-rf", "rf"},
        {"a\tb\x01.zip", "ab.zip"},
        {"..", ""},
        {"?only=query", ""},
        {QString(150, 'n') + ".tar.gz", QString(97, 'n') + ".gz"},
    };
    for (const Name &n : names)
        EXPECT_EQ(updateWindow::cleanFileName(n.raw), n.clean) << n.raw.toStdString();
}

// Hostile servers: an update file without end, one that drips a byte at a time, and a download
// without end. Each check ends within its bound with the communication error, memory stays
// bounded and nothing is left on the Desktop.
TEST_F(UpdateCheckTest, HostileServersEndInTheErrorWithinTheBounds)
{
    const int savedPageDeadline = UpdateCheck::pageDeadline;
    const int savedDownloadDeadline = UpdateCheck::downloadDeadline;
    const qint64 savedMaxDownload = UpdateCheck::maxDownloadSize;
    // The limits are lowered so that each is reached quickly; they are static and are put back at
    // the end of the test.
    UpdateCheck::pageDeadline = 1500;
    UpdateCheck::downloadDeadline = 1500;
    UpdateCheck::maxDownloadSize = 4 * 1024 * 1024;
    // This idle limit cannot stop the dripping server, whose next byte comes after 50 each time.
    // The deadlines of 1500 have to do that.
    HTTPSocket::setDefaultTimeout(500);
    const LocalHttpServer::Answer endless{200, {}, {}, false, -1, 64 * 1024, 0};
    const LocalHttpServer::Answer drip{200, {}, {}, false, -1, 1, 50};
    server.set("/files/endless.dmg", endless);
    server.set("/files/drip.dmg", drip);
    struct Case {
        const char *what;
        LocalHttpServer::Answer updateAnswer;
        bool pressDownload;
        int code;
    };
    // The endless bodies run into a size limit and give TooLargeError; the dripping ones stay tiny
    // and run into a deadline, giving TimeoutError. Both are tried for the update file and for the
    // download, which have separate bounds.
    const Case cases[] = {
        {"endless update file", endless, false, HTTPSocket::TooLargeError},
        {"drip update file", drip, false, HTTPSocket::TimeoutError},
        {"endless download", {200, updateFile("2.5", server.base() + "/files/endless.dmg")}, true,
         HTTPSocket::TooLargeError},
        {"drip download", {200, updateFile("2.5", server.base() + "/files/drip.dmg")}, true,
         HTTPSocket::TimeoutError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.set("/updates/ov.xml", c.updateAnswer);
        // Created before the check starts, so the growth read afterwards covers the whole check.
        PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        TestResponder responder;
        driveUpdateWindow(responder);
        if (c.pressDownload)
            responder.press("Download");
        responder.press("OK");
        AppPreferences::checkForUpdates(true);
        // A check can use up the page deadline and the download deadline, together 3000, so 6000
        // leaves room for a slow machine and still catches a bound that does not work.
        EXPECT_LT(clock.elapsed(), 6000);
        ASSERT_FALSE(responder.messages().isEmpty());
        EXPECT_EQ(responder.messages().last(), errorMessage(c.code));
        EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(", ").toStdString();
        if (memory.growth() >= 0) {
            // The limit is far above the 4 MB allowed for a download, so ordinary buffers pass
            // while a body collected without end does not.
            EXPECT_LT(memory.growth(), 64 * 1024 * 1024);
        }
    }
    UpdateCheck::pageDeadline = savedPageDeadline;
    UpdateCheck::downloadDeadline = savedDownloadDeadline;
    UpdateCheck::maxDownloadSize = savedMaxDownload;
}
