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

namespace {

PaletteServices *gPaletteServices = nullptr;

} // namespace

PaletteServices &paletteServices()
{
    static PaletteServices none;
    return gPaletteServices ? *gPaletteServices : none;
}

void setPaletteServices(PaletteServices *services) { gPaletteServices = services; }

void updatePalettes(bool)
{
    PaletteServices &p = paletteServices();
    if (p.statsWindowIsOpen() && !gIsOpening && !gIsClosing) {
        if (docWindow *doc = gCurrentDoc.get()) {
            p.setStatsTitle(QLatin1Char('"') + p.documentTitle(*doc) + QStringLiteral("\" Statistics"));
            p.gatherStats(*doc, gStats.size() - 1 > 2);
        } else {
            p.setStatsTitle(QStringLiteral("Statistics"));
            gStats = gStats.mid(0, 1);
            p.updateStatsWindow();
        }
    }
    if (!gDontHideStyle && gStylePaletteOpen)
        p.loadStyles();
}

namespace {

using Palette = PaletteServices::Palette;

struct PaletteFlag {
    const char *key;
    bool *open;
    Palette palette;
};

const PaletteFlag paletteFlags[] = {
    {"styles", &gStylePaletteOpen, Palette::Styles},
    {"stats", &gStatsWindowOpen, Palette::Stats},
    {"scripts", &gScriptPalette, Palette::Scripts},
    {"spelling", &gSpellingPaletteOpen, Palette::Spelling},
};

} // namespace

void hidePalettes()
{
    if (!gOpenPaletteList)
        gOpenPaletteList = std::make_shared<CaseInsensitiveDictionary<bool>>();
    for (const PaletteFlag &f : paletteFlags) {
        gOpenPaletteList->setValue(QString::fromLatin1(f.key), *f.open);
        if (*f.open)
            paletteServices().hide(f.palette);
    }
}

void showPalettes()
{
    if (!gOpenPaletteList)
        return;
    for (const PaletteFlag &f : paletteFlags) {
        if (!gOpenPaletteList->Lookup(QString::fromLatin1(f.key), false))
            continue;
        if (f.palette == Palette::Spelling && !paletteServices().spellingInitialized())
            continue;
        paletteServices().show(f.palette);
    }
}

} // namespace GlobalsModule
