#pragma once

// The benchmarks' real prose: the corpus novel beside the project (platform/testing/ProseNovel.h).

#include "platform/testing/ProseNovel.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

// The corpus novel's text (platform/testing/ProseNovel.h) ends a benchmark that cannot find it:
// a novel of nothing would time nothing.
inline void requireProse()
{
    if (proseParagraphs().isEmpty()) {
        std::fprintf(stderr, "the prose novel is not at %s\n", qPrintable(proseNovelPath()));
        std::exit(1);
    }
}

// One paragraph of real prose of exactly `characters` characters (the corpus novel's paragraphs
// joined, the last word cut), without a paragraph end.
inline QString proseLongParagraph(qsizetype characters)
{
    requireProse();
    QString text = proseParagraph(characters + 256);
    text.truncate(characters);
    return text;
}

// The corpus novel's words in order, each with its punctuation, its paragraph ends left out.
inline const QStringList &proseWords()
{
    requireProse();
    static const QStringList words = proseParagraphs().join(QChar(32)).split(QChar(32), Qt::SkipEmptyParts);
    return words;
}

// `characters` characters of the novel's paragraphs in turn from paragraph `from` (from the start
// again when they run out), each ended by CR, the last one cut.
inline QString proseTextOf(qsizetype characters, qsizetype from = 0)
{
    requireProse();
    const QStringList &paragraphs = proseParagraphs();
    QString text;
    text.reserve(characters + 4096);
    for (qsizetype p = from; text.size() < characters; ++p) {
        text += paragraphs[p % paragraphs.size()];
        text += QChar(13);
    }
    text.truncate(characters);
    return text;
}

// The texts of `sections` sections of real prose, `wordsPerSection` words each on average: the
// corpus novel's paragraphs in turn (from the start again when they run out), each ended by CR, a
// section ending at the paragraph that takes the words to wordsPerSection a section; each after
// `lead(section number)` when given.
template <class Lead>
QStringList proseSectionTexts(int sections, int wordsPerSection, Lead &&lead)
{
    requireProse();
    const QStringList &paragraphs = proseParagraphs();
    QStringList texts;
    qsizetype p = 0;
    qint64 words = 0;
    for (int s = 0; s < sections; ++s) {
        QString text = lead(s + 1);
        const qint64 upTo = qint64(s + 1) * wordsPerSection;
        while (words < upTo) {
            const QString &paragraph = paragraphs[p++ % paragraphs.size()];
            text += paragraph;
            text += QChar(13);
            words += paragraph.count(QChar(32)) + 1;
        }
        texts.append(text);
    }
    return texts;
}

inline QStringList proseSectionTexts(int sections, int wordsPerSection)
{
    return proseSectionTexts(sections, wordsPerSection, [](int) { return QString(); });
}

// The text of a novel of `words` words of real prose in one piece, its paragraphs ended by CR.
inline QString proseNovelText(int words)
{
    requireProse();
    return proseNovel(words, INT_MAX).value(0).text;
}
