#pragma once

// A small HTTP server on 127.0.0.1 for tests: each path answers with a fixed status, headers and
// body; an answer can also stall (send nothing) or send only part of its body and then hang, so
// time-outs and cancels can be shown. Every request's path is recorded.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "tests/support/PeakMemory.h"

#include <QFile>

#include <algorithm>

#include <functional>

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool stall = false;  // accept the request and never answer
        int sendOnly = -1;   // >= 0: send the headers (with the full length) and this many body bytes, then hang
        // > 0: after the headers, send this many bytes (of 'x') every streamInterval milliseconds
        // (0: as fast as the client takes them) until the client goes; the body above is unused.
        int streamChunk = 0;
        int streamInterval = 0;
        qint64 declaredLength = -1; // the Content-Length of a streamed answer; < 0: none
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
                    buffer->clear();
                    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
                    requests_.append(path);
                    answer(socket, answers_.value(path, Answer{404, "not here", {}, false, -1}));
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    void set(const QString &path, const Answer &answer) { answers_.insert(path, answer); }
    const QStringList &requests() const { return requests_; }
    int requestsFor(const QString &path) const { return int(requests_.count(path)); }

private:
    static void answer(QTcpSocket *socket, const Answer &a)
    {
        if (a.stall)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\n";
        if (a.streamChunk <= 0)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        else if (a.declaredLength >= 0)
            head += "Content-Length: " + QByteArray::number(a.declaredLength) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto &h : a.headers)
            head += h.first + ": " + h.second + "\r\n";
        head += "\r\n";
        socket->write(head);
        if (a.streamChunk > 0) {
            // The timer belongs to the socket: it stops when the client has gone.
            auto *timer = new QTimer(socket);
            const QByteArray chunk(a.streamChunk, 'x');
            QObject::connect(timer, &QTimer::timeout, socket, [socket, chunk] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
                    socket->write(chunk);
            });
            timer->start(std::max(a.streamInterval, 1));
            return;
        }
        if (a.sendOnly >= 0) {
            socket->write(a.body.left(a.sendOnly));
            socket->flush();
            return;
        }
        socket->write(a.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QStringList requests_;
};

// Runs the event loop until done() holds or about ten seconds pass (a safety net against a hang,
// not a timing check); returns done().
inline bool pumpUntil(const std::function<bool()> &done, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

