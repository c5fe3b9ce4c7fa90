#pragma once

#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

#include <memory>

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

    // Child(i) remembers where the last look-up ended, so walking the children in order is linear.
    pugi::xml_node cacheParent;
    pugi::xml_node cacheChild;
    int cacheIndex = -1;

    XmlStore() { limbo = doc.prepend_child(pugi::node_element); }

    // After the pugixml document was reset or reloaded.
    void treeReplaced()
    {
        ++generation;
        limbo = doc.prepend_child(pugi::node_element);
        treeChanged();
    }
    void treeChanged() { cacheParent = pugi::xml_node(); }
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
