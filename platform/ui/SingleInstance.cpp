/*
 * Passes file paths from a later launch to the running instance over a local socket. The running
 * side calls listen(), and accept() gathers each connection's bytes until the sender disconnects,
 * which marks the end of the message. decode() then filters the paths before onFiles gets them.
 * The sending side uses send(), which writes what encode() builds and disconnects.
 */
#include "platform/ui/SingleInstance.h"

#include "platform/files/NativeName.h"
#include "platform/ui/EventGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {
// decode() compares the whole first line with this, so sender and receiver must hold the same
// text.
const QByteArray Header = QByteArrayLiteral("ORVELLA-OPEN 1");
}

SingleInstance::SingleInstance(QString serverName)
{
    // Qt's runtime location is used when XDG_RUNTIME_DIR is unset or names a folder that does not
    // exist.
    if (!QDir::isAbsolutePath(serverName)) {
        QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        serverName = folder + QLatin1Char('/') + serverName;
    }
    serverName_ = serverName;
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

QString SingleInstance::defaultServerName()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("orvella");
    // A slash would make the name a path with folders: "a/b" becomes "a_b.instance".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".instance");
}

bool SingleInstance::listen()
{
    // Without this check a second call would reach its own server through the probe and return
    // false.
    if (server_ && server_->isListening())
        return true;
    // Ask first: listening with access options replaces a socket file that is in use.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName_);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    // Nobody answers: anything left at the path is from an instance that ended without removing it.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { accept(); });
    if (server_->listen(serverName_))
        return true;
    // Dropping the failed server lets a later listen() start afresh.
    server_.reset();
    return false;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

bool SingleInstance::send(const QStringList &paths, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encode(paths));
    // The wait can return false when nothing is left to write, so an empty write queue counts as
    // success too.
    bool ok = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return ok;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // Both handlers share the buffer, as a message may arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > MaxMessageBytes) {
                // Emptied before the abort, so that the disconnected handler finds no header and
                // drops the message.
                buffer->clear();
                socket->abort();
            }
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, buffer] {
            // Picks up bytes that no readyRead has delivered yet, hence the second size check
            // below.
            buffer->append(socket->readAll());
            socket->deleteLater();
            if (buffer->size() > MaxMessageBytes)
                return;
            const QStringList paths = decode(*buffer);
            if (!paths.isEmpty() && onFiles)
                runGuarded([&] { onFiles(paths); });
        });
    }
}

QByteArray SingleInstance::encode(const QStringList &paths)
{
    QByteArray message = Header + '\n';
    // Percent-encoding writes a line feed in a name as %0A, so a bare one only ever ends a line;
    // "/a b" is sent as "/a%20b".
    for (const QString &p : paths)
        message += NativeName::encode(p).toPercentEncoding("/") + '\n';
    return message;
}

QStringList SingleInstance::decode(const QByteArray &message)
{
    QStringList paths;
    if (message.size() > MaxMessageBytes)
        return paths;
    const QList<QByteArray> lines = message.split('\n');
    if (lines.isEmpty() || lines.first() != Header)
        return paths;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The line feed after the last path leaves an empty entry at the end of the split.
        if (lines[i].isEmpty())
            continue;
        const QString path = NativeName::decode(QByteArray::fromPercentEncoding(lines[i]));
        if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
            continue;
        // Checked after decoding, because an encoded control character such as %0A looks harmless
        // in the raw line.
        bool control = false;
        for (QChar c : path)
            if (c.unicode() < 32 || c.unicode() == 127)
                control = true;
        if (control)
            continue;
        paths.append(QDir::cleanPath(path));
    }
    return paths;
}
