// The changed flag, saving, closing and reverting, and the autosave and backup timers.

#include "src/document/docWindow.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/ConfirmSaveDialog.h"
#include "src/document/DocumentCommands.h"
#include "src/shared/AppState.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/BackupFiles.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"

#include "platform/carbon/WindowModified.h"
#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

namespace {

const QChar kDoubleQuote(u'"');
const QChar kCR(13);

// gIsClosing is true for exactly one run of doFileClose, whichever way it ends.
class ClosingFlag {
public:
    ClosingFlag() { gIsClosing = true; }
    ~ClosingFlag() { gIsClosing = false; }
};

// Why the last backup was not made, as the end of a sentence: Make Backup File says it.
QString &lastBackupFailure()
{
    static QString why;
    return why;
}

} // namespace

// --- The changed flag

void docWindow::textHasChanged(bool changed)
{
    // Every edit marks the document changed: the history finds what changed at its next step.
    if (changed)
        history.noteChange();
    theTextHasChanged = changed;
    Carbon::SetWindowModified(this, changed);
}

bool docWindow::textHasChanged() const
{
    return theTextHasChanged;
}

// --- Saving

void docWindow::doFileSave(const FolderItem &file, SaveKind kind)
{
    if (!file || !file.Exists()) {
        MsgBox(QStringLiteral("Error: File Missing. Try Save As..."));
        return;
    }
    saveTheFile(file, kind);
}

void docWindow::saveTheFile(const FolderItem &file, SaveKind kind)
{
    theError.clear();
    // One load or save at a time: a command that comes while another runs is refused with a beep,
    // leaving the running save's state alone.
    DocumentStorage &storage = documentCommands().storage();
    const QString busy = storage.busyMessage();
    if (!busy.isEmpty()) {
        theError = busy;
        Beep();
        return;
    }
    const bool autosave = kind == SaveKind::Autosave;
    QString replaceLink; // where the document's name leads, when Save Anyway replaces that link
    // Another program changed the file since it was read or written here: replacing it would
    // lose that change unseen. Autosave leaves it and says so; Save asks.
    if (storage.changedOnDisk(*this, file)) {
        theError = QStringLiteral("The file ") + kDoubleQuote + file.Name() + kDoubleQuote
                 + QStringLiteral(" was changed by another program. It was not saved.");
        if (autosave) {
            drawInfo(QStringLiteral("Not saved automatically: the file was changed by another program."));
            return;
        }
        replaceLink = storage.nowALink(*this, file);
        MessageDialog d;
        d.setTitle(QStringLiteral("File Changed"));
        if (replaceLink.isEmpty()) {
            d.setMessage(QStringLiteral("The file ") + kDoubleQuote + file.Name() + kDoubleQuote
                         + QStringLiteral(" was changed by another program since it was opened or last saved."));
            d.setExplanation(QStringLiteral("Saving replaces those changes with this window's text."));
        } else {
            d.setMessage(QStringLiteral("The file ") + kDoubleQuote + file.Name() + kDoubleQuote
                         + QStringLiteral(" is now a link to ") + kDoubleQuote + replaceLink + kDoubleQuote
                         + QStringLiteral("."));
            d.setExplanation(QStringLiteral("Saving replaces the link with this window's document; the file it leads "
                                            "to is left as it is."));
        }
        d.setIcon(MessageDialog::GraphicCaution);
        d.ActionButton().setCaption(QStringLiteral("Save Anyway"));
        d.AlternateActionButton().setCaption(QStringLiteral("Save As..."));
        d.AlternateActionButton().setVisible(true);
        d.CancelButton().setVisible(true);
        MessageDialogButton *answer = d.ShowModal();
        if (answer == &d.AlternateActionButton()) {
            theError.clear();
            doSaveAs();
            return;
        }
        if (answer != &d.ActionButton())
            return;
        theError.clear();
    }
    if (autosave)
        drawInfo(QStringLiteral("Automatically saving the file..."));
    theError = storage.saveDocument(*this, file, kind, !replaceLink.isEmpty());
    if (!theError.isEmpty()) {
        Beep();
        MsgBox(theError);
    } else {
        history.markSaved(*this);
        resetSaveTimer();
    }
    drawInfo(QString());
}

docWindow *docWindow::otherWindowHolding(const FolderItem &file) const
{
    const QString path = file.AbsolutePath();
    for (Window *w : WindowList::all()) {
        auto *doc = dynamic_cast<docWindow *>(w);
        if (doc && doc != this && !doc->isClosed() && doc->document && doc->document.AbsolutePath() == path)
            return doc;
    }
    return nullptr;
}

