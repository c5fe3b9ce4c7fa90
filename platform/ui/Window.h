#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ControlArray.h"

#include "platform/core/Color.h"

#include <QList>
#include <QPoint>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Graphics;
class ImmediateLayer;
class Picture;
class QEventLoop;
class QMainWindow;
class QPainter;
class QWidget;
class WindowWidget;

enum class WindowKind {
    Document,        // titled, resizable, in the window list as a document
    MovableModal,    // the frame of the application's dialogs: titled, movable
    Modal,           // a dialog frame without a title bar
    FloatingPalette, // a tool window that floats above the document windows
    PlainBox,        // a frameless box
    Sheet,           // a dialog bound to a parent window; shown modally without one
};

// The window's settings, the first half of its layout. Sizes are those of the content area.
struct WindowSpec {
    QString Title;
    // Screen position of the content area; unset: the layer's default placement (centred on the
    // main screen's available area; a document window instead cascades from the frontmost shown
    // document window).
    std::optional<int> Left;
    std::optional<int> Top;
    int Width = 300;
    int Height = 300;
    int MinWidth = 64;
    int MinHeight = 64;
    int MaxWidth = 32000;
    int MaxHeight = 32000;
    WindowKind Kind = WindowKind::Document;
    bool Visible = true;   // shown as soon as it is made (after its Open events)
    bool Resizeable = true;
    bool CloseButton = true;
    bool MinimizeButton = true;
    std::optional<Color> BackColor;
    std::shared_ptr<Picture> Backdrop;
};

// One control of the layout, the second half. Left and Top are in window coordinates even for a
// control inside a group box or on a tab page. Parent is the containing control (made before it),
// PanelIndex the 0-based tab page of a TabPanel parent (-1: every page).
struct ControlSpec {
    QString Name;
    int Index = -1; // the element's index in a control array; -1: not an array element
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool LockLeft = false;
    bool LockTop = false;
    bool LockRight = false;
    bool LockBottom = false;
    Control *Parent = nullptr;
    int PanelIndex = -1;
    bool Visible = true;
    bool Enabled = true;
    QString HelpTag;
};

// The base of every window.
//
// A window class writes its layout in its constructor: first the settings with applyLayout(settings),
// then its controls in their fixed order with add<Class>(settings, constructor arguments...), each
// followed by its starting settings and its handler connections (ON_EVENT). The controls are
// owned by the window and live as long as it does; the class keeps non-owning pointers named as
// in the layout:
//
//     class FontSizeDialog : public Window {
//     public:
//         FontSizeDialog() {
//             applyLayout({.Title = "Font Size", .Width = 200, .Height = 120,
//                          .Kind = WindowKind::MovableModal, .Visible = false,
//                          .Resizeable = false});
//             sizeField = add<EditField>({.Name = "sizeField", .Left = 20, .Top = 20,
//                                         .Width = 60, .Height = 22});
//             OKButton = add<PushButton>({.Name = "OKButton", .Left = 110, .Top = 80,
//                                         .Width = 70, .Height = 20, .LockRight = true,
//                                         .LockBottom = true});
//             OKButton->setCaption("OK");
//             OKButton->setDefault(true);
//             ON_EVENT(OKButton, Action);
//         }
//         void OKButton_Action() { Close(); }
//         void Event_Open() override { ... }
//         EditField *sizeField = nullptr;
//         PushButton *OKButton = nullptr;
//     };
//
// Opening runs after the constructor: open() raises Event_Open of every control in layout order,
// then the window's Event_Open, then shows the window when its layout says Visible. newWindow<T>()
// makes a window and opens it, as an accessor should; Show and ShowModal open a window that was
// not opened yet.
//
// Ownership: a window made with newWindow<T>() belongs to the layer and is deleted after it closes
// (once control is back in the event loop); hold it through WindowRef, which turns null then. A
// window made otherwise (on the stack, in a unique_ptr) belongs to its maker; closing it hides it
// and takes it out of the window list.
//
// Designated initialisers must name the fields of WindowSpec and ControlSpec in their declared
// order. The layout's settings come first: controls anchor to the content size they were added at.
class Window {
public:
    Window();
    virtual ~Window();

    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // Raises the Open events once (see the class comment) and shows the window when its layout
    // says Visible. Further calls do nothing.
    void open();
    bool isOpened() const { return opened_; }
    // Whether Close has run (or the window was closed by the user).
    bool isClosed() const { return closed_; }

