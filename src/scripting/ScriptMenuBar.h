#pragma once

#include "platform/ui/menus/MenuItem.h"

#include <memory>

// The menu bar every script editor window shows in place of the application's: File, Edit (with
// Find) and Settings (with Font and Text Size). Built once and shared, so the font members added
// by the first editor show in every editor.
class ScriptMenuBar : public MenuBar {
public:
    ScriptMenuBar();

    // The shared bar, made on the first call.
    static std::shared_ptr<ScriptMenuBar> shared();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Settings
};

// A member of the Font submenu's family "ScriptFontMenuItem". A new one joins the family of its
// owner's bar (the application's when it has none) after the existing members, with the next index.
class ScriptFontMenuItem : public MenuItem {
public:
    ScriptFontMenuItem() = default;

    std::shared_ptr<MenuBar> owner;

    void _Install(std::shared_ptr<MenuBar> menuBar) { owner = std::move(menuBar); }
    // Names the item, titles it "Font" and installs it in owner. False when owner has no
    // family member to follow.
    bool Constructor();

    // A member installed in bar.
    static std::shared_ptr<ScriptFontMenuItem> make(std::shared_ptr<MenuBar> bar);
};
