#pragma once

#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/SymbolsDefinition.h"
#include "src/code_editor_engine/text/TextLine.h"

#include "platform/core/Dictionary.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A syntax definition: the top-level contexts (the first the built-in whitespace context), the
// colour of unclaimed text, case sensitivity, the block markers (folding and indentation) and
// the kinds of document symbol.
//
// Patterns are Perl-compatible and searched by the engine's CodeRegEx over code points: caseless
// unless CaseSensitive, "." matching line ends in contexts (not in markers or symbols), each
// line searched alone. Each combined pattern is compiled once, on first use; checkPatterns (which
// loadFromXml runs) compiles and checks every pattern up front.
//
// Built once on the user-interface thread, then handed to a field; its contexts and patterns do
// not change afterwards. One highlighting call at a time (the pattern objects hold their state).
class HighlightDefinition {
public:
    HighlightDefinition();
    virtual ~HighlightDefinition() = default;

    // Appends a complete top-level context; nil is ignored.
    virtual void addContext(std::shared_ptr<HighlightContext> c);

    // Appends to `segments` the segments of one line's text (the whole text covered, in order,
    // offsets in characters), `context` being the context continued from the line before (nil:
    // none). Returns the context open at the end of the text, nil when none. A search that hits
    // the engine's limits ends the matching: the rest of the text is one plain segment. Throws
    // RegExException for a pattern that does not compile.
    virtual std::shared_ptr<HighlightContext> highlight(const std::u32string &text, std::vector<TextSegment> &segments,
                                                        const std::shared_ptr<HighlightContext> &context);

    // XML (root "highlightDefinition", version "1.2"). loadFromXml returns false, after loading
    // what it could, for text that is not well-formed XML, a root of another name (letter case
    // aside), a version above 1.2, nesting deeper than HighlightContext::MaxDepth, or a pattern
    // that does not compile or whose groups cannot be told apart; lastError() then says why.
    virtual bool saveAsXml(const QString &path) const;
    virtual bool loadFromXml(const QString &text);
    virtual bool loadFromXmlFile(const QString &path);
    virtual QString toXml() const;
    QString lastError() const { return mLastError; }

    // Block markers: the first marker of each kind is the one used (the first read from XML).
    // The indent change of a line that opens a block (0: none), and whether a line closes one.
    virtual bool isBlockEnd(const QString &lineText);
    virtual int isBlockStart(const QString &lineText);
    // The same over code points (valid ones only: CodeText::makeValid), as the line highlighter
    // holds its text.
    bool isBlockEnd(const std::u32string &lineText);
    int isBlockStart(const std::u32string &lineText);
    // Whether the line of `length` characters at offset in buffer closes a block, reading only as
    // much of it as decides: a marker anchored at the line's start (as markers are) is looked for
    // in its first stretch, and the text after it only read while a match may still run on.
    bool isBlockEnd(const GapBuffer &buffer, int offset, int length);
    virtual bool SupportsCodeBlocks() const;
    void addBlockStartMarker(const QString &pattern, int indent) { blockStartDef.setValue(pattern, indent); }
    void addBlockEndMarker(const QString &pattern) { blockEndDef.setValue(pattern, 0); }

    // The top-level contexts without whitespace contexts; every keyword at every depth, sorted
    // without regard to letter case (duplicates stay).
    virtual std::vector<std::shared_ptr<HighlightContext>> Contexts() const;
    virtual QStringList Keywords() const;

    // Document symbols: the symbols of a text by name (a later one of the same name wins), offsets
    // in characters from the start of the text; nil when there are none or no kinds. A kind must
    // be complete when it is added.
    virtual std::shared_ptr<LineSymbolTable> ScanSymbols(const std::u32string &text);
    // The same a stretch at a time: each call goes on with the text (valid code points only)
    // looked at up to `upTo`; true once the whole text is scanned, the symbols then in `found`
    // as ScanSymbols gives them. `from` holds where the next call goes on (0 at the start).
    bool ScanSymbolsUpTo(const std::u32string &text, int upTo, int &from, std::shared_ptr<LineSymbolTable> &found);
    // What a search of symbols needs of the definition, copied, so that it can run on another
    // thread with a scanner of its own (made from pattern and options) while the definition
    // serves others or goes: scanUpTo is ScanSymbolsUpTo's search.
    struct SymbolSearch {
        QString pattern;
        CodeRegExOptions options;
        std::vector<int> index;
        std::vector<QString> types;
        bool scanUpTo(CodeRegEx &scanner, std::u32string_view text, int upTo, int &from,
                      std::shared_ptr<LineSymbolTable> &found) const;
    };
    SymbolSearch symbolSearch() const;
    virtual void addSymbol(std::shared_ptr<SymbolsDefinition> kind);

    // Compiles every pattern (top-level combined pattern, each context's, markers, symbols) and
    // checks the group tables; false with a message in *error otherwise.
    bool checkPatterns(QString *error);

    QString Name() const { return _name; }
    void setName(const QString &name) { _name = name; }
    Color DefaultColor() const { return _defaultColor; }
    void setDefaultColor(Color c) { _defaultColor = c; }
    bool CaseSensitive() const { return _caseSensitive; }
    void setCaseSensitive(bool b);

    const std::vector<std::shared_ptr<HighlightContext>> &subContexts() const { return mSubContexts; }
    const QString &searchPattern() const { return mSearchPattern; }
    const std::vector<int> &subExpressionIndex() const { return mSubExpressionIndex; }
    int subExpressionCount() const { return mSubExpressionCount; }
    const std::vector<std::shared_ptr<SymbolsDefinition>> &Symbols() const { return mSymbols; }
    const QString &symbolPattern() const { return mSymbolPattern; }
    const std::vector<int> &symbolIndex() const { return mSymbolIndex; }
    int symbolCount() const { return mSymbolCount; }
    const Dictionary<QString, int> &blockStartMarkers() const { return blockStartDef; }
    const Dictionary<QString, int> &blockEndMarkers() const { return blockEndDef; }

private:
    friend class HighlightScan;
    CodeRegExOptions scannerOptions() const { return {_caseSensitive, true}; }
    bool readXml(const QString &text);

    QString _name;
    std::vector<std::shared_ptr<HighlightContext>> mSubContexts;
    CodeRegEx scanner;
    Color _defaultColor;
    bool _caseSensitive = false;
    int mSubExpressionCount = 0;
    QString mSearchPattern;
    QString mCompiledSearchPattern; // what the scanner compiles (HighlightContext::compiledContextRegEx)
    std::vector<int> mSubExpressionIndex;
    Dictionary<QString, int> blockStartDef;
    Dictionary<QString, int> blockEndDef;
    std::vector<std::shared_ptr<SymbolsDefinition>> mSymbols;
    int mSymbolCount = 0;
    std::vector<int> mSymbolIndex;
    QString mSymbolPattern;
    CodeRegEx symbolScanner;
    CodeRegEx blockStartScanner;
    CodeRegEx blockEndScanner;
    QString mLastError;
};
