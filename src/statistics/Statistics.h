#pragma once

#include "src/shared/StatsClass.h"

#include <QString>

class docWindow;

// Counting sections and the counts part of the info line.
namespace Statistics {

// Brings the counts of section index up to date: makes its information record when it has none
// and recounts words, paragraphs and sentences when its stored text's length differs from the
// length counted last; the page count follows the words in every case. An index naming no
// section does nothing.
void loadInfo(docWindow &doc, int index);
// The same for every section.
void loadInfo(docWindow &doc);

// The counts of the shown section (or of its selection) on the info line, when a section is
// shown, the info display is on and the window may draw it.
void updateStats(docWindow &doc);

// The counts of a text as a statistics row of that name.
StatsClass countText(const QString &name, const QString &text);

// Fills gStats: the selection's row, then the current section's row (every section's with
// allSections), then the "All Sections" total; then refreshes the statistics window.
void gatherStats(docWindow &doc, bool allSections);
// The Info command and the toolbar's Statistics button.
void toggleStatistics(docWindow &doc, bool allSections);

} // namespace Statistics
