#pragma once

#include "src/code_editor_engine/syntax/DocumentSymbol.h"

#include "platform/core/Dictionary.h"
#include "platform/ui/Canvas.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Graphics;
class Picture;

// The strip a host puts beside a code editor field: the selection text at the left, the icon and
// name of the symbol at the caret, "1.6" at the right end. A press on the symbol area pops up the
// document's symbols in text order. The bar never touches a field: it asks its host for the
// symbols (GetSymbols) and reports a choice (SymbolSelected).
class SimpleEditFieldControls : public Canvas {
public:
    SimpleEditFieldControls();

    QString TextSelectionInfo() const { return mTextselectioninfo; }
    void setTextSelectionInfo(const QString &info);
    const std::optional<DocumentSymbol> &currentSymbol() const { return mCurrentsymbol; }
    void setCurrentSymbol(std::optional<DocumentSymbol> symbol);

    // Drawn after the current symbol's icon; the menu row of that name is checked.
    QString text;

    // x where the symbol area starts, from the last paint.
    int SelectionInfoWidth = 0;
    // The symbol area's width, measured afresh at each paint from what it shows.
    int SymbolsWidth = 0;

    std::function<void(const DocumentSymbol &symbol)> SymbolSelected;
    std::function<std::optional<Dictionary<QString, DocumentSymbol>>()> GetSymbols;

    virtual void repaint(Graphics &g);
    // True when the press was taken: a menu was shown, whether a row was chosen or not.
    virtual bool showSymbolMenu();
    // An 11 by 11 square in the type's colour with the type's first letter; new on every call.
    virtual std::shared_ptr<Picture> ImageForSymbol(const QString &type);

    void Event_Paint(Graphics &g) override { repaint(g); }
    bool Event_MouseDown(int x, int y) override;

private:
    // Paints the whole bar now, outside a paint event.
    void repaintNow();

    QString mTextselectioninfo = QStringLiteral("1:0");
    std::optional<DocumentSymbol> mCurrentsymbol;
};
