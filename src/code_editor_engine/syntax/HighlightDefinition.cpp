/*
 * Joins the patterns of many alternatives into one alternation per job, so a single search finds a
 * match and the number of its capture group tells which alternative it was. Contexts and symbol
 * kinds are added first, each extending a combined pattern and its table of group numbers in step.
 * Highlighting, symbol scanning and the block tests then search with scanners held in the object,
 * which is why they are not const, while symbolSearch copies out what a separate scanner needs.
 * Long lines and texts can be searched as a growing prefix, with a kept position from which the
 * next search goes on.
 */
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "src/code_editor_engine/syntax/LevelScan.h"
#include "src/code_editor_engine/text/GapBuffer.h"

#include <algorithm>

// The built-in context is added before any other and so holds group 1 of the combined pattern. It
// is made without a whitespace sub-context of its own. The addContext call runs this class's
// version even when a derived class overrides it, as the derived part does not exist yet.
HighlightDefinition::HighlightDefinition()
{
    scanner.setOptions(scannerOptions());
    auto ws = std::make_shared<HighlightContext>(false, false);
    ws->setEntryRegEx(QLatin1String(HighlightContext::WhitespacePattern));
    ws->setName(QLatin1String(HighlightContext::WhitespaceName));
    addContext(ws);
}

void HighlightDefinition::setCaseSensitive(bool b)
{
    _caseSensitive = b;
    scanner.setOptions(scannerOptions());
}

void HighlightDefinition::addContext(std::shared_ptr<HighlightContext> c)
{
    if (!c)
        return;
    // With 2 groups counted so far, a context whose pattern holds one group gets number 3, and the
    // count becomes 4.
    appendAlternative(mSubContexts, mSubExpressionIndex, mSubExpressionCount, mSearchPattern, mCompiledSearchPattern,
                      std::move(c));
    // Both forms of the pattern have the same groups, so the one index table serves the compiled
    // form too.
    scanner.setSearchPattern(mCompiledSearchPattern);
}

std::shared_ptr<HighlightContext> HighlightDefinition::highlight(const std::u32string &text,
                                                                 std::vector<TextSegment> &segments,
                                                                 const std::shared_ptr<HighlightContext> &context)
{
    // Copied only when it holds something that is no code point.
    std::u32string copy;
    // Both branches are lvalues, so the reference binds to the caller's text or to the local copy
    // without a further copy. The copy is declared first and outlives the scan, which works on the
    // raw pointer.
    const std::u32string &valid = CodeText::isValid(text) ? text : (copy = text, CodeText::makeValid(copy), copy);
    HighlightScan scan(*this, valid.data(), int(valid.size()), context.get());
    scan.advance();
    // An empty output takes over the scan's vector; otherwise the segments go after those already
    // there.
    if (segments.empty())
        segments = std::move(scan.segments());
    else
        segments.insert(segments.end(), scan.segments().begin(), scan.segments().end());
    return scan.endContext(context);
}

bool HighlightDefinition::SupportsCodeBlocks() const { return blockStartDef.Count() > 0 && blockEndDef.Count() > 0; }

int HighlightDefinition::isBlockStart(const QString &lineText)
{
    if (blockStartDef.Count() == 0)
        return 0;
    return isBlockStart(CodeText::fromQString(lineText));
}

int HighlightDefinition::isBlockStart(const std::u32string &text)
{
    if (blockStartDef.Count() == 0)
        return 0;
    blockStartScanner.setSearchPattern(blockStartDef.Key(0));
    CodeRegExMatch m;
    // The stored indent is the result, so a marker stored with indent 0 reads the same as no
    // match.
    return blockStartScanner.search(text, 0, m) ? blockStartDef.Value(blockStartDef.Key(0)) : 0;
}

bool HighlightDefinition::isBlockEnd(const QString &lineText)
{
    if (blockEndDef.Count() == 0)
        return false;
    return isBlockEnd(CodeText::fromQString(lineText));
}

bool HighlightDefinition::isBlockEnd(const std::u32string &text)
{
    if (blockEndDef.Count() == 0)
        return false;
    blockEndScanner.setSearchPattern(blockEndDef.Key(0));
    CodeRegExMatch m;
    return blockEndScanner.search(text, 0, m);
}

