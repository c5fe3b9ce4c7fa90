// The keyboard's letters in every window: each button, check box, radio button and label of a
// field underlines a letter that Alt reaches it with, and no two that show together share one.
// The windows are those the menus open, those their buttons open in turn, and the palettes.

#include "AppShellTestSupport.h"

#include "src/document_settings/documentPrefs.h"
#include "src/findmarks/FindDialog.h"
#include "src/game/C4Window.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/interchange/ManuscriptDialog.h"
#include "src/scripting/ScriptWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/stylesheets/StylePalette.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Speech.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <typeinfo>
#include <map>
#include <vector>

namespace {

// The letter after a single "&" of a toolkit caption; null when it has none.
QChar underlined(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return QChar();
}

QString plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

bool hasLetterOrDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Whether two controls can show at once: not on two pages of one tab panel.
bool together(const Control &a, const Control &b)
{
    auto pages = [](const Control &c) {
        std::map<const Control *, int> on;
        for (const Control *x = &c; x->Parent(); x = x->Parent())
            if (dynamic_cast<const TabPanel *>(x->Parent()) && x->PanelIndex() >= 0)
                on[x->Parent()] = x->PanelIndex();
        return on;
    };
    const auto pa = pages(a);
    for (const auto &[panel, page] : pages(b))
        if (auto it = pa.find(panel); it != pa.end() && it->second != page)
            return false;
    return true;
}

bool isField(const Control *c)
{
    return dynamic_cast<const EditField *>(c) || dynamic_cast<const PopupMenu *>(c) || dynamic_cast<const ComboBox *>(c)
        || dynamic_cast<const ListBox *>(c);
}

bool isButton(const Control *c)
{
    return dynamic_cast<const PushButton *>(c) || dynamic_cast<const BevelButton *>(c) || dynamic_cast<const CheckBox *>(c)
        || dynamic_cast<const RadioButton *>(c);
}

// A label that ends in ":" before buttons and no field ("Typestyles:" before Bold, Italic,
// Underline) heads them: each button has its letter, the label none.
bool headsButtons(const Window &w, const StaticText &label)
{
    bool buttons = false;
    for (int i = 0; i < w.ControlCount(); ++i) {
        const Control *c = w.ControlAt(i);
        const bool beside = c->Top() < label.Top() + label.Height() && label.Top() < c->Top() + c->Height()
            && c->Left() > label.Left() && c->Left() <= label.Left() + label.Width() + 48;
        const bool below = c->Top() >= label.Top() + label.Height() - 4 && c->Top() <= label.Top() + label.Height() + 24
            && c->Left() >= label.Left() - 12 && c->Left() < label.Left() + label.Width();
        if (!beside && !below)
            continue;
        if (isField(c))
            return false;
        buttons = buttons || isButton(c);
    }
    return buttons;
}

// What is wrong with a window's letters, one line per fault.
QStringList faultsOf(Window &w)
{
    struct Holder {
        const Control *control;
        QString caption;
        QChar letter;
    };
    std::vector<Holder> holders;
    QStringList faults;
    const QString where = QLatin1Char('"') + w.Title() + QStringLiteral("\": ");
    for (int i = 0; i < w.ControlCount(); ++i) {
        Control *c = w.ControlAt(i);
        QWidget *widget = c ? c->qtWidget() : nullptr;
        if (!widget)
            continue;
        QString text;
        if (dynamic_cast<PushButton *>(c) || dynamic_cast<BevelButton *>(c) || dynamic_cast<CheckBox *>(c)
            || dynamic_cast<RadioButton *>(c)) {
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (!button)
                continue;
            text = button->text();
            if (!hasLetterOrDigit(plain(text)))
                continue;
            if (underlined(text).isNull() || button->shortcut().isEmpty()) {
                faults << where + QLatin1Char('"') + plain(text) + QStringLiteral("\" has no letter");
                continue;
            }
        } else if (dynamic_cast<TabPanel *>(c)) {
            auto *bar = widget->findChild<QTabBar *>();
            for (int t = 0; bar && t < bar->count(); ++t) {
                if (underlined(bar->tabText(t)).isNull())
                    faults << where + QStringLiteral("the tab \"") + plain(bar->tabText(t)) + QStringLiteral("\" has no letter");
                else
                    holders.push_back({c, plain(bar->tabText(t)), underlined(bar->tabText(t))});
            }
            continue;
        } else if (auto *label = dynamic_cast<StaticText *>(c)) {
            if (!label->Text().trimmed().endsWith(QLatin1Char(':')) || headsButtons(w, *label))
                continue;
            auto *shown = qobject_cast<QLabel *>(widget);
            text = shown->text();
            if (!shown->buddy() || underlined(text).isNull()) {
                faults << where + QStringLiteral("the label \"") + label->Text() + QStringLiteral("\" ")
                              + (shown->buddy() ? QStringLiteral("has no letter") : QStringLiteral("names no field"));
                continue;
            }
        } else {
            continue;
        }
        holders.push_back({c, plain(text), underlined(text)});
    }
    QSet<QChar> bar;
    if (auto *menuBar = w.qtMainWindow() ? qobject_cast<QMenuBar *>(w.qtMainWindow()->menuWidget()) : nullptr)
        for (QAction *a : menuBar->actions())
            if (!underlined(a->text()).isNull())
                bar.insert(underlined(a->text()));
    for (size_t i = 0; i < holders.size(); ++i) {
        if (bar.contains(holders[i].letter))
            faults << where + QLatin1Char('"') + holders[i].caption + QStringLiteral("\" takes the menu bar's ")
                          + holders[i].letter;
        for (size_t j = i + 1; j < holders.size(); ++j)
            if (holders[i].letter == holders[j].letter && together(*holders[i].control, *holders[j].control))
                faults << where + QLatin1Char('"') + holders[i].caption + QStringLiteral("\" and \"") + holders[j].caption
                              + QStringLiteral("\" share ") + holders[i].letter;
    }
    return faults;
}

const QString kText = QStringLiteral("The river runs to the sea.\rA second line\r");

// The letter a control shows underlined; null when none.
QChar letterOf(Control &c)
{
    if (auto *label = qobject_cast<QLabel *>(c.qtWidget()))
        return underlined(label->text());
    auto *button = qobject_cast<QAbstractButton *>(c.qtWidget());
    return button ? underlined(button->text()) : QChar();
}

// Alt with the letter, typed where the keyboard is in the window, and the moment a button takes
// to act.
void pressAltWith(Window &w, QChar letter)
{
    ASSERT_FALSE(letter.isNull());
    const QChar c = letter.toLower();
    const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key(Qt::Key_A + (c.unicode() - 'a'));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.qtWidget(), key, Qt::AltModifier);
    QTest::qWait(250);
}

