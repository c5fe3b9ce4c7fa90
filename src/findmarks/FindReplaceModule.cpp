#include "src/findmarks/FindReplaceModule.h"

#include "src/findmarks/FindSupport.h"
#include "src/shared/progressWindow.h"

#include "platform/core/RegEx.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/Strings.h"
#include "platform/text/StyledText.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

// Progress labels and the bar advance every this many occurrences and runs: each update lets
// events run, which is the costly part.
constexpr int kProgressEvery = 25;
// More runs than this show the progress window whatever the caller asks.
constexpr int kQuietRuns = 101;

int caseBlindInStr(int start, const QString &source, const QString &find)
{
    if (find.isEmpty())
        return 0;
    const qsizetype from = std::max(start, 1) - 1;
    if (from > source.size())
        return 0;
    return int(indexOfIgnoringCase(source, find, from)) + 1;
}

// The fields of source split at find, letter case ignored: the case-blind occurrences plus one.
int fieldCount(const QString &source, const QString &find)
{
    int fields = 1;
    for (qsizetype at = indexOfIgnoringCase(source, find); at >= 0;
         at = indexOfIgnoringCase(source, find, at + find.size()))
        ++fields;
    return fields;
}

// The query's find text as a regular expression under its case rule, its replacement the
// replacement pattern. One object, so a pattern is compiled once for every use until the query
// changes.
//
// A search asked for by an event that runs while a search waits (Find Again pressed meanwhile)
// ends at once, as stopped: the one object serves one search at a time.
bool searchUnderWay = false;

RegEx &findRegex(const FindQuery &query)
{
    if (searchUnderWay)
        throw FindReplaceModule::SearchFailed(QString(), true);
    static RegEx regex;
    regex.setSearchPattern(query.find);
    regex.setReplacementPattern(query.replace);
    regex.Options().CaseSensitive = query.caseSensitive;
    regex.Options().ReplaceAllMatches = true;
    return regex;
}

// The wait after which a search beside the user-interface thread shows the progress window.
constexpr int kQuietSearchMs = 500;
// How long a search may run on the user-interface thread itself, the events waiting, before it
// starts again beside it: most searches end well within it, and a thread of their own would cost
// them more than the search.
constexpr auto kInlineSearch = std::chrono::milliseconds(20);

// Runs search, first on this thread for up to kInlineSearch, then afresh on a thread of its own
// while the events of the user-interface thread run; after kQuietSearchMs the progress window
// shows it (or, inside a run another loop shows, that run goes on) and its Cancel raises the
// regex's stop flag. The engine's failures come back as SearchFailed.
template <class Search> auto searchAside(RegEx &regex, Search search) -> decltype(search())
{
    searchUnderWay = true;
    struct Done {
        ~Done() { searchUnderWay = false; }
    } done;
    regex.setDeadline(std::chrono::steady_clock::now() + kInlineSearch);
    try {
        auto found = search();
        regex.setDeadline(std::nullopt);
        return found;
    } catch (const RegExOvertimeException &) {
        regex.setDeadline(std::nullopt);
    } catch (const RegExLimitException &e) {
        regex.setDeadline(std::nullopt);
        throw FindReplaceModule::SearchFailed(e.Message());
    }
    std::atomic<bool> stop = false;
    regex.setStopFlag(&stop);
    struct Lower {
        RegEx &regex;
        ~Lower() { regex.setStopFlag(nullptr); }
    } lower{regex};
    auto result = std::async(std::launch::async, search);
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    bool nested = false;
    while (result.wait_for(std::chrono::milliseconds(clock.elapsed() < 20 ? 1 : 10)) != std::future_status::ready) {
        if (clock.elapsed() < 20 || !app())
            continue;
        if (!shown && clock.elapsed() >= kQuietSearchMs) {
            shown = true;
            nested = progressWindow::running();
            if (!nested)
                progressWindow::get().startProgress(QStringLiteral("Find"), QStringLiteral("Searching..."), 0);
        }
        if (shown) {
            if (nested)
                progressWindow::get().keepResponsive();
            else
                progressWindow::get().updateProgress(QStringLiteral("Searching..."), 0);
            if (progressWindow::get().gPleaseStop)
                stop = true;
        } else {
            app()->DoEvents();
        }
    }
    if (shown && !nested)
        progressWindow::get().stopProgress();
    try {
        return result.get();
    } catch (const RegExStoppedException &) {
        throw FindReplaceModule::SearchFailed(QString(), true);
    } catch (const RegExLimitException &e) {
        throw FindReplaceModule::SearchFailed(e.Message());
    }
}

