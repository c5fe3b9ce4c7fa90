// Every command a writer can give a document window — each item of its menus, the Find dialog's
// buttons and the script commands — either changes the content, and then the document knows it
// (the changed mark, the autosave, the question at Close), or only looks or leaves, and then it
// knows nothing changed. The items are taken from the window's own menu bar, the dialog's own
// buttons and the script binding's own table, so that one added later cannot go unclassified.

#include "AppShellTestSupport.h"

#include "src/document/ConfirmSaveDialog.h"
#include "src/document/records/styleClass.h"
#include "src/findmarks/FindDialog.h"
#include "src/sections/MoveSectionsDialog.h"
#include "src/shared/glossaryClass.h"
#include "src/scripting/ovsClass.h"
#include "src/shared/AppState.h"
#include "src/shared/FindState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/script/ContextBinding.h"
#include "platform/system/Speech.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace {

enum class Effect {
    Changes,   // text, styles, sections, their names or order, settings the user chose
    OnlyLooks, // shows, counts, finds, exports, prints, copies, or leaves
};

const char *effectName(Effect e) { return e == Effect::Changes ? "changes the content" : "only looks or leaves"; }

// A missing or unreadable file gives an empty array, the same as an empty file, so SetUp checks
// that the walked document reads back as something.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed ASSERT leaves only this function, so the caller
// carries on with the file unwritten and the test marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Answers every modal as a user going along with the command would: a question is answered with
// its action button, a dialog with its OK button (or as the item's own driver says), a file
// dialog with a name in the test's folder, a colour, a printer or a page set-up confirmed. The
// save question at Close is counted and answered "Don't Save".
class GoingAlong {
public:
    // Installs both handlers and keeps the ones they replace, which the destructor puts back.
    // Objects that take over these hooks must therefore end in the reverse order of their
    // creation. The handlers capture this, which is why the class cannot be copied.
    explicit GoingAlong(QString folder) : folder_(std::move(folder))
    {
        previousWindow_ = ModalHook::setWindowHandler([this](Window &w) { return onWindow(w); });
        previousRequest_ = ModalHook::setRequestHandler([this](ModalRequest &r) { return onRequest(r); });
    }
    ~GoingAlong()
    {
        ModalHook::setWindowHandler(previousWindow_);
        ModalHook::setRequestHandler(previousRequest_);
    }
    GoingAlong(const GoingAlong &) = delete;
    GoingAlong &operator=(const GoingAlong &) = delete;

    // Starts a new round with its own driver and open path and forgets what was shown before. The
    // running number for output files is left alone, so files from earlier rounds are not
    // overwritten.
    void reset(std::function<bool(Window &)> drive, QString openPath)
    {
        drive_ = std::move(drive);
        openPath_ = std::move(openPath);
        shown.clear();
        saveQuestions = 0;
    }

    QStringList shown;   // what each modal showed, in order
    int saveQuestions = 0;

private:
    // Tries the answers from the most particular to the most general: the save question, the row's
    // driver, the well-known captions, then the first usable button. Each way out returns true,
    // meaning the window has been dealt with.
    bool onWindow(Window &w)
    {
        // Comes before the driver, so a row's driver never sees the save question and the count
        // stays right whatever the row does.
        if (dynamic_cast<ConfirmSaveDialog *>(&w)) {
            ++saveQuestions;
            shown << QStringLiteral("[save question]");
            // pressWindowButton returns an empty string when the press worked and a complaint
            // otherwise, hence the comparison with QString().
            EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Don't Save")), QString());
            return true;
        }
        shown << QStringLiteral("[window] ") + w.Title();
        // A driver that returns false declines the window, which then gets the general treatment
        // below. A driver may leave the window open after its presses; it is closed here.
        if (drive_ && drive_(w)) {
            if (!w.isClosed())
                w.Close();
            return true;
        }
        // A dialog whose OK button says what it does carries the window's title ("Merge Sections").
        for (const QString &caption : {w.Title(), QStringLiteral("OK"), QStringLiteral("Done"), QStringLiteral("Insert"),
                                       QStringLiteral("Replace"), QStringLiteral("Save"), QStringLiteral("Close")}) {
            // The first caption that can be pressed wins, so their order matters: a window holding
            // both "OK" and "Close" is confirmed, not merely closed.
            if (TestResponder::pressWindowButton(w, caption).isEmpty()) {
                if (!w.isClosed())
                    w.Close();
                return true;
            }
        }
        // A question whose action has a caption of its own ("Remove", "Set"): that button.
        QWidget *content = w.contentWidget() ? w.contentWidget() : w.qtWidget();
        // Check boxes and radio buttons are abstract buttons too, and clicking one would change a
        // setting without answering the question, so they are passed over along with Cancel and
        // disabled buttons. The loop stops after one click.
        for (QAbstractButton *b : content ? content->findChildren<QAbstractButton *>() : QList<QAbstractButton *>()) {
            // Qt marks a keyboard mnemonic with an ampersand in the caption, so "&Cancel" has to
            // be stripped before it can match "Cancel".
            const QString caption = b->text().remove(QLatin1Char('&'));
            if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) || caption == QLatin1String("Cancel")
                || !b->isEnabled())
                continue;
            b->click();
            break;
        }
        if (!w.isClosed())
            w.Close();
        return true;
    }

    // Fills in the fields that belong to the kind of request and reports it as handled. The kinds
    // share one structure, so a path means a file to open, a file to write or a folder, depending
    // on the case.
    bool onRequest(ModalRequest &r)
    {
        using K = ModalRequest::Kind;
        shown << r.title + QLatin1Char('|') + r.message;
        switch (r.kind) {
        case K::MessageBox:
            r.pressed = QStringLiteral("OK");
            break;
        case K::MessageDialog:
            r.pressed = r.actionCaption;
            break;
        case K::OpenFile:
            // Without a path of the row's own, the spare document made in SetUp is opened, so the
            // walked document is not the one returned.
            r.path = openPath_.isEmpty() ? folder_ + QStringLiteral("/Other.ovx") : openPath_;
            break;
        case K::SaveFile:
            // The running number keeps names apart when several exports propose the same one. If
            // the third output proposes no name, the path ends in "/out/3-file".
            r.path = folder_ + QStringLiteral("/out/%1-%2").arg(++saved_).arg(r.proposedName.isEmpty() ? QStringLiteral("file") : r.proposedName);
            break;
        case K::SelectFolder:
            r.path = folder_ + QStringLiteral("/import");
            break;
        case K::SelectColor:
            r.confirmed = true;
            r.color = Color(200, 30, 30);
            break;
        case K::ContextualMenu:
            // With no menu, or an empty one, nothing is chosen, which leaves the request as it
            // came.
            if (r.menu && r.menu->Count() > 0)
                r.chosen = r.menu->Item(0);
            break;
        case K::PageSetup:
            r.confirmed = true;
            break;
        case K::Printer:
            r.confirmed = true;
            r.path = folder_ + QStringLiteral("/out/print%1.pdf").arg(++saved_);
            break;
        }
        return true;
    }

    QString folder_;
    std::function<bool(Window &)> drive_;
    QString openPath_;
    // Shared by the save and the printer answers, and raised before use, so the first file written
    // is number 1.
    int saved_ = 0;
    ModalHook::WindowHandler previousWindow_;
    ModalHook::RequestHandler previousRequest_;
};

