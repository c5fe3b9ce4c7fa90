// Going to the background hands the last styled copy to the clipboard as RTF beside its text.

#include "AppShellTestSupport.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/GlobalsModule.h"

#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>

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

} // namespace

TEST_F(AppShellTest, DeactivationPutsTheStyledCopyOnTheClipboardAsRTF)
{
    launch();
    closeEverything();
    InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Helvetica")});
    StyledText copy;
    copy.AppendStyleRun(styledRun(QStringLiteral("Plain \u201Cquoted\u201D "), "Times", 12, false, false, false, Color(0, 0, 0)));
    copy.AppendStyleRun(styledRun(QStringLiteral("bold red"), "Helvetica", 18, true, false, false, Color(255, 0, 0)));
    copy.AppendStyleRun(styledRun(QStringLiteral(" caf\u00E9\r\u0416"), "Times", 10, false, true, true, Color(0, 0, 255)));
    gRTFClipboard = true;
    gLastCopyStyle = copy;
    gLastCopyText = copy.Text();
    application->Event_Deactivate();

    EXPECT_FALSE(gLastCopyStyle.has_value()) << "the same copy is not handed over twice";
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(mime->text(), copy.Text());
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    for (const char c : rtf)
        ASSERT_GE(c, 0) << "the RTF is ASCII";

    RtfParser parser;
    RtfInput input(rtf);
    RtfStyledTarget target;
    parser.Parse(input, target);
    const StyledText back = target.styledText();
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
