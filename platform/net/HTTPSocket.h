#pragma once

#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// The header lines of an HTTP answer, in the order received. Names compare ignoring case.
class InternetHeaders {
public:
    void AppendHeader(const QString &name, const QString &value) { lines_.append({name, value}); }
    int Count() const { return int(lines_.size()); }
    QString Name(int index) const { return lines_.value(index).first; }
    QString Value(int index) const { return lines_.value(index).second; }
    // The value of the first line of that name; "" when none.
    QString Value(const QString &name) const;

private:
    QList<QPair<QString, QString>> lines_;
};

// An HTTP client socket: one asynchronous GET at a time, answered through events that arrive from
// the event loop (never from inside the call that started the transfer).
//
//     Get(address)        fetches into memory; PageReceived(address, status, headers, body)
//     Get(address, file)  writes the body into file (created or emptied first);
//                         DownloadComplete(address, status, headers, file)
//
// Any complete HTTP answer is a page or a download, whatever its status (a 404 page included); the
// caller judges the status. Error(code) reports a transfer that got no complete answer: the
// network's codes (those of QNetworkReply: 1 connection refused, 2 closed by the server, 3 host
// not found, 6 TLS handshake failed, ...), TimeoutError when nothing arrived for Timeout
// milliseconds or the whole transfer took longer than Deadline milliseconds, TooLargeError when a
// page grows past MaxPageSize bytes or a download past its declared length or MaxDownloadSize
// bytes (a declared length above the maximum fails at once), UnsupportedAddress for an address that is not http or https, FileWriteError when
// the download's file cannot be written. ReceiveProgress(bytesReceived, totalBytes, newData) comes
// with every chunk of every transfer; totalBytes is -1 when the server gave no length.
// A download goes to its file as it arrives: neither the socket nor the network layer keeps more
// than a small buffer of it in memory.
//
// Redirections are not followed: a 3xx answer arrives as it is, with its Location header. TLS
// certificates are always verified; a failed verification is an error. Close stops the transfer
// in progress without any further event; a download's partly written file stays.
class HTTPSocket {
public:
    enum {
        TimeoutError = 4,
        UnsupportedAddress = 301,
        FileWriteError = 1001,
        TooLargeError = 1002,
    };

    HTTPSocket();
    virtual ~HTTPSocket();
    HTTPSocket(const HTTPSocket &) = delete;
    HTTPSocket &operator=(const HTTPSocket &) = delete;

    // A new Get stops the transfer in progress first (as Close does).
    void Get(const QString &address);
    void Get(const QString &address, const FolderItem &file);
    void Close();
    // A transfer is in progress.
    bool IsConnected() const;

    // Milliseconds without any data before the transfer fails with TimeoutError.
    int Timeout() const { return timeout_; }
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }
    // The Timeout of sockets made from now on (60 seconds unless changed).
    static int DefaultTimeout();
    static void setDefaultTimeout(int milliseconds);

    // Milliseconds from Get to the end of the transfer, however steadily data comes, before it
    // fails with TimeoutError (10 minutes unless changed; 0: no deadline).
    int Deadline() const { return deadline_; }
    void setDeadline(int milliseconds) { deadline_ = milliseconds; }
    static int DefaultDeadline();
    static void setDefaultDeadline(int milliseconds);

    // Bytes a page fetched into memory may have (16 MB unless changed).
    qint64 MaxPageSize() const { return maxPageSize_; }
    void setMaxPageSize(qint64 bytes) { maxPageSize_ = bytes; }
    // Bytes a download may have when its length is declared and when it is not (4 GB unless changed).
    qint64 MaxDownloadSize() const { return maxDownloadSize_; }
    void setMaxDownloadSize(qint64 bytes) { maxDownloadSize_ = bytes; }

    virtual void Event_PageReceived(const QString &address, int status, const InternetHeaders &headers,
                                    const QByteArray &body);
    virtual void Event_DownloadComplete(const QString &address, int status, const InternetHeaders &headers,
                                        const FolderItem &file);
    virtual void Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData);
    virtual void Event_Error(int code);

    std::function<void(const QString &, int, const InternetHeaders &, const QByteArray &)> onPageReceived;
    std::function<void(const QString &, int, const InternetHeaders &, const FolderItem &)> onDownloadComplete;
    std::function<void(qint64, qint64, const QByteArray &)> onReceiveProgress;
    std::function<void(int)> onError;

private:
    struct Transfer;
    void start(const QString &address, const FolderItem *file);

    std::unique_ptr<Transfer> transfer_;
    int timeout_;
    int deadline_;
    qint64 maxPageSize_ = 16 * 1024 * 1024;
    qint64 maxDownloadSize_ = qint64(4) * 1024 * 1024 * 1024;
};