// Drivers for dialogs whose OK alone would change nothing.
[[maybe_unused]] std::function<bool(Window &)> setFieldAndPress(const char *field, const char *value, const char *caption)
{
    // The lambda copies the pointers, not the characters, so the three strings must live as long
    // as the returned function does. String literals do.
    return [=](Window &w) {
        EXPECT_EQ(TestResponder::setControlText(w, QString::fromLatin1(field), QString::fromUtf8(value)), QString())
            << w.Title().toStdString();
        EXPECT_EQ(TestResponder::pressWindowButton(w, QString::fromLatin1(caption)), QString()) << w.Title().toStdString();
        return true;
    };
}

// One expectation for one menu command. A command may have several rows, each run on a freshly
// opened document, when its effect depends on the state it starts from. The defaults let a plain
// row stop after its effect.
struct Row {
    const char *name;     // the item's command name
    int index;            // a family member's index; -1 for every member, or an item of its own
    Effect effect;
    // Brings the document to where the command does something (an Undo needs an edit to undo);
    // the document is saved after it, so the command starts from a saved document.
    std::function<void(docWindow &)> before = {};
    // Receives each window the command shows, apart from the save question, and returns true when
    // it has answered it. Left empty, the window is answered by the general rules of GoingAlong.
    std::function<bool(Window &)> drive = {};
    const char *openPath = ""; // the file an open dialog returns, in the test folder
    bool keepChanged = false;  // the document stays changed after before (Save and Revert need it so)
};

// A small saved document with a selection, and what a command did to it.
class MenuWalkTest : public AppShellTest {
protected:
    // Builds the walked document once through the application's own commands and saves it. The
    // tests then reopen it from the bytes kept here, so one command's edits do not reach the next.
    void SetUp() override
    {
        AppShellTest::SetUp();
        // The autosave has to be on, because afterCommand judges a change partly by whether the
        // autosave action rewrote the file.
        GlobalsModule::gAutosave = 5;
        Speech::setSpeaker([](const QString &, bool) { return true; });
        launch();
        closeEveryWindowUnsaved();
        // GoingAlong writes its exports and prints to "out" and answers folder requests with
        // "import", so both must exist before a command asks for them.
        QDir().mkpath(path(QStringLiteral("out")));
        QDir().mkpath(path(QStringLiteral("import")));
        writeFile(path(QStringLiteral("import/chapter.txt")), "An imported river\n");
        writeFile(path(QStringLiteral("notes.txt")), "Notes on the river\n");
        // The document an open dialog returns, and the one walked.
        {
            // The inner scope ends this responder before the next one is created for the walked
            // document.
            TestResponder responder;
            Menus::choose(QStringLiteral("FileNew"));
            docWindow *other = application->returnFrontDoc();
            responder.choosePath(path(QStringLiteral("Other.ovx")));
            other->doSaveAs();
        }
        closeEveryWindowUnsaved();
        TestResponder responder;
        Menus::choose(QStringLiteral("FileNew"));
        docWindow *doc = application->returnFrontDoc();
        doc->topicsList->setListIndex(0);
        // Entry 0 is a blank one and the usable entry sits at 1. Its abbreviation, "brb", is the
        // word the walk types before it runs GlossaryExpand.
        GlobalsModule::gGlossaryItems = {glossaryClass(), glossaryClass{QStringLiteral("brb"), QStringLiteral("be right back")}};
        // Gives the style sheet a style of its own, so that the style commands in the Type menu
        // have something to apply.
        styleClass big;
        big.name = QStringLiteral("Big");
        big.textFont = doc->wpText->TextFont();
        big.textSize = 20;
        doc->theStylesheet.append(big);
        // The text holds something for each kind of conversion to work on: double spaces, straight
        // and curly quotes, a bookmark, a line feed, HTML tags, a quoted line, an indent and an
        // empty paragraph. Removing one of these can leave a command with nothing to change, and
        // its row would then fail.
        doc->wpText->setText(QStringLiteral("The river runs.  \"A river\" <bookmark Mouth>runs\n to the <b>river</b> mouth.\r"
                                            "> a quoted \u201Ccurly\u201D line\r\tIndented line\r\rSecond paragraph\r"));
        // With automatic naming on, AddSection asks for no name. The responder has no answer
        // prepared for such a question.
        GlobalsModule::gAutoName = true;
        Menus::choose(QStringLiteral("AddSection"));
        ASSERT_EQ(doc->topicsList->ListCount(), 2);
        // The text field shows the selected section, so the second section must be selected before
        // its text is set. Going back to the first one makes it the section shown when the file is
        // saved.
        doc->topicsList->setListIndex(1);
        doc->wpText->setText(QStringLiteral("Another river"));
        doc->topicsList->setListIndex(0);
        responder.choosePath(path(QStringLiteral("Walk.ovx")));
        doc->doSaveAs();
        ASSERT_FALSE(doc->textHasChanged());
        // Both copies start out equal. The walk replaces saved_ when a row needs a prepared
        // document and returns to original_ for the next row.
        saved_ = contentOf(path(QStringLiteral("Walk.ovx")));
        ASSERT_FALSE(saved_.isEmpty());
        original_ = saved_;
        closeEveryWindowUnsaved();
    }

