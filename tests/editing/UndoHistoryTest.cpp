// The document's undo history through Edit > Undo and Edit > Redo: every kind of step taken back
// and done again, many steps, the history kept across a section switch and a save, its bound, and
// the changed mark following it.

#include "EditingTestSupport.h"

#include "src/appshell/Menu.h"
#include "src/document/DocumentCommands.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/AppState.h"
#include "src/shared/FindState.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/RangeDialog.h"
#include "src/scripting/ovsClass.h"
#include "src/sections/MoveSectionsDialog.h"
#include "src/sections/NameSectionDialog.h"
#include "src/sections/Sections.h"

#include "platform/testing/ProseNovel.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/drag/DragItem.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

namespace {

// What a step may change: the sections' names, texts and runs, the shown row and its runs.
struct State {
    QStringList names;
    QStringList texts;
    QList<StyledText> runs;
    int row = -1;
    StyledText shown;

    friend bool operator==(const State &, const State &) = default;
};

State stateOf(docWindow &w)
{
    documentCommands().sections().storeShownSection(w);
    State s;
    for (int i = 1; i < w.theText.size(); ++i) {
        s.names.append(w.theText[i].name);
        s.texts.append(w.theText[i].text);
        StyledText runs;
        if (w.theText[i].sText)
            runs = *w.theText[i].sText;
        else
            runs.setText(w.theText[i].text);
        // Compared as the text area reads them back: runs of one style side by side are one.
        EditField field;
        field.setStyledText(runs);
        s.runs.append(field.StyledText());
    }
    s.row = w.topicsList->ListIndex();
    s.shown = w.wpText->StyledText();
    return s;
}

void typeText(docWindow &w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.wpText->qtWidget(), &press);
    }
}

std::shared_ptr<MenuItem> editItem(docWindow &w, const char *name)
{
    Menus::EnableMenuItems();
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&w);
    return bar ? bar->Lookup(QString::fromLatin1(name)) : nullptr;
}

QString itemTitle(docWindow &w, const char *name)
{
    std::shared_ptr<MenuItem> item = editItem(w, name);
    return item ? item->Text() : QString();
}

bool itemEnabled(docWindow &w, const char *name)
{
    std::shared_ptr<MenuItem> item = editItem(w, name);
    return item && item->Enabled();
}

} // namespace

