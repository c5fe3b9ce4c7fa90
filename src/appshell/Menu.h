#pragma once

#include "src/shared/MenuLists.h"

#include "platform/ui/menus/MenuItem.h"

#include <QString>

#include <memory>

// The application's one menu bar: File, Edit, Type, Section Tools, Utilities, Window and Help.
// Every item carries its command name; the application object, the windows and some controls
// register their handlers under those names. Only the script editor shows a bar of its own.
class Menu : public MenuBar {
public:
    // The application's bar; made and installed on first use.
    static std::shared_ptr<Menu> get();
    // A new bar installed as the application's, replacing any earlier one.
    static std::shared_ptr<Menu> install();

    // Builds the seven menus in order.
    Menu();

    void Untitled1(); // File
    void Untitled2(); // Edit
    void Untitled3(); // Type
    void Untitled4(); // Section Tools
    void Untitled5(); // Utilities
    void Untitled6(); // Window
    void Untitled7(); // Help
};

