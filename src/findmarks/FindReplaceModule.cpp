#include "src/findmarks/FindReplaceModule.h"

#include "src/findmarks/FindSupport.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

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

} // namespace

namespace FindReplaceModule {

int doInStr(const QString &source, const QString &find) { return doInStr(1, source, find); }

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
    const StyledText old = styled;
    const int runs = old.StyleRunCount();
    const qint64 change = qint64(replacement.size()) - find.size();
    const bool progress = showProgress || runs > kQuietRuns;
    const bool nested = progress && progressWindow::running();
    if (progress && !nested)
        progressWindow::get().startProgress(QStringLiteral("Find and Replace"), QStringLiteral("Initializing..."),
                                            2 * (runs - 1) + fieldCount(source, find));

    // The occurrences, as 0-based offsets in text order.
    std::vector<int> occurrences;
    while (p > 0) {
        occurrences.push_back(p - 1);
        const int found = int(occurrences.size());
        if (progress && found % kProgressEvery == 0)
            report(nested, QStringLiteral("Found ") + QString::number(found), kProgressEvery);
        if (progress && stopAsked())
            return -1;
        p = doInStr(p + int(find.size()), source, find);
        if (progress && stopAsked())
            return -1;
    }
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
        int inRun = 0;
        while (next < occurrences.size() && occurrences[next] < range.EndPos()) {
            ++inRun;
            ++next;
        }
        shift += inRun * change;
        if (progress && stopAsked())
            return -1;
    }
    if (progress)
        report(nested, QStringLiteral("Replacing..."), 0);

    QString text;
    text.reserve(qsizetype(std::max<qint64>(0, source.size() + qint64(occurrences.size()) * change)));
    qsizetype from = 0;
    for (int at : occurrences) {
        text += QStringView(source).mid(from, at - from);
        text += replacement;
        from = at + find.size();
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

} // namespace FindReplaceModule
