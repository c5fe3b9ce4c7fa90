#pragma once

#include "bench/BenchDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// The corpus's real novel at a novel's size: its paragraphs in order (the text between the
// "*** START" and "*** END" lines), repeated until `words` words, cut at paragraph ends into
// sections of about 2,000 words named "Chapter 1", "Chapter 2", ...; each in the application's default
// font, its italics (marked with underscores) as italic runs. Empty when the corpus is missing.
inline QList<TextClass> proseNovelSections(const QString &corpus, int words = 1'000'000)
{
    QFile file(corpus);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLatin1(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype start = all.indexOf(u'\n', all.indexOf(QStringLiteral("*** START")));
    const qsizetype end = all.indexOf(QStringLiteral("*** END"), start);
    if (start < 0 || end < 0)
        return {};
    static const QRegularExpression blankLines(QStringLiteral("\n\\s*\n"));
    QStringList paragraphs;
    for (QString p : all.mid(start, end - start).split(blankLines, Qt::SkipEmptyParts)) {
        p = p.simplified();
        if (!p.isEmpty())
            paragraphs.append(p);
    }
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
