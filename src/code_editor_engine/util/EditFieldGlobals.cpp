/*
 * Shades colours, measures how much of a prefix two texts share, and splits an image strip into a
 * masked picture. Both colour functions go through one signed helper. The fold marker is built by
 * the strip splitter and then kept in a file-level pointer that later calls share.
 */
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <QList>

#include <algorithm>

namespace EditFieldGlobals {

namespace {
std::shared_ptr<Picture> mBlocktrailimage;

Color shaded(Color c, int delta)
{
    return RGB(int(c.Red) + delta, int(c.Green) + delta, int(c.Blue) + delta);
}
} // namespace

Color DarkerColor(Color c, int amount) { return shaded(c, -amount); }

Color LighterColor(Color c, int amount) { return shaded(c, amount); }

int LongestCommonPrefixIndex(const QString &a, const QString &b)
{
    // Works on code points, so a character that takes two UTF-16 units counts once: "Abc" and
    // "abD" give 2.
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    const qsizetype n = std::min(x.size(), y.size());
    int i = 0;
    while (i < n && (x[i] == y[i] || QChar::toCaseFolded(char32_t(x[i])) == QChar::toCaseFolded(char32_t(y[i]))))
        ++i;
    return i;
}

std::shared_ptr<Picture> loadMaskedPicture(const Picture *strip)
{
    if (!strip || strip->Width() < 2)
        return nullptr;
    const int w = strip->Width() / 2;
    const int h = strip->Height();
    auto picture = NewPicture(w, h, 32);
    if (!picture)
        return nullptr;
    picture->Graphics()->DrawPicture(strip, 0, 0);
    // The mask is the half from x = w on; a strip 33 wide gives w = 16 and leaves its last column
    // unused.
    picture->Mask()->Graphics()->DrawPicture(strip, 0, 0, w, h, w, 0, w, h);
    return picture;
}

std::shared_ptr<Picture> BlockFoldedTrailImage()
{
    if (!mBlocktrailimage) {
        const auto strip = Picture::fromResource(QStringLiteral("blockFoldedTrailMarker"));
        mBlocktrailimage = loadMaskedPicture(strip.get());
    }
    return mBlocktrailimage;
}

} // namespace EditFieldGlobals