// Shows a window the hook was given, in front with the keyboard, as ShowModal would.
void showInFront(Window &w)
{
    w.Show();
    QApplication::setActiveWindow(w.qtWidget());
    QCoreApplication::processEvents();
}

class MnemonicsTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        Speech::setSpeaker([](const QString &, bool) { return true; });
    }
    void TearDown() override
    {
        Speech::setSpeaker({});
        AppShellTest::TearDown();
    }

    // A document with two sections and a word selected, as the commands want one.
    docWindow *writtenDocument()
    {
        Menus::choose(QStringLiteral("FileNew"));
        docWindow *doc = application->returnFrontDoc();
        if (!doc)
            return nullptr;
        doc->topicsList->setListIndex(0);
        doc->wpText->setText(kText);
        GlobalsModule::gAutoName = true;
        Menus::choose(QStringLiteral("AddSection"));
        doc->topicsList->setListIndex(0);
        doc->wpText->setSelStart(4);
        doc->wpText->setSelLength(5);
        return doc;
    }
};

// Looks at every window that shows while it lives: the modal ones as they open (and, through
// their buttons that ask more, "..." at the end, the windows those open), the others when asked
// to. Every modal is left with Close; every question and file dialog is cancelled.
class WindowInspector {
public:
    WindowInspector()
    {
        previousWindow_ = ModalHook::setWindowHandler([this](Window &w) {
            look(w);
            if (depth_ < 2) {
                ++depth_;
                pressAskingButtons(w);
                --depth_;
            }
            if (!w.isClosed())
                w.Close();
            return true;
        });
        previousRequest_ = ModalHook::setRequestHandler([](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::MessageBox)
                r.pressed = QStringLiteral("OK");
            else if (r.kind == ModalRequest::Kind::MessageDialog)
                r.pressed = r.cancelCaption.isEmpty() ? r.actionCaption : r.cancelCaption;
            // The print window follows the page set-up.
            else if (r.kind == ModalRequest::Kind::PageSetup)
                r.confirmed = true;
            return true;
        });
    }
    ~WindowInspector()
    {
        ModalHook::setWindowHandler(previousWindow_);
        ModalHook::setRequestHandler(previousRequest_);
    }
    WindowInspector(const WindowInspector &) = delete;
    WindowInspector &operator=(const WindowInspector &) = delete;

    void look(Window &w)
    {
        seen.insert(QString::fromLatin1(typeid(w).name()));
        for (const QString &f : faultsOf(w))
            if (!faults.contains(f))
                faults << f;
    }

    QSet<QString> seen; // the windows' classes, as the compiler names them
    QStringList faults;

