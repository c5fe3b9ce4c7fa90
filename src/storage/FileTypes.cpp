/*
 * Turns two constant tables into FileType objects and registers each with the platform's registry.
 * The accessors, Openable() and All() read through row(), which fills an element of one shared
 * array when it is first needed, so they give the same answers before and after _Initialize.
 * _Initialize fills that same array again and is the only place that registers anything.
 */
#include "src/storage/FileTypes.h"

#include <array>

namespace FileTypes {

namespace {

struct Row {
    const char *name;
    const char *extensions;
    const char *macType; // trailing blanks belong to the code
    const char *macCreator;
    const char *displayName; // what the file dialogs show
};

// The accessors and Openable() pick rows by position, so a new row belongs at the end: one
// inserted at the top would make ovx() return the "Orvella 1.5 (VV)" row. Each row needs a name,
// because row() takes an empty one to mean "not built yet".
constexpr Row kRows[] = {
    {"Orvella Classic", "oart", "Oart", "OVRT", "Orvella Classic documents"},
    {"exporttext", "txt;text;ascii", "TEXT", "ttxt", "Plain text"},
    {"exportRTF", "rtf;rtfd", "RTF ", "MSWD", "Rich Text Format"},
    {"simpletext", "txt", "TEXT", "ttxt", "Text files"},
    {"dragSection", "", "SCTN", "OVRT", "Dragged sections"},
    {"exportPalmDOC", "pdb;prc;doc", "TEXT", "OVRT", "Palm DOC"},
    {"binary", "", "BINA", "", "Binary files"},
    {"prc", "", "PRC ", "", "Palm resource files"},
    {"Orvella 1.5 (VV)", "ov", "OVv1", "OV15", "Orvella virtual-volume documents"},
    {"Orvella 1.5 (XML)", "ovx", "oXML", "OV15", "Orvella documents"},
    {"Orvella Light", "ovl", "oXML", "OVL1", "Orvella Light documents"},
};
constexpr int kRowCount = int(std::size(kRows));

// Kinds the book exports write, and the cover pictures they read: registered like the rows, but
// the document open dialog offers none of them.
constexpr Row kWrittenOnly[] = {
    {"exportEPUB", "epub", "EPUB", "OVRT", "EPUB e-book"},
    {"exportDOCX", "docx", "WXBN", "MSWD", "Word document"},
    {"exportODT", "odt", "ODT ", "OVRT", "OpenDocument text"},
    {"coverPicture", "png;jpg;jpeg", "PNGf", "", "PNG or JPEG pictures"},
};

std::array<FileType, kRowCount> &table()
{
    // A function-local static is built on the first call, so the array exists even when another
    // file's static initializer asks for a type.
    static std::array<FileType, kRowCount> rows;
    return rows;
}

// Accessors work before _Initialize too, so nothing sees an empty row.
const FileType &row(int index)
{
    // The index is not checked; it has to lie between 0 and kRowCount - 1.
    FileType &type = table()[size_t(index)];
    if (type.Name().isEmpty()) {
        const Row &r = kRows[index];
        type = FileType(QString::fromLatin1(r.name), QString::fromLatin1(r.extensions), QString::fromLatin1(r.macType),
                        QString::fromLatin1(r.macCreator));
        type.setDisplayName(QString::fromLatin1(r.displayName));
    }
    return type;
}

} // namespace

void _Initialize()
{
    for (int i = 0; i < kRowCount; ++i) {
        FileType type;
        type.setName(QString::fromLatin1(kRows[i].name));
        type.setExtensions(QString::fromLatin1(kRows[i].extensions));
        type.setMacType(QString::fromLatin1(kRows[i].macType));
        type.setMacCreator(QString::fromLatin1(kRows[i].macCreator));
        type.setDisplayName(QString::fromLatin1(kRows[i].displayName));
        // Assigns into the existing element, so a reference an accessor returned earlier stays
        // valid.
        table()[size_t(i)] = type;
        FileTypeRegistry::add(type);
    }
    for (const Row &r : kWrittenOnly) {
        FileType type(QString::fromLatin1(r.name), QString::fromLatin1(r.extensions), QString::fromLatin1(r.macType),
                      QString::fromLatin1(r.macCreator));
        type.setDisplayName(QString::fromLatin1(r.displayName));
        FileTypeRegistry::add(type);
    }
}

const FileType &Orvella() { return row(0); }
const FileType &ExportRTF() { return row(2); }
const FileType &Simpletext() { return row(3); }
const FileType &Binary() { return row(6); }
const FileType &Prc() { return row(7); }
const FileType &Orvella15() { return row(8); }
const FileType &ovx() { return row(9); }

QString Openable()
{
    // These are positions in kRows: 9, 8 and 10 are the XML, VV and Light kinds, 0 is Classic, 2
    // RTF and 5 Palm DOC. The result therefore starts "Orvella 1.5 (XML);Orvella 1.5 (VV);".
    QString kinds;
    for (int i : {9, 8, 10, 0, 2, 5})
        kinds += row(i).Name() + QLatin1Char(';');
    return kinds;
}

QString All()
{
    QString all;
    for (int i = 0; i < kRowCount; ++i)
        all += row(i).Name() + QLatin1Char(';');
    return all;
}

QString join(const QString &left, const QString &right)
{
    return left + QLatin1Char(';') + right;
}

QString join(const FileType &left, const FileType &right)
{
    // Joins the type names, not their extensions: ExportRTF() and Simpletext() give
    // "exportRTF;simpletext".
    return join(left.Name(), right.Name());
}

} // namespace FileTypes
