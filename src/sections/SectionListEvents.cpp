// The section list's own pointer events.

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"

void docWindow::topicsList_Open()
{
    topicsList->setEnableDrag(true);
    topicsList->AcceptRawDataDrop(QStringLiteral("SCTN"));
    for (const char *type : {"exporttext", "exportrtf", "binary", "prc"})
        topicsList->AcceptFileDrop(QString::fromLatin1(type));
    if (!GlobalsModule::gSectionListFont.isEmpty())
        topicsList->setTextFont(GlobalsModule::gSectionListFont);
    if (GlobalsModule::gSectionListFontSize > 0)
        topicsList->setTextSize(GlobalsModule::gSectionListFontSize);
}

void docWindow::topicsList_MouseUp(int /*x*/, int /*y*/)
{
    clipDragging = false;
}

bool docWindow::topicsList_MouseDown(int /*x*/, int /*y*/)
{
    return false;
}

void docWindow::topicsList_MouseExit()
{
    drawInfo(QString());
    if (app())
        app()->setMouseCursor(MouseCursor::Arrow());
}

void docWindow::topicsList_MouseEnter()
{
    drawInfo(QStringLiteral("Section List. Doubleclick name to rename. Option-doubleclick to open View Window. "
                            "Drag name to document insert hyperlink."));
}

// --- The section buttons under the list

namespace {

struct ButtonSentences {
    const char *enabled;
    const char *disabled;
};

const ButtonSentences kButtonSentences[6] = {
    {"Add a new Section.", "Add a new Section."},
    {"Rename current Section.", "Rename current Section. Disabled because no Section is currently selected."},
    {"Duplicate current Section.", "Duplicate current Section. Disabled because no Section is currently selected."},
    {"Merge multiple Sections into one.",
     "Merge multiple Sections into one. Disabled because there's only one Section in your document."},
    {"Rearrange Section order.", "Rearrange Section order. Disabled because there's only one Section in your document."},
    {"Deletes the selected Section. Option-click to delete without confirmation dialog.",
     "Deletes the selected Section. Disabled because there's only one Section in your document."},
};

} // namespace

void docWindow::sectionCanvas_MouseEnter(int index)
{
    canvasIconClass *button = sectionCanvas[index];
    if (!button || index < 0 || index > 5)
        return;
    if (!button->disabled) {
        drawInfo(QString::fromLatin1(kButtonSentences[index].enabled));
    } else if (index == 5 && topicsList->ListIndex() == -1) {
        drawInfo(QStringLiteral("Deletes the selected Section. Disabled because no Section is currently selected."));
    } else {
        drawInfo(QString::fromLatin1(kButtonSentences[index].disabled));
    }
}

void docWindow::sectionCanvas_MouseExit(int /*index*/)
{
    drawInfo(QString());
}

bool docWindow::sectionCanvas_MouseDown(int index, int /*x*/, int /*y*/)
{
    canvasIconClass *button = sectionCanvas[index];
    if (!button || button->disabled)
        return false;
    pressed = true;
    button->Refresh();
    return true;
}

// --- The splitter

void docWindow::moveBar_MouseEnter()
{
    moveBar->setMouseCursor(MouseCursor(MouseCursor::Shape::SizeHorizontal));
    drawInfo(listCollapsed ? QStringLiteral("Click to show the Section List.")
                           : QStringLiteral("Drag to change width of section list. Click to hide the Section List."));
}

void docWindow::moveBar_MouseExit()
{
    if (app())
        app()->setMouseCursor(MouseCursor::Arrow());
}

void docWindow::moveBar_MouseMove(int /*x*/, int /*y*/) {}

bool docWindow::moveBar_MouseDown(int /*x*/, int /*y*/)
{
    clickTime = int(Ticks());
    return true;
}
