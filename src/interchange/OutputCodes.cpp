/*
 * Expands insert codes in styled text and cuts out other markup codes, keeping the character
 * styles around them. A scan of the text's '<'s (findCodes) tells which kinds of code are there,
 * and so which work is run at all. Expansion and removal then read the old text from front to back
 * with a RunReader and copy what stays into a RunBuilder, asking a yield function between codes
 * whether to go on. A step's result replaces its input once the step has finished. Expansion comes
 * before removal, since removeInsertCodes deletes the insert codes still there.
 */
#include "src/interchange/OutputCodes.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/OutputYield.h"
#include "src/interchange/SectionOutput.h"

#include "platform/ui/Application.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

namespace Interchange {

namespace codes {

namespace {

// Only the 26 capitals change, by 32: 'N' (78) becomes 'n' (110). Other units come back as they
// are, and one unit gives one unit, so positions in a folded text match the original.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Whether needle stands at haystack[at], ASCII letters in either case.
bool codeAt(QStringView haystack, qsizetype at, const QString &needle)
{
    // A needle that would run past the end is no match, so callers may pass a window cut short by
    // the end of the text.
    if (at < 0 || at + needle.size() > haystack.size())
        return false;
    const char16_t *h = reinterpret_cast<const char16_t *>(haystack.constData()) + at;
    const char16_t *n = reinterpret_cast<const char16_t *>(needle.constData());
    for (qsizetype k = 0; k < needle.size(); ++k)
        if (foldAscii(h[k]) != foldAscii(n[k]))
            return false;
    return true;
}

// Builds a styled text from pieces, joining a piece to the last run when their styles agree, so
// that cutting codes out of one run leaves one run.
class RunBuilder {
public:
    // An empty piece is dropped, so two codes that touch leave no empty run between them.
    void append(const StyleRun &style, const QString &text)
    {
        if (text.isEmpty())
            return;
        if (!runs_.empty() && runs_.back().sameStyle(style)) {
            runs_.back().Text += text;
        } else {
            // The run is copied for its style; its own text then gives way to the piece.
            runs_.push_back(style);
            runs_.back().Text = text;
        }
        length_ += text.size();
    }
    qint64 length() const { return length_; }
    StyledText take()
    {
        // Hands over the runs and empties the builder, which would start again from nothing.
        StyledText out;
        for (const StyleRun &run : runs_)
            out.AppendStyleRun(run);
        runs_.clear();
        length_ = 0;
        return out;
    }

private:
    std::vector<StyleRun> runs_;
    qint64 length_ = 0;
};

// Walks the runs of one styled text forwards, copying ranges of it into a builder. Ranges asked
// for must not go backwards.
class RunReader {
public:
    explicit RunReader(const StyledText &source) : source_(source) {}

    // Copies the characters from "from" up to but not including "to", one piece for each run they
    // touch. With runs "ab" (0 to 2) and "cde" (2 to 5), copy(out, 1, 4) appends "b", moves from
    // to 2 and appends "cd". run_ stays on the run last read, so a walk over the whole text does
    // not start again at the first run for every range.
    void copy(RunBuilder &out, int from, int to)
    {
        const int count = source_.StyleRunCount();
        while (from < to && run_ < count) {
            const StyledText::Range range = source_.StyleRunRange(run_);
            if (range.EndPos() <= from) {
                ++run_;
                continue;
            }
            const int end = std::min(to, range.EndPos());
            const StyleRun &run = source_.StyleRun(run_);
            out.append(run, run.Text.mid(from - range.StartPos, end - from));
            from = end;
        }
    }

    // The style of the character at position (the last run's at the end).
    StyleRun styleAt(int position)
    {
        // Moves run_ forward as copy does, so the position asked for must not lie before a range
        // already read.
        const int count = source_.StyleRunCount();
        while (run_ + 1 < count && source_.StyleRunRange(run_).EndPos() <= position)
            ++run_;
        if (count == 0)
            return StyleRun();
        StyleRun style = source_.StyleRun(run_);
        style.Text.clear();
        return style;
    }

private:
    // Held by reference: the source text must outlive the reader.
    const StyledText &source_;
    int run_ = 0;
};

// How the walk through one text ended. After Done the text around it goes on expanding; after
// Unfinished or Capped each text around it copies its rest with the codes unexpanded; Closed
// leaves at once, since the output is thrown away.
enum class FrameEnd { Done, Unfinished, Capped, Closed };

const QString kInsert = QStringLiteral("<insert ");

// Works by recursion: frame walks one text and calls itself for a section put in, and all depths
// write to the one out, so the characters land in reading order. used is shared in the same way,
// which makes the budget hold for the whole expansion and not for one section.
struct Expander {
    const SectionLookup &lookup;
    const Yield &yield;
    qint64 budget;
    qint64 used = 0;
    std::vector<int> chain; // the sections being expanded around the current position
    RunBuilder out;

