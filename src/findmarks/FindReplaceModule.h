#pragma once

#include <QString>

class StyledText;

// Substring search under the application's case rule, and a replace-all over styled text that
// keeps its style runs. No state of its own; gCaseSensitive is read at every call, so a caller may
// set it for the duration of one.
//
// Positions are 1-based with 0 meaning "not found"; a start of 0 or 1 searches from the first
// character. An empty find text is never found.
namespace FindReplaceModule {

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
