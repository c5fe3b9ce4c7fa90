/*
 * Stores completion words in a compressed prefix tree and lists those that continue a prefix.
 * WordTrie cuts a dotted text at its first dot, handles the head in its own tree and hands the
 * rest to the member tree of the head's node. Inserting goes down the edge that shares characters
 * with the key and splits it where the two part. Listing first finds the node for the prefix, then
 * collects the words from there down. Lengths and cut positions are counted in code points, not in
 * UTF-16 units.
 */
#include "src/code_editor_engine/completion/WordTrie.h"

#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include <algorithm>
#include <numeric>

using EditFieldGlobals::LongestCommonPrefixIndex;

namespace {

// The first code point of a text, as a text (a character outside the basic plane is two units).
QString firstCharacter(const QString &s)
{
    if (s.isEmpty())
        return {};
    return s.left(s.at(0).isHighSurrogate() && s.size() > 1 ? 2 : 1);
}

// The text after its first n characters (code points).
QString afterCharacters(const QString &s, int n)
{
    qsizetype i = 0;
    // A high surrogate that is the last unit counts as one character, and an n past the end gives
    // an empty text.
    for (int k = 0; k < n && i < s.size(); ++k)
        i += s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    return s.mid(i);
}

// Cutting by the length of the rest keeps a surrogate pair whole, so firstCharacters(s, n) +
// afterCharacters(s, n) is s again.
QString firstCharacters(const QString &s, int n) { return s.left(s.size() - afterCharacters(s, n).size()); }

int characterCount(const QString &s) { return int(s.toUcs4().size()); }

} // namespace

int WordTrieNode::chooseSubNode(const QString &text, int &common) const
{
    int best = -1;
    common = 0;
    for (size_t i = 0; i < SubNodes.size(); ++i) {
        const int n = LongestCommonPrefixIndex(SubNodes[i]->Key, text);
        // Siblings begin with different characters, so at most one can share anything with text;
        // -1 goes with common = 0.
        if (n > common) {
            common = n;
            best = int(i);
        }
    }
    return best;
}

WordTrieNode *WordTrieNode::findNode(const QString &prefix, QString &path)
{
    if (prefix.isEmpty())
        return this;
    if (SubNodes.empty())
        return nullptr;
    int n = 0;
    const int i = chooseSubNode(prefix, n);
    if (i < 0)
        return nullptr;
    WordTrieNode *sub = SubNodes[size_t(i)].get();
    // The shorter of the two must match in full. At an edge "print", prefix "pri" gives n = m = 3
    // and ends at that node, while "prx" gives n = 2 against m = 3 and finds nothing.
    const int m = std::min(characterCount(prefix), characterCount(sub->Key));
    if (n != m)
        return nullptr; // the prefix leaves the tree inside that edge
    path += Key;
    return sub->findNode(afterCharacters(prefix, n), path);
}

WordTrieNode *WordTrieNode::appendNewNode(const QString &key, const QVariant &data)
{
    auto node = std::make_unique<WordTrieNode>();
    node->Key = key;
    node->Data = data;
    WordTrieNode *made = node.get();
    SubNodes.push_back(std::move(node));
    Keys << firstCharacter(key);
    sortedNodes = false;
    return made;
}

WordTrieNode *WordTrieNode::addKey(const QString &key, const QVariant &data)
{
    if (key.isEmpty()) {
        Data = data;
        intermediateNode = false;
        return this;
    }
    if (SubNodes.empty())
        return appendNewNode(key, data);
    int n = 0;
    const int i = chooseSubNode(key, n);
    if (i < 0)
        return appendNewNode(key, data);
    WordTrieNode *sub = SubNodes[size_t(i)].get();
    if (n == characterCount(sub->Key))
        return sub->addKey(afterCharacters(key, n), data);
    return sub->splitNode(key, data, n);
}

