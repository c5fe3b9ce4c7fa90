#include "src/document/FullScreenPage.h"

#include "src/document/docWindow.h"
#include "src/shared/FullScreenColumns.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointer is looked at this often, in milliseconds.
constexpr int kWatchPeriod = 50;
// A character's width in pixels when no picture can be made to measure the font with.
constexpr int kFallbackCharacter = 7;

} // namespace

FullScreenPage::FullScreenPage(docWindow &doc) : doc_(doc), watch_(std::make_unique<Timer>())
{
    panels_ = true; // the window's own layout, which setPanels keeps for their return
    setPanels(false);
    watch_->onAction = [this] { watchPointer(); };
    watch_->setPeriod(kWatchPeriod);
    watch_->setMode(Timer::ModeMultiple);
}

FullScreenPage::~FullScreenPage()
{
    watch_->setMode(Timer::ModeOff);
    setPanels(true);
}

int FullScreenPage::columnWidth()
{
    const int characters =
        std::clamp(GlobalsModule::gFullScreenColumns, GlobalsModule::kFewestColumns, GlobalsModule::kMostColumns);
    static const std::shared_ptr<Picture> measure = NewPicture(1, 1, 32);
    if (!measure)
        return characters * kFallbackCharacter + kTextFrame;
    Graphics &g = *measure->Graphics();
    g.setTextFont(GlobalsModule::gDefaultFont);
    g.setTextSize(GlobalsModule::gDefaultSize > 0 ? GlobalsModule::gDefaultSize : 12);
    // The mean width of the small letters stands for a character of prose.
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const double perCharacter = g.StringWidth(letters) / double(letters.size());
    return int(std::ceil(characters * perCharacter)) + kTextFrame;
}

void FullScreenPage::showPanels(bool shown)
{
    byPointer_ = false;
    restingSince_ = -1;
    setPanels(shown);
}

void FullScreenPage::relayout()
{
    if (!panels_)
        setPanels(false);
}

QRect FullScreenPage::textAreaInLayout() const
{
    // The text area is held by all four sides: it grows and shrinks with the window.
    return textArea_.adjusted(0, 0, doc_.Width() - window_.width(), doc_.Height() - window_.height());
}

void FullScreenPage::setPanels(bool shown)
{
    if (shown) {
        if (panels_)
            return;
        const QRect r = textAreaInLayout();
        doc_.wpText->setBounds(r.x(), r.y(), r.width(), r.height());
        for (Control *c : aside_)
            c->setVisible(true);
        aside_.clear();
        panels_ = true;
        return;
    }
    if (panels_) {
        // The window's own layout as it stands now is the one the panels come back to.
        textArea_ = QRect(doc_.wpText->Left(), doc_.wpText->Top(), doc_.wpText->Width(), doc_.wpText->Height());
        window_ = QSize(doc_.Width(), doc_.Height());
        panels_ = false;
    }
    // Every control shown but the text area; the toolbar may have shown an item again since.
    for (int i = 0; i < doc_.ControlCount(); ++i) {
        Control *c = doc_.ControlAt(i);
        if (c == doc_.wpText || !c->Visible())
            continue;
        c->setVisible(false);
        aside_.push_back(c);
    }
    placeColumn();
}

void FullScreenPage::placeColumn()
{
    const int width = std::min(columnWidth(), doc_.Width());
    doc_.wpText->setBounds((doc_.Width() - width) / 2, 0, width, doc_.Height());
}

void FullScreenPage::watchPointer()
{
    const QPoint p = PointerPosition() - QPoint(doc_.Left(), doc_.Top());
    const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() < doc_.Width() && p.y() < doc_.Height();
    const bool atEdge = inside
                        && (p.x() < kEdge || p.y() < kEdge || p.y() >= doc_.Height() - kEdge);
    if (!panels_) {
        if (!atEdge) {
            restingSince_ = -1;
            return;
        }
        if (restingSince_ < 0)
            restingSince_ = Ticks();
        if (Ticks() - restingSince_ >= kRestTicks) {
            setPanels(true);
            byPointer_ = true;
            restingSince_ = -1;
        }
        return;
    }
    // Shown for the pointer, the panels step aside again once it is back over the text.
    if (byPointer_ && textAreaInLayout().contains(p)) {
        byPointer_ = false;
        setPanels(false);
    }
}