class UndoHistoryTest : public EditingTest {
protected:
    docWindow *document()
    {
        Menu::install();
        docWindow *w = shownDocument(QStringLiteral("The \"first\" chapter, plain and bold."), 4, 7,
                                     {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        w->wpText->setBold(24, 5, true);
        w->Show();
        w->wpText->SetFocus();
        QApplication::processEvents();
        // The document as it stands is the one on the disk.
        w->history.markSaved(*w);
        w->textHasChanged(false);
        return w;
    }

    static void undo() { Menus::choose(QStringLiteral("EditUndo")); }
    static void redo() { Menus::choose(QStringLiteral("EditRedo")); }
};

// Each kind of step: Undo gives back the document as it was before it (sections, texts, runs,
// shown row) and clears the changed mark, as the document was saved then; Redo does it again.
TEST_F(UndoHistoryTest, EveryKindOfStepIsUndoneAndRedone)
{
    struct Kind {
        const char *name; // the step's name in the menu items
        std::function<void(docWindow &)> run;
    };
    const QList<Kind> kinds = {
        {"Typing", [](docWindow &w) { TickClock::instance().advance(100); typeText(w, QStringLiteral("new words")); }},
        {"Cut", [](docWindow &) { Menus::choose(QStringLiteral("EditCut")); }},
        {"Paste", [](docWindow &w) {
             Menus::choose(QStringLiteral("EditCopy"));
             w.wpText->setSelStart(0);
             Menus::choose(QStringLiteral("EditPaste"));
         }},
        {"Clear", [](docWindow &) { Menus::choose(QStringLiteral("EditClear")); }},
        {"Bold", [](docWindow &) { Menus::choose(QStringLiteral("StyleBold")); }},
        {"Straight to Curly Quote", [](docWindow &) { Menus::choose(QStringLiteral("ConvertSmartQuotes")); }},
        {"Page Break", [](docWindow &w) {
             w.wpText->setSelStart(0);
             Menus::choose(QStringLiteral("InsertPageBreak"));
         }},
        {"Replace", [](docWindow &w) {
             const FindQuery query{QStringLiteral("chapter"), QStringLiteral("part")};
             GlobalsModule::gFindPressed = QStringLiteral("Replace");
             w.wpText->setSelStart(0);
             Findmarks::FindAndReplaceIt(w, query, Findmarks::Report::Quietly);
         }},
        {"Replace All", [](docWindow &w) { // over every section
             FindQuery query{QStringLiteral("of"), QStringLiteral("OF")};
             query.shownSectionOnly = false;
             GlobalsModule::gFindPressed = QStringLiteral("Replace All");
             GlobalsModule::gFindFast = true;
             Findmarks::FindAndReplaceIt(w, query, Findmarks::Report::Quietly);
         }},
        {"Add Section", [](docWindow &) { Menus::choose(QStringLiteral("AddSection")); }},
        {"Duplicate Section", [](docWindow &) { Menus::choose(QStringLiteral("DuplicateSection")); }},
        {"Delete Section", [](docWindow &w) { Sections::menuDeleteSection(w, true); }},
        {"Merge Sections", [](docWindow &w) {
             TestResponder responder;
             responder.onWindow([](Window &window) {
                 auto &dialog = dynamic_cast<RangeDialog &>(window);
                 dialog.CheckAllButton->Push();
                 dialog.OKButton_Action();
             });
             Sections::menuMergeSections(w);
         }},
        {"Rearrange Sections", [](docWindow &) {
             TestResponder responder;
             responder.onWindow([](Window &window) {
                 auto &dialog = dynamic_cast<MoveSectionsDialog &>(window);
                 dialog.ListBox1->setSelected(2, true);
                 dialog.doTop();
                 dialog.OKButton_Action();
             });
             Menus::choose(QStringLiteral("UtilitiesRearrangeSections"));
         }},
        {"Move Section", [](docWindow &w) { w.topicsList->dropRowInGap(0, 3); }}, // dragged in the list
        {"Add Section", [](docWindow &w) { Sections::runSectionButton(w, 0); }}, // its button
        {"Add Section", [](docWindow &w) { // the section list's contextual menu
             MenuItem item(QStringLiteral("New Section"));
             w.topicsList->Event_ContextualMenuAction(item);
         }},
        {"Rename Section", [](docWindow &) {
             TestResponder responder;
             responder.onWindow([](Window &window) {
                 auto &dialog = dynamic_cast<NameSectionDialog &>(window);
                 dialog.NameEdit->setText(QStringLiteral("Renamed"));
                 dialog.ButtonOK_Action();
             });
             Menus::choose(QStringLiteral("RenameSection"));
         }},
        {"Drop", [](docWindow &w) { // text dragged from elsewhere, dropped at the start
             QMimeData data;
             data.setText(QStringLiteral("dropped words "));
             QWidget *area = dynamic_cast<QAbstractScrollArea &>(*w.wpText->qtWidget()).viewport();
             const QPoint at(2, 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(area, &enter);
             QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(area, &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(area, &drop);
         }},
        {"Drop", [](docWindow &w) { // text dropped on the section list: a section of it
             DragItem clipping;
             clipping.setText(QStringLiteral("From another program"));
             w.topicsList->onDropObject(clipping, 0);
         }},
        {"File", [](docWindow &) { // Import > File
             static QTemporaryDir folder;
             const QString path = folder.filePath(QStringLiteral("notes.txt"));
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("Imported words\r\nand more\n");
             file.close();
             TestResponder responder;
             responder.choosePath(path);
             Menus::choose(QStringLiteral("ImportFile"));
         }},
        {"Tidy Up", [](docWindow &) { // a script run, everything it changed one step
             ovsClass engine;
             engine.executeScript(QStringLiteral("typeText(\"typed \")\n"
                                                 "Dim b As Boolean = newSection(\"New\", \"new text\")\n"
                                                 "renameSection(\"Two\", \"Second\")"),
                                  QStringLiteral("Tidy Up"), false);
         }},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        docWindow *w = document();
        const State before = stateOf(*w);
        kind.run(*w);
        const State after = stateOf(*w);
        ASSERT_NE(after, before) << "the command changed nothing";
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_EQ(itemTitle(*w, "EditUndo"), QStringLiteral("Undo ") + kind.name);
        EXPECT_FALSE(itemEnabled(*w, "EditRedo"));

        undo();
        EXPECT_EQ(stateOf(*w), before);
        EXPECT_FALSE(w->textHasChanged()) << "back at the saved state";
        EXPECT_FALSE(w->Modified());
        EXPECT_EQ(itemTitle(*w, "EditRedo"), QStringLiteral("Redo ") + kind.name);
        EXPECT_TRUE(itemEnabled(*w, "EditRedo"));

        redo();
        const State again = stateOf(*w);
        EXPECT_EQ(again.names, after.names);
        EXPECT_EQ(again.texts, after.texts);
        EXPECT_EQ(again.runs, after.runs);
        EXPECT_EQ(again.row, after.row);
        EXPECT_EQ(again.shown, after.shown);
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_FALSE(itemEnabled(*w, "EditRedo"));
        w->dontSave = true;
        w->Close();
    }
}

// Two hundred runs of typing go back one by one to the text before the first, and forward again
// to the last; a new change after an Undo drops what could be redone.
TEST_F(UndoHistoryTest, TwoHundredStepsBackAndForward)
{
    docWindow *w = document();
    w->wpText->setSelStart(0);
    QStringList texts{w->wpText->Text()};
    for (int i = 0; i < 250; ++i) {
        TickClock::instance().advance(100); // a pause ends each run
        typeText(*w, QStringLiteral("%1 ").arg(i));
        texts.append(w->wpText->Text());
    }
    for (int i = 250; i-- > 50;) {
        undo();
        ASSERT_EQ(w->wpText->Text(), texts[i]) << i;
    }
    for (int i = 51; i <= 250; ++i) {
        redo();
        ASSERT_EQ(w->wpText->Text(), texts[i]) << i;
    }
    EXPECT_FALSE(itemEnabled(*w, "EditRedo"));
    undo();
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("x"));
    EXPECT_FALSE(itemEnabled(*w, "EditRedo"));
    EXPECT_EQ(itemTitle(*w, "EditRedo"), QStringLiteral("Redo"));
}

// Showing another section and saving keep the history; the Undo of a step in another section
// shows that section with the text it gave back selected; undoing back to the saved state clears
// the changed mark, and Redo sets it again.
TEST_F(UndoHistoryTest, TheHistoryStaysAcrossASwitchAndASave)
{
    docWindow *w = document();
    QTemporaryDir folder;
    const FolderItem file = GetFolderItem(folder.filePath(QStringLiteral("history.ovx")));
    const QString one = w->wpText->Text();
    w->wpText->setSelStart(4);
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("very "));
    w->topicsList->setListIndex(1);
    const QString two = w->wpText->Text();
    w->wpText->setSelStart(0);
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("Second: "));
    w->saveTheFile(file);
    ASSERT_TRUE(w->theError.isEmpty()) << w->theError.toStdString();
    w->textHasChanged(false);
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("after the save "));
    EXPECT_TRUE(w->Modified());

