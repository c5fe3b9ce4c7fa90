#pragma once

#include "src/code_editor_engine/messages/MessageReceiver.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/LineManager.h"
#include "src/code_editor_engine/text/DataRange.h"
#include "src/code_editor_engine/undo/UndoManager.h"
#include "src/code_editor_engine/undo/UndoableAction.h"

#include "platform/core/Color.h"
#include "platform/core/Dictionary.h"
#include "src/code_editor_engine/syntax/DocumentSymbol.h"
#include "platform/core/TextEncoding.h"
#include "platform/ui/Canvas.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharSelection;
class CharSelectionManager;
class CodeEditFieldPrinter;
class FolderItem;
class Graphics;
class HighlightDefinition;
class Picture;
class SuggestionWindow;
struct AutocompleteOptions;

// The code editor control: a self-painted text field for program text over the engine's gap
// buffer and line table, with grouped undo. Offsets and lengths count characters (code points)
// from 0 over the whole text; lines count from 0. The conversion between code points and
// QString units happens here only, in Text, SelText and the string overloads.
//
// Invariants after every public operation:
// - 0 <= SelStart() <= SelStart() + SelLength() <= TextLength();
// - SelStart() <= CaretPos() <= SelStart() + SelLength() (the caret is the selection's anchor);
// - CaretLine() is the line holding CaretPos().
// Host events are optional: an unset callback counts as not handled.
class CodeEditField : public Canvas, public MessageReceiver, public UndoableActionOwner {
public:
    CodeEditField();
    ~CodeEditField() override;

    // --- Text ---
    QString Text() const;
    void setText(const QString &text);
    std::u32string text32() const { return TextStorage.getText(0, TextStorage.Length()); }
    int TextLength() const override { return TextStorage.Length(); }
    LineManager &Lines() { return lines; }
    const GapBuffer &Storage() const { return TextStorage; }

    // --- Selection and caret ---
    int SelStart() const { return mSelStart; }
    void setSelStart(int offset) override;
    int SelLength() const { return mSelLength; }
    void setSelLength(int length);
    int CaretPos() const override { return mCaretPos; }
    void setCaretPos(int offset);
    int CaretLine() const { return mCaretline; }
    QString SelText() const;
    void setSelText(const QString &text);
    void changeSelection(int start, int length);
    void SelectLine(int line, bool redraw);
    DataRange CurrentWord() const;
    void updateDesiredColumn(int offset);
    int caretDesiredColumn();

    // --- Geometry ---
    int TextHeight();
    void setTextHeight(int value) { mTextHeight = value; }
    int LineNumOffset();
    int GutterWidth() { return LineNumOffset(); }
    int MaxVisibleLines();
    bool XYAtCharPos(int offset, int line, int &x, int &y);
    bool XYAtCharPos(int offset, int &x, int &y) { return XYAtCharPos(offset, LineNumAtCharPos(offset), x, y); }
    float XposForOffset(TextLine &line, int offset);
    int CharPosAtXY(int x, int y);
    int offsetForXPos(TextLine &line, int x);
    int CharPosAtLineNum(int line) const;
    int LineNumAtCharPos(int offset) const { return lines.getLineNumberForOffset(offset, 0); }
    void ViewToCharPos(int line, int offset);
    void ViewToCharPos(int offset) { ViewToCharPos(LineNumAtCharPos(offset), offset); }

    // --- Scrolling (the ranges; the host's bars come later) ---
    int ScrollPosition() const { return mscrollPosition; }
    void setScrollPosition(int value) { changeScrollValues(mScrollPositionX, value); }
    int ScrollPositionX() const { return mScrollPositionX; }
    void setScrollPositionX(int value) { changeScrollValues(value, mscrollPosition); }
    void changeScrollValues(int x, int y);

