/*
 * Builds, parses, edits and writes XML trees and compares the results with exact strings, so
 * escaping, whitespace and attribute order are pinned character by character. A document makes the
 * nodes, AppendChild or Insert puts them into the tree, and ToString writes it out; LoadXml goes
 * the other way and replaces what was there. Nodes are handles on shared data, so a change through
 * one handle is seen through another. Steps inside a test often act on the tree that earlier steps
 * left, so their order matters.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/core/RuntimeException.h"
#include "platform/testing/Growth.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A document's ToString puts this in front of the root with no line break between them, so
// expected document text is this string plus the root's markup.
const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

XmlDocument parsed(const QString &text)
{
    XmlDocument doc;
    doc.LoadXml(text);
    return doc;
}

TEST(XmlDocument, AttributeWithTabLineFeedAndReturnSurvivesARoundTrip)
{
    // A parser turns a raw tab, line feed or carriage return in an attribute into a blank, so
    // these must be written as character references to come back. The pair \r\n has to stay two
    // characters, and the two blanks must not become one.
    const QString value = QStringLiteral("a\tb\nc\rd\r\ne  f&<>\"'");
    XmlDocument doc;
    XmlElement root = doc.CreateElement("root");
    doc.AppendChild(root);
    root.SetAttribute("v", value);

    const QString text = doc.ToString();
    EXPECT_TRUE(text.contains("a&#9;b&#10;c&#13;d&#13;&#10;e  f&amp;&lt;>&quot;'")) << text.toStdString();

    XmlDocument back = parsed(text);
    EXPECT_EQ(back.DocumentElement().GetAttribute("v"), value);
    EXPECT_EQ(back.ToString(), text);
}

TEST(XmlDocument, WhitespaceOnlyTextNodesAreKept)
{
    XmlDocument doc = parsed("<a><b/>  \n</a>");
    XmlElement a = doc.DocumentElement();
    // The blanks after the b element count as a second child. Dropping them would give a count of
    // 1, and the Child(1) calls below would throw, hence the ASSERT.
    ASSERT_EQ(a.ChildCount(), 2);
    EXPECT_EQ(a.Child(0).Type(), XmlNode::ElementNode);
    EXPECT_EQ(a.Child(0).Name(), "b");
    EXPECT_EQ(a.Child(1).Type(), XmlNode::TextNode);
    EXPECT_EQ(a.Child(1).Value(), "  \n");
    EXPECT_EQ(a.Child(1).Name(), "#text");
}

TEST(XmlDocument, LineEndsInTextBecomeLineFeeds)
{
    XmlDocument doc = parsed("<a>x\r\ny\rz</a>");
    EXPECT_EQ(doc.DocumentElement().FirstChild().Value(), "x\ny\nz");
}

TEST(XmlDocument, OutputAddsNoIndentationAndKeepsAttributeOrder)
{
    XmlDocument doc;
    XmlElement root = doc.CreateElement("root");
    doc.AppendChild(root);
    root.SetAttribute("zeta", "1");
    root.SetAttribute("alpha", "2");
    root.SetAttribute("mid", "3");
    root.SetAttribute("zeta", "4"); // keeps its place
    XmlElement child = doc.CreateElement("Section");
    root.AppendChild(child);
    child.AppendChild(doc.CreateTextNode("t & <u> \x01"));
    root.AppendChild(doc.CreateElement("empty"));

    EXPECT_EQ(doc.ToString(), declaration
                                  + "<root zeta=\"4\" alpha=\"2\" mid=\"3\"><Section>t &amp; &lt;u&gt; \x01"
                                    "</Section><empty/></root>");
    EXPECT_EQ(root.GetAttribute("alpha"), "2");
    EXPECT_EQ(root.GetAttribute("missing"), "");
    // Reading an absent attribute, even from a text node, gives an empty string; setting one on a
    // text node throws, as a later test shows.
    EXPECT_EQ(child.FirstChild().GetAttribute("x"), "");
    EXPECT_EQ(child.ToString(), "<Section>t &amp; &lt;u&gt; \x01</Section>");
}

TEST(XmlDocument, ChildrenByIndexAndSiblings)
{
    XmlDocument doc = parsed("<r><a/>text<b x='1'/><!--note--><?pi data?><![CDATA[<raw>]]></r>");
    XmlElement r = doc.DocumentElement();
    ASSERT_EQ(r.ChildCount(), 6);
    // For a processing instruction the target is the name and the rest is the value. Elements have
    // an empty value, and kinds without a name of their own report a fixed one starting with '#'.
    struct Case {
        int type;
        const char *name;
        const char *value;
    } cases[] = {
        {XmlNode::ElementNode, "a", ""},
        {XmlNode::TextNode, "#text", "text"},
        {XmlNode::ElementNode, "b", ""},
        {XmlNode::CommentNode, "#comment", "note"},
        {XmlNode::ProcessingInstructionNode, "pi", "data"},
        {XmlNode::CDATASectionNode, "#cdata-section", "<raw>"},
    };
    XmlNode walk = r.FirstChild();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        XmlNode byIndex = r.Child(i);
        EXPECT_EQ(byIndex.Type(), cases[i].type);
        EXPECT_EQ(byIndex.Name(), cases[i].name);
        EXPECT_EQ(byIndex.Value(), cases[i].value);
        EXPECT_EQ(walk, byIndex);
        EXPECT_EQ(byIndex.Parent(), r);
        walk = walk.NextSibling();
    }
    EXPECT_TRUE(walk.isNil());
    EXPECT_EQ(r.Child(2).GetAttribute("x"), "1");
    EXPECT_EQ(r.Child(0).ChildCount(), 0);
    EXPECT_TRUE(r.Child(0).FirstChild().isNil());
    EXPECT_THROW(r.Child(6), OutOfBoundsException);
    EXPECT_THROW(r.Child(-1), OutOfBoundsException);
    // Backwards after forwards still finds the right node.
    EXPECT_EQ(r.Child(1).Value(), "text");

    EXPECT_EQ(doc.Type(), XmlNode::DocumentNode);
    EXPECT_EQ(doc.ChildCount(), 1);
    EXPECT_EQ(doc.FirstChild(), r);
    EXPECT_EQ(doc.Child(0), r);
    EXPECT_EQ(r.Parent(), doc);
    EXPECT_EQ(r.ToString(),
              "<r><a/>text<b x=\"1\"/><!--note--><?pi data?><![CDATA[<raw>]]></r>");
}

TEST(XmlDocument, TheDeclarationIsNotANodeAndIsWrittenOnce)
{
    // Line ends outside the root are dropped, both the one after the declaration and the last one,
    // but the one inside the root is content and comes back as a line feed.
    XmlDocument doc = parsed(declaration + "\r<root>\r<Misc a=\"1\"/></root>\n");
    EXPECT_EQ(doc.ChildCount(), 1);
    EXPECT_EQ(doc.DocumentElement().Name(), "root");
    EXPECT_EQ(doc.ToString(), declaration + "<root>\n<Misc a=\"1\"/></root>");
}

TEST(XmlDocument, ParseErrorsCarryLineNodeAndMessage)
{
    struct Case {
        const char *text;
        const char *line;
        const char *node;
    } cases[] = {
        {"<root>\n<Section a=\"1\">\n<Run></Section>\n</root>", "3", "Section"},
        {"<root>\r\n<Misc a=1/>\r\n</root>", "2", "Misc"},
        {"<a></a><b/>", "1", "b"},
        {"", "1", ""},
        {"<a>\n\n", "2", "a"}, // the end of the text: its last character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc;
        try {
            doc.LoadXml(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const XmlException &e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Node(), c.node);
            EXPECT_FALSE(e.Message().isEmpty());
            EXPECT_EQ(e.typeName(), "XmlException");
        }
        // The failed document is left empty.
        EXPECT_TRUE(doc.DocumentElement().isNil());
        EXPECT_EQ(doc.ChildCount(), 0);
    }
    EXPECT_THROW(XmlDocument().LoadXml("<x"), RuntimeException);
}

TEST(XmlDocument, DeepNestingDoesNotOverflowTheStack)
{
    constexpr int depth = 100000;
    QString text;
    // Each level adds 3 + 4 = 7 characters, so 8 per level leaves room for the x as well and the
    // text is not moved while it grows.
    text.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</a>";

    {
        XmlDocument doc = parsed(text);
        EXPECT_EQ(doc.ToString(), declaration + text);
        XmlNode n = doc.DocumentElement();
        // Starts at 1 because the document element is already the first level: 99999 steps reach
        // the innermost element.
        for (int i = 1; i < depth; ++i)
            n = n.FirstChild();
        EXPECT_EQ(n.FirstChild().Value(), "x");
    } // the document goes away here

    // Built bottom-up through the tree operations.
    XmlDocument built;
    XmlNode inner = built.CreateTextNode("x");
    // Each pass hangs the whole tree so far under a new element, so walking that subtree on each
    // append would add up to about 5 billion visits.
    for (int i = 0; i < depth; ++i) {
        XmlElement outer = built.CreateElement("a");
        outer.AppendChild(inner);
        inner = outer;
    }
    built.AppendChild(inner);
    EXPECT_EQ(built.ToString(), declaration + text);
}

TEST(XmlDocument, NodesAreHandlesThatMoveWhenAppended)
{
    XmlDocument doc;
    // A created node belongs to its document at once but stays outside the tree: it has no parent
    // and is not counted until it is appended.
    XmlElement root = doc.CreateElement("root");
    EXPECT_TRUE(root.Parent().isNil());
    EXPECT_TRUE(doc.DocumentElement().isNil());
    EXPECT_EQ(doc.ChildCount(), 0);
    XmlNode returned = doc.AppendChild(root);
    EXPECT_EQ(returned, root);
    EXPECT_EQ(doc.DocumentElement(), root);

    XmlElement a = doc.CreateElement("a");
    XmlElement b = doc.CreateElement("b");
    root.AppendChild(a);
    root.AppendChild(b);
    XmlNode copy = a; // the same node
    copy.SetAttribute("k", "v");
    EXPECT_EQ(a.GetAttribute("k"), "v");

    b.AppendChild(a); // moves a under b
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(a.Parent(), b);
    root.Insert(doc.CreateTextNode("first"), b);
    EXPECT_EQ(root.ToString(), "<root>first<b><a k=\"v\"/></b></root>");

    // The calls down to the comparison are refused. Nodes stay with the document that made them, a
    // node cannot go inside its own descendant, and names must be valid XML names: not empty, no
    // blank, no digit first.
    XmlDocument other;
    EXPECT_THROW(root.AppendChild(other.CreateElement("x")), XmlException);
    EXPECT_THROW(a.AppendChild(root), XmlException); // inside itself
    EXPECT_THROW(doc.AppendChild(doc.CreateElement("second")), XmlException);
    EXPECT_THROW(doc.AppendChild(doc.CreateTextNode("text")), XmlException);
    EXPECT_THROW(root.FirstChild().AppendChild(doc.CreateElement("x")), XmlException);
    EXPECT_THROW(root.FirstChild().SetAttribute("x", "1"), XmlException);
    EXPECT_THROW(doc.CreateElement("bad name"), XmlException);
    EXPECT_THROW(doc.CreateElement(""), XmlException);
    EXPECT_THROW(root.SetAttribute("1x", "1"), XmlException);
    EXPECT_THROW(root.Insert(doc.CreateElement("x"), a), XmlException); // a is not root's child
    // The same string as before the refusals: a call that throws leaves the tree untouched.
    EXPECT_EQ(root.ToString(), "<root>first<b><a k=\"v\"/></b></root>");

    XmlDocument shared = doc; // copies of a document share it
    EXPECT_EQ(shared.DocumentElement(), root);
}

TEST(XmlDocument, NodesOutliveTheirDocumentHandle)
{
    XmlElement kept;
    {
        XmlDocument doc = parsed("<r><s>v</s></r>");
        // Converting the generic node checks its type. After that, kept holds the data alive when
        // doc goes out of scope, including the text node below it.
        kept = XmlElement(doc.DocumentElement().Child(0));
    }
    EXPECT_EQ(kept.Name(), "s");
    EXPECT_EQ(kept.FirstChild().Value(), "v");
}

TEST(XmlDocument, ReloadingMakesOldNodesStale)
{
    XmlDocument doc = parsed("<r><s/></r>");
    XmlNode old = doc.DocumentElement().Child(0);
    // Not yet appended, but it goes stale as well: loading ends the use of nodes made before it,
    // in the tree or not.
    XmlElement pending = doc.CreateElement("p");
    doc.LoadXml("<q/>");
    EXPECT_EQ(doc.DocumentElement().Name(), "q");
    EXPECT_THROW(old.Name(), NilObjectException);
    EXPECT_THROW(doc.AppendChild(pending), NilObjectException);

    XmlNode nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_THROW(nil.Name(), NilObjectException);
    EXPECT_THROW(doc.DocumentElement().AppendChild(nil), NilObjectException);
}

TEST(XmlDocument, TextValuesCanBeChanged)
{
    XmlDocument doc = parsed("<r>old</r>");
    XmlNode text = doc.DocumentElement().FirstChild();
    // The value is given unescaped, since escaping happens on writing; a caller that escaped it
    // first would get it doubled.
    text.setValue("new <value>");
    EXPECT_EQ(doc.DocumentElement().ToString(), "<r>new &lt;value&gt;</r>");
    EXPECT_EQ(XmlTextNode(text).Value(), "new <value>");
    // Braces are needed here: with round brackets the statement would declare a variable called
    // text instead of converting the node.
    EXPECT_THROW(XmlElement{text}, XmlException);
    EXPECT_THROW(XmlTextNode{doc.DocumentElement()}, XmlException);
}

TEST(XmlDocument, NonAsciiTextRoundTrips)
{
    const QString value = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\x94");
    XmlDocument doc;
    XmlElement root = doc.CreateElement(QString::fromUtf8("r\xC3\xA9sum\xC3\xA9"));
    doc.AppendChild(root);
    root.SetAttribute("name", value);
    root.AppendChild(doc.CreateTextNode(value));
    XmlDocument back = parsed(doc.ToString());
    EXPECT_EQ(back.DocumentElement().Name(), root.Name());
    EXPECT_EQ(back.DocumentElement().GetAttribute("name"), value);
    EXPECT_EQ(back.DocumentElement().FirstChild().Value(), value);
}


// The children as ChildCount and Child give them, and as the sibling links give them.
QList<XmlNode> byIndex(const XmlNode &parent)
{
    QList<XmlNode> nodes;
    for (int i = 0; i < parent.ChildCount(); ++i)
        nodes << parent.Child(i);
    return nodes;
}

QList<XmlNode> bySiblings(const XmlNode &parent)
{
    QList<XmlNode> nodes;
    for (XmlNode c = parent.FirstChild(); c; c = c.NextSibling())
        nodes << c;
    return nodes;
}

TEST(XmlDocument, ChildIndexFollowsEveryChangeOfTheTree)
{
    XmlDocument doc = parsed("<r><a/><b/><c/></r>");
    XmlElement r = doc.DocumentElement();
    XmlElement b(r.Child(1));
    XmlElement other = doc.CreateElement("other");
    r.AppendChild(other);
    // The steps run in turn on one tree, so each expected string builds on the one before and the
    // order cannot change. The first step changes nothing: it has the children read by index
    // before any move, so a lookup kept from those reads would show up as stale later. Before the
    // last step r holds t, b, other, d, a, so Child(4) is a, and c leaves b to stand in front of
    // it.
    struct Step {
        const char *what;
        // Captures by reference, so Child(1) and the like are looked up when the step runs, not
        // when the table is built.
        std::function<void()> change;
        const char *r;
    } steps[] = {
        {"read only", [] {}, "<r><a/><b/><c/><other/></r>"},
        {"append a new node", [&] { r.AppendChild(doc.CreateElement("d")); }, "<r><a/><b/><c/><other/><d/></r>"},
        {"insert before the first", [&] { r.Insert(doc.CreateTextNode("t"), r.Child(0)); },
         "<r>t<a/><b/><c/><other/><d/></r>"},
        {"move a child to the end", [&] { r.AppendChild(r.Child(1)); }, "<r>t<b/><c/><other/><d/><a/></r>"},
        {"move a child into a sibling", [&] { b.AppendChild(r.Child(2)); }, "<r>t<b><c/></b><other/><d/><a/></r>"},
        {"move it back before the last", [&] { r.Insert(b.Child(0), r.Child(4)); },
         "<r>t<b/><other/><d/><c/><a/></r>"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(r.ToString(), step.r);
        EXPECT_EQ(byIndex(r), bySiblings(r));
        EXPECT_EQ(byIndex(b), bySiblings(b));
        EXPECT_EQ(byIndex(doc), QList<XmlNode>{r});
        EXPECT_THROW(r.Child(r.ChildCount()), OutOfBoundsException);
    }
    doc.LoadXml("<s><x/></s>");
    EXPECT_EQ(doc.DocumentElement().ChildCount(), 1);
    EXPECT_EQ(doc.DocumentElement().Child(0).Name(), "x");
}

TEST(XmlDocument, WalkingChildrenByIndexIsLinear)
{
    // One append between the walks, as a loop that builds and reads would do.
    std::map<int, std::pair<XmlDocument, XmlElement>> trees;
    // The first call for a size builds n children; each call then adds one more and reads them in
    // order. ChildCount and Child both sit in the loop, so if either counted from the first child,
    // the walk would become quadratic.
    auto walk = [&](int n) {
        auto &[doc, root] = trees[n];
        if (root.isNil()) {
            root = doc.CreateElement("root");
            doc.AppendChild(root);
            for (int i = 0; i < n; ++i)
                root.AppendChild(doc.CreateElement("section"));
        }
        root.AppendChild(doc.CreateElement("section"));
        int elements = 0;
        for (int i = 0; i < root.ChildCount(); ++i)
            elements += root.Child(i).Type() == XmlNode::ElementNode;
        EXPECT_EQ(elements, root.ChildCount());
    };
    walk(10000);
    walk(40000); // the trees are built outside the timed runs
    // Linear work gives a ratio near 4 and quadratic work near 16; 9 lies between, with room for
    // timing noise.
    EXPECT_LT(growthRatioBelow(9.0, walk, 10000), 9.0) << "4x the children should take about 4x the time";
}

TEST(XmlDocument, ANulCharacterIsRefusedNamingItsNode)
{
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    XmlDocument doc;
    XmlElement root = doc.CreateElement("root");
    doc.AppendChild(root);
    XmlElement section = doc.CreateElement("Section");
    root.AppendChild(section);
    XmlNode text = section.AppendChild(doc.CreateTextNode("kept"));
    // The node to be named is #text when a text node is made or changed directly, the element when
    // its attribute is at fault, and the enclosing element when text is parsed.
    struct Case {
        const char *what;
        std::function<void()> act;
        const char *node;
    } cases[] = {
        {"new text node", [&] { doc.CreateTextNode(nul); }, "#text"},
        {"text value", [&] { text.setValue(nul); }, "#text"},
        {"attribute value", [&] { section.SetAttribute("title", nul); }, "Section"},
        {"character reference in text", [&] { XmlDocument().LoadXml("<r>\n<Run>ab&#0;cd</Run></r>"); }, "Run"},
        {"hex reference in an attribute", [&] { XmlDocument().LoadXml("<r><Misc v=\"x&#x000;\"/></r>"); }, "Misc"},
        {"raw NUL in the text", [&] { XmlDocument().LoadXml("<r><Run>" + nul + "</Run></r>"); }, "Run"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act();
            ADD_FAILURE() << "no exception";
        } catch (const XmlException &e) {
            EXPECT_EQ(e.Node(), c.node);
            EXPECT_TRUE(e.Message().contains(c.node)) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(text.Value(), "kept");
    EXPECT_EQ(section.GetAttribute("title"), "");
    EXPECT_EQ(doc.ToString(), declaration + "<root><Section>kept</Section></root>");

    try {
        XmlDocument().LoadXml("<r>\n<Run>&#0;</Run></r>");
    } catch (const XmlException &e) {
        EXPECT_EQ(e.Line(), "2");
    }
    // Inside comments and CDATA sections a reference is text, not a character.
    XmlDocument literal = parsed("<r><!--&#0;--><![CDATA[&#x0;]]>&#10;&#48;</r>");
    EXPECT_EQ(literal.DocumentElement().Child(0).Value(), "&#0;");
    EXPECT_EQ(literal.DocumentElement().Child(1).Value(), "&#x0;");
    // These two references lie outside both, so they are decoded into one text node: 10 is a line
    // feed and 48 the digit 0, not the NUL character.
    EXPECT_EQ(literal.DocumentElement().Child(2).Value(), "\n0");
}

} // namespace
