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

// The text of a novel of `words` words of real prose in one piece, its paragraphs ended by CR.
inline QString proseNovelText(int words)
{
    requireProse();
    return proseNovel(words, INT_MAX).value(0).text;
}
