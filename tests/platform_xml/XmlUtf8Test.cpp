// The UTF-8 forms of parsing, text nodes, values and output agree with the QString forms.

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

TEST(XmlUtf8Test, TheUtf8FormsAgreeWithTheTextForms)
{
    XmlDocument doc;
    XmlElement root = doc.CreateElement(QStringLiteral("root"));
    doc.AppendChild(root);
    root.SetAttribute(QStringLiteral("name"), QStringLiteral("Caf\u00e9\t\"1\" & <2>"));
    root.AppendChild(doc.CreateTextNodeUtf8(QStringLiteral("\u65e5\u672c & <x>").toUtf8()));
    root.AppendChild(doc.CreateElement(QStringLiteral("empty")));
    EXPECT_EQ(doc.ToUtf8(), doc.ToString().toUtf8());
    EXPECT_EQ(root.FirstChild().ValueUtf8(), QStringLiteral("\u65e5\u672c & <x>").toUtf8());
    EXPECT_EQ(root.ValueUtf8(), QByteArray()); // elements have no value

    XmlDocument again;
    again.LoadXmlUtf8(doc.ToUtf8());
    EXPECT_EQ(again.ToUtf8(), doc.ToUtf8());
    EXPECT_THROW(again.LoadXmlUtf8(QByteArray("<root><open></root>")), XmlException);
    EXPECT_THROW(doc.CreateTextNodeUtf8(QByteArray("a\0b", 3)), XmlException);
}
