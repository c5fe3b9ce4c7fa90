/*
 * Shows the script files of one folder in a floating window and carries out commands on the
 * selected one. init sets the folder, and updateList rebuilds the rows from disk, also when the
 * folder watcher reports a change or the palette is activated. A row carries its file's native
 * path as its tag, which rowItem turns back into a FolderItem, so a command does not depend on row
 * numbers or names. The buttons, the context menu and the Return key lead to doCommand, which
 * chooses by command text. The globals gScriptPalette and gScriptPaletteLocation keep whether the
 * palette is open and where.
 */
#include "src/scripting/scriptPalette.h"

#include "src/scripting/ScriptFiles.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptModule.h"
#include "src/document/docWindow.h"
#include "src/shared/ApplicationServices.h"
#include "src/shared/FileUtils.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ThemeRows.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Strings.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderWatcher.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/ThemeIcons.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"

#include <QSet>

using namespace GlobalsModule;

namespace {

const QString kFilter = QStringLiteral(".ovs #folder#");
// What a palette's frame adds above its content.
constexpr int kTitleBarHeight = 25;
// A small icon at its full size, as the section buttons show theirs.
constexpr int kThemeIconSize = 16;
// Indexed by the tinyButton number, so the order has to match kCaptions and the numbers used in
// scriptLB_Change: 1 is Edit, 4 is Run. The texts have to match those doCommand compares with.
const char *const kButtonCommands[] = {"New Script", "Edit Script", "Duplicate Script", "Hide Script", "Run Script"};

bool hasDocument()
{
    ApplicationServices *application = ApplicationServices::current();
    return application && application->returnFrontDoc();
}

// The null test comes first so that the other questions are put to a real item; a folder does not
// count as a file.
bool isFile(const FolderItem &item) { return !item.isNull() && item.Exists() && !item.Directory(); }

} // namespace

scriptPalette &scriptPalette::get() { return singleWindow<scriptPalette>(); }

scriptPalette *scriptPalette::existing() { return openSingleWindow<scriptPalette>(); }

