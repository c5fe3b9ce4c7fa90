#pragma once

#include "platform/core/Color.h"
#include "platform/core/Date.h"

#include <QString>

#include <optional>

// A section's information record. Only the five counts are kept up to date (by the section
// counter); the other fields keep their initial values and are only carried over by duplicate.
// A new record has empty strings, black, no dates and zeros.
class infoClass {
public:
    QString description;
    QString version;
    QString label;
    Color theColor;
    QString author;
    std::optional<Date> created;  // none until set
    std::optional<Date> modified; // none until set
    int keystrokes = 0;
    int timeEditing = 0;
    int wordQuantity = 0;      // words at the last count
    int paragraphQuantity = 0; // paragraphs at the last count
    int TotalTimeEditing = 0;
    int wordAverage = 0;
    int sentenceQuantity = 0; // sentences at the last count
    int pageQuantity = 0;     // words divided by the words-per-page setting, rounded up
    // The section's text length when the counts were last taken; the words, paragraphs and
    // sentences are recounted only when the text length differs from it.
    int characterQuantity = 0;

    // The text the counts above were last taken from in this run, so that an edit keeping the
    // length is still recounted. Not part of the record's value: never stored in files, ignored
    // by ==, unset on a record that was read or made anew.
    struct CountedText {
        std::optional<QString> text;
        friend bool operator==(const CountedText &, const CountedText &) { return true; }
    };
    CountedText countedText;

    // A record of its own with all sixteen fields copied; the dates are new date objects holding
    // the same time, or none where the receiver has none.
    infoClass duplicate() const;

    friend bool operator==(const infoClass &, const infoClass &) = default;
};
