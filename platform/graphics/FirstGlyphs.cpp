/*
 * Collects the glyphs that drawing uses, keeping those new to their face, and later draws them
 * into another Graphics in the same order. noteString and noteShaped turn a text into a use, and
 * addGlyphs filters its glyphs against seen_, the per-face record. Text without kept glyphs is
 * stored as text and bypasses that filter. squeeze may drop the record at any time, since
 * addGlyphs rebuilds it from uses_.
 */
#include "platform/graphics/FirstGlyphs.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ShapedText.h"

namespace {

constexpr QChar kFaceKeyMark(1);

} // namespace

// Size and underline are left out, so a glyph noted at 12 is not noted again at 24. Bold Geneva
// gives "Geneva", the mark and "b-".
QString FirstGlyphs::faceKey(const Use &use)
{
    return use.font + kFaceKeyMark + QChar(use.bold ? u'b' : u'-') + QChar(use.italic ? u'i' : u'-');
}

bool FirstGlyphs::sameStyle(const Use &a, const Use &b) const
{
    return !a.byText && !b.byText && a.size == b.size && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline && a.font == b.font;
}

void FirstGlyphs::addGlyphs(Use use, const QList<quint32> &glyphs)
{
    // Without this rebuild after squeeze, glyphs already in uses_ would count as new.
    if (!seenKept_) {
        for (const Use &kept : std::as_const(uses_)) {
            if (!kept.byText) {
                QSet<quint32> &seen = seen_[faceKey(kept)];
                for (const quint32 glyph : kept.glyphs)
                    seen.insert(glyph);
            }
        }
        seenKept_ = true;
    }
    // The glyphs new here go after those of the last use where that is in the same style.
    Use *into = !uses_.isEmpty() && sameStyle(uses_.last(), use) ? &uses_.last() : &use;
    // Looked up before use is moved from below.
    QSet<quint32> &seen = seen_[faceKey(use)];
    const qsizetype before = into->glyphs.size();
    for (const quint32 glyph : glyphs) {
        // With 5 and 7 seen, the list 5, 9, 7, 9 adds just one 9.
        if (!seen.contains(glyph)) {
            seen.insert(glyph);
            into->glyphs.append(glyph);
        }
    }
    // A use extended in place is in the list already; a fresh one joins only if it brought a new
    // glyph.
    if (into == &use && use.glyphs.size() > before)
        uses_.append(std::move(use));
}

void FirstGlyphs::squeeze()
{
    seen_ = {};
    seenKept_ = false;
    for (Use &use : uses_)
        use.glyphs.squeeze();
    uses_.squeeze();
}

void FirstGlyphs::noteString(const Graphics &g, const QString &text)
{
    noteShaped(g, g.shape(text), text);
}

void FirstGlyphs::noteShaped(const Graphics &g, const ShapedText &shaped, const QString &text)
{
    Use use;
    use.font = g.TextFont();
    use.size = g.TextSize();
    use.bold = g.Bold();
    use.italic = g.Italic();
    use.underline = g.Underline();
    // DrawShaped draws these glyphs only when they were kept of that text in that style; else it
    // draws the text as DrawString does.
    if (shaped.glyphsKept_ && shaped.madeFrom(text, use.font, use.size, use.bold, use.italic, use.underline)) {
        addGlyphs(std::move(use), shaped.glyphs_);
        return;
    }
    if (text.isEmpty())
        return;
    // The given shape does not fit this text and style, so the text is shaped afresh.
    const ShapedText again = g.shape(text);
    if (again.glyphsKept_) {
        addGlyphs(std::move(use), again.glyphs_);
        return;
    }
    use.text = text;
    use.byText = true;
    uses_.append(std::move(use));
}

void FirstGlyphs::append(const FirstGlyphs &later)
{
    for (const Use &use : later.uses_) {
        if (use.byText) {
            uses_.append(use);
            continue;
        }
        Use copy = use;
        // addGlyphs appends to the use it is given, so the copy must start with the style alone.
        copy.glyphs.clear();
        addGlyphs(std::move(copy), use.glyphs);
    }
}

void FirstGlyphs::play(Graphics &g) const
{
    for (const Use &use : uses_) {
        if (g.TextFont() != use.font)
            g.setTextFont(use.font);
        if (g.TextSize() != use.size)
            g.setTextSize(use.size);
        if (g.Bold() != use.bold)
            g.setBold(use.bold);
        if (g.Italic() != use.italic)
            g.setItalic(use.italic);
        if (g.Underline() != use.underline)
            g.setUnderline(use.underline);
        if (use.byText) {
            g.DrawString(use.text, 0, 0);
            continue;
        }
        // The glyphs as a text shaped in the style: one glyph a place, side by side.
        ShapedText shaped;
        // One placeholder letter for each glyph. The text and style set here must match what
        // DrawShaped is called with, or it would draw the letters instead of the glyphs.
        shaped.text_ = QString(use.glyphs.size(), QLatin1Char('x'));
        shaped.font_ = use.font;
        shaped.size_ = use.size;
        shaped.bold_ = use.bold;
        shaped.italic_ = use.italic;
        shaped.underline_ = use.underline;
        shaped.glyphsKept_ = true;
        shaped.glyphs_ = use.glyphs;
        shaped.x64_.resize(use.glyphs.size());
        for (qsizetype i = 0; i < use.glyphs.size(); ++i)
            shaped.x64_[i] = qint32(i * 64);
        g.DrawShaped(shaped, shaped.text_, 0, 0);
    }
}
