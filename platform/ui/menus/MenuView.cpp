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

class MenuEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            refreshWindows();
        return false;
    }

private:
    bool keyPressed(QKeyEvent *event)
    {
        const Qt::KeyboardModifiers mods = event->modifiers();
        const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
        if (!(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !functionKey)
            return false;
        // A Qt dialog of the layer's own (message box, file dialog) keeps its keys.
        Window *front = Menus::frontWindow();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && (!front || modal != front->qtWidget()))
            return false;
        const KeyShortcut shortcut = KeyShortcut::fromKeyEvent(*event);
        return guarded(false, [&] { return Menus::pressShortcut(shortcut); });
    }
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
    static const QString kName = QStringLiteral("orvellaBarOver");
    QMenuBar *over = content->findChild<QMenuBar *>(kName, Qt::FindDirectChildrenOnly);
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&window);
    if (!shown || !bar) {
        delete over;
        return 0;
    }
    if (!over) {
        // A bar of the content area's, outside the window's layout: the content keeps its place.
        over = new QMenuBar(content);
        over->setObjectName(kName);
        new BarView(over, bar);
    }
    const int height = over->sizeHint().height();
    over->setGeometry(0, 0, content->width(), height);
    over->show();
    over->raise();
    return height;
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