    // --- Properties ---
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString &name);
    int TextSize() const { return mTextSize; }
    void setTextSize(int size);
    bool DisplayLineNumbers() const { return mDisplayLineNumbers; }
    void setDisplayLineNumbers(bool b);
    bool EnableLineFoldings() const { return mEnablelinefoldings; }
    void setEnableLineFoldings(bool b);
    int LeftMarginOffset() const { return mLeftMarginOffset; }
    void setLeftMarginOffset(int value);
    int TabWidth() const { return mTabwidth; }
    void setTabWidth(int value);
    bool DisplayInvisibleCharacters() const { return mDisplayInvisibleCharacters; }
    void setDisplayInvisibleCharacters(bool b);
    QString LineNumbersTextFont() const { return mLinenumberstextfont; }
    void setLineNumbersTextFont(const QString &name);
    int LineNumbersTextSize() const { return mLinenumberstextsize; }
    void setLineNumbersTextSize(int size);
    Color TextColor() const { return mTextColor; }
    void setTextColor(Color c);
    bool IgnoreRepaint() const { return mIgnorerepaint; }
    void setIgnoreRepaint(bool b) { mIgnorerepaint = b; }
    QString Stats() const;

    // --- Text changes and undo ---
    void Insert(int offset, const std::u32string &text) override { Replace(offset, 0, text, -1); }
    void Insert(int offset, const QString &text);
    void Replace(int offset, int length, const std::u32string &text, int eventID) override;
    void Replace(int offset, int length, const QString &text, int eventID = -1);
    void Remove(int offset, int length, bool moveCaret) override;
    void DeleteChars(bool forward);
    void AppendText(const QString &text);
    void Undo();
    void Redo();
    bool CanUndo() const { return UndoMgr.CanUndo(); }
    bool CanRedo() const { return UndoMgr.CanRedo(); }
    bool IsDirty() const { return UndoMgr.isDirty(); }
    void ResetUndo();
    void ResetUndoDirtyFlag() { UndoMgr.ResetDirtyFlag(); }
    void ClearDirtyLines();
    // Writes the whole text through a replacing file: the old file stays until every write and
    // the close succeeded. False, the dirty state untouched, on any failure. No byte-order mark.
    // Without an encoding the text goes out as UTF-8.
    bool Save(const FolderItem &file, std::optional<TextEncoding> encoding = std::nullopt);
    bool Save(const QString &path, std::optional<TextEncoding> encoding = std::nullopt);

    int CurrentEventID = 0;
    // The modifier keys as the keyboard holds them at the moment of asking; a test seam.
    std::function<bool()> optionKeyDown;

    // --- Character scanning (word characters: \w) ---
    static bool IsAlpha(char32_t c);
    static bool IsWhitespace(char32_t c);
    // Forward scans give the offset of the first match after from, or the text length; backward
    // scans the offset after the last match before from - 1, or 0.
    int nextCharInSet(int from, const std::function<bool(char32_t)> &inSet) const;
    int previousCharInSet(int from, const std::function<bool(char32_t)> &inSet) const;
    int nextNonAlpha(int from) const;
    int previousNonAlpha(int from) const;

    // --- Repaint marks ---
    void InvalidateLine(int line);
    void InvalidateAllLines();
    void Redraw(bool caretOnly);
    bool isLineInvalid(int line) const { return fullRefresh || invalidLines.contains(line); }

    // The engine's messages.
    void receiveMessage(Message &m) override;

    // --- Host events (all optional) ---
    std::function<void(int line, int column, int length)> SelChanged;
    std::function<void()> TextChanged;
    std::function<void(int offset, const QString &text)> TextInserted;
    std::function<void(int offset, const QString &text)> TextRemoved;
    std::function<void(int count)> LineCountChanged;
    // The measured width in pixels of the longest line.
    std::function<void(float width)> MaxLineLengthChanged;
    std::function<void(int x, int y)> ScrollValuesChanged;


    // ===== Blocks, indentation, symbols, find, marks, printing and completion =====
    // (CodeEditBlocks.cpp, CodeEditSymbols.cpp, CodeEditFind.cpp, CodeEditMarks.cpp,
    // CodeEditPrinting.cpp, CodeEditCompletion.cpp)

    // Brackets: "([{" pair by position with ")]}". The partner searches count only the bracket
    // and its own partner kind; strings, comments and backslashes get no special treatment.
    bool IsBlockChar(const QString &s);
    static bool IsBlockChar(char32_t c);
    // The opening partner before offset of a closing character, or -1.
    int PreviousBlockChar(char32_t closing, int offset) const;
    // The closing partner after offset of an opening character, or -1.
    int NextBlockChar(char32_t opening, int offset) const;
    // Marks the partner of the character at offset: a frame position with mode 0, a coloured
    // range otherwise. The opening search beeps when it finds none; the closing one is silent.
    void HighlightOpeningBlock(char32_t closing, int offset);
    void HighlightClosingBlock(char32_t opening, int offset);
    // The line opening the innermost code block enclosing line (never line itself), or -1.
    int OpeningBlockLineForLine(int line) const;

    bool HighlightMatchingBrackets = true;
    int HighlightMatchingBracketsMode = 0;
    int blockBeginPosX = -1;
    int blockBeginPosY = -1;
    std::shared_ptr<CharSelection> MatchingBlockHighlight;
    Color BracketHighlightColor{255, 255, 0};

    // Indentation: tabs, one per level.
    HighlightDefinition *SyntaxDefinition() const { return mSyntaxDefinition.get(); }
    void setSyntaxDefinition(std::shared_ptr<HighlightDefinition> definition);
    QString GetLine(int line) const;
    static QString indentStr(int count);
    int IndentNewLine(int line, const TextLinePtr &tl, bool moveCaret);
    int IndentBlockEndLine(int line, bool moveCaret);
    int ReindentLine(int line);
    void ReindentText(int first, int last);
    void ReindentText();
    bool AutoIndentNewLines = true;

    // Document symbols. CurrentDocumentSymbols maps each symbol name to the line declaring it;
    // the engine's messages fill it. The answers are fresh copies with offsets from the text start.
    std::optional<Dictionary<QString, TextLinePtr>> CurrentDocumentSymbols;
    std::optional<Dictionary<QString, DocumentSymbol>> DocumentSymbols() const;
    int SymbolCount() const;
    std::optional<DocumentSymbol> SymbolAtLine(int line) const;
    std::optional<DocumentSymbol> CaretSymbol() const { return SymbolAtLine(CaretLine()); }

    // Find: the text taken literally, from a character offset (negative: after the selection).
    // The start offset of the occurrence now selected, or -1.
    virtual int Find(const QString &text, bool ignoreCase, bool wrapAround, bool redraw, int startOffset);
    // The occurrence at or after from without touching the selection, or -1.
    int findOffset(const std::u32string &text, bool ignoreCase, int from) const;
    static QString Reverse(const QString &text);
    // Replaces every occurrence of term from the start, left to right without overlap, as one
    // change carrying eventID; the caret ends after the last replacement, blocks hiding an
    // occurrence are unfolded. The number replaced. The text is what finding and replacing one
    // occurrence after the other gives: each search starts after the text just put in, so it
    // only ever sees the original text.
    int ReplaceAllOccurrences(const QString &term, const QString &replacement, bool ignoreCase, int eventID);
    // The text as a regular expression that matches it literally: the fourteen characters
    // \ ( ) [ ] { } ? * + | ^ $ . each behind a backslash, the backslash first. For hosts that hand
    // a find term to a regular-expression engine.
    static QString literalPattern(const QString &text);
    // The field that last gained the focus; the find window acts on it. Null when it closed.
    static CodeEditField *CurrentFocusedField;
    // Makes this the field the find window acts on.
    void Event_GotFocus() override;

    // Bookmarks are line numbers that stay put; line icons live on the line objects.
    void AddBookmark(int line);
    void ClearBookmark(int line);
    void ClearBookmarks();
    std::vector<int> BookmarkList() const;
    bool LineHasBookmark(int line) const { return BookmarkTable.contains(line); }
    std::shared_ptr<Picture> LineIcon(int line) const;
    void setLineIcon(int line, std::shared_ptr<Picture> icon);
    void ClearLineIcons();
    void HighlightCharacterRange(int offset, int length, Color colour, bool rounded);
    void ClearHighlightedCharacterRanges();
    CharSelectionManager &HighlightedRanges();
    bool ClearHighlightedRangesOnTextChange = true;

    // Printing: a printer over this field's buffer and lines drawing into g.
    std::unique_ptr<CodeEditFieldPrinter> makePrinter(Graphics *g);

    // Completion.
    bool EnableAutocomplete = false;
    bool AutocompleteAppliesStandardCase = true;
    QString trailingSuggestion;
    QString OptionForTrailingSuggestion;
    int AutocompleteSuggestionInsertionX = 0;
    SuggestionWindow *currentSuggestionWindow = nullptr;
    std::function<std::optional<AutocompleteOptions>(const QString &prefix)> AutocompleteOptionsForPrefix;
    std::function<bool(const QString &key, bool hasOptions)> ShouldTriggerAutocomplete;
    void AutocompleteEOL();
    void AutocompleteManual();
    bool fetchAutocompleteOptions();
    void getFieldXY(int &x, int &y);
    void AutocompleteOptionSelected(const QString &text);
    void AutocompleteCancelled(bool focus);
    const AutocompleteOptions *CurrentAutocompleteOptions() const { return mCurrentAutocompleteOptions.get(); }
    // After a change of the selection: the inline suggestion dropped, and made anew at a line end.
    void completionAfterSelectionChange();
    // The popup's messages.
    void receiveSuggestionMessage(Message &m);
    // Where a test checks the popup's corner; set by AutocompleteManual.
    int lastPopupX = 0;
    int lastPopupY = 0;