    void TearDown() override
    {
        Speech::setSpeaker({});
        AppShellTest::TearDown();
    }

    // The saved document opened afresh, its first section shown and "river" selected.
    docWindow *openWalked(bool afresh = true)
    {
        // Any open window must go first: opening a file that is already open yields no second
        // window, so the old window with its old state would be returned.
        closeEveryWindowUnsaved();
        // Passing false keeps the file as the last command and its autosave left it, which is how
        // the Replace All check reads back what reached the disk.
        if (afresh)
            writeFile(path(QStringLiteral("Walk.ovx")), saved_);
        application->openFile(GetFolderItem(path(QStringLiteral("Walk.ovx"))));
        docWindow *doc = application->returnFrontDoc();
        if (!doc)
            return nullptr;
        doc->topicsList->setListIndex(0);
        // "The " fills positions 0 to 3, so a start of 4 and a length of 5 cover exactly "river".
        // Changing the opening words of the sample text means changing these numbers.
        doc->wpText->setSelStart(4);
        doc->wpText->setSelLength(5);
        return doc;
    }

    // The window of the walked document, if one is open.
    docWindow *walkedWindow() const
    {
        // Paths are compared in absolute form, so different spellings of the same location still
        // match. Windows that have no file yet are skipped, and nullptr says that no open window
        // holds the walked file, as after FileClose.
        const QString file = QFileInfo(path(QStringLiteral("Walk.ovx"))).absoluteFilePath();
        for (docWindow *d : application->returnDocWindows())
            if (!d->isClosed() && d->document && QFileInfo(d->document.NativePath()).absoluteFilePath() == file)
                return d;
        return nullptr;
    }

    // The four signs of a changed document, gathered after a command. They start as false, so a
    // command that closed the window counts as having changed nothing: that satisfies OnlyLooks
    // and fails Changes.
    struct Outcome {
        bool open = false;
        bool marked = false;
        bool titleMarked = false;
        bool fileRewritten = false;
        bool closeAsked = false;
        QString describe() const
        {
            return QStringLiteral("mark %1, title mark %2, autosave rewrote the file %3, Close asked %4")
                .arg(marked).arg(titleMarked).arg(fileRewritten).arg(closeAsked);
        }
    };

    // After a command: the window's mark, an autosave tick, then Close.
    Outcome afterCommand(GoingAlong &modals)
    {
        Outcome out;
        // Windows whose deletion a command has only queued are removed now, before the window list
        // is searched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        docWindow *doc = walkedWindow();
        out.open = doc != nullptr;
        if (!doc)
            return out;
        // Both marks are read before the autosave runs, since a successful autosave clears them.
        out.marked = doc->textHasChanged();
        out.titleMarked = doc->Modified();
        const QByteArray before = contentOf(path(QStringLiteral("Walk.ovx")));
        // Moves the last typing far into the past, so that recent typing does not hold the
        // autosave back, and then runs the timer's action by hand without waiting for it.
        doc->typingTime = Ticks() - 10000;
        doc->autosaveTimer_Action();
        // Compares the bytes, not the file's time, so a file written again with identical content
        // would count as untouched.
        out.fileRewritten = contentOf(path(QStringLiteral("Walk.ovx"))) != before;
        // The autosave has cleared the mark when it saved: Close is asked of the state before.
        doc->textHasChanged(out.marked);
        // Clears the driver and the count, so that only a question raised by this Close is seen.
        // It also clears the list of shown modals, so callers copy that list before they call this
        // method.
        modals.reset({}, QString());
        doc->Close();
        out.closeAsked = modals.saveQuestions > 0;
        return out;
    }

    // Demands that the four signs agree: all set for a change, none set otherwise. A mixture fails
    // for either effect, for example a window that is marked as changed while its file was not
    // rewritten by the autosave.
    void expectEffect(const QString &what, Effect effect, const Outcome &out, const QStringList &shown)
    {
        const bool changes = effect == Effect::Changes;
        const bool allAsChanged = out.marked && out.titleMarked && out.fileRewritten && out.closeAsked;
        const bool noneAsChanged = !out.marked && !out.titleMarked && !out.fileRewritten && !out.closeAsked;
        EXPECT_TRUE(changes ? allAsChanged : noneAsChanged)
            << what.toStdString() << " (" << effectName(effect) << "): " << out.describe().toStdString()
            << "; shown: " << shown.join(QStringLiteral(" / ")).toStdString();
    }

    QByteArray saved_;    // what the walked file holds when a command starts
    QByteArray original_; // the document as first saved
};

// Climbs from the item towards the bar and puts each menu's text in front, so New in the File menu
// becomes "File > New". The climb stops at the first ancestor without text.
QString titleOf(const MenuItem &item)
{
    QString title = item.Text();
    for (const MenuItem *p = item.Parent(); p && !p->Text().isEmpty(); p = p->Parent())
        title = p->Text() + QStringLiteral(" > ") + title;
    return title;
}

// Replaces the selection through the field and sends no key events. In a freshly opened document
// that selection is "river", so typing "stream" swaps the word.
void typeInto(docWindow &d, const char *text)
{
    d.wpText->setSelText(QString::fromUtf8(text));
}

} // namespace

