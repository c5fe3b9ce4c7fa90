#pragma once

#include <QString>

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

// The floating palettes as the code below them reaches them. The application installs the one
// that knows each palette's window (setPaletteServices); the base does nothing and answers false,
// and is what the calls reach until then. A palette that is not open is left alone.
class PaletteServices {
public:
    enum class Palette { Styles, Stats, Scripts, Spelling };

    virtual ~PaletteServices() = default;

    virtual void hide(Palette) {}
    // Shows the palette; the stylesheet palette opens when it is closed.
    virtual void show(Palette) {}
    // Stores the open palette's rectangle in its preference property.
    virtual void savePosition(Palette) {}
    virtual bool statsWindowIsOpen() { return false; }
    virtual void setStatsTitle(const QString &) {}
    virtual void updateStatsWindow() {}
    // Counts the document (all its sections, or the shown one) into gStats and shows the counts.
    virtual void gatherStats(docWindow &, bool /*allSections*/) {}
    // The document window's title.
    virtual QString documentTitle(docWindow &) { return {}; }
    // Fills the open stylesheet palette with the current document's styles.
    virtual void loadStyles() {}
    virtual bool spellingInitialized() { return false; }
};

// The services installed, else the base.
PaletteServices &paletteServices();
// Installs services (null: the base again); they stay the caller's and must outlive the install.
void setPaletteServices(PaletteServices *services);

} // namespace GlobalsModule
