/*
 * Builds the regular expressions of a tree of highlighting contexts and turns a match into styled
 * segments. Each context yields one pattern, and addSubContext joins those of its sub-contexts
 * into one search pattern, where the group that took part tells which of them matched. Two forms
 * are built side by side: the written pattern, and a compiled one in which keywords form a prefix
 * tree and a closing run up to stop characters is left out. enter puts that run back, looks for
 * the end delimiter, and adds a segment or leaves the text to the context's own scanner. Set a
 * context up before adding it to its parent, which reads its pattern at that moment.
 */
#include "src/code_editor_engine/syntax/HighlightContext.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

namespace {

// "(" a "|" b ... ")" around items, or `open` + items + `close`.
QString alternation(const QStringList &items, const QString &open, const QString &close)
{
    return open + items.join(QLatin1Char('|')) + close;
}

// One character step in a tree of keywords; ends marks a keyword that stops here, even when longer
// ones go on below.
struct KeywordNode {
    std::map<QChar, KeywordNode> next;
    bool ends = false;
};

// Writes shared beginnings once: "do", "double" and "if" become "(?:do(?:uble|)|if)". The groups
// must not capture, because group numbers are counted on the plain keyword list and have to hold
// for this form too.
void writeKeywordNode(const KeywordNode &node, QString &out)
{
    const int branches = int(node.next.size()) + (node.ends ? 1 : 0);
    if (branches == 0)
        return;
    const bool group = branches > 1;
    if (group)
        out += QLatin1String("(?:");
    bool first = true;
    for (const auto &[c, child] : node.next) {
        if (!first)
            out += QLatin1Char('|');
        first = false;
        out += c;
        writeKeywordNode(child, out);
    }
    if (node.ends && group)
        out += QLatin1Char('|'); // the empty branch: the keyword ends here
    if (group)
        out += QLatin1Char(')');
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// The characters of a negated class's body ("\x0A\x0D" of "[^\x0A\x0D]"): plain characters
// that are no letter and no class syntax, and escapes of one character. False for anything else.
bool classCharacters(QStringView body, std::u32string &out)
{
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t c = body[i].unicode();
        if (c != u'\\') {
            // Letters and characters from 0x80 up are refused because firstOf compares code points
            // exactly, while a case-blind pattern would also exclude the other case of a letter in
            // the class.
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            const bool literalBracket = c == u']' && i == 0; // "]" first is itself
            if (c >= 0x80 || letter || c == u'-' || c == u'[' || (c == u']' && !literalBracket) || c == u'^')
                return false;
            out.push_back(char32_t(c));
            continue;
        }
        if (++i >= body.size())
            return false;
        const char16_t e = body[i].unicode();
        if (e == u'x') {
            qsizetype from = i + 1;
            qsizetype to = from;
            if (from < body.size() && body[from] == u'{') {
                to = body.indexOf(u'}', from);
                if (to < 0)
                    return false;
                ++from;
            } else {
                while (to < body.size() && to < from + 2 && isHexDigit(body[to]))
                    ++to;
            }
            // At least one hex digit is needed, and at most six are taken, which fit in a uint.
            if (to == from || to - from > 6)
                return false;
            for (qsizetype k = from; k < to; ++k)
                if (!isHexDigit(body[k]))
                    return false;
            const uint code = body.mid(from, to - from).toUInt(nullptr, 16);
            const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
            if (code >= 0x80 || letter)
                return false;
            out.push_back(char32_t(code));
            i = body[to] == u'}' ? to : to - 1;
            continue;
        }
        static const std::pair<char16_t, char32_t> named[] = {{u'n', U'\n'}, {u'r', U'\r'}, {u't', U'\t'},
                                                            {u'f', U'\f'}, {u'e', U'\x1B'}, {u'a', U'\a'}};
        // Another escaped letter or digit, such as "\d", may stand for a whole set or a code, so
        // it makes the split fail.
        const auto it = std::find_if(std::begin(named), std::end(named), [e](const auto &p) { return p.first == e; });
        if (it != std::end(named))
            out.push_back(it->second);
        else if (e < 0x80 && !std::isalnum(int(e)))
            out.push_back(char32_t(e)); // an escaped sign stands for itself
        else
            return false;
    }
    return !out.empty();
}

} // namespace

