// The counting rules. Counts made by them are stored in documents and kept while a section's text
// is unchanged, so their exact results, odd ones included, are part of the file's meaning:
//
//   W: runs of two or more blanks become one blank; three passes each turn a doubled return into
//      one (a run of k returns ends as ceil(k / 8)); one pass turns " - " into " " (of
//      " - - " only the first); then blanks + returns + 1.
//   S: "?" and "!" become "."; one pass turns ". . ." into "."; three passes each turn "..." into
//      "."; then stops + 1.
//
// Both are worked out here in one pass over the trimmed text, without building the rewritten
// text: each rewrite only thins runs of one mark, so counting the marks that would survive it is
// enough.

#include "src/statistics/Statistics.h"

#include "src/shared/PreferenceValues.h"

namespace {

bool isTrimmed(char16_t c)
{
    return c == u' ' || c == u'\t' || c == Statistics::kEOL || c == u'\n';
}

bool isStop(char16_t c)
{
    return c == u'.' || c == u'?' || c == u'!';
}

bool isLowSurrogateAfterHigh(const char16_t *p, qsizetype i, qsizetype begin)
{
    return (p[i] & 0xFC00) == 0xDC00 && i > begin && (p[i - 1] & 0xFC00) == 0xD800;
}

// What a run of k stops leaves after three left-to-right passes of "..." -> ".".
int thinnedStops(int k)
{
    for (int pass = 0; pass < 3; ++pass)
        k -= 2 * (k / 3);
    return k;
}

// What a run of k returns leaves after three passes of a doubled return -> one.
int thinnedReturns(int k)
{
    return (k + 7) / 8;
}

} // namespace

namespace Statistics {

int characterCount(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < n; ++i)
        pairs += isLowSurrogateAfterHigh(p, i, 0) ? 1 : 0;
    return int(n - pairs);
}

namespace {

// The counts of the trimmed text; sentences only when asked for (the info line needs none).
template <bool withSentences> TextCounts countTrimmed(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(p[begin]))
        ++begin;
    while (end > begin && isTrimmed(p[end - 1]))
        --end;
    TextCounts counts;
    if (begin == end)
        return counts;

    int returns = 0;

    // Words. hyphen: 0 nothing pending; 1 inside or just after a blank run that may open " - ";
    // 2 that blank run and one hyphen, so the next blank run completes a " - " and is used up.
    int blankRuns = 0;
    int hyphenMatches = 0;
    int returnsLeft = 0;
    int returnRun = 0;
    bool inBlanks = false;
    int hyphen = 0;

    // Sentences. The characters before skipUntil belong to a spaced ellipsis already counted as
    // one stop.
    int stopsLeft = 0;
    int stopRun = 0;
    qsizetype skipUntil = begin;

    // Set whenever one of the runs above is open, so plain characters can skip the bookkeeping.
    bool pending = false;

    auto endRuns = [&]() {
        inBlanks = false;
        hyphen = 0;
        if (returnRun) {
            returnsLeft += thinnedReturns(returnRun);
            returnRun = 0;
        }
    };
    auto endStops = [&](qsizetype i) {
        if (withSentences && stopRun && i >= skipUntil) {
            stopsLeft += thinnedStops(stopRun);
            stopRun = 0;
        }
    };

    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = p[i];
        // Letters and everything else above '?' are neither blank, hyphen, return nor stop.
        if (c > u'?') {
            if (pending) {
                endRuns();
                endStops(i);
                pending = false;
            }
            // The rest of the word in a tight loop: nothing is counted inside it.
            while (i + 1 < end && p[i + 1] > u'?')
                ++i;
            continue;
        }
        pending = true;
        if (c == u' ') {
            if (!inBlanks) {
                ++blankRuns;
                if (hyphen == 2) {
                    ++hyphenMatches;
                    hyphen = 0;
                } else {
                    hyphen = 1;
                }
            }
            if (returnRun) {
                returnsLeft += thinnedReturns(returnRun);
                returnRun = 0;
            }
            inBlanks = true;
            endStops(i);
        } else if (c == u'-') {
            const int next = hyphen == 1 && inBlanks ? 2 : 0;
            endRuns();
            hyphen = next;
            endStops(i);
        } else if (c == kEOL) {
            ++returns;
            inBlanks = false;
            hyphen = 0;
            ++returnRun;
            endStops(i);
        } else if (isStop(c)) {
            endRuns();
            if (withSentences && i >= skipUntil) {
                if (i + 4 < end && p[i + 1] == u' ' && isStop(p[i + 2]) && p[i + 3] == u' ' && isStop(p[i + 4]))
                    skipUntil = i + 5;
                ++stopRun;
            }
        } else {
            endRuns();
            endStops(i);
        }
    }
    endRuns();
    if (stopRun)
        stopsLeft += thinnedStops(stopRun);

    // Characters apart, so the loop above leaves letters alone: a surrogate pair is one.
    counts.chars = characterCount(text.sliced(begin, end - begin));
    counts.paragraphs = returns + 1;
    counts.words = (blankRuns - hyphenMatches) + returnsLeft + 1;
    counts.sentences = withSentences ? stopsLeft + 1 : 0;
    return counts;
}

} // namespace

TextCounts countAll(QStringView text) { return countTrimmed<true>(text); }

TextCounts countCharactersAndWords(QStringView text) { return countTrimmed<false>(text); }

int countEm(const QString &kind, QStringView text)
{
    auto is = [&kind](const char *code) { return kind.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; };
    if (is("C"))
        return countAll(text).chars;
    if (is("L"))
        return countAll(text).paragraphs;
    if (is("QW"))
        return characterCount(text) / 6;
    if (is("W"))
        return countAll(text).words;
    if (is("S"))
        return countAll(text).sentences;
    return 0;
}

int wordsPerPage()
{
    return GlobalsModule::gWordsPerPage > 0 ? GlobalsModule::gWordsPerPage : 250;
}

int pagesUp(int words)
{
    const int perPage = wordsPerPage();
    return words <= 0 ? words / perPage : (words + perPage - 1) / perPage;
}

int pagesDown(int words)
{
    return words / wordsPerPage();
}

} // namespace Statistics
