#pragma once

#include "src/storage/ovFileFormatXMLSuper.h"

// Version "1.3" of the XML document format: base64 run texts and stylerun elements with the
// styles in biu, the colour in RRGGBB and plain font names. Every save writes this version.
class ovFileFormatXML_1p3 : public ovFileFormatXMLSuper {
public:
    // Sets fileModule::isBase64: the run texts of a 1.3 file are base64 of UTF-8.
    ovFileFormatXML_1p3();

    void readSections(const NodeList &nodes) override;
    void saveVersion(XmlNode element) override;
};
