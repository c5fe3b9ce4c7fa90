// The document window's menu handler table and its own menu commands: saving, closing and the
// toolbar items of the Edit menu. The other commands come from the subsystems' registrations.

#include "src/document/docWindow.h"

#include "src/document/DocumentCommands.h"
#include "src/shared/GlobalsModule.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

// The window's own commands, ahead of the registered ones.
const QList<QPair<QString, DocumentCommands::Command>> &ownCommands()
{
    static const QList<QPair<QString, DocumentCommands::Command>> commands = {
        {QStringLiteral("FileSave"), [](docWindow &d, int) { return d._FileSave_Action(); }},
        {QStringLiteral("FileSaveAs"), [](docWindow &d, int) { return d._FileSaveAs_Action(); }},
        {QStringLiteral("FileClose"), [](docWindow &d, int) { return d._FileClose_Action(); }},
        {QStringLiteral("FileRevert"), [](docWindow &d, int) { return d._FileRevert_Action(); }},
        {QStringLiteral("FileMakeBackup"), [](docWindow &d, int) { return d._FileMakeBackup_Action(); }},
        {QStringLiteral("EditShowButtonbar"), [](docWindow &d, int) { return d._EditShowButtonbar_Action(); }},
        {QStringLiteral("ToolbarIconText"), [](docWindow &d, int) { return d._ToolbarIconText_Action(); }},
        {QStringLiteral("ToolbarIconOnly"), [](docWindow &d, int) { return d._ToolbarIconOnly_Action(); }},
        {QStringLiteral("ToolbarTextOnly"), [](docWindow &d, int) { return d._ToolbarTextOnly_Action(); }},
    };
    return commands;
}

} // namespace

void docWindow::AddMenuHandlers()
{
    for (const auto &table : {ownCommands(), documentCommands().menuHandlers()}) {
        for (const auto &[name, run] : table)
            Menus::addMenuHandler(*this, name, Menus::Handler([this, run = run](int index) { return run(*this, index); }));
    }
}

QStringList docWindow::menuHandlerNames()
{
    QStringList names;
    for (const auto &table : {ownCommands(), documentCommands().menuHandlers()}) {
        for (const auto &entry : table)
            names.append(entry.first);
    }
    return names;
}

// --- The toolbar items of the Edit menu

bool docWindow::_EditShowButtonbar_Action()
{
    gToolbar = !gToolbar;
    ToolbarCanvas->Hide(!gToolbar);
    updateToolbar();
    return false;
}

bool docWindow::_ToolbarIconText_Action()
{
    ToolbarCanvas->ChangeView(0);
    return false;
}

bool docWindow::_ToolbarIconOnly_Action()
{
    ToolbarCanvas->ChangeView(1);
    return false;
}

bool docWindow::_ToolbarTextOnly_Action()
{
    ToolbarCanvas->ChangeView(2);
    return false;
}