// Searches a prefix that doubles until the answer is certain: a line of 10000 characters is read
// up to 4096, then 8192, then 10000. Text holds the line's first `available` characters
// throughout, which relies on makeValid keeping the length.
bool HighlightDefinition::isBlockEnd(const GapBuffer &buffer, int offset, int length)
{
    if (blockEndDef.Count() == 0)
        return false;
    blockEndScanner.setSearchPattern(blockEndDef.Key(0));
    constexpr int kFirstStretch = 4096;
    int available = std::min(length, kFirstStretch);
    std::u32string text = buffer.getText(offset, available);
    CodeText::makeValid(text);
    int start = 0;
    for (;;) {
        const bool whole = available >= length;
        CodeRegExMatch m;
        const CodeRegEx::Result r = blockEndScanner.searchPrefix(text.data(), available, whole, start, m);
        if (r == CodeRegEx::Found)
            return true;
        if (whole || blockEndScanner.limitHit())
            return false;
        // Without a match in this prefix, an anchored pattern cannot match further on either, and
        // any other goes on at the first unread character. When more text is needed, the search
        // resumes where the undecided match begins, as its start must not be skipped.
        if (r == CodeRegEx::NoMatch) {
            if (blockEndScanner.anchored())
                return false;
            start = available;
        } else {
            start = m.SubExpressionStart(0);
        }
        // Doubled in 64 bits, since twice a count of 2^30 or more would overflow an int; the
        // minimum with length fits again.
        const int more = int(std::min<qint64>(length, 2 * qint64(available)));
        std::u32string next = buffer.getText(offset + available, more - available);
        CodeText::makeValid(next);
        text += next;
        available = more;
    }
}

std::vector<std::shared_ptr<HighlightContext>> HighlightDefinition::Contexts() const
{
    std::vector<std::shared_ptr<HighlightContext>> out;
    for (const auto &c : mSubContexts)
        if (c->Name() != QLatin1String(HighlightContext::WhitespaceName))
            out.push_back(c);
    return out;
}