    undo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Second: ") + two);
    EXPECT_FALSE(w->Modified()) << "the text is the saved one";
    undo();
    EXPECT_EQ(w->wpText->Text(), two);
    EXPECT_TRUE(w->Modified());
    undo();
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the step's section is shown";
    EXPECT_EQ(w->wpText->Text(), one);
    EXPECT_EQ(w->theText[2].text, two);
    EXPECT_EQ(w->wpText->SelStart(), 4);
    w->topicsList->setListIndex(1);
    ASSERT_EQ(w->history.redoName(), "Typing");
    redo();
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the step's section is shown";
    EXPECT_EQ(w->wpText->SelText(), QStringLiteral("very ")) << "the text it gave back is selected";
    redo();
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_FALSE(w->Modified());
    redo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Second: after the save ") + two);
    EXPECT_TRUE(w->Modified());
}

// One click, Select All and typing over a 20,000-character chapter in two runs: two Undos bring
// the chapter back whole.
TEST_F(UndoHistoryTest, TheChapterTypedOverComesBack)
{
    QString chapter;
    while (chapter.size() < 20000)
        chapter += QStringLiteral("It was a bright cold day in April, and the clocks were striking. ");
    chapter.truncate(20000);
    docWindow *w = shownDocument(chapter, 500);
    w->Show();
    w->wpText->SetFocus();
    Menus::choose(QStringLiteral("EditSelectAll"));
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("A new beginning"));
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral(" and more."));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("A new beginning and more."));
    undo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("A new beginning"));
    undo();
    EXPECT_EQ(w->wpText->Text(), chapter);
    EXPECT_EQ(w->wpText->SelLength(), 20000);
}