private:
    void pressAskingButtons(Window &w)
    {
        QWidget *content = w.contentWidget();
        if (!content)
            return;
        for (int i = 0; i < w.ControlCount() && !w.isClosed(); ++i) {
            auto *b = dynamic_cast<PushButton *>(w.ControlAt(i));
            if (b && b->Enabled() && (b->Caption().endsWith(QLatin1String("...")) || b->Caption().endsWith(QChar(0x2026))))
                b->Push();
        }
    }

    int depth_ = 0;
    ModalHook::WindowHandler previousWindow_;
    ModalHook::RequestHandler previousRequest_;
};

} // namespace

// Every window the menus of a document window open, the windows their buttons open and the
// palettes: each captioned button, check box and radio button and each label of a field has a
// letter of its own among what shows with it, none of the menu bar's.
TEST_F(MnemonicsTest, EveryWindowGivesEachButtonBoxAndLabelALetterOfItsOwn)
{
    launch();
    closeEveryWindowUnsaved();
    docWindow *doc = writtenDocument();
    ASSERT_TRUE(doc);
    Menus::EnableMenuItems();
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(doc);
    ASSERT_TRUE(bar);
    struct Command {
        QString name;
        int index;
    };
    std::vector<Command> commands;
    bar->forEachDescendant([&](MenuItem &item) {
        if (item.isSeparator() || item.Count() > 0 || !item.Parent() || !item.Parent()->Parent()
            || item.kind() == MenuItem::Kind::Quit)
            return;
        commands.push_back({item.Name(), item.Index()});
    });
    ASSERT_GT(commands.size(), 100u);

    WindowInspector inspector;
    auto lookAtTheOthers = [&](const QList<Window *> &before) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Window *w : WindowList::all()) {
            if (w->isClosed() || !w->Visible())
                continue;
            inspector.look(*w);
            if (!before.contains(w) && !dynamic_cast<docWindow *>(w))
                w->Close();
        }
    };
    lookAtTheOthers({});
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        if (!application->returnFrontDoc() || application->returnFrontDoc()->isClosed()) {
            closeEveryWindowUnsaved();
            ASSERT_TRUE(writtenDocument());
        }
        const QList<Window *> before = WindowList::all();
        docWindow *front = application->returnFrontDoc();
        if (front->wpText->Text().isEmpty()) // an Undo took it
            front->wpText->setText(kText);
        front->wpText->setSelStart(4);
        front->wpText->setSelLength(5);
        QApplication::setActiveWindow(front->qtWidget());
        front->wpText->SetFocus();
        Menus::EnableMenuItems();
        const std::shared_ptr<MenuItem> now = c.index >= 0 ? bar->Lookup(c.name, c.index) : bar->Lookup(c.name);
        if (!now || !now->Enabled()) {
            continue;
        }
        Menus::choose(*now);
        lookAtTheOthers(before);
        // New documents it opened go, leaving the one walked.
        for (docWindow *d : application->returnDocWindows())
            if (!before.contains(d) && !d->isClosed())
                d->Close();
    }
    // The windows the menus open only with more: the print preview (Option held), the style
    // editor (the palette's New Style), the script editor with its Find window and the export's
    // details and the HTML export's window (after their section choosers).
    const std::vector<std::function<void()>> roads = {
        [] {
            Keyboard::setTestModifiers(Keyboard::Option);
            Menus::choose(QStringLiteral("FilePrint"));
            Keyboard::setTestModifiers(std::nullopt);
        },
        [] {
            Menus::choose(QStringLiteral("WindowStylesheet"));
            for (Window *w : WindowList::all())
                if (auto *palette = dynamic_cast<styleDialog *>(w); palette && !palette->isClosed())
                    palette->newStyle();
        },
        [] {
            scriptModule::NewDocument();
            Menus::choose(QStringLiteral("FindFind"));
        },
        [] {
            ManuscriptDialog::Answer answer;
            ManuscriptDialog &details = ManuscriptDialog::get();
            details.setUp(QStringLiteral("Export Details"), false, answer);
            details.ShowModal();
        },
        [] { Game::showGameWindow(); },
        [] { HTMLExportWindow::get().ShowModal(); },
        // Bookmark, with nothing selected to name it.
        [this] {
            docWindow *doc = application->returnFrontDoc();
            doc->wpText->setSelLength(0);
            Menus::choose(QStringLiteral("InsertBookmark"));
        },
        [] {
            progressWindow &progress = progressWindow::get();
            progress.startProgress(QStringLiteral("Counting"), QStringLiteral("Counting words"), 10);
            for (Window *w : WindowList::all())
                if (dynamic_cast<progressWindow *>(w))
                    w->Show();
            QCoreApplication::processEvents();
        },
        // The question before closing a changed document.
        [this] {
            docWindow *doc = application->returnFrontDoc();
            doc->textHasChanged(true);
            doc->Close();
        },
    };
    for (const auto &road : roads) {
        const QList<Window *> before = WindowList::all();
        road();
        lookAtTheOthers(before);
    }
    // The walk reached every window with a caption to press.
    const char *const windows[] = {
        "AboutBox", "applicationPrefs", "C4Window", "ConfirmDialog", "ConfirmSaveDialog", "docWindow", "documentPrefs",
        "editGlossaryWindow", "editStyleDialog", "EditWindow", "FindDialog", "FindWindow", "FontSizeDialog",
        "HeadFootDialog", "helpWindowWebOVHelp", "helpWindowWebScriptHelp", "HTMLExportWindow", "InsertLinkDialog", "ManuscriptDialog",
        "MoveSectionsDialog", "NameBookmarkDialog", "NameSectionDialog", "PrintDialog", "progressWindow",
        "RangeDialog", "ScriptWindow", "scriptPalette", "spellingWindow", "StatsDialog", "styleDialog", "updateWindow",
    };
    QStringList missed;
    for (const char *name : windows)
        if (std::none_of(inspector.seen.begin(), inspector.seen.end(), [&](const QString &seen) {
                return seen.contains(QString::number(qstrlen(name)) + QLatin1String(name));
            }))
            missed << QLatin1String(name);
    EXPECT_TRUE(missed.isEmpty()) << "not reached: " << missed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(inspector.faults.isEmpty()) << inspector.faults.join(QLatin1Char('\n')).toStdString();
}

