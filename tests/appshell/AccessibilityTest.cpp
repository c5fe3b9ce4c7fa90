// What a screen reader reads of the controls the application draws itself (through the
// framework's accessibility interfaces, which the desktop's accessibility bus serves), what it is
// told when they change, and the keyboard's roads to them.

#include "tests/appshell/AppShellTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/document/canvasIconClass.h"
#include "src/game/C4Window.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptPalette.h"
#include "src/sections/Sections.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/StatsDialog.h"
#include "src/statistics/Statistics.h"
#include "src/stylesheets/StylePalette.h"
#include "src/stylesheets/Stylesheets.h"
#include "src/shared/AppState.h"
#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/carbon/SystemColors.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPalette>

#include <cmath>
#include <vector>

using namespace GlobalsModule;

namespace {

QAccessibleInterface *readerOf(Control &control)
{
    return QAccessible::queryAccessibleInterface(control.qtWidget());
}

// The ratio the desktop's accessibility guidelines measure (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const QColor &c) {
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

void selectText(docWindow &doc, int start, int length)
{
    doc.wpText->setSelStart(start);
    doc.wpText->setSelLength(length);
    QApplication::processEvents();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QWidget *target = keyboardTarget();
    ASSERT_NE(target, nullptr) << "no window holds the keyboard";
    pressKey(target, key, text, modifiers);
    QApplication::processEvents();
}

} // namespace

class AccessibilityTest : public AppShellTest {
protected:
    // The first run's document window, its first section shown; in front with the keyboard when
    // active is set.
    docWindow *frontDocument(bool active)
    {
        launch();
        if (documents().isEmpty())
            return nullptr;
        docWindow *doc = documents().first();
        doc->topicsList->setListIndex(0);
        if (active) {
            doc->Activate();
            if (!waitUntilActive(doc->qtWidget()))
                return nullptr;
        }
        return doc;
    }
};

// Every toolbar item, section button, the info line and the divider: its role, its name, its
// states and the action a press runs.
TEST_F(AccessibilityTest, EveryDrawnControlOfTheDocumentWindowReadsWithItsRoleNameStatesAndAction)
{
    docWindow *doc = frontDocument(false);
    ASSERT_NE(doc, nullptr);
    doc->updateDisplay();
    // Grey when it cannot be used: Save before a change.
    ASSERT_FALSE(doc->textHasChanged());
    EXPECT_TRUE(readerOf(*doc->saveButton)->state().disabled);
    doc->wpText->setText(QStringLiteral("Plain words here."));
    selectText(*doc, 0, 5);
    doc->updateDisplay();

    const struct {
        Control *control;
        QAccessible::Role role;
        const char *name;
        bool toggle;
        bool menu;
    } items[] = {
        {doc->saveButton, QAccessible::Button, "Save", false, false},
        {doc->openButton, QAccessible::Button, "Open", false, false},
        {doc->printButton, QAccessible::Button, "Print", false, false},
        {doc->CaseButton, QAccessible::ButtonMenu, "Case", false, true},
        {doc->bulletButton, QAccessible::ButtonMenu, "Paragraph", false, true},
        {doc->infoButton, QAccessible::Button, "Statistics", false, false},
        {doc->findButton, QAccessible::Button, "Find", false, false},
        {doc->bookmarkButton, QAccessible::ButtonMenu, "Bookmarks", false, true},
        {doc->glossaryButton, QAccessible::ButtonMenu, "Glossary", false, true},
        {doc->Button[0], QAccessible::Button, "Plain", false, false},
        {doc->Button[1], QAccessible::Button, "Bold", true, false},
        {doc->Button[2], QAccessible::Button, "Italic", true, false},
        {doc->Button[3], QAccessible::Button, "Underline", true, false},
        {doc->colorButton, QAccessible::ButtonMenu, "Color", false, true},
        {doc->sectionCanvas[0], QAccessible::Button, "Add Section", false, false},
        {doc->sectionCanvas[1], QAccessible::Button, "Rename Section", false, false},
        {doc->sectionCanvas[2], QAccessible::Button, "Duplicate Section", false, false},
        {doc->sectionCanvas[3], QAccessible::Button, "Merge Sections", false, false},
        {doc->sectionCanvas[4], QAccessible::Button, "Rearrange Sections", false, false},
        {doc->sectionCanvas[5], QAccessible::Button, "Remove Section", false, false},
    };
    for (const auto &item : items) {
        SCOPED_TRACE(item.name);
        QAccessibleInterface *reader = readerOf(*item.control);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), item.role);
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromLatin1(item.name));
        const QAccessible::State state = reader->state();
        EXPECT_EQ(bool(state.disabled), !item.control->Enabled() || (dynamic_cast<canvasIconClass *>(item.control)
                                                                      && static_cast<canvasIconClass *>(item.control)->disabled));
        EXPECT_EQ(bool(state.checkable), item.toggle);
        EXPECT_EQ(bool(state.hasPopup), item.menu);
        EXPECT_TRUE(state.focusable);
        QAccessibleActionInterface *actions = reader->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::pressAction()) << "the default action";
    }


    // Bold is pressed while the selected text is bold; its press makes it so.
    EXPECT_FALSE(readerOf(*doc->Button[1])->state().checked);
    readerOf(*doc->Button[1])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    ASSERT_TRUE(doc->wpText->SelBold()) << "the press made the selection bold";
    EXPECT_TRUE(readerOf(*doc->Button[1])->state().checked);
    EXPECT_TRUE(readerOf(*doc->Button[1])->state().pressed);
    EXPECT_FALSE(readerOf(*doc->Button[2])->state().checked);

    // A section button's press runs its command.
    const int sections = doc->topicsList->ListCount();
    readerOf(*doc->sectionCanvas[0])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(doc->topicsList->ListCount(), sections + 1) << "Add Section added one";

    // The info line is a status bar whose text is what it shows; the divider a splitter.
    doc->drawInfo(QStringLiteral("Words: 3"));
    QAccessibleInterface *info = readerOf(*doc->infoDisplay);
    EXPECT_EQ(info->role(), QAccessible::StatusBar);
    EXPECT_EQ(info->text(QAccessible::Name), doc->infoText());
    ASSERT_NE(info->textInterface(), nullptr);
    EXPECT_EQ(info->textInterface()->text(0, -1), doc->infoText());
    EXPECT_EQ(readerOf(*doc->moveBar)->role(), QAccessible::Splitter);
    EXPECT_FALSE(readerOf(*doc->moveBar)->text(QAccessible::Name).isEmpty());

    // No control the window draws itself is left an unnamed area.
    for (int i = 0; i < doc->ControlCount(); ++i) {
        auto *canvas = dynamic_cast<Canvas *>(doc->ControlAt(i));
        if (!canvas)
            continue;
        SCOPED_TRACE(canvas->Name().toStdString());
        QAccessibleInterface *reader = readerOf(*canvas);
        EXPECT_NE(reader->role(), QAccessible::Client);
        if (reader->role() != QAccessible::Separator && reader->role() != QAccessible::StatusBar
            && reader->role() != QAccessible::StaticText) {
            EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());
        }
    }
}

