#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Once a reader has waited on the FIFO for graceMs, opens it for writing and closes it again, so
// that the reader sees its end: a launch that opened it ends late, and the test fails on the
// time, rather than waiting for ever.
class FifoRelease {
public:
    FifoRelease(const QString &path, int graceMs) : path_(QFile::encodeName(path)), graceMs_(graceMs) {}
    ~FifoRelease()
    {
        stop_ = true;
        thread_.join();
    }
    // Whether a reader had the FIFO open once the grace ran out (and was let go).
    bool released() const { return released_; }

private:
    void run()
    {
        QElapsedTimer clock;
        clock.start();
        while (!stop_) {
            if (clock.elapsed() > graceMs_) {
                // Succeeds only while a reader has it open.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray path_;
    int graceMs_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread thread_{[this] { run(); }};
};