// Splits a pattern that closes with a run up to certain characters: "//[^\n]*" gives the head "//"
// and the line feed as the only stop. The scanner then needs to match only the head, and firstOf
// finds the end of the run. head and stops are written only on success.
bool SplitRunToStops(const QString &pattern, QString &head, std::u32string &stops)
{
    const qsizetype n = pattern.size();
    int depth = 0;
    qsizetype lastClass = -1;    // the "[" of the last class outside every group
    qsizetype lastClassEnd = -1; // its "]"
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        const QChar next = i + 1 < n ? pattern[i + 1] : QChar();
        if (c == u'\\') {
            if (next == u'Q') {
                const qsizetype e = pattern.indexOf(QLatin1String("\\E"), i + 2);
                // Lands on the "E" so that the loop's own step leaves the literal text; without a
                // closing "\E" the rest of the pattern is literal and the walk ends.
                i = e < 0 ? n : e + 1;
            } else {
                ++i;
            }
        } else if (c == u'[') {
            const qsizetype start = i++;
            if (i < n && pattern[i] == u'^')
                ++i;
            if (i < n && pattern[i] == u']')
                ++i; // a "]" first is a literal
            while (i < n && pattern[i] != u']') {
                if (pattern[i] == u'\\') {
                    ++i;
                } else if (pattern[i] == u'[' && i + 1 < n
                           && (pattern[i + 1] == u':' || pattern[i + 1] == u'.' || pattern[i + 1] == u'=')) {
                    // A POSIX class such as "[:alpha:]" is skipped whole, or its "]" would be
                    // taken for the end of the outer class.
                    const qsizetype e = pattern.indexOf(QString(pattern[i + 1]) + QLatin1Char(']'), i + 2);
                    if (e < 0)
                        return false;
                    i = e + 1;
                }
                ++i;
            }
            if (i >= n)
                return false;
            if (depth == 0) {
                lastClass = start;
                lastClassEnd = i;
            }
        } else if (c == u'(') {
            ++depth;
            if (next == u'?') {
                // Inline options: with "x" white space and comments would mean something else.
                for (qsizetype k = i + 2; k < n && (pattern[k].isLetter() || pattern[k] == u'-' || pattern[k] == u'^'); ++k)
                    if (pattern[k] == u'x')
                        return false;
            }
        } else if (c == u')') {
            --depth;
        } else if (c == u'|' && depth == 0) {
            // With a top-level "|" the run belongs to the last alternative only, so cutting it off
            // and adding it after a match of another one would be wrong.
            return false;
        }
    }
    // Refuses a pattern without a class outside groups (-1) and one that starts with it (0), whose
    // head would be empty and match anywhere.
    if (lastClass <= 0 || depth != 0)
        return false;
    const QStringView after = QStringView(pattern).mid(lastClassEnd + 1);
    // The class must be the last thing and repeat greedily from zero. "+" would demand one
    // character and "*?" would take as few as possible, and firstOf does neither.
    if (after != u"*" && after != u"*+")
        return false;
    if (pattern[lastClass + 1] != u'^')
        return false;
    std::u32string set;
    // Passes what lies between "[^" and "]". In "//[^\n]*" the brackets are at 2 and 6, so the
    // body starts at 4 and has 6 - 2 - 2 = 2 units.
    if (!classCharacters(QStringView(pattern).mid(lastClass + 2, lastClassEnd - lastClass - 2), set))
        return false;
    head = pattern.left(lastClass);
    stops = std::move(set);
    return true;
}

