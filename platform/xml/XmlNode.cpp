/*
 * Carries out the operations of a node handle on the pugixml tree behind it. Each operation first
 * turns its handle into a pugixml node through XmlNodeAccess::node, which refuses nil and stale
 * handles, and nodes go back out through wrap, which hides limbo. Text crosses the border as UTF-8
 * C strings, which is why NUL is refused before a value is set. Insert does the moving for
 * AppendChild too, and has to keep the store's cached child lists in step with the tree.
 */
#include "platform/xml/XmlNode.h"

#include "platform/core/RuntimeException.h"
#include "platform/xml/XmlException.h"
#include "platform/xml/XmlStore.h"
#include "platform/xml/XmlWriter.h"

namespace {

QString fromUtf8(const char *text) { return QString::fromUtf8(text); }

// The first child that is shown: limbo, under the document node, is not.
pugi::xml_node firstShownChild(const XmlStore &store, pugi::xml_node parent)
{
    // Limbo can only be the first child of the document node, so one comparison is enough; under
    // other parents it never matches.
    pugi::xml_node child = parent.first_child();
    if (child && child == store.limbo)
        child = child.next_sibling();
    return child;
}

bool canHoldChildren(pugi::xml_node n)
{
    return n.type() == pugi::node_element || n.type() == pugi::node_document;
}

} // namespace

bool isXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The test runs on UTF-16 units, so both halves of a surrogate pair pass as characters above
    // 127. "a-1" is accepted, "1a" is not, since a digit counts only after the first place.
    for (qsizetype i = 0; i < name.size(); ++i) {
        QChar c = name[i];
        bool start = c.unicode() > 127 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || c == u'_' || c == u':';
        bool later = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!(start || (i > 0 && later)))
            return false;
    }
    return true;
}

void refuseNul(const QString &text, const QString &what, const QString &nodeName)
{
    if (text.contains(QChar(0))) {
        throw XmlException(QStringLiteral("%1 of the node \"%2\" holds a NUL character (U+0000), which XML cannot hold")
                               .arg(what, nodeName),
                           QString(), nodeName);
    }
}

pugi::xml_node XmlNodeAccess::node(const XmlNode &handle)
{
    // This check comes first because the ones below read the store.
    if (!handle.store_)
        throw NilObjectException(QStringLiteral("The XML node is nil"));
    // A document handle outlives a reload: it gets the store's present document, and its
    // generation is not compared.
    if (handle.isDocument_)
        return handle.store_->doc;
    // Replacing the tree frees the nodes of the old one, so node_ must not be used before the
    // generations are known to match.
    if (handle.generation_ != handle.store_->generation)
        throw NilObjectException(QStringLiteral("The XML node belongs to a replaced document tree"));
    return pugi::xml_node(handle.node_);
}

XmlNode::XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node_struct *node, bool isDocument)
    : store_(std::move(store)), node_(node), isDocument_(isDocument)
{
    // Read through the member, since the parameter has been moved from by now.
    generation_ = store_->generation;
}

int XmlNode::Type() const
{
    switch (XmlNodeAccess::node(*this).type()) {
    case pugi::node_element: return ElementNode;
    case pugi::node_pcdata: return TextNode;
    case pugi::node_cdata: return CDATASectionNode;
    case pugi::node_pi: return ProcessingInstructionNode;
    case pugi::node_comment: return CommentNode;
    case pugi::node_document: return DocumentNode;
    default: return OtherNode;
    }
}

QString XmlNode::Name() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi: return fromUtf8(n.name());
    case pugi::node_pcdata: return QStringLiteral("#text");
    case pugi::node_cdata: return QStringLiteral("#cdata-section");
    case pugi::node_comment: return QStringLiteral("#comment");
    case pugi::node_document: return QStringLiteral("#document");
    default: return QString();
    }
}

QString XmlNode::Value() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    // pugixml keeps no value for elements and documents; their text lies in child nodes.
    if (canHoldChildren(n))
        return QString();
    return fromUtf8(n.value());
}

QByteArray XmlNode::ValueUtf8() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    if (canHoldChildren(n))
        return QByteArray();
    // Copies the bytes up to the closing NUL, so the result does not depend on later changes to
    // the node.
    return QByteArray(n.value());
}

void XmlNode::setValue(const QString &value)
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    if (canHoldChildren(n))
        return;
    refuseNul(value, QStringLiteral("The text"), Name());
    n.set_value(value.toUtf8().constData());
}

QString XmlNode::GetAttribute(const QString &name) const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    if (n.type() != pugi::node_element)
        return QString();
    // For a missing attribute pugixml gives an empty handle whose value is "", so absent and empty
    // look the same here.
    return fromUtf8(n.attribute(name.toUtf8().constData()).value());
}

void XmlNode::SetAttribute(const QString &name, const QString &value)
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    if (n.type() != pugi::node_element)
        throw XmlException(QStringLiteral("Only elements have attributes"));
    if (!isXmlName(name))
        throw XmlException(QStringLiteral("Invalid attribute name \"%1\"").arg(name));
    // The message is made only for a value that needs it: attributes are set by the hundred thousand.
    if (value.contains(QChar(0)))
        refuseNul(value, QStringLiteral("The attribute \"%1\"").arg(name), Name());
    QByteArray key = name.toUtf8();
    // An attribute that exists is changed in place and keeps its position; only a new name goes to
    // the end.
    pugi::xml_attribute attribute = n.attribute(key.constData());
    if (!attribute)
        attribute = n.append_attribute(key.constData());
    attribute.set_value(value.toUtf8().constData());
}

