#pragma once

#include "src/code_editor_engine/text/TextSegment.h"
#include "src/code_editor_engine/util/CodeRegEx.h"

#include "platform/core/Color.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class XmlNode;
class XmlDocument;

// A run of code points that a level of a syntax definition scans: the characters, their count and
// where the first of them stands in the line (segment offsets are line-relative).
struct HighlightText {
    const char32_t *data = nullptr;
    int length = 0;
    int lineOffset = 0;
    // When known: the line-relative places of every line feed and carriage return in the line,
    // in order (a run to the line's end then finds its end without reading the run).
    const std::vector<int> *lineEnds = nullptr;

    HighlightText sub(int from, int to) const { return {data + from, to - from, lineOffset + from, lineEnds}; }
    // The first place from `from` on whose character is one of `stops`; the length when none is.
    int firstOf(int from, const std::u32string &stops) const;
};

// Splits an entry pattern that ends in a run of characters outside a small set, such as
// "[^\x0A\x0D]*" (the rest of the line), into the pattern before that run and the set: a match
// of the head, extended to the first character of the set after it (or the text's end), is the
// match of the whole pattern. False, touching nothing, for any other pattern: one with an
// alternation or the run inside a group, a run that may be empty in another way ("*?", "+", ...),
// a set holding letters (their case would count) or anything but plain characters and their
// escapes.
bool SplitRunToStops(const QString &pattern, QString &head, std::u32string &stops);

// One context of a syntax definition: a text style and the pattern by which its parent level
// recognises it, with sub-contexts recognised inside its own text.
//
// Kinds, by the first pattern that is set: delimited (StartRegEx, with EndRegEx: from a start
// match to the next end match, across lines; without EndRegEx it acts as an entry context), entry
// (EntryRegEx), keyword (the keyword list, each keyword as a whole word), pattern (the pattern
// list), container (recognised by any of its sub-contexts).
//
// Calling order: a context is complete (style, patterns, keywords, its own sub-contexts) before it
// is added to its parent, which copies its pattern at that moment; its own pattern is built once.
//
// Invariants of a level (searchPattern, subExpressionIndex, subExpressionCount): searchPattern is
// "(" p1 ")|(" p2 ")|..." of the sub-contexts' patterns in the order added; subExpressionIndex[k]
// is the number of the k-th sub-context's wrapper group (strictly increasing); subExpressionCount
// is the number of capture groups in searchPattern (CountCaptureGroups).
class HighlightContext {
public:
    static constexpr const char *WhitespaceName = "fieldwhitespace";
    static constexpr const char *WhitespacePattern = "([ ]|\\t|\\x0A|(?:\\x0D\\x0A?))";

    // With whitespace, the context's first sub-context is the whitespace context: one space, one
    // tab, one LF or a CR with an optional LF, in the context's background.
    HighlightContext(bool caseSensitive, bool withWhitespace);
    virtual ~HighlightContext() = default;

    // Appends a complete context as a sub-context and extends the level's combined pattern; nil
    // is ignored.
    virtual void addSubContext(std::shared_ptr<HighlightContext> c);
    // The pattern by which the parent level recognises this context (built once).
    virtual QString contextRegEx();
    // The form of contextRegEx that the parent's scanner compiles: the same matches and groups,
    // with each list of plain keywords written as a prefix tree, so that a word that starts like
    // no keyword fails after one or two characters instead of once per keyword.
    QString compiledContextRegEx();
    virtual void addRegEx(const QString &pattern);  // an empty one is ignored
    virtual void addKeyword(const QString &keyword); // pattern text; an empty one is ignored

    // Styles the context found at [matchStart, matchEnd) of `text` (the parent level's text):
    // `parentOptions` are those of the scanner that found it (a delimited context's end is
    // searched with them). ownEnd gets the end of the context's own text in `text`. A context
    // without sub-contexts, or one whose own text the whitespace context alone would find
    // nothing in, appends its segment here; for any other, scanOwn is set and the caller scans
    // the own text [matchStart, ownEnd) at this context's level (HighlightScan). True when this
    // is a delimited context whose end does not occur after its start. Throws RegExException for
    // a pattern that does not compile.
    bool enter(const HighlightText &text, int matchStart, int matchEnd, CodeRegExOptions parentOptions,
               std::vector<TextSegment> &segments, int &ownEnd, bool &scanOwn);

    // XML: appends this context's element (and its sub-contexts', except whitespace contexts) to
    // parent, laid out at `level` tabs; fills a new context from a highlightContext element.
    // loadFromXmlNode returns false (leaving the context in part filled) for nesting deeper than
    // MaxDepth.
    virtual void appendToXMLNode(XmlDocument &doc, XmlNode &parent, int level) const;
    virtual bool loadFromXmlNode(const XmlNode &node, int depth = 0);
    static constexpr int MaxDepth = 64;

    // The sub-contexts without whitespace contexts (by name), in order.
    std::vector<std::shared_ptr<HighlightContext>> Contexts() const;
    // This context's keywords, then those of its sub-contexts, depth first.
    void ListKeywords(QStringList &list) const;

