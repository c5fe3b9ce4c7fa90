// The application's windows on a real X server (Xvfb) with a window manager (openbox), at scale 1
// and 2: this test executable started again on the xcb platform as the child that opens them,
// xdotool as the user. What the screen shows is read back from the X server (the root window), not
// from the widgets; what the windows ask of the window manager is read from their X properties.

#include "AppShellTestSupport.h"

#include "tests/support/RealWindowRun.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr const char *kChildVariable = "ORVELLA_DESKTOP_WINDOWS_CHILD";
// Where the child started by the screenshot tool writes the Statistics window's place.
constexpr const char *kPlaceFileVariable = "ORVELLA_DESKTOP_PLACE_FILE";

using RealWindowRun::pump;
using RealWindowRun::xdotool;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

xcb_atom_t atom(const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit items, whatever its type; empty when the window has none.
QList<quint32> property(xcb_window_t window, const char *name)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr),
        &free);
    QList<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto *items = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        values.append(items[i]);
    return values;
}

xcb_window_t xWindow(const QWidget &w) { return xcb_window_t(w.winId()); }
xcb_window_t xWindow(const Window &w) { return xWindow(*w.qtWidget()); }

// The share of the picture in other than black.
double litShare(const QImage &image)
{
    if (image.isNull())
        return 0;
    qint64 lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 24)
                ++lit;
    return double(lit) / (qint64(image.width()) * image.height());
}

// The share of the rectangle (screen coordinates) that the screen shows in other than black.
double litShare(const QRect &area)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return litShare(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage());
}

// The share lit once the window has painted: a busy machine may take a moment over it.
double litShareOnceDrawn(const QRect &area)
{
    double share = 0;
    for (int i = 0; i < 30 && (share = litShare(area)) <= 0.5; ++i)
        pump(100);
    return share;
}

// A point in the layer's coordinates as the X server counts them (xdotool's), at any scale.
QPoint inDevicePixels(const QPoint &p)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    return QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio));
}

QRect contentOnScreen(const Window &w)
{
    const QWidget *content = w.contentWidget();
    return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
}

bool waitUntilShown(const QWidget &w)
{
    for (int i = 0; i < 100; ++i) {
        const QWindow *handle = w.windowHandle();
        if (handle && handle->isExposed()) {
            pump(700); // the window manager's frame and the first paint settle
            return true;
        }
        pump(50);
    }
    return false;
}

bool waitUntilShown(const Window &w) { return waitUntilShown(*w.qtWidget()); }

Window *shownWindow(const QString &title)
{
    for (Window *w : WindowList::all())
        if (w->Visible() && !w->isClosed() && w->Title() == title)
            return w;
    return nullptr;
}