// Collects the commands from a live menu bar, finds the rows for each, and runs every row from a
// fresh copy of the document. Gaps are gathered and reported at the end, while a failed
// precondition stops the walk at once.
TEST_F(MenuWalkTest, EveryMenuItemMarksTheDocumentChangedExactlyWhenItChangesTheContent)
{
    using E = Effect;
    const auto copyAttributes = [](docWindow &) { Menus::choose(QStringLiteral("EditCopyAttributes")); };
    // The keyboard in the text, where Cut, Copy, Paste and Clear act.
    const auto focused = [](docWindow &d) {
        // Qt gives keyboard focus only to a widget in the active window, so the window is
        // activated before the text field asks for it.
        QApplication::setActiveWindow(d.qtWidget());
        d.wpText->SetFocus();
    };
    // Copying leaves "river" selected, so the Paste that follows puts the same word over itself.
    // Its row still expects that to count as a change.
    const auto copySelection = [focused](docWindow &d) {
        focused(d);
        Menus::choose(QStringLiteral("EditCopy"));
    };
    // Puts a line feed in place of the selected word and then selects the whole text, so both
    // line-feed commands have one within their reach.
    const auto lineFeed = [](docWindow &d) {
        d.wpText->setSelText(QStringLiteral("one\ntwo"));
        d.wpText->setSelStart(0);
        d.wpText->setSelLength(int(d.wpText->Text().size()));
    };
    // TypeSetAllDefault needs styling to take away. The bold set here is saved with the document
    // before the command runs, so the change seen afterwards is the command's own.
    const auto bold = [](docWindow &d) {
        d.wpText->setSelStart(0);
        d.wpText->setSelLength(int(d.wpText->Text().size()));
        Menus::choose(QStringLiteral("StyleBold"));
    };
    const auto edited = [](docWindow &d) { typeInto(d, "stream"); };
    // Redo has something to act on only after an Undo, so an edit is made and then taken back.
    const auto undone = [](docWindow &d) {
        typeInto(d, "stream");
        Menus::choose(QStringLiteral("EditUndo"));
    };
    const auto all = [](docWindow &d) {
        d.wpText->setSelStart(0);
        d.wpText->setSelLength(int(d.wpText->Text().size()));
    };
    const auto paragraphStart = [](docWindow &d) {
        d.wpText->setSelStart(0);
        d.wpText->setSelLength(0);
    };
    // The sample text ends in a return, so the abbreviation typed at its end stands alone in a
    // last paragraph, with no word running into it.
    const auto abbreviation = [](docWindow &d) {
        d.wpText->setSelStart(int(d.wpText->Text().size()));
        typeInto(d, "brb");
    };
    // UtilitiesFindAgain repeats whichever button was pressed last in the Find dialog, so the same
    // command only looks here and changes the text after the next preparation. That is why it has
    // two rows.
    const auto found = [](docWindow &) {
        GlobalsModule::gFindQuery.find = QStringLiteral("river");
        GlobalsModule::gFindQuery.replace = QStringLiteral("sea");
        GlobalsModule::gFindPressed = QStringLiteral("Find");
    };
    const auto replaced = [](docWindow &) {
        GlobalsModule::gFindQuery.find = QStringLiteral("river");
        GlobalsModule::gFindQuery.replace = QStringLiteral("sea");
        GlobalsModule::gFindPressed = QStringLiteral("Replace");
        GlobalsModule::gFindQuery.shownSectionOnly = true;
    };
    // Cycling needs a second window. FileNew brings its own window to the front, so the walked one
    // is put back there before the command runs.
    const auto anotherWindow = [this](docWindow &d) {
        Menus::choose(QStringLiteral("FileNew"));
        WindowList::bringToFront(&d);
        (void)this;
    };
    const auto fullScreen = [](docWindow &) { Menus::choose(QStringLiteral("WindowFullScreen")); };
    // Confirming the dialog with its name untouched would rename nothing, so a new name is entered
    // first.
    const auto rename = [](Window &w) {
        EXPECT_EQ(TestResponder::setControlText(w, QStringLiteral("NameEdit"), QStringLiteral("Renamed")), QString());
        EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("OK")), QString());
        return true;
    };
    // The sections must be ticked before the merge. The button that confirms carries the window's
    // title, so it is looked up by that.
    const auto everySection = [](Window &w) {
        EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Check All")), QString());
        EXPECT_EQ(TestResponder::pressWindowButton(w, w.Title()), QString());
        return true;
    };
    const auto secondFirst = [](Window &w) {
        auto *dialog = dynamic_cast<MoveSectionsDialog *>(&w);
        EXPECT_TRUE(dialog) << w.Title().toStdString();
        if (!dialog)
            return false;
        // Row 1 is the second of the two sections. Moving it up swaps them, while moving row 0
        // would leave the order as it was.
        dialog->ListBox1->setListIndex(1);
        EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Move Up")), QString());
        EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Done")), QString());
        return true;
    };
    // Rows are matched to the bar by command name, so their order has no influence on the run; the
    // groups follow the menus for the reader's sake. An item of the bar without a row makes the
    // test fail, so a new menu command needs its effect decided here.
    const Row rows[] = {
        // File
        {"FileNew", -1, E::OnlyLooks},
        {"FileOpen", -1, E::OnlyLooks},
        {"RecentMenuItem", -1, E::OnlyLooks},
        {"FileOpenTemplate", -1, E::OnlyLooks},
        {"FileClose", -1, E::OnlyLooks},
        {"FileSave", -1, E::OnlyLooks, edited, {}, "", true},
        {"FileSaveAs", -1, E::OnlyLooks},
        {"FileRevert", -1, E::OnlyLooks, edited, {}, "", true},
        {"FileMakeBackup", -1, E::OnlyLooks},
        {"ImportFolder", -1, E::Changes},
        {"ImportFile", -1, E::Changes, {}, {}, "notes.txt"},
        {"ExportasText", -1, E::OnlyLooks},
        {"ExportasHTML", -1, E::OnlyLooks},
        {"ExportasRTFMenu", -1, E::OnlyLooks},
        {"ExportasPalmDOC", -1, E::OnlyLooks},
        {"ExportasEPUB", -1, E::OnlyLooks},
        {"ExportasDOCX", -1, E::OnlyLooks},
        {"ExportasODT", -1, E::OnlyLooks},
        {"filePreferences", -1, E::Changes}, // the settings the user chose, confirmed
        {"FileDocumentPreferences", -1, E::Changes},
        {"FileEditHeadersFooters", -1, E::Changes},
        {"FilePageSetup", -1, E::OnlyLooks}, // the printer's set-up, the application's
        {"FilePrint", -1, E::OnlyLooks},
        {"FilePrintAll", -1, E::OnlyLooks},
        {"FilePrintPreview", -1, E::OnlyLooks},
        // Edit
        {"EditUndo", -1, E::Changes, edited},
        {"EditRedo", -1, E::Changes, undone},
        {"EditCut", -1, E::Changes, focused},
        {"EditCopy", -1, E::OnlyLooks, focused},
        {"EditCopySections", -1, E::OnlyLooks},
        {"EditPaste", -1, E::Changes, copySelection},
        {"EditClear", -1, E::Changes, focused},
        {"EditCopyAttributes", -1, E::OnlyLooks},
        {"EditPasteAttributes", -1, E::Changes, copyAttributes},
        {"EditTwiddle", -1, E::Changes},
        {"EditSelectAll", -1, E::OnlyLooks},
        {"UtilitiesFind", -1, E::OnlyLooks},
        {"UtilitiesFindAgain", -1, E::OnlyLooks, found},
        {"UtilitiesFindAgain", -1, E::Changes, replaced}, // titled Replace Again
        {"EditShowButtonbar", -1, E::OnlyLooks},
        {"ToolbarIconText", -1, E::OnlyLooks},
        {"ToolbarIconOnly", -1, E::OnlyLooks},
        {"ToolbarTextOnly", -1, E::OnlyLooks},
        // Type
        {"TypeFontFont", -1, E::Changes},
        {"TypeSizeSize", -1, E::Changes},
        {"TypeSizeOther", -1, E::Changes},
        {"StylePlain", -1, E::Changes},
        {"StyleBold", -1, E::Changes},
        {"StyleItalic", -1, E::Changes},
        {"StyleUnderline", -1, E::Changes},
        {"ColorItem", -1, E::Changes},
        {"stylesheetItem", -1, E::Changes},
        {"TypeSetAllDefault", -1, E::Changes, bold},
        // Section Tools
        {"AddSection", -1, E::Changes},
        {"RenameSection", -1, E::Changes, {}, rename},
        {"DuplicateSection", -1, E::Changes},
        {"UtilitiesMergeSections", -1, E::Changes, {}, everySection},
        {"UtilitiesRearrangeSections", -1, E::Changes, {}, secondFirst},
        {"RemoveSection", -1, E::Changes},
        {"UtilitiesOpenViewWindow", -1, E::OnlyLooks},
        // Utilities
        {"InsertBookmark", -1, E::Changes},
        {"JumptoBookmark", -1, E::OnlyLooks},
        {"UtilitiesRescan", -1, E::OnlyLooks},
        {"EditGlossary", -1, E::OnlyLooks},
        {"GlossaryExpand", -1, E::Changes, abbreviation},
        {"UtilitiesMarkasHTML", -1, E::Changes},
        {"UtilitiesInfo", -1, E::OnlyLooks},
        {"CheckSpelling", -1, E::OnlyLooks},
        {"UtilitiesSpeakText", -1, E::OnlyLooks},
        {"UtilitiesLookupDefinition", -1, E::OnlyLooks},
        {"UtilitiesLookupSynonym", -1, E::OnlyLooks},
        {"bookmarkMenuItem", -1, E::OnlyLooks},
        {"ClearSectionBookmarks", -1, E::Changes},
        {"ClearAllBookmarks", -1, E::Changes},
        {"glossaryMenuItem", -1, E::Changes},
        {"InsertTime", -1, E::Changes},
        {"InsertDate", -1, E::Changes},
        {"InsertPageBreak", -1, E::Changes, paragraphStart},
        {"InsertCenterTag", -1, E::Changes, paragraphStart},
        {"InsertLink", -1, E::Changes},
        {"InsertTableofContents", -1, E::Changes},
        {"ConvertSmartQuotes", -1, E::Changes, all},
        {"ConvertDumbQuotes", -1, E::Changes, all},
        {"ConvertIndent", -1, E::Changes, all},
        {"ConvertUnindent", -1, E::Changes, all},
        {"ConvertFormParagraphs", -1, E::Changes, all},
        {"ConvertReturnstoDoubleReturns", -1, E::Changes, all},
        {"ConvertDoubleReturnstoReturn", -1, E::Changes, all},
        {"ConvertLineFeedstoReturns", -1, E::Changes, lineFeed},
        {"ConvertSpaceRuns", -1, E::Changes, all},
        {"ConvertRemoveEmailQuotes", -1, E::Changes, all},
        {"ConvertStripHTML", -1, E::Changes, all},
        {"ConvertStripLineFeeds", -1, E::Changes, lineFeed},
        {"CaseItem", -1, E::Changes, all},
        {"ParagraphItem", -1, E::Changes, all},
        // Window
        {"WindowStylesheet", -1, E::OnlyLooks},
        {"WindowShowScriptsPalette", -1, E::OnlyLooks},
        {"WindowCycleThroughWindows", -1, E::OnlyLooks, anotherWindow},
        {"WindowFullScreen", -1, E::OnlyLooks},
        {"WindowFullScreenPanels", -1, E::OnlyLooks, fullScreen},
        {"WindowGoToText", -1, E::OnlyLooks},
        {"WindowGoToToolbar", -1, E::OnlyLooks},
        {"WindowGoToSectionList", -1, E::OnlyLooks},
        {"WindowGoToStylesheetPalette", -1, E::OnlyLooks},
        {"WindowGoToScriptsPalette", -1, E::OnlyLooks},
        {"windowMenuItem", -1, E::OnlyLooks},
        // Help
        {"HelpCheckWebsiteforUpdates", -1, E::OnlyLooks},
        {"HelpEmailBugReport", -1, E::OnlyLooks},
        {"HelpGotoCVWWebsite", -1, E::OnlyLooks},
        {"HelpInstructions", -1, E::OnlyLooks},
        {"HelpOVScriptingManual", -1, E::OnlyLooks},
        {"HelpShowSupportFolder", -1, E::OnlyLooks},
        {"AppleAbout", -1, E::OnlyLooks},
        {"FileQuit", -1, E::OnlyLooks},
    };
    // Letter case is ignored in the names. An index of -1 matches whatever index the item has, so
    // the single ColorItem row covers each colour in the list.
    auto rowsFor = [&rows](const MenuItem &item) {
        std::vector<const Row *> found;
        for (const Row &r : rows)
            if (item.Name().compare(QString::fromLatin1(r.name), Qt::CaseInsensitive) == 0 && (r.index < 0 || r.index == item.Index()))
                found.push_back(&r);
        return found;
    };

    docWindow *first = openWalked();
    ASSERT_TRUE(first);
    // The run-time lists filled for this window, as a user opening the menus sees them.
    Menus::EnableMenuItems();
    // The walk keeps using this bar after the first window is closed by the next openWalked, and
    // the shared pointer keeps it alive until then.
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(first);
    ASSERT_TRUE(bar);
    // The commands, as the bar holds them now (the run-time lists filled for this window); Quit
    // last, as it ends the walk.
    struct Command {
        // Holding the item keeps its name and index readable even when a later refresh of a
        // run-time list drops it from the menu.
        std::shared_ptr<MenuItem> item;
        QString title;
    };
    std::vector<Command> commands;
    std::optional<Command> quit;
    bar->forEachDescendant([&](MenuItem &item) {
        // Leaves what can be chosen: separators go, items that open a submenu go, and so do the
        // menus themselves, whose parent is the bar and has no parent of its own. File > New
        // stays, with File as its parent and the bar above that.
        if (item.isSeparator() || item.Count() > 0 || !item.Parent() || !item.Parent()->Parent())
            return;
        // The callback gets a plain reference, so the owning pointer is fetched from the parent by
        // position. For the third child the distance from the start is 2, and Item(2) returns it.
        auto shared = item.Parent()->Item(int(std::find_if(item.Parent()->children().begin(), item.Parent()->children().end(),
                                                           [&](const auto &c) { return c.get() == &item; })
                                              - item.Parent()->children().begin()));
        Command c {shared, titleOf(item)};
        if (item.kind() == MenuItem::Kind::Quit)
            quit = c;
        else
            commands.push_back(c);
    });
    // A bar that came out empty or nearly so would let the loop below pass without testing much,
    // so a lower bound is set on the number of commands.
    ASSERT_GT(commands.size(), 100u);
    ASSERT_TRUE(quit);
    commands.push_back(*quit);

    GoingAlong modals(dir.path());
    QStringList unclassified, notRun;
    for (const Command &c : commands) {
        const std::vector<const Row *> found = rowsFor(*c.item);
        if (found.empty())
            unclassified << c.title;
        for (const Row *row : found) {
            SCOPED_TRACE(c.title.toStdString());
            // An earlier row may have stored its prepared document in saved_, so the original
            // comes back before openWalked writes the file.
            saved_ = original_;
            docWindow *doc = openWalked();
            ASSERT_TRUE(doc);
            if (row->before) {
                modals.reset({}, QString());
                row->before(*doc);
                // Saving the preparation clears the mark, so a mark found later was set by the
                // command. The new bytes also become the content to start from. Rows with
                // keepChanged skip this, as Save and Revert act on unsaved edits.
                if (doc->textHasChanged() && !row->keepChanged) {
                    doc->doFileSave(doc->document);
                    saved_ = contentOf(path(QStringLiteral("Walk.ovx")));
                }
            }
            // If the document did not start in the expected state, the result would say nothing
            // about the command, so the test ends here.
            ASSERT_EQ(doc->textHasChanged(), row->keepChanged);
            // Looks at the first character of the path: "notes.txt" becomes a path in the test
            // folder, while an empty string passes on as empty and the handler opens Other.ovx.
            modals.reset(row->drive, *row->openPath ? path(QString::fromLatin1(row->openPath)) : QString());
            // Comes after the preparation, because whether an item is enabled can depend on it;
            // Undo, for instance, needs the edit.
            Menus::EnableMenuItems();
            // The item of that name and place now, in the bar the window has now.
            const std::shared_ptr<MenuItem> now =
                c.item->Index() >= 0 ? bar->Lookup(c.item->Name(), c.item->Index()) : bar->Lookup(c.item->Name());
            // The lookup may find nothing when a run-time list is now shorter than when the
            // commands were collected. Such an item and a disabled one are not chosen, and their
            // titles are reported at the end.
            if (!now || !now->Enabled()) {
                // The one row of an empty run-time list ("No Recent Items") is no command.
                const bool placeholder = now && now->Index() == 0 && now->Text().startsWith(QLatin1String("No "));
                if (!placeholder)
                    notRun << c.title;
                continue;
            }
            Menus::choose(*now);
            // Copied now because afterCommand resets the recorder before it closes the window.
            const QStringList shown = modals.shown;
            expectEffect(c.title, row->effect, afterCommand(modals), shown);
        }
        saved_ = original_;
    }
    // Both lists are checked after the whole walk, so one run names every item that needs
    // attention.
    EXPECT_TRUE(unclassified.isEmpty()) << "items in neither list: " << unclassified.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(notRun.isEmpty()) << "items that could not be chosen: " << notRun.join(QStringLiteral(", ")).toStdString();
}

