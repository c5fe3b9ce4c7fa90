#pragma once

#include "platform/core/Color.h"

#include <QString>

class Graphics;
class Window;

// The help area at the foot of a dialog: while the pointer is over a control, one sentence about
// it; blank when the pointer leaves it. The dialog keeps the sentence in its own property
// helpText and has a canvas named "hotHelp" (in a caption-less group box "nullGroup") whose paint
// handler draws it. Each control with a sentence gets a MouseEnter handler that calls show with
// its sentence and a MouseExit handler that calls blank; a control without one gets no handlers.
// Nothing else touches helpText: focus, clicks, typing and tab switches leave it as it is.
//
// Every dialog with a help area uses these: the document settings and application preferences
// dialogs, the header and footer editor, the section rearranging and range dialogs and the HTML
// export window, each with its own default sentence, look and starting state.
namespace HoverHelp {

// The settings dialogs' default sentence: shown from their opening and while the pointer is over
// the help area itself.
inline const QString PointAtItems = QStringLiteral("Point at items to learn about what they do.");

// helpText = sentence, then the dialog's "hotHelp" control is redrawn with its background erased,
// also when the sentence did not change.
void show(Window &dialog, QString &helpText, const QString &sentence);
// show with the empty sentence.
void blank(Window &dialog, QString &helpText);

// How a help area draws its sentence. The defaults are those of the settings dialogs.
struct Look {
    QString font = QStringLiteral("SmallSystem");
    double size = 0; // 0: the font's standard size
    int left = 5;
    int baseline = 16;      // of the first line
    int sideMargins = 10;   // the wrap width is the area's width less this
};

// Draws helpText in black in the look's font, wrapped at word boundaries to the area's width less
// the margins; lines below the area's bottom are cut off by the area. An empty text draws nothing.
void paint(Graphics &g, const QString &helpText, const Look &look = {});

// The HTML export window's help area paints a panel before its text: light grey (220, 220, 220),
// with a two-pixel bevel, dark along the left and top edges and light along the right and bottom.
// The caller passes the system's bevel colours.
void paintPanel(Graphics &g, Color darkBevel, Color lightBevel);

} // namespace HoverHelp
