#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageKinds.h"
#include "src/code_editor_engine/completion/SuggestionWindow.h"
#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/undo/UndoableDelete.h"
#include "src/code_editor_engine/undo/UndoableReplace.h"

#include "platform/files/FolderItem.h"
#include "platform/files/ReplacingFile.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TimeSlicedJob.h"

#include <QChar>

#include <algorithm>
#include <cmath>

CodeEditField::CodeEditField()
{
    setAcceptFocus(true);
    setAcceptTabs(true);
    setEraseBackground(false);
    describeText();
    MessageCenter::registerForMessage(*this, lines);
    lines.setText(std::u32string());
    highlighter = std::make_unique<LineHighlighter>(this, nullptr, modifiedLines, TextStorage, lines);
    MessageCenter::registerForMessage(*this, *highlighter);
    caretBlinker = std::make_unique<CaretBlinker>(*this);
    setTextSelectionColor(mTextselectioncolor);
    addEditMenuHandlers();
}

CodeEditField::~CodeEditField() { closeField(); }

// --- Text ----------------------------------------------------------------------------------

QString CodeEditField::Text() const { return CodePoints::toQString(text32()); }

void CodeEditField::setText(const QString &text)
{
    mIgnorerepaint = true;
    mCaretline = 0;
    changeSelection(0, 0);
    UndoMgr.Reset();
    TextStorage.setText(text); // converted to code points straight into the buffer
    // Announces all lines as changed at once, which queues them for the highlighter.
    lines.setText(TextStorage.wholeText());
    Highlight();
    InvalidateAllLines();
    mIgnorerepaint = false;
    Redraw(false);
}

QString CodeEditField::SelText() const { return CodePoints::toQString(TextStorage.getText(mSelStart, mSelLength)); }

void CodeEditField::setSelText(const QString &text)
{
    CurrentEventID = 0;
    Replace(mSelStart, mSelLength, text, -1);
}

void CodeEditField::setSelStart(int offset)
{
    changeSelection(offset, 0);
    Redraw(false);
}

void CodeEditField::setSelLength(int length)
{
    changeSelection(mSelStart, length);
    Redraw(false);
}

void CodeEditField::setCaretPos(int offset)
{
    if (offset != mCaretPos)
        changeSelection(offset, 0);
}

// --- Selection -----------------------------------------------------------------------------

void CodeEditField::changeSelection(int start, int length)
{
    if (start == mSelStart && length == mSelLength)
        return;
    if (length < 0) {
        start += length;
        length = -length;
    }
    const int textLength = TextStorage.Length();
    start = std::clamp(start, 0, textLength);
    if (start + length > textLength)
        length = textLength - start;

    int line = lines.getLineNumberForOffset(start, 0);
    TextLinePtr tl = lines.getLine(line);
    if (mEnablelinefoldings && lines.invisibleLines() > 0)
        skipFoldedLines(start, length, line, tl);
    if (tl && start > tl->offset + tl->length() - tl->delimiterLength) {
        // Between the two characters of a CR LF: to the next line going forward, else back.
        start = start > mSelStart ? tl->EndOffset() : tl->EndOffset() - tl->delimiterLength;
        if (start + length > textLength)
            length = textLength - start;
        line = lines.getLineNumberForOffset(start, 0);
        tl = lines.getLine(line);
    }
    mSelStart = start;
    mSelLength = length;
    enableBlinker(length == 0);
    if (length == 0 || mCaretPos < start || mCaretPos > start + length) {
        if (line != mCaretline) {
            InvalidateLine(mCaretline);
            mCaretline = lines.getLineNumberForOffset(start, 0);
        }
        mCaretPos = start;
        ViewToCharPos(mCaretline, mCaretPos);
    }
    if (!UndoMgr.isUndoing() && SelChanged)
        SelChanged(line + 1, start - (tl ? tl->offset : 0), length);
    completionAfterSelectionChange();
    Accessible::update(*this);
}

