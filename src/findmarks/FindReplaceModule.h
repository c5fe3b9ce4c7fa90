#pragma once

#include "src/shared/FindState.h"

#include <QString>

#include <functional>
#include <vector>

class StyledText;

// Substring search with or without regard to letter case, the search a FindQuery describes, and a
// replace-all over styled text that keeps its style runs. No state of its own.
//
// Positions are 1-based with 0 meaning "not found"; a start of 0 or 1 searches from the first
// character. An empty find text is never found.
namespace FindReplaceModule {

// One occurrence of the find text: its 0-based start (-1: none), its length and the text that
// replaces it.
struct Occurrence {
    int start = -1;
    int length = 0;
    QString replacement;

    bool found() const { return start >= 0; }
};

// Find with wrap: the occurrence search gives from the 0-based offset from on, or, when it gives
// none there, the first one it gives from the start of the text.
Occurrence fromHereThenFromStart(const std::function<Occurrence(int from)> &search, int from);

// --- The search a query describes: its find text under its case rule with its replacement, or,
// for a pattern, the find text as a regular expression and the replacement as its replacement
// ("$0" to "$9" or "\0" to "\9" the match and its groups). The query is taken as the search
// takes it (FindQuery::searched()).
//
// A pattern is searched beside the user-interface thread, whose events run meanwhile; after half
// a second the progress window shows it, and its Cancel stops it. A pattern the engine cannot
// finish over the text throws SearchFailed, and so does one stopped by Cancel.

// Why a search could not answer: the pattern costs more than the engine's limits allow over this
// text (message() is the sentence to show), or the user stopped it.
class SearchFailed {
public:
    explicit SearchFailed(QString reason, bool stopped = false) : reason_(std::move(reason)), stopped_(stopped) {}
    bool stopped() const { return stopped_; }
    // "The pattern is too costly to search this text: <the engine's reason>. Try a simpler
    // pattern." ("" when stopped).
    QString message() const;

private:
    QString reason_;
    bool stopped_;
};

// Why pattern is no regular expression, with the 1-based character where the fault was seen; ""
// when it is one.
QString patternError(const QString &pattern);
// The first occurrence at or after the 0-based offset from; a regular expression sees the text
// before from (look-behinds, "^").
Occurrence nextOccurrence(const FindQuery &query, const QString &text, int from);
// Every occurrence in text, left to right and not overlapping.
std::vector<Occurrence> occurrencesIn(const FindQuery &query, const QString &text);
// fastFindReplace for that search, over styled's own text; the same results and progress.
int replaceAllOccurrences(const FindQuery &query, StyledText &styled, bool showProgress);

// The first occurrence of find in source: exact when caseSensitive, letter case ignored otherwise.
int doInStr(const QString &source, const QString &find, bool caseSensitive);
int doInStr(int start, const QString &source, const QString &find, bool caseSensitive);
// The first exact occurrence at or after start. Occurrences may overlap: "Aa" is found in "aAa"
// at 2.
int inStrCaseSensitive(int start, const QString &source, const QString &find);

// Replaces every occurrence of find in styled (left to right, not overlapping, inserted text never
// searched again) by replacement, which may be empty, and gives the new text the attributes of the
// runs it had: a run grows or shrinks by the change of each occurrence that starts in it, and every
// later run moves with it. Returns the number of replacements, 0 when there is none (styled is
// then untouched), or -1 when the user cancelled through the progress window (styled untouched,
// the window left open with its cancel flag set, for the caller to close).
//
// The progress window is shown when showProgress is set or styled has more than 101 runs. Inside
// a progress run that is already under way (a loop over sections showing its own progress) it
// starts and stops no run of its own and leaves the label and the bar to that loop: it only lets
// events run and reads the cancel flag, and on -1 the loop's run is the one left to close.
// Letter case is ignored unless caseSensitive.
int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, bool showProgress,
                    bool caseSensitive = false);
// The same, for callers that hold styled.Text() already; source must be that text.
int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, const QString &source,
                    bool showProgress, bool caseSensitive = false);

} // namespace FindReplaceModule
