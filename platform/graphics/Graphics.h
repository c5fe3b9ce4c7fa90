#pragma once

#include "platform/core/Color.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Picture;
class QFont;
class QRawFont;
class ShapedText;
class QFontMetricsF;
class QPainter;
class QGlyphRun;
class QTextLayout;
class QTextLine;

// A drawing context: the framework's Graphics. It draws either through a painter someone else has
// begun (a Canvas paint event: the painter belongs to the caller and must outlive this object) or
// into a Picture (the picture's own Graphics).
//
// Units and conventions:
// - Coordinates are pixels from the context's top-left corner; a rectangle (x, y, w, h) covers
//   the pixels x .. x+w-1 and y .. y+h-1. Shapes are drawn without anti-aliasing, so their pixels
//   are exact; text is anti-aliased.
// - Frames (DrawRect, DrawRoundRect, DrawOval, DrawPolygon) and lines use a pen PenWidth pixels
//   wide and PenHeight high that hangs below and to the right of the path; frames lie inside their
//   rectangle. A pen of width or height 0 draws nothing.
// - Fonts go through FontTable: TextSize in points with 1 point = 1 pixel; 0 means the default
//   size of the font. The defaults are font "System", size 0, black, pen 1 by 1.
// - Carriage returns and line feeds have no width and are not drawn, except that a wrapped
//   DrawString (and StringHeight) starts a new line at each of them.
// - Tabs are drawn as the font draws them; there is no tab expansion.
//
// The drawing methods are virtual so that a recording context for tests can stand in for the
// real one behind the same interface.
class Graphics {
public:
    Graphics(QPainter *painter, int width, int height);
    explicit Graphics(Picture *picture);
    virtual ~Graphics();

    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    virtual int Width() const;
    virtual int Height() const;

    Color ForeColor() const { return foreColor_; }
    virtual void setForeColor(Color c) { foreColor_ = c; }
    QString TextFont() const { return textFont_; }
    // The font, size and attributes text is drawn and measured in, as one key (made once a style).
    const QString &styleKey() const;
    virtual void setTextFont(const QString &name) { textFont_ = name; fontChanged(); }
    double TextSize() const { return textSize_; }
    virtual void setTextSize(double points) { textSize_ = points; fontChanged(); }
    bool Bold() const { return bold_; }
    virtual void setBold(bool b) { bold_ = b; fontChanged(); }
    bool Italic() const { return italic_; }
    virtual void setItalic(bool b) { italic_ = b; fontChanged(); }
    bool Underline() const { return underline_; }
    virtual void setUnderline(bool b) { underline_ = b; fontChanged(); }
    int PenWidth() const { return penWidth_; }
    virtual void setPenWidth(int w) { penWidth_ = w; }
    int PenHeight() const { return penHeight_; }
    virtual void setPenHeight(int h) { penHeight_ = h; }

    // Text. The baseline of the first line is at baselineY. With wrapWidth > 0 the text breaks at
    // word boundaries (inside a word only when the word alone is too wide) into lines no wider
    // than wrapWidth, each TextHeight lower than the one before; with condense as well the text
    // stays on one line and is shortened with "..." to fit the width instead.
    virtual void DrawString(const QString &text, double x, double baselineY, double wrapWidth = 0,
                            bool condense = false);
    virtual double StringWidth(const QString &text) const;
    // The text shaped once in the current text style: its width is StringWidth's, and DrawShaped
    // draws it without shaping it again. Any thread may shape, on a context of its own.
    ShapedText shape(const QString &text) const;
    // Words (each without spaces, tabs and line breaks) shaped as shape shapes each alone, from
    // one shaping of them all joined by single spaces: for a font that keeps a word's letters
    // beside a space as they are alone, many words shaped for the cost of one text. Empty where
    // the words cannot be told apart in that shaping (a letter from another face, a glyph like
    // the space's) or shape would keep no glyphs: each is then to be shaped alone.
    QList<ShapedText> shapeWords(const QList<QString> &words) const;
    // Draws text as DrawString(text, x, baselineY) does, with the glyphs of shaped where it was
    // made from that text in the current text style.
    virtual void DrawShaped(const ShapedText &shaped, const QString &text, double x, double baselineY);
    // The x of a caret before each of the given UTF-16 positions of text (each 0..text.size()),
    // as drawing the text in one piece from x 0 places its characters: with the kerning and
    // shaping of the whole text, which the widths of its pieces added up lack. Line breaks have
    // no width, as in StringWidth; a position inside a ligature gets a share of its width.
    virtual QList<double> CaretPositions(const QString &text, const QList<qsizetype> &positions) const;
    // The height of the lines DrawString would make at that wrap width (0: no wrapping).
    virtual int StringHeight(const QString &text, double wrapWidth) const;
    // The line height: ascent, descent and leading of the current font.
    virtual int TextHeight() const;
    virtual int TextAscent() const;

