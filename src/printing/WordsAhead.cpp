#include "src/printing/WordsAhead.h"

#include "src/printing/WordTables.h"

#include <QHash>

#include <map>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A part holds the paragraphs of one style up to about this many characters: a few milliseconds'
// work, which is the longest a print or a closing document waits for a thread to stop.
constexpr qsizetype kPartCharacters = qsizetype(1) << 16;

// The threads run below the interface thread and the print's own (a niceness of 0), and a key
// typed meanwhile takes its core from them. Not the lowest: beside a machine's other work the
// threads still get some time, where at the lowest they would wait until it is over.
constexpr int kNiceness = 10;

// The WordsAhead objects at hand that have not measured all their parts, and the styles of those
// that have, each with the number of them that has it.
struct MeasuredStyles {
    std::mutex mutex;
    int unfinished = 0;
    std::map<QString, int> styles;
};

MeasuredStyles &measuredStyles()
{
    static auto *measured = new MeasuredStyles;
    return *measured;
}

} // namespace

bool wordsMeasuredAhead(const FontStyle &style)
{
    MeasuredStyles &measured = measuredStyles();
    const std::lock_guard lock(measured.mutex);
    return measured.unfinished == 0 && measured.styles.count(style.key()) > 0;
}

WordsAhead::WordsAhead(const QList<Run> &runs, int threads) : runs_(runs)
{
    // Nothing to measure: done, with no style measured.
    if (threads <= 0 || runs_.isEmpty()) {
        finished_ = true;
        return;
    }
    {
        MeasuredStyles &measured = measuredStyles();
        const std::lock_guard lock(measured.mutex);
        ++measured.unfinished;
    }
    for (int t = 0; t < threads; ++t)
        threads_.emplace_back([this, t] { work(t == 0); });
}

void WordsAhead::cutIntoParts()
{
    // The paragraphs of each style in the text's order, a part of each style filled at a time.
    QHash<QString, int> styleOf;
    std::vector<int> filling;
    for (const Run &run : std::as_const(runs_)) {
        if (run.text.isEmpty() || stop_.load(std::memory_order_relaxed))
            continue;
        const QString key = run.style.key();
        auto found = styleOf.find(key);
        if (found == styleOf.end()) {
            found = styleOf.insert(key, int(styles_.size()));
            styles_.append(run.style);
            filling.push_back(-1);
        }
        const int style = found.value();
        const QStringView text(run.text);
        for (qsizetype from = 0; from < text.size();) {
            qsizetype to = from;
            while (to < text.size() && text[to] != QChar(13) && text[to] != QChar(10))
                ++to;
            if (to > from) {
                int &part = filling[std::size_t(style)];
                if (part < 0) {
                    part = int(parts_.size());
                    parts_.push_back({style, {}, 0});
                }
                Part &filled = parts_[std::size_t(part)];
                filled.paragraphs.push_back(text.mid(from, to - from));
                filled.characters += to - from;
                if (filled.characters >= kPartCharacters)
                    part = -1;
            }
            from = to + 1;
        }
    }
}

WordsAhead::~WordsAhead()
{
    stop_.store(true);
    wait();
    MeasuredStyles &measured = measuredStyles();
    const std::lock_guard lock(measured.mutex);
    if (!finished_) {
        --measured.unfinished;
        return;
    }
    for (const FontStyle &style : std::as_const(styles_)) {
        const auto found = measured.styles.find(style.key());
        if (found != measured.styles.end() && --found->second == 0)
            measured.styles.erase(found);
    }
}

void WordsAhead::finished()
{
    MeasuredStyles &measured = measuredStyles();
    const std::lock_guard lock(measured.mutex);
    finished_ = true;
    --measured.unfinished;
    for (const FontStyle &style : std::as_const(styles_))
        ++measured.styles[style.key()];
}

void WordsAhead::wait()
{
    for (std::thread &t : threads_) {
        if (t.joinable())
            t.join();
    }
}

void WordsAhead::work(bool cuts)
{
    setpriority(PRIO_PROCESS, id_t(gettid()), kNiceness);
    // One thread cuts the text into parts while the others wait: the interface thread that made
    // this object only hands the runs over.
    if (cuts) {
        cutIntoParts();
        partsReady_.store(true);
        partsReady_.notify_all();
        if (parts_.empty() && !stop_.load())
            finished();
    } else {
        partsReady_.wait(false);
    }
    const int count = int(parts_.size());
    for (int k = next_.fetch_add(1); k < count; k = next_.fetch_add(1)) {
        if (stop_.load(std::memory_order_relaxed) || printUnderWay())
            return;
        const Part &part = parts_[std::size_t(k)];
        const FontStyle &style = styles_[part.style];
        setUpFonts({style});
        measureAhead(measuringContext(style), part.paragraphs, false);
        if (measured_.fetch_add(1) + 1 == count)
            finished();
    }
}