bool stopAsked() { return progressWindow::get().gPleaseStop; }

// Advances this replacement's own run, or, nested in a run shown by the caller, only lets events
// run so the caller's label and bar stay as they are.
void report(bool nested, const QString &label, int step)
{
    if (nested)
        progressWindow::get().keepResponsive();
    else
        progressWindow::get().updateProgress(label, step);
}


// Replaces the occurrences (in text order, not overlapping) in styled, whose text is source, each
// by its own replacement, and gives the new text the attributes of the runs it had: a run grows or
// shrinks by the change of each occurrence that starts in it, and every later run moves with it.
// The progress run, when there is one, is already started (or, nested, the caller's).
int replaceOccurrences(StyledText &styled, const QString &source, const std::vector<FindReplaceModule::Occurrence> &occurrences,
                       bool progress, bool nested)
{
    const StyledText old = styled;
    const int runs = old.StyleRunCount();
    if (progress)
        report(nested, QStringLiteral("Calculating..."), 0);

    // Each run's start in the new text: its old start moved by the change of every occurrence that
    // starts in an earlier run. An occurrence reaching into later runs is charged to the run where
    // it starts.
    std::vector<qint64> newStarts(size_t(std::max(runs, 0)));
    size_t next = 0;
    qint64 shift = 0;
    for (int k = 0; k < runs; ++k) {
        const StyledText::Range range = old.StyleRunRange(k);
        newStarts[size_t(k)] = range.StartPos + shift;
        while (next < occurrences.size() && occurrences[next].start < range.EndPos()) {
            shift += qint64(occurrences[next].replacement.size()) - occurrences[next].length;
            ++next;
        }
        if (progress && stopAsked())
            return -1;
    }
    if (progress)
        report(nested, QStringLiteral("Replacing..."), 0);

    QString text;
    text.reserve(qsizetype(std::max<qint64>(0, source.size() + shift)));
    qsizetype from = 0;
    for (const FindReplaceModule::Occurrence &at : occurrences) {
        text += QStringView(source).mid(from, at.start - from);
        text += at.replacement;
        from = at.start + at.length;
    }
    text += QStringView(source).mid(from);

    // The runs again over the new text, in order. A run whose start moved before the end of the
    // one before it (an occurrence that covered a short run and was replaced by a shorter text) is
    // clipped to what is left of it, and a run with nothing left is dropped, so the runs still
    // cover the text exactly once.
    StyledText rebuilt;
    const qint64 length = text.size();
    qint64 position = 0;
    for (int i = 0; i < runs; ++i) {
        if (progress && i % kProgressEvery == 0)
            report(nested, QStringLiteral("Finalizing... ") + QString::number(i), kProgressEvery);
        const qint64 end = std::clamp(i + 1 < runs ? newStarts[size_t(i) + 1] : length, position, length);
        if (end == position)
            continue;
        StyleRun run = old.StyleRun(i);
        run.Text = text.mid(position, end - position);
        rebuilt.AppendStyleRun(run);
        position = end;
    }
    if (rebuilt.StyleRunCount() == 0 && runs > 0) {
        // Everything was deleted: the text keeps the first run's style for what is typed next.
        StyleRun run = old.StyleRun(0);
        run.Text.clear();
        rebuilt.AppendStyleRun(run);
    }
    styled = std::move(rebuilt);
    if (progress && !nested)
        progressWindow::get().stopProgress();
    return int(occurrences.size());
}

} // namespace

