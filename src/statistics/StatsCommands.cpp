// Gathering the statistics rows and the commands that show them.

#include "src/statistics/Statistics.h"

#include "src/document/docWindow.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

using namespace GlobalsModule;

namespace {

StatsClass rowOf(const QString &name, const infoClass &info)
{
    StatsClass row;
    row.name = name;
    row.chars = info.characterQuantity;
    row.words = info.wordQuantity;
    row.lines = info.paragraphQuantity;
    row.sentences = info.sentenceQuantity;
    row.pages = info.pageQuantity;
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
    Sections::storeShownSection(doc);
    loadInfo(doc);
    gStats.clear();

    gStats.append(countText(QStringLiteral("Selection"), doc.wpText->SelText()));

    StatsClass total;
    total.name = QStringLiteral("All Sections");
    const int current = doc.topicsList->ListIndex() + 1;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const StatsClass row = rowOf(doc.theText[i].name, *doc.theText[i].info);
        if (allSections || i == current)
            gStats.append(row);
        addTo(total, row);
    }
    gStats.append(total);
    if (paletteServices.updateStatsWindow)
        paletteServices.updateStatsWindow();
}

void toggleStatistics(docWindow &doc, bool allSections)
{
    // The statistics window, which this command also closes, is not part of this build yet.
    gatherStats(doc, allSections);
}

} // namespace Statistics

void docWindow::infoButton_Action()
{
    Statistics::toggleStatistics(*this, Keyboard::AsyncOptionKey());
}

bool docWindow::infoDisplay_MouseDown(int /*x*/, int /*y*/)
{
    // Option-click opens the user manual, which is not part of this build yet.
    if (Keyboard::AsyncOptionKey()) {
        Beep();
        return true;
    }
    OkayToDrawInfo = true;
    Statistics::updateStats(*this);
    return false;
}
