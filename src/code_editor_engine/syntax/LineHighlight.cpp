#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/syntax/LevelScan.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/TextLine.h"
#include "src/code_editor_engine/util/MemoryWorker.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// Room for a long line's text or words, set aside on the memory worker ahead of need: taking
// that much at once costs in proportion to it where memory is watched over (as under the
// sanitizer), and the step that asks for it has no need of it yet.
template <class Store>
struct Room {
    std::mutex lock;
    std::condition_variable readyChanged;
    bool ready = false;
    Store store;

    // Nil when the worker cannot take it.
    static std::shared_ptr<Room> setAside(size_t count)
    {
        auto room = std::make_shared<Room>();
        const bool posted = MemoryWorker::post([room, count] {
            Store made;
            try {
                made.reserve(count);
            } catch (const std::bad_alloc &) {
                // It takes its room as it grows.
            }
            const std::lock_guard<std::mutex> hold(room->lock);
            room->store = std::move(made);
            room->ready = true;
            room->readyChanged.notify_all();
        });
        return posted ? room : nullptr;
    }
    // Waits for the room, and takes it if it holds at least `count`.
    void takeInto(Store &into, size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        readyChanged.wait(hold, [this] { return ready; });
        if (store.capacity() >= count && into.empty())
            into.swap(store);
    }
    // A room not taken goes as it came.
    static void letGo(std::shared_ptr<Room> &room)
    {
        if (room)
            MemoryWorker::letGo(std::move(room));
    }
};

// The symbols of a long line, searched on a thread of their own while the line is scanned and
// measured. The line's text is read whole by then and stays as it is until the search is done or
// stopped (the scan only puts a character after it); the definition's part is a copy. The search
// goes a window at a time, so that it stops soon when asked to.
class SymbolThread {
public:
    static constexpr int kWindow = 1 << 16;

    SymbolThread(HighlightDefinition::SymbolSearch search, const char32_t *text, int length)
    {
        thread = std::thread([this, search = std::move(search), text, length] { run(search, text, length); });
    }
    ~SymbolThread() { stop(); }
    SymbolThread(const SymbolThread &) = delete;
    SymbolThread &operator=(const SymbolThread &) = delete;
    // Stops the search after its window and waits for its thread: the text may change after it.
    void stop()
    {
        cancel();
        if (thread.joinable())
            thread.join();
    }
    // Asks the search to stop after its window, without waiting for it.
    void cancel() { cancelled.store(true, std::memory_order_relaxed); }
    // Whether the search is done, waiting for it at most `wait`; then symbols and failed hold what
    // it found.
    bool isDone(std::chrono::microseconds wait)
    {
        std::unique_lock<std::mutex> hold(lock);
        return doneChanged.wait_for(hold, wait, [this] { return done; });
    }
    std::shared_ptr<LineSymbolTable> symbols;
    bool failed = false; // a pattern did not compile

private:
    void run(const HighlightDefinition::SymbolSearch &search, const char32_t *text, int length)
    {
        std::shared_ptr<LineSymbolTable> found;
        bool failedHere = false;
        try {
            CodeRegEx scanner(search.pattern, search.options);
            const std::u32string_view view(text, size_t(length));
            int from = 0;
            for (int upTo = 0; !cancelled.load(std::memory_order_relaxed);) {
                upTo = upTo > INT_MAX - kWindow ? INT_MAX : upTo + kWindow;
                if (search.scanUpTo(scanner, view, upTo, from, found))
                    break;
            }
        } catch (const RegExException &) {
            failedHere = true;
        }
        const std::lock_guard<std::mutex> hold(lock);
        symbols = std::move(found);
        failed = failedHere;
        done = true;
        doneChanged.notify_all();
    }

    std::atomic<bool> cancelled{false};
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread thread; // last: it starts once the rest is made
};

// Lines at least this long have their words' room set aside ahead.
constexpr int kRoomAheadFrom = 1 << 16;
// Lines at least this long have their symbols searched beside the scan (SymbolThread), where the
// search takes some milliseconds.
constexpr int kSymbolsBesideFrom = 1 << 20;
// How far ahead of the scan's last segment its storage is backed with memory, and by how much
// more at a time (a stretch of the scan fills a few hundred kilobytes of it).
constexpr size_t kBackedLead = size_t(4) << 20;
constexpr size_t kBackedStep = size_t(1) << 20;