// The Find dialog's buttons, each pressed as a user would after typing "river" and "sea": Replace
// All in the shown section and in every section, plain and as a pattern, quick and (Option held)
// one occurrence at a time through the text.
TEST_F(MenuWalkTest, EveryButtonOfTheFindDialogMarksTheDocumentChangedExactlyWhenItChangesTheContent)
{
    using E = Effect;
    // One press of a button with the dialog's settings at that moment: which sections, pattern or
    // plain text, and whether Option is held. The effect is what the press must do to the
    // document.
    struct Press {
        const char *caption;
        bool allSections;
        bool pattern;
        bool option;
        Effect effect;
    };
    // Replace All has all eight combinations of the three settings, as each may take its own path
    // through the text. The single presses have fewer.
    const Press presses[] = {
        {"Find", false, false, false, E::OnlyLooks},
        {"Find", true, true, false, E::OnlyLooks},
        {"Cancel", false, false, false, E::OnlyLooks},
        {"Insert", false, false, false, E::OnlyLooks}, // puts a code in the find field, then Cancel
        {"Replace", false, false, false, E::Changes},
        {"Replace", true, true, false, E::Changes},
        {"Replace All", false, false, false, E::Changes},
        {"Replace All", false, true, false, E::Changes},
        {"Replace All", true, false, false, E::Changes},
        {"Replace All", true, true, false, E::Changes},
        {"Replace All", false, false, true, E::Changes},
        {"Replace All", false, true, true, E::Changes},
        {"Replace All", true, false, true, E::Changes},
        {"Replace All", true, true, true, E::Changes},
    };
    GoingAlong modals(dir.path());
    // The dialog's own buttons: every one must be in the table.
    QStringList captions;
    {
        docWindow *doc = openWalked();
        ASSERT_TRUE(doc);
        // This visit only reads the captions and then cancels. Menus::choose returns once the
        // dialog has been answered, so the list is complete by the time it is checked.
        modals.reset([&](Window &w) {
            if (!dynamic_cast<FindDialog *>(&w))
                return false;
            QWidget *content = w.contentWidget() ? w.contentWidget() : w.qtWidget();
            for (QAbstractButton *b : content->findChildren<QAbstractButton *>())
                if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
                    captions << b->text().remove(QLatin1Char('&'));
            TestResponder::pressWindowButton(w, QStringLiteral("Cancel"));
            return true;
        }, QString());
        Menus::choose(QStringLiteral("UtilitiesFind"));
    }
    captions.removeDuplicates();
    // Had the dialog not appeared, the list would be empty and the loop below would check nothing,
    // so that case fails here.
    ASSERT_FALSE(captions.isEmpty());
    for (const QString &caption : captions) {
        const bool known = std::any_of(std::begin(presses), std::end(presses),
                                       [&](const Press &p) { return caption == QString::fromLatin1(p.caption); });
        EXPECT_TRUE(known) << "a button of the Find dialog in neither list: " << caption.toStdString();
    }

    for (const Press &p : presses) {
        const QString what = QStringLiteral("Find dialog > %1 (%2, %3%4)")
                                 .arg(QString::fromLatin1(p.caption), p.allSections ? QStringLiteral("every section") : QStringLiteral("shown section"),
                                      p.pattern ? QStringLiteral("pattern") : QStringLiteral("plain"),
                                      p.option ? QStringLiteral(", Option held") : QString());
        SCOPED_TRACE(what.toStdString());
        docWindow *doc = openWalked();
        ASSERT_TRUE(doc);
        // The lambda refers to the current row of the loop. It runs while Menus::choose shows the
        // dialog, when that row is still in scope.
        modals.reset([&](Window &w) {
            auto *find = dynamic_cast<FindDialog *>(&w);
            if (!find)
                return false;
            // "r[i]ver" finds "river" only when it is read as a regular expression, and the sample
            // text does not contain it literally. A dialog that ignored the pattern setting would
            // replace nothing, and the row would fail.
            find->FindEdit->setText(p.pattern ? QStringLiteral("r[i]ver") : QStringLiteral("river"));
            find->ReplaceEdit->setText(QStringLiteral("sea"));
            (p.allSections ? find->RadioAll : find->RadioLimit)->setValue(true);
            // Set to the row's value even when that is off, so a choice left from an earlier press
            // cannot carry over.
            find->regexCheck->setValue(p.pattern);
            // Insert leaves the dialog open, so a second press is needed to end it.
            if (QLatin1String(p.caption) == QLatin1String("Insert")) {
                EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Insert")), QString());
                EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("Cancel")), QString());
                return true;
            }
            // The key counts as held only during the press. Clearing the override right after it
            // keeps Option out of the later steps and rows.
            if (p.option)
                Keyboard::setTestModifiers(Keyboard::Option);
            EXPECT_EQ(TestResponder::pressWindowButton(w, QString::fromLatin1(p.caption)), QString());
            Keyboard::setTestModifiers(std::nullopt);
            return true;
        }, QString());
        Menus::choose(QStringLiteral("UtilitiesFind"));
        const QStringList shown = modals.shown;
        // Read before afterCommand, which closes the window. The sample text has no "sea" in it,
        // so finding the word proves that a replacement took place.
        const bool replaced = walkedWindow() && walkedWindow()->wpText->Text().contains(QStringLiteral("sea"));
        EXPECT_EQ(replaced, p.effect == E::Changes) << "the text after it: "
            << (walkedWindow() ? walkedWindow()->wpText->Text().toStdString() : std::string("<closed>"));
        expectEffect(what, p.effect, afterCommand(modals), shown);
        // The std::string makes this a comparison of characters; two plain pointers would be
        // compared by address.
        if (p.effect == E::Changes && p.caption == std::string("Replace All")) {
            // What the file holds after the autosave: the replacements, in every section replaced.
            docWindow *reopened = openWalked(false);
            ASSERT_TRUE(reopened);
            // Sections are counted from 1 in theText, so two sections make three entries. Close
            // was answered with "Don't Save", so what is read here was put in the file by the
            // autosave.
            ASSERT_EQ(reopened->theText.size(), 3);
            EXPECT_TRUE(reopened->theText[1].text.contains(QStringLiteral("sea"))) << "the file never holds the replacements";
            // The second section was saved as "Another river". It must read "Another sea" when
            // every section was chosen and must stay as it was when only the shown one was.
            EXPECT_EQ(reopened->theText[2].text.contains(QStringLiteral("Another sea")), p.allSections);
        }
    }
}