namespace FindReplaceModule {

int doInStr(const QString &source, const QString &find, bool caseSensitive)
{
    return doInStr(1, source, find, caseSensitive);
}

QString SearchFailed::message() const
{
    if (stopped_)
        return {};
    QString reason = reason_;
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return QStringLiteral("The pattern is too costly to search this text: ") + reason
           + QStringLiteral(". Try a simpler pattern.");
}

QString patternError(const QString &pattern)
{
    RegEx regex;
    regex.setSearchPattern(pattern);
    const QString error = regex.PatternError();
    if (error.isEmpty())
        return {};
    return QStringLiteral("The regular expression is not valid: ") + error + QStringLiteral(" (at character ")
           + QString::number(regex.PatternErrorOffset() + 1) + QStringLiteral(").");
}

Occurrence fromHereThenFromStart(const std::function<Occurrence(int from)> &search, int from)
{
    Occurrence found = search(from);
    if (!found.found())
        found = search(0);
    return found;
}

Occurrence nextOccurrence(const FindQuery &query, const QString &text, int from)
{
    if (!query.regex) {
        const int p = doInStr(from + 1, text, query.find, query.caseSensitive);
        return p > 0 ? Occurrence{p - 1, int(query.find.size()), query.replace} : Occurrence{};
    }
    if (query.find.isEmpty() || from > text.size())
        return {};
    RegEx &regex = findRegex(query);
    if (!regex.PatternError().isEmpty())
        return {}; // the dialog lets no such pattern through
    return searchAside(regex, [&regex, text, from]() -> Occurrence {
        const std::optional<RegExMatch> match = regex.SearchFromIndex(text, std::max(from, 0));
        if (!match)
            return {};
        return {match->SubExpressionStart(0), match->SubExpressionLength(0), regex.ReplacementText(*match)};
    });
}

std::vector<Occurrence> occurrencesIn(const FindQuery &query, const QString &text)
{
    std::vector<Occurrence> found;
    if (query.find.isEmpty())
        return found;
    if (!query.regex) {
        const int length = int(query.find.size());
        for (int p = doInStr(1, text, query.find, query.caseSensitive); p > 0;
             p = doInStr(p + length, text, query.find, query.caseSensitive))
            found.push_back({p - 1, length, query.replace});
        return found;
    }
    RegEx &regex = findRegex(query);
    if (!regex.PatternError().isEmpty())
        return found;
    return searchAside(regex, [&regex, text]() {
        std::vector<Occurrence> matches;
        for (RegExReplacement &match : regex.Replacements(text))
            matches.push_back({int(match.Start), int(match.Length), std::move(match.Text)});
        return matches;
    });
}

int doInStr(int start, const QString &source, const QString &find, bool caseSensitive)
{
    return caseSensitive ? inStrCaseSensitive(start, source, find) : caseBlindInStr(start, source, find);
}

int inStrCaseSensitive(int start, const QString &source, const QString &find)
{
    // Every exact occurrence is a case-blind one too, so testing each case-blind candidate and
    // moving on by one character after a rejected one finds exactly the first exact occurrence.
    if (find.isEmpty())
        return 0;
    const qsizetype from = std::max(start, 1) - 1;
    if (from > source.size())
        return 0;
    return int(source.indexOf(find, from, Qt::CaseSensitive)) + 1;
}

int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, bool showProgress,
                    bool caseSensitive)
{
    return fastFindReplace(styled, find, replacement, styled.Text(), showProgress, caseSensitive);
}

int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, const QString &source,
                    bool showProgress, bool caseSensitive)
{
    if (source.size() != styled.Length())
        return fastFindReplace(styled, find, replacement, showProgress, caseSensitive);
    int p = doInStr(source, find, caseSensitive);
    if (p == 0)
        return 0;
    Findmarks::support::WaitCursor wait;
    const int runs = styled.StyleRunCount();
    const bool progress = showProgress || runs > kQuietRuns;
    const bool nested = progress && progressWindow::running();
    if (progress && !nested)
        progressWindow::get().startProgress(QStringLiteral("Find and Replace"), QStringLiteral("Initializing..."),
                                            2 * (runs - 1) + fieldCount(source, find));

    // The occurrences in text order.
    std::vector<Occurrence> occurrences;
    while (p > 0) {
        occurrences.push_back({p - 1, int(find.size()), replacement});
        const int found = int(occurrences.size());
        if (progress && found % kProgressEvery == 0)
            report(nested, QStringLiteral("Found ") + QString::number(found), kProgressEvery);
        if (progress && stopAsked())
            return -1;
        p = doInStr(p + int(find.size()), source, find, caseSensitive);
        if (progress && stopAsked())
            return -1;
    }
    return replaceOccurrences(styled, source, occurrences, progress, nested);
}

int replaceAllOccurrences(const FindQuery &query, StyledText &styled, bool showProgress)
{
    if (!query.regex)
        return fastFindReplace(styled, query.find, query.replace, showProgress, query.caseSensitive);
    const QString source = styled.Text();
    const std::vector<Occurrence> occurrences = occurrencesIn(query, source);
    if (occurrences.empty())
        return 0;
    Findmarks::support::WaitCursor wait;
    const int runs = styled.StyleRunCount();
    const bool progress = showProgress || runs > kQuietRuns;
    const bool nested = progress && progressWindow::running();
    if (progress && !nested)
        progressWindow::get().startProgress(QStringLiteral("Find and Replace"), QStringLiteral("Initializing..."),
                                            2 * (runs - 1) + int(occurrences.size()) + 1);
    return replaceOccurrences(styled, source, occurrences, progress, nested);
}

} // namespace FindReplaceModule
