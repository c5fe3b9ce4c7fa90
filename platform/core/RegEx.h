#pragma once

#include <QRegularExpression>
#include <QString>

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
    RegExMatch(QRegularExpressionMatch match, QString target) : match_(std::move(match)), target_(std::move(target)) {}
    void check(int i) const;

    QRegularExpressionMatch match_;
    QString target_;
};

// One match of Replacements: where it stands in the target and what the replacement pattern makes
// of it. Positions in QString units.
struct RegExReplacement {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Text;
};

// A regular expression (Perl syntax) on QRegularExpression.
//
// ReplacementPattern: "\N" and "$N" (N a digit 0..9) stand for sub-expression N, "\\" for a
// backslash, "\$" for a dollar sign; everything else is literal.
//
// A pattern that cannot be compiled throws RegExException from Search and Replace.
class RegEx {
public:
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
    QString ReplacementText(const RegExMatch &match) const { return expand(match.match_); }

    // Why the SearchPattern cannot be compiled under the options, "" when it can; then the
    // 0-based position in the pattern (QString units) where the fault was seen, -1 when it can.
    QString PatternError();
    int PatternErrorOffset();

private:
    void compile();
    const QRegularExpression &compiled();
    std::optional<RegExMatch> searchAt(const QString &target, qsizetype start);
    QString expand(const QRegularExpressionMatch &m) const;

    QString pattern_;
    QString replacement_;
    RegExOptions options_;
    QRegularExpression regex_;
    RegExOptions compiledOptions_;
    QString compiledPattern_;
    bool compiled_ = false;
    QString lastTarget_;
    int searchStartB_ = 0;
};
