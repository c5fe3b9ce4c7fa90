// Gathering the rows of the statistics window from a document window.

#include "src/statistics/Statistics.h"
#include "src/statistics/StatsDialog.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SharedTables.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"

using namespace GlobalsModule;

namespace {

// The selection's row; pages rounded up, or with the fraction dropped.
StatsClass selectionRow(const docWindow &doc, bool pagesRoundedUp)
{
    StatsClass row;
    row.name = QStringLiteral("Selection");
    const QString selected = doc.wpText->SelText();
    if (selected.isEmpty())
        return row;
    const Statistics::TextCounts counts = Statistics::countAll(selected);
    row.chars = counts.chars;
    row.words = counts.words;
    row.lines = counts.paragraphs;
    row.sentences = counts.sentences;
    row.pages = pagesRoundedUp ? Statistics::pagesUp(row.words) : Statistics::pagesDown(row.words);
    return row;
}

// Section i's row from its information record, made first when it has none.
StatsClass sectionRow(docWindow &doc, int i)
{
    if (!doc.theText[i].info)
        Statistics::loadInfo(doc, i);
    const TextClass &section = doc.theText[i];
    StatsClass row;
    row.name = section.name;
    row.chars = Statistics::characterCount(section.text);
    row.words = section.info->wordQuantity;
    row.lines = section.info->paragraphQuantity;
    row.sentences = section.info->sentenceQuantity;
    row.pages = section.info->pageQuantity;
    return row;
}

void addTo(StatsClass &total, const StatsClass &row)
{
    total.chars += row.chars;
    total.words += row.words;
    total.lines += row.lines;
    total.sentences += row.sentences;
    total.pages += row.pages;
}

} // namespace

namespace Statistics {

void gatherStats(docWindow &doc, bool allSections)
{
    // Always, not only while the text area reports a change: after the info line was redrawn the
    // flag is clear although the section's record may still hold older text.
    documentCommands().sections().storeShownSection(doc);

    const int n = int(doc.theText.size()) - 1;
    StatsClass total;
    total.name = QStringLiteral("All Sections");
    if (allSections) {
        gStats = QList<StatsClass>(n + 2);
        gStats[0] = selectionRow(doc, true);
        for (int i = 1; i <= n; ++i) {
            gStats[i] = sectionRow(doc, i);
            addTo(total, gStats[i]);
        }
        gStats[n + 1] = total;
    } else {
        gStats = QList<StatsClass>(3);
        gStats[0] = selectionRow(doc, false);
        const int r = doc.topicsList->ListIndex();
        if (r < 0 || r + 1 > n) {
            gStats[1].name = QStringLiteral("-");
        } else {
            gStats[1] = sectionRow(doc, r + 1);
        }
        // Every column of the total counts every section, as the rows of an all-sections
        // gathering do: a section without a record is counted and keeps the record made.
        for (int i = 1; i <= n; ++i)
            addTo(total, sectionRow(doc, i));
        gStats[2] = total;
    }

    gCurrentDoc = WindowRef<docWindow>(&doc);
    StatsDialog &window = StatsDialog::get();
    window.setTitle(QLatin1Char('"') + doc.Title() + QStringLiteral("\" Statistics"));
    window.Show();
    window.update();
}

void toggleStatistics(docWindow &doc, bool allSections)
{
    if (!gInfoWindowToggle) {
        if (StatsDialog *open = StatsDialog::existing()) {
            open->Close();
            return;
        }
    }
    gatherStats(doc, allSections);
    // Asked for, the window takes the keyboard, so Escape and Ctrl+W close it.
    if (StatsDialog *open = StatsDialog::existing()) {
        open->Activate();
        open->statList->SetFocus();
    }
}

} // namespace Statistics
