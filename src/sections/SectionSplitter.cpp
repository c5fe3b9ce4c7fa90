// The splitter between the section list and the text area: dragging it sets the list's width, a
// short click hides the list or shows it again.

#include "src/sections/Sections.h"

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/carbon/SystemColors.h"
#include "platform/core/Ticks.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/Sound.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"

#include <algorithm>

using namespace GlobalsModule;

namespace {

// Column positions are the splitter's left edge in window coordinates.
const int kSmallestColumn = 122; // the list's own smallest; the section buttons may need more
const int kListGap = 2;           // between the list's right edge and the column
const int kTextOffset = 15;       // from the column to the text area's left edge
const int kTextRightGap = 5;      // between the text area and the window's right edge
const int kLongestClick = 10;     // ticks
const int kGuideLeft = -6;        // guide lines, relative to the column
const int kGuideRight = 10;
const int kDragStripWidth = 18;   // strip repainted to erase the guides while dragging
const int kReleaseStripWidth = 16; // and at the release

// Puts the selection again where it stands, which brings the insertion point into view at the
// text area's new width (the text area lays its lines out again by itself). A caret is put only
// there, not at the text's start first: in a paragraph of millions of characters each move to a
// far place costs a look at the whole paragraph.
void touchTextArea(docWindow &doc)
{
    EFSpellingClass *text = doc.wpText;
    const int start = text->SelStart();
    const int length = text->SelLength();
    text->setSelStart(start);
    if (length > 0)
        text->setSelLength(length);
}

void eraseGuides(docWindow &doc, int stripWidth)
{
    doc.RefreshRect(doc.oldX + kGuideLeft, doc.moveBar->Top(), stripWidth, doc.moveBar->Height(), true);
}

// A cursor resource, or the standard shape that stands for it when the resources lack it.
MouseCursor cursorNamed(const char *name, MouseCursor::Shape fallback)
{
    MouseCursor cursor = MouseCursor::fromResource(QString::fromLatin1(name));
    return cursor.shape() == MouseCursor::Shape::Arrow ? MouseCursor(fallback) : cursor;
}

// The smallest column: the section buttons under the list stay whole to its left.
int smallestColumn(const docWindow &doc)
{
    int buttonsRight = 0;
    for (int i = 0; i <= 5; ++i) {
        if (const canvasIconClass *button = doc.sectionCanvas[i])
            buttonsRight = std::max(buttonsRight, button->Left() + button->Width());
    }
    return std::max(kSmallestColumn, buttonsRight + kListGap);
}

// The largest column: half the window.
int columnLimit(const docWindow &doc)
{
    // The half pixel of an odd width is dropped; a window too narrow for both still gets the
    // smallest column.
    return qMax(smallestColumn(doc), doc.Width() / 2);
}

} // namespace

namespace Sections {

void adjustColumns(docWindow &doc, int x)
{
    if (!doc.listCollapsed) {
        // Clamped as a drag clamps it, so the text area always keeps at least the room a drag
        // leaves it (a stored divider may lie anywhere).
        const int column = std::clamp(x, smallestColumn(doc), columnLimit(doc));
        doc.topicsList->setWidth(column - doc.topicsList->Left() - kListGap);
        doc.moveBar->setLeft(column);
        doc.wpText->setLeft(column + kTextOffset);
        doc.wpText->setWidth(doc.Width() - doc.wpText->Left() - kTextRightGap);
        doc.oldColumn = column;
    }
    touchTextArea(doc);
    doc.Refresh(true);
}

void changeCollapsedState(docWindow &doc)
{
    const int shift = doc.listCollapsed ? -doc.topicsList->Width() : doc.topicsList->Width();
    if (gClickSound) {
        if (std::shared_ptr<Sound> click = Sound::named(QStringLiteral("Click")))
            click->Play();
    }
    doc.topicsList->setLeft(doc.topicsList->Left() + shift);
    for (int i = 0; i <= 5; ++i) {
        if (canvasIconClass *button = doc.sectionCanvas[i])
            button->setLeft(button->Left() + shift);
    }
    doc.moveBar->setLeft(doc.moveBar->Left() + shift);
    doc.wpText->setLeft(doc.wpText->Left() + shift);
    doc.wpText->setWidth(doc.wpText->Width() - shift);
    touchTextArea(doc);
}


void WindowEvents::moveBar_Open(docWindow &doc)
{
    Accessible::describe(*doc.moveBar, {.role = AccessibleDescription::Role::Splitter,
                                        .name = [] { return QStringLiteral("Divider"); },
                                        .description = [] { return QString(); }});
    doc.oldColumn = doc.moveBar->Left();
    doc.oldX = doc.oldColumn;
}


void WindowEvents::moveBar_Paint(docWindow &doc, Graphics &g)
{
    if (iDragButton)
        g.DrawPicture(iDragButton, -2, (doc.moveBar->Height() - iDragButton->Height()) / 2);
}


void WindowEvents::moveBar_MouseEnter(docWindow &doc)
{
    if (doc.listCollapsed) {
        doc.moveBar->setMouseCursor(cursorNamed("fingerCursor", MouseCursor::Shape::PointingHand));
        doc.drawHoverHelp(*doc.moveBar, QStringLiteral("Click to show the Section List."));
    } else {
        doc.moveBar->setMouseCursor(cursorNamed("moveColumnCursor", MouseCursor::Shape::SizeHorizontal));
        doc.drawHoverHelp(*doc.moveBar,
                      QStringLiteral("Drag to change width of section list. Click to hide the Section List."));
    }
}


void WindowEvents::moveBar_MouseExit(docWindow &doc)
{
    doc.moveBar->setMouseCursor(MouseCursor::Arrow());
    doc.drawInfo(QString());
}


void WindowEvents::moveBar_MouseMove(docWindow &doc, int /*x*/, int /*y*/) {}

bool WindowEvents::moveBar_MouseDown(docWindow &doc, int /*x*/, int /*y*/)
{
    doc.clickTime = int(Ticks());
    return true;
}


void WindowEvents::moveBar_MouseDrag(docWindow &doc, int x, int /*y*/)
{
    if (doc.listCollapsed || x + doc.moveBar->Left() == doc.oldX)
        return;
    eraseGuides(doc, kDragStripWidth);
    const int column = std::clamp(x + doc.moveBar->Left(), smallestColumn(doc), columnLimit(doc));
    if (std::unique_ptr<Graphics> g = doc.ImmediateGraphics()) {
        const int top = doc.moveBar->Top();
        const int bottom = top + doc.moveBar->Height() - 2;
        g->setForeColor(DarkBevelColor());
        g->setPenWidth(2);
        g->DrawLine(column + kGuideLeft, top, column + kGuideLeft, bottom);
        g->DrawLine(column + kGuideRight, top, column + kGuideRight, bottom);
        g->setPenWidth(1);
    }
    doc.oldColumn = column;
    doc.oldX = column;
}


void WindowEvents::moveBar_MouseUp(docWindow &doc, int /*x*/, int /*y*/)
{
    if (int(Ticks()) - doc.clickTime < kLongestClick) {
        // Guides drawn by a short drag would otherwise stay on screen.
        eraseGuides(doc, kDragStripWidth);
        doc.listCollapsed = !doc.listCollapsed;
        Sections::changeCollapsedState(doc);
        return;
    }
    if (doc.listCollapsed)
        return;
    eraseGuides(doc, kReleaseStripWidth);
    Sections::adjustColumns(doc, doc.oldColumn);
}

} // namespace Sections
