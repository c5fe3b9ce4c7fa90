#include "src/document/FullScreenPage.h"

#include "src/document/docWindow.h"
#include "src/shared/FullScreenColumns.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/Menus.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The pointer is looked at this often, in milliseconds.
constexpr int kWatchPeriod = 50;
// Room the text area takes beside its characters when it cannot say: frame, margins, scroll bar.
constexpr int kTextFrame = 28;
// The body's characters measured: pieces of this many from all through the text, as many as the
// sample holds, so that a front matter or a list does not stand for the whole.
constexpr int kSampleCharacters = 8000;
constexpr int kPieceCharacters = 200;
// A text with fewer characters of its body is measured on prose of the same look instead.
constexpr int kFewestSampled = 400;

// Prose of ordinary letters, spaces and punctuation, for a text too short to measure.
const QString &standardProse()
{
    static const QString prose = QStringLiteral(
        "The writer keeps a long work in one document, a section for each chapter, and moves between "
        "them as the story asks. Each morning she reads the last page again, changes a word or two, "
        "and then goes on where she stopped, until the light in the window turns and the day's pages "
        "are done. Nothing she writes is lost: the work is saved as she goes, and what she cut away "
        "yesterday can still be found when a scene wants it back.");
    return prose;
}

// The look most of the text's characters are in (its font and size; the field's own where a run
// has none), and a sample of the characters in it, paragraph and line breaks and tabs left out.
std::pair<StyleRun, QString> bodyOf(const EditField &text)
{
    const StyledText styled = text.StyledText();
    auto lookOf = [&text](const StyleRun &run) {
        return qMakePair(run.Font.isEmpty() ? text.TextFont() : run.Font, run.Size > 0 ? run.Size : text.TextSize());
    };
    QHash<QPair<QString, int>, qsizetype> characters;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun &run = styled.StyleRun(i);
        characters[lookOf(run)] += run.Text.size();
    }
    StyleRun body;
    if (characters.isEmpty()) {
        // An empty text: the look typing gives.
        body.Font = text.SelTextFont();
        body.Size = text.SelTextSize();
        return {body, QString()};
    }
    const auto most = std::max_element(characters.cbegin(), characters.cend());
    body.Font = most.key().first;
    body.Size = most.key().second;
    // Every character of the body when the sample holds them, else evenly spaced pieces.
    const qsizetype total = most.value();
    const qsizetype stride = total <= kSampleCharacters ? total : total / (kSampleCharacters / kPieceCharacters);
    const qsizetype piece = total <= kSampleCharacters ? total : kPieceCharacters;
    QString sample;
    qsizetype at = 0; // the body's characters before the run
    for (int i = 0; i < styled.StyleRunCount() && sample.size() < kSampleCharacters; ++i) {
        const StyleRun &run = styled.StyleRun(i);
        if (lookOf(run) != most.key())
            continue;
        for (qsizetype k = 0; k < run.Text.size(); ++k) {
            const QChar c = run.Text.at(k);
            if ((at + k) % stride < piece && c != QChar(13) && c != QChar(10) && c != QChar(9))
                sample += c;
        }
        at += run.Text.size();
    }
    return {body, sample};
}

} // namespace

FullScreenPage::FullScreenPage(docWindow &doc) : doc_(doc), watch_(std::make_unique<Timer>())
{
    // The window's own layout as it stands now is the one the text area goes back to.
    textArea_ = QRect(doc_.wpText->Left(), doc_.wpText->Top(), doc_.wpText->Width(), doc_.wpText->Height());
    window_ = QSize(doc_.Width(), doc_.Height());
    // The panels that come back lie over the text.
    doc_.wpText->SendToBack();
    putAside();
    placeColumn();
    watch_->onAction = [this] { watchPointer(); };
    watch_->setPeriod(kWatchPeriod);
    watch_->setMode(Timer::ModeMultiple);
}

FullScreenPage::~FullScreenPage()
{
    watch_->setMode(Timer::ModeOff);
    Menus::showMenuBarOver(doc_, false);
    const QRect r = textAreaInLayout();
    doc_.wpText->setBounds(r.x(), r.y(), r.width(), r.height());
    doc_.layOutControlsIn(QRect(0, 0, doc_.Width(), doc_.Height()), doc_.wpText);
    for (Control *c : aside_)
        c->setVisible(true);
}

