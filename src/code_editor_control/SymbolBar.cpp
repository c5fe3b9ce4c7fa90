/*
 * Paints the bar and turns a press on its symbol area into a popup menu of the document's symbols.
 * Painting measures the two widths that the press test and the menu position use, so both follow
 * what was last drawn. The setters store a value and repaint at once. The current symbol supplies
 * only the icon; the name drawn beside it comes from the separate text member.
 */
#include "src/code_editor_control/SymbolBar.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

#include <algorithm>
#include <vector>

namespace {

const Color kTextColour(68, 68, 68);
const Color kSeparatorColour(204, 204, 204);
const Color kFrameColour(136, 136, 136);

// Centres the text roughly by its ascent: height 22 and ascent 10 give a baseline of 15.
int baselineOf(const Graphics &g, int height) { return int((height + g.TextAscent()) / 2.0 - 1); }

} // namespace

SimpleEditFieldControls::SimpleEditFieldControls() = default;

void SimpleEditFieldControls::setTextSelectionInfo(const QString &info)
{
    mTextselectioninfo = info;
    repaintNow();
}

void SimpleEditFieldControls::setCurrentSymbol(std::optional<DocumentSymbol> symbol)
{
    mCurrentsymbol = std::move(symbol);
    repaintNow();
}

void SimpleEditFieldControls::repaintNow() { RefreshRect(0, 0, Width(), Height()); }

void SimpleEditFieldControls::repaint(Graphics &g)
{
    const int w = g.Width();
    const int h = g.Height();
    // Without the resource the background is skipped and the rest is still drawn.
    if (const auto back = Picture::fromResource(QStringLiteral("plasticBack")))
        g.DrawPicture(back, 0, 0, w, h, 0, 0, back->Width(), back->Height());
    g.setTextFont(QStringLiteral("System"));
    g.setTextSize(10);
    g.setForeColor(kTextColour);
    const int baseline = baselineOf(g, h);
    g.DrawString(mTextselectioninfo, 5, baseline);
    SelectionInfoWidth = int(g.StringWidth(mTextselectioninfo) + 10);
    // The symbol area covers what it shows: 5 pixels, the icon and 4 more, the text, 5 pixels.
    int textX = SelectionInfoWidth + 5;
    if (mCurrentsymbol) {
        // The icon is used without a null test, so an override of ImageForSymbol must return a
        // picture.
        const std::shared_ptr<Picture> icon = ImageForSymbol(mCurrentsymbol->Type);
        g.DrawPicture(icon, SelectionInfoWidth + 5, int((h - icon->Height()) / 2.0));
        textX += icon->Width() + 4;
    }
    g.setForeColor(kTextColour);
    g.DrawString(text, textX, baseline);
    // With SelectionInfoWidth 40, an 11 pixel icon and text 60 wide, textX is 60 and the area is
    // 60 + 60 + 5 - 40 = 85 wide.
    SymbolsWidth = textX + int(g.StringWidth(text)) + 5 - SelectionInfoWidth;
    g.setForeColor(kSeparatorColour);
    g.DrawLine(SelectionInfoWidth, 0, SelectionInfoWidth, h);
    g.DrawLine(SelectionInfoWidth + SymbolsWidth, 0, SelectionInfoWidth + SymbolsWidth, h);
    g.setForeColor(kFrameColour);
    // Starting at -1 and 2 taller than the bar, the frame has its top and bottom edges outside, so
    // only the sides show.
    g.DrawRect(0, -1, w, h + 2);
    const QString version = QStringLiteral("1.6");
    g.DrawString(version, int(w - g.StringWidth(version) - 2), baseline);
}

std::shared_ptr<Picture> SimpleEditFieldControls::ImageForSymbol(const QString &type)
{
    auto picture = std::make_shared<Picture>(11, 11, 16);
    Graphics &g = *picture->Graphics();
    if (type.compare(QLatin1String("class"), Qt::CaseInsensitive) == 0)
        g.setForeColor(Color(147, 147, 192));
    else if (type.compare(QLatin1String("method"), Qt::CaseInsensitive) == 0)
        g.setForeColor(Color(130, 163, 213));
    else
        g.setForeColor(Color(136, 136, 136));
    g.FillRect(0, 0, 11, 11);
    g.setForeColor(Color(255, 255, 255));
    g.setTextFont(QStringLiteral("arial"));
    g.setTextSize(10);
    // An empty type gives an empty letter and leaves a plain grey square.
    const QString letter = type.left(1);
    g.DrawString(letter, int((11 - g.StringWidth(letter)) / 2), int((11 + g.TextAscent()) / 2.0 - 1));
    return picture;
}

bool SimpleEditFieldControls::Event_MouseDown(int x, int y)
{
    (void)y;
    // Both separator positions count as inside. Elsewhere the press is reported as not taken.
    if (x < SelectionInfoWidth || x > SelectionInfoWidth + SymbolsWidth)
        return false;
    return showSymbolMenu();
}

bool SimpleEditFieldControls::showSymbolMenu()
{
    if (!GetSymbols)
        return false;
    // The host is asked at every press, so the menu shows the symbols as they are now; no table or
    // an empty one leaves the press untaken.
    const auto table = GetSymbols();
    if (!table || table->Count() == 0)
        return false;
    std::vector<DocumentSymbol> symbols;
    for (int i = 0; i < table->Count(); ++i)
        symbols.push_back(table->Value(i));
    // Symbols sharing an offset keep the table's order.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const DocumentSymbol &a, const DocumentSymbol &b) { return a.Offset < b.Offset; });
    auto menu = std::make_shared<MenuItem>();
    for (size_t i = 0; i < symbols.size(); ++i) {
        const DocumentSymbol &s = symbols[i];
        const bool method = s.Type.compare(QLatin1String("Method"), Qt::CaseInsensitive) == 0;
        auto row = std::make_shared<MenuItem>(method ? QStringLiteral("    ") + s.Name : s.Name);
        // The tag is the row's index in the sorted list, by which the choice is mapped back below;
        // the row's own text may carry an indent and could not serve as the name.
        row->setTag(int(i));
        row->setChecked(s.Name == text);
        row->setIcon(ImageForSymbol(s.Type));
        menu->Append(row);
    }
    // Control positions are in the window's content coordinates, containers included.
    int x = Left() + SelectionInfoWidth;
    int y = Top();
    if (const ::Window *w = Window()) {
        x += w->Left();
        y += w->Top();
    }
    if (const std::shared_ptr<MenuItem> chosen = menu->PopUp(x, y)) {
        const DocumentSymbol symbol = symbols[size_t(chosen->Tag().toInt())];
        // Set before the callback, so a host that reads currentSymbol from SymbolSelected finds
        // the new choice.
        setCurrentSymbol(symbol);
        if (SymbolSelected)
            SymbolSelected(symbol);
    }
    return true;
}
