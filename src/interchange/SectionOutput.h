#pragma once

#include "platform/text/StyledText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class EditField;
class docWindow;

// Choosing sections for output and joining them: the first steps of every output (text, RTF, Palm
// DOC and HTML export, printing, Copy and Merge Sections). Callers store the text area first
// (docWindow::storeShownSection), then chooseSections, and go on only when it names a section,
// handing the names on to what they call. The exports and Copy Sections take one SectionSnapshot,
// join with combinedSections, expand and remove codes on the value (OutputCodes.h) and hand it to a
// writer; Merge sets exportKind and calls combineSections, which joins into the hidden buffer
// hiddenEdit4.
namespace Interchange {

// Shows the section range dialog, titled with the operation that OK starts (action, "Print
// Sections"), with the sections of the document's last choice (theSectionRange) ticked; OK is
// enabled while a section is ticked. Returns the chosen names in list order, and after OK keeps
// them in theSectionRange (tab-separated); after Cancel none, theSectionRange unchanged.
// With tickShownSection (the exports) and no last choice among the sections, the section shown
// in the list starts ticked.
QStringList chooseSections(docWindow &doc, const QString &action, bool tickShownSection = false);
// The same dialog for Merge Sections: no section ticked at first, OK enabled from two ticked.
// Returns the chosen names after OK, none after Cancel; the last choice of the outputs
// (theSectionRange) stays as it was.
QStringList chooseSectionsToMerge(docWindow &doc);

// The section records as one output finds them at its start: each section's styled text (its
// plain text as one unstyled run for a section stored before it had runs) and the first section
// of each name. Events run during an output; nothing they do to the records reaches it.
class SectionSnapshot {
public:
    explicit SectionSnapshot(const docWindow &doc);

    // The 1-based index of the first section of that name, letter case ignored; 0 when none.
    int firstOfName(const QString &name) const { return firstOfName_.value(name.toCaseFolded(), 0); }
    // As Sections::returnSectionNumber: 1 when no section has the name.
    int number(const QString &name) const { return qMax(firstOfName(name), 1); }
    // Indexes 1 .. count() - 1 are sections.
    int count() const { return int(texts_.size()); }
    const StyledText &text(int index) const { return texts_[index]; }
    const QString &name(int index) const { return names_[index]; }
    // The record's plain text is empty.
    bool isEmpty(int index) const { return empty_[index]; }

private:
    QList<StyledText> texts_;
    QList<QString> names_;
    QList<bool> empty_;
    QHash<QString, int> firstOfName_;
};

// The styled text as the hidden buffer would hold it after setStyledText: runs without text gone,
// a run without font or size in the buffer's, paragraph separators (and the frame marks U+FDD0,
// U+FDD1) as CR, line separators as LF, and neighbouring runs of one style joined. Outputs that never fill the buffer read the same runs.
StyledText inBufferForm(const StyledText &styled, const EditField &buffer);
// The plain text as the buffer would hold it after setText: one run in the buffer's own style.
StyledText plainInBufferForm(const QString &text, const EditField &buffer);

// The named sections joined, each after a separator run that depends on exportKind (see
// combineSections), from the snapshot. names holds one name at least.
StyledText combinedSections(docWindow &doc, const SectionSnapshot &sections, const QStringList &names);
// The same in the runs the buffer would hold: inBufferForm(combinedSections(...)) without the
// joined text in between.
StyledText combinedInBufferForm(docWindow &doc, const SectionSnapshot &sections, const QStringList &names,
                                const EditField &buffer);

// A join of more than 25 names shows the progress window, whose updates let events run. It updates
// it at the first section, at the end, and in between at the first section once kJoinProgressEveryMs
// has passed since the update before: Escape and Cancel are seen within that time, and a join of a
// few milliseconds does not spend them running events.
constexpr qint64 kJoinProgressEveryMs = 15;
// The clock in ms the join paces its updates by: the steady clock, or (for tests) the one given.
using JoinClock = qint64 (*)();
void setJoinClock(JoinClock clock);

// Replaces hiddenEdit4's content by the named sections, each after a separator run that depends
// on exportKind:
//   "TEXT", "RTF", "HTML"  the divider text (returnSectionDivider of the section's own name)
//   "COMBINE"              nothing before the first section, a line end before each later one
//   "PRINT"                NUL before the first; line end, NUL and, when gNewPageForSection,
//                          "<N>" before each later one
// The first name is always joined (section 1 when no section has it); a later section with empty
// text adds nothing, and a later name no section has ends the join. Shows the progress window
// for more than 25 names (see kJoinProgressEveryMs).
void combineSections(docWindow &doc, const QStringList &names);

// A run holding text in the divider style: unstyled for gDefaultDividerStyle "<None>" (any case),
// else the style gDefaultDividerStyle names, falling back to the document's default style.
StyleRun createSectionDividerStyleRun(const docWindow &doc, const QString &text);

// The characters of every section's plain text together.
qint64 returnTotalBytes(const docWindow &doc);

} // namespace Interchange
