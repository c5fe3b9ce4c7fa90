#pragma once

#include "src/storage/ovFileFormatInterface.h"

class TextClass;
class docWindow;

// The XML document format: every element writer, every element reader, and the section reader of
// versions "1.0" and "1.2". Saves of the current format go through ovFileFormatXML_1p3. Holds
// no state.
//
// The element operations are defined one source file per element (SectionDataElement.cpp,
// StylesheetsElement.cpp, MiscElement.cpp, PrintPrefsElement.cpp, HeaderFooterElement.cpp,
// InfoStatsElement.cpp).
class ovFileFormatXMLSuper : public ovFileFormatInterface {
public:
    void readHeaderFooter(const NodeList &nodes) override;
    void readInfo(const NodeList &nodes) override;
    void readMisc(const NodeList &nodes) override;
    void readPrintingPrefs(const NodeList &nodes) override;
    void readSectionRange(const NodeList &nodes) override;
    void readSections(const NodeList &nodes) override;
    void readStyleSheets(const NodeList &nodes) override;
    void saveHeaderFooter(XmlNode element) override;
    void saveInfo(XmlNode element) override;
    void savePrintingPrefs(XmlNode element) override;
    void saveSections(XmlNode element) override;
    void saveStylesheets(XmlNode element) override;
    void saveMisc(XmlNode element) override;
    void readBackgroundColor() override {}
    void readHTMLPrefs() override {}
    void readToolbar() override {}
    void readWindowInfo() override {}
    void saveBackgroundColor() override {}
    void saveHTMLPrefs() override {}
    void saveSectionRange() override {}
    void saveToolbar() override {}
    void saveVersion(XmlNode element) override;
    void saveWindowInfo() override {}
    void fileReadSequence(ovFileFormatInterface &format) override;
    void fileWriteSequence(ovFileFormatInterface &format, XmlNode root) override;
    QString myFileType() override;

protected:
    // One step of a read sequence: the progress report (none for nullptr) and the reader of the
    // first root child of that name. The stored section range is resolved right after the sections.
    struct ReadStep {
        const char *report;
        const char *element;
        void (ovFileFormatInterface::*read)(const NodeList &);
    };
    // One step of a write sequence: the progress report and its step, the element appended to the
    // root and its writer.
    struct WriteStep {
        const char *report;
        int step;
        const char *element;
        void (ovFileFormatInterface::*save)(XmlNode);
    };
    template <size_t N> static void readElements(ovFileFormatInterface &format, const ReadStep (&steps)[N])
    {
        for (const ReadStep &s : steps)
            readElement(format, s);
    }
    template <size_t N> static void writeElements(ovFileFormatInterface &format, XmlNode root, const WriteStep (&steps)[N])
    {
        for (const WriteStep &s : steps)
            writeElement(format, root, s);
    }
    static void readElement(ovFileFormatInterface &format, const ReadStep &step);
    static void writeElement(ovFileFormatInterface &format, XmlNode root, const WriteStep &step);

    // The text area's live text, selection and scroll position, and with withStyledText a copy of
    // its styled text, go into the section it shows; name, information record and row colour stay.
    static void storeShownSection(docWindow &doc, bool withStyledText);

    // The Misc element. Without the toolbar, reading leaves the window's toolbar as it is and
    // writing stores it hidden in view 0, as the light format does.
    static void readMiscElement(const NodeList &nodes, bool withToolbar);
    static void saveMiscElement(XmlNode element, bool withToolbar);

public:
    // A Section element's name: base64 of UTF-8 when its b64 says "T" or "yes".
    static QString sectionName(const XmlNode &section);
    // A stored text: base64 of UTF-8 when fileModule::isBase64, then every line end and every
    // "&#013;" a carriage return.
    static QString storedText(const XmlNode &node);
    // Appends a Section element with the attributes of record to parent; its content is the
    // caller's.
    static XmlNode appendSectionElement(XmlNode parent, const TextClass &record);
    // Brings a section's stored selection and scroll position inside its text.
    static void keepPositionsInText(TextClass &section);
};