// A writer types into the shown section and merges at once: Undo brings the sections back with
// what was typed, and the typing is a step of its own before the merge.
TEST_F(UndoHistoryTest, UndoOfAMergeRightAfterTypingKeepsWhatWasTyped)
{
    docWindow *w = document();
    w->wpText->setSelStart(0);
    TickClock::instance().advance(100);
    typeText(*w, QStringLiteral("typed "));
    const QString typed = w->wpText->Text();
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            dialog.CheckAllButton->Push();
            dialog.OKButton_Action();
        });
        Menus::choose(QStringLiteral("UtilitiesMergeSections"));
    }
    ASSERT_EQ(w->topicsList->ListCount(), 1);
    undo();
    ASSERT_EQ(w->topicsList->ListCount(), 3);
    EXPECT_EQ(w->theText[1].text, typed);
    EXPECT_EQ(w->wpText->Text(), typed);
    undo();
    EXPECT_EQ(w->wpText->Text(), typed.mid(6));
}

// Rearrange Sections: Escape and Cancel leave the order, the changed mark and the history as they
// were; Done is one step.
TEST_F(UndoHistoryTest, RearrangeCancelledChangesNothingDoneIsOneStep)
{
    docWindow *w = document();
    const State before = stateOf(*w);
    const int steps = w->history.undoCount();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        TestResponder responder;
        responder.onWindow([escape](Window &window) {
            auto &dialog = dynamic_cast<MoveSectionsDialog &>(window);
            dialog.ListBox1->setSelected(1, true);
            dialog.doMoveDown();
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                QApplication::sendEvent(dialog.qtWidget(), &key);
            } else {
                dialog.CancelButton->Push();
            }
        });
        Menus::choose(QStringLiteral("UtilitiesRearrangeSections"));
        EXPECT_EQ(stateOf(*w), before);
        EXPECT_FALSE(w->textHasChanged());
        EXPECT_EQ(w->history.undoCount(), steps);
    }
    TestResponder responder;
    responder.onWindow([](Window &window) {
        auto &dialog = dynamic_cast<MoveSectionsDialog &>(window);
        dialog.ListBox1->setSelected(1, true);
        dialog.doMoveDown();
        dialog.OKButton->Push();
    });
    Menus::choose(QStringLiteral("UtilitiesRearrangeSections"));
    EXPECT_EQ(w->history.undoCount(), steps + 1);
    EXPECT_EQ(stateOf(*w).names, (QStringList{"One", "Three", "Two"}));
    undo();
    EXPECT_EQ(stateOf(*w), before);
}