int FullScreenPage::columnWidth() const
{
    const int characters =
        std::clamp(GlobalsModule::gFullScreenColumns, GlobalsModule::kFewestColumns, GlobalsModule::kMostColumns);
    const EditField &text = *doc_.wpText;
    const auto [body, sample] = bodyOf(text);
    const double perCharacter =
        text.MeanCharacterWidth(body, sample.size() >= kFewestSampled ? sample : standardProse());
    const int wrap = text.WrapWidth();
    const int frame = wrap > 0 ? text.Width() - wrap : kTextFrame;
    return int(std::ceil(characters * perCharacter)) + frame;
}

void FullScreenPage::showPanels(bool shown)
{
    shownFor_ = Shown::Asked;
    restingSince_ = -1;
    setPanels(shown);
}

bool FullScreenPage::showMenuBarForKeys()
{
    if (!panels_) {
        setPanels(true);
        shownFor_ = Shown::ForMenuBar;
        menuSeen_ = false;
        restingSince_ = -1;
    }
    return menuBar_ > 0;
}

void FullScreenPage::relayout()
{
    if (panels_)
        layOutPanels();
    else
        putAside();
    placeColumn();
}

QRect FullScreenPage::textAreaInLayout() const
{
    // The text area is held by all four sides: it grows and shrinks with the window.
    return textArea_.adjusted(0, 0, doc_.Width() - window_.width(), doc_.Height() - window_.height());
}

void FullScreenPage::setPanels(bool shown)
{
    if (shown == panels_)
        return;
    panels_ = shown;
    if (!shown) {
        putAside();
        Menus::showMenuBarOver(doc_, false);
        menuBar_ = 0;
        // The keyboard goes back to the text when what held it went.
        if (!doc_.Focus())
            doc_.wpText->SetFocus();
        return;
    }
    layOutPanels();
    for (Control *c : aside_)
        c->setVisible(true);
    aside_.clear();
}

void FullScreenPage::putAside()
{
    // Every control shown but the text area; the toolbar may have shown an item again since.
    for (int i = 0; i < doc_.ControlCount(); ++i) {
        Control *c = doc_.ControlAt(i);
        if (c == doc_.wpText || !c->Visible())
            continue;
        c->setVisible(false);
        aside_.push_back(c);
    }
}

void FullScreenPage::layOutPanels()
{
    // The menu bar across the top, the panels below it as the window lays them out in that room;
    // the text area keeps its column.
    menuBar_ = Menus::showMenuBarOver(doc_, true);
    doc_.layOutControlsIn(QRect(0, menuBar_, doc_.Width(), doc_.Height() - menuBar_), doc_.wpText);
}

void FullScreenPage::placeColumn()
{
    const int width = std::min(columnWidth(), doc_.Width());
    doc_.wpText->setBounds((doc_.Width() - width) / 2, 0, width, doc_.Height());
}

bool FullScreenPage::overTheText(const QPoint &p) const
{
    const Control &text = *doc_.wpText;
    if (!QRect(text.Left(), text.Top(), text.Width(), text.Height()).contains(p) || p.y() < menuBar_)
        return false;
    for (int i = 0; i < doc_.ControlCount(); ++i) {
        const Control *c = doc_.ControlAt(i);
        if (c != &text && c->Visible() && QRect(c->Left(), c->Top(), c->Width(), c->Height()).contains(p))
            return false;
    }
    return true;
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
            shownFor_ = Shown::ForPointer;
            restingSince_ = -1;
        }
        return;
    }
    if (shownFor_ == Shown::ForMenuBar) {
        if (Menus::menuOpen()) {
            menuSeen_ = true;
            return;
        }
        // The bar chosen by Alt alone holds the keyboard until a menu opens or it lets go; a menu
        // closed (by Escape or a choice) lets the bar go, though Qt leaves the bar the keyboard.
        if (!menuSeen_ && Menus::menuBarInUse(doc_))
            return;
        if (atEdge) {
            shownFor_ = Shown::ForPointer;
            return;
        }
        setPanels(false);
        return;
    }
    // Shown for the pointer, the panels step aside again once it is back over the text, unless
    // a menu is open (it may hang over the text).
    if (shownFor_ == Shown::ForPointer && overTheText(p) && !Menus::menuOpen())
        setPanels(false);
}
