#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Joining PDF files that this layer's writer made (the parts of one print job, drawn apart) into
// one file: every object renumbered, one page tree and one catalog, a cross-reference table and
// trailer of its own. Stream bytes are copied as they stand, so every page draws exactly what it
// drew in its part; a page names its fonts as its part did. A part may name fonts it leaves out:
// those are joined as the fonts of the same faces that another part holds (PartFonts).
// The document information (title, producer, dates) and the catalog are those of the first part.
//
// Only what the writer makes is read: a classic cross-reference table, objects of generation 0
// or more, streams of a known /Length (direct, or an object of its own). Anything else is refused
// with a reason, never joined into a damaged file.
namespace PdfJoin {

// A page of a part: its index in parts and its place in the part's page order, from 0.
struct Page {
    int part = 0;
    int index = 0;
};

// The fonts a part's pages name: each font object of the part, by number, with a key for its face
// that is the same in every part of one job. A font a part names but does not hold is joined as
// the font of the same key that another part holds; that font must draw its glyphs as the part's
// own would have (the same glyph numbers, which a writer that has drawn all the part's text first
// gives them).
using PartFonts = QHash<int, QByteArray>;

// The pages of parts, in the order given, as one PDF file. A page may be named more than once (the
// copies of a print): each time it is a page of its own that shares its drawing with the others.
// Empty, with *error (when given) saying why, when a part cannot be read, a page does not exist
// or no page is named.
QByteArray join(const QList<QByteArray> &parts, const QList<Page> &order, QString *error = nullptr,
                const QList<PartFonts> &fonts = {});
// What a join has done with the parts' bytes for now: part n read, or another few hundred of its
// objects read (run on the thread that reads it), or with -1 another megabyte of the file or few
// hundred objects written. Parts whose bytes are mapped from files can let the memory they take
// go then: what the join reads again is read from the files.
using LetGo = std::function<void(int part)>;

// The same written into device as it is made, so that a long print's file is never held whole:
// the error text, empty when the whole file is written (after an error the device may hold the
// start of it).
QString joinInto(QIODevice &device, const QList<QByteArray> &parts, const QList<Page> &order, const LetGo &letGo = {},
                 const QList<PartFonts> &fonts = {});

// The pages of a PDF file the writer made; -1 when it cannot be read.
int pageCount(const QByteArray &pdf);

} // namespace PdfJoin