    QString Name() const { return _name; }
    void setName(const QString &name) { _name = name; }
    Color HighlightColor() const { return _color; }
    void setHighlightColor(Color c) { _color = c; }
    Color BackgroundColor() const { return mBackgroundcolor; }
    // Also gives the whitespace sub-context the same background; black means none.
    void setBackgroundColor(Color c);
    bool HasBackgroundColor() const { return mHasbackgroundcolor; }
    bool Bold() const { return mBold; }
    void setBold(bool b) { mBold = b; }
    bool Italic() const { return mItalic; }
    void setItalic(bool b) { mItalic = b; }
    bool Underline() const { return mUnderline; }
    void setUnderline(bool b) { mUnderline = b; }
    QString StartRegEx() const { return _startRegex; }
    void setStartRegEx(const QString &p) { _startRegex = p; }
    QString EndRegEx() const { return _endRegex; }
    void setEndRegEx(const QString &p) { _endRegex = p; }
    QString EntryRegEx() const { return _entryRegEx; }
    void setEntryRegEx(const QString &p);
    bool isCaseSensitive() const { return mCaseSensitive; }
    // A delimited context: a start pattern that is not only white space, and an end pattern.
    bool isDelimited() const;

    const std::vector<std::shared_ptr<HighlightContext>> &subContexts() const { return mSubContexts; }
    const QStringList &keywords() const { return mKeywords; }
    const QStringList &regexes() const { return mRegexes; }
    const QString &searchPattern() const { return mSearchPattern; }
    const std::vector<int> &subExpressionIndex() const { return mSubExpressionIndex; }
    int subExpressionCount() const { return mSubExpressionCount; }

    // Compiles every pattern of this context and below (own, end, combined) and checks that each
    // combined pattern has the group count its table assumes; false with a message otherwise.
    bool checkPatterns(CodeRegExOptions parentOptions, QString *error);

private:
    friend class HighlightScan;
    // A segment of own text between sub-contexts, in this context's style.
    void appendStyled(std::vector<TextSegment> &segments, int lineOffset, int length) const;
    QString subContextRegEx();
    void fixSubExpressionCount(const QString &pattern);

    Color _color;
    QString _name;
    std::vector<std::shared_ptr<HighlightContext>> mSubContexts;
    QString _startRegex;
    QString _endRegex;
    QStringList mKeywords;
    QStringList mRegexes;
    QString _entryRegEx;
    // An entry pattern ending in a run to one of a few characters (SplitRunToStops): the parent
    // searches for the head, and enter() finds the run's end. The engine would otherwise take the
    // whole rest of a long line in one search.
    QString entryHead;
    std::u32string runStops; // empty: the entry pattern is searched whole
    CodeRegEx scanner;    // searches the own text for sub-contexts
    CodeRegEx endScanner; // the end pattern, with the options of the scanner that found the context
    QString _subContextRegEx;
    QString _contextRegEx;
    QString compiledSubContextRegEx; // built with _subContextRegEx
    QString compiledRegEx;           // built with _contextRegEx; empty: the same text
    int mSubExpressionCount = 0;
    QString mSearchPattern;
    QString mCompiledSearchPattern; // what the scanner compiles (see compiledContextRegEx)
    // The level's pattern is the whitespace context's alone: its matches are single blanks, tabs
    // and line ends, found without the engine.
    bool mBlanksOnly = false;
    std::vector<int> mSubExpressionIndex;
    Color mBackgroundcolor;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mHasbackgroundcolor = false;
    bool mCaseSensitive = false;
};

// The number of capture groups in a pattern, by walking it: an unescaped "(" outside a bracketed
// class opens a group unless "?" or "*" follows, and among "(?" forms the named groups "(?<name>",
// "(?'name'" and "(?P<name>" count. Escapes, classes (a "]" first in a class, or after "[^", is a
// literal) and escaped backslashes are followed.
int CountCaptureGroups(const QString &pattern);

// Appends a context as the next alternative of a level's combined pattern: the context joins the
// level's list, its group number (groupCount + 1) the level's table, and the count grows by one
// plus the groups inside its pattern. compiledCombined gets the same alternative in the form the
// level's scanner compiles.
void appendAlternative(std::vector<std::shared_ptr<HighlightContext>> &contexts, std::vector<int> &groupIndex,
                       int &groupCount, QString &combined, QString &compiledCombined,
                       std::shared_ptr<HighlightContext> c);

// The alternation of a keyword list in prefix-tree form ("A(?:nd|s)|If"), matching the same texts
// without capture groups; empty unless every keyword is plain ASCII letters, digits and "_".
// Inside "\b(" ... ")\b" it matches exactly what the plain alternation does: both ends on word
// boundaries leave one possible length at each start.
QString KeywordTreePattern(const QStringList &keywords);

// Finds the level's alternative that a match of its combined pattern chose: the first group that
// took part, looked up in the level's table; -1 when it is not there.
int MatchedAlternative(const CodeRegExMatch &m, const std::vector<int> &subExpressionIndex);

// Reads a colour: hexadecimal digits with an optional "#", "&h" or "0x" before them (any letter
// case); black for anything else. Writes "#" and the value in upper-case hexadecimal without
// leading zeros.
Color ColorFromXml(const QString &value);
QString ColorToXml(Color c);
