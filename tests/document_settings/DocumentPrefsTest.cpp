/*
 * Drives the Document Settings dialog through its controls, handlers and Qt events, and checks
 * what it shows and stores. Caller and dialog exchange values through globals: a test sets them,
 * documentPrefs::get() opens the dialog from them, and Save writes them back with gDialogReturn
 * true while Don't Save leaves them alone. get() returns the same dialog while one is open, so a
 * test that opens several closes each and sends the DeferredDelete events before the next pass.
 * Message boxes and the colour picker are answered by a TestResponder that lives for the length of
 * its scope.
 */
#include "DocumentSettingsTestSupport.h"
#include "tests/support/TabKeys.h"

#include "src/shared/HoverHelp.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QWidget>

using namespace GlobalsModule;

namespace {

// Sets the values the dialog reads when it opens, so it has to run before get(). The background
// colour travels separately in gReturnColor and is not set here.
void setTransfer(MarginClass margins, double leading, int autoReduce, bool newPage, bool useHeader, bool useFooter)
{
    gPrintMargins = margins;
    PrintGlobals::gTheLeading = leading;
    gAutoReduce = autoReduce;
    gNewPageForSection = newPage;
    gUseHeader = useHeader;
    gUseFooter = useFooter;
}

// Sends the keys to the field's widget one at a time, so the text passes through the key filters.
// setText in the other tests puts text in directly, as a paste would, without asking them.
void type(EditField *field, const QString &keys)
{
    for (QChar c : keys) {
        // Qt's key codes for digits and ASCII punctuation equal their character codes. Letters use
        // the code of the capital, and Backspace has a code of its own.
        int qtKey = c.unicode();
        if (c == QLatin1Char('\b'))
            qtKey = Qt::Key_Backspace;
        else if (c.isLetter())
            qtKey = c.toUpper().unicode();
        // Backspace is sent with no text, so the field acts on the key code and has nothing to
        // insert.
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, c == QLatin1Char('\b') ? QString() : QString(c));
        // sendEvent returns after the event is handled, so the caller can read the new text at
        // once.
        QApplication::sendEvent(field->qtWidget(), &press);
    }
}

} // namespace