// Returns the offset in this text of the first stop at or after from, or length when there is
// none. If all stops are line ends and a table of them is at hand, a binary search replaces the
// walk over the characters; for this the table must be ascending and hold every line end that can
// be a stop.
int HighlightText::firstOf(int from, const std::u32string &stops) const
{
    auto isStop = [&](char32_t c) { return stops.find(c) != std::u32string::npos; };
    const bool lineEndsOnly = std::all_of(stops.begin(), stops.end(), [](char32_t c) { return c == U'\n' || c == U'\r'; });
    if (lineEnds && lineEndsOnly) {
        // The table counts from the start of the whole text, data from lineOffset. With lineOffset
        // 100 and from 5 the search starts at 105, and an entry 130 is returned as 30.
        auto it = std::lower_bound(lineEnds->begin(), lineEnds->end(), lineOffset + from);
        for (; it != lineEnds->end() && *it < lineOffset + length; ++it)
            if (isStop(data[*it - lineOffset]))
                return *it - lineOffset;
        return length;
    }
    for (int i = from; i < length; ++i)
        if (isStop(data[i]))
            return i;
    return length;
}

// Returns an empty text as soon as one keyword does not fit, and the caller then stays with the
// plain list. A keyword given twice ends at the same node and is written once.
QString KeywordTreePattern(const QStringList &keywords)
{
    KeywordNode root;
    for (const QString &k : keywords) {
        if (k.isEmpty())
            return {};
        KeywordNode *n = &root;
        for (QChar c : k) {
            const char16_t u = c.unicode();
            // Keywords go into the pattern unescaped, so signs are not allowed. Word characters
            // alone also make the "\b" on both sides pin down a whole word, so the order of the
            // branches does not change what matches.
            const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
            if (!plain)
                return {};
            n = &n->next[c];
        }
        n->ends = true;
    }
    QString out;
    writeKeywordNode(root, out);
    return out;
}

// Counts the groups that get a number, without compiling: "(a)(?:b)(?<n>c)\(" gives 2. The
// numbering of the alternatives rests on this count, and checkPatterns compares it with the
// compiled pattern.
int CountCaptureGroups(const QString &pattern)
{
    int count = 0;
    bool inClass = false;
    bool classJustOpened = false; // the previous character opened the class ("[" or "[^")
    const qsizetype n = pattern.size();
    auto at = [&](qsizetype i) { return i < n ? pattern[i] : QChar(); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\')) {
            classJustOpened = false;
            if (at(i + 1) == QLatin1Char('Q')) { // \Q ... \E is literal text
                const qsizetype e = pattern.indexOf(QLatin1String("\\E"), i + 2);
                i = e < 0 ? n : e + 1;
            } else {
                ++i; // the escaped character
            }
            continue;
        }
        if (inClass) {
            if (c == QLatin1Char('^') && classJustOpened && pattern[i - 1] == QLatin1Char('['))
                continue; // "[^": a "]" right after it is still a literal
            if (c == QLatin1Char('[') && (at(i + 1) == QLatin1Char(':') || at(i + 1) == QLatin1Char('.')
                                          || at(i + 1) == QLatin1Char('='))) {
                const qsizetype e = pattern.indexOf(QString(at(i + 1)) + QLatin1Char(']'), i + 2);
                if (e >= 0)
                    i = e + 1; // a POSIX class such as [:alpha:]
            } else if (c == QLatin1Char(']') && !classJustOpened) {
                inClass = false;
            }
            classJustOpened = false;
            continue;
        }
        classJustOpened = false;
        if (c == QLatin1Char('[')) {
            inClass = true;
            classJustOpened = true;
        } else if (c == QLatin1Char('(')) {
            const QChar next = at(i + 1);
            // "(*" opens a verb and "(?" a special group; of the latter only named groups capture,
            // so the look-behinds "(?<=" and "(?<!" are told apart below.
            if (next != QLatin1Char('?') && next != QLatin1Char('*'))
                ++count;
            else if (next == QLatin1Char('?')) {
                const QChar kind = at(i + 2);
                const QChar after = at(i + 3);
                if (kind == QLatin1Char('\'')
                    || (kind == QLatin1Char('<') && after != QLatin1Char('=') && after != QLatin1Char('!'))
                    || (kind == QLatin1Char('P') && after == QLatin1Char('<')))
                    ++count; // a named group
            }
        }
    }
    return count;
}

