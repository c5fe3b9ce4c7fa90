#pragma once

// A novel of real prose for benchmarks and tests at a novel's size, made from the novel in the
// corpus folder beside the project (never copied into it): its paragraphs in order, repeated
// until the words asked for are reached, cut into sections of about 2,000 words. Real prose has
// the vocabulary, punctuation and paragraph lengths of a book, which a repeated sentence has not:
// the word caches, the layout and the counts behave on it as they will for a writer.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The corpus folder stands beside the project: a benchmark names it (ORVELLA_CORPUS), a test
// finds it from its fixtures folder.
#if !defined(ORVELLA_CORPUS) && defined(ORVELLA_FIXTURES)
#define ORVELLA_CORPUS ORVELLA_FIXTURES "/../../../shared/corpus"
#endif

// The corpus novel's file.
inline QString proseNovelPath()
{
    return QStringLiteral(ORVELLA_CORPUS "/prose/jack-sheppard.txt");
}

// The novel's paragraphs in order, each one line (its line breaks made blanks), from the line
// after "*** START" to the line before "*** END"; empty when the file is not there.
inline const QStringList &proseParagraphs()
{
    static const QStringList paragraphs = [] {
        QStringList out;
        QFile file(proseNovelPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QString text = QString::fromLatin1(file.readAll()).remove(QChar(13));
        const qsizetype start = text.indexOf(QStringLiteral("\n*** START"));
        const qsizetype end = text.indexOf(QStringLiteral("\n*** END"));
        if (start < 0 || end < start)
            return out;
        const qsizetype body = text.indexOf(QChar(10), start + 1) + 1;
        for (const QString &block : text.mid(body, end - body).split(QStringLiteral("\n\n"))) {
            const QString paragraph = block.simplified();
            if (!paragraph.isEmpty())
                out.append(paragraph);
        }
        return out;
    }();
    return paragraphs;
}

// One section of a prose novel: its paragraphs, each ended by a return (QChar(13)).
struct ProseSection {
    QString text;
    int words = 0;
};

// A novel of `words` words of the corpus novel (its paragraphs in turn, from the start again
// when they run out), in sections of about `sectionWords` words that end at a paragraph's end.
// Empty when the corpus is not there.
inline QList<ProseSection> proseNovel(int words, int sectionWords = 2000)
{
    const QStringList &paragraphs = proseParagraphs();
    QList<ProseSection> sections;
    if (paragraphs.isEmpty())
        return sections;
    int total = 0;
    ProseSection section;
    for (qsizetype p = 0; total < words; ++p) {
        const QString &paragraph = paragraphs[p % paragraphs.size()];
        const int count = int(paragraph.count(QChar(32))) + 1;
        section.text += paragraph;
        section.text += QChar(13);
        section.words += count;
        total += count;
        if (section.words >= sectionWords) {
            sections.append(section);
            section = ProseSection();
        }
    }
    if (section.words > 0)
        sections.append(section);
    return sections;
}

// One paragraph of about `characters` characters: the novel's paragraphs joined by blanks, from
// the start again when they run out, cut at a word's end.
inline QString proseParagraph(qsizetype characters)
{
    const QStringList &paragraphs = proseParagraphs();
    QString text;
    if (paragraphs.isEmpty())
        return text;
    text.reserve(characters + 4096);
    for (qsizetype p = 0; text.size() < characters; ++p) {
        if (!text.isEmpty())
            text += QChar(32);
        text += paragraphs[p % paragraphs.size()];
    }
    const qsizetype cut = text.lastIndexOf(QChar(32), characters);
    text.truncate(cut > 0 ? cut : characters);
    return text;
}
