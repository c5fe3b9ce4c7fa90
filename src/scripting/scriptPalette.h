#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

class ListBox;

// The floating Scripts palette: the script files of one folder, run by a double-click. One
// instance, made by get() on first use; Hide keeps it in memory. It sets gScriptPalette when it
// opens, keeps gScriptPaletteLocation ("top left width height") in step whenever it is moved or
// resized, and lists its folder again whenever it is activated. Its close box hides it.
class scriptPalette : public Window {
public:
    static scriptPalette &get();
    // The instance when one has been made and not closed, else nullptr; makes none.
    static scriptPalette *existing();

    scriptPalette();

    ListBox *scriptList = nullptr;

    // The folder whose script files the palette lists.
    void init(const FolderItem &folder);
    // The listed scripts' files, in list order.
    const QList<FolderItem> &scripts() const { return scripts_; }

    void scriptList_DoubleClick();

    void Event_Open() override;
    void Event_Activate() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;

private:
    void listScripts();
    void rememberLocation();

    FolderItem folder_;
    QList<FolderItem> scripts_;
};
