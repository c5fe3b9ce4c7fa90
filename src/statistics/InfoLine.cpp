// The info line's status: the selection's style and the character and word counts of the
// section shown, redrawn on request and after a pause in typing.

#include "src/statistics/Statistics.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "src/shared/ColorList.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Ticks.h"
#include "platform/graphics/FontTable.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Zero is written "0", so a count never stands as an empty place ("Words: 84 (0)").
QString count(int n)
{
    return n == 0 ? QStringLiteral("0") : Format(n, QStringLiteral("#,###,###"));
}

} // namespace

namespace Statistics {

QString styleSummary(const SelectionStyle &style)
{
    // The family that is drawn, not the name asked for ("DejaVu Sans Mono" for "Monaco").
    QString s = style.font.isEmpty() ? QStringLiteral("Mixed fonts, ") : FontTable::family(style.font) + QStringLiteral(", ");
    s += style.size < 0 ? QStringLiteral("Mixed sizes") : QString::number(style.size) + QStringLiteral(" pt");
    if (style.bold)
        s += QStringLiteral(", Bold");
    if (style.italic)
        s += QStringLiteral(", Italic");
    if (style.underline)
        s += QStringLiteral(", Underline");
    s += QStringLiteral(", ") + style.colorName;
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

QString countsInfo(QStringView whole, QStringView selected)
{
    // The statistics window's counts, so the two never disagree; one pass gives both figures.
    return countsInfo(countCharactersAndWords(whole), selected);
}

bool keptCountsWithin(const ChunkedText &text, int budget, TextCounts &counts)
{
    // The info lines of a few windows, the one in front first.
    static std::vector<TextCounter> counters(4);
    auto it = std::find_if(counters.begin(), counters.end(),
                           [&](const TextCounter &c) { return c.serial() == text.serial(); });
    if (it == counters.end())
        it = counters.end() - 1;
    std::rotate(counters.begin(), it, it + 1);
    return counters.front().countsWithin(text, budget, counts);
}

TextCounts keptCounts(const ChunkedText &text)
{
    TextCounts counts;
    keptCountsWithin(text, std::numeric_limits<int>::max(), counts);
    return counts;
}

QString countsInfo(const TextCounts &all, QStringView selected)
{
    const TextCounts part = selected.isEmpty() ? TextCounts() : countCharactersAndWords(selected);
    // The whole text's characters as they stand, which the statistics window gives the section;
    // a selection's trimmed, as its Selection row has them.
    QString s = QStringLiteral("     Chars: ") + count(all.allChars);
    if (!selected.isEmpty())
        s += QStringLiteral(" (") + count(part.chars) + QStringLiteral(")");
    s += QStringLiteral("  Words: ") + count(all.words);
    if (!selected.isEmpty())
        s += QStringLiteral(" (") + count(part.words) + QStringLiteral(")");
    return s;
}

SelectionStyle selectionStyle(const docWindow &doc)
{
    const EFSpellingClass &text = *doc.wpText;
    SelectionStyle style;
    style.font = text.SelTextFont();
    style.size = text.SelTextSize();
    style.bold = text.SelBold();
    style.italic = text.SelItalic();
    style.underline = text.SelUnderline();
    style.colorName = GlobalsModule::returnColorName(text.SelTextColor());
    return style;
}

namespace {

// The status, its count made at once, or (slice) the next slice of a count that goes on.
void drawStatus(docWindow &doc, bool slice);

// The windows whose count goes on from the event loop.
std::vector<WindowRef<docWindow>> &waiting()
{
    static std::vector<WindowRef<docWindow>> windows;
    return windows;
}

bool countGoesOn(const docWindow &doc)
{
    return std::any_of(waiting().begin(), waiting().end(), [&](const WindowRef<docWindow> &w) { return w.get() == &doc; });
}

// The count of the window goes on from the event loop, a slice at each turn, until it is done.
void countOnLater(docWindow &doc)
{
    if (countGoesOn(doc))
        return;
    waiting().push_back(WindowRef<docWindow>(&doc));
    if (waiting().size() > 1)
        return;
    runFromEventLoop(
        [] {
            for (const WindowRef<docWindow> &w : std::exchange(waiting(), {})) {
                if (w.isOpen())
                    drawStatus(*w.get(), true);
            }
        },
        kPauseBetweenSlicesMs);
}

void drawStatus(docWindow &doc, bool slice)
{
    using namespace GlobalsModule;
    if (doc.topicsList->ListIndex() < 0)
        return;
    // Checked before the style is read: a status that is not drawn needs no summary.
    if (!gInfoDisplay || !doc.OkayToDrawInfo)
        return;
    // The slices of a long count read no style until the count is done (the style of a caret in
    // a long paragraph costs a look at its formats); while they go on, the status waits for them
    // (edits made meanwhile are counted with them).
    if (!slice && countGoesOn(doc))
        return;
    TextCounts counts;
    bool counted = false;
    if (slice) {
        const ChunkedText text = doc.wpText->TextPieces();
        const auto start = std::chrono::steady_clock::now();
        do
            counted = keptCountsWithin(text, kCountedInSlice, counts);
        while (!counted && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kSliceMs));
    } else {
        counted = keptCountsWithin(doc.wpText->TextPieces(), kCountedAtOnce, counts);
    }
    if (!counted && slice) {
        countOnLater(doc);
        return;
    }
    const QString summary = gDisplayStyleinfo ? styleSummary(selectionStyle(doc)) : QString();
    if (!counted) {
        // A long text shows before it is counted: its counts follow.
        doc.bufferedInfo.clear();
        doc.drawInfo(summary);
        countOnLater(doc);
        return;
    }
    const QString selected = doc.wpText->SelLength() > 0 ? doc.wpText->SelText() : QString();
    doc.bufferedInfo = countsInfo(counts, selected);
    doc.drawInfo(summary + doc.bufferedInfo);
    doc.OkayToDrawInfo = false;
    doc.wpText->changed = false;
}

} // namespace

void updateStats(docWindow &doc)
{
    drawStatus(doc, false);
}


void WindowEvents::statsTimer_Action(docWindow &doc)
{
    if (Ticks() - qint64(doc.typingTime) > Statistics::kTypingPause && doc.wpText->changed) {
        doc.OkayToDrawInfo = true;
        Statistics::updateStats(doc);
    }
}


bool WindowEvents::infoDisplay_MouseDown(docWindow &doc, int /*x*/, int /*y*/)
{
    if (Keyboard::AsyncOptionClick()) {
        if (ApplicationServices *application = ApplicationServices::current())
            application->showHelp(false);
        return false;
    }
    doc.OkayToDrawInfo = true;
    Statistics::updateStats(doc);
    return false;
}

} // namespace Statistics