    QString Title() const;
    void setTitle(const QString &title);
    // The content area: its position on the screen and its size.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int x);
    void setTop(int y);
    void setWidth(int w);
    void setHeight(int h);
    void setBounds(int left, int top, int width, int height);
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void setMinWidth(int w);
    void setMinHeight(int h);
    void setMaxWidth(int w);
    void setMaxHeight(int h);
    WindowKind Kind() const { return kind_; }
    // Whether the floating palettes stand above this window when it is in front: document windows
    // carry them, a window to read beside the work (the help) sets this off and comes to the front
    // over them like any other window.
    bool CarriesPalettes() const { return kind_ == WindowKind::Document && carriesPalettes_; }
    void setCarriesPalettes(bool on) { carriesPalettes_ = on; }
    // The height at the top of the content area (a toolbar) that a palette placed on the screen
    // keeps clear of, as it does the window's title and menu bars.
    int PaletteClearHeight() const { return paletteClearHeight_; }
    void setPaletteClearHeight(int height) { paletteClearHeight_ = std::max(0, height); }
    bool Resizeable() const { return resizeable_; }
    // The desktop's full-screen state: the content area fills the screen the window stands on,
    // without its frame or its menu bar (Menus::showMenuBarOver brings the bar back over the
    // content). Leaving it gives back a maximised window maximised and a normal one where and as
    // large as it stood. The window system may take it away (a key of the window manager's):
    // FullScreen() then says so, and the window is resized as for any other change.
    bool FullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);
    // Lays the controls out as they stand in a content area of area's size, moved to area's top
    // left, the content area itself untouched: panels shown over the content. `except` (and the
    // controls inside it) keeps its place. The next resize lays them out in the content area.
    void layOutControlsIn(const QRect &area, const Control *except = nullptr);
    // Whether the window's maker gave it a position (its layout, or a setter since); otherwise it
    // stands where the layer's default placement put it.
    bool Placed() const { return placed_; }

    bool Visible() const;
    void setVisible(bool b);
    void Show();
    void Hide();
    // Asks Event_CancelClose(false); unless it refuses, raises the Close events (the window's,
    // then its controls'), takes the window out of the list and hides it. Returns whether the
    // window closed.
    bool Close();
    // Shows the window modal to the application and returns when it has closed (a nested event
    // loop). The testing hook (ModalHook) is asked first; when it deals with the window, returns
    // at once.
    void ShowModal();
    // Modal to parent only (a sheet in the framework's terms).
    void ShowModalWithin(Window &parent);
    // While true the window, when shown, takes the input of every other window of the application
    // as a modal one does, but runs no event loop of its own: for a progress window in front of
    // work that lets events run. False gives the other windows their input back.
    void setBlocksOtherWindows(bool block);
    // Brings the window to the front and gives it the focus (a floating palette too, which Show
    // leaves without it).
    void Activate();

    // Redraws the whole content area now (controls included).
    void Refresh(bool eraseBackground = true);
    // Redraws a rectangle of the content area now.
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground = true);
    // A context that draws on the content area at once, outside Paint and over the controls
    // (a splitter's guide line). What it draws stays until a Refresh or RefreshRect of that part
    // of the window. nullptr while the window is not shown.
    std::unique_ptr<::Graphics> ImmediateGraphics();

    // The window's modified mark (a dot in the close box, an asterisk in the title on Linux).
    bool Modified() const;
    void setModified(bool b);

    std::shared_ptr<Picture> Backdrop() const { return backdrop_; }
    void setBackdrop(std::shared_ptr<Picture> picture);
    std::optional<Color> BackColor() const { return backColor_; }
    void setBackColor(std::optional<Color> c);

    // The control registry, in layout order. Names compare exactly.
    int ControlCount() const { return int(controls_.size()); }
    // 0-based; nullptr outside the range.
    ::Control *ControlAt(int i) const;
    // The control of that name (index -1) or the array element of that name and index; nullptr
    // when none.
    ::Control *FindControl(const QString &name, int index = -1) const;
    template <class T> T *Find(const QString &name, int index = -1) const
    {
        return dynamic_cast<T *>(FindControl(name, index));
    }
    // The control that has the keyboard focus, or nullptr.
    ::Control *Focus() const;

    // Events.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    // True keeps the window open. appQuitting is true when the application is quitting.
    virtual bool Event_CancelClose(bool appQuitting) { return false; }
    virtual void Event_Resized() {}
    virtual void Event_Moved() {}
    // A press on the content area outside any control; content coordinates. True takes it: the
    // drag and release raise MouseDrag and MouseUp.
    virtual bool Event_MouseDown(int x, int y) { return false; }
    virtual void Event_MouseDrag(int x, int y) {}
    virtual void Event_MouseUp(int x, int y) {}
    virtual void Event_MouseMove(int x, int y) {}
    // A key no control consumed. The order: the focused control's Event_KeyDown, the control's
    // own handling, then this; when this returns false as well, Return and Enter press the
    // Default button and Escape and Command-period the Cancel button, and close a floating
    // palette that has none. True consumes the key.
    virtual bool Event_KeyDown(const QString &key) { return false; }
    // A key of the menu bar (Alt with a menu's letter, Alt pressed and released alone, F10)
    // pressed while the window is full screen and its menu bar hidden. True when the window has
    // brought the bar over its content (Menus::showMenuBarOver): the key then goes to that bar as
    // to the window's own.
    virtual bool Event_MenuBarWanted() { return false; }
    virtual void Event_EnableMenuItems() {}
    // Drawing on the content area's background, after the erase and the backdrop, below the
    // controls.
    virtual void Event_Paint(Graphics &g) {}

    // Platform-internal: the top-level widget (a QMainWindow, so a menu bar can be set on it),
    // and the widget of the content area that holds the controls.
    QWidget *qtWidget() const;
    QMainWindow *qtMainWindow() const;
    QWidget *contentWidget() const;
    // Expires when the window is deleted (WindowRef).
    std::weak_ptr<int> lifetime() const { return lifetime_; }