// The history keeps its newest steps within its bound: at least 200 and at most 64 MB, the oldest
// going first; an edit of a long section costs what it changed, not the section.
TEST_F(UndoHistoryTest, TheHistoryIsBounded)
{
    docWindow *w = document();
    EditField &text = *w->wpText;
    for (int i = 0; i < UndoHistory::kMaxSteps + 50; ++i) {
        Editing::saveUndo(*w, QStringLiteral("Typing"));
        text.setSelText(QStringLiteral("x"));
    }
    w->history.checkpoint(*w);
    EXPECT_EQ(w->history.undoCount(), UndoHistory::kMaxSteps);
    EXPECT_GE(w->history.undoCount(), UndoHistory::kMinSteps);

    // Pastes of a million characters each: the history holds 64 MB of them at most.
    const QString block(1000000, QChar(u'p'));
    for (int i = 0; i < 40; ++i) {
        Editing::saveUndo(*w, QStringLiteral("Paste"));
        text.setSelText(block);
    }
    w->history.checkpoint(*w);
    EXPECT_LE(w->history.bytes(), UndoHistory::kMaxBytes);
    EXPECT_LT(w->history.undoCount(), 40);
    EXPECT_GT(w->history.undoCount(), 20);

    // A 20M-character section: a run of typing in it is a step of a few bytes.
    const QString paragraph = proseParagraph(20000000);
    ASSERT_GT(paragraph.size(), 19000000) << "the prose corpus is missing";
    w->wpText->setText(paragraph);
    w->wpText->setSelStart(10000000);
    w->history.checkpoint(*w);
    const qint64 held = w->history.bytes();
    Editing::saveUndo(*w, QStringLiteral("Typing"));
    text.setSelText(QStringLiteral("typed"));
    w->history.checkpoint(*w);
    EXPECT_LT(w->history.bytes() - held, 20000) << "the step holds the change, not the section";
    undo();
    EXPECT_EQ(w->wpText->Text(), paragraph);
}

// A Replace All over a long section that changes a few words holds those words, not the section:
// in the shown section, in a section never shown (its runs never built) and in one of many runs,
// the step of forty replacements in a section of a million characters costs a few bytes for each.
TEST_F(UndoHistoryTest, AReplaceAllCostsWhatItChangedNotTheSection)
{
    const QStringList &paragraphs = proseParagraphs();
    ASSERT_FALSE(paragraphs.isEmpty()) << "the prose corpus is missing";
    constexpr int kReplaced = 40;
    QString big;
    for (qsizetype p = 0; big.size() < 1000000; ++p) {
        if (p % (paragraphs.size() / kReplaced + 1) == 0 && p / (paragraphs.size() / kReplaced + 1) < kReplaced)
            big += QStringLiteral("quagga ");
        big += paragraphs[p % paragraphs.size()];
        big += QChar(13);
    }
    ASSERT_EQ(big.count(QStringLiteral("quagga")), kReplaced);
    QString replaced = big;
    replaced.replace(QStringLiteral("quagga"), QStringLiteral("zebra"));
    // The long section in runs of three styles, a few hundred of them.
    StyledText runs;
    for (int at = 0; at < big.size(); at += 3000) {
        StyleRun run;
        run.Text = big.mid(at, 3000);
        run.Font = QStringLiteral("Times");
        run.Size = 12;
        run.Bold = at / 3000 % 3 == 1;
        run.Italic = at / 3000 % 3 == 2;
        runs.AppendStyleRun(run);
    }

    struct Case {
        const char *name;
        bool shown;
        bool styled;
    };
    for (const Case &c : {Case{"shown", true, false}, Case{"never shown", false, false}, Case{"in runs", false, true}}) {
        SCOPED_TRACE(c.name);
        Menu::install();
        docWindow *w = shownDocument(QStringLiteral("A short one."), 0, 0, {QStringLiteral("Short"), QStringLiteral("Long")});
        w->Show();
        w->theText[2].text = big;
        if (c.styled)
            w->theText[2].sText = runs;
        if (c.shown)
            w->topicsList->setListIndex(1);
        w->history.clear(*w);
        FindQuery query{QStringLiteral("quagga"), QStringLiteral("zebra")};
        query.shownSectionOnly = c.shown;
        GlobalsModule::gFindPressed = QStringLiteral("Replace All");
        GlobalsModule::gFindFast = true;
        Findmarks::FindAndReplaceIt(*w, query, Findmarks::Report::Quietly);
        documentCommands().sections().storeShownSection(*w);
        ASSERT_EQ(w->theText[2].text, replaced);
        EXPECT_EQ(itemTitle(*w, "EditUndo"), QStringLiteral("Undo Replace All"));
        EXPECT_LT(w->history.lastStepBytes(), 4096 + 100 * kReplaced)
            << "a step of " << kReplaced << " words in " << big.size() << " characters";

        undo();
        documentCommands().sections().storeShownSection(*w);
        EXPECT_EQ(w->theText[2].text, big);
        if (c.styled) {
            EditField field;
            field.setStyledText(runs);
            EXPECT_EQ(stateOf(*w).runs[1], field.StyledText()) << "the runs come back";
        }
        redo();
        documentCommands().sections().storeShownSection(*w);
        EXPECT_EQ(w->theText[2].text, replaced);
        w->dontSave = true;
        w->Close();
    }
}