// index holds the outer group number of each alternative in ascending order. An outer group opens
// before the groups inside it, so the first group that took part is the outer one: with index {1,
// 3, 4}, group 3 gives alternative 1. A number that is not in index gives -1.
int MatchedAlternative(const CodeRegExMatch &m, const std::vector<int> &index)
{
    const int group = m.firstGroupThatTookPart();
    const auto it = std::lower_bound(index.begin(), index.end(), group);
    return it != index.end() && *it == group ? int(it - index.begin()) : -1;
}

HighlightContext::HighlightContext(bool caseSensitive, bool withWhitespace) : mCaseSensitive(caseSensitive)
{
    scanner.setOptions({caseSensitive, true});
    if (withWhitespace) {
        // Created without a whitespace context of its own, which ends the recursion. It is added
        // before all others, and setBackgroundColor relies on finding it at the front.
        auto ws = std::make_shared<HighlightContext>(false, false);
        ws->setEntryRegEx(QLatin1String(WhitespacePattern));
        ws->setName(QLatin1String(WhitespaceName));
        addSubContext(ws);
    }
}

// Needs an end pattern and a start pattern with something besides white space; an end pattern
// alone does not count.
bool HighlightContext::isDelimited() const
{
    if (_endRegex.isEmpty())
        return false;
    for (QChar c : _startRegex)
        if (!c.isSpace())
            return true;
    return false;
}

// Adds c as one more numbered alternative to both forms of the pattern. From a count of 0,
// "\b(if|do)\b" gets outer group 1 and raises the count to 2 through its inner group, so the next
// context gets group 3.
void appendAlternative(std::vector<std::shared_ptr<HighlightContext>> &contexts, std::vector<int> &groupIndex,
                       int &groupCount, QString &combined, QString &compiledCombined,
                       std::shared_ptr<HighlightContext> c)
{
    contexts.push_back(c);
    ++groupCount;
    groupIndex.push_back(groupCount);
    if (!combined.isEmpty()) {
        combined += QLatin1Char('|');
        compiledCombined += QLatin1Char('|');
    }
    const QString p = c->contextRegEx();
    combined += QLatin1Char('(') + p + QLatin1Char(')');
    compiledCombined += QLatin1Char('(') + c->compiledContextRegEx() + QLatin1Char(')');
    // Counted on the written pattern but used for the compiled one. Both have the same groups: the
    // keyword tree adds none that capture, and the part cut off is a character class.
    groupCount += CountCaptureGroups(p);
}

void HighlightContext::addSubContext(std::shared_ptr<HighlightContext> c)
{
    if (!c)
        return;
    appendAlternative(mSubContexts, mSubExpressionIndex, mSubExpressionCount, mSearchPattern, mCompiledSearchPattern,
                      std::move(c));
    scanner.setSearchPattern(mCompiledSearchPattern);
    static const QString whitespaceOnly = QLatin1Char('(') + QLatin1String(WhitespacePattern) + QLatin1Char(')');
    // True only while the whitespace context is the sole alternative; a second one lengthens the
    // pattern and makes the comparison fail. enter uses this to skip needless searches.
    mBlanksOnly = mSearchPattern == whitespaceOnly;
}

