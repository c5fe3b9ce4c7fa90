#include "src/scripting/scriptPalette.h"

#include "src/shared/ApplicationServices.h"
#include "src/shared/GlobalsModule.h"

#include "platform/files/TextInputStream.h"
#include "platform/ui/ListBox.h"

using namespace GlobalsModule;

namespace {
WindowRef<scriptPalette> &instance()
{
    static WindowRef<scriptPalette> palette;
    return palette;
}

// Script files carry this ending; other items of the folder are not listed.
const QLatin1String kScriptEnding(".ovs");
} // namespace

scriptPalette &scriptPalette::get()
{
    if (!instance().isOpen())
        instance() = WindowRef<scriptPalette>(newWindow<scriptPalette>());
    return *instance().get();
}

scriptPalette *scriptPalette::existing()
{
    return instance().isOpen() ? instance().get() : nullptr;
}

scriptPalette::scriptPalette()
{
    applyLayout({.Title = QStringLiteral("Scripts"), .Width = 200, .Height = 300, .MinWidth = 200,
                 .MinHeight = 125, .Kind = WindowKind::FloatingPalette, .Visible = false});
    scriptList = add<ListBox>({.Name = QStringLiteral("scriptList"), .Left = 0, .Top = 0, .Width = 200, .Height = 300,
                               .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(scriptList, DoubleClick);
}

void scriptPalette::init(const FolderItem &folder)
{
    folder_ = folder;
    listScripts();
}

void scriptPalette::listScripts()
{
    scripts_.clear();
    scriptList->DeleteAllRows();
    if (!folder_ || !folder_.Exists() || !folder_.Directory())
        return;
    const int count = folder_.Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = folder_.Item(i);
        if (!item || item.Directory() || !item.Name().endsWith(kScriptEnding, Qt::CaseInsensitive))
            continue;
        scripts_.append(item);
        scriptList->AddRow(item.Name().chopped(kScriptEnding.size()));
    }
}

void scriptPalette::scriptList_DoubleClick()
{
    const int row = scriptList->ListIndex();
    if (row < 0 || row >= scripts_.size())
        return;
    FolderItem file = scripts_.at(row);
    const auto stream = file.OpenAsTextFile();
    if (!stream)
        return;
    const QString source = stream->ReadAll();
    stream->Close();
    if (ApplicationServices *application = ApplicationServices::current())
        application->runScript(scriptList->Cell(row, 0), source);
}

void scriptPalette::Event_Open()
{
    gScriptPalette = true;
}

void scriptPalette::Event_Activate()
{
    listScripts();
}

void scriptPalette::rememberLocation()
{
    gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4").arg(Top()).arg(Left()).arg(Width()).arg(Height());
}

void scriptPalette::Event_Moved() { rememberLocation(); }
void scriptPalette::Event_Resized() { rememberLocation(); }

bool scriptPalette::Event_CancelClose(bool appQuitting)
{
    // Quitting closes it like every window, and the open flag stays for the next launch.
    if (appQuitting)
        return false;
    Hide();
    gScriptPalette = false;
    return true;
}
