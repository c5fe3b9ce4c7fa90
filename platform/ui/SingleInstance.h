#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

// One running instance per user: the first launch listens on a local socket, a later launch hands
// it the files it was given and exits.
//
// The message is a header line and one percent-encoded UTF-8 path per line. What arrives is
// checked before anything is opened: at most MaxMessageBytes are read, a message without the
// header is dropped, and only absolute paths without control characters are kept (cleaned of
// "." and ".." parts).
class SingleInstance {
public:
    static constexpr qint64 MaxMessageBytes = 1 << 20;

    // serverName: an absolute socket path, or a plain name placed in the user's runtime folder.
    explicit SingleInstance(QString serverName = defaultServerName());
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // "<XDG_RUNTIME_DIR>/<application name>.instance" (the runtime folder is the user's own).
    static QString defaultServerName();
    QString serverName() const { return serverName_; }

    // Becomes the running instance: true when listening, false when another instance answers on
    // the socket (a socket left by an instance that died is removed and taken over).
    bool listen();
    bool isListening() const;
    // Hands paths to the running instance; true when the message was delivered to the socket.
    bool send(const QStringList &paths, int timeoutMs = 3000) const;

    // Called on the user-interface thread with the checked paths of each message.
    std::function<void(const QStringList &)> onFiles;

    static QByteArray encode(const QStringList &paths);
    static QStringList decode(const QByteArray &message);

private:
    void accept();

    QString serverName_;
    std::unique_ptr<QLocalServer> server_;
};