void CodeEditField::skipFoldedLines(int &start, int &length, int &line, TextLinePtr &tl)
{
    // The start on a hidden line: the caret goes on to the visible line in the direction it
    // moved, at the column vertical moves keep; a selection keeps its old end.
    if (start != mSelStart && line != mCaretline && tl && !tl->visible) {
        const int target = start > mSelStart ? lines.nextVisibleLine(line) : lines.previousVisibleLine(line);
        if (const TextLinePtr t = lines.getLine(target)) {
            const int oldEnd = mSelStart + mSelLength;
            start = offsetForXPos(*t, caretDesiredColumn());
            line = target;
            tl = t;
            if (length > 0) {
                length = oldEnd - start;
                if (length < 0) {
                    start = oldEnd;
                    length = -length;
                    line = lines.getLineNumberForOffset(start, 0);
                    tl = lines.getLine(line);
                }
            }
            return;
        }
    }
    // The end of a growing or shrinking selection on a hidden line: the selection runs through
    // the fold to the next visible line (the end of the text when none follows), or back out of it.
    if (length < 1 || length == mSelLength)
        return;
    const int endLine = lines.getLineNumberForOffset(start + length, 0);
    const TextLinePtr end = lines.getLine(endLine);
    if (!end || end->visible)
        return;
    const bool growing = length > mSelLength;
    const int target = growing ? lines.nextVisibleLine(endLine) : lines.previousVisibleLine(endLine);
    const TextLinePtr t = lines.getLine(target);
    if (growing && (!t || target < endLine))
        length = TextStorage.Length() - start;
    else if (t)
        length = std::max(0, offsetForXPos(*t, caretDesiredColumn()) - start);
}

void CodeEditField::SelectLine(int line, bool redraw)
{
    const TextLinePtr tl = lines.getLine(line);
    if (!tl) {
        Beep();
        return;
    }
    if (!tl->visible)
        lines.revealLine(line);
    changeSelection(tl->offset, tl->length() - tl->delimiterLength);
    if (redraw)
        Redraw(false);
}

DataRange CodeEditField::CurrentWord() const
{
    auto delimiter = [](char32_t c) { return !(IsAlpha(c) || c == U'.'); };
    const int start = previousCharInSet(mCaretPos + 1, delimiter);
    const int end = nextCharInSet(mCaretPos - 1, delimiter);
    return DataRange(start, std::max(0, end - start));
}

void CodeEditField::updateDesiredColumn(int offset)
{
    if (lines.Count() > 0)
        desiredColumnCharPos = offset < 0 ? mCaretPos : offset;
}

int CodeEditField::caretDesiredColumn()
{
    int x = 0, y = 0;
    XYAtCharPos(desiredColumnCharPos < 0 ? mCaretPos : desiredColumnCharPos, x, y);
    return x - LineNumOffset() - mLeftMarginOffset + mScrollPositionX;
}

// --- Scanning ------------------------------------------------------------------------------