private:
    std::shared_ptr<HighlightDefinition> mSyntaxDefinition;
    QHash<int, bool> BookmarkTable;
    std::shared_ptr<CharSelectionManager> mHighlightedRanges;
    std::shared_ptr<AutocompleteOptions> mCurrentAutocompleteOptions;
    // ===== end of blocks ... completion =====

public:
protected:
    // The graphics that measure text: a small off-screen picture set to the text font; tests put
    // a fixed-advance graphics here.
    virtual Graphics &tmpGraphics();

private:
    // What an undo or a redo step is followed by: the selection told, the text change raised, the
    // dirty marks cleared once the text is as saved, and one repaint.
    void afterUndoStep();
    // The fold-mark column's picture width, until the marker pictures are drawn.
    static constexpr int kFoldMarkWidth = 9;

    void HandleTextChanged();
    int rowOfLine(int line);
    int lineOfRow(int row);
    int maxVerticalScroll();
    void longestLineChanged(int index);

    GapBuffer TextStorage;
    LineManager lines{TextStorage, 4};
    UndoManager UndoMgr;

    QString mTextFont = QStringLiteral("SmallSystem");
    int mTextSize = 0;
    bool mDisplayLineNumbers = false;
    int mLeftMarginOffset = 0;
    int mscrollPosition = 0;
    int mScrollPositionX = 0;
    int mTextHeight = 0;
    int mlineNumOffset = 0;
    int mSelStart = 0;
    int mSelLength = 0;
    int mCaretPos = 0;
    int mCaretline = 0;
    Color mTextColor;
    bool mIgnorerepaint = false;
    bool mDisplayInvisibleCharacters = false;
    bool mEnablelinefoldings = false;
    int mTabwidth = 4;
    QString mLinenumberstextfont = QStringLiteral("System");
    int mLinenumberstextsize = 9;
    int desiredColumnCharPos = 0;
    int linesOnScreen = 0;
    QHash<int, bool> invalidLines;
    bool fullRefresh = false;
    float lastLongestLinePixels = 0;
    int lastLongestLineLength = 0;
    double redrawTime = 0;
    double keyDownTime = 0;
    std::shared_ptr<Picture> sharedTmpPicture;
};