QString scaleNote() { return QStringLiteral(" at scale ") + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")); }

// The stylesheet palette and the Scripts palette once both show on the screen; nullptr for one that
// does not.
std::pair<Window *, Window *> bothPalettesShown()
{
    Window *styles = nullptr;
    Window *scripts = nullptr;
    for (int i = 0; i < 60 && !(styles && scripts); ++i) {
        styles = shownWindow(QStringLiteral("Stylesheet Palette"));
        scripts = shownWindow(QStringLiteral("Scripts"));
        if (!(styles && scripts))
            pump(50);
    }
    if (!styles || !scripts || !waitUntilShown(*styles) || !waitUntilShown(*scripts))
        return {nullptr, nullptr};
    return {styles, scripts};
}

// What the window asks of the window manager: no minimise or maximise (the Motif hints' functions
// and decorations), the fixed size of one that is not resizable, and what the window manager then
// allows it.
void expectNoMinimiseOrMaximise(const QWidget &w, const QString &name)
{
    const QList<quint32> motif = property(xWindow(w), "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3) << name.toStdString() << " carries no Motif hints";
    constexpr quint32 kFunctions = 1, kDecorations = 2, kFuncAll = 1, kFuncMinimise = 8, kFuncMaximise = 16;
    constexpr quint32 kDecorAll = 1, kDecorMinimise = 32, kDecorMaximise = 64;
    EXPECT_TRUE(motif[0] & (kFunctions | kDecorations)) << name.toStdString();
    if (motif[0] & kFunctions) {
        EXPECT_EQ(motif[1] & (kFuncAll | kFuncMinimise | kFuncMaximise), 0u) << name.toStdString();
    }
    if (motif[0] & kDecorations) {
        EXPECT_EQ(motif[2] & (kDecorAll | kDecorMinimise | kDecorMaximise), 0u) << name.toStdString();
    }
    if (w.minimumSize() != w.maximumSize())
        return;
    const QList<quint32> normal = property(xWindow(w), "WM_NORMAL_HINTS");
    ASSERT_GE(normal.size(), 9) << name.toStdString();
    constexpr quint32 kMinSize = 16, kMaxSize = 32;
    EXPECT_EQ(normal[0] & (kMinSize | kMaxSize), kMinSize | kMaxSize) << name.toStdString();
    EXPECT_EQ(normal[5], normal[7]) << name.toStdString() << ": minimum and maximum width differ";
    EXPECT_EQ(normal[6], normal[8]) << name.toStdString() << ": minimum and maximum height differ";
    const QList<quint32> allowed = property(xWindow(w), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_FALSE(allowed.contains(atom("_NET_WM_ACTION_MAXIMIZE_HORZ")) || allowed.contains(atom("_NET_WM_ACTION_MAXIMIZE_VERT")))
        << "the window manager lets " << name.toStdString() << " be maximised";
}

// The client windows the window manager manages, bottom to top.
QList<quint32> stacking() { return property(rootWindow(), "_NET_CLIENT_LIST_STACKING"); }

// The ink the window manager draws in the window's title bar (its title, icon and buttons): the
// pixels that stand apart from the bar's own shade in their row.
int titleBarInk(const QWidget &w)
{
    const QRect frame = w.frameGeometry();
    const int bar = w.mapToGlobal(QPoint(0, 0)).y() - frame.top();
    if (bar <= 2)
        return 0;
    const QImage strip = QGuiApplication::primaryScreen()->grabWindow(0, frame.x() + 2, frame.y() + 1, frame.width() - 4, bar - 2).toImage();
    int ink = 0;
    for (int y = 0; y < strip.height(); ++y) {
        QHash<int, int> shades;
        for (int x = 0; x < strip.width(); ++x)
            ++shades[qGray(strip.pixel(x, y))];
        int background = 0;
        for (auto it = shades.cbegin(); it != shades.cend(); ++it)
            if (it.value() > shades.value(background))
                background = it.key();
        for (int x = 0; x < strip.width(); ++x)
            if (std::abs(qGray(strip.pixel(x, y)) - background) > 40)
                ++ink;
    }
    return ink;
}

} // namespace

class RealWindowDesktopTest : public AppShellTest {
protected:
    docWindow *launchWithTheSample()
    {
        // The window manager, started just before, manages the screen once it says so on the root
        // window; windows shown before then are neither activated nor stacked by it.
        for (int i = 0; i < 100 && property(rootWindow(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); ++i)
            pump(100);
        launch();
        docWindow *doc = application->returnFrontDoc();
        if (!doc)
            return nullptr;
        doc->Show();
        for (int i = 0; i < 100 && !doc->qtWidget()->isActiveWindow(); ++i)
            pump(100);
        waitUntilShown(*doc);
        return doc;
    }

    // Runs open, which shows a dialog modally (a window of ours or a message box), looks at the
    // dialog once it shows and closes it.
    void lookAtModal(const std::function<void()> &open, const QString &name, docWindow &doc)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *dialog = nullptr;
            for (int i = 0; i < 100 && !dialog; ++i) {
                dialog = QApplication::activeModalWidget();
                if (!dialog)
                    pump(50);
            }
            if (!dialog)
                return;
            seen = true;
            EXPECT_TRUE(waitUntilShown(*dialog)) << name.toStdString();
            Window *ours = nullptr;
            for (Window *w : WindowList::all())
                if (w->qtWidget() == dialog)
                    ours = w;
            const QRect inside = ours ? contentOnScreen(*ours) : QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
            EXPECT_GT(litShareOnceDrawn(inside), 0.5) << name.toStdString() << " shows black on the screen" << scaleNote().toStdString();
            EXPECT_EQ(property(xWindow(*dialog), "WM_TRANSIENT_FOR"), QList<quint32>{xWindow(doc)})
                << name.toStdString() << " is not transient for its document window";
            const QList<quint32> type = property(xWindow(*dialog), "_NET_WM_WINDOW_TYPE");
            EXPECT_TRUE(!type.isEmpty() && type.first() == atom("_NET_WM_WINDOW_TYPE_DIALOG")) << name.toStdString();
            expectNoMinimiseOrMaximise(*dialog, name);
            if (ours)
                ours->Close();
            else
                dialog->close();
        });
        // The real modal loop, not the test responder's answer.
        const ModalHook::WindowHandler windows = ModalHook::setWindowHandler({});
        const ModalHook::RequestHandler requests = ModalHook::setRequestHandler({});
        open();
        ModalHook::setWindowHandler(windows);
        ModalHook::setRequestHandler(requests);
        EXPECT_TRUE(seen) << name.toStdString() << " did not open";
        pump(300);
    }

    // The Statistics window once the command has shown it (up to two seconds), or nullptr.
    Window *shownStatistics()
    {
        for (int i = 0; i < 40; ++i) {
            for (Window *w : WindowList::all())
                if (w->Visible() && w->Kind() == WindowKind::FloatingPalette && w->Title().endsWith(QStringLiteral("Statistics")))
                    return w;
            pump(50);
        }
        return nullptr;
    }

    void dialogsChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        EXPECT_GT(litShareOnceDrawn(contentOnScreen(*doc)), 0.5) << "the document window" << scaleNote().toStdString();

        // Statistics: a floating window the command gives the keyboard.
        Menus::choose("UtilitiesInfo");
        Window *stats = shownStatistics();
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(waitUntilShown(*stats));
        EXPECT_GT(litShareOnceDrawn(contentOnScreen(*stats)), 0.5) << "Statistics shows black" << scaleNote().toStdString();
        expectNoMinimiseOrMaximise(*stats->qtWidget(), QStringLiteral("Statistics"));
        stats->Close();
        pump(300);

        const struct {
            const char *command;
            const char *name;
        } dialogs[] = {{"filePreferences", "Preferences"}, {"FileDocumentPreferences", "Document Settings"}, {"AppleAbout", "About"},
                       {"ExportasEPUB", "The section chooser"}};
        for (const auto &d : dialogs)
            lookAtModal([&] { Menus::choose(d.command); }, QString::fromLatin1(d.name), *doc);
        // A message box, as any command's word to the user shows.
        lookAtModal([] { MsgBox(QStringLiteral("A backup copy was saved.")); }, QStringLiteral("A message box"), *doc);
        closeEveryWindowUnsaved();
    }

    void palettesChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        Menus::choose("WindowStylesheet");
        Menus::choose("WindowShowScriptsPalette");
        const auto [styles, scripts] = bothPalettesShown();
        ASSERT_NE(styles, nullptr);
        ASSERT_NE(scripts, nullptr);
        const quint32 docId = xWindow(*doc);
        auto aboveTheDocument = [&](const Window &palette) {
            const QList<quint32> order = stacking();
            return order.indexOf(xWindow(palette)) > order.indexOf(docId) && order.contains(docId);
        };

        // The user clicks into the document's text where no palette covers it (or, when they cover
        // it all, brings the window to the front through the window manager).
        QPoint spot(-1, -1);
        const QWidget *text = doc->wpText->qtWidget();
        const QRect content(text->mapToGlobal(QPoint(0, 0)), text->size());
        for (int y = content.top() + 10; y < content.bottom() && spot.x() < 0; y += 20)
            for (int x = content.left() + 10; x < content.right() && spot.x() < 0; x += 20) {
                const QPoint p(x, y);
                if (!styles->qtWidget()->frameGeometry().contains(p) && !scripts->qtWidget()->frameGeometry().contains(p))
                    spot = p;
            }
        if (spot.x() >= 0) {
            spot = inDevicePixels(spot);
            xdotool({QStringLiteral("mousemove"), QString::number(spot.x()), QString::number(spot.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        } else {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(docId)});
        }
        for (int i = 0; i < 40 && !doc->qtWidget()->isActiveWindow(); ++i)
            pump(50);
        pump(500);
        EXPECT_TRUE(doc->qtWidget()->isActiveWindow())
            << "the click did not activate the document" << scaleNote().toStdString() << ", the front window "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : std::string("none"));
        EXPECT_TRUE(aboveTheDocument(*styles)) << "the stylesheet palette went behind the document" << scaleNote().toStdString();
        EXPECT_TRUE(aboveTheDocument(*scripts)) << "the Scripts palette went behind the document" << scaleNote().toStdString();

        // A palette shown again stands above the document and leaves it the keyboard.
        scripts->Hide();
        pump(500);
        scripts->Show();
        ASSERT_TRUE(waitUntilShown(*scripts));
        pump(500);
        EXPECT_TRUE(doc->qtWidget()->isActiveWindow()) << "the palette shown again took the keyboard" << scaleNote().toStdString();
        EXPECT_TRUE(aboveTheDocument(*scripts)) << scaleNote().toStdString();

        // Another application's window brought to the front stands above the palettes.
        QProcess other;
        other.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("200x200+10+10")});
        ASSERT_TRUE(other.waitForStarted());
        quint32 otherId = 0;
        for (int i = 0; i < 100 && !otherId; ++i) {
            for (quint32 id : stacking())
                if (id != docId && id != xWindow(*styles) && id != xWindow(*scripts)) {
                    bool ours = false;
                    for (Window *w : WindowList::all())
                        ours = ours || (w->qtWidget()->testAttribute(Qt::WA_WState_Created) && xWindow(*w) == id);
                    if (!ours)
                        otherId = id;
                }
            if (!otherId)
                pump(50);
        }
        ASSERT_NE(otherId, 0u) << "the other application's window did not show";
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(otherId)});
        pump(500);
        const QList<quint32> order = stacking();
        EXPECT_GT(order.indexOf(otherId), order.indexOf(xWindow(*styles))) << "a palette stays above another application";
        EXPECT_GT(order.indexOf(otherId), order.indexOf(xWindow(*scripts))) << "a palette stays above another application";
        other.terminate();
        other.waitForFinished(3000);
        closeEveryWindowUnsaved();
    }

    // The stylesheet palette's title bar, as the window manager draws it at the palette's width,
    // shows as much as it does with the palette at its widest: the title is not cut short.
    void paletteTitleChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        Menus::choose("WindowStylesheet");
        Window *styles = nullptr;
        for (int i = 0; i < 60 && !styles; ++i)
            if (!(styles = shownWindow(QStringLiteral("Stylesheet Palette"))))
                pump(50);
        ASSERT_NE(styles, nullptr);
        ASSERT_TRUE(waitUntilShown(*styles));
        pump(500);
        const int opened = titleBarInk(*styles->qtWidget());
        const int openedWidth = styles->Width();
        styles->setWidth(styles->MaxWidth());
        pump(1000);
        const int widest = titleBarInk(*styles->qtWidget());
        ASSERT_GT(widest, 0) << "no title bar" << scaleNote().toStdString();
        EXPECT_GE(opened, widest * 97 / 100) << "the title is cut at width " << openedWidth << scaleNote().toStdString();
        closeEveryWindowUnsaved();
    }

    // Whether the window manager holds the window full screen, as its state property says.
    bool heldFullScreen(const Window &w)
    {
        return property(xWindow(w), "_NET_WM_STATE").contains(atom("_NET_WM_STATE_FULLSCREEN"));
    }

    // Waits up to ten seconds for what the window manager does after a key: on a busy machine it
    // can take a few.
    bool waitFor(const std::function<bool()> &done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            pump(50);
        return done();
    }

    void fullScreenChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        const QRect before = contentOnScreen(*doc);
        const QRect screen = doc->qtWidget()->screen()->geometry();
        ASSERT_LT(before.width(), screen.width());

        // F11, typed to the window as the user does: the window manager makes it full screen.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("F11")});
        ASSERT_TRUE(waitFor([&] { return heldFullScreen(*doc) && doc->qtWidget()->frameGeometry() == screen; }))
            << "the window manager did not make the window full screen" << scaleNote().toStdString();
        pump(500);
        EXPECT_TRUE(doc->isFullScreenPage());
        EXPECT_EQ(doc->qtWidget()->frameGeometry(), screen) << "no frame, the whole screen";
        EXPECT_FALSE(doc->topicsList->Visible());
        EXPECT_FALSE(doc->infoDisplay->Visible());
        const QRect column = QRect(doc->wpText->qtWidget()->mapToGlobal(QPoint(0, 0)), doc->wpText->qtWidget()->size());
        EXPECT_LE(std::abs(column.center().x() - screen.center().x()), 2) << "the column stands in the middle";
        EXPECT_EQ(doc->wpText->Height(), doc->Height());
        EXPECT_GT(litShareOnceDrawn(column), 0.5) << "the column shows its white page" << scaleNote().toStdString();

        // The pointer resting at the screen's left edge brings the panels; back over the text
        // they go.
        const QPoint edge = inDevicePixels(QPoint(screen.left(), screen.center().y()));
        xdotool({QStringLiteral("mousemove"), QString::number(edge.x()), QString::number(edge.y())});
        EXPECT_TRUE(waitFor([&] { return doc->topicsList->Visible(); })) << "the panels did not come" << scaleNote().toStdString();
        EXPECT_TRUE(doc->infoDisplay->Visible());
        const QPoint middle = inDevicePixels(screen.center());
        xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
        EXPECT_TRUE(waitFor([&] { return !doc->topicsList->Visible(); })) << "the panels stayed" << scaleNote().toStdString();

        // Escape leaves: the window manager gives the window its frame and place back.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return !heldFullScreen(*doc) && contentOnScreen(*doc).size() == before.size(); }))
            << "the window did not come back" << scaleNote().toStdString();
        pump(500);
        EXPECT_FALSE(doc->isFullScreenPage());
        EXPECT_EQ(contentOnScreen(*doc).size(), before.size());
        EXPECT_LE((contentOnScreen(*doc).topLeft() - before.topLeft()).manhattanLength(), 2);
        EXPECT_TRUE(doc->topicsList->Visible());
        closeEveryWindowUnsaved();
    }

    // The place on the screen of a control's widget.
    static QRect onScreen(const Control &c)
    {
        const QWidget *w = c.qtWidget();
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    // Whether the topmost widget at the point (screen coordinates) is the control's or inside it.
    static bool showsOnTop(const Control &c, const QPoint &p)
    {
        const QWidget *top = QApplication::widgetAt(p);
        return top && (top == c.qtWidget() || c.qtWidget()->isAncestorOf(top));
    }

    // The panels brought by the pointer at each edge come over the text: the column stays where it
    // stood with the same lines in it, the toolbar and the info line lie over it; the menu bar,
    // hidden in full screen, comes with them at the screen's top, above the toolbar.
    void overlayChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        const QRect screen = doc->qtWidget()->screen()->geometry();
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("F11")});
        ASSERT_TRUE(waitFor([&] { return heldFullScreen(*doc) && doc->qtWidget()->frameGeometry() == screen; }))
            << "the window manager did not make the window full screen" << scaleNote().toStdString();
        pump(500);
        ASSERT_FALSE(doc->topicsList->Visible());
        EXPECT_EQ(shownMenuBar(*doc), nullptr) << "the menu bar stays in full screen" << scaleNote().toStdString();
        const QRect column = onScreen(*doc->wpText);
        EXPECT_EQ(column.top(), screen.top()) << "the text starts at the screen's top" << scaleNote().toStdString();
        EditField &text = *doc->wpText;
        const int firstLine = text.ScrollPosition();
        const int firstCharacter = text.CharPosAtLineNum(firstLine);
        const QPoint probe(text.Width() / 2, text.Height() / 2);
        const int middleCharacter = text.CharPosAtXY(probe.x(), probe.y());
        ASSERT_GT(middleCharacter, firstCharacter) << "the sample fills the column";

        const struct {
            const char *name;
            QPoint at;
        } edges[] = {{"left", QPoint(screen.left(), screen.center().y())},
                     {"top", QPoint(screen.center().x(), screen.top())},
                     {"bottom", QPoint(screen.center().x() + 40, screen.bottom())}};
        for (const auto &edge : edges) {
            SCOPED_TRACE(std::string("the ") + edge.name + " edge" + scaleNote().toStdString());
            const QPoint p = inDevicePixels(edge.at);
            xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
            ASSERT_TRUE(waitFor([&] { return doc->topicsList->Visible() && doc->infoDisplay->Visible(); }))
                << "the panels did not come";
            pump(300);
            EXPECT_EQ(onScreen(text), column) << "the column moved";
            EXPECT_EQ(text.ScrollPosition(), firstLine) << "the text scrolled";
            EXPECT_EQ(text.CharPosAtLineNum(firstLine), firstCharacter);
            EXPECT_EQ(text.CharPosAtXY(probe.x(), probe.y()), middleCharacter) << "the text was laid out again";
            const QRect toolbar = onScreen(*doc->ToolbarCanvas);
            const QRect info = onScreen(*doc->infoDisplay);
            ASSERT_TRUE(toolbar.intersects(column) && info.intersects(column));
            // The toolbar's items stand on it as controls of their own.
            EXPECT_FALSE(showsOnTop(text, (toolbar & column).center())) << "the text lies over the toolbar";
            EXPECT_TRUE(showsOnTop(*doc->infoDisplay, (info & column).center())) << "the text lies over the info line";
            const QMenuBar *bar = shownMenuBar(*doc);
            ASSERT_NE(bar, nullptr) << "the menu bar did not come";
            const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_EQ(barOnScreen.top(), screen.top());
            EXPECT_EQ(barOnScreen.width(), screen.width());
            EXPECT_GE(toolbar.top(), barOnScreen.bottom()) << "the menu bar covers the toolbar";
            const QWidget *top = QApplication::widgetAt((barOnScreen & column).center());
            EXPECT_TRUE(top && (top == bar || bar->isAncestorOf(top))) << "the text lies over the menu bar";

            // Back over the text they all go, and the text has not moved.
            const QPoint middle = inDevicePixels(column.center());
            xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
            EXPECT_TRUE(waitFor([&] { return !doc->topicsList->Visible() && !shownMenuBar(*doc); })) << "the panels stayed";
            EXPECT_EQ(onScreen(text), column);
            EXPECT_EQ(text.CharPosAtXY(probe.x(), probe.y()), middleCharacter);
        }

        // A menu opened from the menu bar at the top edge: the panels stay while it is open,
        // though it hangs over the text.
        const QPoint top = inDevicePixels(QPoint(screen.center().x(), screen.top()));
        xdotool({QStringLiteral("mousemove"), QString::number(top.x()), QString::number(top.y())});
        ASSERT_TRUE(waitFor([&] { return shownMenuBar(*doc) != nullptr; }));
        pump(300);
        const QMenuBar *bar = shownMenuBar(*doc);
        ASSERT_FALSE(bar->actions().isEmpty());
        const QPoint title = inDevicePixels(bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center()));
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; })) << "the menu did not open";
        const QWidget *menu = QApplication::activePopupWidget();
        const QPoint inMenu = inDevicePixels(menu->mapToGlobal(QPoint(menu->width() / 2, menu->height() - 4)));
        xdotool({QStringLiteral("mousemove"), QString::number(inMenu.x()), QString::number(inMenu.y())});
        pump(800);
        EXPECT_TRUE(shownMenuBar(*doc) && doc->topicsList->Visible()) << "the panels went with a menu open" << scaleNote().toStdString();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        closeEveryWindowUnsaved();
    }

    // The menu bar's keys typed through the X server while the panels are aside: Alt+F brings the
    // bar and opens File, Escape lets them go and the page stays; Alt alone gives the bar the
    // keyboard, and Escape lets it go.
    void menuKeysChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        const QRect screen = doc->qtWidget()->screen()->geometry();
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("F11")});
        ASSERT_TRUE(waitFor([&] { return heldFullScreen(*doc) && doc->qtWidget()->frameGeometry() == screen; }))
            << "the window manager did not make the window full screen" << scaleNote().toStdString();
        const QPoint middle = inDevicePixels(onScreen(*doc->wpText).center());
        xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
        pump(500);
        ASSERT_EQ(shownMenuBar(*doc), nullptr);

        xdotool({QStringLiteral("key"), QStringLiteral("alt+f")});
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            << "Alt+F opened no menu" << scaleNote().toStdString();
        const QMenuBar *bar = shownMenuBar(*doc);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->activeAction(), nullptr);
        EXPECT_EQ(bar->activeAction()->text().remove(QLatin1Char('&')), "File");
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return !shownMenuBar(*doc) && !doc->topicsList->Visible(); }))
            << "the bar stayed" << scaleNote().toStdString();
        EXPECT_TRUE(doc->isFullScreenPage());
        EXPECT_TRUE(heldFullScreen(*doc));

        xdotool({QStringLiteral("key"), QStringLiteral("alt")});
        EXPECT_TRUE(waitFor([&] { return shownMenuBar(*doc) && shownMenuBar(*doc)->hasFocus(); }))
            << "Alt alone brought no bar with the keyboard" << scaleNote().toStdString();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return !shownMenuBar(*doc); })) << "the bar stayed" << scaleNote().toStdString();
        EXPECT_TRUE(doc->isFullScreenPage());
        closeEveryWindowUnsaved();
    }

    // Leaving full screen gives a normal window back at its place and size to the pixel, and a
    // maximised one back maximised (and its own place after that, when the user restores it).
    void leaveChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        const QRect screen = doc->qtWidget()->screen()->geometry();
        auto enterAndLeave = [&] {
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("F11")});
            EXPECT_TRUE(waitFor([&] { return heldFullScreen(*doc) && doc->qtWidget()->frameGeometry() == screen; }))
                << "the window manager did not make the window full screen" << scaleNote().toStdString();
            pump(500);
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
            EXPECT_TRUE(waitFor([&] { return !heldFullScreen(*doc) && !doc->isFullScreenPage(); }));
            pump(1000);
        };
        auto maximised = [&] {
            const QList<quint32> state = property(xWindow(*doc), "_NET_WM_STATE");
            return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) && state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        };
        // The title bar double-clicked, as the user maximises and restores a window.
        auto toggleMaximised = [&] {
            const QRect frame = doc->qtWidget()->frameGeometry();
            const int client = doc->qtWidget()->geometry().top();
            const QPoint p = inDevicePixels(QPoint(frame.left() + frame.width() / 3, (frame.top() + client) / 2));
            xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        };

        const QRect normal = contentOnScreen(*doc);
        const QRect normalFrame = doc->qtWidget()->frameGeometry();
        enterAndLeave();
        EXPECT_FALSE(maximised());
        EXPECT_EQ(contentOnScreen(*doc), normal) << "the normal window came back elsewhere" << scaleNote().toStdString();
        EXPECT_EQ(doc->qtWidget()->frameGeometry(), normalFrame) << scaleNote().toStdString();
        EXPECT_TRUE(doc->topicsList->Visible());
        EXPECT_NE(shownMenuBar(*doc), nullptr);

        toggleMaximised();
        ASSERT_TRUE(waitFor([&] { return maximised() && doc->qtWidget()->isMaximized(); }))
            << "the window manager did not maximise the window" << scaleNote().toStdString();
        pump(800);
        const QRect big = contentOnScreen(*doc);
        ASSERT_GT(big.width(), normal.width());
        enterAndLeave();
        EXPECT_TRUE(maximised()) << "the maximised window came back unmaximised" << scaleNote().toStdString();
        EXPECT_TRUE(doc->qtWidget()->isMaximized());
        EXPECT_EQ(contentOnScreen(*doc), big) << scaleNote().toStdString();
        EXPECT_EQ(QSize(doc->Width(), doc->Height()), big.size()) << "the layout follows the window";

        toggleMaximised();
        EXPECT_TRUE(waitFor([&] { return !maximised() && contentOnScreen(*doc) == normal; }))
            << "restored, the window does not stand where it stood" << scaleNote().toStdString();
        closeEveryWindowUnsaved();
    }

    // Both palettes opened from the Window menu, and again as the next launch restores them: each
    // stands wholly on the screen, over neither the other nor the document window's menu bar and toolbar.
    void placementChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        Menus::choose("WindowStylesheet");
        Menus::choose("WindowShowScriptsPalette");
        for (const char *when : {"opened from the menu", "after a relaunch"}) {
            SCOPED_TRACE(when);
            if (QLatin1String(when) == QLatin1String("after a relaunch")) {
                ASSERT_TRUE(application->_FileQuit_Action());
                closeEveryWindowUnsaved();
                pump(300);
                // The palettes open again; the writer's document comes up after them.
                launchWithTheSample();
                doc = application->returnFrontDoc();
                if (!doc) {
                    Menus::choose("FileNew");
                    for (int i = 0; i < 60 && !(doc = application->returnFrontDoc()); ++i)
                        pump(50);
                }
                ASSERT_NE(doc, nullptr);
                ASSERT_TRUE(waitUntilShown(*doc));
            }
            const auto [styles, scripts] = bothPalettesShown();
            ASSERT_NE(styles, nullptr);
            ASSERT_NE(scripts, nullptr);
            // The window manager frames the palettes, and they settle inside the screen once framed:
            // a busy machine takes its time over it.
            pump(500);
            for (int i = 0; i < 50; ++i) {
                const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
                if (area.contains(styles->qtWidget()->frameGeometry()) && area.contains(scripts->qtWidget()->frameGeometry()))
                    break;
                pump(100);
            }
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            const QWidget *bar = doc->qtMainWindow() ? doc->qtMainWindow()->menuWidget() : nullptr;
            ASSERT_NE(bar, nullptr);
            const QRect menuBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            const QWidget *toolbarWidget = doc->ToolbarCanvas->qtWidget();
            ASSERT_NE(toolbarWidget, nullptr);
            const QRect toolbar(toolbarWidget->mapToGlobal(QPoint(0, 0)), toolbarWidget->size());
            const QRect styleFrame = styles->qtWidget()->frameGeometry();
            const QRect scriptFrame = scripts->qtWidget()->frameGeometry();
            auto place = [](const QRect &r) {
                return QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
            };
            for (const auto &[name, frame] : {std::pair("the stylesheet palette", styleFrame),
                                              std::pair("the Scripts palette", scriptFrame)}) {
                EXPECT_TRUE(screen.contains(frame)) << name << " leaves the screen" << scaleNote().toStdString() << place(frame)
                                                    << " screen" << place(screen);
                EXPECT_FALSE(frame.intersects(menuBar)) << name << " covers the document window's menu bar"
                                                        << scaleNote().toStdString() << place(frame) << place(menuBar);
                EXPECT_FALSE(frame.intersects(toolbar)) << name << " covers the document window's toolbar"
                                                        << scaleNote().toStdString() << place(frame) << place(toolbar);
            }
            EXPECT_FALSE(styleFrame.intersects(scriptFrame)) << "one palette covers the other" << scaleNote().toStdString()
                                                             << place(styleFrame) << place(scriptFrame)
                                                             << " menu bar" << place(menuBar) << " screen" << place(screen);
        }
        closeEveryWindowUnsaved();
    }

    // Started by tools/screenshot.sh in place of the application: the sample document and its
    // Statistics window, whose place (in the screen's pixels) goes to a file; then it waits to be
    // photographed and stopped.
    void photographedChild()
    {
        docWindow *doc = launchWithTheSample();
        ASSERT_NE(doc, nullptr);
        Menus::choose("UtilitiesInfo");
        Window *stats = shownStatistics();
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(waitUntilShown(*stats));
        const QRect content = contentOnScreen(*stats);
        const QPoint topLeft = inDevicePixels(content.topLeft());
        const QPoint bottomRight = inDevicePixels(content.bottomRight() + QPoint(1, 1));
        QFile place(qEnvironmentVariable(kPlaceFileVariable) + QLatin1Char('-') + qEnvironmentVariable("QT_SCALE_FACTOR"));
        ASSERT_TRUE(place.open(QIODevice::WriteOnly));
        place.write(QStringLiteral("%1 %2 %3 %4").arg(topLeft.x()).arg(topLeft.y()).arg(bottomRight.x() - topLeft.x())
                        .arg(bottomRight.y() - topLeft.y()).toLatin1());
        place.close();
        pump(60000);
    }

    // The help window comes to the front over the palettes; the palettes follow the document the
    // user turns to, a second one included.
    void helpOverPalettesChild()
    {
        docWindow *first = launchWithTheSample();
        ASSERT_NE(first, nullptr);
        Menus::choose("WindowStylesheet");
        Menus::choose("WindowShowScriptsPalette");
        const auto [styles, scripts] = bothPalettesShown();
        ASSERT_NE(styles, nullptr);
        ASSERT_NE(scripts, nullptr);
        auto activate = [](const Window &w) {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(xWindow(w))});
            for (int i = 0; i < 40 && !w.qtWidget()->isActiveWindow(); ++i)
                pump(50);
            pump(500);
        };
        auto palettesAbove = [&](const Window &w) {
            const QList<quint32> order = stacking();
            return order.contains(xWindow(w)) && order.indexOf(xWindow(*styles)) > order.indexOf(xWindow(w)) &&
                   order.indexOf(xWindow(*scripts)) > order.indexOf(xWindow(w));
        };

        Menus::choose("HelpInstructions");
        Window *help = nullptr;
        for (int i = 0; i < 60 && !help; ++i) {
            help = shownWindow(QStringLiteral("Orvella Help"));
            if (!help)
                pump(50);
        }
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(waitUntilShown(*help));
        activate(*help);
        {
            const QList<quint32> order = stacking();
            EXPECT_GT(order.indexOf(xWindow(*help)), order.indexOf(xWindow(*styles)))
                << "the stylesheet palette stays above the help" << scaleNote().toStdString();
            EXPECT_GT(order.indexOf(xWindow(*help)), order.indexOf(xWindow(*scripts)))
                << "the Scripts palette stays above the help" << scaleNote().toStdString();
        }
        activate(*first);
        EXPECT_TRUE(palettesAbove(*first)) << "back at the document, the palettes went behind it" << scaleNote().toStdString();

        Menus::choose("FileNew");
        docWindow *second = application->returnFrontDoc();
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, first);
        ASSERT_TRUE(waitUntilShown(*second));
        activate(*second);
        EXPECT_TRUE(palettesAbove(*second)) << "the palettes stay behind a new document" << scaleNote().toStdString();
        activate(*first);
        EXPECT_TRUE(palettesAbove(*first)) << "the palettes stay behind the document turned to" << scaleNote().toStdString();
        closeEveryWindowUnsaved();
    }

    // The first launch: letters typed while the splash shows land in the sample document's text
    // once it opens, as if typed there.
    void typedDuringTheSplashChild()
    {
        for (int i = 0; i < 100 && property(rootWindow(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); ++i)
            pump(100);
        bool typed = false;
        // Runs while the launch lets events run with the splash up.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 40 && !QGuiApplication::focusWindow(); ++i)
                pump(50);
            xdotool({QStringLiteral("type"), QStringLiteral("xyz")});
            typed = true;
        });
        launch();
        ASSERT_TRUE(typed) << "the launch let no events run while the splash showed";
        docWindow *doc = application->returnFrontDoc();
        ASSERT_NE(doc, nullptr);
        for (int i = 0; i < 100 && !doc->wpText->Text().contains(QStringLiteral("xyz")); ++i)
            pump(100);
        EXPECT_TRUE(doc->wpText->Text().startsWith(QStringLiteral("xyz"))) << doc->wpText->Text().left(40).toStdString();
        EXPECT_TRUE(doc->textHasChanged());
        closeEveryWindowUnsaved();
    }

    void inChildAtScales(const char *testName)
    {
        for (const char *scale : {"1", "2"}) {
            SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
            RealWindowRun::inChild({.screen = QStringLiteral("1280x1024x24"), .windowManager = QStringLiteral("openbox"),
                                    .childVariable = kChildVariable,
                                    .testFilter = QStringLiteral("RealWindowDesktopTest.") + QLatin1String(testName),
                                    .limitMs = 120000,
                                    .environment = {QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(scale)}});
        }
    }
};