TEST_F(SettingsTest, OpeningShowsTheTransferProperties)
{
    struct Case {
        MarginClass margins;
        double leading;
        int autoReduce;
        QStringList marginTexts; // left, right, top, bottom
        int lineSpacingRow;
        bool autoResizeTicked;
        QString autoResizeText;
    };
    // Margins are points shown in inches at 72 to the inch: 54 / 72 = 0.75 and 90 / 72 = 1.25. The
    // rows 0 to 3 stand for a leading of 1.2, 1.5, 2 and 3, and a leading that matches none of
    // them leaves row 0 chosen. The box is ticked for any amount other than 0, negative or
    // positive.
    const Case cases[] = {
        {{72, 54, 90, 36}, 1.2, -2, {"1", "0.75", "1.25", "0.5"}, 0, true, "-2"},
        {{0, 72, 72, 72}, 2.0, 0, {"0", "1", "1", "1"}, 2, false, "0"},
        {{50, 72, 72, 72}, 3.0, 4, {"0.6944444444444444", "1", "1", "1"}, 3, true, "4"},
        {{72, 72, 72, 72}, 1.0, 0, {"1", "1", "1", "1"}, 0, false, "0"},  // 1.0 is no row: stays on "1"
        {{72, 72, 72, 72}, 1.25, 0, {"1", "1", "1", "1"}, 0, false, "0"},
        {{72, 72, 72, 72}, 1.5, 0, {"1", "1", "1", "1"}, 1, false, "0"},
    };
    for (const Case &c : cases) {
        setTransfer(c.margins, c.leading, c.autoReduce, true, false, true);
        gReturnColor = Color(10, 20, 30);
        // Left true so that the check below can see the dialog set it to false on opening. A
        // dialog closed by other means than Save then counts as not saved.
        gDialogReturn = true;
        documentPrefs &dlg = documentPrefs::get();
        SCOPED_TRACE(c.marginTexts.join(",").toStdString());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.MarginEdit[i]->Text(), c.marginTexts[i]) << "margin " << i;
        EXPECT_EQ(dlg.PopupLineSpacing->ListIndex(), c.lineSpacingRow);
        EXPECT_EQ(dlg.CheckAutoResize->Value(), c.autoResizeTicked);
        EXPECT_EQ(dlg.AutoResizeEdit->Text(), c.autoResizeText);
        EXPECT_TRUE(dlg.CheckSectionNewPage->Value());
        EXPECT_FALSE(dlg.CheckUseHeader->Value());
        EXPECT_TRUE(dlg.CheckUseFooter->Value());
        EXPECT_EQ(dlg.tempColor, Color(10, 20, 30));
        EXPECT_EQ(dlg.TabPanel1->Value(), 0);
        EXPECT_EQ(dlg.helpText, HoverHelp::PointAtItems);
        EXPECT_FALSE(gDialogReturn);
        EXPECT_EQ(&documentPrefs::get(), &dlg) << "asking again while open gives the same dialog";
        // Closes the dialog and carries out its postponed deletion at once, so the next pass opens
        // one that reads the next case's values.
        dlg.ButtonCancel_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsTest, LayoutHasTheControlsInTheirPlaces)
{
    documentPrefs &dlg = documentPrefs::get();
    EXPECT_EQ(dlg.Title(), "Document Settings");
    EXPECT_EQ(dlg.Width(), 600);
    EXPECT_EQ(dlg.Height(), 420);
    // Controls are numbered from 0, so the last of the 32 is at index 31. Adding or moving a
    // control shifts the indexes checked below.
    EXPECT_EQ(dlg.ControlCount(), 32);
    EXPECT_EQ(dlg.ControlAt(0), static_cast<Control *>(dlg.nullGroup[0]));
    EXPECT_EQ(dlg.ControlAt(31), static_cast<Control *>(dlg.bgColorCanvas));
    // The label numbers do not follow the fields: "Top:" (1) stands before the top margin (2).
    EXPECT_EQ(dlg.ControlAt(9), static_cast<Control *>(dlg.MarginEdit[2]));
    EXPECT_EQ(dlg.ControlAt(10), static_cast<Control *>(dlg.Label[1]));
    EXPECT_EQ(dlg.ButtonOK->Caption(), "Save");
    EXPECT_TRUE(dlg.ButtonOK->Default());
    EXPECT_EQ(dlg.ButtonCancel->Caption(), "Don't Save");
    EXPECT_TRUE(dlg.ButtonCancel->Cancel());
    EXPECT_EQ(dlg.hotHelp->Parent(), static_cast<Control *>(dlg.nullGroup[0]));
    EXPECT_EQ(dlg.MarginEdit[1]->Left(), 404); // beside it the whole unit sign inside the group
    EXPECT_EQ(dlg.MarginEdit[1]->Top(), 82);
    EXPECT_EQ(dlg.CheckAutoResize->Parent(), static_cast<Control *>(dlg.TabPanel1));
    // Panel indexes count from 0, so this box is on the second tab.
    EXPECT_EQ(dlg.CheckAutoResize->PanelIndex(), 1);
    // The swatch has no page of its own, hence -1: it sits in a group box, and the group box
    // carries page 0. Moving the group to another tab takes the swatch along.
    EXPECT_EQ(dlg.bgColorCanvas->PanelIndex(), -1);
    EXPECT_EQ(dlg.bgColorCanvas->Parent(), static_cast<Control *>(dlg.GroupBox3));
    EXPECT_EQ(dlg.GroupBox3->PanelIndex(), 0);
}

TEST_F(SettingsTest, RowLookUpByText)
{
    documentPrefs &dlg = documentPrefs::get();
    EXPECT_EQ(documentPrefs::getIndexNumber(*dlg.PopupLineSpacing, QStringLiteral("1.5")), 1);
    // A text that matches no row gives -1 and not a nearby row, so a caller has to deal with that
    // before using the result as a row.
    EXPECT_EQ(documentPrefs::getIndexNumber(*dlg.PopupLineSpacing, QStringLiteral("4")), -1);
    // 54 / 72 = 0.75, and back again 1.25 * 72 = 90.
    EXPECT_EQ(documentPrefs::pixelsToInches(54), 0.75);
    EXPECT_EQ(documentPrefs::InchesToPixels(1.25), 90);
}

