#pragma once

#include "src/code_editor_engine/messages/MessageReceiver.h"
#include "src/code_editor_engine/syntax/LineHighlighter.h"
#include "src/code_editor_engine/text/ChangedLines.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/LineManager.h"
#include "src/code_editor_engine/text/DataRange.h"
#include "src/code_editor_engine/undo/UndoManager.h"
#include "src/code_editor_engine/undo/UndoableAction.h"

#include "platform/core/Color.h"
#include "platform/core/Dictionary.h"
#include "src/code_editor_engine/syntax/DocumentSymbol.h"
#include "platform/core/TextEncoding.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"

#include "src/code_editor_engine/text/CharSelection.h"

#include "platform/ui/Timer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharSelection;
class CharSelectionManager;
class CodeEditField;
class CodeEditFieldPrinter;
class DragItem;
class FolderItem;
class Graphics;
class HighlightDefinition;
class MenuItem;
class Picture;
class ScrollBar;
class SuggestionWindow;
struct AutocompleteOptions;

// The caret's blink timer: every 500 ms it repaints the caret's line of the field it serves. It
// holds that field weakly, so a timer that outlives its field does nothing.
class CaretBlinker : public Timer {
public:
    explicit CaretBlinker(CodeEditField &field);
    CodeEditField *owner() const;
    void Event_Action() override;

private:
    WeakRef<CodeEditField> Reference;
};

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
class CodeEditField : public Canvas, public MessageReceiver, public UndoableActionOwner, public HighlighterOwner {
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

    // --- Scrolling ---
    int ScrollPosition() const { return mscrollPosition; }
    void setScrollPosition(int value) { changeScrollValues(mScrollPositionX, value); Redraw(false); }
    int ScrollPositionX() const { return mScrollPositionX; }
    void setScrollPositionX(int value) { changeScrollValues(value, mscrollPosition); Redraw(false); }
    void changeScrollValues(int x, int y);
    // A longest line over this many characters is split and measured between events, a slice at
    // a time; until then the horizontal range is estimated from what is measured, and a scroll to
    // the right completes the measure first.
    static constexpr int kMeasuredLater = 65536;
    // Whether the longest line's measure is still under way.
    bool isMeasuringLongestLine() const;
    // Completes the longest line's measure now.
    void finishLongestLineMeasure();
    // The pixel width of the widest line as the field draws it in its text font: a tab as wide as
    // its tab width of blanks, no line end. The measure stops at the first line found wider than
    // atMost and gives that line's width so far (more than atMost), so a caller that caps the
    // width measures no further than the cap.
    int widestLineWidth(int atMost);