    FrameEnd frame(const StyledText &source)
    {
        const QString text = source.Text();
        RunReader reader(source);
        int pos = 0;
        for (;;) {
            const qsizetype open = findCode(text, kInsert, pos);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(u'>', open + kInsert.size());
            if (close < 0) {
                // The opening and everything after it go out as plain text, and the texts around
                // this one stop expanding as well.
                reader.copy(out, pos, int(text.size()));
                return FrameEnd::Unfinished;
            }
            reader.copy(out, pos, int(open));
            // pos passes the code before the name is looked up, so the code is gone from the
            // output whatever the lookup gives.
            pos = int(close) + 1;
            // For "<insert Intro>" at 0 the opening is 8 units long and close is 13, so the name
            // is the 5 units from 8: "Intro".
            const QString name = text.mid(open + kInsert.size(), close - open - kInsert.size());
            int index = 0;
            const StyledText *inserted = lookup(name, index);
            // A code costs 1, plus the length of the text it puts in. With a budget of 10 and a
            // section of 8 plain characters, the first insert brings used to 9; the second would
            // bring it to 18 and is refused before any of its text is copied.
            used += 1;
            // chain holds the sections open around this point, not all those seen so far. One
            // section inserted twice side by side is expanded twice, while A inserting B inserting
            // A stops at the second A. This also keeps the recursion no deeper than the number of
            // sections.
            const bool onChain = std::find(chain.begin(), chain.end(), index) != chain.end();
            if (inserted && !onChain) {
                used += inserted->Length();
                if (used > budget) {
                    reader.copy(out, pos, int(text.size()));
                    return FrameEnd::Capped;
                }
                chain.push_back(index);
                const FrameEnd inner = frame(*inserted);
                chain.pop_back();
                if (inner == FrameEnd::Closed)
                    return inner;
                // The inner text has ended the expansion, so the rest of this one goes out as it
                // stands, and the caller one level up does the same.
                if (inner != FrameEnd::Done) {
                    reader.copy(out, pos, int(text.size()));
                    return inner;
                }
            }
            // An empty yield means that nothing can stop the work. The rest is not copied on
            // Closed, because expandInserts then gives back the source and not out.
            if (yield && !yield())
                return FrameEnd::Closed;
        }
        reader.copy(out, pos, int(text.size()));
        return FrameEnd::Done;
    }
};

} // namespace

qsizetype findCode(const QString &haystack, const QString &needle, qsizetype from)
{
    // An empty needle matches at from itself, the end of the text included. Handling it here also
    // keeps n[0] below within the needle.
    if (needle.isEmpty())
        return from <= haystack.size() ? from : -1;
    const char16_t *h = reinterpret_cast<const char16_t *>(haystack.constData());
    const char16_t *n = reinterpret_cast<const char16_t *>(needle.constData());
    const qsizetype hs = haystack.size();
    const qsizetype ns = needle.size();
    const char16_t first = foldAscii(n[0]);
    // A first character such as '<' has one form, so indexOf can jump from one to the next; a
    // letter may stand in either case and is compared unit by unit.
    const bool firstIsLetter = first >= u'a' && first <= u'z';
    for (qsizetype i = std::max<qsizetype>(from, 0); i + ns <= hs; ++i) {
        if (!firstIsLetter) {
            i = haystack.indexOf(QChar(first), i);
            // The next first character may stand so near the end that the needle no longer fits;
            // no later one could fit either.
            if (i < 0 || i + ns > hs)
                return -1;
        } else if (foldAscii(h[i]) != first) {
            continue;
        }
        if (codeAt(haystack, i, needle))
            return i;
    }
    return -1;
}

Expansion expandInserts(const StyledText &source, const SectionLookup &lookup, const Yield &yield, qint64 budget)
{
    Expander expander{lookup, yield, budget};
    const FrameEnd end = expander.frame(source);
    Expansion result;
    if (end == FrameEnd::Closed) {
        result.result = ExpandResult::WindowClosed;
        result.text = source;
        return result;
    }
    // An expansion ended by an opening with no ">" counts as Complete; only the cap is told apart.
    result.result = end == FrameEnd::Capped ? ExpandResult::Capped : ExpandResult::Complete;
    result.text = expander.out.take();
    return result;
}

StyledText removeClosedCodes(const StyledText &source, const QString &opening, const Yield &yield, bool *stopped)
{
    const QString text = source.Text();
    // Without a match the source itself is returned, its runs not rebuilt.
    qsizetype open = findCode(text, opening, 0);
    if (open < 0)
        return source;
    RunBuilder out;
    RunReader reader(source);
    int pos = 0;
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open + opening.size());
        if (close < 0)
            break; // no ">" after this opening, so none after any later one either
        // In "a<link x>b" the code opens at 1 and closes at 8: "a" is copied, pos becomes 9, and
        // the copy after the loop adds "b".
        reader.copy(out, pos, int(open));
        pos = int(close) + 1;
        if (yield && !yield()) {
            *stopped = true;
            // The part built so far is dropped. stopped is written on this path alone, so the
            // caller must set it to false beforehand.
            return source;
        }
        open = findCode(text, opening, pos);
    }
    reader.copy(out, pos, int(text.size()));
    return out.take();
}

