/*
 * Checks WordTrie: which words it lists for a prefix, in what order and spelling, and which common
 * prefix it reports. Matching ignores case, and a dot in a key starts a separate level of member
 * words. Some tests also look at the nodes under Root to see how a shared beginning is split off.
 * The last test compares random vocabularies with a plain list.
 */
#include "src/code_editor_engine/completion/WordTrie.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
QStringList words(WordTrie &t, const QString &prefix, QString *lcp = nullptr)
{
    // A marker value, so a test can see that a lookup without a match leaves the common prefix
    // untouched.
    QString common = QStringLiteral("unchanged");
    const QStringList out = t.wordsForPrefix(prefix, common);
    if (lcp)
        *lcp = common;
    return out;
}
} // namespace

TEST(WordTrie, PrefixesAndCommonPrefix)
{
    WordTrie t;
    t.addKey(QStringLiteral("hello"), {});
    QString lcp;
    EXPECT_EQ(words(t, QStringLiteral("he"), &lcp), QStringList{QStringLiteral("hello")});
    EXPECT_EQ(lcp, QStringLiteral("hello"));
    EXPECT_TRUE(words(t, QStringLiteral("helx"), &lcp).isEmpty());
    EXPECT_EQ(lcp, QStringLiteral("unchanged"));
    // A prefix that runs past the end of a stored word finds nothing.
    EXPECT_TRUE(words(t, QStringLiteral("helloo"), &lcp).isEmpty());
    t.addKey(QStringLiteral("help"), {});
    EXPECT_EQ(words(t, QStringLiteral("he"), &lcp), (QStringList{QStringLiteral("hello"), QStringLiteral("help")}));
    EXPECT_EQ(lcp, QStringLiteral("hel"));
    // Adding "help" split the "hello" node: the shared "hel" became a node of its own, marked as
    // intermediate because it isn't a word yet and must not be listed.
    ASSERT_EQ(t.Root->SubNodes.size(), 1u);
    EXPECT_EQ(t.Root->SubNodes[0]->Key, QStringLiteral("hel"));
    EXPECT_TRUE(t.Root->SubNodes[0]->intermediateNode);
    // A stored word's prefix becomes a word, listed once before the longer words.
    t.addKey(QStringLiteral("hel"), 1);
    t.addKey(QStringLiteral("hel"), 2);
    EXPECT_EQ(words(t, QString(), &lcp),
              (QStringList{QStringLiteral("hel"), QStringLiteral("hello"), QStringLiteral("help")}));
    // An empty prefix lists every word but reports an empty common prefix, although all three
    // words begin with "hel".
    EXPECT_EQ(lcp, QString());
    // Adding a key again replaces its data and makes no second entry.
    EXPECT_EQ(t.Root->SubNodes[0]->Data.toInt(), 2);
    EXPECT_EQ(t.addKey(QString(), {}), nullptr);
}

TEST(WordTrie, LetterCase)
{
    WordTrie t;
    t.addKey(QStringLiteral("print"), 1);
    t.addKey(QStringLiteral("Print"), 2);
    // Both spellings are one word, and the first one stored is the one listed.
    EXPECT_EQ(words(t, QStringLiteral("PR")), QStringList{QStringLiteral("print")});
    WordTrie h;
    h.addKey(QStringLiteral("Hello"), {});
    h.addKey(QStringLiteral("help"), {});
    QString lcp;
    // "help" comes back as "Help": it shares the node "Hel", which keeps the spelling of the word
    // that made it.
    EXPECT_EQ(words(h, QStringLiteral("HE"), &lcp), (QStringList{QStringLiteral("Hello"), QStringLiteral("Help")}));
    EXPECT_EQ(lcp, QStringLiteral("Hel"));
}

TEST(WordTrie, DottedMembers)
{
    WordTrie t;
    t.addKey(QStringLiteral("obj.method"), {});
    // Members stay hidden until the dot is typed; "ob" gives only "obj", a part that was never
    // added as a key by itself.
    EXPECT_EQ(words(t, QStringLiteral("ob")), QStringList{QStringLiteral("obj")});
    QString lcp;
    EXPECT_EQ(words(t, QStringLiteral("obj.me"), &lcp), QStringList{QStringLiteral("method")});
    // Words and common prefix hold just the part after the dot, not the full key.
    EXPECT_EQ(lcp, QStringLiteral("method"));
    t.addKey(QStringLiteral("obj.mode"), {});
    EXPECT_EQ(words(t, QStringLiteral("obj.")), (QStringList{QStringLiteral("method"), QStringLiteral("mode")}));

    WordTrie s;
    s.addKey(QStringLiteral("objects"), {});
    s.addKey(QStringLiteral("obj.x"), {});
    // "obj" is both the beginning of "objects" and the owner of "x". The two lookups below check
    // that the member belongs to "obj" alone.
    EXPECT_EQ(words(s, QStringLiteral("ob")), (QStringList{QStringLiteral("obj"), QStringLiteral("objects")}));
    EXPECT_TRUE(words(s, QStringLiteral("objects.")).isEmpty());
    EXPECT_EQ(words(s, QStringLiteral("obj.")), QStringList{QStringLiteral("x")});

    WordTrie e;
    // A leading dot is accepted, with an empty first part that owns "root".
    EXPECT_NE(e.addKey(QStringLiteral(".root"), {}), nullptr);
    EXPECT_EQ(words(e, QStringLiteral(".r")), QStringList{QStringLiteral("root")});
    // A trailing dot gives null because the member name is empty, yet the part before it has been
    // stored, as the last check shows.
    EXPECT_EQ(e.addKey(QStringLiteral("a."), {}), nullptr);
    EXPECT_TRUE(words(e, QStringLiteral("a.")).isEmpty());
    EXPECT_EQ(words(e, QStringLiteral("a")), QStringList{QStringLiteral("a")});
}

