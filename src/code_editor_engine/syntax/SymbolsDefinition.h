#pragma once

#include <QString>

class XmlDocument;
class XmlNode;

// One kind of document symbol: the name of the kind and the pattern whose matches (the whole
// match, trimmed) are symbols of that kind. Complete it before HighlightDefinition::addSymbol.
class SymbolsDefinition {
public:
    virtual ~SymbolsDefinition() = default;

    QString Type() const { return mType; }
    void setType(const QString &type) { mType = type; }
    QString EntryRegex() const { return mRegex; }
    void setEntryRegex(const QString &pattern) { mRegex = pattern; }

    // A symbol element: its type attribute and its last entryRegEx child.
    virtual void loadFromXmlNode(const XmlNode &node);
    virtual void appendToXMLNode(XmlDocument &doc, XmlNode &parent, int level) const;

private:
    QString mType;
    QString mRegex;
};