    // Shapes, in ForeColor.
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawRect(int x, int y, int width, int height);
    virtual void FillRect(int x, int y, int width, int height);
    virtual void DrawRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight);
    virtual void FillRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight);
    virtual void DrawOval(int x, int y, int width, int height);
    virtual void FillOval(int x, int y, int width, int height);
    // points is 1-based with element 0 unused: points[1], points[2] are x and y of the first
    // corner, points[3], points[4] of the second, and so on. A trailing odd element is ignored.
    virtual void DrawPolygon(const QList<int> &points);
    virtual void FillPolygon(const QList<int> &points);
    // Erases the rectangle to white (or the clear colour, below).
    virtual void ClearRect(int x, int y, int width, int height);

    // Pictures, with their mask and transparency. A nil picture raises NilObjectException.
    virtual void DrawPicture(const Picture *picture, int x, int y);
    // Draws the source rectangle (srcX, srcY, srcWidth, srcHeight) of the picture scaled into
    // (x, y, destWidth, destHeight). A negative srcWidth or srcHeight means "to the picture's edge".
    virtual void DrawPicture(const Picture *picture, int x, int y, int destWidth, int destHeight,
                             int srcX, int srcY, int srcWidth = -1, int srcHeight = -1);
    void DrawPicture(const std::shared_ptr<Picture> &picture, int x, int y)
    {
        DrawPicture(picture.get(), x, y);
    }
    void DrawPicture(const std::shared_ptr<Picture> &picture, int x, int y, int destWidth,
                     int destHeight, int srcX, int srcY, int srcWidth = -1, int srcHeight = -1)
    {
        DrawPicture(picture.get(), x, y, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight);
    }

    // The system's alert icons, AlertIconSize pixels square with their top-left corner at (x, y):
    // caution (a yellow triangle with "!"), note (a blue disc with "i"), stop (a red octagon with
    // "!"). They neither use nor change ForeColor and the pen.
    static constexpr int AlertIconSize = 32;
    virtual void DrawCautionIcon(int x, int y);
    virtual void DrawNoteIcon(int x, int y);
    virtual void DrawStopIcon(int x, int y);

    // A context for the rectangle (x, y, width, height) of this one: its origin is the
    // rectangle's corner and nothing it draws leaves the rectangle (nor this context's own clip).
    // It starts with this context's settings and must not outlive this context.
    virtual std::unique_ptr<Graphics> Clip(int x, int y, int width, int height);
    // Restricts this context's drawing to the rectangle (in this context's coordinates), within
    // any clip it was made with; clearClipRect lifts the restriction again.
    virtual void setClipRect(int x, int y, int width, int height);
    virtual void clearClipRect();

    // Pixel access. Reading gives black where nothing can be read (outside the area, or through
    // a painter on a device that cannot be read back). Writing honours the clip.
    virtual Color Pixel(int x, int y) const;
    virtual void setPixel(int x, int y, Color c);

    // What ClearRect paints: white unless the owner of the context (a Canvas on a coloured
    // window) sets its background.
    Color clearColor() const { return clearColor_; }
    void setClearColor(Color c) { clearColor_ = c; }

    // The current font settings as a font (through FontTable).
    const QFont &currentFont() const;

protected:
    // For stand-ins that draw nowhere (a recording context for tests).
    Graphics(int width, int height);

private:
    Graphics(Graphics &parent, const QRect &area);

    // Begins drawing: the painter with origin, clip and no anti-aliasing applied; nullptr when
    // there is nowhere to draw. Every begin() is paired with end().
    QPainter *begin();
    void end();
    // begin and end for drawing text: the painter, and what to add to the context's places on it.
    QPainter *beginText(QPointF &shift);
    void endText();
    // Text goes onto the painter with no state saved around it (a PDF, unclipped).
    bool textGoesStraight() const;
    void fillPath(const class QPainterPath &path);
    void fillRectWith(int x, int y, int width, int height, Color colour);
    void fillFrame(const QPainterPath &outer, const QPainterPath &inner);
    QStringList wrappedLines(const QString &text, double wrapWidth) const;
    const QFontMetricsF &metrics() const;
    void fontChanged();
    enum class AlertIcon { Caution, Note, Stop };
    void drawAlertIcon(AlertIcon icon, int x, int y);

    QPainter *painter_ = nullptr;  // borrowed, for contexts made on a painter
    Picture *picture_ = nullptr;   // target, for contexts made on a picture
    int width_ = 0;
    int height_ = 0;
    QPoint origin_;                // this context's (0, 0) on the target
    std::optional<QRect> clip_;    // on the target; empty when nothing may be drawn

    std::optional<QRect> baseClip_; // the clip the context was made with
    Color foreColor_ {0, 0, 0};
    QString textFont_ = QStringLiteral("System");
    double textSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    int penWidth_ = 1;
    int penHeight_ = 1;
    Color clearColor_ {255, 255, 255};
    mutable std::unique_ptr<QFont> font_;             // currentFont(), made on demand
    mutable std::unique_ptr<QFontMetricsF> metrics_;
    mutable QString styleKey_;                        // styleKey(), made on demand
    // The face DrawShaped draws kept glyphs in: that of the current font on the target.
    std::unique_ptr<QRawFont> drawnFace_;
    // The fonts and drawn faces this context has used, by text style: a font made anew finds its
    // face under a lock every thread shares, one kept has found it. Made again after a change of
    // the font table's configuration (keptFor), and the faces on another target.
    struct KeptStyle;
    mutable QHash<QString, std::shared_ptr<KeptStyle>> kept_;
    mutable int keptFor_ = -1;
    const void *keptFacesOn_ = nullptr;
    KeptStyle &keptStyle() const;
    // layout's text laid out on one line as drawing lays it out.
    QTextLine laidOutOnOneLine(QTextLayout &layout) const;
    // Whether the glyph runs are all in the style's own face, as drawn without more to them.
    bool allInShapingFace(const QList<QGlyphRun> &runs) const;
};
