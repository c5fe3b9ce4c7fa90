#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class WordTrie;

// The answer to one completion query: the text being completed, the words that continue it (in
// ascending order) and the longest text they all begin with. For a dotted prefix the options and
// their common prefix are relative to CurrentPathComponent, the part after the last ".".
struct AutocompleteOptions {
    QString Prefix;
    QString LongestCommonPrefix;
    QStringList Options;
    QString CurrentPathComponent;
};

// A node of a WordTrie: an edge label (Key) that the node adds to its parent's word.
//
// Invariants: below the root every Key is non-empty; the sub-nodes of a node begin with different
// characters (letter case ignored); a word is the word of exactly one node that is not
// intermediate. Keys parallels SubNodes with each sub-node's first character (for sorting only).
class WordTrieNode {
public:
    // Inserts key below this node; returns the node of the inserted word.
    WordTrieNode *addKey(const QString &key, const QVariant &data);
    // This node shares its first `index` characters with key (0 < index < Key length): splits it.
    WordTrieNode *splitNode(const QString &key, const QVariant &data, int index);
    // Appends this node's word and every word below it to paths, each as prefix + the keys from
    // here down, in ascending order (siblings sorted on first use after a change).
    WordTrieNode *subnodePaths(const QString &prefix, QStringList &paths);
    // The node at or below which the words continuing this node's word with prefix lie, or nil;
    // path gets the keys passed on the way, so that path + the node's Key is its whole word.
    WordTrieNode *findNode(const QString &prefix, QString &path);

    QString Key;
    QVariant Data; // given with the word that ends here; the tree never reads it
    bool intermediateNode = false;
    std::vector<std::unique_ptr<WordTrieNode>> SubNodes;
    bool sortedNodes = false;
    QStringList Keys;
    std::unique_ptr<WordTrie> KeyMembers; // the members written after this word and a dot

private:
    WordTrieNode *appendNewNode(const QString &key, const QVariant &data);
    int chooseSubNode(const QString &text, int &common) const;
};

// A compressed prefix tree of completion words, all comparisons ignoring letter case. A dotted
// word ("obj.method") is stored as its first part with a member tree holding the rest.
class WordTrie {
public:
    WordTrie();
    ~WordTrie();

    // Stores a word; returns the node of its last part, nil for an empty key (or an empty part
    // after the last dot). Adding a stored word again replaces its data.
    WordTrieNode *addKey(const QString &key, const QVariant &data);
    // The stored words beginning with prefix, ascending; longestCommonPrefix becomes the longest
    // text they all begin with (in the case stored). Nothing matching: empty, and
    // longestCommonPrefix untouched. A dotted prefix lists member names relative to its last part.
    QStringList wordsForPrefix(const QString &prefix, QString &longestCommonPrefix);

    std::unique_ptr<WordTrieNode> Root;
};
