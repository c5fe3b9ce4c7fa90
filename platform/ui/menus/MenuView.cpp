#include "platform/ui/menus/MenuView.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

Q_DECLARE_METATYPE(std::weak_ptr<MenuItem>)

namespace MenuView {

QString qtTitle(const MenuItem &item)
{
    return Mnemonics::marked(item.displayText(), item.Mnemonic());
}

namespace {

QAction::MenuRole roleOf(const MenuItem &item)
{
    switch (item.kind()) {
    case MenuItem::Kind::About:
        return QAction::AboutRole;
    case MenuItem::Kind::Preferences:
        return QAction::PreferencesRole;
    case MenuItem::Kind::Quit:
        return QAction::QuitRole;
    case MenuItem::Kind::Plain:
        break;
    }
    return QAction::NoRole;
}

void tagAction(QAction *action, const std::shared_ptr<MenuItem> &item)
{
    action->setData(QVariant::fromValue(std::weak_ptr<MenuItem>(item)));
}

// Sub-menus made by an earlier fill are deleted before the menu is filled again.
void clearMenu(QMenu &qmenu)
{
    for (QMenu *sub : qmenu.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    qmenu.clear();
}

} // namespace

void fill(QMenu &qmenu, const MenuItem &menu,
          const std::function<void(const std::shared_ptr<MenuItem> &)> &onChosen)
{
    for (const auto &item : menu.children()) {
        if (!item->Visible())
            continue;
        if (item->isSeparator()) {
            qmenu.addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            QMenu *sub = qmenu.addMenu(qtTitle(*item));
            sub->setEnabled(item->Enabled());
            tagAction(sub->menuAction(), item);
            fill(*sub, *item, onChosen);
            continue;
        }
        QString title = qtTitle(*item);
        const KeyShortcut shortcut = KeyShortcut::parse(item->KeyboardShortcut());
        if (shortcut.isValid())
            title += QLatin1Char('\t') + shortcut.displayText();
        QAction *action = qmenu.addAction(title);
        action->setEnabled(item->Enabled());
        action->setMenuRole(roleOf(*item));
        if (item->Icon())
            action->setIcon(QIcon(QPixmap::fromImage(item->Icon()->toImage())));
        if (item->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        tagAction(action, item);
        std::weak_ptr<MenuItem> weak = item;
        QObject::connect(action, &QAction::triggered, action, [weak, onChosen] {
            if (auto chosen = weak.lock())
                onChosen(chosen);
        });
    }
}

std::shared_ptr<MenuItem> itemOf(QAction *action)
{
    if (!action)
        return nullptr;
    return action->data().value<std::weak_ptr<MenuItem>>().lock();
}

namespace {

// Keeps one window's QMenuBar in step with its model: the title row is rebuilt (coalesced) when
// the model changes, a menu's contents each time it opens.
class BarView : public QObject {
public:
    BarView(QMenuBar *qbar, std::shared_ptr<MenuBar> bar) : QObject(qbar), qbar_(qbar), bar_(std::move(bar))
    {
        setObjectName(QStringLiteral("orvellaBarView"));
        listener_ = bar_->addChangeListener([this] { schedule(); });
        rebuildTitles();
    }
    ~BarView() override { bar_->removeChangeListener(listener_); }

    const std::shared_ptr<MenuBar> &bar() const { return bar_; }

private:
    void schedule()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            rebuildTitles();
        });
    }

    // What the title row shows; the row is rebuilt only when this changes, so a menu that is open
    // while the enabling pass changes its items stays open.
    QStringList titleSignature() const
    {
        QStringList sig;
        for (const auto &title : bar_->children())
            sig << QString::number(reinterpret_cast<quintptr>(title.get())) + QLatin1Char(':')
                    + QString::number(title->Visible()) + QString::number(title->Enabled())
                    + title->Text() + title->Mnemonic();
        return sig;
    }

    void rebuildTitles()
    {
        const QStringList sig = titleSignature();
        if (sig == signature_ && !menus_.isEmpty())
            return;
        signature_ = sig;
        for (QMenu *m : menus_)
            if (m)
                m->deleteLater();
        menus_.clear();
        qbar_->clear();
        for (const auto &title : bar_->children()) {
            QMenu *menu = qbar_->addMenu(qtTitle(*title));
            menu->menuAction()->setVisible(title->Visible());
            menu->menuAction()->setEnabled(title->Enabled());
            menus_.append(menu);
            std::weak_ptr<MenuItem> weak = title;
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, weak] {
                runGuarded([&] { Menus::EnableMenuItems(); });
                clearMenu(*menu);
                if (auto t = weak.lock()) {
                    // Run-time members (recent files, windows, fonts) get free letters too.
                    Mnemonics::assign(*t);
                    fill(*menu, *t, [](const std::shared_ptr<MenuItem> &chosen) {
                        Menus::choose(*chosen);
                    });
                }
            });
            // A first fill, so the menus are not empty before they are opened.
            fill(*menu, *title, [](const std::shared_ptr<MenuItem> &chosen) { Menus::choose(*chosen); });
        }
    }

    QMenuBar *qbar_;
    std::shared_ptr<MenuBar> bar_;
    int listener_ = 0;
    bool pending_ = false;
    QList<QPointer<QMenu>> menus_;
    QStringList signature_;
};

bool wantsBar(const Window &w)
{
    return w.Kind() == WindowKind::Document || Menus::menuBarOf(&w) != Menus::applicationMenuBar();
}

const QString &overName()
{
    static const QString name = QStringLiteral("orvellaBarOver");
    return name;
}

// The window that holds the keyboard, or nullptr when it is none of the layer's.
Window *keyWindow()
{
    const QWidget *active = QApplication::activeWindow();
    for (Window *w : WindowList::all())
        if (w && active && w->qtWidget() == active && !w->isClosed())
            return w;
    return nullptr;
}