void docWindow::doSaveAs()
{
    const QString proposed = document ? document.Name() : Title() + QStringLiteral(".ovx");
    const FolderItem file = GetSaveFolderItem(QStringLiteral("ovx"), proposed);
    if (!file)
        return;
    // Writing over the file of another open document would leave two windows on one file, and
    // the other window's next save would silently undo this one.
    if (otherWindowHolding(file)) {
        Beep();
        MsgBox(QStringLiteral("The file ") + kDoubleQuote + file.Name() + kDoubleQuote
               + QStringLiteral(" is open in another window. Close that window first or choose another name."));
        return;
    }
    saveTheFile(file);
    if (theError.isEmpty()) {
        setTitle(file.Name());
        document = file;
        textHasChanged(false);
    }
}

// --- Closing

bool docWindow::doFileClose()
{
    ClosingFlag closing;
    ApplicationServices *application = ApplicationServices::current();
    if (application)
        application->theResult.clear();
    if (!textHasChanged())
        return false;

    QString answer;
    if (dontSave) {
        answer = QStringLiteral("Nosave");
    } else {
        hidePalettes();
        ConfirmSaveDialog &dialog = ConfirmSaveDialog::get();
        dialog.question->setText(QStringLiteral("Do you want to save ") + kDoubleQuote + Title() + kDoubleQuote
                                 + QStringLiteral(" before closing?"));
        dialog.ShowModal();
        showPalettes();
        if (application)
            answer = application->theResult;
    }
    if (application)
        application->theResult = answer;

    if (answer == QLatin1String("Nosave"))
        return false;
    if (answer == QLatin1String("Cancel"))
        return true;
    if (answer == QLatin1String("Save")) {
        if (document) {
            saveTheFile(document);
            if (!theError.isEmpty())
                return true;
            textHasChanged(false);
            return false;
        }
        doSaveAs();
        return textHasChanged();
    }
    Beep();
    return true;
}

// --- Menu handlers of the File menu

bool docWindow::_FileSave_Action()
{
    if (document)
        doFileSave(document);
    else
        doSaveAs();
    return false;
}

bool docWindow::_FileSaveAs_Action()
{
    doSaveAs();
    return false;
}

bool docWindow::_FileClose_Action()
{
    Close();
    return false;
}

bool docWindow::_FileRevert_Action()
{
    hidePalettes();
    ConfirmDialog &dialog = ConfirmDialog::get();
    dialog.question->setText(QStringLiteral("This will close the current file and lose all unsaved changes.")
                             + kCR + kCR + QStringLiteral("Are you sure you want to do this?"));
    // The sheet is modal to this window only; other windows' events run meanwhile and may close
    // this one, which then has nothing left to revert.
    WindowRef<docWindow> self(this);
    dialog.ShowModalWithin(*this);
    showPalettes();
    if (!self.isOpen() || gTheResult != QLatin1String("OK"))
        return false;

    ApplicationServices *application = ApplicationServices::current();
    if (!application || !document)
        return false;
    dontSave = true;
    application->amReverting = true;
    application->openFile(document);
    // The file opened again only when a new window now holds it. When it did not, this window
    // keeps its changes: closing it would lose both the changes and the document.
    if (otherWindowHolding(document)) {
        Close();
    } else {
        dontSave = false;
        application->amReverting = false;
    }
    return false;
}

bool docWindow::_FileMakeBackup_Action()
{
    if (!document)
        return false;
    // Asked for, the copy is reported where the user looks: the info line may be off or busy.
    if (const FolderItem backup = doAutoBackup())
        MsgBox(QStringLiteral("A backup copy of \u201C") + document.Name() + QStringLiteral("\u201D was saved as \u201C")
               + backup.NativePath() + QStringLiteral("\u201D."));
    else
        MsgBox(QStringLiteral("\u201C") + document.Name() + QStringLiteral("\u201D was NOT backed up: ") + lastBackupFailure());
    return false;
}

// --- View-window marks

void docWindow::checkWindows()
{
    for (int r = 0; r < topicsList->ListCount(); ++r) {
        if (!topicsList->CellItalic(r, 0))
            continue;
        const QString name = topicsList->List(r);
        if (!documentCommands().sections().viewWindowOpen(*this, name))
            topicsList->setCellItalic(r, 0, false);
        if (app()) {
            // The events let run here may close this window, and the layer then deletes it.
            WindowRef<docWindow> self(this);
            app()->DoEvents();
            if (!self.isOpen())
                return;
        }
    }
}

// --- Timers

