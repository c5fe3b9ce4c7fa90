/*
 * Writes markup strictly forward: each start needs its matching end, which empty and textElement
 * supply themselves. Pieces are written into separate streams without a declaration, and their
 * bytes are appended afterwards.
 */
#include "src/interchange/XmlStream.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

XmlStream::XmlStream(const char *rootName, Attributes attributes)
{
    start(rootName, attributes);
}

void XmlStream::start(const char *name, Attributes attributes)
{
    writer_.startElement(name);
    for (const auto &[key, value] : attributes)
        writer_.attribute(key, value);
}

void XmlStream::empty(const char *name, Attributes attributes)
{
    start(name, attributes);
    end();
}

void XmlStream::textElement(const char *name, const QString &text, Attributes attributes)
{
    start(name, attributes);
    writer_.text(text);
    end();
}

QByteArray XmlStream::piece(const std::function<void(XmlStream &)> &write)
{
    XmlStream x;
    write(x);
    return x.take();
}

void XmlStream::inParallel(int count, const std::function<void(XmlStream &, int)> &write)
{
    // A few threads are enough: each item is written in a fraction of a millisecond, and the
    // part's compression after it runs on one.
    constexpr unsigned kMostThreads = 6;
    std::vector<QByteArray> pieces(size_t(std::max(count, 0)));
    // The shared counter gives each index to exactly one thread, which fills only that slot, so
    // pieces needs no lock.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            XmlStream piece;
            write(piece, i);
            pieces[size_t(i)] = piece.take();
        }
    };
    // The calling thread works too, so 8 cores and 3 items give min(8, 6, 3) = 3 threads, two of
    // them helpers. An unknown core count is reported as 0 and taken as 1.
    const unsigned threads = std::min({std::max(std::thread::hardware_concurrency(), 1u), kMostThreads, unsigned(std::max(count, 1))});
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    for (const QByteArray &piece : pieces)
        writer_.append(piece);
}
