/*
 * Runs one HTTP GET at a time on Qt's network classes and reports its outcome through overridable
 * events that forward to callbacks. Starting a request builds a Transfer holding the reply, two
 * timers and the page body or output file; the reply's signals then feed it until it completes or
 * fails. Handlers destroy the Transfer before raising a final event, so the socket is already idle
 * when the listener runs and may start another request at once. Code that follows such a reset
 * must not touch the Transfer again.
 */
#include "platform/net/HTTPSocket.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

int gDefaultTimeout = 60000;
int gDefaultDeadline = 10 * 60 * 1000;
// What the network layer may hold of an answer that has not been read yet.
constexpr qint64 readBufferBytes = 256 * 1024;

// Errors that carry an HTTP answer (4xx and 5xx statuses): the answer is delivered, not an error.
bool isHttpStatusError(QNetworkReply::NetworkError e)
{
    // Both ranges are needed: 404 falls in the first, 500 in the second. Connection, TLS and proxy
    // errors lie outside them.
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

} // namespace

QString InternetHeaders::Value(const QString &name) const
{
    // With repeated header names the first line wins. An empty result can also mean a line whose
    // value is empty.
    for (const auto &line : lines_) {
        if (line.first.compare(name, Qt::CaseInsensitive) == 0)
            return line.second;
    }
    return QString();
}

// One transfer in flight. Its QObject context ties the reply's and the timer's signals to its
// lifetime: deleting the transfer disconnects everything, so a stopped transfer raises nothing.
struct HTTPSocket::Transfer {
    QObject context;
    QPointer<QNetworkReply> reply;
    QTimer idle;
    QTimer deadline;
    QString address;
    std::optional<FolderItem> file;
    std::unique_ptr<QFile> out;
    QByteArray body;
    qint64 received = 0;

    ~Transfer()
    {
        // The reply is null when the request was refused before sending. Disconnecting has to come
        // before abort, which emits finished and would otherwise run the handler on a transfer
        // being destroyed. deleteLater is used because this can run inside one of the reply's own
        // signals.
        if (reply) {
            QObject::disconnect(reply, nullptr, &context, nullptr);
            reply->abort();
            reply->deleteLater();
        }
        if (out)
            out->close();
    }
};

namespace {
// One access manager for all sockets of the user-interface thread.
QNetworkAccessManager &manager()
{
    // Created on first use and never deleted here, so it outlives every socket and its replies.
    static QNetworkAccessManager *m = [] {
        auto *created = new QNetworkAccessManager();
        created->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return created;
    }();
    return *m;
}
} // namespace

HTTPSocket::HTTPSocket() : timeout_(gDefaultTimeout), deadline_(gDefaultDeadline) {}

HTTPSocket::~HTTPSocket() = default;

int HTTPSocket::DefaultTimeout() { return gDefaultTimeout; }
void HTTPSocket::setDefaultTimeout(int milliseconds) { gDefaultTimeout = milliseconds; }
int HTTPSocket::DefaultDeadline() { return gDefaultDeadline; }
void HTTPSocket::setDefaultDeadline(int milliseconds) { gDefaultDeadline = milliseconds; }

// Also true while an early failure waits for the event loop; already false inside the completion
// and error events.
bool HTTPSocket::IsConnected() const { return transfer_ != nullptr; }

void HTTPSocket::Close() { transfer_.reset(); }

void HTTPSocket::Get(const QString &address) { start(address, nullptr); }

void HTTPSocket::Get(const QString &address, const FolderItem &file) { start(address, &file); }

