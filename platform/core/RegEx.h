#pragma once

#include "platform/core/RuntimeException.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// Options of a RegEx. Defaults: ignores case, greedy, "^" and "$" match at every line end (CR, LF
// or CR LF), "." matches no line end, Replace changes the first match only.
struct RegExOptions {
    bool CaseSensitive = false;
    bool Greedy = true;
    bool DotMatchAll = false;
    bool TreatTargetAsOneLine = false; // true: "^" and "$" only at the start and end of the text
    bool ReplaceAllMatches = false;

    friend bool operator==(const RegExOptions &, const RegExOptions &) = default;
};

// One match of a search. Sub-expression 0 is the whole match; groups are numbered by the position
// of their opening parenthesis. Positions ending in B are byte offsets in the UTF-8 form of the
// searched text (the framework's unit); the others are in QString units. A group that took no
// part gives "" and start -1. An index outside 0..SubExpressionCount()-1 throws
// OutOfBoundsException.
class RegExMatch {
public:
    int SubExpressionCount() const; // groups + 1
    QString SubExpressionString(int i) const;
    int SubExpressionStart(int i) const;
    int SubExpressionStartB(int i) const;
    int SubExpressionLength(int i) const; // QString units

private:
    friend class RegEx;
    RegExMatch(std::vector<qsizetype> bounds, QString target) : bounds_(std::move(bounds)), target_(std::move(target)) {}
    void check(int i) const;

    std::vector<qsizetype> bounds_; // start and end of each sub-expression, -1 for one that took no part
    QString target_;
};

// One match of Replacements: where it stands in the target and what the replacement pattern makes
// of it. Positions in QString units.
struct RegExReplacement {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Text;
};

// A search the engine gave up: the pattern costs more over this text than one match may (the
// match, depth and memory limits that every match runs under).
class RegExLimitException : public RegExException {
public:
    using RegExException::RegExException;
    QString typeName() const override { return QStringLiteral("RegExLimitException"); }
};

// A search ended by its stop flag.
class RegExStoppedException : public RegExException {
public:
    RegExStoppedException() : RegExException(QStringLiteral("The search was stopped.")) {}
    QString typeName() const override { return QStringLiteral("RegExStoppedException"); }
};

// A search that ran past the deadline it was given.
class RegExOvertimeException : public RegExStoppedException {
public:
    QString typeName() const override { return QStringLiteral("RegExOvertimeException"); }
};

// A regular expression (Perl syntax) on PCRE2.
//
// ReplacementPattern: "\N" and "$N" (N a digit 0..9) stand for sub-expression N, "\\" for a
// backslash, "\$" for a dollar sign; everything else is literal.
//
// A pattern that cannot be compiled throws RegExException from Search and Replace. Every match
// runs under a match limit and a depth limit, and with room for as deep a backtracking as the
// text can ask for a linear pattern (the compiled code's stack grows with the text; past what it
// may take, the interpreter goes on in its place). A match that still cannot finish throws
// RegExLimitException: "no match" always means that there is none.
//
// One object serves one thread at a time; objects on different threads do not share state.
class RegEx {
public:
    RegEx();
    ~RegEx();
    RegEx(const RegEx &other);
    RegEx &operator=(const RegEx &other);

    QString SearchPattern() const { return pattern_; }
    // Keeps the last searched text and SearchStartPosition, so Search() continues in it.
    void setSearchPattern(const QString &pattern);
    QString ReplacementPattern() const { return replacement_; }
    void setReplacementPattern(const QString &pattern) { replacement_ = pattern; }
    RegExOptions &Options() { return options_; }
    const RegExOptions &Options() const { return options_; }

    // The first match at or after startB (a UTF-8 byte offset; one inside a character means the
    // next character), nothing when there is none. Afterwards SearchStartPosition is just past
    // the match (one character further for an empty match), so Search() finds the next one.
    std::optional<RegExMatch> Search(const QString &target, int startB = 0);
    // Again in the last searched text, from SearchStartPosition.
    std::optional<RegExMatch> Search();
    // As Search(target, startB), with the start in QString units.
    std::optional<RegExMatch> SearchFromIndex(const QString &target, int start);
    int SearchStartPosition() const { return searchStartB_; } // UTF-8 bytes
    void setSearchStartPosition(int startB) { searchStartB_ = startB; }

    // The text with the first match at or after startB (every match, with ReplaceAllMatches)
    // replaced by ReplacementPattern; the text unchanged when nothing matches.
    QString Replace(const QString &target, int startB = 0);
    // Again in the last searched text.
    QString Replace();
    // Every match at or after start (QString units), left to right and not overlapping, as
    // Replace with ReplaceAllMatches takes them, each with its ReplacementPattern text. Costs one
    // pass over the target, however many matches it holds.
    std::vector<RegExReplacement> Replacements(const QString &target, qsizetype start = 0);
    // The ReplacementPattern's text for a match Search gave.
    QString ReplacementText(const RegExMatch &match) const { return expand(match.bounds_, match.target_); }

    // Why the SearchPattern cannot be compiled under the options, "" when it can; then the
    // 0-based position in the pattern (QString units) where the fault was seen, -1 when it can.
    QString PatternError();
    int PatternErrorOffset();

    // While the flag is raised (from any thread), a search under way throws
    // RegExStoppedException at its next start position; nullptr for none.
    void setStopFlag(const std::atomic<bool> *flag) { stop_ = flag; }
    // A search still under way at that time throws RegExOvertimeException at its next start
    // position (read every few start positions); nullopt for none.
    void setDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }

    struct Compiled;
    struct Matcher;

private:
    const Compiled &compiled();
    // The bounds of the first match at or after start, empty when there is none; options are
    // PCRE2 match options.
    std::vector<qsizetype> match(const QString &target, qsizetype start, uint32_t options);
    std::optional<RegExMatch> searchAt(const QString &target, qsizetype start);
    QString expand(const std::vector<qsizetype> &bounds, const QString &target) const;
    // Every match from start on, as a global replace takes them, each given to take.
    template <class Take> void eachMatch(const QString &target, qsizetype start, Take take);

    QString pattern_;
    QString replacement_;
    RegExOptions options_;
    std::shared_ptr<const Compiled> compiled_;
    std::unique_ptr<Matcher> matcher_;
    QString lastTarget_;
    int searchStartB_ = 0;
    const std::atomic<bool> *stop_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    unsigned startsSinceClock_ = 0;
    bool overtime_ = false;
    friend int regExStopPoint(void *, void *);
    // The last target whose UTF-16 was checked, and the form the engine searches (the same text,
    // or a copy with each lone surrogate made U+FFFD).
    QString checkedTarget_;
    QString searchedForm_;
};