TEST_F(RealWindowDesktopTest, DialogsShowTheirContentsAndAskForNoMinimiseOrMaximise)
{
    if (std::getenv(kChildVariable)) {
        dialogsChild();
        return;
    }
    inChildAtScales("DialogsShowTheirContentsAndAskForNoMinimiseOrMaximise");
}

TEST_F(RealWindowDesktopTest, PalettesOpenWhollyOnTheScreenBesideEachOtherAndClearOfTheMenuBar)
{
    if (std::getenv(kChildVariable)) {
        placementChild();
        return;
    }
    for (const char *scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        RealWindowRun::inChild({.screen = QStringLiteral("1280x1024x24"), .windowManager = QStringLiteral("openbox"),
                                .childVariable = kChildVariable,
                                .testFilter = QStringLiteral("RealWindowDesktopTest.PalettesOpenWhollyOnTheScreenBesideEachOtherAndClearOfTheMenuBar"),
                                .limitMs = 120000,
                                .environment = {QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(scale)}});
    }
}

TEST_F(RealWindowDesktopTest, TheStylesheetPaletteShowsItsWholeTitle)
{
    if (std::getenv(kChildVariable)) {
        paletteTitleChild();
        return;
    }
    inChildAtScales("TheStylesheetPaletteShowsItsWholeTitle");
}