// The changes between two styled texts, played back and forth, give each text again, and hold
// only what changed: edits in a copy (typing, replacements here and there, a word made bold, a
// run cut out) of a text of many runs.
TEST(TextDiff, TheChangesGiveEachTextBackAndHoldOnlyWhatChanged)
{
    auto normalized = [](const StyledText &text) {
        EditField field;
        field.setStyledText(text);
        return field.StyledText();
    };
    std::vector<StyleRun> runs;
    for (int i = 0; i < 400; ++i) {
        StyleRun run;
        run.Text = QStringLiteral("the words of run %1 and the rest of it. ").arg(i);
        run.Font = i % 3 ? QStringLiteral("Times") : QStringLiteral("Geneva");
        run.Size = 12;
        run.Bold = i % 2;
        runs.push_back(run);
    }
    const StyledText before(runs);
    // The changes from before to after: played back on after they give before, played on before
    // they give after.
    auto playedBothWays = [&](const StyledText &after) {
        const TextChanges changes = TextDiff::diff(before, after);
        StyledText back = after;
        TextDiff::undo(back, changes);
        EXPECT_EQ(normalized(back), normalized(before));
        StyledText again = before;
        TextDiff::redo(again, changes);
        EXPECT_EQ(normalized(again), normalized(after));
        return changes;
    };
    struct Edit {
        const char *name;
        std::function<void(StyledText &)> apply;
        qint64 mostBytes;
    };
    StyleRun plain;
    plain.Text = QStringLiteral("typed");
    const QList<Edit> edits = {
        {"typing", [&](StyledText &t) { TextDiff::replace(t, 5000, 0, StyledText({plain})); }, 2000},
        {"italic word", [](StyledText &t) { t.setItalic(7000, 5, true); }, 2000},
        {"every 'the' replaced", [](StyledText &t) {
             for (int i = t.StyleRunCount(); i-- > 0;) {
                 StyleRun run = t.StyleRun(i);
                 run.Text.replace(QStringLiteral("the"), QStringLiteral("THE"));
                 t.replaceRuns(i, i + 1, {run});
             }
         }, 60000}, // the words, not the runs they are in
        {"runs cut out", [](StyledText &t) { TextDiff::replace(t, 100, 3000, StyledText()); }, 20000},
        {"typed at both ends", [&](StyledText &t) {
             TextDiff::replace(t, t.Length(), 0, StyledText({plain}));
             TextDiff::replace(t, 0, 0, StyledText({plain}));
         }, 2000},
        {"all typed over", [&](StyledText &t) { TextDiff::replace(t, 0, t.Length(), StyledText({plain})); }, 60000},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        StyledText after = before;
        edit.apply(after);
        const TextChanges changes = playedBothWays(after);
        EXPECT_FALSE(changes.empty());
        EXPECT_LT(changes.bytes(), edit.mostBytes);
    }

    // Edits of every kind, a few at a time at places drawn from a fixed seed.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        StyledText after = before;
        for (int n = random.bounded(1, 6); n-- > 0;) {
            const int at = random.bounded(after.Length() + 1);
            const int length = std::min(random.bounded(40), after.Length() - at);
            StyleRun run = plain;
            run.Text = QStringLiteral("the new words").left(random.bounded(1, 14));
            run.Italic = random.bounded(2);
            switch (random.bounded(4)) {
            case 0: TextDiff::replace(after, at, 0, StyledText({run})); break;
            case 1: TextDiff::replace(after, at, length, StyledText()); break;
            case 2: TextDiff::replace(after, at, length, StyledText({run})); break;
            default: after.setBold(at, length, true); break;
            }
        }
        playedBothWays(after);
        if (HasFailure())
            break;
    }
}