// The ASCII characters a word is made of: letters, digits and "_" (all others above ASCII too).
constexpr std::array<bool, 128> kWordCharacter = [] {
    std::array<bool, 128> word{};
    for (int c = 0; c < 128; ++c)
        word[size_t(c)] = c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return word;
}();

} // namespace

struct LineHighlightProgress::State {
    HighlightDefinition *definition = nullptr;
    std::shared_ptr<HighlightContext> previous;
    Color defaultColor;
    int length = 0; // the line's length when begun
    // The line's text in valid code points, read a stretch at a time, then closed by a carriage
    // return, so that a context running to the end of the line still splits out its last
    // character; its segment is taken off again at the end.
    std::u32string text;
    int read = 0;
    // Where a context may start among the characters read (blanks, other characters that are
    // no letter, digit or "_", the first of each run of those): each match makes at most two
    // segments, the gap before it and its own, so the scan's segments get room for that many
    // at the start and are not moved while it runs.
    size_t starts = 0;
    bool inWord = false;
    std::vector<int> lineEnds; // where the text read holds a line feed or a carriage return
    // A long line's room, while being set aside: for its text at the start, for the scan's
    // segments once half of it is read.
    std::shared_ptr<Room<std::u32string>> textRoom;
    std::shared_ptr<Room<std::vector<TextSegment>>> wordRoom;
    bool wordRoomAsked = false;
    bool textRoomMade = false;
    std::u32string offered; // storage offered for the text
    std::vector<TextSegment> offeredWords; // and for the words
    // A long line's new text and segments are backed with memory ahead of the writes, on the
    // memory worker, while the scan runs and for as long as `backing` holds: the segments'
    // storage at backedBlock up to backedTo bytes.
    std::shared_ptr<std::atomic<bool>> backing;
    const void *backedBlock = nullptr;
    size_t backedTo = 0;
    bool backSegments = false;
    std::shared_ptr<const std::atomic<bool>> backingWanted()
    {
        if (!backing)
            backing = std::make_shared<std::atomic<bool>>(true);
        return backing;
    }
    // Backs the storage at block (bytes long, used up to `used`) ahead of the writes into it.
    void backAhead(const void *block, size_t used, size_t bytes)
    {
        if (bytes < kBackedStep)
            return;
        if (block != backedBlock) {
            backedBlock = block;
            backedTo = 0;
        }
        const size_t want = std::min(bytes, used + kBackedLead);
        if (want <= backedTo || (want < bytes && want - backedTo < kBackedStep))
            return;
        MemoryWorker::backAhead(static_cast<const char *>(block) + backedTo, want - backedTo, backingWanted());
        backedTo = want;
    }
    void stopBacking()
    {
        if (backing)
            backing->store(false, std::memory_order_relaxed);
        backing.reset();
        backedBlock = nullptr;
        backedTo = 0;
    }
    ~State()
    {
        letSearchGo();
        stopBacking();
        if (offeredWords.capacity() > 0)
            MemoryWorker::letGo(std::move(offeredWords));
        Room<std::u32string>::letGo(textRoom);
        Room<std::vector<TextSegment>>::letGo(wordRoom);
    }