int XmlNode::ChildCount() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    // The first call for a parent builds its list, which Child then shares. A node that cannot
    // have children gets an empty list.
    return int(store_->childrenOf(n).size());
}

XmlNode XmlNode::Child(int index) const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    const XmlStore::ChildList &children = store_->childrenOf(n);
    // The list leaves out limbo, so index 0 of a document is its first shown node. The negative
    // test has to precede the cast to an unsigned type.
    if (index < 0 || size_t(index) >= children.size())
        throw OutOfBoundsException(QStringLiteral("XML child %1 does not exist").arg(index));
    return XmlNodeAccess::wrap(store_, pugi::xml_node(children[size_t(index)]));
}

XmlNode XmlNode::FirstChild() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    return XmlNodeAccess::wrap(store_, firstShownChild(*store_, n));
}

XmlNode XmlNode::NextSibling() const
{
    return XmlNodeAccess::wrap(store_, XmlNodeAccess::node(*this).next_sibling());
}

XmlNode XmlNode::Parent() const
{
    // A node not yet appended has limbo as its pugixml parent, which wrap turns into nil.
    return XmlNodeAccess::wrap(store_, XmlNodeAccess::node(*this).parent());
}

XmlNode XmlNode::AppendChild(const XmlNode &child)
{
    // A nil reference node tells Insert to place the child at the end.
    return Insert(child, XmlNode());
}

XmlNode XmlNode::Insert(const XmlNode &newChild, const XmlNode &refChild)
{
    // Both handles are resolved, and the checks on them made, before anything moves, so a refused
    // call leaves the tree as it was.
    pugi::xml_node parent = XmlNodeAccess::node(*this);
    pugi::xml_node moved = XmlNodeAccess::node(newChild);
    if (newChild.store_ != store_)
        throw XmlException(QStringLiteral("The node belongs to another document"));
    if (!canHoldChildren(parent))
        throw XmlException(QStringLiteral("Only elements and documents have children"));
    if (moved.type() == pugi::node_document)
        throw XmlException(QStringLiteral("A document cannot be a child"));
    if (parent.type() == pugi::node_document) {
        if (moved.type() == pugi::node_pcdata || moved.type() == pugi::node_cdata)
            throw XmlException(QStringLiteral("A document holds no text"));
        if (moved.type() == pugi::node_element) {
            for (pugi::xml_node c = firstShownChild(*store_, parent); c; c = c.next_sibling()) {
                // The moved node itself is passed over, so the document element can change places
                // among the comments around it.
                if (c.type() == pugi::node_element && c != moved)
                    throw XmlException(QStringLiteral("A document has only one element"));
            }
        }
    }
    // Must be read before the move; afterwards the node reports its new parent.
    const pugi::xml_node oldParent = moved.parent();
    pugi::xml_node placed;
    if (refChild.isNil()) {
        // pugixml relinks the node instead of copying it, so handles to it and to the nodes below
        // it stay usable. It gives a null node, and moves nothing, when the target lies inside the
        // moved node.
        placed = parent.append_move(moved);
    } else {
        pugi::xml_node before = XmlNodeAccess::node(refChild);
        if (refChild.store_ != store_ || before.parent() != parent)
            throw XmlException(QStringLiteral("The reference node is not a child of this node"));
        // pugixml refuses to move a node before itself. Such a call changes nothing, so it is
        // answered here and does not end in the exception below.
        placed = moved == before ? moved : parent.insert_move_before(moved, before);
    }
    if (!placed)
        throw XmlException(QStringLiteral("A node cannot be placed inside itself"));
    store_->childrenChanged(oldParent);
    // Appending a node from elsewhere only extends the parent's list, which keeps building a long
    // row of children cheap. Other moves drop it: appending a to its own parent turns a, b, c into
    // b, c, a, which the old list no longer describes.
    if (refChild.isNil() && oldParent != parent)
        store_->childAppended(parent, placed);
    else
        store_->childrenChanged(parent);
    return XmlNodeAccess::wrap(store_, placed);
}

namespace {

template <typename Out>
Out xmlText(const XmlStore &store, pugi::xml_node n)
{
    Out out;
    if (n.type() == pugi::node_document) {
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        // Starting after limbo keeps nodes that were created but never appended out of the output.
        // A document without nodes gives the declaration alone.
        for (pugi::xml_node c = firstShownChild(store, n); c; c = c.next_sibling())
            XmlWriter::writeTree(out, c);
    } else {
        XmlWriter::writeTree(out, n);
    }
    return out;
}

} // namespace

QString XmlNode::ToString() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    // The tree is written as UTF-8 into a std::string and decoded once at the end; ToUtf8 skips
    // that step by writing straight into its result.
    return QString::fromStdString(xmlText<std::string>(*store_, n));
}

QByteArray XmlNode::ToUtf8() const
{
    pugi::xml_node n = XmlNodeAccess::node(*this);
    return xmlText<QByteArray>(*store_, n);
}