protected:
    // The window's settings; call first in the constructor.
    void applyLayout(const WindowSpec &settings);

    // Makes a control of class T (constructed with args), adds it under the settings' name and index,
    // gives it the settings' geometry, locks and settings and returns it. Its Open event runs when the
    // window opens (or at once when the window is already open).
    template <class T, class... Args> T *add(const ControlSpec &settings, Args &&...args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = control.get();
        addControl(std::move(control), settings);
        return raw;
    }
    // The same for a member of a control array: settings.Index is its index, and the array finds it.
    template <class T, class... Args>
    T *add(ControlArray<T> &array, const ControlSpec &settings, Args &&...args)
    {
        T *member = add<T>(settings, std::forward<Args>(args)...);
        array.set(settings.Index, member);
        return member;
    }
    void addControl(std::unique_ptr<::Control> control, const ControlSpec &settings);

private:
    friend class WindowWidget;
    friend class ContentWidget;
    friend class ::Control;
    friend class Application;
    template <class T, class... Args> friend T *newWindow(Args &&...args);
    template <class T, class... Args> friend T *newHiddenWindow(Args &&...args);

    void relayout();
    // Sets the Tab order of the controls to their visual order.
    void orderTabStops();
    // Return/Enter press the Default button, Escape/Command-period the Cancel button (in a dialog
    // without one, its "Cancel" or "Close" button).
    bool pressRoleButton(bool defaultButton);
    bool closeFor(bool appQuitting);
    void finishClose();
    void scheduleDelete();
    void applyFlags();
    void applyConstraints();
    void applyGeometry();
    void resizeContent(int w, int h);
    // Raises the minimum width to what the title needs in the window manager's title bar.
    void fitTitle();
    void placeDefault();
    // activate: give the window the keyboard (a palette otherwise leaves it where it was).
    void showWindow(bool activate = false);
    // The frontmost shown window that carries the palettes; nullptr when none shows.
    static QWidget *paletteOwner();
    void runModal(Window *parent);
    int menuBarHeight() const;
    void qtResized(const QSize &size);
    void qtMoved();
    void qtActivated(bool active);
    void qtStateChanged();
    void paintContent(QPainter &painter, const QRect &rect);

    WindowWidget *widget() const;
    WindowWidget *widget_ = nullptr;
    QPointer<QObject> widgetGuard_;
    QPointer<ImmediateLayer> immediate_; // made on first use, owned by the content widget
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    QWidget *content_ = nullptr;
    QString title_;
    QSize size_ {300, 300};
    QPoint position_; // of the content area on the screen
    bool settingGeometry_ = false;
    int appliedBar_ = 0; // the menu bar height the geometry was last set for
    std::vector<std::unique_ptr<::Control>> controls_;
    WindowKind kind_ = WindowKind::Document;
    bool startVisible_ = true;
    bool resizeable_ = true;
    bool closeButton_ = true;
    bool minimizeButton_ = true;
    bool placed_ = false;
    bool fullScreen_ = false;
    bool carriesPalettes_ = true;
    int paletteClearHeight_ = 0;
    QRect normalBounds_; // the content area's place and size before the full-screen state
    int minWidth_ = 64;
    int minHeight_ = 64;
    int maxWidth_ = 32000;
    int maxHeight_ = 32000;
    std::optional<Color> backColor_;
    std::shared_ptr<Picture> backdrop_;
    bool opened_ = false;
    bool closed_ = false;
    bool closing_ = false;
    bool ownedByLayer_ = false;
    // Runs of ShowModal under way on this window; its deletion waits until the last one returns.
    int modalRuns_ = 0;
    bool deleteWhenModalEnds_ = false;
    bool mouseTaken_ = false;
    QEventLoop *modalLoop_ = nullptr;
};

// Makes a window of class T, opens it (see Window) and returns it. The layer owns it.
template <class T, class... Args> T *newWindow(Args &&...args)
{
    T *w = new T(std::forward<Args>(args)...);
    w->ownedByLayer_ = true;
    w->open();
    return w;
}

// The same for a window its maker fills in before showing it, whatever its layout says: it opens
// hidden. Shown and hidden at once instead, it would be mapped and withdrawn again while the window
// manager frames it, which can leave it unmapped for good when shown afterwards.
template <class T, class... Args> T *newHiddenWindow(Args &&...args)
{
    T *w = new T(std::forward<Args>(args)...);
    w->ownedByLayer_ = true;
    w->startVisible_ = false;
    w->open();
    return w;
}

// A non-owning reference to a window that turns null when the window is deleted.
template <class T> class WindowRef {
public:
    WindowRef() = default;
    WindowRef(T *w) : window_(w), lifetime_(w ? w->lifetime() : std::weak_ptr<int>()) {}
    T *get() const { return lifetime_.expired() ? nullptr : window_; }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Open: made, not closed, not deleted.
    bool isOpen() const { return get() && !get()->isClosed(); }

private:
    T *window_ = nullptr;
    std::weak_ptr<int> lifetime_;
};
