#pragma once

#include "platform/text/ChunkedText.h"
#include "platform/text/StyledText.h"

#include <vector>

// The style runs of an EditField's text, kept beside its document so that the styled text of the
// whole field is a copy of a StyledText, whose blocks of runs the copy shares, and an edit costs
// the runs it touches, not the text. A run of one style longer than 32,768 characters is kept in
// pieces of about that size, so an edit there (the first after a copy too) costs a piece, not it.
// The runs are what the document reads back as: attributes as the field shows them (no Font ""
// or Size 0), no empty run, no two neighbours of the same style but such pieces. A list not known
// to match the document is invalid and says so; the field then reads the document again.
class EditFieldRuns {
public:
    bool valid() const { return valid_; }
    void invalidate();
    int size() const { return runs_.Length(); }

    // Takes runs in the field's attributes; empty runs are dropped and neighbours of one style
    // joined.
    void assign(const ::StyledText &runs);
    // Replaces length characters at position by the runs of fresh (in the field's attributes, as
    // assign takes them), joining them with their neighbours where the style is the same. Does
    // nothing on an invalid list; a range outside the text invalidates it.
    void replace(int position, int length, const ::StyledText &fresh);

    // The runs of the characters from start to end (clipped), as the styled text of a field.
    ::StyledText between(int start, int end) const;
    // True when the runs' characters are those of text.
    bool matches(const ChunkedText &text) const;

private:
    // The run holding the character at position; the last run at the end of the text.
    int runAt(int position) const;

    ::StyledText runs_;
    bool valid_ = false;
};
