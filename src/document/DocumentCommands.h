#pragma once

#include "src/document/DocumentParts.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class MenuBar;
class MenuItem;
class docWindow;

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
// the menu-enabling pass, and their parts (DocumentParts.h). The application registers each subsystem once, at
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

    // The parts the window reaches; one not handed over is its base, which does nothing.
    void setParts(const DocumentParts &parts) { parts_ = parts; }
    const DocumentParts &parts() const { return parts_; }
    SectionEvents &sections() const;
    EditingEvents &editing() const;
    FindmarksEvents &findmarks() const;
    StatisticsEvents &statistics() const;
    PrintingEvents &printing() const;
    BackgroundEvents &background() const;
    DocumentStorage &storage() const;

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
    DocumentParts parts_;
};

// The application's one table.
DocumentCommands &documentCommands();

// The title of a family member of the window's menu bar; empty when it has none.
QString memberTitle(const docWindow &doc, const char *family, int index);

// Connects a document window's control event to its handler in one of the parts, which gets the
// window first; the part is looked up each time the event comes, so a window made before the
// parts were handed over reaches them too. The handler's name is written whole, so that a search
// for it finds where it is connected. Written in a docWindow method:
//     ON_PART_EVENT(sections, topicsList, Change, topicsList_Change);
#define ON_PART_EVENT(part, control, Event, handler)                                               \
    ((control)->on##Event = [this](auto &&...args_) {                                              \
        return documentCommands().part().handler(*this, std::forward<decltype(args_)>(args_)...);  \
    })

// The same for one element of a control array: the handler gets the window, then the element's
// Index.
#define ON_PART_ARRAY_EVENT(part, array, index, Event, handler)                                    \
    ((array)[index]->on##Event = [this, element_ = (array)[index]](auto &&...args_) {              \
        return documentCommands().part().handler(*this, element_->Index(),                         \
                                                 std::forward<decltype(args_)>(args_)...);         \
    })