// The palettes' lists read as lists of named items, the Statistics table as a table under its
// headings, the game's board as a table of cells named by their pieces, the code editor's field
// as a text with its caret and selection.
TEST_F(AccessibilityTest, ThePalettesStatisticsTheGameAndTheCodeEditorReadAsTheirKinds)
{
    docWindow *doc = frontDocument(false);
    ASSERT_NE(doc, nullptr);

    Stylesheets::toggleStylePalette(*doc);
    styleDialog *styles = styleDialog::openInstance();
    ASSERT_NE(styles, nullptr);
    ListBox *styleList = styles->styleListBox;
    ASSERT_GT(styleList->ListCount(), 0);
    QAccessibleInterface *list = readerOf(*styleList);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), styleList->ListCount());
    for (int r = 0; r < styleList->ListCount(); ++r) {
        EXPECT_EQ(list->child(r)->role(), QAccessible::ListItem);
        EXPECT_EQ(list->child(r)->text(QAccessible::Name), styleList->Cell(r, 1)) << "each style by its name";
        EXPECT_EQ(list->indexOfChild(list->child(r)), r);
    }

    application->showScriptPalette();
    scriptPalette *scripts = scriptPalette::existing();
    ASSERT_NE(scripts, nullptr);
    QAccessibleInterface *scriptList = readerOf(*scripts->scriptLB);
    EXPECT_EQ(scriptList->role(), QAccessible::List);
    QStringList scriptNames;
    for (int i = 0; i < scriptList->childCount(); ++i)
        scriptNames << scriptList->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(scriptNames.contains(QStringLiteral("Section Index.ovs"))) << scriptNames.join(QLatin1Char('|')).toStdString();

    Statistics::gatherStats(*doc, true);
    StatsDialog *stats = StatsDialog::existing();
    ASSERT_NE(stats, nullptr);
    QAccessibleInterface *table = readerOf(*stats->statList);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->columnCount(), 6);
    ASSERT_EQ(cells->rowCount(), stats->statList->ListCount());
    ASSERT_GT(cells->rowCount(), 0);
    EXPECT_EQ(cells->columnDescription(2), "Words");
    QAccessibleInterface *words = cells->cellAt(0, 2);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(QAccessible::Name), stats->statList->Cell(0, 2));
    const QList<QAccessibleInterface *> headers = words->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first()->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(headers.first()->text(QAccessible::Name), "Words");

    C4Window &game = C4Window::get();
    QAccessibleInterface *board = readerOf(*game.GameCanvas);
    EXPECT_EQ(board->role(), QAccessible::Table);
    QAccessibleTableInterface *boardCells = board->tableInterface();
    ASSERT_NE(boardCells, nullptr);
    ASSERT_EQ(boardCells->rowCount(), 7);
    ASSERT_EQ(boardCells->columnCount(), 7);
    EXPECT_EQ(boardCells->cellAt(6, 3)->text(QAccessible::Name), "Empty");
    game.Event_KeyDown(QStringLiteral("4"));
    EXPECT_EQ(boardCells->cellAt(6, 3)->text(QAccessible::Name), "Black") << "the piece dropped into column 4";
    int white = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            white += boardCells->cellAt(r, c)->text(QAccessible::Name) == QLatin1String("White");
    EXPECT_EQ(white, 1) << "the computer's reply";
    game.Close();

    ScriptWindow *script = scriptModule::NewDocument();
    ASSERT_NE(script, nullptr);
    CodeEditField *field = script->TestField;
    field->setText(QStringLiteral("print \"one\"\nprint \"two\""));
    field->setSelStart(6);
    field->setSelLength(5);
    QAccessibleInterface *code = readerOf(*field);
    EXPECT_EQ(code->role(), QAccessible::EditableText);
    QAccessibleTextInterface *text = code->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), field->Text());
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    text->setCursorPosition(12);
    EXPECT_EQ(field->CaretPos(), 12);
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(text->cursorPosition(), 12);
    EXPECT_FALSE(text->characterRect(12).isEmpty());
}