TEST_F(RealWindowDesktopTest, KeysTypedWhileTheSplashShowsReachTheDocument)
{
    if (std::getenv(kChildVariable)) {
        typedDuringTheSplashChild();
        return;
    }
    RealWindowRun::inChild({.screen = QStringLiteral("1280x1024x24"), .windowManager = QStringLiteral("openbox"),
                            .childVariable = kChildVariable,
                            .testFilter = QStringLiteral("RealWindowDesktopTest.KeysTypedWhileTheSplashShowsReachTheDocument"),
                            .limitMs = 120000});
}

TEST_F(RealWindowDesktopTest, PalettesStayAboveTheDocumentWindowsOnly)
{
    if (std::getenv(kChildVariable)) {
        palettesChild();
        return;
    }
    inChildAtScales("PalettesStayAboveTheDocumentWindowsOnly");
}

TEST_F(RealWindowDesktopTest, TheHelpComesToTheFrontOverThePalettesAndThePalettesFollowTheDocument)
{
    if (std::getenv(kChildVariable)) {
        helpOverPalettesChild();
        return;
    }
    inChildAtScales("TheHelpComesToTheFrontOverThePalettesAndThePalettesFollowTheDocument");
}

// F11 and Escape through the window manager, the panels brought by the pointer at the edge.
TEST_F(RealWindowDesktopTest, TheFullScreenPageFillsTheScreenAndGivesTheWindowBack)
{
    if (std::getenv(kChildVariable)) {
        fullScreenChild();
        return;
    }
    inChildAtScales("TheFullScreenPageFillsTheScreenAndGivesTheWindowBack");
}