StyledText replaceFixedCode(const StyledText &source, const QString &code, const QString &replacement,
                            const Yield &yield, bool *stopped)
{
    const QString text = source.Text();
    qsizetype found = findCode(text, code, 0);
    if (found < 0)
        return source;
    RunBuilder out;
    RunReader reader(source);
    int pos = 0;
    while (found >= 0) {
        reader.copy(out, pos, int(found));
        if (!replacement.isEmpty())
            out.append(reader.styleAt(int(found)), replacement);
        // The search goes on in the original text behind the code, so a replacement is not itself
        // searched.
        pos = int(found + code.size());
        if (yield && !yield()) {
            *stopped = true;
            return source;
        }
        found = findCode(text, code, pos);
    }
    reader.copy(out, pos, int(text.size()));
    return out.take();
}

} // namespace codes

namespace {

const QString kInsertCode = QStringLiteral("<insert ");
// Texts of at least this many units in all are looked through for codes on several threads.
constexpr qint64 kUnitsPerThread = 256 * 1024;
// Longer than every code looked for before a removal or an expansion.
constexpr qsizetype kLongestCode = 16;

// Calls visit with each "<" of the runs' text (of the runs firstRun .. lastRun - 1 when given) and the characters after it, kLongestCode in all
// where the text has them, across run ends; the whole text is never joined.
template <class Visit>
void forEachOpening(const StyledText &text, int firstRun, int lastRun, Visit &&visit)
{
    // The count of the whole text, not lastRun: a window may read on into runs of the next piece.
    // A code split between two pieces is so found by the piece that holds its '<'.
    const int n = text.StyleRunCount();
    char16_t across[kLongestCode];
    for (int r = firstRun; r < lastRun; ++r) {
        const QString &t = text.StyleRun(r).Text;
        for (qsizetype i = t.indexOf(u'<'); i >= 0; i = t.indexOf(u'<', i + 1)) {
            if (i + kLongestCode <= t.size()) {
                visit(QStringView(t).mid(i, kLongestCode));
                continue;
            }
            // Near the run's end: the window goes on into the runs after it.
            qsizetype size = t.size() - i;
            // The buffer is filled anew for each such window, so visit must not keep the view it
            // is given.
            std::copy_n(reinterpret_cast<const char16_t *>(t.constData()) + i, size, across);
            for (int k = r + 1; k < n && size < kLongestCode; ++k) {
                const QStringView next = QStringView(text.StyleRun(k).Text).left(kLongestCode - size);
                std::copy_n(next.utf16(), next.size(), across + size);
                size += next.size();
            }
            visit(QStringView(across, size));
        }
    }
}

template <class Visit>
void forEachOpening(const StyledText &text, Visit &&visit)
{
    forEachOpening(text, 0, text.StyleRunCount(), visit);
}

bool holdsCode(const StyledText &text, const QString &code)
{
    // Each window begins at a '<', so looking at its start is enough, provided that code begins
    // with '<' and has at most kLongestCode units.
    bool found = false;
    forEachOpening(text, [&](QStringView window) { found = found || codes::codeAt(window, 0, code); });
    return found;
}

using Step = std::function<StyledText(const StyledText &, const codes::Yield &, bool *)>;

// Runs the step over text; false, with text unchanged, when the window closed meanwhile.
bool rewrite(docWindow &doc, StyledText &text, const Step &step)
{
    OutputYield yield(doc);
    const codes::Yield keepGoing = [&yield] { return yield(); };
    bool stopped = false;
    StyledText after = step(text, keepGoing, &stopped);
    // stopped tells that a yield inside the step said no; the window is asked about once more
    // because a step that finds no code returns without having yielded.
    if (stopped || !yield.windowOpen())
        return false;
    text = std::move(after);
    return true;
}

// Runs the step over the buffer's styled text and puts the result back once; false, with the
// buffer unchanged, when the window closed meanwhile.
bool rewriteBuffer(docWindow &doc, bool (*step)(docWindow &, StyledText &))
{
    // The old text is kept for the comparison below: the buffer is set only when the step has
    // changed something.
    const StyledText before = doc.hiddenEdit4->StyledText();
    StyledText after = before;
    if (!step(doc, after))
        return false;
    if (!(after == before))
        doc.hiddenEdit4->setStyledText(after);
    return true;
}

// Deletes every occurrence of each code in turn.
bool removeFixed(docWindow &doc, StyledText &text, const QStringList &codesInOrder)
{
    // Each code is searched for in the result of the one before. The source returned on a stop is
    // not used, since rewrite sees stopped and leaves text alone.
    return rewrite(doc, text, [&](const StyledText &source, const codes::Yield &yield, bool *stopped) {
        StyledText t = source;
        for (const QString &code : codesInOrder) {
            t = codes::replaceFixedCode(t, code, QString(), yield, stopped);
            if (*stopped)
                return source;
        }
        return t;
    });
}

} // namespace