    // --- Properties ---
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString &name);
    int TextSize() const { return mTextSize; }
    void setTextSize(int size);
    bool DisplayLineNumbers() const { return mDisplayLineNumbers; }
    void setDisplayLineNumbers(bool b);
    bool EnableLineFoldings() const override { return mEnablelinefoldings; }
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
    void InvalidateLine(int line) override;
    Graphics *measuringGraphics(bool &showInvisible) override
    {
        showInvisible = mDisplayInvisibleCharacters;
        return &tmpGraphics();
    }
    void InvalidateAllLines();
    void Redraw(bool caretOnly);
    bool isLineInvalid(int line) const { return fullRefresh || invalidLines.contains(line); }
    // Beyond this many lines marked one by one, the whole field is marked instead.
    static constexpr int kMostMarkedLines = 1024;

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

    // ===== Background highlighting ===============================================================
    // The highlighter colours the lines waiting in modifiedLines, a step at a time between events;
    // it holds the field weakly. HighlightingComplete follows when it has caught up.
    std::shared_ptr<HighlightDefinition> SyntaxDefinition() const { return mSyntaxDefinition; }
    void setSyntaxDefinition(std::shared_ptr<HighlightDefinition> definition);
    // Starts the highlighter unless it runs already.
    void Highlight();
    void ReHighlight();
    int LineCount() const { return lines.Count(); }
    LineHighlighter *Highlighter() const { return highlighter.get(); }
    std::function<void()> HighlightingComplete;

    // ===== Painting, caret and blinking ==========================================================
    // Painting is double-buffered and incremental: the rows marked invalid, every row after a full
    // refresh and the rows of the old and the new selection are repainted into mBackBuffer, the
    // gutter picture is laid over it, and the whole is copied onto the target. The caret, the
    // partner-bracket ring and the right-margin line are drawn after the copy, so the next paint
    // erases them.
    void Event_Paint(Graphics &g) override;
    void DrawContents(Graphics &g);
    // Flips the blink phase and draws the caret at the offset in the phase that shows it.
    void PaintCaret(int position, Graphics &g);
    void PaintHighlightedBlock(Graphics &g);
    void enableBlinker(bool on);
    bool CaretState = false;
    bool hasFocus = false;
    CaretBlinker *caretBlinkerTimer() const { return caretBlinker.get(); }
    // The field that last took the focus and has not closed since, or nullptr.
    static CodeEditField *CurrentFocusedField();
    static void setCurrentFocusedField(CodeEditField *field);
    void Event_Open() override;
    void Event_Close() override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    // The shared picture of the right-margin line (one red pixel behind a grey mask).
    static std::shared_ptr<Picture> RightMarginLineImage();
    // The gutter's marker pictures, drawn once per run.
    static std::shared_ptr<Picture> BlockStartImage();
    static std::shared_ptr<Picture> BlockEndImage();
    static std::shared_ptr<Picture> BlockFoldedImage();
    static std::shared_ptr<Picture> BookmarkImage();
    int FoldingOffset();
    // The device pixel ratio the back buffer is drawn at.
    double screenPixelRatio() const;
    const Picture *BackBuffer() const { return mBackBuffer.get(); }
    const Picture *GutterPicture() const { return Gutter.get(); }
    int LinesOnScreen() const { return linesOnScreen; }

    Color BackColor() const { return mBackColor; }
    void setBackColor(Color c);
    Color CaretColor() const { return mCaretColor; }
    void setCaretColor(Color c);
    bool Border() const { return mDrawFrame; }
    void setBorder(bool b);
    Color BorderColor() const { return mFrameColor; }
    void setBorderColor(Color c);
    Color LineNumbersColor() const { return mLineNumbersColor; }
    void setLineNumbersColor(Color c);
    Color GutterBackgroundColor() const { return mGutterBackgroundColor; }
    void setGutterBackgroundColor(Color c);
    Color GutterSeparationLineColor() const { return mGutterSeparationLineColor; }
    void setGutterSeparationLineColor(Color c);
    bool ThickInsertionPoint() const { return mThickInsertionPoint; }
    void setThickInsertionPoint(bool b) { mThickInsertionPoint = b; }
    // 0 until set: then the printable width of a default page (A4 without a printer).
    int RightMarginAtPixel();
    void setRightMarginAtPixel(int x);
    bool DisplayRightMarginMarker() const { return mDisplayrightmarginmarker; }
    void setDisplayRightMarginMarker(bool b);
    bool DisplayDirtyLines() const { return mDisplaydirtylines; }
    void setDisplayDirtyLines(bool b);
    Color DirtyLinesColor() const { return mDirtylinescolor; }
    void setDirtyLinesColor(Color c);
    // Black stands for the system's highlight colour.
    Color TextSelectionColor() const { return mTextselectioncolor; }
    void setTextSelectionColor(Color c);

    // Read by painting; set by bracket matching, completion and the host's ranges.
    bool HighlightMatchingBrackets = true;
    int blockBeginPosX = -1;
    int blockBeginPosY = -1;
    std::shared_ptr<CharSelection> MatchingBlockHighlight;
    QString trailingSuggestion;
    int AutocompleteSuggestionInsertionX = 0;
    QHash<int, bool> BookmarkTable;

    // Host events raised while painting (optional).
    std::function<bool(int line, Color &colour)> UseBackgroundColorForLine;
    std::function<void(int line, Graphics &g, int x, int y, int width, int height)> PaintBelowLine;
    std::function<void(int line, Graphics &g, int x, int y, int width, int height)> PaintAboveLine;
    std::function<void(Graphics &g)> PaintOver;
    std::function<std::shared_ptr<Picture>(int line)> UseBookmarkIconForLine;
    std::function<void()> Open;
    std::function<void()> Close;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // ===== Scroll bars =========================================================================
    // The host's bars (either may be nullptr); their ranges follow at the next Calculate call.
    void SetScrollbars(ScrollBar *horizontal, ScrollBar *vertical);
    void CalculateMaxVerticalSB();
    void CalculateMaxHorizontalSB();
    std::function<void()> HorizontalScrollValueChanged;
    std::function<void()> VerticalScrollValueChanged;

    // ===== Caret movement ======================================================================
    // Left, Right, Up and Down with the Shift, Option and Command keys as they are down now.
    void moveCaretLeft();
    void moveCaretRight();
    void moveCaretUp();
    void moveCaretDown();
    int previousAlpha(int from) const;
    int nextAlpha(int from) const;
    int previousNonWhitespace(int from) const;
    // A negative limit scans to the end of the text.
    int nextNonWhitespace(int from, int limit) const;
    static bool IsBlockChar(char32_t c);

    // ===== Clipboard and edit menu =============================================================
    void Copy();
    void Paste();
    void SelectAll();
    bool _EditCut_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _EditSelectAll_Action();
    // Enables Cut, Copy, Clear and Paste in the command window's menu bar, then raises
    // EnableMenuItems.
    void Event_EnableMenuItems() override;
    bool Event_ConstructContextualMenu(MenuItem &base, int x, int y) override;
    std::function<void()> EnableMenuItems;
    std::function<bool(MenuItem &base, int x, int y)> ConstructContextualMenu;


    // ===== Keys, folding, mouse and text drag (CodeEditKeys.cpp, CodeEditFolding.cpp,
    // CodeEditMouse.cpp, CodeEditDrag.cpp) =====================================================

    // Keys are told apart by the keyboard's state at the moment of handling (virtual key codes),
    // not by the delivered character. A run of typed characters up to a line end, or of
    // deletions, is one undo step, until a caret move, a click or the loss of the focus ends it.
    bool Event_KeyDown(const QString &key) override;
    // The key decision: false leaves the key to the framework (Control, Command, function keys,
    // Escape). Also the road of keys the completion popup hands back.
    bool HandleKeyDown(const QString &key);
    // Home and End (with Command: the text's start and end); Shift extends the selection.
    void moveCaretToBoundary(bool toEnd);
    // Scroll the view only; neither the caret nor the selection moves.
    void PageUp();
    void PageDown();
    void ScrollHome();
    void ScrollEnd();
    bool AutoCloseBrackets = false;
    // The last key that changed the text typed (true) or deleted (false).
    bool typing = false;
    // The event id for a new undo group: the tick count now, but always above the last id given,
    // so two groups begun within one tick stay two undo steps.
    int newEventID();
    std::function<bool(const QString &key)> KeyDown;

    // Folding: the line table folds; these do nothing while EnableLineFoldings is off.
    void ToggleLineFold(int line);
    void FoldAllLines();
    void UnfoldAllLines();
    void FoldBlockAtCaretPos();

    // Mouse. Coordinates are pixels from the field's top-left corner; the gutter is x below
    // LineNumOffset. A drag counts from kDragThreshold pixels away from the press.
    static constexpr int kDragThreshold = 4;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    bool checkDoubleClick(int x, int y);
    void handleDoubleClick();
    void HandleDragOnGutter(int x, int y);
    void HandleVerticalMouseDrag(int x, int y);
    void HandleHorizontalMouseDrag(int x, int y);
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseMove;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int line, int x, int y)> GutterClicked;
    int selectedLine = 0;
    int lastMouseDownX = 0;
    int lastMouseDownY = 0;
    int lastMouseUpX = 0;
    int lastMouseUpY = 0;
    int lastClickTicks = 0;
    int lastDragTicks = 0;
    bool cursorIsIbeam = true;

    // Text drag: within a field the selected text moves (one undo step), to anything else it is
    // copied. DragSource is the field a drag started from; it is cleared by the release in that
    // field and by a drop into another field.
    bool DragTextOnDrag = false;
    std::optional<DataRange> DragTextSelection;
    int DragTextPos = 0;
    static CodeEditField *DragSource();
    static void setDragSource(CodeEditField *field);
    void HandleTextDrag(int x, int y);
    // The first 200 characters of the selection, a space and "..." when there are more; never
    // wider than the field.
    std::shared_ptr<Picture> SelectedTextDragImage();
    bool Event_DragEnter(DragItem &obj, int action) override;
    bool Event_DragOver(int x, int y, DragItem &obj, int action) override;
    void Event_DropObject(DragItem &obj, int action) override;

    // Marks the partner of the bracket at offset (nothing for any other character); the caret
    // moves call it for the character they step over.
    void highlightPartnerOf(int offset);

    // ===== Blocks, indentation, symbols, find, marks, printing and completion =====
    // (CodeEditBlocks.cpp, CodeEditSymbols.cpp, CodeEditFind.cpp, CodeEditMarks.cpp,
    // CodeEditPrinting.cpp, CodeEditCompletion.cpp)

    // Brackets: "([{" pair by position with ")]}". The partner searches count only the bracket
    // and its own partner kind; strings, comments and backslashes get no special treatment.
    bool IsBlockChar(const QString &s);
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

    int HighlightMatchingBracketsMode = 0;
    Color BracketHighlightColor{255, 255, 0};

    // Indentation: tabs, one per level.
    QString GetLine(int line) const;
    static QString indentStr(int count);
    int IndentNewLine(int line, const TextLinePtr &tl, bool moveCaret);
    // With moveCaret (a key typed), only a key among the line's first kBlockEndReach characters
    // can make the line a block end.
    int IndentBlockEndLine(int line, bool moveCaret);
    static constexpr int kBlockEndReach = 1024;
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
    QString OptionForTrailingSuggestion;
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
    std::shared_ptr<CharSelectionManager> mHighlightedRanges;
    std::shared_ptr<AutocompleteOptions> mCurrentAutocompleteOptions;
    // ===== end of blocks ... completion =====

