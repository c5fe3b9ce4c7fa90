#pragma once

#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

// The shared state behind the handles of one document (internal to this folder).
//
// Nodes that are created but not yet appended live under limbo, a nameless element that is always
// the first child of the pugixml document node and is never shown: the document's children,
// parent links and output all skip it. generation counts the trees the document has held; a
// handle made for an earlier tree is stale.
struct XmlStore {
    pugi::xml_document doc;
    pugi::xml_node limbo;
    unsigned long long generation = 0;

    using ChildList = std::vector<pugi::xml_node_struct *>;
    // The shown children of each parent that ChildCount or Child was asked about, in order, so
    // that both take constant time after the first look at a parent. A change drops the lists of
    // the parents it touches; an append at the end extends the list instead.
    std::unordered_map<pugi::xml_node_struct *, ChildList> childLists;

    XmlStore() { limbo = doc.prepend_child(pugi::node_element); }

    // After the pugixml document was reset or reloaded.
    void treeReplaced()
    {
        ++generation;
        limbo = doc.prepend_child(pugi::node_element);
        childLists.clear();
    }

    const ChildList &childrenOf(pugi::xml_node parent)
    {
        auto [at, fresh] = childLists.try_emplace(parent.internal_object());
        if (fresh) {
            for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
                if (c != limbo)
                    at->second.push_back(c.internal_object());
            }
        }
        return at->second;
    }
    void childrenChanged(pugi::xml_node parent) { childLists.erase(parent.internal_object()); }
    void childAppended(pugi::xml_node parent, pugi::xml_node child)
    {
        auto at = childLists.find(parent.internal_object());
        if (at != childLists.end())
            at->second.push_back(child.internal_object());
    }
};

struct XmlNodeAccess {
    // The handle for n: the document handle for the document node, nil for nothing and for limbo.
    static XmlNode wrap(const std::shared_ptr<XmlStore> &store, pugi::xml_node n)
    {
        if (!n || n == store->limbo)
            return XmlNode();
        if (n == store->doc)
            return XmlNode(store, n.internal_object(), true);
        return XmlNode(store, n.internal_object());
    }
    static pugi::xml_node node(const XmlNode &handle);
    static const std::shared_ptr<XmlStore> &store(const XmlNode &handle) { return handle.store_; }
    static void makeDocument(XmlNode &handle, std::shared_ptr<XmlStore> store)
    {
        handle.node_ = store->doc.internal_object();
        handle.store_ = std::move(store);
        handle.isDocument_ = true;
    }
};

// True for an XML name: a letter, "_" or ":" (or any character above 127), then also digits,
// "-" and ".".
bool isXmlName(const QString &name);

// XML cannot hold U+0000, and pugixml keeps texts as C strings, where it would cut the text short:
// throws XmlException naming the node (what: "The text", "The attribute \"id\"").
void refuseNul(const QString &text, const QString &what, const QString &nodeName);