// In the Find dialog as it shows, Alt with a label's letter puts the keyboard in its field, with a
// check box's letter ticks it, with a radio button's letter chooses it and with "Cancel"'s letter
// closes the dialog.
TEST_F(MnemonicsTest, AltWithALetterReachesItsControlInTheFindDialog)
{
    launch();
    closeEveryWindowUnsaved();
    docWindow *doc = writtenDocument();
    ASSERT_TRUE(doc);
    bool reached = false;
    TestResponder responder;
    responder.onWindow([&](Window &w) {
        auto *find = dynamic_cast<FindDialog *>(&w);
        ASSERT_TRUE(find);
        showInFront(w);
        find->FindEdit->SetFocus();
        auto press = [&](Control &c) {
            SCOPED_TRACE(c.Name().toStdString());
            pressAltWith(w, letterOf(c));
        };
        auto *replaceLabel = dynamic_cast<StaticText *>(w.FindControl(QStringLiteral("Label"), 1));
        ASSERT_TRUE(replaceLabel);
        EXPECT_EQ(replaceLabel->Text(), "Replace:") << "the text as it stands, but for the marker";
        press(*replaceLabel);
        EXPECT_TRUE(find->ReplaceEdit->HasFocus()) << "the label's letter goes to its field";
        const bool regex = find->regexCheck->Value();
        press(*find->regexCheck);
        EXPECT_NE(find->regexCheck->Value(), regex) << "the check box's letter ticks it";
        ASSERT_FALSE(find->RadioAll->Value());
        press(*find->RadioAll);
        EXPECT_TRUE(find->RadioAll->Value()) << "the radio button's letter chooses it";
        auto *cancel = dynamic_cast<PushButton *>(w.FindControl(QStringLiteral("ButtonCancel")));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(letterOf(*cancel), u'c');
        press(*cancel);
        for (int i = 0; i < 50 && !w.isClosed(); ++i)
            QTest::qWait(10);
        reached = w.isClosed();
        if (!w.isClosed())
            w.Close();
    });
    QApplication::setActiveWindow(doc->qtWidget());
    doc->wpText->SetFocus();
    Menus::choose(QStringLiteral("UtilitiesFind"));
    EXPECT_TRUE(reached) << "Alt+C pressed Cancel";
}