namespace {
ExpandResult expandFound(docWindow &doc, const SectionSnapshot &sections, StyledText &text, qint64 budget);
} // namespace

ExpandResult HTMLHandleInsert(docWindow &doc, const SectionSnapshot &sections, StyledText &text, qint64 budget)
{
    if (!holdsCode(text, kInsertCode))
        return ExpandResult::Complete; // nothing to expand: the text stays as it is
    return expandFound(doc, sections, text, budget);
}

ExpandResult HTMLHandleInsert(docWindow &doc, const SectionSnapshot &sections, StyledText &text,
                              const CodesFound &found, qint64 budget)
{
    // The text itself is not looked at here, so found must come from a scan of this same text.
    if (!found.inserts)
        return ExpandResult::Complete;
    return expandFound(doc, sections, text, budget);
}

namespace {

ExpandResult expandFound(docWindow &doc, const SectionSnapshot &sections, StyledText &text, qint64 budget)
{
    const codes::SectionLookup lookup = [&](const QString &name, int &index) -> const StyledText * {
        // firstOfName gives 0 when no section has the name. The lookup then gives no text, and the
        // code is dropped with nothing in its place.
        index = sections.firstOfName(name);
        return index == 0 ? nullptr : &sections.text(index);
    };
    OutputYield yield(doc);
    codes::Expansion expanded = codes::expandInserts(text, lookup, [&yield] { return yield(); }, budget);
    if (expanded.result == ExpandResult::WindowClosed || !yield.windowOpen())
        return ExpandResult::WindowClosed;
    // A capped text is kept too, and is in place before the message is shown.
    text = std::move(expanded.text);
    if (expanded.result == ExpandResult::Capped) {
        Beep();
        MsgBox(QStringLiteral("The sections inserted into one another make a text of more than 64 million "
                              "characters. Inserting stopped there; the inserts after it were left out."));
    }
    return expanded.result;
}

} // namespace

ExpandResult HTMLHandleInsert(docWindow &doc, qint64 budget)
{
    const SectionSnapshot sections(doc);
    StyledText text = doc.hiddenEdit4->StyledText();
    const ExpandResult result = HTMLHandleInsert(doc, sections, text, budget);
    // Complete and Capped both write the buffer, also when no insert was found.
    if (result != ExpandResult::WindowClosed)
        doc.hiddenEdit4->setStyledText(text);
    return result;
}

bool removeCodes(docWindow &doc, StyledText &text)
{
    return removeFixed(doc, text, {QStringLiteral("<N>"), QStringLiteral("<C>")});
}