// The first source that is set wins: start pattern, entry pattern, the stored result, keywords,
// plain patterns, sub-contexts. Keywords thus hide patterns given with addRegEx, and keywords
// added after the result is stored no longer change it.
QString HighlightContext::contextRegEx()
{
    if (!_startRegex.isEmpty())
        return _startRegex;
    if (!_entryRegEx.isEmpty())
        return _entryRegEx;
    if (!_contextRegEx.isEmpty())
        return _contextRegEx;
    if (!mKeywords.isEmpty()) {
        _contextRegEx = alternation(mKeywords, QStringLiteral("\\b("), QStringLiteral(")\\b"));
        const QString tree = KeywordTreePattern(mKeywords);
        // For "if" and "do" the written form is "\b(if|do)\b" and the compiled one
        // "\b((?:do|if))\b". Without a tree compiledRegEx stays empty, and the written form is
        // compiled.
        if (!tree.isEmpty())
            compiledRegEx = QStringLiteral("\\b(") + tree + QStringLiteral(")\\b");
    } else if (!mRegexes.isEmpty()) {
        _contextRegEx = alternation(mRegexes, QStringLiteral("("), QStringLiteral(")"));
    } else {
        _contextRegEx = subContextRegEx();
        // Must follow subContextRegEx, which fills the compiled form as well.
        compiledRegEx = compiledSubContextRegEx;
    }
    return _contextRegEx;
}

void HighlightContext::setEntryRegEx(const QString &p)
{
    _entryRegEx = p;
    // SplitRunToStops leaves both untouched when it fails, so the head and stops of an earlier
    // pattern have to be cleared first.
    entryHead.clear();
    runStops.clear();
    SplitRunToStops(p, entryHead, runStops);
}

// Gives the form the parent's scanner runs. A start pattern is used as written; an entry pattern
// with a split-off run gives only its head, and enter has to find the rest of the match.
QString HighlightContext::compiledContextRegEx()
{
    const QString p = contextRegEx();
    if (_startRegex.isEmpty() && !runStops.empty())
        return entryHead;
    if (!_startRegex.isEmpty() || !_entryRegEx.isEmpty() || compiledRegEx.isEmpty())
        return p;
    return compiledRegEx;
}

QString HighlightContext::subContextRegEx()
{
    if (!_subContextRegEx.isEmpty() || mSubContexts.empty())
        return _subContextRegEx;
    QStringList parts;
    QStringList compiledParts;
    for (const auto &c : mSubContexts) {
        parts << c->contextRegEx();
        compiledParts << c->compiledContextRegEx();
    }
    _subContextRegEx = alternation(parts, QStringLiteral("("), QStringLiteral(")"));
    compiledSubContextRegEx = alternation(compiledParts, QStringLiteral("("), QStringLiteral(")"));
    return _subContextRegEx;
}

void HighlightContext::fixSubExpressionCount(const QString &pattern) { mSubExpressionCount += CountCaptureGroups(pattern); }

void HighlightContext::addRegEx(const QString &pattern)
{
    if (!pattern.isEmpty())
        mRegexes << pattern;
}

void HighlightContext::addKeyword(const QString &keyword)
{
    if (!keyword.isEmpty())
        mKeywords << keyword;
}

void HighlightContext::setBackgroundColor(Color c)
{
    mBackgroundcolor = c;
    // Blanks inside this context are drawn by the whitespace sub-context, so it has to take on the
    // same background.
    if (!mSubContexts.empty() && mSubContexts.front()->Name() == QLatin1String(WhitespaceName))
        mSubContexts.front()->setBackgroundColor(c);
    mHasbackgroundcolor = c != Color();
}

std::vector<std::shared_ptr<HighlightContext>> HighlightContext::Contexts() const
{
    std::vector<std::shared_ptr<HighlightContext>> out;
    for (const auto &c : mSubContexts)
        if (c->Name() != QLatin1String(WhitespaceName))
            out.push_back(c);
    return out;
}

void HighlightContext::ListKeywords(QStringList &list) const
{
    list << mKeywords;
    for (const auto &c : mSubContexts)
        c->ListKeywords(list);
}

void HighlightContext::appendStyled(std::vector<TextSegment> &segments, int lineOffset, int length) const
{
    segments.emplace_back(lineOffset, length, TextSegment::Text, _color, mBackgroundcolor, mBold, mItalic, mUnderline);
}

