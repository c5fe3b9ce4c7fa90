#include "src/shared/RecentAndWindows.h"

#include "src/shared/AppPrefs.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/SharedTables.h"

#include "platform/ui/menus/MenuItem.h"

namespace GlobalsModule {

void addRecentFile(const QString &path)
{
    gRecentDocs.insert(1, path);
    for (int i = 2; i < gRecentDocs.size(); ++i) {
        if (gRecentDocs.at(i) == path) {
            gRecentDocs.removeAt(i);
            break;
        }
    }
    if (gRecentDocs.size() - 1 > 10)
        gRecentDocs = gRecentDocs.mid(0, 11);
    // A quit writes the file once, when its windows have closed.
    if (!gQuitting)
        AppPrefs::savePrefs();
}

void trimRecentFiles()
{
    int i = 1;
    while (i < gRecentDocs.size()) {
        const FolderItem f = GetFolderItem(gRecentDocs.at(i));
        if (!f || !f.Exists())
            gRecentDocs.removeAt(i);
        else
            ++i;
    }
}

void addWindowMenu(Window *window)
{
    windowItemClass entry;
    entry.theWindowMenuItem = std::make_shared<MenuItem>(QStringLiteral("windowMenuItem"),
                                                         QStringLiteral("No Windows Open"));
    entry.theWindowMenuItem->setAutoEnable(false);
    if (windowMenuBar)
        windowMenuBar->InstallClone(entry.theWindowMenuItem);
    if (window)
        entry.theWindowMenuItem->setText(window->Title());
    entry.theWindowRef = window;
    gWindowMenuItems.append(entry);
}

void removeWindowMenu(Window *window)
{
    for (int i = 1; i < gWindowMenuItems.size(); ++i) {
        if (gWindowMenuItems.at(i).theWindowRef.get() == window && window) {
            if (auto item = gWindowMenuItems.at(i).theWindowMenuItem)
                item->Close();
            gWindowMenuItems.removeAt(i);
            return;
        }
    }
}

void updatePalettes(bool)
{
    const PaletteServices &p = paletteServices;
    if (p.statsWindowIsOpen && p.statsWindowIsOpen() && !gIsOpening && !gIsClosing) {
        if (docWindow *doc = gCurrentDoc.get()) {
            Window *w = p.asWindow ? p.asWindow(doc) : nullptr;
            if (p.setStatsTitle)
                p.setStatsTitle(QLatin1Char('"') + (w ? w->Title() : QString())
                                + QStringLiteral("\" Statistics"));
            if (p.gatherStats)
                p.gatherStats(doc, gStats.size() - 1 > 2);
        } else {
            if (p.setStatsTitle)
                p.setStatsTitle(QStringLiteral("Statistics"));
            gStats = gStats.mid(0, 1);
            if (p.updateStatsWindow)
                p.updateStatsWindow();
        }
    }
    if (!gDontHideStyle && gStylePaletteOpen && p.loadStyles)
        p.loadStyles();
}

namespace {

struct PaletteFlag {
    const char *key;
    bool *open;
    PaletteServices::Palette PaletteServices::*palette;
};

const PaletteFlag paletteFlags[] = {
    {"styles", &gStylePaletteOpen, &PaletteServices::styles},
    {"stats", &gStatsWindowOpen, &PaletteServices::stats},
    {"scripts", &gScriptPalette, &PaletteServices::scripts},
    {"spelling", &gSpellingPaletteOpen, &PaletteServices::spelling},
};

} // namespace

void hidePalettes()
{
    if (!gOpenPaletteList)
        gOpenPaletteList = std::make_shared<CaseInsensitiveDictionary<bool>>();
    for (const PaletteFlag &f : paletteFlags) {
        gOpenPaletteList->setValue(QString::fromLatin1(f.key), *f.open);
        const auto &hide = (paletteServices.*f.palette).hide;
        if (*f.open && hide)
            hide();
    }
}

void showPalettes()
{
    if (!gOpenPaletteList)
        return;
    for (const PaletteFlag &f : paletteFlags) {
        if (!gOpenPaletteList->Lookup(QString::fromLatin1(f.key), false))
            continue;
        if (f.open == &gSpellingPaletteOpen
            && !(paletteServices.spellingInitialized && paletteServices.spellingInitialized()))
            continue;
        const auto &show = (paletteServices.*f.palette).show;
        if (show)
            show();
    }
}

} // namespace GlobalsModule
