#pragma once

#include "platform/core/RuntimeException.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// The code editor engine's pattern engine: Perl-compatible patterns searched over code points
// (PCRE2's 32-bit library), so every position it reports is a character position and no byte
// conversion is needed.
//
// Options of every pattern: UTF and Unicode classes on (\w, \b and caseless matching know every
// script), greedy, "^" and "$" only at the start and end of the searched text (each line is
// searched alone), caseless unless CaseSensitive, "." matches line ends only with DotMatchAll.
// Each compiled pattern is JIT-compiled when the machine supports it.
//
// Limits: a search that runs past the match limit or the depth limit gives no match, as if the
// pattern did not occur; limitHit() then tells the caller (highlighting ends that line's matching).
//
// A pattern that cannot be compiled raises RegExException (with the engine's message and the
// character position of the fault) from compile() and from every search.
struct CodeRegExOptions {
    bool CaseSensitive = false;
    bool DotMatchAll = false;

    friend bool operator==(const CodeRegExOptions &, const CodeRegExOptions &) = default;
};

// One match. Group 0 is the whole match; groups are numbered from 1 by the position of their
// opening parenthesis, named groups included. Positions are characters of the searched text.
class CodeRegExMatch {
public:
    // The number of capture groups plus one.
    int SubExpressionCount() const { return int(starts.size()); }
    // Whether group i took part in the match (group 0 always does).
    bool tookPart(int i) const { return i >= 0 && i < SubExpressionCount() && starts[size_t(i)] >= 0; }
    // Start and end of group i; -1 for a group that took no part or an index outside the groups.
    int SubExpressionStart(int i) const { return tookPart(i) ? starts[size_t(i)] : -1; }
    int SubExpressionEnd(int i) const { return tookPart(i) ? ends[size_t(i)] : -1; }
    int SubExpressionLength(int i) const { return tookPart(i) ? ends[size_t(i)] - starts[size_t(i)] : 0; }
    // The first group from 1 on that took part; -1 when none did.
    int firstGroupThatTookPart() const;

    std::vector<int> starts;
    std::vector<int> ends;
};

class CodeRegEx {
public:
    static constexpr unsigned DefaultMatchLimit = 1'000'000;
    static constexpr unsigned DefaultDepthLimit = 10'000;

    CodeRegEx();
    CodeRegEx(const QString &pattern, CodeRegExOptions options);
    ~CodeRegEx();
    CodeRegEx(const CodeRegEx &) = delete;
    CodeRegEx &operator=(const CodeRegEx &) = delete;

    const QString &SearchPattern() const { return pattern_; }
    // A new pattern is compiled at the next search (or compile()); the same pattern keeps the
    // compiled form.
    void setSearchPattern(const QString &pattern);
    const CodeRegExOptions &Options() const { return options_; }
    void setOptions(CodeRegExOptions options);

    // Compiles now (a no-op when compiled already); throws RegExException for a bad pattern.
    void compile();
    // Whether the pattern compiles; its error message otherwise (nothing is thrown).
    static bool isValid(const QString &pattern, CodeRegExOptions options, QString *error = nullptr);
    // PCRE2's own count of the capture groups of the compiled pattern.
    int captureCount();
    // Whether a match can start only where the search starts (every branch of the pattern begins
    // with "^", "\\A" or the like): then a text without a match at its start has none.
    bool anchored();

    // The first match at or after character `start` of text (which must hold valid code points
    // only: CodeText::makeValid) (the text before start still counts
    // for look-behind and \b); false when there is none, or when a limit was hit.
    bool search(const std::u32string &text, int start, CodeRegExMatch &match)
    {
        return search(text.data(), int(text.size()), start, match);
    }
    // The same in the `length` characters at text.
    bool search(const char32_t *text, int length, int start, CodeRegExMatch &match);
    // The same over a text read only up to `available` characters so far (whole: that is all of
    // it), for a search a stretch at a time: Found gives the match a search of the whole text
    // gives; NoMatch says that no match starts before `available`; NeedsMore says that one may start at
    // match.SubExpressionStart(0) (no earlier) and the text after `available` decides.
    enum Result { NoMatch, Found, NeedsMore };
    Result searchPrefix(const char32_t *text, int available, bool whole, int start, CodeRegExMatch &match);
    bool limitHit() const { return limitHit_; }

    void setLimits(unsigned matchLimit, unsigned depthLimit);

private:
    struct Compiled;
    Compiled &compiled();
    Result run(const char32_t *text, int length, int start, CodeRegExMatch &match, bool partial);

    QString pattern_;
    CodeRegExOptions options_;
    unsigned matchLimit_ = DefaultMatchLimit;
    unsigned depthLimit_ = DefaultDepthLimit;
    std::unique_ptr<Compiled> compiled_;
    bool limitHit_ = false;
};

// Text helpers of the engine (code points).
namespace CodeText {
std::u32string fromQString(const QString &text);
QString toQString(const std::u32string &text);
// Trims blanks, tabs and line ends (and other Unicode white space) at both ends.
std::u32string trimmed(const std::u32string &text);
// Whether every value is a code point (no surrogate, nothing past U+10FFFF).
bool isValid(const std::u32string &text);
// Replaces what is no code point (a surrogate, a value past U+10FFFF) by U+FFFD, in place.
void makeValid(std::u32string &text);
} // namespace CodeText
