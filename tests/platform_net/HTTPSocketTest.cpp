/*
 * Drives HTTPSocket against small servers on the local machine and checks how a transfer ends: as
 * a page, as a file, as an error, or silently after Close. Each test attaches a Recorded to the
 * socket before calling Get, then runs the event loop with pumpUntil until an end is recorded or
 * the wait runs out. Get itself raises no events, so nothing can be checked before pumping.
 * Time-outs, size caps and the certificate check are provoked by servers that stall, send without
 * end or present a self-signed certificate.
 */
#include "tests/platform_net/LocalHttpServer.h"

#include "platform/net/HTTPSocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What one transfer raised.
struct Recorded {
    // An optional keeps "nothing happened" apart from any real number, so a test can tell a
    // finished transfer from an error without reserving a special value.
    std::optional<int> status;
    QString address;
    QByteArray body;
    InternetHeaders headers;
    std::optional<int> error;
    QList<qint64> progress;
    QList<qint64> totals;
    QByteArray progressData;
    // Counts pages, finished downloads and errors but not progress, so a value of 1 shows that a
    // transfer ended exactly once.
    int events = 0;
    bool ended() const { return status || error; }
};

// Call this before Get, or the early events are lost. The callbacks write to r by reference, so r
// has to exist for as long as the socket can raise events.
void record(HTTPSocket &socket, Recorded &r)
{
    socket.onPageReceived = [&r](const QString &address, int status, const InternetHeaders &headers,
                                 const QByteArray &body) {
        r.address = address;
        r.status = status;
        r.headers = headers;
        r.body = body;
        ++r.events;
    };
    // A download hands over no body, so r.body stays empty and the tests read the file instead.
    socket.onDownloadComplete = [&r](const QString &address, int status, const InternetHeaders &headers,
                                     const FolderItem &) {
        r.address = address;
        r.status = status;
        r.headers = headers;
        ++r.events;
    };
    socket.onReceiveProgress = [&r](qint64 received, qint64 total, const QByteArray &data) {
        r.progress << received;
        r.totals << total;
        r.progressData += data;
    };
    socket.onError = [&r](int code) {
        r.error = code;
        ++r.events;
    };
}

} // namespace

TEST(HTTPSocket, AnyCompleteAnswerIsAPageWithItsStatusAndNoRedirectIsFollowed)
{
    LocalHttpServer server;
    server.set("/a", {200, "hello, world", {{"X-Extra", "yes"}}});
    server.set("/missing", {404, "<html>gone</html>"});
    server.set("/moved", {301, "<a href=\"/a\">moved</a>", {{"Location", "/a"}}});
    struct Case {
        QString path;
        int status;
        QByteArray body;
    };
    const Case cases[] = {{"/a", 200, "hello, world"}, {"/missing", 404, "<html>gone</html>"},
                          {"/moved", 301, "<a href=\"/a\">moved</a>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        HTTPSocket socket;
        Recorded r;
        record(socket, r);
        // The server keeps its requests across all cases, so each case compares with the count
        // taken just before. A followed redirect would add two instead of one.
        const int before = int(server.requests().size());
        socket.Get(server.base() + c.path);
        EXPECT_TRUE(socket.IsConnected());
        EXPECT_EQ(r.events, 0) << "answers come through the event loop";
        ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
        EXPECT_FALSE(r.error.has_value());
        EXPECT_EQ(*r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.address, server.base() + c.path);
        // The pieces passed with the progress events, put together in order, must make up the same
        // bytes as the final body.
        EXPECT_EQ(r.progressData, c.body);
        EXPECT_EQ(r.progress.last(), c.body.size());
        EXPECT_EQ(r.totals.last(), c.body.size());
        EXPECT_FALSE(socket.IsConnected());
        EXPECT_EQ(server.requests().size(), before + 1) << "one request, no redirection followed";
        if (c.path == "/moved") {
            // Header names are found in any case: the server sends "Location" and the test asks
            // for "location".
            EXPECT_EQ(r.headers.Value("location"), "/a");
        }
        if (c.path == "/a") {
            EXPECT_EQ(r.headers.Value("x-extra"), "yes");
        }
    }
}

TEST(HTTPSocket, DownloadsIntoTheGivenFile)
{
    QByteArray big;
    // The repeating alphabet makes a lost, repeated or swapped piece visible, which a body of
    // equal bytes would not.
    for (int i = 0; i < 200000; ++i)
        big += char('a' + i % 26);
    LocalHttpServer server;
    server.set("/big.bin", {200, big});
    QTemporaryDir dir;
    const QString path = dir.path() + "/out.bin";
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The target already holds other text, so the test also shows that a download takes the place
    // of an existing file.
    existing.write("old contents that are longer than nothing");
    existing.close();

    HTTPSocket socket;
    Recorded r;
    record(socket, r);
    socket.Get(server.base() + "/big.bin", GetFolderItem(path));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    ASSERT_EQ(r.status, 200);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), big);
    EXPECT_EQ(r.progress.last(), big.size());
    // The total must be the full size in each progress event, from the first piece on, not just in
    // the last one.
    for (qint64 t : r.totals)
        EXPECT_EQ(t, big.size());
}

