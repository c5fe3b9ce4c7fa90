/*
 * Holds the application's table of menu handlers, enabling steps and subsystem parts, and changes
 * menu items by name. Subsystems fill the one shared table; its accessors return the registered
 * part or a do-nothing base object, so callers need no null test. MenuPass applies a state to
 * every item of a name in one menu bar and rebuilds families of items by index.
 */
#include "src/document/DocumentCommands.h"

#include "src/document/docWindow.h"
#include "src/shared/MenuLists.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

// The bar must not be null: the lookups below dereference it untested.
MenuPass::MenuPass(std::shared_ptr<MenuBar> bar) : bar_(std::move(bar)) {}

void MenuPass::enable(const char *name, bool enabled) const
{
    for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

void MenuPass::enableAll(std::initializer_list<const char *> names, bool enabled) const
{
    for (const char *name : names)
        enable(name, enabled);
}

void MenuPass::check(const char *name, bool checked) const
{
    for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
        item->setChecked(checked);
}

void MenuPass::title(const char *name, const QString &text) const
{
    for (const std::shared_ptr<MenuItem> &item : bar_->LookupAll(QString::fromLatin1(name)))
        item->setText(text);
}

std::shared_ptr<MenuItem> MenuPass::member(const char *family, int index) const
{
    return bar_->Lookup(QString::fromLatin1(family), index);
}

void MenuPass::rebuild(QList<std::shared_ptr<MenuItem>> &members, const char *family, const QStringList &titles) const
{
    // Runs from the last member down to 1; an empty list starts at -1 and closes nothing. Element
    // 0 stays open and is looked up again below.
    for (int k = int(members.size()) - 1; k >= 1; --k) {
        if (members[k])
            members[k]->Close();
    }
    members.resize(titles.size() + 1);
    members[0] = member(family, 0);
    for (int i = 1; i <= titles.size(); ++i) {
        members[i] = newListMember(QString::fromLatin1(family));
        // A member that could not be made leaves a null slot, so later titles keep their index:
        // title i - 1 belongs to member i.
        if (!members[i])
            continue;
        members[i]->setText(titles[i - 1]);
        members[i]->setEnabled(true);
    }
}

bool DocumentCommands::firstRegistration(const QString &subsystem)
{
    // The name is recorded at the first asking, so a caller that gets true must go on to register.
    if (registered_.contains(subsystem))
        return false;
    registered_.insert(subsystem);
    return true;
}

void DocumentCommands::addMenuHandler(const QString &name, Command run)
{
    for (QPair<QString, Command> &entry : handlers_) {
        if (entry.first == name) {
            entry.second = std::move(run);
            return;
        }
    }
    handlers_.append({name, std::move(run)});
}

void DocumentCommands::addEnablingStep(EnablingStep step)
{
    steps_.append(std::move(step));
}

namespace {

template <typename Part> Part &partOrNone(Part *part)
{
    // Each part type gets its own static object, made at first use, so the returned reference
    // outlives the call.
    static Part none;
    return part ? *part : none;
}

} // namespace

// The parts are held as plain pointers and not owned; they must live as long as events can reach
// them.
SectionEvents &DocumentCommands::sections() const { return partOrNone(parts_.sections); }
EditingEvents &DocumentCommands::editing() const { return partOrNone(parts_.editing); }
FindmarksEvents &DocumentCommands::findmarks() const { return partOrNone(parts_.findmarks); }
StatisticsEvents &DocumentCommands::statistics() const { return partOrNone(parts_.statistics); }
PrintingEvents &DocumentCommands::printing() const { return partOrNone(parts_.printing); }
BackgroundEvents &DocumentCommands::background() const { return partOrNone(parts_.background); }
DocumentStorage &DocumentCommands::storage() const { return partOrNone(parts_.storage); }

DocumentCommands &documentCommands()
{
    // Built at the first call, so registering does not depend on the order in which other statics
    // are set up.
    static DocumentCommands commands;
    return commands;
}

QString memberTitle(const docWindow &doc, const char *family, int index)
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&doc);
    std::shared_ptr<MenuItem> item = bar ? bar->Lookup(QString::fromLatin1(family), index) : nullptr;
    return item ? item->Text() : QString();
}
