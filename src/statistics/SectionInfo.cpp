// The counts kept in each section's information record.

#include "src/statistics/Statistics.h"

#include "src/document/docWindow.h"

namespace Statistics {

void loadInfo(docWindow &doc, int index)
{
    if (index < 1 || index >= doc.theText.size())
        return;
    TextClass &section = doc.theText[index];
    if (!section.info)
        section.info = infoClass();
    infoClass &info = *section.info;
    std::optional<QString> &counted = info.countedText.text;
    // Text handed on unchanged shares its data, so the comparison is usually immediate.
    if (!counted || *counted != section.text) {
        const TextCounts counts = countAll(section.text);
        info.characterQuantity = characterCount(section.text);
        info.wordQuantity = counts.words;
        info.paragraphQuantity = counts.paragraphs;
        info.sentenceQuantity = counts.sentences;
        counted = section.text;
    }
    info.pageQuantity = pagesUp(info.wordQuantity);
}

void loadInfo(docWindow &doc)
{
    for (int i = 1; i < doc.theText.size(); ++i)
        loadInfo(doc, i);
}

} // namespace Statistics