TEST(HTTPSocket, FailuresEndInError)
{
    LocalHttpServer server;
    // This answer keeps the client waiting, so a request to it can only end through the client's
    // own time-out.
    server.set("/stall", {200, "", {}, true});
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QString address;
        bool intoFolder;
        int code;
    };
    // The folder row also uses the stalling address. Its error can therefore not come from an
    // answer, and it must be the file error, not the time-out, that ends it.
    const Case cases[] = {
        {"time-out", server.base() + "/stall", false, HTTPSocket::TimeoutError},
        {"local file address", "file:///etc/passwd", false, HTTPSocket::UnsupportedAddress},
        {"other scheme", "ftp://127.0.0.1/x", false, HTTPSocket::UnsupportedAddress},
        {"not an address", "no address at all", false, HTTPSocket::UnsupportedAddress},
        {"a folder as the file", server.base() + "/stall", true, HTTPSocket::FileWriteError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HTTPSocket socket;
        socket.setTimeout(300);
        Recorded r;
        record(socket, r);
        if (c.intoFolder)
            socket.Get(c.address, GetFolderItem(dir.path()));
        else
            socket.Get(c.address);
        // Even an address that is refused straight away must not call onError from inside Get; the
        // error arrives through the event loop like any other end.
        EXPECT_EQ(r.events, 0);
        ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
        EXPECT_FALSE(r.status.has_value());
        EXPECT_EQ(r.error, c.code);
        EXPECT_EQ(r.events, 1);
    }

    // Nobody listening: the network's own code (connection refused).
    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of this scope, so
        // its number is known but no one answers there any more.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    HTTPSocket socket;
    Recorded r;
    record(socket, r);
    socket.Get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_EQ(r.error, 1);
}

TEST(HTTPSocket, CloseStopsATransferWithoutFurtherEventsAndKeepsThePartialFile)
{
    QByteArray body(100000, 'x');
    LocalHttpServer server;
    // Of 100000 bytes the server sends only 30000 and then holds back, so the transfer is still
    // open when Close is called.
    server.set("/part", {200, body, {}, false, 30000});
    QTemporaryDir dir;
    const QString path = dir.path() + "/partial.bin";
    HTTPSocket socket;
    Recorded r;
    record(socket, r);
    socket.Get(server.base() + "/part", GetFolderItem(path));
    ASSERT_TRUE(pumpUntil([&] { return !r.progress.isEmpty() && r.progress.last() == 30000; }));
    socket.Close();
    EXPECT_FALSE(socket.IsConnected());
    // The condition is never true, so this simply runs the event loop for 300 ms to give late
    // events a chance to show up. The result is of no interest.
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(r.events, 0);
    EXPECT_EQ(QFileInfo(path).size(), 30000);
}

namespace {

// A TLS server whose certificate no authority signed: the socket must refuse it.
class SelfSignedServer : public QTcpServer {
public:
    // Loads the certificate and key and starts listening on a free local port. A constructor
    // cannot fail the test by itself, so a file that cannot be read leaves a null certificate or
    // key, which valid() reports.
    SelfSignedServer()
    {
        QFile crt(QStringLiteral(ORVELLA_FIXTURES "/net/self-signed-localhost.crt"));
        QFile key(QStringLiteral(ORVELLA_FIXTURES "/net/self-signed-localhost.key"));
        crt.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        certificate_ = QSslCertificate(crt.readAll());
        key_ = QSslKey(key.readAll(), QSsl::Rsa);
        listen(QHostAddress::LocalHost, 0);
    }
    bool valid() const { return !certificate_.isNull() && !key_.isNull(); }
    // Grows only when decrypted request data arrives, so zero means the client sent nothing after
    // seeing the certificate.
    int served = 0;

protected:
    // Overridden so that the raw connection is wrapped in a QSslSocket in place of the plain
    // socket QTcpServer would create. The certificate and key must be set before
    // startServerEncryption, because the handshake presents them. The server is the parent and
    // frees the socket.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate_);
        socket->setPrivateKey(key_);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            ++served;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
        socket->startServerEncryption();
    }

private:
    QSslCertificate certificate_;
    QSslKey key_;
};

} // namespace