// Each command a script can give, run on the document as the Scripts palette runs a script.
TEST_F(MenuWalkTest, EveryScriptCommandMarksTheDocumentChangedExactlyWhenItChangesTheContent)
{
    using E = Effect;
    // One script and what it must do to the document. The command name serves to check the table
    // against the binding; the script is what runs.
    struct Use {
        const char *command;
        const char *script;
        Effect effect;
    };
    // A command whose effect depends on its arguments has a row for each case: executeScript
    // changes the document only if the inner script does. Quotes inside that inner script are
    // doubled, as a string in the script language requires. A command that returns a value is
    // called within a declaration that takes the value.
    const Use uses[] = {
        {"splitString", "Dim a() As String = splitString(\"a b\", \" \")", E::OnlyLooks},
        {"setClipboard", "setClipboard(\"copied\")", E::OnlyLooks},
        {"getClipboard", "Dim s As String = getClipboard()", E::OnlyLooks},
        {"today", "Dim s As String = today()", E::OnlyLooks},
        {"getSectionList", "Dim n() As String = getSectionList()", E::OnlyLooks},
        {"renameSection", "renameSection(getSectionName(), \"Renamed\")", E::Changes},
        {"executeScript", "executeScript(\"Dim s As String = today()\", \"Inner\", False)", E::OnlyLooks},
        {"executeScript", "executeScript(\"appendText(\"\"more\"\")\", \"Inner\", False)", E::Changes},
        {"isNumber", "Dim b As Boolean = isNumber(\"12\")", E::OnlyLooks},
        {"typeText", "typeText(\"typed\")", E::Changes},
        {"findAndReplace", "findAndReplace(getSectionName(), \"river\", \"sea\", False)", E::Changes},
        {"findAndReplace", "findAndReplace(\"#ALL#\", \"river\", \"sea\", False)", E::Changes},
        {"newSection", "Dim b As Boolean = newSection(\"New\", \"new text\")", E::Changes},
        {"rearrangeSections",
         "Dim n() As String = getSectionList()\nDim r() As String = splitString(n(1) + returnChar() + n(0), returnChar())\n"
         "Dim b As Boolean = rearrangeSections(r)",
         E::Changes},
        {"duplicateSection", "duplicateSection(\"\", \"\")", E::Changes},
        {"getSelectedText", "Dim s As String = getSelectedText()", E::OnlyLooks},
        {"appendText", "appendText(\"more\")", E::Changes},
        {"deleteSection", "deleteSection()", E::Changes},
        {"switchToSection", "Dim n() As String = getSectionList()\nDim b As Boolean = switchToSection(n(1))", E::OnlyLooks},
        {"joinSections", "Dim s As String = joinSections(getSectionList(), \" \")", E::OnlyLooks},
        {"joinArray", "Dim s As String = joinArray(getSectionList(), \" \")", E::OnlyLooks},
        {"getSectionText", "Dim s As String = getSectionText(getSectionName())", E::OnlyLooks},
        {"setSectionText", "setSectionText(getSectionName(), \"new text\")", E::Changes},
        {"contains", "Dim b As Boolean = contains(\"ab\", \"a\")", E::OnlyLooks},
        {"returnChar", "Dim s As String = returnChar()", E::OnlyLooks},
        {"tabChar", "Dim s As String = tabChar()", E::OnlyLooks},
        {"askSaveFile", "Dim b As Boolean = askSaveFile(\"notes\", \"some text\")", E::OnlyLooks},
        {"newDocument", "newDocument()", E::OnlyLooks},
        {"deleteAllSections", "deleteAllSections()", E::Changes},
        {"pad", "Dim s As String = pad(\"a\", 3)", E::OnlyLooks},
        {"getVersion", "Dim s As String = getVersion()", E::OnlyLooks},
        {"exists", "Dim b As Boolean = exists(\"x\")", E::OnlyLooks},
        {"updateStatus", "updateStatus(\"working\")", E::OnlyLooks},
        {"getSectionName", "Dim s As String = getSectionName()", E::OnlyLooks},
        {"selStart", "selStart(2)\nDim i As Integer = selStart()", E::OnlyLooks},
        {"selLength", "selLength(3)\nDim i As Integer = selLength()", E::OnlyLooks},
        {"appName", "Dim s As String = appName()", E::OnlyLooks},
        {"findAndReplaceGrep", "Dim s As String = findAndReplaceGrep(getSectionName(), \"r.ver\", \"sea\", False)", E::OnlyLooks},
    };
    ovsClass binding;
    const Script::ContextBinding table(&binding);
    QStringList unclassified;
    // Asks the binding itself for its commands, so one added there without a row above is reported
    // by name.
    for (const Script::ContextMethod &m : table.methods()) {
        const bool known = std::any_of(std::begin(uses), std::end(uses), [&](const Use &u) {
            return m.name.compare(QString::fromLatin1(u.command), Qt::CaseInsensitive) == 0;
        });
        if (!known)
            unclassified << m.name;
    }
    // A command can be listed more than once, for instance with and without an argument, and is
    // then named once in the message.
    unclassified.removeDuplicates();
    EXPECT_TRUE(unclassified.isEmpty()) << "script commands in neither list: " << unclassified.join(QStringLiteral(", ")).toStdString();

    GoingAlong modals(dir.path());
    for (const Use &u : uses) {
        SCOPED_TRACE(u.script);
        docWindow *doc = openWalked();
        ASSERT_TRUE(doc);
        modals.reset({}, QString());
        // Each script gets an engine object of its own, so nothing kept in that object passes from
        // one script to the next.
        ovsClass engine;
        engine.executeScript(QString::fromUtf8(u.script), QStringLiteral("Walk"), false);
        const QStringList shown = modals.shown;
        // The script is part of the label, because some commands appear in several rows and the
        // name alone would not tell which one failed.
        expectEffect(QString::fromLatin1(u.command) + QStringLiteral(": ") + QString::fromUtf8(u.script), u.effect,
                     afterCommand(modals), shown);
    }
}
