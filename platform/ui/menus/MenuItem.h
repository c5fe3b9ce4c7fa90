#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class Picture;

// One entry of a menu: a title item of the bar, a command, a separator ("-"), a sub-menu header
// (an item with children) or a row of a contextual menu. Items are shared objects: hold them in a
// std::shared_ptr. The same item may be appended to more than one menu (an overflow menu shows a
// menu button's own menu, a contextual menu shows items of the bar "as they are"); Parent() is the
// menu it was first appended to, which owns it: Close() takes it out of that one, and changes are
// reported up that chain.
//
// Items that share one Name form a family; each member carries its own Index (0-based). Items not
// in a family have Index -1.
class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    // The application-menu kinds. On this platform they stay in the menu they are appended to.
    enum class Kind { Plain, About, Preferences, Quit };

    explicit MenuItem(QString text = {});
    MenuItem(QString name, QString text, QString shortcut = {});
    virtual ~MenuItem();

    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    const QString &Name() const { return name_; }
    void setName(const QString &v);
    // The title as written: "-" is a separator and "&&" shows as one "&". A single "&" shows as it
    // stands (run-time titles such as file names); no character is taken as a mnemonic.
    const QString &Text() const { return text_; }
    void setText(const QString &v);
    // "Cmd+Shift+Option+C" style; empty for none (see KeyShortcut).
    const QString &KeyboardShortcut() const { return shortcut_; }
    void setKeyboardShortcut(const QString &v);
    // A second key that chooses the item ("F1" beside "Cmd+?"); not shown in the menu.
    const QString &AlternateShortcut() const { return alternate_; }
    void setAlternateShortcut(const QString &v);
    // The letter Alt picks the item by while its menu is open (the title's underlined letter);
    // a null QChar for none. It is kept as a letter, not a position, so it survives a new title
    // that still holds it; the view underlines its first place at a word start, else anywhere.
    QChar Mnemonic() const { return mnemonic_; }
    void setMnemonic(QChar v);
    bool AutoEnable() const { return autoEnable_; }
    void setAutoEnable(bool v);
    int Index() const { return index_; }
    void setIndex(int v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool Checked() const { return checked_; }
    void setChecked(bool v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    const QVariant &Tag() const { return tag_; }
    void setTag(const QVariant &v);
    // A picture shown before the title; nullptr for none.
    const std::shared_ptr<Picture> &Icon() const { return icon_; }
    void setIcon(std::shared_ptr<Picture> picture);
    Kind kind() const { return kind_; }

    bool isSeparator() const { return text_ == QLatin1String("-"); }
    // The title as the user sees it: "&&" becomes "&", everything else as it stands.
    QString displayText() const;

    // Children, 0-based.
    int Count() const { return static_cast<int>(children_.size()); }
    // Throws OutOfBoundsException outside 0 .. Count() - 1.
    std::shared_ptr<MenuItem> Item(int index) const;
    const std::vector<std::shared_ptr<MenuItem>> &children() const { return children_; }
    MenuItem *Parent() const { return parent_; }

    void Append(const std::shared_ptr<MenuItem> &item);
    // Inserts at a 0-based position; positions past the end append.
    void Insert(int position, const std::shared_ptr<MenuItem> &item);
    // Throws OutOfBoundsException outside 0 .. Count() - 1.
    void Remove(int index);
    void Remove(const MenuItem *item);
    void removeAll();
    // Takes the item out of the menu that owns it (Parent()); nothing when it is in none.
    void Close();

    // The direct child of that name (ignoring case); nullptr when there is none.
    std::shared_ptr<MenuItem> Child(const QString &name) const;
    // The first item of that name at any depth below this one, in menu order; nullptr when none.
    std::shared_ptr<MenuItem> Lookup(const QString &name) const;
    // The family member of that name and index at any depth; nullptr when none.
    std::shared_ptr<MenuItem> Lookup(const QString &name, int index) const;
    // Every item of that name at any depth, in menu order.
    std::vector<std::shared_ptr<MenuItem>> LookupAll(const QString &name) const;
    // Calls visit for every item below this one, depth first in menu order.
    void forEachDescendant(const std::function<void(MenuItem &)> &visit) const;

    // A new family member: placed after the last item of the member's name at any depth below
    // this one, in that item's menu, with the next index (the last member's Index + 1). The
    // member keeps its own title, auto-enable flag and shortcut. Returns false (and places
    // nothing) when there is no member of that name to follow.
    bool InstallClone(const std::shared_ptr<MenuItem> &member);

    // Pops the item's children up as a contextual menu at the pointer, or at screen position
    // (x, y); modal. Returns the chosen row, or nullptr when dismissed. In tests the modal
    // responder chooses.
    std::shared_ptr<MenuItem> PopUp();
    std::shared_ptr<MenuItem> PopUp(int x, int y);

    // Change listeners, called after any change of this item or of an item below it (title,
    // state, children). Used by the on-screen menu bar to rebuild itself.
    int addChangeListener(std::function<void()> listener);
    void removeChangeListener(int id);

protected:
    explicit MenuItem(Kind kind, QString name, QString text, QString shortcut);

private:
    void changed();
    std::shared_ptr<MenuItem> popUpAt(bool atPointer, int x, int y);

    QString name_;
    QString text_;
    QString shortcut_;
    QString alternate_;
    QChar mnemonic_;
    bool autoEnable_ = false;
    int index_ = -1;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    QVariant tag_;
    std::shared_ptr<Picture> icon_;
    Kind kind_ = Kind::Plain;

    std::vector<std::shared_ptr<MenuItem>> children_;
    MenuItem *parent_ = nullptr;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
};

// The application-menu kinds: "About ..." (appended to Help), "Preferences..." and "Quit"
// (appended to File).
class AppleMenuItem : public MenuItem {
public:
    explicit AppleMenuItem(QString name = {}, QString text = {}, QString shortcut = {})
        : MenuItem(Kind::About, std::move(name), std::move(text), std::move(shortcut)) {}
};

class PrefsMenuItem : public MenuItem {
public:
    explicit PrefsMenuItem(QString name = {}, QString text = {}, QString shortcut = {})
        : MenuItem(Kind::Preferences, std::move(name), std::move(text), std::move(shortcut)) {}
};

class QuitMenuItem : public MenuItem {
public:
    explicit QuitMenuItem(QString name = {}, QString text = {}, QString shortcut = {})
        : MenuItem(Kind::Quit, std::move(name), std::move(text), std::move(shortcut)) {}
};

// A menu bar: its children are the menus' title items.
class MenuBar : public MenuItem {
public:
    MenuBar() = default;
};
