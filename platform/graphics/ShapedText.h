#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// A text shaped once in a text style (font, size, bold, italic, underline): its width, as
// StringWidth measures it, and the glyphs that drawing it places. Graphics::shape makes one on any
// thread; Graphics::DrawShaped draws it on a context of any thread without shaping the text again.
// Values only: it holds no font of the thread that made it, and is safe to share between threads.
class ShapedText {
public:
    ShapedText() = default;

    // The text without its line breaks, as it is drawn.
    const QString &text() const { return text_; }
    double width() const { return width_; }

    // Whether it was made from text (line breaks aside) in that style.
    bool madeFrom(const QString &text, const QString &font, double size, bool bold, bool italic,
                  bool underline) const;
    // Whether it holds the glyphs that draw it (else drawing shapes the text itself).
    bool glyphsKept() const { return glyphsKept_; }

    // Texts shaped in one style, one after the other as one text: each one's glyphs placed after
    // the widths of those before. Without glyphs kept where any piece has none, or more than one
    // run of them.
    static ShapedText joined(const QList<const ShapedText *> &pieces);
    // The same text in the same style, at the same width, with the same glyphs at the same places.
    bool sameGlyphsAs(const ShapedText &other) const;

    // Its width and glyphs appended to out in a compact form (some four bytes a glyph for the
    // glyphs of a Latin text), without its text and style: a caller keeps shapes of a whole book
    // so and has each made again where it is drawn. Glyphs are kept only where keepGlyphs (the
    // shape draws the text it is kept for); else the shape made again keeps none.
    void packInto(QByteArray &out, bool keepGlyphs) const;
    // The shape packed at `at` (moved past it), made again for text in that style; a shape that
    // keeps no glyphs where the bytes end too soon.
    static ShapedText unpacked(const char *&at, const char *end, const QString &text, const QString &font,
                               double size, bool bold, bool italic, bool underline);
    // The same, made again for text in this shape's style.
    ShapedText unpackedInStyle(const char *&at, const char *end, const QString &text) const
    {
        return unpacked(at, end, text, font_, size_, bold_, italic_, underline_);
    }
    // In a shape packed with its glyphs, all of them on the baseline in one run: their number and
    // the place of glyph i from the start (64ths of a pixel). False for any other shape.
    static bool packedPlace(QByteArrayView packed, qsizetype i, qsizetype &glyphs, qint32 &x64);
    // Shapes of texts in this shape's style, packed with their glyphs, one after the other as
    // text (their texts joined): the shape joined makes of them unpacked, without unpacking them.
    ShapedText joinedPacked(const QList<QByteArrayView> &pieces, const QString &text) const;

private:
    // The text in that style (its line breaks taken out), without width or glyphs yet.
    static ShapedText glyphless(const QString &text, const QString &font, double size, bool bold, bool italic,
                                bool underline);

    friend class Graphics;
    friend class FirstGlyphs;

    QString text_;
    QString font_;
    double size_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    double width_ = 0;
    // The glyphs of the style's own face and their places from the start of the text on the
    // baseline, in 64ths of a pixel (the framework's own unit for them, so exact); empty with
    // glyphsKept_ false where drawing has to shape the text itself (tabs, underline, letters from
    // another face, right-to-left text).
    bool glyphsKept_ = false;
    // Where each run of glyphs after the first starts: the framework draws the runs one by one.
    QList<qsizetype> runStarts_;
    QList<quint32> glyphs_;
    QList<qint32> x64_;
    // Empty where every glyph sits on the baseline (as in most texts: a table of words keeps no
    // list of zeros for each), else one a glyph.
    QList<qint32> y64_;

    qint32 y64At(qsizetype i) const { return y64_.isEmpty() ? 0 : y64_[i]; }
    // A glyph's place appended (after its glyph), y64_ made only once a place is off the baseline.
    void appendPlace(qint32 x64, qint32 y64)
    {
        x64_.append(x64);
        if (!y64_.isEmpty()) {
            y64_.append(y64);
        } else if (y64 != 0) {
            y64_.fill(0, x64_.size() - 1);
            y64_.append(y64);
        }
    }
};