// This node stays in its parent's list as the shared part; a new child takes the tail with the old
// data, sub-nodes and members. Adding "private" to a node "print" (index 3) leaves "pri" here,
// above "nt" and "vate". A pointer kept to the "print" node then points at "pri".
WordTrieNode *WordTrieNode::splitNode(const QString &key, const QVariant &data, int index)
{
    auto subNodes = std::move(SubNodes);
    SubNodes.clear();
    QStringList keys = std::move(Keys);
    Keys.clear();
    // Runs after SubNodes is emptied, so that the child is its only entry, and before Key is
    // shortened, because the tail is cut from the full Key.
    WordTrieNode *child = appendNewNode(afterCharacters(Key, index), Data);
    child->SubNodes = std::move(subNodes);
    child->Keys = std::move(keys);
    child->intermediateNode = intermediateNode;
    child->KeyMembers = std::move(KeyMembers);
    Key = firstCharacters(Key, index);
    if (characterCount(key) > index) {
        WordTrieNode *second = appendNewNode(afterCharacters(key, index), data);
        Data = QVariant();
        intermediateNode = true;
        return second;
    }
    Data = data;
    intermediateNode = false;
    return this;
}

WordTrieNode *WordTrieNode::subnodePaths(const QString &prefix, QStringList &paths)
{
    if (!sortedNodes) {
        // Indexes are sorted instead of nodes because SubNodes and Keys must be rearranged in the
        // same way.
        std::vector<size_t> order(SubNodes.size());
        std::iota(order.begin(), order.end(), 0);
        // Case-blind order of the first characters, code-point order between equal folds.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int c = Keys[qsizetype(a)].compare(Keys[qsizetype(b)], Qt::CaseInsensitive);
            return c != 0 ? c < 0 : Keys[qsizetype(a)] < Keys[qsizetype(b)];
        });
        std::vector<std::unique_ptr<WordTrieNode>> nodes;
        QStringList keys;
        for (size_t i : order) {
            nodes.push_back(std::move(SubNodes[i]));
            keys << Keys[qsizetype(i)];
        }
        SubNodes = std::move(nodes);
        Keys = keys;
        sortedNodes = true;
    }
    const QString word = prefix + Key;
    // The root is not marked intermediate but has no word, so the test for an empty text keeps it
    // out. Adding the word before its sub-nodes puts "pri" ahead of "print".
    if (!intermediateNode && !word.isEmpty())
        paths << word;
    for (auto &sub : SubNodes)
        sub->subnodePaths(word, paths);
    return this;
}

WordTrie::WordTrie() : Root(std::make_unique<WordTrieNode>()) {}
WordTrie::~WordTrie() = default;

WordTrieNode *WordTrie::addKey(const QString &key, const QVariant &data)
{
    if (key.isEmpty())
        return nullptr;
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return Root->addKey(key, data);
    const QString head = key.left(dot);
    const QString rest = key.mid(dot + 1);
    QString path;
    WordTrieNode *node = Root->findNode(head, path);
    // findNode may stop at a longer word: "ob" ends inside an edge "obj", and then the head itself
    // must be added, which splits that edge. A full match is reused as it is, so its data is not
    // overwritten with an empty value.
    if (!node || (path + node->Key).compare(head, Qt::CaseInsensitive) != 0)
        node = Root->addKey(head, QVariant());
    if (!node->KeyMembers)
        node->KeyMembers = std::make_unique<WordTrie>();
    return node->KeyMembers->addKey(rest, data);
}

QStringList WordTrie::wordsForPrefix(const QString &prefix, QString &longestCommonPrefix)
{
    QStringList result;
    const qsizetype dot = prefix.indexOf(QLatin1Char('.'));
    QString path;
    if (dot >= 0) {
        const QString head = prefix.left(dot);
        WordTrieNode *node = Root->findNode(head, path);
        if (!node || (path + node->Key).compare(head, Qt::CaseInsensitive) != 0 || !node->KeyMembers)
            return result;
        return node->KeyMembers->wordsForPrefix(prefix.mid(dot + 1), longestCommonPrefix);
    }
    WordTrieNode *node = Root->findNode(prefix, path);
    if (!node)
        return result;
    // The prefix may end inside an edge: "pri" with only "print" stored gives an empty path and
    // Key "print", so the common text is "print".
    longestCommonPrefix = path + node->Key;
    // Gets path without the node's own Key, which subnodePaths adds itself.
    node->subnodePaths(path, result);
    return result;
}