TEST_F(RealWindowDesktopTest, InFullScreenThePanelsAndTheMenuBarComeOverTheTextAndLeaveItWhereItStands)
{
    if (std::getenv(kChildVariable)) {
        overlayChild();
        return;
    }
    inChildAtScales("InFullScreenThePanelsAndTheMenuBarComeOverTheTextAndLeaveItWhereItStands");
}

TEST_F(RealWindowDesktopTest, InFullScreenAltWithAMenusLetterAndAltAloneBringTheMenuBar)
{
    if (std::getenv(kChildVariable)) {
        menuKeysChild();
        return;
    }
    inChildAtScales("InFullScreenAltWithAMenusLetterAndAltAloneBringTheMenuBar");
}

TEST_F(RealWindowDesktopTest, LeavingFullScreenGivesTheWindowBackMaximisedOrToThePixel)
{
    if (std::getenv(kChildVariable)) {
        leaveChild();
        return;
    }
    inChildAtScales("LeavingFullScreenGivesTheWindowBackMaximisedOrToThePixel");
}

// tools/screenshot.sh as a developer runs it (its own Xvfb and openbox, a fresh home folder, scale 1
// and 2): the pictures show the Statistics window over its document as the screen does, not black.
TEST_F(RealWindowDesktopTest, TheScreenshotToolShowsTheWindowsAsTheScreenDoes)
{
    if (std::getenv(kChildVariable)) {
        photographedChild();
        return;
    }
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A build folder whose application is this test's child.
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("build/src")));
    const QString app = work.filePath(QStringLiteral("build/src/orvella"));
    QFile script(app);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexec '%1' --gtest_filter=RealWindowDesktopTest.TheScreenshotToolShowsTheWindowsAsTheScreenDoes\n")
                     .arg(QCoreApplication::applicationFilePath())
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kPlaceFileVariable), work.filePath(QStringLiteral("place")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ORVELLA_SHOT_WAIT"), QStringLiteral("7"));
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("sh"), {QStringLiteral(ORVELLA_FIXTURES "/../../tools/screenshot.sh"),
                                      work.filePath(QStringLiteral("build")), work.filePath(QStringLiteral("shots"))});
    ASSERT_TRUE(tool.waitForFinished(90000)) << tool.readAll().toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();

    const struct {
        const char *scale;
        const char *picture;
    } shots[] = {{"1", "first-window-1280x1024.png"}, {"2", "first-window-scale2.png"}};
    for (const auto &shot : shots) {
        SCOPED_TRACE(std::string("scale ") + shot.scale);
        QFile place(work.filePath(QStringLiteral("place-") + QLatin1String(shot.scale)));
        ASSERT_TRUE(place.open(QIODevice::ReadOnly)) << "the child did not show the Statistics window";
        const QStringList numbers = QString::fromLatin1(place.readAll()).split(QLatin1Char(' '));
        ASSERT_EQ(numbers.size(), 4);
        const QRect area(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
        const QImage picture(work.filePath(QStringLiteral("shots/") + QLatin1String(shot.picture)));
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.rect().contains(area));
        EXPECT_GT(litShare(picture.copy(area)), 0.5) << "the picture shows the window black";
    }
}