// A question's buttons have letters too: the standard ones their usual letters, the others one
// of their own, and Alt with one presses it.
TEST_F(MnemonicsTest, AQuestionsButtonsTakeTheirLettersAndAltPressesOne)
{
    // The question itself, not a test's answer.
    struct RealQuestions {
        ModalHook::RequestHandler previous = ModalHook::setRequestHandler(nullptr);
        ~RealQuestions() { ModalHook::setRequestHandler(std::move(previous)); }
    } real;
    MessageDialog question;
    question.setMessage(QStringLiteral("A file of that name already exists."));
    question.ActionButton().setCaption(QStringLiteral("Replace"));
    question.AlternateActionButton().setCaption(QStringLiteral("Skip & Go On"));
    question.AlternateActionButton().setVisible(true);
    question.CancelButton().setVisible(true);
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !shown.isEmpty())
            return;
        for (QAbstractButton *b : box->buttons())
            shown << b->text();
        shown.sort();
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        // Left open, the box is shut after a while so the test ends.
        QTimer::singleShot(3000, box, [box] { box->reject(); });
    });
    poll.start(20);
    MessageDialogButton *pressed = question.ShowModal();
    EXPECT_EQ(shown, (QStringList{"&Cancel", "&Replace", "&Skip && Go On"}));
    EXPECT_EQ(pressed, &question.AlternateActionButton()) << "Alt+S pressed \"Skip & Go On\"";

    // A word to the user, with its one button.
    QStringList word;
    QString clicked;
    QTimer wordPoll;
    QObject::connect(&wordPoll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !word.isEmpty())
            return;
        for (QAbstractButton *b : box->buttons())
            word << b->text();
        QObject::connect(box, &QMessageBox::buttonClicked, box, [&](QAbstractButton *b) { clicked = plain(b->text()); });
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
        QTimer::singleShot(3000, box, [box] { box->reject(); });
    });
    wordPoll.start(20);
    MsgBox(QStringLiteral("A backup copy was saved."));
    EXPECT_EQ(word, QStringList{"&OK"});
    EXPECT_EQ(clicked, "OK") << "Alt+O pressed it";
}

// In Document Settings, Alt with a tab's letter brings its page to the front, and with a margin's
// label's letter puts the keyboard in that margin's field.
TEST_F(MnemonicsTest, AltBringsTheTabOfTheMarginsAndGoesToAMargin)
{
    launch();
    closeEveryWindowUnsaved();
    ASSERT_TRUE(writtenDocument());
    bool shown = false;
    TestResponder responder;
    responder.onWindow([&](Window &w) {
        auto *settings = dynamic_cast<documentPrefs *>(&w);
        ASSERT_TRUE(settings);
        shown = true;
        showInFront(w);
        settings->TabPanel1->SetFocus();
        auto *bar = settings->TabPanel1->qtWidget()->findChild<QTabBar *>();
        ASSERT_TRUE(bar);
        ASSERT_EQ(plain(bar->tabText(1)), "Printing");
        ASSERT_EQ(settings->TabPanel1->Value(), 0);
        pressAltWith(w, underlined(bar->tabText(1)));
        EXPECT_EQ(settings->TabPanel1->Value(), 1) << "the tab's letter brings its page";
        StaticText *bottom = nullptr;
        for (int i = 0; i < w.ControlCount(); ++i)
            if (auto *label = dynamic_cast<StaticText *>(w.ControlAt(i)); label && label->Text() == "Bottom:")
                bottom = label;
        ASSERT_TRUE(bottom);
        pressAltWith(w, letterOf(*bottom));
        EXPECT_TRUE(settings->MarginEdit[3]->HasFocus()) << "the label's letter goes to the bottom margin";
        w.Close();
    });
    Menus::choose(QStringLiteral("FileDocumentPreferences"));
    EXPECT_TRUE(shown);
}
