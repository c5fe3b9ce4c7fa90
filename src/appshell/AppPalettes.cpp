/*
 * Carries out the palette services on the real windows, so that code holding only the
 * PaletteServices interface can reach them. The open window is looked up anew on each call and no
 * pointer to it is kept; for a palette that isn't open most calls do nothing.
 * installPaletteServices() has to run before the services are used, as the launch does for the
 * style palette.
 */
#include "src/appshell/Subsystems.h"

#include "src/document/docWindow.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/spellingModule.h"
#include "src/spelling_help/spellingWindow.h"
#include "src/statistics/Statistics.h"
#include "src/statistics/StatsDialog.h"
#include "src/stylesheets/StylePalette.h"
#include "src/stylesheets/Stylesheets.h"

namespace {

// The palettes' own windows behind the palette services. The scripts palette keeps its place
// around the confirmations.
class AppPalettes final : public GlobalsModule::PaletteServices {
public:
    void hide(Palette palette) override
    {
        if (Window *window = openWindow(palette))
            window->Hide();
    }

    void show(Palette palette) override
    {
        // Styles goes through its own opening call; the others are shown only if their window
        // already exists.
        if (palette == Palette::Styles)
            Stylesheets::showStylePalette();
        else if (Window *window = openWindow(palette))
            window->Show();
    }

    // Spelling and Scripts match neither branch, so nothing is saved for them here.
    void savePosition(Palette palette) override
    {
        if (palette == Palette::Styles) {
            if (styleDialog *open = styleDialog::openInstance())
                open->savePosition();
        } else if (palette == Palette::Stats) {
            if (StatsDialog *open = StatsDialog::existing())
                open->savePosition();
        }
    }

    bool statsWindowIsOpen() override { return StatsDialog::existing() != nullptr; }

    void setStatsTitle(const QString &title) override
    {
        if (StatsDialog *open = StatsDialog::existing())
            open->setTitle(title);
    }

    void updateStatsWindow() override
    {
        if (StatsDialog *open = StatsDialog::existing())
            open->update();
    }

    void gatherStats(docWindow &doc, bool allSections) override { Statistics::gatherStats(doc, allSections); }

    QString documentTitle(docWindow &doc) override { return doc.Title(); }

    void loadStyles() override
    {
        if (styleDialog *open = styleDialog::openInstance())
            open->loadStyles();
    }

    bool spellingInitialized() override { return spellingModule::initialized; }

private:
    // Null means there is no window to act on, and hide() and show() then do nothing; Scripts
    // gives null by design.
    static Window *openWindow(Palette palette)
    {
        switch (palette) {
        case Palette::Styles: return styleDialog::openInstance();
        case Palette::Stats: return StatsDialog::existing();
        case Palette::Spelling: return spellingWindow::existing();
        case Palette::Scripts: return nullptr;
        }
        return nullptr;
    }
};

} // namespace

void installPaletteServices()
{
    // Static because only its address is handed over: the object must outlive this call.
    static AppPalettes palettes;
    GlobalsModule::setPaletteServices(&palettes);
}
