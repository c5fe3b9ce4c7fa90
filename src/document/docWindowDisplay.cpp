// The window's displays: info line, date and clock, toolbar states and placement, Font menu marks.

#include "src/document/docWindow.h"

#include "src/shared/ColorList.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/document/DocumentCommands.h"
#include "src/document/canvasIconClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/carbon/SystemColors.h"
#include "platform/core/Date.h"
#include "platform/files/NativeName.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Separator.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <algorithm>

using namespace GlobalsModule;

void docWindow::drawDisplay(Canvas *display, const QString &text, int wrapWidth, bool shorten)
{
    QString *last = display == infoDisplay ? &infoText_ : display == timeDisplay ? &timeText_ : &dateText_;
    // A display keeps what was drawn last as its backdrop, so every later paint shows it.
    auto picture = std::make_shared<Picture>(qMax(1, display->Width()), qMax(1, display->Height()));
    Graphics *g = picture->Graphics();
    // The window's own colours, as the desktop's palette has them (light text on dark in a dark
    // palette), the text kept legible on the background.
    const QPair<Color, Color> colours{WindowTextColor(), WindowBackgroundColor()};
    g->setForeColor(colours.second);
    g->FillRect(0, 0, display->Width(), display->Height());
    QString shown = text;
    if (!text.isEmpty()) {
        g->setTextFont(QStringLiteral("SmallSystem"));
        g->setTextSize(0);
        g->setForeColor(colours.first);
        if (shorten) {
            // Each step drops five characters and adds three; a text of three characters or
            // fewer ("..." itself) is as short as it gets.
            while (shown.size() > 3 && display->Width() < g->StringWidth(shown))
                shown = shown.left(qMax(0, int(shown.size()) - 5)) + QStringLiteral("...");
        }
    }
    // A text shortened to the display's width is there whole as its tooltip.
    if (shorten)
        display->setHelpTag(shown == text ? QString() : text);
    // The clock redraws on every paint of either display; an unchanged picture needs no repaint,
    // which also keeps the two displays from repainting each other without end.
    const std::shared_ptr<Picture> current = display->Backdrop();
    if (current && shown == *last && current->Width() == picture->Width() && current->Height() == picture->Height()
        && displayColours_.value(display) == colours)
        return;
    displayColours_.insert(display, colours);
    if (!shown.isEmpty())
        g->DrawString(shown, 0, 10, wrapWidth);
    display->setBackdrop(picture);
    *last = shown;
    Accessible::update(*display);
    // Inside a display's paint the new picture is drawn by that paint; the other display is
    // repainted later.
    if (paintingDisplay_ == display)
        return;
    if (paintingDisplay_)
        display->Invalidate();
    else
        display->Refresh();
}

void docWindow::drawInfo(const QString &text)
{
    // A file name in it that is not UTF-8 shows readably.
    drawDisplay(infoDisplay, isActive ? KeyNames::text(NativeName::display(text)) : QString(), infoDisplay->Width(), true);
}

void docWindow::drawHoverHelp(Control &pointed, const QString &sentence)
{
    if (!ownTooltips_.contains(&pointed))
        ownTooltips_.insert(&pointed, pointed.HelpTag());
    drawInfo(sentence);
    const QString whole = infoDisplay->HelpTag();
    pointed.setHelpTag(whole.isEmpty() ? ownTooltips_.value(&pointed) : whole);
}

void docWindow::drawTime(const QString &text)
{
    drawDisplay(timeDisplay, text, 100, false);
}

void docWindow::drawDate(const QString &text)
{
    drawDisplay(dateDisplay, text, 100, false);
}

void docWindow::drawClocks()
{
    if (!gDateClockOn) {
        drawDate(QString());
        drawTime(QString());
        return;
    }
    const Date now = Date::now();
    if (gSecondsClock) {
        drawTime(now.LongTime());
        clockTimer->setPeriod(1000);
    } else {
        drawTime(now.ShortTime());
        clockTimer->setPeriod(60000);
    }
    drawDate(theDate);
    if (now.ShortDate() != theDate) {
        theDate = now.ShortDate();
        drawDate(theDate);
    }
}

void docWindow::clockTimer_Action()
{
    drawClocks();
}

void docWindow::paintClocks(Canvas *display, Graphics &g)
{
    paintingDisplay_ = display;
    drawClocks();
    paintingDisplay_ = nullptr;
    if (display->Backdrop())
        g.DrawPicture(display->Backdrop(), 0, 0);
}

