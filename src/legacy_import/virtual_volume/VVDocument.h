#pragma once

#include "src/storage/fileModule.h"

#include <QString>

class FolderItem;
class docWindow;

// Virtual-volume documents (Mac type "OVv1", ".ov"; versions "mac 1.0" and "mac 1.1"): a volume
// of string members for the settings, header and footer, a "stylefolder" of style records and a
// "section_texts" folder of section records. They are only read: the volume is opened for
// reading, so nothing is ever written back and the file's bytes and date stay as they were.
namespace VVDocument {

// The format classes: version 1.1 adds the scroll position to each section record.
class ovFileFormatVV_1p0 {
public:
    virtual ~ovFileFormatVV_1p0() = default;
    virtual bool sectionsStoreScroll() const { return false; }
    virtual QString versionText() const { return QStringLiteral("mac 1.0"); }
};
class ovFileFormatVV_1p1 : public ovFileFormatVV_1p0 {
public:
    bool sectionsStoreScroll() const override { return true; }
    QString versionText() const override { return QStringLiteral("mac 1.1"); }
};

// Reads the volume in file into the new, hidden window doc; newFile opens it as a template (the
// window keeps its left and top). LoadFailure::Locked when the file cannot be read for want of
// permission (error -54), Unreadable for any other volume that cannot be opened, Refused for an
// unknown version (the window is then closed), Busy while another load or save runs. A load
// that runs to its end with missing or damaged members fails with the last error text
// ("Nilfile error: " and the member name for a missing one).
fileModule::LoadResult loadTheDocumentVV(docWindow *doc, const FolderItem &file, bool newFile);

// Writes doc as a virtual-volume document of the given format into file: the layout the reader
// takes. Nothing in the application saves this format; tests and benchmarks make volumes with
// it. The error text, empty on success.
QString saveDocumentVV(const docWindow &doc, FolderItem file, const ovFileFormatVV_1p0 &format);

} // namespace VVDocument