void docWindow::resetSaveTimer()
{
    if (gAutosave != 0) {
        autosaveTimer->setMode(Timer::ModeMultiple);
        autosaveTimer->setPeriod(gAutosave * 60000);
    } else {
        autosaveTimer->setMode(Timer::ModeOff);
    }
}

void docWindow::resetAutobackTimer()
{
    if (gAutoBackup != 0) {
        AutoBackTimer->setMode(Timer::ModeMultiple);
        AutoBackTimer->setPeriod(gAutoBackup * 60000);
    } else {
        AutoBackTimer->setMode(Timer::ModeOff);
    }
}

void docWindow::suspendTimers(bool flag)
{
    if (flag) {
        clockTimer->setMode(Timer::ModeOff);
        AutoBackTimer->setMode(Timer::ModeOff);
        autosaveTimer->setMode(Timer::ModeOff);
        statsTimer->setMode(Timer::ModeOff);
        return;
    }
    clockTimer->setMode(Timer::ModeMultiple);
    if (gDisplayStyleinfo || gInfoDisplay)
        statsTimer->setMode(Timer::ModeMultiple);
    // Repeating at their full periods: a timer armed to fire once would stop for good at its
    // first event that finds nothing to do (an unchanged or never-saved document), and automatic
    // saving would then be off without anyone knowing.
    resetAutobackTimer();
    resetSaveTimer();
}

// A timer can come due while a closing window yields to the event loop; a closed window's
// changes were kept or discarded by its close, so neither timer writes anything for it.
void docWindow::autosaveTimer_Action()
{
    if (isClosed() || !document || !textHasChanged())
        return;
    if (Ticks() - typingTime <= 300) {
        autosaveTimer->setPeriod(60);
        autosaveTimer->setMode(Timer::ModeSingle);
        return;
    }
    // Another load or save is running (its progress window lets this timer fire): try again in
    // a second rather than be refused.
    if (!documentCommands().storage().busyMessage().isEmpty()) {
        autosaveTimer->setPeriod(1000);
        autosaveTimer->setMode(Timer::ModeSingle);
        return;
    }
    doFileSave(document, SaveKind::Autosave);
    resetSaveTimer();
}

void docWindow::AutoBackTimer_Action()
{
    if (isClosed() || !document)
        return;
    if (Ticks() - typingTime <= 300) {
        AutoBackTimer->setPeriod(1000);
        AutoBackTimer->setMode(Timer::ModeSingle);
        return;
    }
    doAutoBackup();
    resetAutobackTimer();
}

FolderItem docWindow::doAutoBackup()
{
    suspendInfoDraw = double(Ticks());
    const FolderItem folder = gAutoBackupLocation ? gAutoBackupLocation : document.Parent();
    QStringList openFiles;
    for (Window *w : WindowList::all()) {
        auto *doc = dynamic_cast<docWindow *>(w);
        if (doc && doc->document)
            openFiles.append(doc->document.AbsolutePath());
    }
    FolderItem backup = returnBackupFile(folder, document.Name(), openFiles);
    if (!backup) {
        const bool usable = folder && folder.Exists() && folder.Directory();
        const QString linked = usable ? linkedBackupName(folder, document.Name()) : QString();
        lastBackupFailure() = !folder ? QStringLiteral("there is no backup folder.")
                              : !linked.isEmpty() ? QStringLiteral("the backup name \u2018") + linked
                                                        + QStringLiteral("\u2019 is a link, which is never written through.")
                              : usable ? QStringLiteral("every backup name in \u2018") + folder.Name()
                                             + QStringLiteral("\u2019 is taken by an open document.")
                                       : QStringLiteral("the folder \u2018") + folder.Name() + QStringLiteral("\u2019 does not exist.");
        drawInfo(QStringLiteral("File was NOT backed up: ") + lastBackupFailure());
        return FolderItem();
    }
    drawInfo(QStringLiteral("Automatically backing up the file..."));
    if (app())
        app()->setMouseCursor(MouseCursor(MouseCursor::Shape::Watch));
    // The copy replaces the old backup only once it is complete, so a failed copy loses nothing.
    QString why;
    const bool copied = writeBackupCopy(document, backup, &why);
    if (app())
        app()->setMouseCursor(MouseCursor());
    if (!copied) {
        resetAutobackTimer();
        lastBackupFailure() = QStringLiteral("the copy could not be written.");
        drawInfo(QStringLiteral("File was NOT backed up to \u2018") + backup.Name() + QStringLiteral("\u2019 (") + why
                 + QStringLiteral(")."));
        return FolderItem();
    }
    resetAutobackTimer();
    drawInfo(QStringLiteral("File backed up to \u2018") + backup.Name() + QStringLiteral("\u2019"));
    return backup;
}