public:
protected:
    // The graphics that measure text: a small off-screen picture set to the text font; tests put
    // a fixed-advance graphics here.
    virtual Graphics &tmpGraphics();
    // The graphics of the back buffer and of the gutter picture; tests put recording ones here.
    virtual Graphics &backBufferGraphics() { return *mBackBuffer->Graphics(); }
    virtual Graphics &gutterGraphics() { return *Gutter->Graphics(); }

private:
    // The field for assistive technology: its text, caret and selection, as a text area's.
    void describeText();
    // What an undo or a redo step is followed by: the selection told, the text change raised, the
    // dirty marks cleared once the text is as saved, and one repaint.
    void afterUndoStep();
    // The fold-mark column's picture width, until the marker pictures are drawn.
    static constexpr int kFoldMarkWidth = 9;

    void HandleTextChanged();
    // Replace with the text handed over.
    void replaceText(int offset, int length, std::u32string text, int eventID);
    // What follows every replacement of text by `size` characters at offset, the buffer and the
    // lines changed: the selection, the highlighter, the host's events, bracket marks.
    void afterReplace(int offset, int size);
    // A text put in of more UTF-16 units than this is decoded straight into the buffer.
    static constexpr int kDecodedInPlace = 4096;
    // The folded-lines step of changeSelection: moves a start or an end that lies on a hidden
    // line off it (line and tl follow the start).
    void skipFoldedLines(int &start, int &length, int &line, TextLinePtr &tl);
    // Where a horizontal move lands that would end on a hidden line: going forward the start of
    // the next visible line, going back the end of the text of the one before.
    int visibleOffset(int offset, bool forward);
    int rowOfLine(int line);
    int lineOfRow(int row);
    int maxVerticalScroll();
    void longestLineChanged(int index);
    // The longest line's width taken as measured: the horizontal scroll range follows.
    void longestLineMeasured(float width);
    void estimateLongestLine(float width);
    // Whether the highlighter is to make and measure the line at index.
    bool highlightMeasures(int index, const TextLine &line) const;
    // The line at index was highlighted (-1: the highlighter has done): a measure of the longest
    // line left to it ends.
    void longestLineHighlighted(int index);
    class LongLineMeasure;
    std::unique_ptr<LongLineMeasure> longLineMeasure;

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
    float lastLongestLinePixels = 0;     // measured or, while a long line is measured, estimated
    float lastMeasuredLongestPixels = 0; // the last measure the host heard of
    int lastLongestLineLength = 0;
    double redrawTime = 0;
    double keyDownTime = 0;
    std::shared_ptr<Picture> sharedTmpPicture;

    // ===== Painting, caret, scrolling state ===================================================
    // Unregisters from the hub, stops the timer and gives up the current-field slot.
    void closeField();
    void highlighterMessage(Message &m);
    void symbolsRemoved(const QStringList &names);
    int lastEventID = 0;
    void addEditMenuHandlers();
    void paintGutterBackground();
    void paintGutterCell(int i, TextLine &line, double y, int top, int h, int H);
    void paintRanges(int i, TextLine &line, int top, int H, int bufferWidth, const std::shared_ptr<CharSelection> &sel);
    void scrollToSelectionEnd(int offset, bool verticalOnly);
    bool shiftDown() const;
    // Shift-Command: the moving end goes to its line's content end or start, when that moves it.
    void moveEndToLineBoundary(bool leftEnd, bool toContentEnd, int fixed);
    bool optionDown() const;
    bool commandDown() const;
    ChangedLines modifiedLines;
    std::unique_ptr<LineHighlighter> highlighter;
    std::shared_ptr<HighlightDefinition> mSyntaxDefinition;
    std::shared_ptr<Picture> mBackBuffer;
    std::shared_ptr<Picture> Gutter;
    std::shared_ptr<CharSelection> previouslyDrawnSelection;
    std::unique_ptr<CaretBlinker> caretBlinker;
    ScrollBar *horizontalSB = nullptr;
    ScrollBar *verticalSB = nullptr;
    int lastDrawnTopLine = -1;
    Color mBackColor{255, 255, 255};
    Color mCaretColor{0, 0, 0};
    bool mDrawFrame = false;
    Color mFrameColor{0, 0, 0};
    Color mLineNumbersColor{0x80, 0x80, 0x80};
    Color mGutterBackgroundColor{0xEE, 0xEE, 0xEE};
    Color mGutterSeparationLineColor{0xAA, 0xAA, 0xAA};
    bool mThickInsertionPoint = false;
    int mRightmargin = 0;
    bool mDisplayrightmarginmarker = false;
    bool mDisplaydirtylines = false;
    Color mDirtylinescolor{0xFF, 0x99, 0x99};
    Color mTextselectioncolor{0, 0, 0};
};
