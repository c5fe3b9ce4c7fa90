/*
 * Maintains a tree of shared menu items, reports changes up the tree and shows a branch as a
 * contextual menu. A menu holds its children by shared_ptr, while a child points back to its
 * owning menu with a raw pointer that is cleared when that menu removes the child or is destroyed.
 * Edits to the children and nearly all setters end in changed(), which runs the listeners of the
 * item and then those of its ancestors. The searches walk the tree depth first, and InstallClone
 * uses them to find where a new family member belongs.
 */
#include "platform/ui/menus/MenuItem.h"

#include "platform/files/NativeName.h"

#include "platform/core/RuntimeException.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/MenuView.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <algorithm>

MenuItem::MenuItem(QString text) : text_(std::move(text)) {}

MenuItem::MenuItem(QString name, QString text, QString shortcut)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut))
{
}

MenuItem::MenuItem(Kind kind, QString name, QString text, QString shortcut)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut)), kind_(kind)
{
}

MenuItem::~MenuItem()
{
    // A child may live on in another menu or in a caller's hands, so its back pointer must not
    // outlast this item. Children owned by a different menu keep theirs.
    for (auto &child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

void MenuItem::setName(const QString &v)
{
    // Setting the value already held runs no listener, so code that sets states repeatedly causes
    // no needless rebuilding. The other setters do the same, except setTag and setIcon.
    if (name_ != v) {
        name_ = v;
        changed();
    }
}

void MenuItem::setText(const QString &v)
{
    if (text_ != v) {
        text_ = v;
        changed();
    }
}

void MenuItem::setAlternateShortcut(const QString &v)
{
    if (alternate_ != v) {
        alternate_ = v;
        changed();
    }
}

void MenuItem::setMnemonic(QChar v)
{
    if (mnemonic_ != v) {
        mnemonic_ = v;
        changed();
    }
}

void MenuItem::setKeyboardShortcut(const QString &v)
{
    if (shortcut_ != v) {
        shortcut_ = v;
        changed();
    }
}

void MenuItem::setAutoEnable(bool v)
{
    if (autoEnable_ != v) {
        autoEnable_ = v;
        changed();
    }
}

void MenuItem::setIndex(int v)
{
    if (index_ != v) {
        index_ = v;
        changed();
    }
}

void MenuItem::setEnabled(bool v)
{
    if (enabled_ != v) {
        enabled_ = v;
        changed();
    }
}

void MenuItem::setChecked(bool v)
{
    if (checked_ != v) {
        checked_ = v;
        changed();
    }
}

void MenuItem::setVisible(bool v)
{
    if (visible_ != v) {
        visible_ = v;
        changed();
    }
}

void MenuItem::setTag(const QVariant &v)
{
    // A new tag runs no listener.
    tag_ = v;
}

void MenuItem::setIcon(std::shared_ptr<Picture> picture)
{
    // Pictures are not compared, so each call notifies, even with the same one.
    icon_ = std::move(picture);
    changed();
}

QString MenuItem::displayText() const
{
    QString shown = NativeName::display(text_);
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    return shown;
}

std::shared_ptr<MenuItem> MenuItem::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException();
    return children_[static_cast<size_t>(index)];
}

void MenuItem::Append(const std::shared_ptr<MenuItem> &item)
{
    Insert(Count(), item);
}

void MenuItem::Insert(int position, const std::shared_ptr<MenuItem> &item)
{
    // The recursive walks and changed() rely on a tree without loops. Direct self-insertion is
    // ignored here; a longer loop is for the caller to avoid.
    if (!item || item.get() == this)
        return;
    // A negative position inserts at the front.
    position = std::clamp(position, 0, Count());
    children_.insert(children_.begin() + position, item);
    // The first menu an item joins owns it; showing it in another (a bar item in a contextual
    // menu, a button's menu in an overflow menu) leaves it where it belongs.
    if (!item->parent_)
        item->parent_ = this;
    changed();
}

void MenuItem::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException();
    // This copy keeps the item alive after the erase, so its back pointer can still be reached.
    auto item = children_[static_cast<size_t>(index)];
    children_.erase(children_.begin() + index);
    // Removal from a menu that merely shows the item leaves its owner alone. Once the owner
    // removes it, it has no parent, even if another menu still shows it, until it is next inserted
    // somewhere.
    if (item->parent_ == this)
        item->parent_ = nullptr;
    changed();
}

// Takes out the first entry that is this item; an item not found here is ignored.
void MenuItem::Remove(const MenuItem *item)
{
    for (int i = 0; i < Count(); ++i) {
        if (children_[static_cast<size_t>(i)].get() == item) {
            Remove(i);
            return;
        }
    }
}

void MenuItem::removeAll()
{
    // The old children are held until the function ends, so listeners run while they still exist
    // but already see an empty menu.
    auto old = std::move(children_);
    children_.clear();
    for (auto &child : old) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
    changed();
}

