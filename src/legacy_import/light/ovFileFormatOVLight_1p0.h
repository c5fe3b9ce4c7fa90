#pragma once

#include "src/storage/ovFileFormatXMLSuper.h"

class docWindow;

// The light document format ("Orvella Light", version "1.0"): Misc, PrintPrefs, SectionData with
// each section's plain text as base64, and InfoStats. It carries no stylesheet, no header or
// footer and no style runs; its toolbar value is fixed and never read.
class ovFileFormatOVLight_1p0 : public ovFileFormatXMLSuper {
public:
    // Sets fileModule::isBase64: the section texts of a light file are base64 of UTF-8.
    ovFileFormatOVLight_1p0();

    void readMisc(const NodeList &nodes) override;
    void readSections(const NodeList &nodes) override;
    void saveMisc(XmlNode element) override;
    void saveSections(XmlNode element) override;
    void saveVersion(XmlNode element) override;
    void fileReadSequence(ovFileFormatInterface &format) override;
    void fileWriteSequence(ovFileFormatInterface &format, XmlNode root) override;
    QString myFileType() override;

    // Gives every section of doc a styled text of its plain text in the default style: the
    // loader's last step after reading a light document.
    static void giveSectionsStyledText(docWindow &doc);
    // The loader's last step: the styled texts above, then what the format does not carry made
    // as a new blank document has it (print settings from the defaults, HTML settings, header
    // and footer from the print-time pair, the one style "Normal" as the default), so printing,
    // the document settings, HTML export and the palette find what they work on.
    static void completeDocument(docWindow &doc);
};
