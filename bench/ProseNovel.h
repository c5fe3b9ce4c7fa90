#pragma once

#include "bench/BenchDocument.h"

#include "platform/testing/ProseNovel.h"

#include <QRegularExpression>
#include <QStringList>

// The corpus's real novel at a novel's size (platform/testing/ProseNovel.h): its paragraphs in
// order, repeated until `words` words, cut at paragraph ends into
// sections of about 2,000 words named "Chapter 1", "Chapter 2", ...; each in the application's default
// font, its italics (marked with underscores) as italic runs. Empty when the corpus is missing.
inline QList<TextClass> proseNovelSections(int words = 1'000'000)
{
    const QStringList &paragraphs = proseParagraphs();
    if (paragraphs.isEmpty())
        return {};
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    QList<TextClass> sections;
    StyledText section;
    int sectionWords = 0;
    int total = 0;
    StyleRun plain;
    plain.Font = QStringLiteral("Monaco");
    plain.Size = 12;
    StyleRun italic = plain;
    italic.Italic = true;
    auto close = [&] {
        sections.append(sectionRecord(QStringLiteral("Chapter %1").arg(sections.size() + 1), section));
        section = StyledText();
        sectionWords = 0;
    };
    for (qsizetype p = 0; total < words; p = (p + 1) % paragraphs.size()) {
        const QString &paragraph = paragraphs[p];
        // Underscores mark the italics: every other stretch between them.
        const QStringList stretches = paragraph.split(u'_');
        for (qsizetype i = 0; i < stretches.size(); ++i) {
            if (stretches[i].isEmpty())
                continue;
            StyleRun run = i % 2 ? italic : plain;
            run.Text = stretches[i];
            section.AppendStyleRun(run);
        }
        const int count = int(paragraph.split(blank, Qt::SkipEmptyParts).size());
        sectionWords += count;
        total += count;
        if (sectionWords >= 2000 || total >= words) {
            close();
        } else {
            plain.Text = QString(QChar(13));
            section.AppendStyleRun(plain);
        }
    }
    return sections;
}