void docWindow::timeDisplay_Paint(Graphics &g) { paintClocks(timeDisplay, g); }
void docWindow::dateDisplay_Paint(Graphics &g) { paintClocks(dateDisplay, g); }

void docWindow::timeDisplay_MouseEnter()
{
    drawInfo(QStringLiteral("Click to insert the time. {OptionClick} to insert the time in your secondary format."));
}
void docWindow::timeDisplay_MouseExit() { drawInfo(QString()); }

void docWindow::dateDisplay_MouseEnter()
{
    drawInfo(QStringLiteral("Click to insert the date. {OptionClick} to insert the date in your secondary format."));
}
void docWindow::dateDisplay_MouseExit() { drawInfo(QString()); }

void docWindow::infoDisplay_MouseEnter()
{
    OkayToDrawInfo = true;
    documentCommands().statistics().updateStats(*this);
}

void docWindow::infoDisplay_MouseExit() {}

void docWindow::updateDisplay()
{
    documentCommands().statistics().updateStats(*this);
    if (!gToolbar)
        return;
    const bool rowSelected = topicsList->ListIndex() >= 0;
    printButton->setEnabled(rowSelected);
    findButton->setEnabled(rowSelected);
    saveButton->setEnabled(textHasChanged());
    if (wpText->SelLength() > 0) {
        CaseButton->setEnabled(true);
        bulletButton->setEnabled(true);
        if (colorButton->menu) {
            const int checked = returnColorMenuItem(wpText->SelTextColor());
            for (int i = 0; i < colorButton->menu->Count(); ++i)
                colorButton->menu->Item(i)->setChecked(i == checked);
        }
    } else {
        CaseButton->setEnabled(false);
        bulletButton->setEnabled(false);
    }
    for (OVToolbarItem *item : ToolbarCanvas->ButtonArray)
        if (item)
            item->announceState();
}

void docWindow::updateToolbar(int h)
{
    setPaletteClearHeight(h);
    topicsList->setTop(h);
    moveBar->setTop(h);
    wpText->setTop(h);
    const int height = Separator1->Top() - 2 - h;
    moveBar->setHeight(height);
    wpText->setHeight(height);
    topicsList->setHeight(height - 24);
}

void docWindow::updateToolbar()
{
    updateToolbar(gToolbar ? ToolbarCanvas->Height() : 0);
}

void docWindow::applyStoredLayout()
{
    // A hidden bar ignores a view change: show it for the change, then hide it as stored.
    const int view = ToolbarCanvas->view;
    ToolbarCanvas->Hide(false);
    ToolbarCanvas->ChangeView(view);
    ToolbarCanvas->Hide(!gToolbar);
    updateToolbar();
    documentCommands().sections().adjustColumns(*this, oldColumn);
}

void docWindow::widenForToolbarAndSectionButtons()
{
    // The divider stands clear of the last section button, as in the window's own layout.
    int buttonsRight = 0;
    for (const auto &[index, button] : sectionCanvas)
        if (button)
            buttonsRight = std::max(buttonsRight, button->Left() + button->Width());
    if (buttonsRight > 0 && !listCollapsed && oldColumn < buttonsRight + 5) {
        oldColumn = buttonsRight + 5;
        documentCommands().sections().adjustColumns(*this, oldColumn);
    }
    if (!gToolbar)
        return;
    // The bar lays its items out from 7 pixels in, one pixel apart, and keeps 16 pixels at its
    // right end for the endcap (see the toolbar's overflow); the endcap itself is the last element.
    const auto &items = ToolbarCanvas->ButtonArray;
    int needed = 7;
    for (size_t i = 1; i + 1 < items.size(); ++i)
        if (items[i])
            needed += items[i]->GetSWidth() + 1;
    needed += 16;
    const int wanted = needed + (Width() - ToolbarCanvas->Width());
    if (Width() < wanted)
        setWidth(wanted);
}

int docWindow::toolbarCanvasView() const
{
    return ToolbarCanvas->view;
}

void docWindow::toolbarCanvasHide(bool hidden)
{
    ToolbarCanvas->Hide(hidden);
}

void docWindow::toolbarCanvasChangeView(int view)
{
    ToolbarCanvas->ChangeView(view);
}

void docWindow::updateFontMenu(const QString &fontName)
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this);
    if (!bar)
        return;
    for (const std::shared_ptr<MenuItem> &item : bar->LookupAll(QStringLiteral("TypeFontFont"))) {
        item->setEnabled(true);
        item->setChecked(false);
        if (item->Text().compare(fontName, Qt::CaseInsensitive) == 0) {
            item->setChecked(true);
            theCheckedFont = fontName;
        }
    }
}
