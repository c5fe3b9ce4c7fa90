#pragma once

#include "../sections/SectionsTestSupport.h"

#include "src/statistics/Statistics.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SharedTables.h"
#include "src/statistics/StatsDialog.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Keyboard.h"

// Documents whose sections hold plain text, with the info line drawing (the application active,
// the status on, no style summary) and 250 words per page.
class StatisticsTest : public SectionsTest {
protected:
    void SetUp() override
    {
        SectionsTest::SetUp();
        GlobalsModule::isActive = true;
        GlobalsModule::gInfoDisplay = true;
        GlobalsModule::gDisplayStyleinfo = false;
        GlobalsModule::gInfoWindowToggle = true;
        GlobalsModule::gWordsPerPage = 250;
        GlobalsModule::gStatsWindowPos.clear();
    }

    void TearDown() override
    {
        Keyboard::setTestModifiers(std::nullopt);
        TickClock::instance().resume();
        SectionsTest::TearDown();
    }

    // Sections of those names and texts (the same number of each); no row selected.
    static docWindow *documentWith(const QStringList &names, const QStringList &texts)
    {
        docWindow *w = newDocument(names);
        for (int i = 1; i < w->theText.size(); ++i) {
            w->theText[i].text = texts.value(i - 1);
            w->theText[i].sText.reset();
        }
        return w;
    }

    static void select(docWindow *w, int start, int length)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }

    // The cells of the statistics window's table, row by row, joined by "|".
    static QStringList tableRows()
    {
        QStringList rows;
        StatsDialog *window = StatsDialog::existing();
        if (!window)
            return rows;
        for (int r = 0; r < window->statList->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells.append(window->statList->Cell(r, c));
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    static QList<int> boldRows()
    {
        QList<int> rows;
        StatsDialog *window = StatsDialog::existing();
        for (int r = 0; window && r < window->statList->ListCount(); ++r) {
            bool all = true;
            for (int c = 0; c < 6; ++c)
                all = all && window->statList->CellBold(r, c);
            if (all)
                rows.append(r);
        }
        return rows;
    }

    static QStringList rowNames()
    {
        QStringList names;
        for (const StatsClass &row : std::as_const(GlobalsModule::gStats))
            names.append(row.name);
        return names;
    }
};
