// The Stylesheets element: the document's styles, each a Style element with its name followed by
// a text node of nine TAB-separated values, and the default style's name.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/document/docWindow.h"
#include "src/document/StyleOrder.h"
#include "src/shared/PreferenceValues.h"

using namespace FormatValues;

void ovFileFormatXMLSuper::saveStylesheets(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    element.SetAttribute(QStringLiteral("DefaultStyleName"), doc->defaultStyle);
    for (int i = 1; i < doc->theStylesheet.size(); ++i) {
        const styleClass &style = doc->theStylesheet[i];
        const QStringList values{style.textFont,
                                 QString::number(style.textSize),
                                 QString::number(style.textColor.Red),
                                 QString::number(style.textColor.Green),
                                 QString::number(style.textColor.Blue),
                                 bstr(style.bold),
                                 bstr(style.italic),
                                 bstr(style.underline),
                                 QString::number(style.fkey)};
        XmlNode node = element.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("Style")));
        node.SetAttribute(QStringLiteral("Name"), style.name);
        element.AppendChild(fileModule::xmlDoc.CreateTextNode(values.join(kTab)));
    }
}

void ovFileFormatXMLSuper::readStyleSheets(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    QString defaultName;
    QList<styleClass> styles{styleClass()};
    if (nodes.isEmpty() || nodes.first().ChildCount() == 0) {
        styles.append(newNormalStyle());
    } else {
        const XmlNode &element = nodes.first();
        defaultName = element.GetAttribute(QStringLiteral("DefaultStyleName"));
        // Children pair up by position; a last Style without its values is left out.
        XmlNode child = element.FirstChild();
        while (child) {
            const XmlNode values = child.NextSibling();
            if (!values)
                break;
            styleClass style;
            style.name = child.GetAttribute(QStringLiteral("Name"));
            Stylesheets::readStyleRecord(values.Value(), style);
            styles.append(style);
            child = values.NextSibling();
        }
    }
    // A lone Style without its values gives no style; a document always keeps one.
    if (styles.size() == 1)
        styles.append(newNormalStyle());
    if (defaultName.isEmpty())
        defaultName = QStringLiteral("Normal");
    doc->theStylesheet = styles;
    doc->defaultStyle = defaultName;
    // With the palette open the styles are shown sorted. The document being read is sorted in
    // place: it is often a hidden window still loading, which must not become the current one.
    if (GlobalsModule::gStylePaletteOpen)
        Stylesheets::sortStyles(*doc);
}
