#pragma once

#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/StyledProse.h"

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QList>

#include <algorithm>
#include <functional>

// A section record holding `styled` and its plain text.
inline TextClass sectionRecord(const QString &name, const StyledText &styled)
{
    TextClass record;
    record.name = name;
    record.sText = styled;
    record.text = styled.Text();
    return record;
}

// The style runs in each section of the novel-sized document: about 17,000 in all.
constexpr int kNovelRunsPerSection = 34;

// The sections of the novel-sized document, "Chapter 1" to "Chapter 500": each of
// kNovelWordsPerSection words taken in turn from the blank-separated `vocabulary`, a paragraph
// every 120 words, after `lead(section number)` when given, in kNovelRunsPerSection varied runs
// with every seventh italic.
inline QList<TextClass> novelSections(const QString &vocabulary, const std::function<QString(int)> &lead = {})
{
    const QStringList words = vocabulary.split(QChar(32));
    QList<TextClass> list;
    int word = 0;
    for (int s = 0; s < kNovelSections; ++s) {
        const QString text = (lead ? lead(s + 1) : QString()) + cycledWords(words, word, kNovelWordsPerSection, 120);
        list.append(sectionRecord(QStringLiteral("Chapter %1").arg(s + 1), inVariedRuns(text, kNovelRunsPerSection, 7)));
    }
    return list;
}

// The sections of the novel-sized document of real prose, "Chapter 1" to "Chapter 500": the
// corpus novel's paragraphs in turn (from the start again when they run out), a section ending at
// the paragraph that takes the words to kNovelWordsPerSection a section, kNovelWords in all;
// each after `lead(section number)` when given, in kNovelRunsPerSection varied runs with every
// seventh italic. times > 1 makes a novel that many times as long, in that many times the
// sections of the same size.
inline QList<TextClass> novelSectionsOfProse(const std::function<QString(int)> &lead = {}, int times = 1)
{
    const QStringList texts = proseSectionTexts(kNovelSections * std::max(1, times), kNovelWordsPerSection,
                                                [&lead](int section) { return lead ? lead(section) : QString(); });
    QList<TextClass> list;
    for (int s = 0; s < texts.size(); ++s)
        list.append(sectionRecord(QStringLiteral("Chapter %1").arg(s + 1), inVariedRuns(texts[s], kNovelRunsPerSection, 7)));
    return list;
}

// A document window holding `sections` in its section list, the first one chosen, with the normal
// style; shown when `show`.
inline docWindow *benchDocument(const QList<TextClass> &sections, bool show = false)
{
    GlobalsModule::setLaunchValues();
    auto *doc = newWindow<docWindow>();
    for (const TextClass &record : sections) {
        doc->theText.append(record);
        doc->topicsList->AddRow(record.name);
    }
    doc->theStylesheet.append(newNormalStyle());
    doc->topicsList->setListIndex(0);
    doc->history.clear(*doc); // the document as made is where its history starts
    if (show)
        doc->Show();
    QApplication::processEvents();
    return doc;
}
