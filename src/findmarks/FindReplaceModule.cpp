#include "src/findmarks/FindReplaceModule.h"

#include "src/findmarks/FindSupport.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

#include "platform/core/RegEx.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/Strings.h"
#include "platform/text/StyledText.h"

#include <algorithm>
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

// The find text as a regular expression under the case rule, gReplace its replacement pattern.
// One object, so a pattern is compiled once for every use until the properties change.
RegEx &findRegex()
{
    static RegEx regex;
    regex.setSearchPattern(GlobalsModule::gFind);
    regex.setReplacementPattern(GlobalsModule::gReplace);
    regex.Options().CaseSensitive = GlobalsModule::gCaseSensitive;
    regex.Options().ReplaceAllMatches = true;
    return regex;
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

int doInStr(const QString &source, const QString &find) { return doInStr(1, source, find); }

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

Occurrence nextOccurrence(const QString &text, int from)
{
    if (!GlobalsModule::gFindRegex) {
        const int p = doInStr(from + 1, text, GlobalsModule::gFind);
        return p > 0 ? Occurrence{p - 1, int(GlobalsModule::gFind.size()), GlobalsModule::gReplace} : Occurrence{};
    }
    if (GlobalsModule::gFind.isEmpty() || from > text.size())
        return {};
    try {
        RegEx &regex = findRegex();
        const std::optional<RegExMatch> match = regex.SearchFromIndex(text, std::max(from, 0));
        if (!match)
            return {};
        return {match->SubExpressionStart(0), match->SubExpressionLength(0), regex.ReplacementText(*match)};
    } catch (const RegExException &) {
        return {}; // the dialog lets no such pattern through; a pattern that fails finds nothing
    }
}

std::vector<Occurrence> occurrencesIn(const QString &text)
{
    std::vector<Occurrence> found;
    if (GlobalsModule::gFind.isEmpty())
        return found;
    if (!GlobalsModule::gFindRegex) {
        const int length = int(GlobalsModule::gFind.size());
        for (int p = doInStr(1, text, GlobalsModule::gFind); p > 0; p = doInStr(p + length, text, GlobalsModule::gFind))
            found.push_back({p - 1, length, GlobalsModule::gReplace});
        return found;
    }
    try {
        for (RegExReplacement &match : findRegex().Replacements(text))
            found.push_back({int(match.Start), int(match.Length), std::move(match.Text)});
    } catch (const RegExException &) {
        found.clear();
    }
    return found;
}

int doInStr(int start, const QString &source, const QString &find)
{
    return GlobalsModule::gCaseSensitive ? inStrCaseSensitive(start, source, find)
                                         : caseBlindInStr(start, source, find);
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

int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, bool showProgress)
{
    return fastFindReplace(styled, find, replacement, styled.Text(), showProgress);
}

int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, const QString &source,
                    bool showProgress)
{
    if (source.size() != styled.Length())
        return fastFindReplace(styled, find, replacement, showProgress);
    int p = doInStr(source, find);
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
        p = doInStr(p + int(find.size()), source, find);
        if (progress && stopAsked())
            return -1;
    }
    return replaceOccurrences(styled, source, occurrences, progress, nested);
}

int replaceAllOccurrences(StyledText &styled, bool showProgress)
{
    if (!GlobalsModule::gFindRegex)
        return fastFindReplace(styled, GlobalsModule::gFind, GlobalsModule::gReplace, showProgress);
    const QString source = styled.Text();
    const std::vector<Occurrence> occurrences = occurrencesIn(source);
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
