#pragma once

#include <QString>

class StyledText;
class docWindow;
class styleClass;
struct StyleRun;

// The edits of the document model that every command on a document makes: the undo snapshot and
// applying stylesheet styles. They belong to the editing subsystem's namespace and are built here,
// under every command, since the section switch, finding, the stylesheets and the text area all
// take a snapshot or look a style up.
namespace Editing {

// The ticks within which a typing key continues the run of typing before it.
constexpr int kTypingWait = 60;

// Begins a step of the undo history of that name before an edit of the shown section (what
// changed since the last step becomes a step of its own). Does nothing while doingUndo is set (a
// section is being loaded) or a command's step is open. It ends the run of typing.
void saveUndo(docWindow &doc, const QString &name = QStringLiteral("Edit"));
// A section was just loaded into the text area: the history takes it as it stands.
void sectionLoaded(docWindow &doc);

// The 1-based index of the first style whose name is name, letter case ignored; 0 when none has
// it.
int returnStyleIndex(const docWindow &doc, const QString &name);
// The same for the document's default style name.
int returnDefaultStyle(const docWindow &doc);
// The style's look on the run: its font, size, colour, bold, italic and underline; what a style
// does not set (outline, shadow, ...) and the run's style name stay as they are.
void giveStyleLook(StyleRun &run, const styleClass &style);
// A run of no text in the style: its look and its name.
StyleRun styleRunOf(const styleClass &style);

// Selects the paragraph that holds the insertion point, without its closing CR (an empty
// selection in an empty paragraph).
void selectCurrentParagraph(docWindow &doc);

// Gives the selection (the paragraph around the insertion point when nothing is selected, which
// stays selected) the style of that 1-based index; 0 and indexes outside the stylesheet mean the
// default style, and with no default style the application's default font and size, black and
// plain. The text keeps the style's name (StyleRun::Style) until an attribute of it is set by
// hand; the fallback names none. One undo snapshot before any change.
void applyStyle(docWindow &doc, int index);

// With nothing selected, makes the style of that 1-based index (with the fallbacks of applyStyle)
// the text area's typing style; no character changes. Does nothing while text is selected.
void applyTypingStyle(docWindow &doc, int index);

} // namespace Editing