    std::unique_ptr<HighlightScan> scan;
    // A long line's symbols, searched beside the scan once its text is read (nil: searched here
    // after the scan).
    std::unique_ptr<SymbolThread> symbolThread;
    // A search still running is stopped on the letting-go thread, which then lets go of the text
    // it reads: an edit does not wait for it.
    void letSearchGo()
    {
        if (!symbolThread)
            return;
        if (symbolThread->isDone(std::chrono::microseconds(0))) {
            symbolThread.reset();
            return;
        }
        symbolThread->cancel();
        // The thread, second, goes first.
        MemoryWorker::letGo(std::make_pair(std::move(text), std::move(symbolThread)));
        text = std::u32string();
        symbolThread.reset();
    }
    bool failed = false; // a pattern did not compile
    // Once scanned: the segments and the end context, then the symbols found so far.
    std::vector<TextSegment> segments;
    std::shared_ptr<HighlightContext> end;
    bool scanned = false;
    int symbolsFrom = 0;
    int symbolsRead = 0; // how far the symbol search has looked
    std::shared_ptr<LineSymbolTable> symbols;
    std::vector<TextSegment> replaced; // the line's words before
    // A long line's new words get their widths a stretch at a time: whole chunks of them while
    // the scan makes them (while they are in the processor's caches), the rest once the symbols
    // are found (measuring). Those up to `measured` have them, with the widths of the whole
    // chunks among them (in the font settings named, set when measureSet); the words before are
    // looked at from `keptFrom` on.
    bool measuring = false;
    bool measureSet = false;
    size_t measured = 0;
    size_t keptFrom = 0;
    std::vector<double> chunkWidths;
    double chunkSum = 0;
    QString font;
    double size = 0;
    uint16_t fontId = MeasuredFont::kNone;
    bool invisible = false;
    WordWidthMemo memo{true};
};

LineHighlightProgress::LineHighlightProgress() : state(std::make_unique<State>()) {}
LineHighlightProgress::~LineHighlightProgress() = default;

std::vector<TextSegment> LineHighlightProgress::takeReplacedWords() { return std::move(state->replaced); }

void LineHighlightProgress::offerText(std::u32string storage) { state->offered = std::move(storage); }

void LineHighlightProgress::offerWords(std::vector<TextSegment> storage)
{
    storage.clear();
    state->offeredWords = std::move(storage);
}

std::u32string LineHighlightProgress::takeText()
{
    // A scan and a search of symbols read the text: they go with it (a text still read by a
    // search goes with the search).
    state->letSearchGo();
    state->scan.reset();
    return std::move(state->text);
}

std::vector<TextSegment> LineHighlightProgress::takeMadeWords()
{
    return std::move(state->scan ? state->scan->segments() : state->segments);
}

int LineHighlightProgress::position() const
{
    const State &s = *state;
    if (s.scanned)
        return std::min(s.symbolsRead, s.length);
    return s.scan ? s.scan->position() : s.read;
}

std::shared_ptr<HighlightContext> TextLine::Highlight(HighlightDefinition *definition, const GapBuffer &buffer,
                                                      const std::shared_ptr<HighlightContext> &previousContext,
                                                      Color defaultColor)
{
    const auto progress = BeginHighlight(definition, buffer, previousContext, defaultColor);
    ContinueHighlight(*progress, buffer, INT_MAX);
    return Context;
}

std::unique_ptr<LineHighlightProgress> TextLine::BeginHighlight(HighlightDefinition *definition,
                                                                const GapBuffer &,
                                                                const std::shared_ptr<HighlightContext> &previousContext,
                                                                Color defaultColor) const
{
    auto progress = std::make_unique<LineHighlightProgress>();
    LineHighlightProgress::State &s = *progress->state;
    s.definition = definition;
    s.previous = previousContext;
    s.defaultColor = defaultColor;
    s.length = length();
    return progress;
}

namespace {

// The segments a scan made, cut to the line's text: the carriage return that closed it taken off.
void cutToText(std::vector<TextSegment> &segments, int textLength)
{
    while (!segments.empty() && segments.back().offset >= textLength)
        segments.pop_back();
    if (!segments.empty() && segments.back().EndOffset() > textLength)
        segments.back().setLength(textLength - segments.back().offset);
}

} // namespace

