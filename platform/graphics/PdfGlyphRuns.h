#pragma once

#include <QPointF>
#include <QtGlobal>

class QPaintEngine;
class QPainter;
class QPdfEnginePrivate;
class QRawFont;

// Glyph runs written straight into the page of the framework's PDF writer.
//
// The writer places every glyph with a move and a show of its own, some 27 bytes a glyph that it
// then compresses, writing each number in a call of its own: for a book, most of the time its
// pages take. This writes a run as the writer would, but as one show of its glyphs with a
// correction only where a glyph's place drifts from where the font's own width puts it, so that
// every glyph stays within half a thousandth of the font's size of the place the writer gives it
// (which is itself rounded to a 64th of a unit).
namespace PdfGlyphRuns {

// The state of the framework's PDF writer behind engine; null when engine is another kind.
QPdfEnginePrivate *writerOf(QPaintEngine *engine);

// Draws glyphs of face, glyph i at origin + positions[i] (the painter's units), on the PDF page
// painter paints on, and returns true; false, having drawn nothing, where painter does not paint
// on the framework's PDF writer or draws text in a way this does not (clipped, a projective
// transform, a pen that is not one opaque colour, a face the writer has not embedded yet or
// cannot embed): the caller draws those itself, with QPainter::drawGlyphRun.
bool draw(QPainter &painter, const QPointF &origin, const QRawFont &face, const quint32 *glyphs,
          const QPointF *positions, qsizetype count);

// The width the writer gives glyph of face (in thousandths of the face's size), as it writes it in
// the file's table of widths.
int widthInFile(const QRawFont &face, quint32 glyph);

} // namespace PdfGlyphRuns
