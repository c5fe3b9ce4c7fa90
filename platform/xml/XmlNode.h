#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace pugi {
struct xml_node_struct;
}
struct XmlStore;

// A node of an XmlDocument: a handle. Copies refer to the same node, and a handle keeps the whole
// tree of its document alive, so a node held anywhere stays usable; nodes are never freed one by
// one. LoadXml replaces a document's tree: handles of the old tree then throw NilObjectException.
// A default-constructed handle is nil, and so is what FirstChild, NextSibling or Parent give when
// there is no such node; using a nil handle throws NilObjectException.
//
// Every operation works without recursion, so trees of any depth are safe.
class XmlNode {
public:
    // The numbers of the DOM node types.
    enum NodeType {
        ElementNode = 1,
        TextNode = 3,
        CDATASectionNode = 4,
        ProcessingInstructionNode = 7,
        CommentNode = 8,
        DocumentNode = 9,
        OtherNode = 0,
    };

    XmlNode() = default;

    bool isNil() const { return !store_; }
    explicit operator bool() const { return !isNil(); }

    int Type() const;
    // The element's or processing instruction's name; "#text", "#cdata-section", "#comment",
    // "#document" for the others.
    QString Name() const;
    // The content of a text, CDATA, comment or processing instruction node; "" for elements and
    // documents, where setting it does nothing. XML cannot hold U+0000: a value or attribute
    // value holding it is refused with an XmlException whose Node is this node's name.
    QString Value() const;
    // Value as its UTF-8 bytes, for texts that are bytes already (base64, say).
    QByteArray ValueUtf8() const;
    void setValue(const QString &value);

    // "" when absent, and for nodes other than elements. Setting keeps the attributes in the order
    // they were first set. Throws XmlException on a node other than an element, or a name that
    // is not an XML name.
    QString GetAttribute(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);

    // Both take constant time, after a first look at the node's children that costs one step per
    // child (again after a change among them other than an append at the end).
    int ChildCount() const;
    // 0-based; throws OutOfBoundsException outside 0 .. ChildCount() - 1.
    XmlNode Child(int index) const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    // Nil for a node that has not been appended anywhere, and for the document.
    XmlNode Parent() const;

    // Moves child (a new node, or one already in the tree) to the end of this node's children and
    // returns it. Throws XmlException when child belongs to another document, when this node
    // cannot hold children, when child would end up inside itself, and for a second element, or
    // text, directly in the document.
    XmlNode AppendChild(const XmlNode &child);
    // As AppendChild, but before refChild, which must be a child of this node.
    XmlNode Insert(const XmlNode &newChild, const XmlNode &refChild);

    // The node as XML text: no indentation, attributes in their order, TAB, LF and CR inside
    // attribute values as &#9; &#10; &#13;, other control characters written as they are.
    // A document gives the XML declaration for UTF-8, then its nodes.
    QString ToString() const;
    // The same text as UTF-8, without the round trip through a QString.
    QByteArray ToUtf8() const;

    friend bool operator==(const XmlNode &a, const XmlNode &b)
    {
        return a.store_ == b.store_ && a.node_ == b.node_;
    }

protected:
    XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node_struct *node, bool isDocument = false);

    std::shared_ptr<XmlStore> store_;
    pugi::xml_node_struct *node_ = nullptr;
    unsigned long long generation_ = 0;
    bool isDocument_ = false;

    friend struct XmlNodeAccess;
};
