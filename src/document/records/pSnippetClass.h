#pragma once

#include "src/shared/AppPrefs.h"

#include "platform/core/Color.h"
#include "platform/text/StyleRun.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Seven parallel lists of style runs plus a rule setting. Invariant: the seven lists always have
// the same length, and index k across them is one run.
//
// The record serves two ways:
// - as a header or footer: only element 0 of each list is used. s[0] is the text, in which a tab
//   separates the left, centre and right parts; the other element-0 entries give its font, size,
//   colour and styles; `line` and `lineWeight` give the rule drawn with it;
// - as one laid-out line of a printed page: runs 1 to n are elements 1 to n and element 0 holds
//   nothing; `line` and `lineWeight` are not used.
//
// A new record's lists each hold element 0 with the empty value, so a header or footer can be read
// before anything is stored in it.
class pSnippetClass {
public:
    QList<QString> fontName{QString()};
    QList<int> fontSize{0}; // points
    QList<Color> fontColor{Color()};
    QList<bool> fontItalic{false};
    QList<bool> fontBold{false};
    QList<bool> fontUnderline{false};
    QList<QString> s{QString()};
    bool line = false;  // draw a horizontal rule with the header or footer
    int lineWeight = 0; // pen width and height of that rule

    // The upper bound of the lists: the number of runs of a laid-out line.
    int runCount() const { return static_cast<int>(fontBold.size()) - 1; }
    // Grows all seven lists by one element holding the run's font, size, colour, styles and text.
    void appendRun(const StyleRun &run);

    friend bool operator==(const pSnippetClass &, const pSnippetClass &) = default;
};

// The header (0) and footer (1) of a document, of the preferences or of printing. An entry is none
// until a record is put in it; records are values, so no record is ever shared between two pairs.
using HeadFootPair = std::array<std::optional<pSnippetClass>, 2>;

// The nine values that make a header or footer: element 0 of the seven lists, `line` and
// `lineWeight`, copied by value into target. Further elements of either record are neither read
// nor changed. A list that has lost its element 0 reads as the empty value and gets it back.
void copyHeadFootValues(pSnippetClass &target, const pSnippetClass &source);

// The same nine values in the form the preferences file keeps them.
AppPrefs::HeadFootPrefs headFootPrefsOf(const pSnippetClass &record);
void setHeadFootPrefs(pSnippetClass &record, const AppPrefs::HeadFootPrefs &values);