TEST_F(SettingsTest, NumberFieldsFilterTheirKeys)
{
    documentPrefs &dlg = documentPrefs::get();
    struct Case {
        QChar key;
        bool marginTakes;
        bool autoResizeTakes;
    };
    // The filters differ in two characters. A margin may have a fraction but no sign, so it takes
    // the point and refuses the minus; the amount is a whole number that may be negative, so it
    // does the reverse. The comma is refused by both in this test's locale.
    const Case cases[] = {
        {QLatin1Char('0'), true, true},  {QLatin1Char('9'), true, true},  {QLatin1Char('.'), true, false},
        {QLatin1Char('-'), false, true}, {QLatin1Char('a'), false, false}, {QLatin1Char(' '), false, false},
        {QLatin1Char(','), false, false}, {QChar(8), true, true},         {QChar(9), true, true},
        {QChar(28), false, false},       {QChar(31), false, false},       {QChar(127), false, false},
        {QChar(0x00bd), false, false},   // a character outside the ASCII digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key.unicode()));
        // A handler returns true to consume the key.
        EXPECT_EQ(dlg.MarginEdit_KeyDown(0, QString(c.key)), !c.marginTakes);
        EXPECT_EQ(dlg.AutoResizeEdit_KeyDown(QString(c.key)), !c.autoResizeTakes);
    }
    // Return, Enter and Escape go on to the dialog's buttons.
    for (QChar key : {QChar(13), QChar(3), QChar(27)}) {
        EXPECT_FALSE(dlg.MarginEdit_KeyDown(0, QString(key)));
        EXPECT_FALSE(dlg.AutoResizeEdit_KeyDown(QString(key)));
    }
    // Command shortcuts (paste, undo, select all) are not typing: they go through.
    Keyboard::setTestModifiers(Keyboard::Command);
    EXPECT_FALSE(dlg.MarginEdit_KeyDown(0, QStringLiteral("v")));
    EXPECT_FALSE(dlg.AutoResizeEdit_KeyDown(QStringLiteral("z")));
    Keyboard::setTestModifiers(std::nullopt);
    // The same key without the modifier is consumed, which shows that it was the modifier and not
    // the letter that let it through.
    EXPECT_TRUE(dlg.MarginEdit_KeyDown(0, QStringLiteral("v")));
}

TEST_F(SettingsTest, TypingIntoTheNumberFieldsKeepsOnlyWhatTheFiltersLetThrough)
{
    gPrintMargins = {72, 72, 72, 72};
    documentPrefs &dlg = documentPrefs::get();
    EditField *left = dlg.MarginEdit[0];
    left->setText(QString());
    // The filter drops "x", the spaces, the minus and the comma, and what remains in order is 1,
    // point, 2, 5.
    type(left, QStringLiteral("1x -,.2 5"));
    EXPECT_EQ(left->Text(), "1.25");
    type(left, QStringLiteral("\b"));
    EXPECT_EQ(left->Text(), "1.2");
    // The filter looks at the key alone: "1..5" can be typed.
    left->setText(QString());
    type(left, QStringLiteral("1..5"));
    EXPECT_EQ(left->Text(), "1..5");

    dlg.AutoResizeEdit->setText(QString());
    // The point and the letter are dropped, both minus signs stay. Like the margin filter this one
    // does not look at the position, so the field can hold text that is not a number and Save has
    // to cope with it.
    type(dlg.AutoResizeEdit, QStringLiteral("-2.5a-"));
    EXPECT_EQ(dlg.AutoResizeEdit->Text(), "-25-");
}