TEST(WordTrie, TheScriptVocabularyWithItsDuplicate)
{
    // The pieces are joined into one string, so each but the last ends in a space; without it two
    // words would run together and the count of 80 would fail.
    const QString list = QStringLiteral(
        "Dim As Integer Double String Boolean If Then Else ElseIf End Sub Function Return For To Step Next While Wend "
        "Do Loop Until Select Case And Or Not Mod True False Nil Exit Const Class Print Str Val Len Left Right Mid "
        "InStr Trim Uppercase Lowercase Chr Asc Abs Sqrt Round Floor Ceil Rnd Now Msgbox Input Call Array Ubound "
        "Redim Append Remove Insert Join Split Replace Count Format Beep Document Selection Text Font "
        "Size Bold Italic Underline Color Dim");
    const QStringList entries = list.split(QLatin1Char(' '));
    ASSERT_EQ(entries.size(), 80);
    WordTrie t;
    QStringList added;
    for (const QString &e : entries) {
        const QString w = e.trimmed();
        // "Dim" stands first and last in the list, so 80 entries leave 79 words.
        if (added.contains(w))
            continue;
        added << w;
        t.addKey(w, {});
    }
    EXPECT_EQ(added.size(), 79);
    QString lcp;
    const QStringList all = words(t, QString(), &lcp);
    EXPECT_EQ(all.size(), 79);
    EXPECT_EQ(all.count(QStringLiteral("Dim")), 1);
    EXPECT_EQ(words(t, QStringLiteral("el"), &lcp), (QStringList{QStringLiteral("Else"), QStringLiteral("ElseIf")}));
    // "Else" is itself a word and the beginning of "ElseIf", so it is the whole common prefix.
    EXPECT_EQ(lcp, QStringLiteral("Else"));
}

// Random vocabularies against a sorted case-blind list.
TEST(WordTrieProperty, AgreesWithASortedCaseBlindList)
{
    std::mt19937 rng(99);
    // Few letters, with a and b in both cases, make shared beginnings and words that differ only
    // in case frequent. The é covers a letter outside ASCII; the escape takes exactly four digits,
    // so the c after it is a separate letter.
    const QString letters = QStringLiteral("abAB\u00e9c");
    for (int round = 0; round < 200; ++round) {
        WordTrie t;
        QStringList stored; // first spelling of each word
        for (int k = 0; k < 30; ++k) {
            QString w;
            const int n = 1 + int(rng() % 5);
            for (int i = 0; i < n; ++i)
                w += letters[qsizetype(rng() % letters.size())];
            t.addKey(w, {});
            bool known = false;
            for (const QString &s : stored)
                known = known || s.compare(w, Qt::CaseInsensitive) == 0;
            if (!known)
                stored << w;
        }
        for (int q = 0; q < 20; ++q) {
            QString prefix;
            // Prefixes have 0 to 2 letters, so the empty prefix, which lists everything, is tried
            // as well.
            const int n = int(rng() % 3);
            for (int i = 0; i < n; ++i)
                prefix += letters[qsizetype(rng() % letters.size())];
            QStringList expected;
            for (const QString &s : stored)
                if (s.startsWith(prefix, Qt::CaseInsensitive))
                    expected << s;
            const QStringList got = words(t, prefix);
            // Compared in folded case, because a word may be listed with the spelling of a node it
            // shares.
            QStringList gotFolded, expectedFolded;
            for (const QString &s : got)
                gotFolded << s.toCaseFolded();
            for (const QString &s : expected)
                expectedFolded << s.toCaseFolded();
            // Only the expected list is sorted. The trie's answer is left as it came, so the
            // comparison also checks its order and that no word is listed twice.
            std::sort(expectedFolded.begin(), expectedFolded.end());
            ASSERT_EQ(gotFolded, expectedFolded) << prefix.toStdString();
        }
    }
}