// Handles a match of this context at matchStart..matchEnd of text. Returns true when the context
// is delimited and its end was not found, in which case it reaches to the end of the text. ownEnd
// gets the end of the whole context; scanOwn true means that no segment was added and the text up
// to ownEnd is still to be searched with this context's scanner.
bool HighlightContext::enter(const HighlightText &text, int matchStart, int matchEnd, CodeRegExOptions parentOptions,
                             std::vector<TextSegment> &segments, int &ownEnd, bool &scanOwn)
{
    bool open = false;
    scanOwn = false;
    ownEnd = matchEnd;
    // The same condition as in compiledContextRegEx, and the two must stay alike: there the run
    // was cut off, here it is added. In "// note" plus a line feed the head ends at 2 and the run
    // at 7.
    if (_startRegex.isEmpty() && !runStops.empty())
        ownEnd = text.firstOf(matchEnd, runStops);
    if (isDelimited()) {
        endScanner.setSearchPattern(_endRegex);
        endScanner.setOptions(parentOptions);
        CodeRegExMatch m;
        // Searching from matchEnd keeps an opening quote from being taken for the closing one.
        if (endScanner.search(text.data, text.length, matchEnd, m)) {
            ownEnd = m.SubExpressionEnd(0);
        } else {
            ownEnd = text.length;
            open = true;
        }
    }
    const HighlightText own = text.sub(matchStart, ownEnd);
    if (own.length == 0)
        return open;
    if (!mSearchPattern.isEmpty()) {
        // With the whitespace context alone below it, a text without blanks, tabs or line ends
        // is one styled run: the search would find nothing.
        if (mBlanksOnly
            && std::none_of(own.data, own.data + own.length,
                            [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; })) {
            appendStyled(segments, own.lineOffset, own.length);
            return open;
        }
        scanOwn = true;
        return open;
    }
    int type = TextSegment::Text;
    const char32_t first = own.data[0];
    // Only a single blank, a single tab or one line end (CR, LF or CR LF) gets its own type; two
    // blanks matched at once stay Text.
    if (own.length == 1 && first == U' ')
        type = TextSegment::Space;
    else if (own.length == 1 && first == U'\t')
        type = TextSegment::Tab;
    else if ((own.length == 1 && (first == U'\n' || first == U'\r')) || (own.length == 2 && first == U'\r' && own.data[1] == U'\n'))
        type = TextSegment::LineEnd;
    if (type == TextSegment::Text)
        segments.emplace_back(own.lineOffset, own.length, type, _color, mBackgroundcolor, mBold, mItalic, mUnderline);
    else
        segments.emplace_back(own.lineOffset, own.length, type, _color, mBackgroundcolor, false, false, false);
    return open;
}

// Checks this context first, then its sub-contexts, and stops at the first failure. Its own
// pattern is tested with the parent's options because it runs inside the parent's scanner; the
// sub-contexts get the options of this one.
bool HighlightContext::checkPatterns(CodeRegExOptions parentOptions, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Context \"%1\": %2").arg(_name, why);
        return false;
    };
    try {
        QString own = contextRegEx();
        if (!own.isEmpty() && !CodeRegEx::isValid(own, parentOptions, error))
            return fail(error ? *error : QString());
        if (isDelimited()) {
            endScanner.setSearchPattern(_endRegex);
            endScanner.setOptions(parentOptions);
            // Compiling here brings out a bad end pattern now, not in the middle of highlighting.
            endScanner.compile();
        }
        if (!mSearchPattern.isEmpty()) {
            scanner.compile();
            // A wrong count would shift the group numbers of later alternatives, and
            // MatchedAlternative would pick another sub-context or none.
            if (scanner.captureCount() != mSubExpressionCount)
                return fail(QStringLiteral("the pattern \"%1\" has %2 groups where %3 were counted")
                                .arg(mSearchPattern).arg(scanner.captureCount()).arg(mSubExpressionCount));
        }
    } catch (const RegExException &e) {
        return fail(e.Message());
    }
    for (const auto &c : mSubContexts)
        if (!c->checkPatterns(scanner.Options(), error))
            return false;
    return true;
}