// Tab and Shift+Tab go round the section list, the text area and the section buttons; Space
// presses the button with the keyboard. Ctrl+F6 takes the keyboard to the toolbar, the arrows go
// along it, Space presses, Escape comes back.
TEST_F(AccessibilityTest, TheKeyboardReachesTheListTheTextTheSectionButtonsAndTheToolbar)
{
    docWindow *doc = frontDocument(true);
    ASSERT_NE(doc, nullptr);

    doc->topicsList->SetFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(doc->Focus(), doc->wpText) << "Tab: from the list to the text";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(doc->Focus(), doc->topicsList) << "Shift+Tab: back to the list";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(doc->Focus(), doc->sectionCanvas[5]) << "Shift+Tab: round to the last section button";
    for (int i = 4; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(doc->Focus(), doc->sectionCanvas[i]);
    }
    const int sections = doc->topicsList->ListCount();
    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(doc->topicsList->ListCount(), sections + 1) << "Space pressed Add Section";
    doc->sectionCanvas[5]->SetFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(doc->Focus(), doc->topicsList) << "Tab: round from the last section button to the list";

    // The toolbar.
    const std::shared_ptr<MenuItem> item = Menu::get()->Lookup(QStringLiteral("WindowGoToToolbar"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Text(), "Go to Toolbar");
    EXPECT_EQ(item->KeyboardShortcut(), "Cmd+F6");
    EXPECT_EQ(item->Parent()->Text(), "Window");
    doc->wpText->SetFocus();
    doc->wpText->setText(QStringLiteral("Some words"));
    selectText(*doc, 0, 4);
    doc->updateDisplay();
    ASSERT_FALSE(doc->saveButton->Enabled() && doc->textHasChanged() == false);
    press(Qt::Key_F6, Qt::ControlModifier);
    Control *first = doc->Focus();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(dynamic_cast<OVToolbarItem *>(first)) << "Ctrl+F6: the toolbar";
    EXPECT_EQ(first, doc->saveButton->Enabled() ? static_cast<Control *>(doc->saveButton) : doc->openButton)
        << "its first item that can be used";
    press(Qt::Key_Right);
    EXPECT_NE(doc->Focus(), first) << "Right: the next item";
    press(Qt::Key_Left);
    EXPECT_EQ(doc->Focus(), first) << "Left: back";
    int steps = 0;
    while (doc->Focus() != doc->Button[1] && steps++ < 30)
        press(Qt::Key_Right);
    ASSERT_EQ(doc->Focus(), doc->Button[1]) << "the arrows reach Bold";
    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(doc->wpText->SelBold()) << "Space pressed Bold";
    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(doc->Focus(), doc->wpText) << "Escape: back to the text";
}

// The item with the keyboard shows a ring in the highlight colour over its edge, also at twice
// the scale (the ctest run repeats this there).
TEST_F(AccessibilityTest, TheFocusRingShowsWholeWhereTheKeyboardIs)
{
    docWindow *doc = frontDocument(true);
    ASSERT_NE(doc, nullptr);
    for (Control *control : std::initializer_list<Control *>{doc->findButton, doc->sectionCanvas[0]}) {
        SCOPED_TRACE(control->Name().toStdString());
        QWidget *w = control->qtWidget();
        const QColor ring = w->palette().color(QPalette::Active, QPalette::Highlight);
        auto edgeIsRing = [&] {
            const QImage image = w->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            int ringPixels = 0, edge = 0;
            for (int x = 0; x < image.width(); ++x)
                for (int y : {int(ratio), image.height() - 1 - int(ratio)}) {
                    ++edge;
                    ringPixels += image.pixelColor(x, y).rgb() == ring.rgb();
                }
            return ringPixels > edge * 3 / 4;
        };
        control->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control->HasFocus());
        EXPECT_TRUE(edgeIsRing()) << "the ring with the keyboard";
        doc->wpText->SetFocus();
        QApplication::processEvents();
        EXPECT_FALSE(edgeIsRing()) << "no ring without it";
    }
}

