// Section counts and the info line's counts, with the timer that refreshes them.

#include "src/statistics/Statistics.h"

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/ui/ListBox.h"

#include <QLocale>

namespace {

const QChar kCR(13);

// A word is a run of characters that are not white space.
int countWords(const QString &text)
{
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++count;
        inWord = !space;
    }
    return count;
}

// Paragraphs are the CR-separated parts that hold anything but white space.
int countParagraphs(const QString &text)
{
    int count = 0;
    bool content = false;
    for (const QChar c : text) {
        if (c == kCR) {
            count += content ? 1 : 0;
            content = false;
        } else if (!c.isSpace()) {
            content = true;
        }
    }
    return count + (content ? 1 : 0);
}

// A sentence ends at a run of '.', '!' or '?' that follows a word; text after the last such end
// counts as one more.
int countSentences(const QString &text)
{
    int count = 0;
    bool open = false;
    for (const QChar c : text) {
        if (c == u'.' || c == u'!' || c == u'?') {
            count += open ? 1 : 0;
            open = false;
        } else if (!c.isSpace()) {
            open = true;
        }
    }
    return count + (open ? 1 : 0);
}

} // namespace

namespace Statistics {

StatsClass countText(const QString &name, const QString &text)
{
    StatsClass row;
    row.name = name;
    row.chars = int(text.size());
    row.words = countWords(text);
    row.lines = countParagraphs(text);
    row.sentences = countSentences(text);
    const int perPage = GlobalsModule::gWordsPerPage > 0 ? GlobalsModule::gWordsPerPage : 250;
    row.pages = (row.words + perPage - 1) / perPage;
    return row;
}

void loadInfo(docWindow &doc, int index)
{
    if (index < 1 || index >= doc.theText.size())
        return;
    TextClass &section = doc.theText[index];
    if (!section.info)
        section.info = infoClass();
    infoClass &info = *section.info;
    if (info.characterQuantity != section.text.size()) {
        info.characterQuantity = int(section.text.size());
        info.wordQuantity = countWords(section.text);
        info.paragraphQuantity = countParagraphs(section.text);
        info.sentenceQuantity = countSentences(section.text);
    }
    const int perPage = GlobalsModule::gWordsPerPage > 0 ? GlobalsModule::gWordsPerPage : 250;
    info.pageQuantity = (info.wordQuantity + perPage - 1) / perPage;
}

void loadInfo(docWindow &doc)
{
    for (int i = 1; i < doc.theText.size(); ++i)
        loadInfo(doc, i);
}

// The counts part only: the style description of the selection comes with the full statistics.
void updateStats(docWindow &doc)
{
    using namespace GlobalsModule;
    if (doc.topicsList->ListIndex() < 0 || !gInfoDisplay || !doc.OkayToDrawInfo)
        return;
    const QLocale locale;
    const QString selection = doc.wpText->SelText();
    const QString &counted = selection.isEmpty() ? doc.wpText->Text() : selection;
    const QString counts = QStringLiteral("     Chars: ") + locale.toString(counted.size())
                           + QStringLiteral("  Words: ") + locale.toString(countWords(counted));
    doc.bufferedInfo = counts;
    if (!counts.isEmpty())
        doc.drawInfo(counts);
    doc.OkayToDrawInfo = false;
    doc.wpText->changed = false;
}

} // namespace Statistics

void docWindow::statsTimer_Action()
{
    if (Ticks() - typingTime > 120 && wpText->changed) {
        bufferedInfo.clear();
        OkayToDrawInfo = true;
        Statistics::updateStats(*this);
    }
}
