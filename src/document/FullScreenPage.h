#pragma once

#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class Control;
class Timer;
class docWindow;

// The page of a document window in the full-screen state: the text area stands alone in a
// centred column as high as the window, gFullScreenColumns characters (40 to 120) of the shown
// text's body wide; every other control (the toolbar, the section list and its buttons, the
// divider, the info line) steps aside, and the window's menu bar hides. The panels and the menu
// bar come back over the text, the column staying where it stands, while the pointer rests at
// the left, top or bottom edge of the screen (until it goes back over the text), while
// showPanels(true) holds them, or while the menu bar is in use from a key of its own (Alt with a
// menu's letter, Alt alone, F10: see showMenuBarForKeys): the menu bar across the top, the panels
// where the window lays them out in the room below it.
//
// The page lives while the window is full screen. Making it puts the panels aside and the text
// area in the column; destroying it gives every control back its own place and visibility.
class FullScreenPage {
public:
    // The pointer counts as at an edge within this many pixels of it, and rests there after
    // kRestTicks.
    static constexpr int kEdge = 3;
    static constexpr int kRestTicks = 15;

    explicit FullScreenPage(docWindow &doc);
    ~FullScreenPage();
    FullScreenPage(const FullScreenPage &) = delete;
    FullScreenPage &operator=(const FullScreenPage &) = delete;

    bool panelsShown() const { return panels_; }
    // The panels shown (or put aside) by key: they stay so until asked again.
    void showPanels(bool shown);
    // The panels and the menu bar shown for a key of the bar, which the bar then takes: they stay
    // while the bar is in use (a menu open, or the bar holding the keyboard), and step aside when
    // the menu closes or the bar lets the keyboard go, unless the pointer is at an edge then.
    // Returns whether the bar shows.
    bool showMenuBarForKeys();
    // The column and the panels again after the window changed size (the window's own layout
    // ran first) or the text area another section's text.
    void relayout();
    // The column's width in pixels: the preferred number of characters of the text's body (the
    // font and size most of it is in), with the text area's frame.
    int columnWidth() const;

private:
    void setPanels(bool shown);
    void putAside();
    void layOutPanels();
    void placeColumn();
    // Where the text area stands in the window's own layout at its present size.
    QRect textAreaInLayout() const;
    // Whether the point (content coordinates) lies on the text and on no panel over it.
    bool overTheText(const QPoint &p) const;
    void watchPointer();

    docWindow &doc_;
    std::vector<Control *> aside_; // the controls put aside while the panels are, each shown before
    QRect textArea_;  // the text area in the window's own layout ...
    QSize window_;    // ... at this content size
    int menuBar_ = 0; // the height of the menu bar over the content while the panels show
    bool panels_ = false;
    // Why the panels show: asked for by key (showPanels), for the pointer, for the menu bar's keys.
    enum class Shown { Asked, ForPointer, ForMenuBar };
    Shown shownFor_ = Shown::Asked;
    bool menuSeen_ = false; // a menu opened since the bar came for its keys
    qint64 restingSince_ = -1; // ticks; -1 while the pointer is at no edge
    std::unique_ptr<Timer> watch_;
};