void MenuItem::Close()
{
    if (parent_) {
        // Keep this item alive while its last menu lets go of it.
        auto self = weak_from_this().lock();
        parent_->Remove(this);
    }
}

std::shared_ptr<MenuItem> MenuItem::Child(const QString &name) const
{
    for (const auto &child : children_) {
        if (child->name_.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void MenuItem::forEachDescendant(const std::function<void(MenuItem &)> &visit) const
{
    // Walks the live list, so visit must not add or remove children of the menus being walked.
    for (const auto &child : children_) {
        visit(*child);
        child->forEachDescendant(visit);
    }
}

namespace {

// Depth-first search in menu order; stops at the first item for which match is true.
std::shared_ptr<MenuItem> findFirst(const MenuItem &root,
                                    const std::function<bool(const MenuItem &)> &match)
{
    for (const auto &child : root.children()) {
        // An item is tested before its own children, so a header wins over a row of the same name
        // beneath it.
        if (match(*child))
            return child;
        if (auto found = findFirst(*child, match))
            return found;
    }
    return nullptr;
}

// Adds items in menu order; InstallClone relies on this to take the last element as the last
// member.
void collect(const MenuItem &root, const QString &name, std::vector<std::shared_ptr<MenuItem>> &out)
{
    for (const auto &child : root.children()) {
        if (child->Name().compare(name, Qt::CaseInsensitive) == 0)
            out.push_back(child);
        collect(*child, name, out);
    }
}

} // namespace

std::shared_ptr<MenuItem> MenuItem::Lookup(const QString &name) const
{
    return findFirst(*this, [&](const MenuItem &item) {
        return item.Name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::shared_ptr<MenuItem> MenuItem::Lookup(const QString &name, int index) const
{
    return findFirst(*this, [&](const MenuItem &item) {
        return item.Index() == index && item.Name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::vector<std::shared_ptr<MenuItem>> MenuItem::LookupAll(const QString &name) const
{
    std::vector<std::shared_ptr<MenuItem>> out;
    collect(*this, name, out);
    return out;
}

bool MenuItem::InstallClone(const std::shared_ptr<MenuItem> &member)
{
    if (!member)
        return false;
    auto members = LookupAll(member->Name());
    // The member may already be in the tree and must not be chosen as the one to follow.
    members.erase(std::remove(members.begin(), members.end(), member), members.end());
    if (members.empty())
        return false;
    const auto &last = members.back();
    // The owning menu is used, which need not be the one the search found the item in.
    MenuItem *menu = last->Parent();
    if (!menu)
        return false;
    const auto &siblings = menu->children();
    auto at = std::find(siblings.begin(), siblings.end(), last);
    // One past the last member: if that is at position 2, the new one goes in at 3.
    const int position = static_cast<int>(at - siblings.begin()) + 1;
    // Written directly, not through setIndex, so that listeners hear of the change once, from
    // Insert. After a last member with index 2 this gives 3; after one with the default -1 it
    // gives 0.
    member->index_ = last->Index() + 1;
    menu->Insert(position, member);
    return true;
}

std::shared_ptr<MenuItem> MenuItem::PopUp()
{
    return popUpAt(true, 0, 0);
}

std::shared_ptr<MenuItem> MenuItem::PopUp(int x, int y)
{
    return popUpAt(false, x, y);
}

std::shared_ptr<MenuItem> MenuItem::popUpAt(bool atPointer, int x, int y)
{
    ModalRequest request(ModalRequest::Kind::ContextualMenu);
    request.menu = this;
    if (!atPointer) {
        request.menuX = x;
        request.menuY = y;
    }
    for (const auto &child : children_) {
        if (!child->isSeparator())
            request.buttons << child->displayText();
    }
    // When the hook handles the request, its choice is the result and no QMenu is built.
    if (ModalHook::handleRequest(request))
        return request.chosen;

    QMenu menu;
    // The callback is empty because the choice is returned to the caller instead of being carried
    // out here.
    MenuView::fill(menu, *this, [](const std::shared_ptr<MenuItem> &) {});
    QAction *picked = menu.exec(atPointer ? QCursor::pos() : QPoint(x, y));
    // The actions belong to the local menu, so the item must be fetched before it goes out of
    // scope. A dismissed menu gives a null action and so a null result.
    return MenuView::itemOf(picked);
}

int MenuItem::addChangeListener(std::function<void()> listener)
{
    // Ids count up and are not reused, so removing a listener twice cannot hit a later one.
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void MenuItem::removeChangeListener(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto &entry) { return entry.first == id; }),
                     listeners_.end());
}

void MenuItem::changed()
{
    // A renamed row in a bar's File menu runs the row's listeners, then File's, then the bar's.
    // The climb follows owners only, so another menu that shows the item is not told.
    for (MenuItem *item = this; item; item = item->parent_) {
        // A listener may remove itself; call a copy.
        auto listeners = item->listeners_;
        // A listener removed by an earlier one in this round is still called, so what it captured
        // must outlive the round.
        for (auto &entry : listeners)
            entry.second();
    }
}