bool removeBookmarkCodes(docWindow &doc, StyledText &text)
{
    // The opening with a blank does not match a bare "<bookmark>", which therefore has a pass of
    // its own. "<bookmark A>x<bookmark><tab>y" becomes "x", a TAB and "y". After a stop the
    // remaining passes are skipped.
    return rewrite(doc, text, [](const StyledText &source, const codes::Yield &yield, bool *stopped) {
        StyledText t = codes::removeClosedCodes(source, QStringLiteral("<bookmark "), yield, stopped);
        if (!*stopped)
            t = codes::replaceFixedCode(t, QStringLiteral("<bookmark>"), QString(), yield, stopped);
        if (!*stopped)
            t = codes::replaceFixedCode(t, QStringLiteral("<tab>"), QString(QChar(9)), yield, stopped);
        return t;
    });
}

bool removeInsertCodes(docWindow &doc, StyledText &text)
{
    // The insert codes met here are those the expansion left, such as the ones after the cap. An
    // opening with no ">" stays.
    return rewrite(doc, text, [](const StyledText &source, const codes::Yield &yield, bool *stopped) {
        StyledText t = codes::removeClosedCodes(source, QStringLiteral("<link "), yield, stopped);
        if (!*stopped)
            t = codes::removeClosedCodes(t, QStringLiteral("<insert "), yield, stopped);
        return t;
    });
}

bool removeHCodes(docWindow &doc, StyledText &text)
{
    return removeFixed(doc, text, {QStringLiteral("<H>"), QStringLiteral("</H>")});
}

namespace {

// One kind of removal, with the codes that show it is needed. codes must name everything remove
// looks for, since removeOutputCodes skips a kind of which no code is found. Each code begins with
// '<', has an ASCII character second, and is no longer than kLongestCode, as the scan relies on
// all three.
struct RemovalStep {
    Removal removal;
    bool (*remove)(docWindow &, StyledText &);
    QStringList codes;
};

// The order of the list is the order in which removals run. The list is static, so the pointers
// presentCodes keeps into its strings stay valid.
const QList<RemovalStep> &removalSteps()
{
    static const QList<RemovalStep> steps = {
        {PageCodes, removeCodes, {QStringLiteral("<N>"), QStringLiteral("<C>")}},
        {BookmarkCodes, removeBookmarkCodes, {QStringLiteral("<bookmark "), QStringLiteral("<bookmark>"), QStringLiteral("<tab>")}},
        {InsertCodes, removeInsertCodes, {QStringLiteral("<link "), QStringLiteral("<insert ")}},
        {HCodes, removeHCodes, {QStringLiteral("<H>"), QStringLiteral("</H>")}},
    };
    return steps;
}

// The kinds of code among removals that stand in the text and, with inserts, whether an insert
// code does, found in one pass over its '<'s.
CodesFound presentCodes(const StyledText &text, int removals, bool inserts)
{
    // The codes by the letter after their '<', folded: most '<'s are followed by a letter that
    // opens no code, or one, and need not be held against every code.
    struct Candidate {
        Removal removal;
        const QString *code;
    };
    // "<N>" is filed under 'n', both bookmark codes under 'b' and "</H>" under '/'. A '<' followed
    // by, say, 'x' meets an empty list and costs no comparison with a removal's code.
    static const std::array<std::vector<Candidate>, 128> bySecond = [] {
        std::array<std::vector<Candidate>, 128> table;
        for (const RemovalStep &step : removalSteps()) {
            for (const QString &code : step.codes)
                table[codes::foldAscii(code[1].unicode())].push_back({step.removal, &code});
        }
        return table;
    }();
    auto findIn = [&](int firstRun, int lastRun) {
        CodesFound found;
        forEachOpening(text, firstRun, lastRun, [&](QStringView window) {
            // A '<' that ends the text has no second character, and one of 128 or more would index
            // past the table.
            if (window.size() < 2 || window[1].unicode() >= 128)
                return;
            for (const Candidate &c : bySecond[codes::foldAscii(window[1].unicode())]) {
                // A kind already found is not compared again.
                if ((removals & c.removal) && !(found.removals & c.removal) && codes::codeAt(window, 0, *c.code))
                    found.removals |= c.removal;
            }
            if (inserts && !found.inserts && codes::codeAt(window, 0, kInsertCode))
                found.inserts = true;
        });
        return found;
    };
    // A long text is looked through in consecutive pieces of runs, each on a thread of its own.
    const int runs = text.StyleRunCount();
    // One thread for each full 262144 units, at least 1 and at most the hardware's count: 900000
    // units give 3 on a machine with 8. hardware_concurrency may return 0, hence the inner max. A
    // single run is not split, so it is searched on this thread.
    const int threads = int(std::clamp<qint64>(text.Length() / kUnitsPerThread, 1,
                                               std::max(1u, std::thread::hardware_concurrency())));
    if (threads <= 1 || runs < 2)
        return findIn(0, runs);
    std::vector<int> firstRun{0};
    qint64 done = 0;
    for (int r = 0; r + 1 < runs; ++r) {
        done += text.StyleRun(r).Text.size();
        // A piece ends after the run with which the text so far reaches the next equal share. With
        // 3 threads and three runs of 300000 units, 300000 * 3 reaches 900000 * 1 after the first
        // run and 600000 * 3 reaches 900000 * 2 after the second, giving the starts 0, 1 and 2. A
        // run makes one cut at most, so long runs can give fewer pieces than threads.
        if (done * threads >= text.Length() * qint64(firstRun.size()))
            firstRun.push_back(r + 1);
    }
    firstRun.push_back(runs);
    const size_t pieces = firstRun.size() - 1;
    // Sized before the threads start: each writes its own element, so no lock is needed and the
    // elements do not move.
    std::vector<CodesFound> found(pieces);
    std::vector<std::thread> workers;
    for (size_t k = 1; k < pieces; ++k)
        workers.emplace_back([&, k] { found[k] = findIn(firstRun[k], firstRun[k + 1]); });
    // The first piece is searched on the calling thread. The workers refer to locals of this
    // function and must be joined before it returns.
    found[0] = findIn(firstRun[0], firstRun[1]);
    for (std::thread &worker : workers)
        worker.join();
    // A kind counts as present when any piece holds it.
    CodesFound all;
    for (const CodesFound &piece : found) {
        all.inserts |= piece.inserts;
        all.removals |= piece.removals;
    }
    return all;
}

} // namespace

