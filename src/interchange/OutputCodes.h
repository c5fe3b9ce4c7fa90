#pragma once

#include "platform/text/StyledText.h"

#include <QString>

#include <functional>
#include <optional>

class EditField;
class docWindow;

namespace Interchange {
class SectionSnapshot;
}

// The markup codes of section text as output sees them: insert codes expanded into the sections
// they name, and the codes an output cannot carry removed. Every output joins its sections
// (SectionOutput.h), sets nestedCount to 0, calls HTMLHandleInsert and then the removals it needs
// in this order: removeCodes, removeBookmarkCodes, removeInsertCodes, removeHCodes; each on the
// styled text it holds, or on the hidden buffer hiddenEdit4. Text export, RTF and Palm DOC use all four; printing and Copy Sections keep
// "<N>" and "<C>" (no removeCodes); HTML export keeps marked HTML (no removeHCodes).
//
// Codes are matched with ASCII-only case folding, so "<N>" also finds "<n>" and "<H>" "<h>", but
// no non-ASCII letter stands in for an ASCII one. A code with a closing ">" runs to the first ">"
// after its opening. Style runs around a code are kept; a TAB put for "<tab>" takes the style of
// the code's first character.
namespace Interchange {

// Insert expansion never puts in more than this many characters in total (inserted texts plus
// codes handled); past it the expansion stops.
constexpr qint64 kMostInsertedCharacters = 64LL * 1024 * 1024;

enum class ExpandResult {
    Complete,
    Capped,         // stopped at kMostInsertedCharacters: the codes after the cut stay unexpanded
    WindowClosed,   // the window closed while the expansion let events run; the buffer is unchanged
};

// Expands the insert codes in hiddenEdit4. Each code is replaced by the stored styled text of
// the first section of that name (letter case ignored), whose own codes are expanded in turn; a
// code naming no section, or a section already being expanded around it (a section inserting
// itself, directly or through others), is removed. An opening with no ">" after it in its own
// text ends the expansion there. A Capped result has beeped and told the user.
ExpandResult HTMLHandleInsert(docWindow &doc, qint64 budget = kMostInsertedCharacters);
// The same on text, from the sections of the snapshot; text is left as it was on WindowClosed.
ExpandResult HTMLHandleInsert(docWindow &doc, const SectionSnapshot &sections, StyledText &text,
                              qint64 budget = kMostInsertedCharacters);

// What one pass over a text finds: whether it holds an insert code, and which of the removals'
// codes (see removeOutputCodes) stand in it.
struct CodesFound {
    bool inserts = false;
    int removals = 0;
};
CodesFound findCodes(const StyledText &text, int removals);
// HTMLHandleInsert on a text whose codes findCodes found: no pass of its own to look for inserts.
ExpandResult HTMLHandleInsert(docWindow &doc, const SectionSnapshot &sections, StyledText &text,
                              const CodesFound &found, qint64 budget = kMostInsertedCharacters);
// The inserts of text, a text in the runs buffer holds, expanded from the sections of the
// snapshot, and the result put into those runs again when any was expanded; the codes of
// removals that stand in it (those found in the pass that looks for inserts, when none was).
// None when the window closed meanwhile, text then as it was.
std::optional<CodesFound> expandInBufferForm(docWindow &doc, const SectionSnapshot &sections, StyledText &text,
                                             const EditField &buffer, int removals);

// Each returns false when the window closed while it let events run (the buffer, or text, is
// then left as it was). Each works on hiddenEdit4, or on the text given.
// Every "<N>", then every "<C>" deleted.
bool removeCodes(docWindow &doc);
// Every "<bookmark ...>", then every "<bookmark>" deleted; then every "<tab>" becomes a TAB.
bool removeBookmarkCodes(docWindow &doc);
// Every "<link ...>", then every "<insert ...>" deleted.
bool removeInsertCodes(docWindow &doc);
// Every "<H>", then every "</H>" deleted; what stands between them stays.
bool removeHCodes(docWindow &doc);
bool removeCodes(docWindow &doc, StyledText &text);
bool removeBookmarkCodes(docWindow &doc, StyledText &text);
bool removeInsertCodes(docWindow &doc, StyledText &text);
bool removeHCodes(docWindow &doc, StyledText &text);

// The removals chosen, in the order above, on text; a removal none of whose codes is in the text
// is passed over. The result is in the runs the hidden buffer would hold.
enum Removal { PageCodes = 1, BookmarkCodes = 2, InsertCodes = 4, HCodes = 8, AllCodes = 15 };
bool removeOutputCodes(docWindow &doc, StyledText &text, int removals);
// The same on a text whose codes findCodes found with the same removals, unchanged since.
bool removeOutputCodes(docWindow &doc, StyledText &text, int removals, const CodesFound &found);

// The same work on a styled text, for outputs and tests that hold one.
namespace codes {

// The section text an insert code names, or none. Called with the name as written in the code.
using SectionLookup = std::function<const StyledText *(const QString &name, int &sectionIndex)>;
// Called between pieces of work; false stops the expansion or removal.
using Yield = std::function<bool()>;

struct Expansion {
    StyledText text;
    ExpandResult result = ExpandResult::Complete;
};
Expansion expandInserts(const StyledText &source, const SectionLookup &lookup, const Yield &yield,
                        qint64 budget = kMostInsertedCharacters);

// Removes every code that opens with opening and ends at the first ">" after it; an opening with
// no ">" after it stays, as does all text after it.
StyledText removeClosedCodes(const StyledText &source, const QString &opening, const Yield &yield, bool *stopped);
// Replaces every occurrence of code by replacement (empty: deleted).
StyledText replaceFixedCode(const StyledText &source, const QString &code, const QString &replacement,
                            const Yield &yield, bool *stopped);

// The 0-based position of the first match of needle at or after from, ASCII letters compared
// without case; -1 when none.
qsizetype findCode(const QString &haystack, const QString &needle, qsizetype from);

} // namespace codes

} // namespace Interchange
