#pragma once

#include <QString>

// One row of the statistics window.
struct StatsClass {
    int lines = 0; // paragraphs
    int words = 0;
    int chars = 0;
    int sentences = 0;
    QString name; // a section's name, "Selection" or "All Sections"
    int pages = 0;
};