CodesFound findCodes(const StyledText &text, int removals)
{
    return presentCodes(text, removals, true);
}

std::optional<CodesFound> expandInBufferForm(docWindow &doc, const SectionSnapshot &sections, StyledText &text,
                                             const EditField &buffer, int removals)
{
    // Kept to tell afterwards whether the expansion changed the text; when it did not, the codes
    // found in the first pass still hold.
    const StyledText joined = text;
    const CodesFound found = findCodes(text, removals);
    if (HTMLHandleInsert(doc, sections, text, found) == ExpandResult::WindowClosed)
        return std::nullopt;
    // No insert expanded: the text is still the one in the buffer's runs.
    if (text == joined)
        return found;
    // The inserted sections may bring codes of their own, so the new text is scanned again.
    text = inBufferForm(text, buffer);
    return findCodes(text, removals);
}

bool removeOutputCodes(docWindow &doc, StyledText &text, int removals)
{
    return removeOutputCodes(doc, text, removals, presentCodes(text, removals, false));
}

bool removeOutputCodes(docWindow &doc, StyledText &text, int removals, const CodesFound &codes)
{
    // Kinds the caller did not ask for are masked out, even if codes names them.
    int found = codes.removals & removals;
    bool changed = false;
    for (const RemovalStep &step : removalSteps()) {
        if (!(found & step.removal))
            continue;
        if (!step.remove(doc, text))
            return false;
        // Scanned again because a cut can join what stood around it into a code of a later step:
        // "<<N>H>" without its "<N>" is "<H>", which the H step must now handle.
        found = presentCodes(text, removals, false).removals;
        changed = true;
    }
    // A text from which nothing was removed keeps the runs it came with.
    if (changed)
        text = inBufferForm(text, *doc.hiddenEdit4);
    return true;
}

// The parameter type of rewriteBuffer picks the overload that takes a text, so these four do not
// call themselves.
bool removeCodes(docWindow &doc) { return rewriteBuffer(doc, removeCodes); }
bool removeBookmarkCodes(docWindow &doc) { return rewriteBuffer(doc, removeBookmarkCodes); }
bool removeInsertCodes(docWindow &doc) { return rewriteBuffer(doc, removeInsertCodes); }
bool removeHCodes(docWindow &doc) { return rewriteBuffer(doc, removeHCodes); }

} // namespace Interchange