QStringList HighlightDefinition::Keywords() const
{
    QStringList list;
    for (const auto &c : mSubContexts)
        c->ListKeywords(list);
    // The stable sort keeps words that differ only in case, such as "If" and "IF", in the order
    // the contexts list them.
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

void HighlightDefinition::addSymbol(std::shared_ptr<SymbolsDefinition> kind)
{
    if (!kind)
        return;
    mSymbols.push_back(kind);
    // The count is raised before it is stored, so the table gets the number of the kind's own
    // wrapper group; the groups inside its pattern are added after. For "(a(b))|(c)" the table is
    // 1, 3 and the count 3.
    ++mSymbolCount;
    mSymbolIndex.push_back(mSymbolCount);
    if (!mSymbolPattern.isEmpty())
        mSymbolPattern += QLatin1Char('|');
    mSymbolPattern += QLatin1Char('(') + kind->EntryRegex() + QLatin1Char(')');
    mSymbolCount += CountCaptureGroups(kind->EntryRegex());
    symbolScanner.setSearchPattern(mSymbolPattern);
}

std::shared_ptr<LineSymbolTable> HighlightDefinition::ScanSymbols(const std::u32string &input)
{
    if (mSymbolPattern.isEmpty())
        return nullptr;
    std::u32string copy;
    const std::u32string &text = CodeText::isValid(input) ? input : (copy = input, CodeText::makeValid(copy), copy);
    std::shared_ptr<LineSymbolTable> found; // made for the first symbol
    int from = 0;
    ScanSymbolsUpTo(text, int(text.size()), from, found);
    return found;
}

namespace {

// The search of ScanSymbolsUpTo with a given scanner, group table and kinds (typeOf(k): the type
// of the k-th kind).
template <class TypeOf>
bool scanSymbolsWith(CodeRegEx &scanner, const std::vector<int> &index, const TypeOf &typeOf, std::u32string_view text,
                     int upTo, int &from, std::shared_ptr<LineSymbolTable> &found)
{
    const int available = std::min(upTo, int(text.size()));
    // Tells the search whether the prefix ends where the text ends, or whether a match touching
    // the end could still run on.
    const bool whole = available == int(text.size());
    CodeRegExMatch m;
    while (from <= available) {
        const CodeRegEx::Result r = scanner.searchPrefix(text.data(), available, whole, from, m);
        if (r == CodeRegEx::NeedsMore) {
            from = m.SubExpressionStart(0); // nothing starts before it
            return false;
        }
        if (r == CodeRegEx::NoMatch) {
            // One past the text's end marks the scan as finished. In a text of 100 characters, a
            // miss up to 40 leaves `from` at 40 and returns false; a miss up to 100 leaves it at
            // 101 and returns true.
            if (whole || scanner.limitHit())
                from = int(text.size()) + 1;
            else
                from = available;
            return from > available;
        }
        const int k = MatchedAlternative(m, index);
        if (k < 0) {
            from = int(text.size()) + 1;
            return true;
        }
        const int start = m.SubExpressionStart(0);
        const int end = m.SubExpressionEnd(0);
        const std::u32string name = CodeText::trimmed(std::u32string(text.substr(size_t(start), size_t(end - start))));
        if (!name.empty()) {
            const QString n = CodeText::toQString(name);
            if (!found)
                found = std::make_shared<LineSymbolTable>();
            // The name is trimmed but the offset is the untrimmed match's start: "  foo" matched
            // at 10 is stored as "foo" at 10.
            found->setValue(n, DocumentSymbol(n, start, typeOf(size_t(k))));
        }
        // An empty match at 7 moves on to 8; staying at 7 would find it again forever.
        from = end > start ? end : start + 1;
    }
    return whole;
}

} // namespace

bool HighlightDefinition::ScanSymbolsUpTo(const std::u32string &text, int upTo, int &from,
                                          std::shared_ptr<LineSymbolTable> &found)
{
    if (mSymbolPattern.isEmpty())
        return true;
    return scanSymbolsWith(
        symbolScanner, mSymbolIndex, [this](size_t k) { return mSymbols[k]->Type(); }, text, upTo, from, found);
}

HighlightDefinition::SymbolSearch HighlightDefinition::symbolSearch() const
{
    SymbolSearch search;
    search.pattern = mSymbolPattern;
    search.options = symbolScanner.Options();
    search.index = mSymbolIndex;
    for (const auto &kind : mSymbols)
        search.types.push_back(kind->Type());
    return search;
}

// The scanner must be made from this object's pattern and options, or its group numbers would not
// fit the index table. Types and index run in parallel, one entry per kind.
bool HighlightDefinition::SymbolSearch::scanUpTo(CodeRegEx &scanner, std::u32string_view text, int upTo, int &from,
                                                 std::shared_ptr<LineSymbolTable> &found) const
{
    if (pattern.isEmpty())
        return true;
    return scanSymbolsWith(
        scanner, index, [this](size_t k) { return types[k]; }, text, upTo, from, found);
}

bool HighlightDefinition::checkPatterns(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    try {
        scanner.compile();
        // A differing count means the table's numbers are off, and matches would be credited to
        // the wrong alternative.
        if (scanner.captureCount() != mSubExpressionCount)
            return fail(QStringLiteral("The contexts' pattern has %1 groups where %2 were counted")
                            .arg(scanner.captureCount()).arg(mSubExpressionCount));
        for (const auto &c : mSubContexts)
            if (!c->checkPatterns(scannerOptions(), error))
                return false;
        if (!mSymbolPattern.isEmpty()) {
            symbolScanner.compile();
            if (symbolScanner.captureCount() != mSymbolCount)
                return fail(QStringLiteral("The symbols' pattern has %1 groups where %2 were counted")
                                .arg(symbolScanner.captureCount()).arg(mSymbolCount));
        }
        // Markers have no group table, so compiling the first one, the only one searched for, is
        // the whole check.
        if (blockStartDef.Count() > 0) {
            blockStartScanner.setSearchPattern(blockStartDef.Key(0));
            blockStartScanner.compile();
        }
        if (blockEndDef.Count() > 0) {
            blockEndScanner.setSearchPattern(blockEndDef.Key(0));
            blockEndScanner.compile();
        }
    } catch (const RegExException &e) {
        return fail(e.Message());
    }
    return true;
}