// Margins are shown and typed in the measurement locale's units: inches for US measures,
// centimetres for every other locale (British too), the measurement setting (LC_MEASUREMENT)
// before the language; the numbers carry the locale's decimal sign, and a number typed with a
// point still reads. They are stored in points either way.
TEST_F(SettingsTest, MarginsAreInTheLocalesUnits)
{
    // The default locale and both environment variables belong to the whole process. They are
    // saved here and put back at the end, since other tests expect margins in inches.
    const QLocale before;
    const QByteArray measurementBefore = qgetenv("LC_MEASUREMENT");
    const QByteArray allBefore = qgetenv("LC_ALL");
    // LC_ALL takes precedence over LC_MEASUREMENT, so leaving it set would hide the values the
    // cases put there.
    qunsetenv("LC_ALL");
    struct Case {
        const char *locale;
        const char *measurement; // LC_MEASUREMENT, or none
        const char *shown;       // 72 points
        const char *sign;
        const char *typed;       // stored as 36 points
        const char *refused;
        const char *message;
    };
    // One inch is 2.54 cm, so 72 points show as 1 or 2.54, and half of that is stored as 36
    // points. The limit is the same length in both units: 10 inches are 25.4 cm, which is why 25.5
    // is refused. The sixth case shows that the two settings are separate: the German measurement
    // setting gives centimetres, while the US English locale keeps the decimal point.
    const Case cases[] = {
        {"en_US", "", "1", "\"", "0.5", "10.5", "Margins must be between 0 and 10 inches."},
        {"en_GB", "", "2.54", "cm", "1.27", "25.5", "Margins must be between 0 and 25.4 centimetres."},
        {"de_DE", "", "2,54", "cm", "1,27", "25,5", "Margins must be between 0 and 25.4 centimetres."},
        {"de_DE", "", "2,54", "cm", "1.27", "26", "Margins must be between 0 and 25.4 centimetres."},
        {"fr_FR", "", "2,54", "cm", "1,27", "26", "Margins must be between 0 and 25.4 centimetres."},
        {"en_US", "de_DE.UTF-8", "2.54", "cm", "1.27", "25.5", "Margins must be between 0 and 25.4 centimetres."},
        {"en_GB", "en_US.UTF-8", "1", "\"", "0.5", "10.5", "Margins must be between 0 and 10 inches."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.measurement + " " + c.typed);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // An empty entry means the variable is removed, so that the locale alone decides the unit.
        if (*c.measurement)
            qputenv("LC_MEASUREMENT", c.measurement);
        else
            qunsetenv("LC_MEASUREMENT");
        setTransfer({72, 72, 72, 72}, 1.2, 0, false, true, true);
        documentPrefs &dlg = documentPrefs::get();
        // Labels 4 to 7 are the unit signs, in the same order as the four margins.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dlg.MarginEdit[i]->Text(), c.shown) << "margin " << i;
            EXPECT_EQ(dlg.Label[4 + i]->Text(), c.sign);
        }
        // The names and the signs show whole, inside the margins' group.
        for (int i = 0; i < 8; ++i) {
            const StaticText &label = *dlg.Label[i];
            // Compares the label's width with the width its text needs in its own font, as a
            // longer sign such as "cm" could otherwise be cut off.
            EXPECT_GE(label.Width(), QFontMetrics(label.qtWidget()->font()).horizontalAdvance(label.Text()))
                << label.Text().toStdString();
            EXPECT_LE(label.Left() + label.Width(), dlg.MarginGroupBox->Left() + dlg.MarginGroupBox->Width());
        }
        // The refused value goes first, because a failed save leaves the dialog open and the valid
        // value can then be tried in the same one.
        dlg.MarginEdit[1]->setText(QString::fromLatin1(c.refused));
        {
            TestResponder responder;
            // Prepares the answer before Save is pressed, since the message is raised and answered
            // inside ButtonOK_Action.
            responder.press(QStringLiteral("OK"));
            dlg.ButtonOK_Action();
            EXPECT_EQ(responder.messages(), QStringList{c.message});
        }
        dlg.MarginEdit[1]->setText(QString::fromLatin1(c.typed));
        dlg.ButtonOK_Action();
        EXPECT_TRUE(gDialogReturn);
        // Only the right margin was edited. The other three were converted to the shown unit and
        // back and must still be exactly 72.
        EXPECT_EQ(gPrintMargins, (MarginClass{72, 36, 72, 72}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(before);
    // A null array means the variable was not set at all, so it is removed again and not set to an
    // empty string.
    if (measurementBefore.isNull())
        qunsetenv("LC_MEASUREMENT");
    else
        qputenv("LC_MEASUREMENT", measurementBefore);
    if (!allBefore.isNull())
        qputenv("LC_ALL", allBefore);
}

TEST_F(SettingsTest, SaveStoresTheControls)
{
    setTransfer({72, 72, 72, 72}, 1.2, 0, false, true, true);
    gReturnColor = Color(255, 255, 255);
    documentPrefs &dlg = documentPrefs::get();
    // The fields are left, right, top and bottom. Besides two plain numbers they hold an empty
    // text, which saves as 0, and a malformed one, of which the leading number is used.
    dlg.MarginEdit[0]->setText(QStringLiteral("0.5"));
    dlg.MarginEdit[1]->setText(QStringLiteral("1.3"));
    dlg.MarginEdit[2]->setText(QString());
    dlg.MarginEdit[3]->setText(QStringLiteral("1..5"));
    dlg.PopupLineSpacing->setListIndex(2);
    dlg.CheckAutoResize->setValue(true);
    dlg.AutoResizeEdit->setText(QStringLiteral("-2"));
    dlg.CheckSectionNewPage->setValue(true);
    dlg.CheckUseHeader->setValue(false);
    dlg.tempColor = Color(1, 2, 3);
    dlg.ButtonOK_Action();

    // The dialog is read after it has closed, so the DeferredDelete events must not be sent before
    // these checks.
    EXPECT_TRUE(gDialogReturn);
    EXPECT_TRUE(dlg.isClosed());
    EXPECT_EQ(gPrintMargins.left, 36);
    // 1.3 inches times 72. The comparison is exact, so a rounding error left by the conversion
    // would fail it.
    EXPECT_EQ(gPrintMargins.right, 93.6);
    EXPECT_EQ(gPrintMargins.top, 0);
    EXPECT_EQ(gPrintMargins.bottom, 72); // "1..5" reads as 1
    EXPECT_EQ(PrintGlobals::gTheLeading, 2.0);
    EXPECT_EQ(gAutoReduce, -2);
    EXPECT_TRUE(gNewPageForSection);
    EXPECT_FALSE(gUseHeader);
    EXPECT_TRUE(gUseFooter);
    EXPECT_EQ(gReturnColor, Color(1, 2, 3));
}

TEST_F(SettingsTest, ClearedAutoResizeSavesZeroAndRowOneSavesOnePointTwo)
{
    // 1.25 matches no row, so the popup opens on row 0, and saving without touching it stores that
    // row's value, 1.2. The amount of -2 makes the box open ticked.
    setTransfer({72, 72, 72, 72}, 1.25, -2, false, true, true);
    documentPrefs &dlg = documentPrefs::get();
    EXPECT_TRUE(dlg.CheckAutoResize->Value());
    // The tick decides, not the field: with the box cleared 0 is stored, although -2 was the
    // amount on opening.
    dlg.CheckAutoResize->setValue(false);
    dlg.ButtonOK_Action();
    EXPECT_EQ(gAutoReduce, 0);
    EXPECT_EQ(PrintGlobals::gTheLeading, 1.2);
}

TEST_F(SettingsTest, UnchangedMarginsComeBackExactly)
{
    // Several of these have no exact value in inches, such as 50 / 72 = 0.6944..., so they depend
    // on how many digits the field shows and how the number is converted back. 720 points are the
    // upper limit of 10 inches.
    for (double points : {50.0, 1.0, 7.0, 13.0, 71.0, 99.0, 100.0, 719.0, 720.0, 36.5}) {
        gPrintMargins = {points, points, points, points};
        documentPrefs &dlg = documentPrefs::get();
        dlg.ButtonOK_Action();
        EXPECT_EQ(gPrintMargins.left, points);
        EXPECT_EQ(gPrintMargins.bottom, points);
        // The document record cuts fractions off, so an error as small as 49.9999 for 50 would
        // cost a whole point here. Only 36.5 is meant to lose its half.
        EXPECT_EQ(PrintGlobals::docPrintFromPrintSettings().leftMargin, int(points));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsTest, SaveRefusesValuesOutOfRange)
{
    struct Case {
        QString margin;
        bool autoTicked;
        QString amount;
        QString message; // empty: saved
    };
    const QString marginMessage = QStringLiteral("Margins must be between 0 and 10 inches.");
    const QString amountMessage = QStringLiteral("The Auto-Resize amount must be between -100 and 100 points.");
    // The limits themselves are allowed: 10 inches, 0, 100 and -100 are saved, and the first
    // values beyond them are refused. The amount is checked only while its box is ticked, so 5000
    // does no harm with the box cleared.
    const Case cases[] = {
        {"10", true, "100", ""},
        {"0", true, "-100", ""},
        {"10.01", false, "0", marginMessage},
        {"-1", false, "0", marginMessage}, // pasted: the filter refuses "-" only when typed
        {"1", true, "101", amountMessage},
        {"1", true, "-101", amountMessage},
        {"1", false, "5000", ""}, // a cleared box stores 0 whatever the field holds
        {"1", true, "1e9", amountMessage}, // pasted: read as the number it is
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.margin + " " + c.amount).toStdString());
        setTransfer({72, 72, 72, 72}, 1.2, 0, false, true, true);
        documentPrefs &dlg = documentPrefs::get();
        dlg.MarginEdit[2]->setText(c.margin);
        dlg.CheckAutoResize->setValue(c.autoTicked);
        dlg.AutoResizeEdit->setText(c.amount);
        TestResponder responder;
        // An answer is prepared only where a message is expected; the cases that save check
        // instead that no message came up.
        if (!c.message.isEmpty())
            responder.press(QStringLiteral("OK"));
        dlg.ButtonOK_Action();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(responder.messages().isEmpty());
            EXPECT_TRUE(gDialogReturn);
            EXPECT_TRUE(dlg.isClosed());
        } else {
            EXPECT_EQ(responder.messages(), QStringList{c.message});
            EXPECT_FALSE(gDialogReturn);
            EXPECT_FALSE(dlg.isClosed()) << "the dialog stays open to be corrected";
            EXPECT_EQ(gPrintMargins.top, 72) << "nothing is stored";
            // The refused dialog is still open, and get() would hand the same one to the next
            // case, edited fields included. Cancelling it first lets the next case open a dialog
            // of its own.
            dlg.ButtonCancel_Action();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsTest, DontSaveLeavesEveryPropertyAsTheCallerSetIt)
{
    setTransfer({72, 54, 90, 36}, 1.5, -2, true, true, false);
    gReturnColor = Color(200, 100, 50);
    documentPrefs &dlg = documentPrefs::get();
    // Moves controls away from what the dialog opened with, so that anything stored in spite of
    // the cancel would change one of the values checked below. The colour is changed through
    // tempColor, where the dialog keeps its choice until Save.
    dlg.MarginEdit[0]->setText(QStringLiteral("3"));
    dlg.PopupLineSpacing->setListIndex(3);
    dlg.CheckAutoResize->setValue(false);
    dlg.CheckUseFooter->setValue(true);
    dlg.tempColor = Color(0, 0, 0);
    dlg.ButtonCancel_Action();
    EXPECT_FALSE(gDialogReturn);
    EXPECT_TRUE(dlg.isClosed());
    EXPECT_EQ(gPrintMargins, (MarginClass{72, 54, 90, 36}));
    EXPECT_EQ(PrintGlobals::gTheLeading, 1.5);
    EXPECT_EQ(gAutoReduce, -2);
    EXPECT_TRUE(gNewPageForSection);
    EXPECT_TRUE(gUseHeader);
    EXPECT_FALSE(gUseFooter);
    EXPECT_EQ(gReturnColor, Color(200, 100, 50));
}

TEST_F(SettingsTest, ReturnAndEscapeInAMarginFieldPressSaveAndDontSave)
{
    for (bool save : {true, false}) {
        documentPrefs &dlg = documentPrefs::get();
        dlg.Show(); // the buttons answer the keys only on a window that is shown
        // The key goes to the margin field and not to a button. It works only because the field's
        // filter lets Return and Escape pass; if the filter consumed them, the dialog would stay
        // open.
        QKeyEvent press(QEvent::KeyPress, save ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier,
                        save ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        QApplication::sendEvent(dlg.MarginEdit[0]->qtWidget(), &press);
        EXPECT_TRUE(dlg.isClosed());
        EXPECT_EQ(gDialogReturn, save);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Ctrl+Tab typed in a field shows the next tab, Ctrl+Shift+Tab the one before, round; the field
// keeps its text.
TEST_F(SettingsTest, CtrlTabSwitchesTheTabs)
{
    documentPrefs &dlg = documentPrefs::get();
    dlg.Show();
    ASSERT_EQ(dlg.TabPanel1->PanelCount(), 2);
    dlg.TabPanel1->setValue(0);
    // Remembers the text, since the Tab keys sent below must not add anything to the field.
    const QString margin = dlg.MarginEdit[0]->Text();
    auto ctrlTab = [&dlg](bool shift) {
        // The modifiers are set twice because they are read in two places: Keyboard reports the
        // test state, while the Qt event carries its own. With Shift held Qt names the key
        // Backtab, so the event has to use that code.
        Keyboard::setTestModifiers(Keyboard::Command | (shift ? Keyboard::Shift : 0));
        QKeyEvent press(QEvent::KeyPress, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                        Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier), QStringLiteral("\t"));
        QApplication::sendEvent(dlg.MarginEdit[0]->qtWidget(), &press);
        Keyboard::setTestModifiers(std::nullopt);
    };
    // With two pages, forwards goes 0, 1, 0, and backwards from 0 goes round to 1.
    ctrlTab(false);
    EXPECT_EQ(dlg.TabPanel1->Value(), 1);
    ctrlTab(false);
    EXPECT_EQ(dlg.TabPanel1->Value(), 0);
    ctrlTab(true);
    EXPECT_EQ(dlg.TabPanel1->Value(), 1);
    EXPECT_EQ(dlg.MarginEdit[0]->Text(), margin);
    dlg.ButtonCancel_Action();
}

TEST_F(SettingsTest, HelpAreaShowsEachControlsSentenceWhileThePointerIsOverIt)
{
    documentPrefs &dlg = documentPrefs::get();
    struct Case {
        Control *control;
        QString sentence;
    };
    const Case cases[] = {
        {dlg.TabPanel1, "The tab panel allows you to choose between several sets of Preferences. Click the tab "
                        "name to switch between sets."},
        {dlg.ButtonOK, "Save all changes made within this dialog."},
        {dlg.ButtonCancel, "Don't save any changes made within this dialog."},
        {dlg.printGroupBox, "Set options for the header used when printing."},
        {dlg.MarginGroupBox, "Define the top, left, right, and bottom margins used for printing your document."},
        {dlg.CheckAutoResize, "This will resize ALL text at print time (i.e. with -2 as the value, 14 point text "
                              "would print as 12). Useful for editing text at a larger size. Note:  does not "
                              "affect headers and footers."},
        {dlg.CheckSectionNewPage, "Enable this to ensure all Sections start on a fresh page."},
        {dlg.EditHeadFootButton, "Brings up the Edit Header/Footer dialog box so you can customize your settings."},
        {dlg.PopupLineSpacing, "Sets the line spacing (leading) for the entire document (i.e. 2 = double space)."},
        {dlg.hotHelp, "Point at items to learn about what they do."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->Name().toStdString());
        // A text that no control supplies, so a control whose event changes nothing cannot pass on
        // the sentence of the one before it.
        dlg.helpText = QStringLiteral("something else");
        // The events go straight to the widget, so the test needs neither a shown window nor the
        // real pointer.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c.control->qtWidget(), &enter);
        EXPECT_EQ(dlg.helpText, c.sentence);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.control->qtWidget(), &leave);
        EXPECT_EQ(dlg.helpText, QString()) << "leaving blanks the area, never back to the default";
    }
    // Controls without a sentence change nothing.
    for (Control *c : std::initializer_list<Control *>{dlg.MarginEdit[0], dlg.CheckUseHeader, dlg.CheckUseFooter,
                                                      dlg.bgColorCanvas, dlg.Label[0], dlg.GroupBox1}) {
        dlg.helpText = QStringLiteral("kept");
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c->qtWidget(), &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c->qtWidget(), &leave);
        EXPECT_EQ(dlg.helpText, "kept") << c->Name().toStdString();
    }
}

TEST_F(SettingsTest, HelpAreaDrawsTheSentenceWrappedInTheSmallSystemFont)
{
    documentPrefs &dlg = documentPrefs::get();
    dlg.CheckAutoResize_MouseEnter();
    RecordingGraphics g(dlg.hotHelp->Width(), dlg.hotHelp->Height());
    dlg.hotHelp->drawInto(g);
    const QList<RecordingGraphics::Call> strings = g.callsNamed(QStringLiteral("DrawString"));
    // The whole sentence goes out in a single call, so the wrapping is left to DrawString and no
    // lines are cut by hand.
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings[0].text, dlg.helpText);
    EXPECT_EQ(strings[0].args, (QList<double>{5, 16, 351, 0}));
    EXPECT_EQ(strings[0].font, "SmallSystem");
    EXPECT_EQ(strings[0].size, 0);
    EXPECT_EQ(strings[0].color, Color(0, 0, 0));

    dlg.CheckAutoResize_MouseExit();
    // A second recorder, as the first still holds the calls from the earlier drawing. With an
    // empty help text no string may be drawn at all.
    RecordingGraphics blank(dlg.hotHelp->Width(), dlg.hotHelp->Height());
    dlg.hotHelp->drawInto(blank);
    EXPECT_TRUE(blank.callsNamed(QStringLiteral("DrawString")).isEmpty());
}

TEST_F(SettingsTest, SwatchPicksTheBackgroundColour)
{
    gReturnColor = Color(255, 250, 240);
    documentPrefs &dlg = documentPrefs::get();
    {
        // Cancelling the picker keeps the colour the dialog opened with, here the one taken from
        // gReturnColor. The picker belongs to the release of the mouse, and the press only has to
        // be accepted.
        TestResponder responder;
        responder.cancel();
        EXPECT_TRUE(dlg.bgColorCanvas_MouseDown(5, 5));
        dlg.bgColorCanvas_MouseUp(-40, 90); // released outside: still opens the picker
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].prompt, "Select a new text background color");
        EXPECT_EQ(dlg.tempColor, Color(255, 250, 240));
    }
    {
        // A new responder, so the choice of a colour does not mix with the cancel above.
        TestResponder responder;
        responder.chooseColor(Color(10, 20, 200));
        dlg.bgColorCanvas_MouseUp(5, 5);
        EXPECT_EQ(dlg.tempColor, Color(10, 20, 200));
    }
    RecordingGraphics g(48, 48);
    dlg.bgColorCanvas->drawInto(g);
    QStringList shapes;
    for (const RecordingGraphics::Call &c : g.calls()) {
        if (c.name != "FillRect") // the erase before the paint
            shapes << c.toString();
    }
    // The fill is the chosen colour, 10, 20, 200 written as #0A14C8. The order matters, as each
    // shape covers the one before: fill, a black and a white sample text, then the border. The
    // border is one less in width and height, so its line stays inside the 48 by 48 area.
    EXPECT_EQ(shapes, (QStringList{"FillRoundRect 0 0 48 48 10 10 #0A14C8", "DrawString 10 20 0 0 \"text\" #000000",
                                   "DrawString 10 40 0 0 \"text\" #FFFFFF", "DrawRoundRect 0 0 47 47 10 10 #000000"}));
    // The choice stays in tempColor until Save copies it to gReturnColor.
    dlg.ButtonOK_Action();
    EXPECT_EQ(gReturnColor, Color(10, 20, 200));
}

TEST_F(SettingsTest, EveryHelpSentenceShowsWhole)
{
    documentPrefs &dlg = documentPrefs::get();
    // The lambda paints through the dialog it captured by reference, so the dialog has to stay
    // open for the whole call.
    expectEverySentenceWithinTheHelpArea(dlg, dlg.helpText, *dlg.hotHelp, [&](Graphics &g) { dlg.hotHelp_Paint(g); });
}

// The pages of Document Settings turn with the keys every tabbed window has.
TEST_F(SettingsTest, TheKeysOfTabbedWindowsTurnThePages)
{
    documentPrefs &dlg = documentPrefs::get();
    dlg.Show();
    // The test goes on only once the window is really active. Activation is granted by the window
    // system and may come later than this call, hence the wait and the ASSERT.
    dlg.Activate();
    ASSERT_TRUE(waitUntilActive(dlg.qtWidget()));
    expectTheTabKeysTurnThePages(*dlg.TabPanel1);
    // Closes the dialog and deletes it at once, so it does not stay active into the next test.
    dlg.ButtonCancel_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
