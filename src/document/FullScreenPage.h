#pragma once

#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class Control;
class Timer;
class docWindow;

// The page of a document window in the full-screen state: the text area stands alone in a
// centred column, gFullScreenColumns characters (40 to 120) of the default font wide and as
// high as the window; every other control (the toolbar, the section list and its buttons, the
// divider, the info line) steps aside. The panels come back as the window lays them out at its
// full size while the pointer rests at the left, top or bottom edge of the content area (until
// it goes back over the text), or while showPanels(true) holds them.
//
// The page lives while the window is full screen. Making it hides the panels and puts the text
// area in the column; destroying it gives every control back its own place and visibility.
class FullScreenPage {
public:
    // The pointer counts as at an edge within this many pixels of it, and rests there after
    // kRestTicks.
    static constexpr int kEdge = 3;
    static constexpr int kRestTicks = 15;
    // Room the text area takes beside its characters: its frame, margins and scroll bar.
    static constexpr int kTextFrame = 28;

    explicit FullScreenPage(docWindow &doc);
    ~FullScreenPage();
    FullScreenPage(const FullScreenPage &) = delete;
    FullScreenPage &operator=(const FullScreenPage &) = delete;

    bool panelsShown() const { return panels_; }
    // The panels shown (or put aside) by key: they stay so until asked again.
    void showPanels(bool shown);
    // The column again after the window changed size (the window's own layout ran first).
    void relayout();
    // The column's width in pixels for the preference: characters of the default font.
    static int columnWidth();

private:
    void setPanels(bool shown);
    void placeColumn();
    // Where the text area stands in the window's own layout at its present size.
    QRect textAreaInLayout() const;
    void watchPointer();

    docWindow &doc_;
    std::vector<Control *> aside_; // the controls put aside while the panels are, each shown before
    QRect textArea_;  // the text area in the window's own layout ...
    QSize window_;    // ... at this content size
    bool panels_ = false;
    bool byPointer_ = false;
    qint64 restingSince_ = -1; // ticks; -1 while the pointer is at no edge
    std::unique_ptr<Timer> watch_;
};
