#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "src/code_editor_engine/syntax/LevelScan.h"

#include <algorithm>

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
    appendAlternative(mSubContexts, mSubExpressionIndex, mSubExpressionCount, mSearchPattern, mCompiledSearchPattern,
                      std::move(c));
    scanner.setSearchPattern(mCompiledSearchPattern);
}

std::shared_ptr<HighlightContext> HighlightDefinition::highlight(const std::u32string &text,
                                                                 std::vector<TextSegment> &segments,
                                                                 const std::shared_ptr<HighlightContext> &context)
{
    // Copied only when it holds something that is no code point.
    std::u32string copy;
    const std::u32string &valid = CodeText::isValid(text) ? text : (copy = text, CodeText::makeValid(copy), copy);
    const HighlightText whole{valid.data(), int(valid.size()), 0};
    auto plain = [&](int from, int to) {
        segments.emplace_back(from, to - from, TextSegment::Text, _defaultColor, Color(), false, false, false);
    };
    const int open = ScanLevel(scanner, scannerOptions(), whole, mSubExpressionIndex, mSubContexts, context.get(),
                               segments, plain);
    if (open == -2)
        return context;
    return open >= 0 ? mSubContexts[size_t(open)] : nullptr;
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
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

void HighlightDefinition::addSymbol(std::shared_ptr<SymbolsDefinition> kind)
{
    if (!kind)
        return;
    mSymbols.push_back(kind);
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
    CodeRegExMatch m;
    int from = 0;
    while (from <= int(text.size()) && symbolScanner.search(text, from, m)) {
        const int k = MatchedAlternative(m, mSymbolIndex);
        if (k < 0)
            break;
        const int start = m.SubExpressionStart(0);
        const int end = m.SubExpressionEnd(0);
        const std::u32string name = CodeText::trimmed(text.substr(size_t(start), size_t(end - start)));
        if (!name.empty()) {
            const QString n = CodeText::toQString(name);
            if (!found)
                found = std::make_shared<LineSymbolTable>();
            found->setValue(n, DocumentSymbol(n, start, mSymbols[size_t(k)]->Type()));
        }
        from = end > start ? end : start + 1;
    }
    return found;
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