// The grey of a disabled item and the info line's text keep 4.5:1 against their background, in
// the light palette and in a dark one, which the text area and the section list follow.
TEST_F(AccessibilityTest, TheGreyAndTheInfoLineKeepTheirContrastInALightAndADarkPalette)
{
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x55, 0x55, 0x55));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x55, 0x55, 0x55));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x55, 0x55, 0x55));

    docWindow *doc = frontDocument(true);
    ASSERT_NE(doc, nullptr);
    for (const auto &[paletteName, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        SCOPED_TRACE(paletteName);
        // The desktop changes its palette while the window is open; the info line is drawn anew
        // with the counts, as the statistics timer does.
        QApplication::setPalette(palette);
        QApplication::processEvents();
        GlobalsModule::isActive = true; // the info line draws while the application is in front
        doc->drawInfo(QStringLiteral("Words: 12  Characters: 60"));
        QApplication::processEvents();
        ASSERT_FALSE(doc->infoText().isEmpty());
        const QColor back = palette.color(QPalette::Active, QPalette::Window);

        // The drawn pixels: the one that stands out most from the background stands for the
        // text's colour.
        auto strongest = [&](QWidget *w, const QColor &against) {
            const QImage image = w->grab().toImage();
            double best = 1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    best = std::max(best, contrast(image.pixelColor(x, y), against));
            return best;
        };
        // The colours as the palette gives them, and as drawn: the pixel that stands out most
        // (anti-aliased small text never quite reaches its colour).
        auto qcolor = [](const Color &c) { return QColor(c.Red, c.Green, c.Blue); };
        AppearanceModule::SetThemeProperties(QString());
        EXPECT_GE(contrast(qcolor(AppearanceModule::TBGetThemeTextColorInactive()), back), 4.5) << "the grey";
        EXPECT_GE(contrast(qcolor(WindowTextColor()), back), 4.5) << "the info line's text";
        ASSERT_FALSE(doc->saveButton->Enabled()) << "Save is grey before a change";
        // The caption alone: the text-only view shows no icon.
        doc->ToolbarCanvas->ChangeView(2);
        QApplication::processEvents();
        EXPECT_GE(strongest(doc->saveButton->qtWidget(), back), 4.0) << "the grey caption as drawn";
        doc->ToolbarCanvas->ChangeView(0);
        EXPECT_GE(strongest(doc->infoDisplay->qtWidget(), back), 4.0) << "the info line's counts as drawn";
        const QImage infoImage = doc->infoDisplay->qtWidget()->grab().toImage();
        EXPECT_LT(contrast(infoImage.pixelColor(infoImage.width() - 2, 1), back), 1.2) << "on the window's background";

        // The text area's page and its text follow the palette; the text keeps its colour.
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        const QImage page = doc->wpText->qtWidget()->grab().toImage();
        EXPECT_LT(contrast(page.pixelColor(page.width() / 2, page.height() - 8), base), 1.2) << "the text area's page";
        EXPECT_GE(strongest(doc->wpText->qtWidget(), base), 4.5) << "the text on it";
        selectText(*doc, 0, 1);
        EXPECT_EQ(doc->wpText->SelTextColor(), Color(0, 0, 0)) << "the text stored as it was";
        selectText(*doc, 0, 0);

        // The section list follows the palette.
        const QImage listImage = doc->topicsList->qtWidget()->grab().toImage();
        EXPECT_LT(contrast(listImage.pixelColor(listImage.width() / 2, listImage.height() - 8), palette.color(QPalette::Base)), 1.2)
            << "the section list";
    }
    QApplication::setPalette(light);
}
