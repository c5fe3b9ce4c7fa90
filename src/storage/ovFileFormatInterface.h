#pragma once

#include "platform/xml/XmlNode.h"

#include <QList>
#include <QString>

// The contract of a document file format: a reader and a writer for each part of the document,
// one read sequence, one write sequence and the file type. The sequences call the element
// operations through the format object they are given, so a class that overrides one operation
// changes only that part of the file.
//
// Readers receive a node list: the first child of the document element bearing their element's
// name, or none. Writers receive their element, already created and appended to the root. Every
// operation works on fileModule::theDoc and fileModule::xmlDoc.
class ovFileFormatInterface {
public:
    using NodeList = QList<XmlNode>;

    virtual ~ovFileFormatInterface() = default;

    virtual void readHeaderFooter(const NodeList &nodes) = 0;
    virtual void readInfo(const NodeList &nodes) = 0;
    virtual void readMisc(const NodeList &nodes) = 0;
    virtual void readPrintingPrefs(const NodeList &nodes) = 0;
    virtual void readSectionRange(const NodeList &nodes) = 0;
    virtual void readSections(const NodeList &nodes) = 0;
    virtual void readStyleSheets(const NodeList &nodes) = 0;
    virtual void saveHeaderFooter(XmlNode element) = 0;
    virtual void saveInfo(XmlNode element) = 0;
    virtual void savePrintingPrefs(XmlNode element) = 0;
    virtual void saveSections(XmlNode element) = 0;
    virtual void saveStylesheets(XmlNode element) = 0;
    virtual void saveMisc(XmlNode element) = 0;
    // Formats that keep these settings on their own use these; the XML format keeps them in Misc.
    virtual void readBackgroundColor() = 0;
    virtual void readHTMLPrefs() = 0;
    virtual void readToolbar() = 0;
    virtual void readWindowInfo() = 0;
    virtual void saveBackgroundColor() = 0;
    virtual void saveHTMLPrefs() = 0;
    virtual void saveSectionRange() = 0;
    virtual void saveToolbar() = 0;
    virtual void saveVersion(XmlNode element) = 0;
    virtual void saveWindowInfo() = 0;
    virtual void fileReadSequence(ovFileFormatInterface &format) = 0;
    virtual void fileWriteSequence(ovFileFormatInterface &format, XmlNode root) = 0;
    virtual QString myFileType() = 0;
};
