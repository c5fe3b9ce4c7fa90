#pragma once

#include "platform/text/StyledText.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class DragItem;
class FolderItem;
class Graphics;
class MenuBar;
class MenuItem;
class docWindow;

// The control events of a document window that belong to another subsystem, and the roads the
// window takes through other subsystems (showing a section, laying out the columns, saving). The
// window owns the table; the subsystem that owns the behaviour sets its entries when it registers.
// An entry left unset does nothing, and an event that answers "handled" answers false.
struct DocumentHooks {
    template <typename... A> using Event = std::function<void(docWindow &, A...)>;
    template <typename... A> using Test = std::function<bool(docWindow &, A...)>;

    // The section list, the section buttons and the divider.
    Event<int, int> topicsList_MouseUp;
    Event<> topicsList_Open;
    Event<> topicsList_MouseExit;
    Event<> topicsList_MouseEnter;
    Event<> topicsList_Change;
    Test<int, int> topicsList_MouseDown;
    Test<Graphics &, int, int, int, int> topicsList_CellTextPaint;
    Event<> topicsList_DoubleClick;
    Event<int, int> topicsList_MouseMove;
    Test<MenuItem &, int, int> topicsList_ConstructContextualMenu;
    Test<MenuItem &> topicsList_ContextualMenuAction;
    Test<int, int> topicsList_DragReorderRows;
    Test<DragItem &, int> topicsList_DragRow;
    Event<DragItem &, int> topicsList_DropObject;
    Event<int> sectionCanvas_MouseExit;
    Event<int> sectionCanvas_MouseEnter;
    Test<int, int, int> sectionCanvas_MouseDown;
    Event<int> sectionCanvas_Open;
    Event<int, Graphics &> sectionCanvas_Paint;
    Event<int, int, int> sectionCanvas_MouseDrag;
    Event<int, int, int> sectionCanvas_MouseUp;
    Event<int, DragItem &, int> sectionCanvas_DropObject;
    Event<> moveBar_MouseEnter;
    Event<> moveBar_MouseExit;
    Event<int, int> moveBar_MouseMove;
    Test<int, int> moveBar_MouseDown;
    Event<> moveBar_Open;
    Event<Graphics &> moveBar_Paint;
    Event<int, int> moveBar_MouseDrag;
    Event<int, int> moveBar_MouseUp;

    // The text area.
    Event<> wpText_MouseEnter;
    Event<> wpText_SelChange;
    Event<> wpText_TextChange;
    Test<const QString &> wpText_KeyDown;
    Test<int, int> wpText_MouseDown;
    Test<MenuItem &, int, int> wpText_ConstructContextualMenu;
    Test<MenuItem &> wpText_ContextualMenuAction;

    // The displays under the text and the statistics timer.
    Test<int, int> infoDisplay_MouseDown;
    Test<int, int> timeDisplay_MouseDown;
    Test<int, int> dateDisplay_MouseDown;
    Event<> statsTimer_Action;

    // Toolbar items whose commands belong elsewhere; the window sets up their looks itself.
    Event<const QString &, int> CaseButton_Change;
    Event<const QString &, int> bulletButton_Change;
    Event<const QString &, int> bookmarkButton_Change;
    Event<const QString &, int> glossaryButton_Change;
    Event<const QString &, int> colorButton_Change;
    Event<> bookmarkButton_Open;
    Event<> glossaryButton_Open;
    Event<> infoButton_Action;
    Event<> findButton_Action;
    Event<> printButton_Action;
    Event<int> Button_Action;

    // A click on the window's background (outside every control).
    Test<int, int> backgroundMouseDown;

    // Roads through the section subsystem.
    Event<> storeShownSection;
    Event<const QString &, const QString &, const std::optional<StyledText> &> addDroppedSection;
    Event<int> adjustColumns;
    // Closes one view window whose title starts with the prefix; true when one was closed.
    Test<const QString &> closeViewWindows;
    // True when one of the window's open view windows shows the section of that name.
    Test<const QString &> viewWindowOpen;

    // The info line's counts after the text changed.
    Event<> updateStats;

    // The save road: the message that refuses a save while another load or save runs (empty when
    // none runs), and the save itself, which returns its error text (empty on success).
    std::function<QString()> storageBusy;
    std::function<QString(docWindow &, const FolderItem &, bool autosave)> saveDocument;
    // True when the file was changed by another program since it was read or written last.
    Test<const FolderItem &> changedOnDisk;
};

// The helper the enabling steps share: sets the state of every item of a name in one menu bar.
class MenuPass {
public:
    explicit MenuPass(std::shared_ptr<MenuBar> bar);

    void enable(const char *name, bool enabled = true) const;
    void enableAll(std::initializer_list<const char *> names, bool enabled) const;
    void check(const char *name, bool checked) const;
    void title(const char *name, const QString &text) const;
    std::shared_ptr<MenuItem> member(const char *family, int index) const;
    // Rebuilds a family from its titles: the members beyond element 0 are closed first, so no
    // member of an earlier list stays in a menu with an index past the new list's end.
    void rebuild(QList<std::shared_ptr<MenuItem>> &members, const char *family, const QStringList &titles) const;
    MenuBar &bar() const { return *bar_; }

private:
    std::shared_ptr<MenuBar> bar_;
};

// What the subsystems register with every document window: menu handlers by item name, steps of
// the menu-enabling pass, and the hooks. The application registers each subsystem once, at
// launch, before the first window is made; a window takes the handlers when it is made.
class DocumentCommands {
public:
    // A handler gets the window and, for a family of items, the chosen member's index. True keeps
    // the command from also reaching the application's handler of that name.
    using Command = std::function<bool(docWindow &, int index)>;
    using EnablingStep = std::function<void(docWindow &, const MenuPass &)>;

    // True the first time a subsystem of this name asks; registering again is then a no-op.
    bool firstRegistration(const QString &subsystem);

    // A later handler of the same name replaces the earlier one in its place.
    void addMenuHandler(const QString &name, Command run);
    void addEnablingStep(EnablingStep step);

    const QList<QPair<QString, Command>> &menuHandlers() const { return handlers_; }
    const QList<EnablingStep> &enablingSteps() const { return steps_; }

    DocumentHooks hooks;

    // A command that never stops the item at the window; f takes the window, or the window and
    // the family index.
    template <typename F> static Command does(F f)
    {
        return [f](docWindow &doc, int index) {
            if constexpr (std::is_invocable_v<F, docWindow &, int>)
                f(doc, index);
            else
                f(doc);
            return false;
        };
    }

private:
    QList<QPair<QString, Command>> handlers_;
    QList<EnablingStep> steps_;
    QSet<QString> registered_;
};

// The application's one table.
DocumentCommands &documentCommands();

// The title of a family member of the window's menu bar; empty when it has none.
QString memberTitle(const docWindow &doc, const char *family, int index);

// Calls a hook when it is set; an unset hook answers the default.
template <typename R, typename... P, typename... A>
R callHook(const std::function<R(P...)> &hook, A &&...args)
{
    if (!hook) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return hook(std::forward<A>(args)...);
}