bool TextLine::ContinueHighlight(LineHighlightProgress &progress, const GapBuffer &buffer, int stretch, Graphics *g,
                                 bool invisible)
{
    LineHighlightProgress::State &s = *progress.state;
    if (s.length != length()) {
        auto again = BeginHighlight(s.definition, buffer, s.previous, s.defaultColor);
        progress.state = std::move(again->state);
        return ContinueHighlight(progress, buffer, stretch, g, invisible);
    }
    auto ahead = [&](int from) { return from > INT_MAX - stretch ? INT_MAX : from + stretch; };
    // Whether the new words get their widths here, and the settings they get them in, begun
    // afresh when those changed.
    const bool measures = g && s.length > stretch && !bold && !italic;
    auto setUpMeasure = [&] {
        if (s.measureSet && s.font == g->TextFont() && s.size == g->TextSize() && s.invisible == invisible)
            return;
        s.measureSet = true;
        s.measured = 0;
        s.keptFrom = 0;
        s.chunkWidths.clear();
        s.chunkSum = 0;
        s.font = g->TextFont();
        s.size = g->TextSize();
        s.fontId = MeasuredFont::of(s.font, s.size);
        s.invisible = invisible;
        s.memo = WordWidthMemo(true);
    };
    // The widths of made[measured, to): those of the words now shown where those are the same,
    // else measured; the chunks' widths add up meanwhile, a chunk closed at its last word (or
    // at the last of made, once whole).
    auto measureUpTo = [&](std::vector<TextSegment> &made, size_t to, bool whole) {
        for (size_t i = s.measured; i < to; ++i) {
            TextSegment &w = made[i];
            size_t &j = s.keptFrom;
            while (j < words.size() && wordOffset(j) < w.offset)
                ++j;
            if (j >= words.size())
                break;
            const TextSegment &b = words[j];
            if (wordOffset(j) == w.offset && b.length() == w.length() && b.Type == w.Type && b.width >= 0 && b.bold == w.bold
                && b.italic == w.italic && b.underline == w.underline && b.measuredIn(s.fontId)) {
                w.width = b.width;
                w.measuredFont = b.measuredFont;
                w.advances = b.advances;
            }
        }
        // Measured (where not kept) a chunk's part at a time.
        for (size_t i = s.measured; i < to;) {
            const size_t end = std::min(to, (i / kChunkWords + 1) * kChunkWords);
            s.chunkSum += measureSegments(buffer, *g, invisible, s.memo, made, i, end);
            if (end % kChunkWords == 0 || (whole && end == made.size())) {
                s.chunkWidths.push_back(s.chunkSum);
                s.chunkSum = 0;
            }
            i = end;
        }
        s.measured = std::max(s.measured, to);
    };
    if (s.definition && s.length > 0 && !s.failed && !s.scanned) {
        try {
            if (!s.scan) {
                // Reading is quicker than scanning: two stretches a step, which keeps a reading
                // step no longer than a scanning one.
                if (!s.textRoomMade && s.offered.capacity() >= size_t(s.length) + 1) {
                    s.text.swap(s.offered);
                    s.text.clear();
                    s.textRoomMade = true;
                }
                // Only a large block goes to the memory worker: a string holds a few characters
                // in itself, so every line would post a job for nothing.
                if (s.offered.capacity() >= size_t(kRoomAheadFrom))
                    MemoryWorker::letGo(std::move(s.offered));
                s.offered = std::u32string();
                if (!s.textRoomMade) {
                    // A long line read in several steps has its text's room set aside first, a
                    // step ahead of reading.
                    if (s.length >= kRoomAheadFrom && s.length / 2 > stretch && !s.textRoom) {
                        // With room to grow: the same line read again after a key typed in it
                        // takes this room again (LineHighlighter keeps it for the next read).
                        s.textRoom = Room<std::u32string>::setAside(size_t(s.length) + 1 + size_t(s.length) / 8);
                        if (s.textRoom)
                            return false;
                    }
                    if (s.textRoom) {
                        s.textRoom->takeInto(s.text, size_t(s.length) + 1);
                        s.textRoom.reset();
                    }
                    s.text.reserve(size_t(s.length) + 1);
                    s.textRoomMade = true;
                    if (s.length >= kRoomAheadFrom)
                        MemoryWorker::backAhead(s.text.data(), (size_t(s.length) + 1) * sizeof(char32_t), s.backingWanted());
                }
                const int n = std::min(s.length - s.read, stretch > INT_MAX / 2 ? INT_MAX : 2 * stretch);
                std::u32string part = buffer.getText(offset + s.read, n);
                // The contexts, the block markers and the symbols all search valid code
                // points, as the QString form of the text gives them.
                CodeText::makeValid(part);
                // Counted in locals: the line ends' vector would otherwise make the compiler keep
                // both in memory at every character. Without branches on the character's kind,
                // which in code changes every few characters.
                size_t starts = s.starts;
                bool inWord = s.inWord;
                for (size_t i = 0; i < part.size(); ++i) {
                    const char32_t c = part[i];
                    const bool word = (c >= 0x80) | kWordCharacter[c & 0x7F];
                    starts += size_t(!(word & inWord));
                    inWord = word;
                    if (c == U'\n' || c == U'\r') [[unlikely]]
                        s.lineEnds.push_back(s.read + int(i));
                }
                s.starts = starts;
                s.inWord = inWord;
                s.text += part;
                s.read += n;
                if (s.read < s.length) {
                    // Half read, the line is likely to be read whole: the rest holds at most one
                    // start a character, and each start makes at most two segments. Storage
                    // offered that will likely do (the rest as the part read, and a little more)
                    // is room enough.
                    const size_t likely = 2 * (s.starts + s.starts * size_t(s.length - s.read) / size_t(s.read)) + 3;
                    if (!s.wordRoomAsked && s.length >= kRoomAheadFrom && s.read >= s.length / 2
                        && s.offeredWords.capacity() < likely + likely / 16) {
                        s.wordRoomAsked = true;
                        s.wordRoom = Room<std::vector<TextSegment>>::setAside(2 * (s.starts + size_t(s.length - s.read)) + 3);
                    }
                    return false;
                }
                // The text is read: a long line's symbols are searched beside the scan. The carriage
                // return put after the text stays inside the room reserved for it.
                if (s.length >= kSymbolsBesideFrom && s.length > stretch && !s.definition->symbolPattern().isEmpty()
                    && s.text.capacity() > s.text.size()) {
                    try {
                        s.symbolThread =
                            std::make_unique<SymbolThread>(s.definition->symbolSearch(), s.text.data(), s.length);
                    } catch (const std::system_error &) {
                        // No thread to be had: searched here after the scan.
                    }
                }
                s.lineEnds.push_back(int(s.text.size()));
                s.text.push_back(U'\r');
                s.scan = std::make_unique<HighlightScan>(*s.definition, s.text.data(), int(s.text.size()),
                                                         s.previous.get(), &s.lineEnds);
                const size_t room = 2 * s.starts + 3;
                std::vector<TextSegment> &found = s.scan->segments();
                found.clear(); // nothing is found before the first step
                // Storage offered was filled before: only new storage is backed ahead.
                s.backSegments = s.length >= kRoomAheadFrom && s.offeredWords.capacity() < room;
                if (s.offeredWords.capacity() >= room)
                    found.swap(s.offeredWords);
                else if (s.wordRoom)
                    s.wordRoom->takeInto(found, room);
                Room<std::vector<TextSegment>>::letGo(s.wordRoom);
                s.wordRoom.reset();
                if (s.offeredWords.capacity() > 0) {
                    MemoryWorker::letGo(std::move(s.offeredWords));
                    s.offeredWords = std::vector<TextSegment>();
                }
                // With room to grow, as the text's: the line made again after a key takes it again.
                if (found.capacity() < room)
                    found.reserve(s.length >= kRoomAheadFrom ? room + room / 8 : room);
                if (s.backSegments)
                    s.backAhead(found.data(), 0, found.capacity() * sizeof(TextSegment));
                if (s.length > stretch)
                    return false;
            }
            if (s.backSegments) {
                const std::vector<TextSegment> &found = s.scan->segments();
                s.backAhead(found.data(), found.size() * sizeof(TextSegment), found.capacity() * sizeof(TextSegment));
            }
            if (!s.scan->advance(ahead(s.scan->position()))) {
                if (measures) {
                    // The whole chunks made so far, short of the words that run into the
                    // carriage return closing the text: those are cut once the scan is done.
                    setUpMeasure();
                    std::vector<TextSegment> &found = s.scan->segments();
                    size_t safe = found.size();
                    while (safe > s.measured && found[safe - 1].EndOffset() > s.length)
                        --safe;
                    // As many as a stretch makes, more after settings changed: at most two a
                    // character.
                    safe = std::min(safe, s.measured + 2 * size_t(stretch));
                    const size_t to = safe / kChunkWords * kChunkWords;
                    if (to > s.measured)
                        measureUpTo(found, to, false);
                }
                return false;
            }
            s.stopBacking();
            s.segments = std::move(s.scan->segments());
            s.end = s.scan->endContext(s.previous);
            s.scan.reset();
            s.text.pop_back();
            s.scanned = true;
            if (s.length > stretch)
                return false;
        } catch (const RegExException &) {
            s.failed = true;
        }
    }
    if (s.scanned && !s.failed) {
        try {
            // A symbol that may run past what the search looked at holds its start back: the
            // search looks further each time all the same.
            if (!s.measuring && s.symbolThread) {
                // Waited for a little at a time: the events go on meanwhile.
                if (!s.symbolThread->isDone(std::chrono::milliseconds(1)))
                    return false;
                s.symbolsRead = s.length;
                s.symbols = std::move(s.symbolThread->symbols);
                s.failed = s.symbolThread->failed;
                s.symbolThread.reset();
            } else if (!s.measuring) {
                s.symbolsRead = ahead(std::max(s.symbolsRead, s.symbolsFrom));
                if (!s.definition->ScanSymbolsUpTo(s.text, s.symbolsRead, s.symbolsFrom, s.symbols))
                    return false;
            }
        } catch (const RegExException &) {
            s.failed = true;
        }
    }
    if (s.scanned && !s.failed && measures) {
        // The new words get their widths before they are put in. Those measured while the scan
        // ran end before the cut.
        if (!s.measuring)
            cutToText(s.segments, int(s.text.size()));
        s.measuring = true;
        setUpMeasure();
        std::vector<TextSegment> &made = s.segments;
        const size_t to = std::min(made.size(), s.measured + std::max<size_t>(kChunkWords, size_t(stretch) / 2));
        measureUpTo(made, to, true);
        if (to < made.size())
            return false;
    }
    // The words before keep their widths below (a short line's): their offsets are set where
    // they are. A long line's are only let go of.
    if (!s.measuring)
        settleOffsets();
    s.replaced.swap(words);
    words.clear();
    forgetShift();
    wordsRemade();
    splitting = false;
    LineSymbols = nullptr;
    highlighted = false;
    StartContext = s.previous;
    Context = nullptr;
    if (length() == 0)
        return true;
    if (!s.definition) {
        ParseLine(buffer, s.defaultColor);
        return true;
    }
    // A pattern that fails leaves the line split plainly.
    auto plain = [&] {
        words.clear();
        ParseLine(buffer, s.definition->DefaultColor());
        return true;
    };
    if (s.failed)
        return plain();
    try {
        std::vector<TextSegment> &segments = s.segments;
        if (!s.measuring)
            cutToText(segments, int(s.text.size()));
        const bool opens = s.definition->isBlockStart(s.text) != 0;
        const bool closes = s.definition->isBlockEnd(s.text);
        // The words measured before keep their widths: a long line is not measured again whole.
        if (!s.measuring)
            keepWidths(segments, s.replaced);
        words = std::move(segments);
        forgetShift();
        if (s.measuring && words.size() > kChunkWords) {
            // The running x positions come with the words.
            chunks = WordChunks();
            chunks.made = wordsMade;
            chunks.font = s.font;
            chunks.size = s.size;
            chunks.invisible = s.invisible;
            chunks.width = std::move(s.chunkWidths);
            for (size_t at = 0; at < words.size(); at += kChunkWords)
                chunks.first.push_back(at);
            chunks.chunked = words.size();
        }
        Context = s.end;
        isBlockStart = opens;
        isBlockEnd = closes;
        LineSymbols = s.symbols;
        highlighted = true;
        return true;
    } catch (const RegExException &) {
        return plain();
    }
}
