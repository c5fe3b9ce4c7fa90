// Going to the background adds an RTF form of the last styled copy to the clipboard, beside the
// forms the copy put there; a clipboard that holds no copy of ours is left alone.

#include "AppShellTestSupport.h"

#include "src/appshell/AppGlobals.h"
#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/AppState.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"

#include "platform/core/Color.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/Menus.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>
#include <QApplication>
#include <QTest>

using namespace GlobalsModule;

namespace {

StyleRun styledRun(const QString &text, const QString &font, int size, bool b, bool i, bool u, Color colour)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = b;
    r.Italic = i;
    r.Underline = u;
    r.TextColor = colour;
    return r;
}

// The application goes to the background as the desktop reports it (another program's window
// activated), and comes back.
void switchAway()
{
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
}

void switchBack() { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }

StyledText parseRtf(const QByteArray &rtf)
{
    RtfParser parser;
    RtfInput input(rtf);
    RtfStyledTarget target;
    parser.Parse(input, target);
    return target.styledText();
}

// The text area holds the keyboard focus, so Edit > Copy goes to it.
void focus(docWindow &doc)
{
    QApplication::setActiveWindow(doc.qtWidget());
    doc.wpText->SetFocus();
}

void type(EditField &field, const QString &text)
{
    QWidget *target = keyTarget(field);
    target->setFocus();
    QTest::keyClicks(target, text);
}

// A new document after a launch, its first section shown; null when none opened.
docWindow *newDocumentShown(App &application)
{
    Menus::choose("FileNew");
    docWindow *doc = application.returnFrontDoc();
    if (doc)
        doc->topicsList->setListIndex(0);
    return doc;
}

} // namespace

TEST_F(AppShellTest, DeactivationPutsTheStyledCopyOnTheClipboardAsRTF)
{
    launch();
    closeEveryWindowUnsaved();
    InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Helvetica")});
    StyledText copy;
    copy.AppendStyleRun(styledRun(QStringLiteral("Plain \u201Cquoted\u201D "), "Times", 12, false, false, false, Color(0, 0, 0)));
    copy.AppendStyleRun(styledRun(QStringLiteral("bold red"), "Helvetica", 18, true, false, false, Color(255, 0, 0)));
    copy.AppendStyleRun(styledRun(QStringLiteral(" caf\u00E9\r\u0416"), "Times", 10, false, true, true, Color(0, 0, 255)));
    gRTFClipboard = true;
    gLastCopyStyle = copy;
    gLastCopyText = copy.Text();
    Clipboard().setStyledText(copy); // as the copy put it
    application->Event_Deactivate();

    EXPECT_FALSE(gLastCopyStyle.has_value()) << "the same copy is not handed over twice";
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(mime->text(), copy.Text());
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    for (const char c : rtf)
        ASSERT_GE(c, 0) << "the RTF is ASCII";

    const StyledText back = parseRtf(rtf);
    InstalledFonts::setTestFonts(std::nullopt);
    ASSERT_EQ(back.StyleRunCount(), copy.StyleRunCount());
    for (int i = 0; i < copy.StyleRunCount(); ++i) {
        const StyleRun &a = copy.StyleRun(i), &b = back.StyleRun(i);
        EXPECT_EQ(b.Text, a.Text) << i;
        EXPECT_EQ(b.Font, a.Font) << i;
        EXPECT_EQ(b.Size, a.Size) << i;
        EXPECT_EQ(b.Bold, a.Bold) << i;
        EXPECT_EQ(b.Italic, a.Italic) << i;
        EXPECT_EQ(b.Underline, a.Underline) << i;
        EXPECT_EQ(b.TextColor, a.TextColor) << i;
    }

    // Without the setting nothing is handed over and the copy stays pending.
    Clipboard().Clear();
    gRTFClipboard = false;
    gLastCopyStyle = copy;
    application->Event_Deactivate();
    EXPECT_TRUE(gLastCopyStyle.has_value());
    gRTFClipboard = true;
    gLastCopyStyle.reset();
    application->Event_Activate();
}

// Edit > Copy in the text area, then a switch to another program: the clipboard keeps the copied
// text and its styled forms and gains the RTF form; without the setting it gains none.
TEST_F(AppShellTest, EditCopyInTheTextAreaSurvivesASwitchAwayWithItsRtf)
{
    launch();
    closeEveryWindowUnsaved();
    docWindow *doc = newDocumentShown(*application);
    ASSERT_TRUE(doc);
    type(*doc->wpText, "Call me ");
    doc->Button[1]->onAction(); // bold on for what is typed next
    type(*doc->wpText, "Alma");
    ASSERT_EQ(doc->wpText->Text(), "Call me Alma");

    for (const bool rtfSetting : {true, false}) {
        SCOPED_TRACE(rtfSetting ? "gRTFClipboard set" : "gRTFClipboard off");
        gRTFClipboard = rtfSetting;
        switchBack();
        Clipboard().Clear();
        focus(*doc);
        doc->wpText->setSelStart(5);
        doc->wpText->setSelLength(7);
        ASSERT_EQ(doc->Focus(), doc->wpText);
        EXPECT_TRUE(Menus::choose("EditCopy"));
        ASSERT_EQ(Clipboard().Text(), "me Alma");

        switchAway();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->text(), "me Alma");
        EXPECT_TRUE(Clipboard().RawDataAvailable("styl")) << "the copy's own forms stay";
        EXPECT_EQ(Clipboard().StyledText().Text(), "me Alma");
        if (!rtfSetting) {
            EXPECT_FALSE(mime->hasFormat("text/rtf"));
            continue;
        }
        ASSERT_TRUE(mime->hasFormat("text/rtf"));
        const StyledText back = parseRtf(mime->data("text/rtf"));
        EXPECT_EQ(back.Text(), "me Alma");
        bool boldAlma = false;
        for (int i = 0; i < back.StyleRunCount(); ++i)
            boldAlma |= back.StyleRun(i).Text == "Alma" && back.StyleRun(i).Bold;
        EXPECT_TRUE(boldAlma) << "the RTF keeps the bold run";
        EXPECT_FALSE(gLastCopyStyle.has_value());
    }
    gRTFClipboard = true;
    switchBack();
}

// What another program put on the clipboard survives switching away, from the first switch on
// and after a copy of ours that the clipboard no longer holds.
TEST_F(AppShellTest, ASwitchAwayLeavesAClipboardWithoutOurCopyAlone)
{
    launch();
    closeEveryWindowUnsaved();
    docWindow *doc = newDocumentShown(*application);
    ASSERT_TRUE(doc);
    type(*doc->wpText, "Ours");

    struct Case {
        const char *name;
        bool copyFirst;
    };
    for (const Case &c : {Case{"no copy since launch", false}, Case{"a copy of ours replaced since", true}}) {
        SCOPED_TRACE(c.name);
        switchBack();
        if (c.copyFirst) {
            focus(*doc);
            doc->wpText->setSelStart(0);
            doc->wpText->setSelLength(4);
            ASSERT_TRUE(Menus::choose("EditCopy"));
            ASSERT_EQ(Clipboard().Text(), "Ours");
        }
        QGuiApplication::clipboard()->setText("another program's text");
        switchAway();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->text(), "another program's text");
        EXPECT_FALSE(mime->hasFormat("text/rtf"));
    }
    switchBack();
}
