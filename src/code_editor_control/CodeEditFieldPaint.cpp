/*
 * Paints the field through an off-screen buffer and supplies the colours, pictures and measures
 * for it. DrawContents repaints the rows that are invalid or touched by the present or previous
 * selection, each from the background up to the text, with its gutter cell going to a picture of
 * its own. It then joins gutter, frame and buffer, copies the result to the target, and draws the
 * caret and other passing marks on the target alone. invalidLines, fullRefresh and
 * previouslyDrawnSelection carry over from one paint to the next, so a setter whose value is
 * painted into the rows must invalidate the lines before it redraws.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

using EditFieldGlobals::DarkerColor;
using EditFieldGlobals::LighterColor;

// --- Properties read by painting ------------------------------------------------------------

void CodeEditField::setBackColor(Color c)
{
    mBackColor = c;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setCaretColor(Color c)
{
    mCaretColor = c;
    Redraw(false);
}

void CodeEditField::setBorder(bool b)
{
    mDrawFrame = b;
    // The frame is drawn into the back buffer, so switching it off shows only once the rows under
    // it are painted again.
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setBorderColor(Color c)
{
    mFrameColor = c;
    // No lines need invalidating: each paint draws the frame over the old one.
    Redraw(false);
}

void CodeEditField::setLineNumbersColor(Color c)
{
    mLineNumbersColor = c;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setGutterBackgroundColor(Color c)
{
    mGutterBackgroundColor = c;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setGutterSeparationLineColor(Color c)
{
    mGutterSeparationLineColor = c;
    InvalidateAllLines();
    Redraw(false);
}

int CodeEditField::RightMarginAtPixel()
{
    // Zero means not set yet: the width from PrinterSetup is taken on first use and then kept.
    if (mRightmargin == 0)
        mRightmargin = PrinterSetup().Width();
    return mRightmargin;
}

void CodeEditField::setRightMarginAtPixel(int x)
{
    mRightmargin = x;
    Redraw(false);
}

void CodeEditField::setDisplayRightMarginMarker(bool b)
{
    mDisplayrightmarginmarker = b;
    Redraw(false);
}

void CodeEditField::setDisplayDirtyLines(bool b)
{
    mDisplaydirtylines = b;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setDirtyLinesColor(Color c)
{
    mDirtylinescolor = c;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTextSelectionColor(Color c)
{
    // Black stands for no choice and is replaced by the palette's highlight colour, or by a light
    // blue if that is black too. Black itself can therefore not be set.
    if (c == Color(0, 0, 0)) {
        const QColor h = QGuiApplication::palette().color(QPalette::Highlight);
        c = Color(h.red(), h.green(), h.blue());
        if (c == Color(0, 0, 0))
            c = Color(0xB5, 0xD5, 0xFF);
    }
    mTextselectioncolor = c;
}

// --- Shared pictures ------------------------------------------------------------------------

std::shared_ptr<Picture> CodeEditField::RightMarginLineImage()
{
    // A single pixel is enough, as DrawContents stretches it to the field's height. White in a
    // mask is clear, so the grey of 0xAA lets about two thirds of the ground through.
    static std::shared_ptr<Picture> image = [] {
        auto p = std::make_shared<Picture>(1, 1, 32);
        p->setPixel(0, 0, Color(0xFF, 0, 0));
        p->Mask()->setPixel(0, 0, Color(0xAA, 0xAA, 0xAA));
        return p;
    }();
    return image;
}

namespace {

// The marker pictures are drawn here rather than read: 9 x 9 pixels, a grey outline with a
// mark inside, on a transparent ground (white mask).
enum class Marker { BlockStart, BlockEnd, BlockFolded, Bookmark };

std::shared_ptr<Picture> drawMarker(Marker kind)
{
    constexpr int n = 9;
    auto p = std::make_shared<Picture>(n, n, 32);
    Picture *mask = p->Mask();
    Graphics &m = *mask->Graphics();
    m.setForeColor(Color(255, 255, 255));
    m.FillRect(0, 0, n, n);
    m.setForeColor(Color(0, 0, 0));
    Graphics &g = *p->Graphics();
    g.setForeColor(Color(255, 255, 255));
    g.FillRect(0, 0, n, n);
    const Color grey(0x70, 0x70, 0x70);
    // Draws each shape twice, in grey on the picture and in black on the mask, since only pixels
    // that are black in the mask come out opaque.
    auto both = [&](auto draw) {
        g.setForeColor(grey);
        draw(g);
        draw(m);
    };
    switch (kind) {
    case Marker::BlockStart:
    case Marker::BlockFolded:
        both([&](Graphics &x) {
            x.FillRect(0, 0, n, 1);
            x.FillRect(0, n - 1, n, 1);
            x.FillRect(0, 0, 1, n);
            x.FillRect(n - 1, 0, 1, n);
            // With n at 9 the bar covers x 2 to 6 at y 4; the folded marker adds the upright from
            // y 2 to 6 and so shows a plus instead of a minus.
            x.FillRect(2, n / 2, n - 4, 1);
            if (kind == Marker::BlockFolded)
                x.FillRect(n / 2, 2, 1, n - 4);
        });
        break;
    case Marker::BlockEnd:
        both([&](Graphics &x) {
            x.FillRect(n / 2, 0, 1, n);
            x.FillRect(n / 2, n - 1, n / 2 + 1, 1);
        });
        break;
    case Marker::Bookmark:
        g.setForeColor(Color(0x30, 0x60, 0xD0));
        g.FillRect(1, 0, n - 2, n);
        m.FillRect(1, 0, n - 2, n);
        break;
    }
    return p;
}

} // namespace

std::shared_ptr<Picture> CodeEditField::BlockStartImage()
{
    static const std::shared_ptr<Picture> p = drawMarker(Marker::BlockStart);
    return p;
}

std::shared_ptr<Picture> CodeEditField::BlockEndImage()
{
    static const std::shared_ptr<Picture> p = drawMarker(Marker::BlockEnd);
    return p;
}

std::shared_ptr<Picture> CodeEditField::BlockFoldedImage()
{
    static const std::shared_ptr<Picture> p = drawMarker(Marker::BlockFolded);
    return p;
}

std::shared_ptr<Picture> CodeEditField::BookmarkImage()
{
    static const std::shared_ptr<Picture> p = drawMarker(Marker::Bookmark);
    return p;
}

double CodeEditField::screenPixelRatio() const
{
    // The ratio of the screen the field is shown on; the application's before it is shown.
    if (const QWidget *w = qtWidget(); w && w->isVisible())
        return std::max(1.0, w->devicePixelRatioF());
    return Picture::screenRatio();
}

// The markers are 9 pixels wide, so this is 11 with folding on and 0 without.
int CodeEditField::FoldingOffset() { return mEnablelinefoldings ? BlockStartImage()->Width() + 2 : 0; }

// --- Painting -------------------------------------------------------------------------------

void CodeEditField::Event_Paint(Graphics &g) { DrawContents(g); }

void CodeEditField::DrawContents(Graphics &g)
{
    // 1. The back buffer, as large as the control and at the screen's pixel ratio, so the text is
    // drawn sharp on a scaled screen; a new one is painted in full.
    const double ratio = screenPixelRatio();
    if (!mBackBuffer || mBackBuffer->Width() != std::max(1, Width()) || mBackBuffer->Height() != std::max(1, Height())
        || mBackBuffer->DevicePixelRatio() != ratio) {
        mBackBuffer = std::make_shared<Picture>(std::max(1, Width()), std::max(1, Height()),
                                                std::max(16, Screen(0).Depth()), ratio);
        CalculateMaxHorizontalSB();
        CalculateMaxVerticalSB();
        InvalidateAllLines();
    }
    Graphics &b = backBufferGraphics();
    const int bw = b.Width();
    const int bh = b.Height();
    const int gutterWidth = LineNumOffset();

    // 2. The gutter's picture and background.
    if (mDisplayLineNumbers)
        paintGutterBackground();

    // 3. The selection as it is now.
    auto sel = std::make_shared<CharSelection>(-1, -1, -1, -1, mTextselectioncolor);
    if (mSelLength > 0) {
        sel->offset = mSelStart;
        sel->setLength(mSelLength);
        sel->StartLine = lines.getLineNumberForOffset(mSelStart, 0);
        sel->EndLine = lines.getLineNumberForOffset(mSelStart + mSelLength, 0);
    }

    // 4. Fonts and the row measures: h the buffer's text height, a its ascent, H the row pitch.
    b.setTextSize(mTextSize);
    b.setTextFont(mTextFont);
    g.setTextSize(mTextSize);
    g.setTextFont(mTextFont);
    const int h = b.TextHeight();
    const int a = b.TextAscent();
    const int H = TextHeight();
    const double x0 = double(mLeftMarginOffset) + gutterWidth - mScrollPositionX;
    // y is the bottom of a row's text, so its top is y - h and its baseline y - (h - a). With h
    // 14, a 11 and H 16 the first row has top 0 and baseline 11, the second 16 and 27.
    double y = h;

    // 5. The lines to walk.
    int first = mscrollPosition;
    // One line beyond MaxVisibleLines, which covers a row cut off at the bottom edge.
    int last = std::min(lines.Count() - 1, mscrollPosition + MaxVisibleLines());
    if (mEnablelinefoldings) {
        // The number of hidden lines ahead is not known here, so the walk may run to the end of
        // the text and is stopped by the height check below.
        first = lines.getNumberOfLinesNeededToView(mscrollPosition);
        last = lines.Count() - 1;
    }
    linesOnScreen = 0;

    // 6. The rows.
    for (int i = first; i <= last; ++i) {
        // Hidden lines count too, because Redraw adds this to a line index to see whether the
        // caret line is in view.
        ++linesOnScreen;
        const TextLinePtr line = lines.getLine(i);
        if (!line || !line->visible)
            continue;
        // Rows of the previous selection are included to wipe its colour where the selection has
        // since shrunk or gone.
        const bool repaint = fullRefresh || invalidLines.contains(i) || sel->IsLineIndexInRange(i)
            || (previouslyDrawnSelection && previouslyDrawnSelection->IsLineIndexInRange(i));
        if (repaint) {
            const int top = int(y - h);
            if (!line->wordsCoverLine() && !line->isSplitting())
                line->words.clear(); // split again as far as the row shows
            if (mDisplayLineNumbers)
                paintGutterCell(i, *line, y, top, h, H);
            Color colour = mBackColor;
            // The handler may have written to colour and still returned false, so the default is
            // put back.
            if (!(UseBackgroundColorForLine && UseBackgroundColorForLine(i, colour)))
                colour = mBackColor;
            b.setForeColor(colour);
            b.FillRect(gutterWidth, top, bw - gutterWidth, H);
            paintRanges(i, *line, top, H, bw, sel);
            if (PaintBelowLine)
                PaintBelowLine(i, b, gutterWidth, top, bw - gutterWidth - 1, H);
            line->Paint(TextStorage, b, x0, y - (h - a), mTextColor, mDisplayInvisibleCharacters, true);
            if (PaintAboveLine)
                PaintAboveLine(i, b, gutterWidth, top, bw - gutterWidth - 1, H);
            // A folded block shows its closing line, in italics, behind the trail picture. The
            // flag belongs to the line itself and so is taken back right after.
            if (line->folded) {
                const int e = lines.nextBlockEndLine(i, false);
                if (const TextLinePtr el = e < 0 ? nullptr : lines.getLine(e)) {
                    const std::shared_ptr<Picture> trail = EditFieldGlobals::BlockFoldedTrailImage();
                    el->italic = true;
                    el->Paint(TextStorage, b, x0 + line->TotalWidth() + (trail ? trail->Width() : 0) + 6, y - (h - a),
                              mTextColor, false, false);
                    el->italic = false;
                }
            }
            if (mSelLength == 0 && i == mCaretline && !trailingSuggestion.isEmpty()) {
                b.setForeColor(Color(0xAA, 0xAA, 0xAA));
                b.DrawString(trailingSuggestion, AutocompleteSuggestionInsertionX, y - (h - a));
            }
        }
        // Rows that were not repainted still take their height, while hidden lines have left the
        // loop body above and take none.
        y += H;
        if (bh < y - h)
            break;
    }

    // 7. Below the rows.
    y -= h;
    // After the step back y is the top of the first free row; clearing from there removes rows
    // left from a longer text.
    if (y < bh) {
        b.setForeColor(mBackColor);
        b.FillRect(0, int(y), bw, bh - int(y));
    }

    // 8. Bookkeeping.
    invalidLines.clear();
    fullRefresh = false;
    previouslyDrawnSelection = sel;
    // Must follow the clearing of invalidLines, or the line would be forgotten; its repaint in the
    // next paint removes this highlight.
    if (MatchingBlockHighlight) {
        InvalidateLine(MatchingBlockHighlight->StartLine);
        MatchingBlockHighlight.reset();
    }

    // 9. Composition; the caret and the other marks go on the target only.
    if (mDisplayLineNumbers)
        b.DrawPicture(Gutter.get(), 0, 0);
    if (mDrawFrame) {
        b.setForeColor(mFrameColor);
        b.DrawRect(0, 0, bw, bh);
    }
    g.DrawPicture(mBackBuffer.get(), 0, 0, Width(), Height(), 0, 0, Width(), Height());
    if (blockBeginPosX >= 0) {
        PaintHighlightedBlock(g);
        blockBeginPosX = -1;
        blockBeginPosY = -1;
    }
    if (mDisplayrightmarginmarker && RightMarginAtPixel() > 0)
        g.DrawPicture(RightMarginLineImage().get(), RightMarginAtPixel() - mScrollPositionX + mLeftMarginOffset + gutterWidth,
                      0, 1, g.Height(), 0, 0, 1, 1);
    // While a text drag is under way the caret shows where the drop would land.
    PaintCaret(DragSource() ? DragTextPos : mCaretPos, g);
    if (PaintOver)
        PaintOver(g);
}

void CodeEditField::paintRanges(int i, TextLine &line, int top, int H, int bw, const std::shared_ptr<CharSelection> &sel)
{
    Graphics &b = backBufferGraphics();
    const int gutterWidth = LineNumOffset();
    std::vector<std::shared_ptr<CharSelection>> list = HighlightedRanges().SelectionsForLine(i);
    // Of a long line only the words the field shows.
    const auto [first, last] = line.wordsInView(TextStorage, tmpGraphics(), mDisplayInvisibleCharacters,
                                                mScrollPositionX - mLeftMarginOffset, bw);
    line.AppendHighlightedWords(list, i, first, last);
    // Later entries cover earlier ones, so the selection lies over highlighted ranges and words,
    // and a matching block over the selection.
    list.push_back(sel);
    if (MatchingBlockHighlight)
        list.push_back(MatchingBlockHighlight);
    for (const auto &r : list) {
        if (!r || !r->IsLineIndexInRange(i))
            continue;
        // Ranges that lose focus fall back to a darker shade of the background while the field has
        // none.
        b.setForeColor(hasFocus || !r->LosesFocus ? r->SelectionColor : DarkerColor(mBackColor, 30));
        int x1 = 0, x2 = 0, yy = 0;
        if (r->StartLine < i && i < r->EndLine) {
            b.FillRect(gutterWidth, top, bw, H);
        } else if (r->StartLine == i && r->EndLine > i) {
            // The range runs on to the next line, so it is filled to the right edge. The extra 10
            // pixels push the right corners out of sight: from 100 in a buffer of 400 the shape
            // ends at 410, and only its left side looks round.
            XYAtCharPos(r->offset, i, x1, yy);
            if (r->Rounded)
                b.FillRoundRect(x1, top, bw - x1 + 10, H, 8, 8);
            else
                b.FillRect(x1, top, bw - x1, H);
        } else if (r->EndLine == i && r->StartLine < i) {
            // The mirror case: the left corners start 10 pixels inside the gutter, whose picture
            // is drawn over them later when line numbers are shown.
            XYAtCharPos(r->offset + r->length(), i, x1, yy);
            if (r->Rounded)
                b.FillRoundRect(gutterWidth - 10, top, x1 - gutterWidth + 10, H, 8, 8);
            else
                b.FillRect(gutterWidth, top, x1 - gutterWidth, H);
        } else {
            XYAtCharPos(r->offset, i, x1, yy);
            XYAtCharPos(r->offset + r->length(), i, x2, yy);
            if (r->Rounded)
                b.FillRoundRect(x1, top, x2 - x1, H, 8, 8);
            else
                b.FillRect(x1, top, x2 - x1, H);
        }
    }
}

// --- The gutter -----------------------------------------------------------------------------

void CodeEditField::paintGutterBackground()
{
    const int W = LineNumOffset();
    const int F = FoldingOffset();
    if (!Gutter || Gutter->Height() != mBackBuffer->Height() || Gutter->Width() != std::max(1, W)
        || Gutter->DevicePixelRatio() != mBackBuffer->DevicePixelRatio())
        Gutter = std::make_shared<Picture>(std::max(1, W), mBackBuffer->Height(), 32, mBackBuffer->DevicePixelRatio());
    Graphics &gg = gutterGraphics();
    gg.setTextFont(mLinenumberstextfont);
    gg.setTextSize(mLinenumberstextsize);
    // Otherwise the ground is left alone, since the cells of rows that are not repainted must keep
    // their contents.
    if (fullRefresh || lastDrawnTopLine != mscrollPosition) {
        const int gh = gg.Height();
        gg.setForeColor(LighterColor(mGutterBackgroundColor, 10));
        gg.FillRect(W - F, 0, F, gh);
        gg.setForeColor(mGutterBackgroundColor);
        gg.FillRect(0, 0, W - F, gh);
        gg.setForeColor(mGutterSeparationLineColor);
        gg.DrawLine(W - 1, 0, W - 1, gh);
        lastDrawnTopLine = mscrollPosition;
    }
}

void CodeEditField::paintGutterCell(int i, TextLine &line, double y, int top, int h, int H)
{
    Graphics &gg = gutterGraphics();
    const int W = LineNumOffset();
    const int F = FoldingOffset();
    if (mEnablelinefoldings) {
        gg.setForeColor(LighterColor(mGutterBackgroundColor, 10));
        // One pixel short of the strip, which spares the separation line at W - 1.
        gg.FillRect(W - F, top, F - 1, H);
    }
    if (i == mCaretline) {
        gg.setForeColor(DarkerColor(mGutterBackgroundColor, 20));
        gg.setBold(true);
    } else {
        gg.setForeColor(mGutterBackgroundColor);
    }
    gg.FillRect(0, top, W - 1 - F, H);
    // With W at 50 the bar covers x 46 to 48, right beside the separation line at 49.
    if (mDisplaydirtylines && line.isDirty) {
        gg.setForeColor(mDirtylinescolor);
        gg.FillRect(W - 4, top, 3, H);
    }
    if (BookmarkTable.contains(i)) {
        std::shared_ptr<Picture> pic = UseBookmarkIconForLine ? UseBookmarkIconForLine(i) : nullptr;
        if (!pic)
            pic = BookmarkImage();
        gg.DrawPicture(pic.get(), 0, top + (h - pic->Height()) / 2);
    }
    if (line.icon) {
        gg.DrawPicture(line.icon.get(), W - line.icon->Width() - 2 - F, top + (h - line.icon->Height()) / 2);
    } else {
        const QString number = QString::number(i + 1);
        gg.setForeColor(mLineNumbersColor);
        // Right-aligned against the folding strip: with W 50, F 11 and a number 20 wide, it starts
        // at 17 and ends 2 pixels before the strip at 39.
        gg.DrawString(number, int(W - 2 - gg.StringWidth(number) - F), int(y - (H - gg.TextAscent()) / 2.0));
    }
    if (mEnablelinefoldings) {
        std::shared_ptr<Picture> mark;
        // A line that both ends one block and starts another gets the start marker.
        if (line.isBlockStart)
            mark = line.folded ? BlockFoldedImage() : BlockStartImage();
        else if (line.isBlockEnd)
            mark = BlockEndImage();
        if (mark)
            gg.DrawPicture(mark.get(), W - mark->Width() - 1, int(y - H + (H - mark->Height()) / 2.0 + 1));
    }
    // The gutter's graphics are used again for the next row, so bold must not carry over from the
    // caret line.
    gg.setBold(false);
}