void HTTPSocket::start(const QString &address, const FolderItem *file)
{
    // Drops the previous transfer with its timers, its open file and any early failure still
    // queued, so none of its events can reach the listener of the new one.
    Close();
    transfer_ = std::make_unique<Transfer>();
    Transfer *t = transfer_.get();
    t->address = address;

    // Failures found before anything is sent still arrive through the event loop.
    auto failSoon = [this, t](int code) {
        // The context object is the receiver, so Close or another Get before the event loop runs
        // cancels this error.
        QTimer::singleShot(0, &t->context, [this, code] {
            transfer_.reset();
            Event_Error(code);
        });
    };

    // The address is checked before the file is touched: a bad address leaves an existing file
    // with its contents.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failSoon(UnsupportedAddress);
        return;
    }
    if (file) {
        t->file = *file;
        if (!*file || file->IsVirtual() || file->Directory()) {
            failSoon(FileWriteError);
            return;
        }
        t->out = std::make_unique<QFile>(file->NativePath());
        if (!t->out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failSoon(FileWriteError);
            return;
        }
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    t->reply = manager().get(request);
    // Once this much is unread the reply stops taking more from the network, which keeps a large
    // download from piling up in memory.
    t->reply->setReadBufferSize(readBufferBytes);

    auto failNow = [this](int code) {
        // The reset destroys the Transfer that the calling handler is working on, so every caller
        // returns straight afterwards.
        transfer_.reset();
        Event_Error(code);
    };
    t->idle.setSingleShot(true);
    t->idle.setInterval(timeout_);
    QObject::connect(&t->idle, &QTimer::timeout, &t->context, [failNow] { failNow(TimeoutError); });
    t->idle.start();
    // Unlike the idle timer this one is never restarted. With the defaults, an answer that
    // trickles a byte every 50 seconds keeps the 60-second idle timer from firing but still ends
    // after 10 minutes.
    if (deadline_ > 0) {
        t->deadline.setSingleShot(true);
        t->deadline.setInterval(deadline_);
        QObject::connect(&t->deadline, &QTimer::timeout, &t->context, [failNow] { failNow(TimeoutError); });
        t->deadline.start();
    }

    // The most this answer may have: the page cap, or for a download its declared length (itself
    // no more than the download cap).
    auto limitOf = [this, t](qint64 declared) {
        // A page has the same cap whatever length it declares. A download declared as 1000 bytes
        // may have 1000; with no declared length (-1) it may have maxDownloadSize_.
        if (!t->out)
            return maxPageSize_;
        return declared >= 0 ? std::min(declared, maxDownloadSize_) : maxDownloadSize_;
    };
    QObject::connect(t->reply, &QNetworkReply::metaDataChanged, &t->context, [this, t, failNow] {
        const QVariant length = t->reply->header(QNetworkRequest::ContentLengthHeader);
        // Fails on the headers alone, before the body is read. A declared length equal to the
        // maximum passes.
        if (length.isValid() && length.toLongLong() > (t->out ? maxDownloadSize_ : maxPageSize_))
            failNow(TooLargeError);
    });

    QObject::connect(t->reply, &QNetworkReply::readyRead, &t->context, [this, t, failNow, limitOf] {
        const QVariant length = t->reply->header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        const QByteArray chunk = t->reply->readAll();
        if (chunk.isEmpty())
            return;
        // Restarts the idle countdown, so it measures the gap since the last data and not the
        // whole transfer.
        t->idle.start();
        // Tested before the chunk is stored, so bytes past the limit reach neither the file nor
        // the body.
        if (t->received + chunk.size() > limitOf(total)) {
            failNow(TooLargeError);
            return;
        }
        if (t->out) {
            if (t->out->write(chunk) != chunk.size()) {
                transfer_.reset();
                Event_Error(FileWriteError);
                return;
            }
        } else {
            t->body += chunk;
        }
        t->received += chunk.size();
        // Has to stay the last statement: the listener may call Close or Get, which destroys t.
        Event_ReceiveProgress(t->received, total, chunk);
    });

    QObject::connect(t->reply, &QNetworkReply::finished, &t->context, [this, t, failNow, limitOf] {
        const QNetworkReply::NetworkError error = t->reply->error();
        const QVariant statusAttribute = t->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A 404 has an error code but also a status, so it goes on as a complete answer. A refused
        // connection has no status and is reported with Qt's own error number.
        if (error != QNetworkReply::NoError && !(isHttpStatusError(error) && statusAttribute.isValid())) {
            transfer_.reset();
            Event_Error(int(error));
            return;
        }
        // Picks up bytes that readyRead has not consumed. They count towards the limit too: 900
        // received plus 200 here exceeds a declared 1000 and fails.
        const QByteArray rest = t->reply->readAll();
        const QVariant length = t->reply->header(QNetworkRequest::ContentLengthHeader);
        if (t->received + rest.size() > limitOf(length.isValid() ? length.toLongLong() : -1)) {
            failNow(TooLargeError);
            return;
        }
        if (t->out) {
            // QFile buffers its writes, so a full disk may show only at the flush. Checking it
            // here keeps such a download from being reported as complete.
            if ((!rest.isEmpty() && t->out->write(rest) != rest.size()) || !t->out->flush()) {
                transfer_.reset();
                Event_Error(FileWriteError);
                return;
            }
            // Closed before the event, so the listener can open or move the finished file.
            t->out->close();
        } else {
            t->body += rest;
        }
        InternetHeaders headers;
        for (const auto &pair : t->reply->rawHeaderPairs())
            headers.AppendHeader(QString::fromLatin1(pair.first), QString::fromLatin1(pair.second));
        const int status = statusAttribute.toInt();
        // What the event needs is taken out of the Transfer first, since the reset below destroys
        // it.
        const QString address = t->address;
        const std::optional<FolderItem> file = t->file;
        const QByteArray body = std::move(t->body);
        transfer_.reset();
        if (file)
            Event_DownloadComplete(address, status, headers, *file);
        else
            Event_PageReceived(address, status, headers, body);
    });
}

void HTTPSocket::Event_PageReceived(const QString &address, int status, const InternetHeaders &headers,
                                    const QByteArray &body)
{
    // An override that does not call this base version keeps the callback from running; the same
    // holds for the other events.
    if (onPageReceived)
        onPageReceived(address, status, headers, body);
}

void HTTPSocket::Event_DownloadComplete(const QString &address, int status, const InternetHeaders &headers,
                                        const FolderItem &file)
{
    if (onDownloadComplete)
        onDownloadComplete(address, status, headers, file);
}

void HTTPSocket::Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData)
{
    if (onReceiveProgress)
        onReceiveProgress(bytesReceived, totalBytes, newData);
}

void HTTPSocket::Event_Error(int code)
{
    if (onError)
        onError(code);
}
