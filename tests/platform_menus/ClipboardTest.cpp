/*
 * Puts text, styled text and typed raw data on the system clipboard through one Clipboard object
 * and reads them back through a fresh one or through Qt's own QMimeData. A write is committed by
 * Close() or when the writing object goes out of scope, which is why the writers sit in inner
 * blocks. The last test leaves the clipboard alone and checks how DataTypes maps type names to
 * MIME types and back.
 */
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/clipboard/DataTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

StyleRun run(const QString &text, const QString &font, int size, bool bold, Color colour)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.TextColor = colour;
    return r;
}

} // namespace

TEST(ClipboardTest, StyledTextReadsBackTheSameRuns)
{
    StyledText styled;
    // The "\r" belongs to the first run, which is 12 characters long, so the second run starts at
    // offset 12 of the joined text.
    styled.AppendStyleRun(run("Chapter One\r", "Helvetica", 18, true, Color(0, 0, 0)));
    styled.AppendStyleRun(run("It was a dark night.", "Times", 12, false, Color(200, 10, 10)));
    {
        Clipboard c;
        c.setStyledText(styled);
    } // committed as the object goes
    Clipboard c;
    EXPECT_TRUE(c.StyledTextAvailable());
    EXPECT_EQ(c.Text(), "Chapter One\rIt was a dark night.");
    const StyledText back = c.StyledText();
    // An ASSERT, since the loop below indexes runs 0 and 1 and must not start with fewer.
    ASSERT_EQ(back.StyleRunCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.StyleRun(i).Text, styled.StyleRun(i).Text);
        EXPECT_EQ(back.StyleRun(i).Font, styled.StyleRun(i).Font);
        EXPECT_EQ(back.StyleRun(i).Size, styled.StyleRun(i).Size);
        EXPECT_EQ(back.StyleRun(i).Bold, styled.StyleRun(i).Bold);
        EXPECT_EQ(back.StyleRun(i).TextColor, styled.StyleRun(i).TextColor);
        EXPECT_EQ(back.StyleRunRange(i), styled.StyleRunRange(i));
    }
}

TEST(ClipboardTest, PlainTextGivesOneUnstyledRun)
{
    {
        Clipboard c;
        c.setText("just text");
        c.Close();
    }
    Clipboard c;
    EXPECT_TRUE(c.TextAvailable());
    EXPECT_FALSE(c.StyledTextAvailable());
    EXPECT_FALSE(c.RawDataAvailable("styl"));
    // With no "styl" data there, the single run has to be built from the plain text.
    const StyledText st = c.StyledText();
    ASSERT_EQ(st.StyleRunCount(), 1);
    EXPECT_EQ(st.StyleRun(0).Text, "just text");
}

TEST(ClipboardTest, RawDataByTypeTravelsOnItsMimeType)
{
    {
        Clipboard c;
        c.setText("plain");
        c.AddRawData("{\\rtf1 x}", "RTF ");
        c.AddRawData("payload", "SCTN");
        c.Close();
    }
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data("text/rtf"), "{\\rtf1 x}");
    EXPECT_EQ(m->data("application/rtf"), "{\\rtf1 x}");
    EXPECT_EQ(m->data("application/x-orvella-SCTN"), "payload");

    Clipboard c;
    EXPECT_EQ(c.Text(), "plain");
    EXPECT_EQ(c.RawData("RTF "), "{\\rtf1 x}");
    EXPECT_TRUE(c.RawDataAvailable("SCTN"));
    // Type names are matched with their letter case: "SCTN" is there, "sctn" is not.
    EXPECT_FALSE(c.RawDataAvailable("sctn"));
    EXPECT_FALSE(c.RawDataAvailable("ustl"));

    // RTF put by another program as text/rtf only.
    auto *foreign = new QMimeData;
    foreign->setData("text/rtf", "{\\rtf1 y}");
    // QClipboard takes ownership of the QMimeData, so it comes from new and is not deleted here.
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_EQ(Clipboard().RawData("RTF "), "{\\rtf1 y}");
    EXPECT_FALSE(Clipboard().TextAvailable());
}

TEST(ClipboardTest, TypeNamesMapBothWays)
{
    struct Case {
        const char *type;
        const char *mime;
    } cases[] = {
        {"TEXT", "text/plain"},
        {"RTF ", "text/rtf"},
        {"styl", "application/x-orvella-styl"},
        {"dragSection", "application/x-orvella-dragSection"},
        {"ab c", "application/x-orvella-ab%20c"},
    };
    for (const auto &c : cases) {
        // A type can have several MIME types, as "RTF " does above; the first is the one compared.
        // The space in "ab c" becomes %20 and is decoded on the way back.
        EXPECT_EQ(DataTypes::mimeTypesFor(c.type).first(), c.mime) << c.type;
        EXPECT_EQ(DataTypes::macTypeFor(c.mime), c.type) << c.mime;
    }
    EXPECT_EQ(DataTypes::macTypeFor("image/png"), "");
}
