// Styled text on the clipboard keeps every font and run for this program, and says what the
// classic scrap for other programs loses.

#include "platform/text/StyleScrap.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Two runs whose fonts are both outside the classic table, which is what makes them show up as
// losses.
StyledText sample()
{
    StyledText st;
    StyleRun a;
    a.Font = QStringLiteral("Palatino Linotype");
    a.Size = 15;
    a.Italic = true;
    a.Text = QStringLiteral("Palatino ");
    st.AppendStyleRun(a);
    StyleRun b;
    b.Font = QStringLiteral("Family 149");
    b.TextColor = Color(9, 8, 7);
    b.Text = QStringLiteral("and more");
    st.AppendStyleRun(b);
    return st;
}

} // namespace

TEST(ClipboardStyledTextTest, StyledTextComesBackWholeAndTheLossesForOtherProgramsAreTold)
{
    StyleScrap::Losses losses;
    {
        Clipboard c;
        c.setStyledText(sample(), &losses);
        c.Close();
    }
    EXPECT_EQ(losses.unnamedFonts, (QStringList{QStringLiteral("Palatino Linotype"), QStringLiteral("Family 149")}));
    // A new object, so the text is read from the clipboard and not from the one that set it.
    Clipboard c;
    EXPECT_TRUE(c.StyledTextAvailable());
    EXPECT_EQ(c.StyledText(), sample());
    EXPECT_TRUE(c.RawDataAvailable(QStringLiteral("styl")));
}

TEST(ClipboardStyledTextTest, OwnDataThatNoLongerMatchesTheTextIsNotUsed)
{
    {
        Clipboard c;
        c.setStyledText(sample());
        c.Close();
    }
    // Another program replaced the text but left the other types in place.
    auto *mime = new QMimeData;
    const QMimeData *current = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(current);
    // Copied into a new object first, because the clipboard owns current and drops it once
    // setMimeData installs mime, which it then owns.
    for (const QString &format : current->formats())
        mime->setData(format, current->data(format));
    // Must follow the loop, which would otherwise put the old plain text back over it.
    mime->setText(QStringLiteral("Other text"));
    QGuiApplication::clipboard()->setMimeData(mime);

    Clipboard c;
    // The styled data still holds the sample's text; as it differs from the plain text, the plain
    // text wins.
    EXPECT_EQ(c.StyledText().Text(), "Other text");
}

namespace {

class PasteWindow : public Window {
public:
    PasteWindow()
    {
        applyLayout({.Title = "Paste", .Width = 400, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = 380, .Height = 200});
        open();
        Show();
    }
    EditField *field = nullptr;
};

} // namespace

TEST(ClipboardStyledTextTest, CopyAndPasteBetweenFieldsKeepFontsOutsideTheClassicTable)
{
    PasteWindow from;
    from.field->setStyledText(sample());
    from.field->setSelStart(0);
    // Copy and SelStyledText work on the selection, so the whole text is selected first.
    from.field->setSelLength(from.field->Text().size());
    const StyledText copied = from.field->SelStyledText();
    from.field->Copy();
    EXPECT_TRUE(Clipboard().RawDataAvailable(Clipboard::kStyledTextType));

    PasteWindow to;
    to.field->Paste();
    // Selected again so that SelStyledText covers all the pasted text, whatever Paste left
    // selected.
    to.field->setSelStart(0);
    to.field->setSelLength(to.field->Text().size());
    EXPECT_EQ(to.field->SelStyledText(), copied);
    // Runs count from zero, so this is the second one.
    EXPECT_EQ(to.field->StyledText().StyleRun(1).Font, "Family 149");
}