// Whether a menu of the window's bar (shown or not) has the letter for Alt.
bool barHasLetter(const Window &window, int key)
{
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&window);
    if (!bar || key < Qt::Key_0 || key > Qt::Key_Z)
        return false;
    const QChar letter = QChar(key).toUpper();
    for (const auto &title : bar->children())
        if (title->Visible() && title->Enabled() && title->Mnemonic().toUpper() == letter)
            return true;
    return false;
}

class MenuEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            return keyReleased(static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            altAlone_ = false;
            break;
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                refreshWindows();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPressed(QKeyEvent *event)
    {
        if (replaying_)
            return false;
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Alt pressed alone is a key of the menu bar when it is let go with nothing between.
        altAlone_ = event->key() == Qt::Key_Alt && (mods & ~Qt::AltModifier) == 0;
        const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
        const bool barKey = mods == Qt::AltModifier || (event->key() == Qt::Key_F10 && mods == Qt::NoModifier);
        if (!(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !functionKey && !barKey)
            return false;
        // A Qt dialog of the layer's own (message box, file dialog) keeps its keys.
        Window *front = Menus::frontWindow();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && (!front || modal != front->qtWidget()))
            return false;
        if (!barKey || functionKey) {
            const KeyShortcut shortcut = KeyShortcut::fromKeyEvent(*event);
            if (guarded(false, [&] { return Menus::pressShortcut(shortcut); }))
                return true;
        }
        if (!barKey)
            return false;
        Window *window = keyWindow();
        if (!window)
            return false;
        if (event->key() == Qt::Key_F10)
            return !Menus::menuOpen() && openFirstMenu(*window);
        // Alt with a menu's letter reaches here only when no shown bar took it.
        if (!barHasLetter(*window, event->key()) || !bringHiddenBar(*window))
            return false;
        // The key again, now that the bar is there: it opens the menu as the bar's own key does.
        QWindow *handle = window->qtWidget()->windowHandle();
        return handle
               && QWindowSystemInterface::handleShortcutEvent(
                   handle, event->timestamp(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    }

    bool keyReleased(QKeyEvent *event)
    {
        if (event->key() != Qt::Key_Alt || !altAlone_ || replaying_)
            return false;
        altAlone_ = false;
        Window *window = keyWindow();
        if (!window || QApplication::activeModalWidget() || !bringHiddenBar(*window))
            return false;
        // Alt pressed and let go again, to the bar that has come: it gives the bar the keyboard
        // as Alt alone does to the window's own bar.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window->qtWidget();
        replaying_ = true;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        press.setAccepted(false); // as the window system's comes: it goes up to the window
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
        replaying_ = false;
        return true;
    }

    // The window's hidden bar brought over its content, when the window is full screen and
    // shows none.
    static bool bringHiddenBar(Window &window)
    {
        if (!window.FullScreen() || shownBar(window) || !Menus::menuBarOf(&window))
            return false;
        return guarded(false, [&] { return window.Event_MenuBarWanted(); }) && shownBar(window);
    }

    // F10: the first menu of the bar the window shows, or of its hidden one brought over it.
    static bool openFirstMenu(Window &window)
    {
        QMenuBar *bar = shownBar(window);
        if (!bar && bringHiddenBar(window))
            bar = shownBar(window);
        if (!bar)
            return false;
        for (QAction *title : bar->actions())
            if (title->isVisible() && title->isEnabled() && title->menu()) {
                bar->setActiveAction(title);
                return true;
            }
        return false;
    }

    bool altAlone_ = false;
    bool replaying_ = false;
};

} // namespace

void attach(Window &window)
{
    QMainWindow *main = window.qtMainWindow();
    auto bar = Menus::menuBarOf(&window);
    if (!main)
        return;
    // BarView has no meta-object of its own: find it by name, then check its class.
    BarView *existing = nullptr;
    for (QObject *child : main->menuBar()->children())
        if (child->objectName() == QLatin1String("orvellaBarView"))
            existing = dynamic_cast<BarView *>(child);
    if (existing && existing->bar() == bar)
        return;
    delete existing;
    if (!bar) {
        main->menuBar()->clear();
        return;
    }
    new BarView(main->menuBar(), bar);
}

int showOver(Window &window, bool shown)
{
    QWidget *content = window.contentWidget();
    if (!content)
        return 0;
    QMenuBar *over = content->findChild<QMenuBar *>(overName(), Qt::FindDirectChildrenOnly);
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&window);
    if (!shown || !bar) {
        delete over;
        return 0;
    }
    if (!over) {
        // A bar of the content area's, outside the window's layout: the content keeps its place.
        over = new QMenuBar(content);
        over->setObjectName(overName());
        new BarView(over, bar);
    }
    const int height = over->sizeHint().height();
    over->setGeometry(0, 0, content->width(), height);
    over->show();
    over->raise();
    return height;
}

QMenuBar *shownBar(const Window &window)
{
    if (QWidget *content = window.contentWidget())
        if (QMenuBar *over = content->findChild<QMenuBar *>(overName(), Qt::FindDirectChildrenOnly);
            over && over->isVisible())
            return over;
    QMainWindow *main = window.qtMainWindow();
    QMenuBar *own = main ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    return own && own->isVisible() ? own : nullptr;
}

void refreshWindows()
{
    for (Window *w : WindowList::all()) {
        if (w && w->Visible() && wantsBar(*w))
            attach(*w);
    }
}

void installEventFilter()
{
    static QPointer<MenuEventFilter> filter;
    if (filter || !qApp)
        return;
    filter = new MenuEventFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace MenuView