scriptPalette::scriptPalette()
{
    applyLayout({.Title = QStringLiteral("Scripts"), .Width = 200, .Height = 300, .MinWidth = 200,
                 .MinHeight = 125, .Kind = WindowKind::FloatingPalette, .Visible = false});
    scriptLB = add<ListBox>({.Name = QStringLiteral("scriptLB"), .Left = 0, .Top = 0, .Width = 200, .Height = 276,
                             .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    scriptLB->setHierarchical(true);
    Accessible::describeAsList(*scriptLB);
    // Order on screen and button number differ: Run stands first but has index 4. Each left edge
    // is 35 further on, a width of 32 plus a gap of 3 (2, 37, 72, 107, 142). Apart from New, the
    // buttons start disabled because nothing is selected yet.
    const struct { int index, left; const char *caption; bool enabled; } buttons[] = {
        {4, 2, "Run", false}, {0, 37, "New", true}, {1, 72, "Edit", false}, {2, 107, "Dup", false}, {3, 142, "Hide", false}};
    for (const auto &b : buttons) {
        BevelButton *button = add<BevelButton>(tinyButton, {.Name = QStringLiteral("tinyButton"), .Index = b.index,
                                                            .Left = b.left, .Top = 277, .Width = 32, .Height = 22,
                                                            .LockLeft = true, .LockBottom = true, .Enabled = b.enabled});
        button->setCaption(QString::fromLatin1(b.caption));
        // Captured by value, because b is gone by the time the button is pressed.
        const int index = b.index;
        button->onAction = [this, index] { tinyButton_Action(index); };
    }
    // Has to follow the loop, since it works on the buttons made there and may replace their
    // captions with icons.
    showThemeIcons();
    ON_EVENT(scriptLB, ExpandRow);
    ON_EVENT(scriptLB, Change);
    ON_EVENT(scriptLB, DoubleClick);
    ON_EVENT(scriptLB, KeyDown);
    ON_EVENT(scriptLB, ConstructContextualMenu);
    ON_EVENT(scriptLB, ContextualMenuAction);
    // updateList itself uses watcher_, so the watcher has to exist before init makes the first
    // call.
    watcher_ = std::make_unique<FolderWatcher>([this] { updateList(); });
}

// Defined here, where FolderWatcher is a complete type, as deleting it through watcher_ requires.
scriptPalette::~scriptPalette() = default;

void scriptPalette::showThemeIcons()
{
    static const char *const kCaptions[] = {"New", "Edit", "Dup", "Hide", "Run"};
    // The palette stands beside the document window and looks as it does: the theme's icons where
    // the toolbar shows the theme's too, its words where the toolbar is drawn.
    const std::optional<std::vector<ThemeIcons::Icon>> theme =
        ThemeIcons::hasAll(ThemeRows::toolbar())
            ? ThemeIcons::findAll(ThemeRows::scriptButtons(), kThemeIconSize, kThemeIconSize, Picture::screenRatio())
            : std::nullopt;
    // It is icons for the whole row or words for the whole row, never a mixture. Each branch sets
    // icon, caption and help tag, so calling this again after a change of theme leaves nothing
    // over from the earlier look; with icons the command name moves into the help tag.
    for (int index = 0; index < 5; ++index) {
        BevelButton *button = tinyButton[index];
        if (theme) {
            button->setCaption(QString());
            button->setIcon(theme->at(size_t(index)).masked);
            button->setHelpTag(QString::fromLatin1(kButtonCommands[index]));
        } else {
            button->setIcon(nullptr);
            button->setCaption(QString::fromLatin1(kCaptions[index]));
            button->setHelpTag(QString());
        }
    }
}

// A folder that is null, missing or not a directory leaves the previous source folder in place,
// and the list is still refreshed from that one.
void scriptPalette::init(const FolderItem &folder)
{
    if (!folder.isNull() && folder.Exists() && folder.Directory())
        sourceFolder_ = folder;
    // The palette opens after this: it shows its scripts at once, not at its first activation.
    updateList();
}

// Any row outside the list, including the -1 that stands for no selection, gives a null item.
// Callers therefore test the item and not the row.
FolderItem scriptPalette::rowItem(int row) const
{
    if (row < 0 || row >= scriptLB->ListCount())
        return FolderItem();
    const QString path = scriptLB->RowTag(row).toString();
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem scriptPalette::selectedItem() const { return rowItem(scriptLB->ListIndex()); }

// Goes by the rows there are: files in a folder get their rows when it is expanded, so those of a
// folder that was never opened are not included.
QList<FolderItem> scriptPalette::scripts() const
{
    QList<FolderItem> files;
    for (int r = 0; r < scriptLB->ListCount(); ++r)
        if (!scriptLB->RowIsFolder(r))
            files.append(rowItem(r));
    return files;
}

void scriptPalette::addItemRow(const FolderItem &item)
{
    if (item.Directory())
        scriptLB->AddFolder(item.Name());
    else
        scriptLB->AddRow(item.Name());
    // LastIndex is the row just added, so the tag has to be set before another row follows.
    scriptLB->setRowTag(scriptLB->LastIndex(), item.NativePath());
}

// Rebuilds the list while keeping the expanded folders and the selection. If the source folder is
// gone or its listing fails, it returns before touching the rows, so the old list stays. Open
// folders and the selected path must be collected before DeleteAllRows, as they exist nowhere
// else.
void scriptPalette::updateList()
{
    if (sourceFolder_.isNull() || !sourceFolder_.Exists() || !sourceFolder_.Directory())
        return;
    const std::optional<QList<FolderItem>> items = FileUtils::contents(sourceFolder_, kFilter, true);
    if (!items || FileUtils::contents(sourceFolder_, QString(), false).value_or(QList<FolderItem>()).isEmpty())
        return;
    QSet<QString> open;
    for (int r = scriptLB->ListCount() - 1; r >= 0; --r)
        if (scriptLB->RowIsFolder(r) && scriptLB->Expanded(r))
            open.insert(scriptLB->List(r).toLower());
    const int selected = scriptLB->ListIndex();
    // The path is remembered and not the row number, because files added or removed on disk shift
    // the rows. A script that has gone is not selected again.
    const QString selectedPath = selected >= 0 ? scriptLB->RowTag(selected).toString() : QString();
    scriptLB->DeleteAllRows();
    for (const FolderItem &item : *items) {
        const bool folder = item.Directory();
        // A file in the source folder has to pass the header test on its first line to be listed.
        // The folder of hidden scripts is left out, which is what makes Hide Script take effect
        // across rebuilds.
        const bool script = !folder && ScriptFiles::passesHeaderTest(ScriptFiles::firstLine(item));
        if (!(script || (folder && !SameText(item.Name(), ScriptFiles::kUnusedFolder))))
            continue;
        addItemRow(item);
        if (folder && open.contains(item.Name().toLower()))
            scriptLB->setExpanded(scriptLB->LastIndex(), true);
    }
    // Expanding a folder adds rows through scriptLB_ExpandRow, and a nested folder may be among
    // them. ListCount is read afresh on each pass, so those rows are visited too: with "Tools" and
    // "Old" inside it both open before, "Tools" is expanded first and "Old" when the loop reaches
    // its new row.
    for (int r = 0; r < scriptLB->ListCount(); ++r)
        if (scriptLB->RowIsFolder(r) && !scriptLB->Expanded(r) && open.contains(scriptLB->List(r).toLower()))
            scriptLB->setExpanded(r, true);
    // The source folder and each expanded folder are watched, so a change inside an open subfolder
    // also brings the list up to date. The set is collected anew, which drops folders that no
    // longer have a row.
    QStringList watched{sourceFolder_.NativePath()};
    for (int r = 0; r < scriptLB->ListCount(); ++r) {
        if (scriptLB->RowIsFolder(r) && scriptLB->Expanded(r))
            watched.append(scriptLB->RowTag(r).toString());
        if (!selectedPath.isEmpty() && scriptLB->RowTag(r).toString() == selectedPath)
            scriptLB->setListIndex(r);
    }
    watcher_->watch(watched);
    Accessible::update(*scriptLB);
}

// Fills a folder's rows at the moment it is opened, by the user or by updateList. Files here are
// not put to the header test; they have to be regular files, and subfolders are always listed.
void scriptPalette::scriptLB_ExpandRow(int row)
{
    const FolderItem folder = rowItem(row);
    if (folder.isNull() || !folder.Exists() || !folder.Directory())
        return;
    for (const FolderItem &item : FileUtils::contents(folder, kFilter, true).value_or(QList<FolderItem>()))
        if (item.Directory() || FileCheck::kindOf(item.NativePath()) == FileCheck::Kind::Regular)
            addItemRow(item);
    // Adds this folder to those already watched instead of replacing them.
    watcher_->watch(watcher_->watched() << folder.NativePath());
    Accessible::update(*scriptLB);
}

// Starts by switching off every button but New, which needs just a document, and then switches the
// others on as the selection allows. A folder therefore leaves New alone enabled.
void scriptPalette::scriptLB_Change()
{
    const bool document = hasDocument();
    for (int i = 0; i < 5; ++i)
        tinyButton[i]->setEnabled(document && i == 0);
    if (!document || scriptLB->ListIndex() < 0)
        return;
    const FolderItem item = selectedItem();
    if (!isFile(item)) {
        scriptLB->setHelpTag(QString());
        return;
    }
    // The tip comes from the comment lines at the head of the script; no more than
    // kDescriptionBytes is asked for, so selecting a large file does not load it whole.
    scriptLB->setHelpTag(ScriptFiles::returnFirstCommentLines(ScriptFiles::firstLines(item, ScriptFiles::kDescriptionBytes)));
    tinyButton[1]->setEnabled(true);
    // A library can be edited, but not duplicated, hidden or run.
    if (!ScriptFiles::isLibrary(item))
        for (int i : {2, 3, 4})
            tinyButton[i]->setEnabled(true);
}

// Opens the script for editing and does not run it; running takes the button, the menu or the
// Return key. On a folder it does nothing.
void scriptPalette::scriptLB_DoubleClick()
{
    const FolderItem item = selectedItem();
    if (isFile(item))
        scriptModule::openTheFile(item);
}

// Return and Enter toggle a folder and run a script; Escape hands the keyboard back to the
// document's text. The answer true marks the key as dealt with, and other keys get false.
bool scriptPalette::scriptLB_KeyDown(const QString &key)
{
    if (key == QString(QChar(::KeyCode::Return)) || key == QString(QChar(::KeyCode::Enter))) {
        const int row = scriptLB->ListIndex();
        if (row >= 0 && scriptLB->RowIsFolder(row))
            scriptLB->setExpanded(row, !scriptLB->Expanded(row));
        else if (row >= 0)
            doCommand(QStringLiteral("Run Script"));
        // The run's progress window took the keyboard; it comes back here for the next key.
        if (existing() == this && !isClosed()) {
            Activate();
            scriptLB->SetFocus();
        }
        return true;
    }
    if (key == QString(QChar(::KeyCode::Escape))) {
        ApplicationServices *application = ApplicationServices::current();
        if (docWindow *doc = application ? application->returnFrontDoc() : nullptr) {
            doc->Activate();
            doc->wpText->SetFocus();
        }
        return true;
    }
    return false;
}

// The choice depends on the selection: no row offers New Script, a folder just Show on Disk, a
// library Edit Script, and an ordinary script the full set. The texts are passed unchanged to
// doCommand when chosen, so a renamed entry has to be renamed there too.
QStringList scriptPalette::contextualMenuItems() const
{
    if (!hasDocument())
        return {};
    const QString showOnDisk = QStringLiteral("Show on Disk");
    if (scriptLB->ListIndex() < 0)
        return {QStringLiteral("New Script"), QStringLiteral("-"), showOnDisk};
    const FolderItem item = selectedItem();
    if (!isFile(item))
        return {QStringLiteral("-"), showOnDisk};
    if (ScriptFiles::isLibrary(item))
        return {QStringLiteral("Edit Script"), QStringLiteral("-"), showOnDisk};
    return {QStringLiteral("Run Script"), QStringLiteral("-"), QStringLiteral("New Script"), QStringLiteral("Edit Script"),
            QStringLiteral("Duplicate Script"), QStringLiteral("Hide Script"), QStringLiteral("-"), showOnDisk};
}

bool scriptPalette::scriptLB_ConstructContextualMenu(MenuItem &base, int, int)
{
    for (const QString &text : contextualMenuItems())
        base.Append(std::make_shared<MenuItem>(text));
    return true;
}

bool scriptPalette::scriptLB_ContextualMenuAction(MenuItem &hitItem)
{
    doCommand(hitItem.Text());
    return true;
}

void scriptPalette::tinyButton_Action(int index)
{
    if (index >= 0 && index < 5)
        doCommand(QString::fromLatin1(kButtonCommands[index]));
}

// The selected item is fetched once at the start, so the command keeps to that file even if the
// list changes underway. A text that matches no command does nothing.
void scriptPalette::doCommand(const QString &command)
{
    const FolderItem item = selectedItem();
    if (SameText(command, QStringLiteral("Run Script"))) {
        ApplicationServices *application = ApplicationServices::current();
        // The Return key gets here without passing the buttons' enabled state, so the conditions
        // are tested again; a library answers with a beep.
        if (!isFile(item) || ScriptFiles::isLibrary(item) || !application) {
            Beep();
            return;
        }
        // A file that cannot be read, or is refused under kScriptLimit, ends with its message
        // before anything runs.
        const FileCheck::WholeFile script = FileCheck::readWhole(item.NativePath(), FileCheck::kScriptLimit);
        if (script.outcome != FileCheck::Outcome::Read) {
            MsgBox(script.refusal);
            return;
        }
        // Read as the editor reads it, so that every script the palette lists runs.
        application->runScript(item.Name(), ScriptFiles::scriptText(script.bytes));
    } else if (SameText(command, QStringLiteral("Show on Disk"))) {
        FolderItem folder = scriptModule::scriptsLocation();
        if (folder.Exists())
            folder.Launch();
    } else if (SameText(command, QStringLiteral("New Script"))) {
        scriptModule::NewDocument();
    } else if (SameText(command, QStringLiteral("Edit Script"))) {
        if (isFile(item))
            scriptModule::openTheFile(item);
    } else if (SameText(command, QStringLiteral("Duplicate Script"))) {
        if (isFile(item)) {
            FolderItem source = item;
            source.CopyFileTo(ScriptFiles::returnUniqueFile(item));
            // Shows the copy at once instead of waiting for the watcher.
            updateList();
        }
    } else if (SameText(command, QStringLiteral("Hide Script"))) {
        // The folder for hidden scripts is made when it is first needed.
        FolderItem unused = scriptModule::scriptsLocation().Child(ScriptFiles::kUnusedFolder);
        if (!unused.Exists())
            unused.CreateAsFolder();
        const int row = scriptLB->ListIndex();
        if (row >= 0 && !item.isNull() && item.Exists()) {
            // Never over a hidden script of the same name: a free name is chosen.
            FolderItem moving = item;
            moving.MoveFileTo(ScriptFiles::freeItemIn(unused, item.Name()));
            // The row is taken out directly, which leaves the rest of the list as it stands.
            scriptLB->RemoveRow(row);
            Accessible::update(*scriptLB);
        }
    }
}

void scriptPalette::Event_Open() { gScriptPalette = true; }

void scriptPalette::Event_Activate() { updateList(); }

// Written as top, left, width, height. A palette at left 600 and top 40, sized 200 by 300, is
// stored as "40 600 200 300".
void scriptPalette::rememberLocation()
{
    gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4").arg(Top()).arg(Left()).arg(Width()).arg(Height());
}

// Reads what rememberLocation wrote; setBounds wants left before top, hence field 1 before field
// 0. From "40 600 150 300" it gets 600, 40, 200, 300, because the width is raised to the minimum
// of 200. A missing field counts as 0, so a short text gives at least the minimum size.
void scriptPalette::placeAt(const QString &location)
{
    const QStringList fields = location.split(QLatin1Char(' '));
    const auto field = [&fields](int i) { return scriptModule::leadingNumber(fields.value(i).trimmed()); };
    setBounds(field(1), field(0), std::max(field(2), MinWidth()), std::max(field(3), MinHeight()));
}

void scriptPalette::showAtStoredPlace(const QString &location)
{
    placeAt(location);
    // Showing puts it wholly on the screen there is (a place stored on a larger screen, or at
    // another scale, included) and beside the other palettes; that place is the one kept.
    Show();
    rememberLocation();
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
    // Refuses the close, so the palette is merely hidden and keeps its rows. That is why the
    // bounds for the preferences depend on Visible and not just on the window existing.
    return true;
}
