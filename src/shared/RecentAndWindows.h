#pragma once

#include <QString>

#include <functional>
#include <memory>

class MenuItem;
class Window;
class docWindow;

// The recent documents, the Window menu's window list, and the floating palettes that follow the
// current document and step aside around modal confirmations.
namespace GlobalsModule {

// Puts the path first in gRecentDocs, removes one older equal entry (paths compare exactly),
// keeps at most 10 entries and saves the preferences (not during a quit, which saves them once
// its windows have closed).
void addRecentFile(const QString &path);
// Removes every entry whose file does not exist.
void trimRecentFiles();

// Appends a gWindowMenuItems entry with a new "windowMenuItem" item titled with the window's
// title, placed after the last member of that family in windowMenuBar (when one is set).
void addWindowMenu(Window *window);
// Removes the entry of that very window and its item; nothing when it has none.
void removeWindowMenu(Window *window);

// The menu bar (or menu) that holds the Window menu's "windowMenuItem" family; the application
// shell sets it when it builds its menu bar.
inline std::shared_ptr<MenuItem> windowMenuBar;

void updatePalettes(bool flag);
void hidePalettes();
void showPalettes();

// What the palette services need of the palettes' own subsystems; each owner installs its part
// at start-up. A part left empty is skipped.
struct PaletteServices {
    struct Palette {
        std::function<void()> hide;
        std::function<void()> show;
        // Stores the open palette's rectangle in its preference property.
        std::function<void()> savePosition;
    };
    Palette styles;   // the stylesheet palette
    Palette stats;    // the statistics window
    Palette scripts;  // the scripts palette
    Palette spelling; // the spelling window
    std::function<bool()> statsWindowIsOpen;            // App.statsWindowIsOpen
    std::function<void(const QString &)> setStatsTitle;  // the statistics window's title
    std::function<void()> updateStatsWindow;             // StatsDialog.update
    std::function<void(docWindow *, bool)> gatherStats;   // docWindow.gatherStats
    std::function<Window *(docWindow *)> asWindow;       // a document window as a Window
    std::function<void()> loadStyles;                    // styleDialog.loadStyles
    std::function<bool()> spellingInitialized;           // spellingModule.initialized
};
inline PaletteServices paletteServices;

} // namespace GlobalsModule