bool CodeEditField::IsAlpha(char32_t c) { return c == U'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c); }

bool CodeEditField::IsWhitespace(char32_t c) { return QChar::isSpace(c); }

int CodeEditField::nextCharInSet(int from, const std::function<bool(char32_t)> &inSet) const
{
    // The character at `from` itself is not examined.
    const int n = TextStorage.Length();
    for (int i = std::max(0, from + 1); i < n; ++i)
        if (inSet(TextStorage.charAt(i)))
            return i;
    return n;
}

int CodeEditField::previousCharInSet(int from, const std::function<bool(char32_t)> &inSet) const
{
    // Looks at the characters before from - 1; answers the offset after the one found.
    for (int i = std::min(from - 1, TextStorage.Length()); i >= 1; --i)
        if (inSet(TextStorage.charAt(i - 1)))
            return i;
    return 0;
}

int CodeEditField::nextNonAlpha(int from) const
{
    return nextCharInSet(from, [](char32_t c) { return !IsAlpha(c); });
}

int CodeEditField::previousNonAlpha(int from) const
{
    return previousCharInSet(from, [](char32_t c) { return !IsAlpha(c); });
}

// --- Geometry ------------------------------------------------------------------------------

Graphics &CodeEditField::tmpGraphics()
{
    if (!sharedTmpPicture)
        sharedTmpPicture = std::make_shared<Picture>(2, 2, 16);
    Graphics &g = *sharedTmpPicture->Graphics();
    g.setTextFont(mTextFont);
    g.setTextSize(mTextSize);
    g.setBold(false);
    g.setItalic(false);
    g.setUnderline(false);
    return g;
}

int CodeEditField::TextHeight()
{
    if (mTextHeight == 0)
        mTextHeight = std::max(0, tmpGraphics().TextHeight());
    return mTextHeight + 1;
}

int CodeEditField::LineNumOffset()
{
    if (!mDisplayLineNumbers)
        return 0;
    if (mlineNumOffset == 0) {
        Graphics &g = tmpGraphics();
        g.setTextFont(mLinenumberstextfont);
        g.setTextSize(mLinenumberstextsize);
        g.setBold(true);
        mlineNumOffset = int(g.StringWidth(QString::number(lines.Count())) + 10);
        if (mEnablelinefoldings)
            mlineNumOffset += kFoldMarkWidth + 2;
        g.setBold(false);
    }
    return mlineNumOffset;
}

int CodeEditField::MaxVisibleLines()
{
    return int(std::min<double>(double(Height()) / TextHeight(), lines.Count()));
}

int CodeEditField::rowOfLine(int line)
{
    return mEnablelinefoldings ? lines.getNumberOfVisibleLinesUpToLine(line) : line;
}

int CodeEditField::lineOfRow(int row)
{
    return mEnablelinefoldings ? lines.getNumberOfLinesNeededToView(row) : row;
}

float CodeEditField::XposForOffset(TextLine &line, int offset)
{
    return line.TextWidth(TextStorage, tmpGraphics(), mDisplayInvisibleCharacters, offset - line.offset);
}

bool CodeEditField::XYAtCharPos(int offset, int line, int &x, int &y)
{
    const TextLinePtr tl = lines.getLine(line);
    if (!tl)
        return false;
    const int top = (rowOfLine(line) - mscrollPosition) * TextHeight();
    x = int(double(mLeftMarginOffset + LineNumOffset() - mScrollPositionX) + XposForOffset(*tl, offset));
    y = top + TextHeight();
    return true;
}

int CodeEditField::CharPosAtXY(int x, int y)
{
    if (lines.Count() == 0)
        return -1;
    const int h = TextHeight();
    int row = int(std::floor((double(y) + double(mscrollPosition) * h) / h));
    row = std::clamp(row, 0, lines.Count() - 1);
    const TextLinePtr tl = lines.getLine(lineOfRow(row));
    if (!tl)
        return -1;
    return offsetForXPos(*tl, x - (mLeftMarginOffset + LineNumOffset() - mScrollPositionX));
}

int CodeEditField::offsetForXPos(TextLine &line, int x)
{
    x = std::max(0, x);
    const TextSegment *word = line.LocalSegmentForXPos(x);
    int i = word ? line.offsetOf(*word) : 0;
    Graphics &g = tmpGraphics();
    // The words' widths are those of the last paint; a line not painted since it changed may
    // name a word that starts right of x, and then the scan starts at the line's start.
    if (i > 0 && x < int(line.TextWidth(TextStorage, g, mDisplayInvisibleCharacters, i)))
        i = 0;
    // The first offset from i whose text up to it reaches x; the widths grow with the offset, so
    // a bisection finds it (a long word measures at most a block for each width).
    const auto widthTo = [&](int k) { return int(line.TextWidth(TextStorage, g, mDisplayInvisibleCharacters, k)); };
    const bool found = x <= widthTo(line.length());
    int w = 0;
    if (found) {
        int hi = line.length();
        while (i < hi) {
            const int mid = i + (hi - i) / 2;
            if (x <= widthTo(mid))
                hi = mid;
            else
                i = mid + 1;
        }
        w = widthTo(i);
        const std::u32string shown = line.CharToDisplayAt(TextStorage, std::max(0, i - 1), mDisplayInvisibleCharacters);
        if (word) {
            g.setBold(word->bold);
            g.setItalic(word->italic);
            g.setUnderline(word->underline);
        }
        const int cw = int(g.StringWidth(CodePoints::toQString(shown)));
        if (double(x) < double(w) - cw / 2.0)
            i = std::max(0, i - 1);
    } else {
        i = line.length();
    }
    return line.offset + std::min(i, line.length() - line.delimiterLength);
}

int CodeEditField::CharPosAtLineNum(int line) const
{
    const TextLinePtr tl = lines.getLine(line);
    return tl ? tl->offset : -1;
}

void CodeEditField::ViewToCharPos(int line, int offset)
{
    const int top = mEnablelinefoldings ? lineOfRow(mscrollPosition) : mscrollPosition;
    int newY = mscrollPosition;
    int newX = mScrollPositionX;
    const int onScreen = linesOnScreen > 0 ? linesOnScreen : MaxVisibleLines() + 1;
    if (line < top)
        newY = line;
    else if (line > top + onScreen - 2)
        newY = line - onScreen + 2;
    // With folded lines above the view the scroll value counts visible rows.
    if (mEnablelinefoldings && newY != mscrollPosition)
        newY = rowOfLine(std::max(0, newY));
    int x = 0, y = 0;
    XYAtCharPos(offset, line, x, y);
    if (Width() > 0 && (x < LineNumOffset() || x >= Width()))
        newX = mScrollPositionX + x - (Width() - 150);
    changeScrollValues(newX, newY);
}

int CodeEditField::maxVerticalScroll()
{
    const int shown = mEnablelinefoldings ? lines.Count() - lines.invisibleLines() : lines.Count();
    return shown - MaxVisibleLines();
}

// --- Properties ----------------------------------------------------------------------------

void CodeEditField::setTextFont(const QString &name)
{
    if (name.compare(mTextFont, Qt::CaseInsensitive) == 0)
        return;
    mTextFont = name;
    mTextHeight = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTextSize(int size)
{
    if (size == mTextSize)
        return;
    mTextSize = size;
    mTextHeight = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setDisplayLineNumbers(bool b)
{
    mDisplayLineNumbers = b;
    mlineNumOffset = 0;
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setEnableLineFoldings(bool b)
{
    if (mEnablelinefoldings && !b)
        lines.unfoldAll();
    mEnablelinefoldings = b;
    mlineNumOffset = 0;
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setLeftMarginOffset(int value)
{
    mLeftMarginOffset = value;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTabWidth(int value)
{
    mTabwidth = value;
    lines.setTabWidth(value);
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setDisplayInvisibleCharacters(bool b)
{
    mDisplayInvisibleCharacters = b;
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setLineNumbersTextFont(const QString &name)
{
    mLinenumberstextfont = name;
    mlineNumOffset = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setLineNumbersTextSize(int size)
{
    mLinenumberstextsize = size;
    mlineNumOffset = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTextColor(Color c)
{
    mTextColor = c;
    InvalidateAllLines();
    Redraw(false);
}

QString CodeEditField::Stats() const
{
    return TextStorage.Stats() + QStringLiteral("\n") + QStringLiteral("Last keydown (ms): ")
        + QString::number(keyDownTime / 1000) + QStringLiteral(", last redraw (ms): ")
        + QString::number(redrawTime / 1000) + QStringLiteral(" Sel start: ") + QString::number(mSelStart)
        + QStringLiteral(", Sel length: ") + QString::number(mSelLength) + QStringLiteral(", CaretPos:")
        + QString::number(mCaretPos);
}

// --- Text changes --------------------------------------------------------------------------

void CodeEditField::Insert(int offset, const QString &text) { Insert(offset, CodePoints::fromQString(text)); }

void CodeEditField::Replace(int offset, int length, const QString &text, int eventID)
{
    // A long text is decoded straight into the buffer, and the undo step keeps the string it came
    // in; a short one (a typed key among them) takes the common road.
    if (text.size() <= kDecodedInPlace || UndoMgr.isUndoing()) {
        replaceText(offset, length, CodePoints::fromQString(text), eventID);
        return;
    }
    if (eventID < 0)
        eventID = CurrentEventID;
    TextStorage.checkBounds(offset);
    length = std::clamp(length, 0, TextStorage.Length() - offset);
    std::u32string original = TextStorage.getText(offset, length);
    const int size = TextStorage.replace(offset, length, text);
    UndoMgr.Push(std::make_unique<UndoableReplace>(this, offset, std::move(original), text, size, mCaretPos, eventID));
    // The lines read what was put in from the buffer itself.
    lines.replace(offset, length, TextStorage.textRun(offset, size));
    afterReplace(offset, size);
}

void CodeEditField::Replace(int offset, int length, const std::u32string &given, int eventID)
{
    replaceText(offset, length, std::u32string(given), eventID);
}

void CodeEditField::replaceText(int offset, int length, std::u32string given, int eventID)
{
    // A typed Return or Enter becomes the text's own line end; an undo or redo puts back exactly
    // what was there, a lone CR included.
    if ((given == U"\r" || given == U"\x03") && !UndoMgr.isUndoing())
        given = lines.lineEnding();
    if (eventID < 0)
        eventID = CurrentEventID;
    // Only the start is checked; a range past the end is cut there, as the buffer does.
    TextStorage.checkBounds(offset);
    length = std::clamp(length, 0, TextStorage.Length() - offset);
    // The undo step keeps the text put in; the change reads it from there (a long paste is not
    // copied once more). An undo or a redo records no step.
    auto action = std::make_unique<UndoableReplace>(this, offset, TextStorage.getText(offset, length), std::move(given),
                                                    mCaretPos, eventID);
    const std::u32string &text = action->text;
    std::unique_ptr<UndoableReplace> notRecorded;
    if (UndoMgr.isUndoing())
        notRecorded = std::move(action);
    else
        UndoMgr.Push(std::move(action));
    TextStorage.replace(offset, length, text);
    lines.replace(offset, length, text);
    afterReplace(offset, int(text.size()));
}

void CodeEditField::afterReplace(int offset, int size)
{
    // From here on the host is called, which may empty the undo stack: what follows is taken
    // from the text now.
    const char32_t only = size == 1 ? TextStorage.charAt(offset) : 0;
    const bool undoing = UndoMgr.isUndoing();
    const QString inserted = !undoing && TextInserted ? CodePoints::toQString(TextStorage.getText(offset, size)) : QString();
    Highlight();
    changeSelection(offset + size, 0);
    // An unchanged caret offset can still have moved to another line.
    mCaretline = lines.getLineNumberForOffset(mCaretPos, 0);
    if (!undoing) {
        HandleTextChanged();
        if (TextInserted)
            TextInserted(offset, inserted);
        // A bracket put in marks its partner; a closing one without an opener beeps.
        if (size == 1 && IsBlockChar(only) && HighlightMatchingBrackets) {
            if (only == U')' || only == U']' || only == U'}')
                HighlightOpeningBlock(only, offset);
            else
                HighlightClosingBlock(only, offset);
        }
    }
}

void CodeEditField::Remove(int offset, int length, bool moveCaret)
{
    if (length <= 0 || offset < 0 || offset > TextStorage.Length() || TextStorage.Length() == 0)
        return;
    length = std::min(length, TextStorage.Length() - offset);
    if (length == 0)
        return;
    const std::u32string removed = TextStorage.getText(offset, length);
    TextStorage.remove(offset, length);
    if (TextRemoved)
        TextRemoved(offset, CodePoints::toQString(removed));
    UndoMgr.Push(std::make_unique<UndoableDelete>(this, offset, removed, mCaretPos, CurrentEventID));
    lines.remove(offset, length);
    Highlight();
    if (moveCaret) {
        changeSelection(mSelStart - length, 0);
    } else if (mSelStart + mSelLength > TextStorage.Length() || mCaretPos > TextStorage.Length()) {
        // The selection is left alone, except where the text under it is gone.
        changeSelection(std::min(mSelStart, TextStorage.Length()), 0);
    }
    mCaretline = lines.getLineNumberForOffset(mCaretPos, 0);
    HandleTextChanged();
}

void CodeEditField::DeleteChars(bool forward)
{
    // A word at a time with Option, or with Ctrl (Command) as every Linux editor has it.
    const bool option = Keyboard::AsyncKeyDown(Keyboard::KeyOption) || Keyboard::AsyncKeyDown(Keyboard::KeyCommand);
    if (mSelLength >= 1) {
        Replace(mSelStart, mSelLength, std::u32string(), -1);
    } else if (forward) {
        if (mCaretPos < TextStorage.Length())
            Remove(mSelStart, option ? std::max(1, nextNonAlpha(mCaretPos) - mCaretPos) : 1, false);
    } else if (mSelStart > 0) {
        const int n = option ? std::max(1, mCaretPos - previousNonAlpha(mCaretPos)) : 1;
        Remove(mSelStart - n, n, true);
    }
}

void CodeEditField::AppendText(const QString &text) { Insert(TextStorage.Length(), text); }

void CodeEditField::HandleTextChanged()
{
    if (ClearHighlightedRangesOnTextChange)
        ClearHighlightedCharacterRanges();
    if (TextChanged)
        TextChanged();
    Accessible::update(*this);
}

void CodeEditField::Undo()
{
    mIgnorerepaint = true;
    UndoMgr.Undo();
    afterUndoStep();
}

void CodeEditField::Redo()
{
    mIgnorerepaint = true;
    UndoMgr.Redo();
    afterUndoStep();
}

void CodeEditField::afterUndoStep()
{
    if (const TextLinePtr tl = lines.getLine(mCaretline); tl && SelChanged)
        SelChanged(mCaretline + 1, mSelStart - tl->offset, mSelLength);
    HandleTextChanged();
    if (!UndoMgr.isDirty())
        ClearDirtyLines();
    mIgnorerepaint = false;
    Redraw(false);
}

void CodeEditField::ResetUndo()
{
    UndoMgr.Reset();
    ClearDirtyLines();
}

void CodeEditField::ClearDirtyLines()
{
    lines.clearDirtyLines();
    InvalidateAllLines();
    Redraw(false);
}

bool CodeEditField::Save(const FolderItem &file, std::optional<TextEncoding> encoding)
{
    return Save(file.NativePath(), encoding);
}

bool CodeEditField::Save(const QString &path, std::optional<TextEncoding> encoding)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = encoding.value_or(TextEncoding::UTF8).encode(Text());
    int err = 0;
    std::unique_ptr<ReplacingFile> out = ReplacingFile::create(path, QIODevice::WriteOnly, &err);
    if (!out)
        return false;
    if (out->write(bytes) != bytes.size()) {
        out->discard();
        return false;
    }
    if (!out->commit())
        return false;
    UndoMgr.ResetDirtyFlag();
    ClearDirtyLines();
    return true;
}

// --- Repaint marks -------------------------------------------------------------------------

void CodeEditField::InvalidateLine(int line)
{
    if (line < 0 || invalidLines.size() > kMostMarkedLines)
        fullRefresh = true; // a full refresh repaints every row anyway
    else if (!fullRefresh)
        invalidLines.insert(line, true);
}

void CodeEditField::InvalidateAllLines() { fullRefresh = true; }


// Splits and measures a long line between events, a stretch per step, in the field's text font;
// the field's horizontal range follows each step's estimate and, at the end, the measure.
class CodeEditField::LongLineMeasure : public TimeSlicedJob {
public:
    // Half the usual budget: the highlighter's and the line table's slices may share a turn of
    // the loop with these.
    LongLineMeasure(CodeEditField &field, TextLinePtr line) : field(field), line(std::move(line))
    {
        setSliceBudgetMs(DefaultSliceBudgetMs / 2);
    }
    // The whole measure now.
    void finish()
    {
        if (!isRunning() && !awaitingHighlight)
            return;
        awaitingHighlight = false;
        ownMeasure = true;
        while (!Step()) {
        }
        Kill();
    }
    const TextLinePtr &target() const { return line; }
    // Waiting for the highlighter, which measures the line's new words as it makes them.
    bool awaiting() const { return awaitingHighlight; }
    // The line was highlighted, or the highlighter stopped: its width comes from the words it
    // measured, or is measured here after all.
    void highlightDone()
    {
        if (!awaitingHighlight)
            return;
        awaitingHighlight = false;
        if (field.lines.getLongestLine() == line
            && line->widthsKnown(field.tmpGraphics(), field.mDisplayInvisibleCharacters)) {
            field.longestLineMeasured(line->TextWidth(field.TextStorage, field.tmpGraphics(),
                                                      field.mDisplayInvisibleCharacters, line->length()));
            return;
        }
        ownMeasure = true;
        Run();
    }

protected:
    bool Step() override
    {
        if (field.lines.getLongestLine() != line)
            return true; // no longer the longest line: the one now longest is measured anew
        TextLine &l = *line;
        if (!ownMeasure && field.highlightMeasures(field.lines.longestLine(), l)) {
            // The highlighter makes the line's words anew and measures them: a plain split and
            // measure here would be thrown away. The range follows an estimate meanwhile.
            awaitingHighlight = true;
            const int sample = std::min(l.length(), 1024);
            const std::u32string start = field.TextStorage.getText(l.offset, sample);
            const double width = field.tmpGraphics().StringWidth(CodePoints::toQString(start));
            if (sample > 0)
                field.estimateLongestLine(float(width * l.length() / sample));
            return true;
        }
        // The words this job measured may have been dropped or made anew (an edit, highlighting):
        // then it begins again.
        if (l.words.size() < measured || (measured > 0 && l.words.data() != seen) || l.length() != length)
            restart();
        const GapBuffer &buffer = field.TextStorage;
        if (counted < l.length()) {
            const int n = std::min(kCountStep, l.length() - counted);
            blanks += size_t(l.blanksIn(buffer, counted, n));
            counted += n;
            if (counted >= l.length() && l.needsSplit())
                l.words.reserve(std::max(l.words.size(), 2 * blanks + 3));
            seen = l.words.data();
            return false;
        }
        if (measured == l.words.size() && l.needsSplit())
            l.SplitTo(buffer, field.mTextColor, l.SplitEnd() + kStretch);
        const size_t to = std::min(l.words.size(), measured + kWordsPerStep);
        Graphics &g = field.tmpGraphics();
        if (g.TextFont() != font || g.TextSize() != size) {
            // Another font: the words measured so far are measured again.
            restart();
            font = g.TextFont();
            size = g.TextSize();
            return false;
        }
        total += l.measureWords(buffer, g, field.mDisplayInvisibleCharacters, memo, measured, to);
        measured = to;
        seen = l.words.data();
        if (measured < l.words.size() || l.needsSplit()) {
            const int reached = l.words.empty() ? 0 : l.wordEnd(measured - 1);
            if (reached > 0)
                field.estimateLongestLine(total * float(l.length()) / float(reached));
            return false;
        }
        done();
        return true;
    }

private:
    // Each step well under a millisecond, measuring new words included.
    static constexpr int kCountStep = 1 << 16;
    static constexpr int kStretch = 1 << 13;
    static constexpr size_t kWordsPerStep = 1024;

    void restart()
    {
        length = line->length();
        counted = line->needsSplit() ? 0 : length; // words made whole need no room
        blanks = 0;
        measured = 0;
        total = 0;
        seen = nullptr;
        memo = WordWidthMemo(true);
    }
    void done()
    {
        ownMeasure = false; // a measure later may be left to the highlighter again
        field.longestLineMeasured(total);
    }

    CodeEditField &field;
    TextLinePtr line;
    bool awaitingHighlight = false;
    bool ownMeasure = false; // measured here, not left to the highlighter
    int length = -1;
    int counted = 0;
    size_t blanks = 0;
    size_t measured = 0;
    float total = 0;
    const TextSegment *seen = nullptr;
    // Equal words measured once over the whole line, in this font.
    WordWidthMemo memo{true};
    QString font;
    double size = 0;
};

void CodeEditField::longestLineChanged(int index)
{
    const TextLinePtr tl = index < 0 ? nullptr : lines.getLine(index);
    if (!tl || std::abs(tl->length() - lastLongestLineLength) < 2)
        return; // measured again only once the length moved by two characters
    lastLongestLineLength = tl->length();
    if (tl->length() > kMeasuredLater
        && tl->widthsKnown(tmpGraphics(), mDisplayInvisibleCharacters)) {
        // A key in a line measured before: its running x positions give the width.
        longLineMeasure.reset();
        longestLineMeasured(tl->TextWidth(TextStorage, tmpGraphics(), mDisplayInvisibleCharacters, tl->length()));
        return;
    }
    if (tl->length() > kMeasuredLater) {
        if (!longLineMeasure || longLineMeasure->target() != tl)
            longLineMeasure = std::make_unique<LongLineMeasure>(*this, tl);
        longLineMeasure->Run();
        return;
    }
    longLineMeasure.reset();
    longestLineMeasured(tl->TextWidth(TextStorage, tmpGraphics(), mDisplayInvisibleCharacters, -1));
}

void CodeEditField::estimateLongestLine(float width)
{
    // Only the range follows an estimate, when it moved by a hundredth; the host hears of the
    // measure.
    if (std::abs(width - lastLongestLinePixels) <= lastLongestLinePixels / 100)
        return;
    lastLongestLinePixels = width;
    CalculateMaxHorizontalSB();
}

void CodeEditField::longestLineMeasured(float width)
{
    if (width == lastMeasuredLongestPixels) {
        if (lastLongestLinePixels != width) {
            lastLongestLinePixels = width; // an estimate ends
            CalculateMaxHorizontalSB();
        }
        return;
    }
    lastLongestLinePixels = width;
    lastMeasuredLongestPixels = width;
    if (MaxLineLengthChanged)
        MaxLineLengthChanged(width);
    CalculateMaxHorizontalSB();
}

bool CodeEditField::isMeasuringLongestLine() const
{
    return longLineMeasure && (longLineMeasure->isRunning() || longLineMeasure->awaiting());
}

bool CodeEditField::highlightMeasures(int index, const TextLine &line) const
{
    // The highlighter measures a long line's words unless the line is bold or italic.
    return mSyntaxDefinition && highlighter && highlighter->definition && !line.bold && !line.italic
           && (modifiedLines.contains(index) || highlighter->lineInProgress() == index);
}

void CodeEditField::longestLineHighlighted(int index)
{
    if (longLineMeasure && longLineMeasure->awaiting()
        && (index < 0 || lines.getLine(index) == longLineMeasure->target()))
        longLineMeasure->highlightDone();
}

void CodeEditField::finishLongestLineMeasure()
{
    if (longLineMeasure)
        longLineMeasure->finish();
}

int CodeEditField::widestLineWidth(int atMost)
{
    // The text is read a piece at a time and measured a run at a time: a text run measured whole
    // may be wider than the text measure can count (a 5 MB line comes back as 0), and a line
    // found wider than atMost need not be read further.
    constexpr int kPiece = 1 << 16;
    constexpr qsizetype kRun = 1024;
    Graphics &g = tmpGraphics();
    const double tab = g.StringWidth(QString(std::max(0, mTabwidth), QLatin1Char(' ')));
    double widest = 0;
    double line = 0;
    QString run;
    run.reserve(kRun + 2);
    auto measureRun = [&] {
        if (!run.isEmpty())
            line += g.StringWidth(run);
        run.clear();
    };
    const int length = TextStorage.Length();
    for (int at = 0; at < length; at += kPiece) {
        const std::u32string piece = TextStorage.getText(at, std::min(kPiece, length - at));
        for (const char32_t c : piece) {
            if (c == U'\n' || c == U'\r') {
                measureRun();
                widest = std::max(widest, line);
                line = 0;
            } else if (c == U'\t') {
                measureRun();
                line += tab;
            } else {
                if (QChar::requiresSurrogates(c)) {
                    run += QChar(QChar::highSurrogate(c));
                    run += QChar(QChar::lowSurrogate(c));
                } else {
                    run += QChar(char16_t(c));
                }
                if (run.size() >= kRun)
                    measureRun();
            }
            if (line > atMost)
                return int(std::ceil(line));
        }
    }
    measureRun();
    return int(std::ceil(std::max(widest, line)));
}

// --- Messages ------------------------------------------------------------------------------

void CodeEditField::receiveMessage(Message &m)
{
    if (currentSuggestionWindow && m.Sender() == static_cast<const MessageSender *>(currentSuggestionWindow)) {
        receiveSuggestionMessage(m);
        return;
    }
    if (highlighter && m.Sender() == static_cast<MessageSender *>(highlighter.get())) {
        highlighterMessage(m);
        return;
    }
    if (m.Sender() != static_cast<MessageSender *>(&lines))
        return;
    switch (m.Kind()) {
    case LineTableMessage::LineCountChanged:
        mlineNumOffset = 0;
        InvalidateAllLines();
        if (LineCountChanged)
            LineCountChanged(lines.Count());
        CalculateMaxVerticalSB();
        break;
    case LineTableMessage::LineChanged: {
        const int index = m.Info(2).toInt();
        if (mSyntaxDefinition) {
            modifiedLines.add(index);
            if (highlighter)
                highlighter->linesChanged(index, 1);
            break;
        }
        // Split into words when next measured or painted: setting a long text announces every
        // line, and most are never shown. A character typed or deleted left the words in step.
        if (const TextLinePtr tl = lines.getLine(index); tl && !tl->wordsCoverLine() && !tl->isSplitting())
            tl->words.clear();
        InvalidateLine(index);
        break;
    }
    case LineTableMessage::AllLinesChanged:
        // As a LineChanged of every line, at the cost of one.
        if (mSyntaxDefinition) {
            modifiedLines.addRange(0, m.Info(2).toInt());
            if (highlighter)
                highlighter->linesChanged(0, m.Info(2).toInt());
            break;
        }
        if (!m.Info(3).toBool()) // new lines have no words yet
            for (int i = 0; i < lines.Count(); ++i)
                lines.getLine(i)->words.clear();
        InvalidateAllLines();
        break;
    case LineTableMessage::LinesChanged:
        // New lines, so without words: queued for the highlighter, or all rows repainted.
        if (mSyntaxDefinition) {
            modifiedLines.addRange(m.Info(2).toInt(), m.Info(3).toInt());
            if (highlighter)
                highlighter->linesChanged(m.Info(2).toInt(), m.Info(3).toInt());
        } else {
            InvalidateAllLines();
        }
        break;
    case LineTableMessage::LinesReplaced:
        modifiedLines.linesReplaced(m.Info(2).toInt(), m.Info(3).toInt(), m.Info(4).toInt());
        if (highlighter)
            highlighter->linesReplaced(m.Info(2).toInt(), m.Info(3).toInt(), m.Info(4).toInt());
        break;
    case LineTableMessage::MaxLineLengthChanged:
        longestLineChanged(m.Info(2).toInt());
        break;
    case LineTableMessage::LineSymbolsRemoved:
        symbolsRemoved(m.Info(2).toStringList());
        break;
    default:
        break;
    }
}
