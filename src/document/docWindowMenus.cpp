// The document window's menu handler table and its own menu commands: saving, closing and the
// toolbar items of the Edit menu. The other commands come from the subsystems' registrations.

#include "src/document/docWindow.h"

#include "src/document/DocumentCommands.h"
#include "src/shared/GlobalsModule.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QHash>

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

// The name of the undo step of a menu command: the item's title without its ellipsis, or for an
// item of a list (a font, a size, a colour) the list's.
QString stepName(const docWindow &doc, const QString &name, int index)
{
    static const QHash<QString, QString> families = {
        {QStringLiteral("TypeFontFont"), QStringLiteral("Font")},
        {QStringLiteral("TypeSizeSize"), QStringLiteral("Size")},
        {QStringLiteral("ColorItem"), QStringLiteral("Color")},
        {QStringLiteral("CaseItem"), QStringLiteral("Case")},
        {QStringLiteral("ParagraphItem"), QStringLiteral("Paragraph")},
        {QStringLiteral("stylesheetItem"), QStringLiteral("Apply Style")},
        {QStringLiteral("glossaryMenuItem"), QStringLiteral("Glossary")},
    };
    if (const auto found = families.constFind(name); found != families.constEnd())
        return *found;
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&doc);
    std::shared_ptr<MenuItem> item = bar ? bar->Lookup(name, index) : nullptr;
    if (!item && bar)
        item = bar->Lookup(name);
    QString title = item ? item->Text() : name;
    title.remove(QChar(0x2026));
    if (title.endsWith(QLatin1String("...")))
        title.chop(3);
    title.remove(QLatin1Char('&'));
    return title.trimmed();
}

} // namespace

void docWindow::AddMenuHandlers()
{
    for (const auto &table : {ownCommands(), documentCommands().menuHandlers()}) {
        for (const auto &[name, run] : table) {
            // Undo and Redo walk the history; every other command is one step of it.
            if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo")) {
                Menus::addMenuHandler(*this, name, Menus::Handler([this, run = run](int index) { return run(*this, index); }));
                continue;
            }
            Menus::addMenuHandler(*this, name, Menus::Handler([this, name = name, run = run](int index) {
                UndoHistory::Step step(*this, stepName(*this, name, index));
                return run(*this, index);
            }));
        }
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
