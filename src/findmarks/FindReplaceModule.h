#pragma once

#include <QString>

#include <functional>
#include <vector>

class StyledText;

// Substring search under the application's case rule, and a replace-all over styled text that
// keeps its style runs. No state of its own; gCaseSensitive is read at every call, so a caller may
// set it for the duration of one.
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

// --- The search the find properties describe: gFind under the case rule with gReplace for it,
// or, while gFindRegex, gFind as a regular expression and gReplace as its replacement ("$0" to
// "$9" or "\0" to "\9" the match and its groups). The literal search knows no line ends of its
// own; ConvertFind puts the "^p" and "^t" codes in as characters.

// Why pattern is no regular expression, with the 1-based character where the fault was seen; ""
// when it is one.
QString patternError(const QString &pattern);
// The first occurrence at or after the 0-based offset from; a regular expression sees the text
// before from (look-behinds, "^").
Occurrence nextOccurrence(const QString &text, int from);
// Every occurrence in text, left to right and not overlapping.
std::vector<Occurrence> occurrencesIn(const QString &text);
// fastFindReplace for that search, over styled's own text; the same results and progress.
int replaceAllOccurrences(StyledText &styled, bool showProgress);

// The first occurrence of find in source: exact when gCaseSensitive, letter case ignored otherwise.
int doInStr(const QString &source, const QString &find);
int doInStr(int start, const QString &source, const QString &find);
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
int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, bool showProgress);
// The same, for callers that hold styled.Text() already; source must be that text.
int fastFindReplace(StyledText &styled, const QString &find, const QString &replacement, const QString &source,
                    bool showProgress);

} // namespace FindReplaceModule