TEST(HTTPSocket, AnUnverifiedCertificateIsAnError)
{
    // Without TLS support in Qt the request would fail for another reason and prove nothing about
    // certificates, so the test is skipped.
    if (!QSslSocket::supportsSsl()) {
        GTEST_SKIP() << "no TLS backend";
    }
    SelfSignedServer server;
    ASSERT_TRUE(server.valid());
    HTTPSocket socket;
    Recorded r;
    record(socket, r);
    socket.Get(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort()));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_FALSE(r.status.has_value());
    EXPECT_EQ(r.error, 6) << "TLS handshake failed";
    // An error alone would not be enough: the request must not have been sent over the unverified
    // connection either.
    EXPECT_EQ(server.served, 0);
}

// Hostile servers: an answer without end, as a page and as a download, with and without a declared
// length, and a server that drips a byte at a time. Each ends in its error within the bound, with
// memory and the file bounded by the caps.
TEST(HTTPSocket, CapsAndTheDeadlineEndHostileAnswers)
{
    LocalHttpServer server;
    // The last two values set the size of each piece and the pause between pieces: 64 KiB without
    // a pause here, and one byte every 50 ms for the drip below.
    LocalHttpServer::Answer endless{200, {}, {}, false, -1, 64 * 1024, 0};
    LocalHttpServer::Answer endlessDeclared = endless;
    // The qint64 comes first so that the whole product is worked out in 64 bits; 100 GiB does not
    // fit in an int.
    endlessDeclared.declaredLength = qint64(100) * 1024 * 1024 * 1024;
    LocalHttpServer::Answer drip{200, {}, {}, false, -1, 1, 50};
    server.set("/endless", endless);
    server.set("/declared", endlessDeclared);
    server.set("/drip", drip);
    QTemporaryDir dir;
    const qint64 cap = 2 * 1024 * 1024;
    struct Case {
        const char *what;
        QString path;
        bool download;
        int code;
        qint64 mostReceived; // bytes handed on at most
    };
    // The declared length is above the cap before any data comes, so that row allows 0 bytes. The
    // drip can deliver about 30 bytes in 1500 ms at one per 50 ms, and the limit of 100 leaves
    // room for timing.
    const Case cases[] = {
        {"endless page", "/endless", false, HTTPSocket::TooLargeError, cap},
        {"endless download", "/endless", true, HTTPSocket::TooLargeError, cap},
        {"declared length above the cap", "/declared", true, HTTPSocket::TooLargeError, 0},
        {"drip page", "/drip", false, HTTPSocket::TimeoutError, 100},
        {"drip download", "/drip", true, HTTPSocket::TimeoutError, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.path() + "/out.bin";
        HTTPSocket socket;
        socket.setTimeout(400); // the drip's bytes come well inside this
        // Each byte of the drip starts the idle time-out again, so only this limit on the whole
        // transfer can end it. Both report TimeoutError.
        socket.setDeadline(1500);
        socket.setMaxPageSize(cap);
        socket.setMaxDownloadSize(cap);
        Recorded r;
        record(socket, r);
        PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        if (c.download)
            socket.Get(server.base() + c.path, GetFolderItem(path));
        else
            socket.Get(server.base() + c.path);
        // Waits longer than the 5000 ms checked next, so a transfer that ends late fails on its
        // time and still shows its error code.
        ASSERT_TRUE(pumpUntil([&] { return r.ended(); }, 20000));
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(r.error, c.code);
        EXPECT_FALSE(r.status.has_value());
        EXPECT_EQ(r.events, 1);
        // A transfer refused for its declared length may report no progress at all, and last()
        // must not be called on an empty list.
        const qint64 received = r.progress.isEmpty() ? 0 : r.progress.last();
        EXPECT_LE(received, c.mostReceived);
        if (c.code == HTTPSocket::TimeoutError) {
            EXPECT_GT(received, 0) << "the drip kept the idle time-out from firing";
        }
        if (c.download) {
            EXPECT_LE(QFileInfo(path).size(), c.mostReceived);
        }
        // A negative growth means that there is no figure to judge, so the memory limit is checked
        // only when there is one.
        if (memory.growth() >= 0) {
            EXPECT_LT(memory.growth(), 64 * 1024 * 1024);
        }
        // The rows share one path, so the file is removed to keep its size from being read in the
        // next case. If a download creates no file, QFileInfo gives size 0, which passes the check
        // above.
        QFile::remove(path);
    }
}
