/*
 * Imports styles from three kinds of document and checks what becomes of the styles already there.
 * A document in the current format replaces the stylesheet and its default style, while
 * virtual-volume and classic documents add their styles and rename those whose names are taken.
 * Most tests go through the palette's import command with the file dialog answered by a responder;
 * volumes are written on the spot, and the other two kinds come from fixtures. Files that cannot
 * be imported must leave the stylesheet as it was.
 */
#include "tests/stylesheets/StyleTestSupport.h"

#include "src/legacy_import/VVStylesheets.h"
#include "src/shared/AppState.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"

#include <QFile>

using namespace GlobalsModule;

class StyleImportTest : public StyleTest {
protected:
    // Imports file through the palette's command, answering its file dialog.
    QStringList importThroughPalette(const QString &file, bool expectMessage = false)
    {
        styleDialog &palette = styleDialog::get();
        TestResponder responder;
        // Queued before the command runs, since the file dialog is answered inside it. That dialog
        // counts as the first entry of the returned messages, so an import that says nothing gives
        // a list of size 1.
        responder.choosePath(file);
        if (expectMessage)
            responder.press("OK");
        palette.ContextualMenu1_Action("Import Styles...");
        EXPECT_FALSE(gDontHideStyle);
        return responder.messages();
    }

    // A virtual-volume document whose style folder holds these name and record pairs.
    QString volumeWithStyles(const QList<QPair<QByteArray, QByteArray>> &styles, const QString &name)
    {
        FolderItem file = GetFolderItem(path(name));
        std::shared_ptr<VirtualVolume> volume = file.CreateVirtualVolume();
        EXPECT_TRUE(volume);
        FolderItem folder = volume->Root().Child("stylefolder");
        folder.CreateAsFolder();
        int n = 0;
        // Each style becomes one file: a length byte and the name, then a length byte and the
        // record. "Aside" is written as 5 and its 5 bytes, "Courier\t9" as 9 and its 9 bytes. With
        // a single byte for the length, neither part may exceed 255 bytes.
        for (const auto &[styleName, record] : styles) {
            // The files are named 1, 2 and so on, in the order of the list.
            std::shared_ptr<BinaryStream> out = folder.Child(QString::number(++n)).CreateBinaryFile();
            out->WriteUInt8(quint8(styleName.size()));
            out->Write(styleName);
            out->WriteUInt8(quint8(record.size()));
            out->Write(record);
            out->Close();
        }
        EXPECT_EQ(volume->Save(), "");
        return path(name);
    }
};

TEST_F(StyleImportTest, CurrentFormatDocumentReplacesTheStylesheet)
{
    setStyles({style("Zeta", 4), style("Old")});
    doc->defaultStyle = QStringLiteral("Old");
    // Opens the palette beforehand, so that the last check covers a list already on screen.
    Stylesheets::toggleStylePalette(*doc);
    const QString file = QStringLiteral(ORVELLA_FIXTURES) + "/storage/styles-b-a-1.3.ovx";
    EXPECT_EQ(importThroughPalette(file).size(), 1); // the file dialog only
    // Neither "Zeta" nor "Old" is left, so the import replaces. "A" and "a" both stay, as names
    // that differ in case alone are not merged here.
    EXPECT_EQ(styleNames(), (QStringList{"A", "a", "B"}));
    EXPECT_EQ(doc->defaultStyle, "B");
    EXPECT_EQ(doc->theStylesheet[3].textColor, RGB(128, 0, 0));
    EXPECT_EQ(doc->theStylesheet[3].fkey, 2);
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_EQ(rowNames(*styleDialog::openInstance()), (QStringList{"A", "a", "B"}));
}

TEST_F(StyleImportTest, UnreadableDocumentsBeepAndChangeNothing)
{
    setStyles({style("Body")});
    QFile bad(path("broken.ovx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document");
    bad.close();
    // Entry 0 is the file dialog and entry 1 the message that follows it.
    EXPECT_EQ(importThroughPalette(path("broken.ovx"), true).value(1), "Couldn't import stylesheets.");
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(styleNames(), QStringList{"Body"});
    EXPECT_FALSE(doc->textHasChanged());

    // A plain file has no resource fork: nothing happens, and nothing is said.
    QFile plain(path("notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("text");
    plain.close();
    EXPECT_EQ(importThroughPalette(path("notes.txt")).size(), 1);
    EXPECT_EQ(styleNames(), QStringList{"Body"});
}

TEST_F(StyleImportTest, VirtualVolumeStylesAreAddedWithUniqueNames)
{
    setStyles({style("Body", 1)});
    // The first record has nine fields: font, size, red, green, blue, three flags and the key. The
    // second stops after the size, which tests the values for absent fields: its key is read as 0,
    // not as the -1 of a style without one.
    const QString file = volumeWithStyles({{"Body", "Times\t14\t0\t0\t255\tT\tF\tF\t3"}, {"Aside", "Courier\t9"}},
                                          "styles.OV");
    importThroughPalette(file);
    EXPECT_EQ(styleNames(), (QStringList{"Aside", "Body", "Body 1"}));
    EXPECT_EQ(doc->theStylesheet[2].textFont, "Geneva"); // the existing Body keeps its values
    EXPECT_EQ(doc->theStylesheet[3].textFont, "Times");
    EXPECT_EQ(doc->theStylesheet[3].textColor, RGB(0, 0, 255));
    EXPECT_EQ(doc->theStylesheet[3].fkey, 3);
    EXPECT_EQ(doc->theStylesheet[1].fkey, 0);
    EXPECT_TRUE(doc->textHasChanged());

    const QString empty = volumeWithStyles({}, "empty.ov");
    FolderItem item = GetFolderItem(empty);
    // Called directly to get at the returned text, which is empty of any dialog handling.
    EXPECT_EQ(fileModule::importStylesheets(*doc, item), "Sorry, there are no styles defined in this document.");
    FolderItem missing = GetFolderItem(path("missing.ov"));
    // Compared up to the bracket; what follows it is left open.
    EXPECT_TRUE(fileModule::importStylesheets(*doc, missing).startsWith("Error: Couldn't open VV file. ("));
}

TEST_F(StyleImportTest, ClassicDocumentStylesComeFromItsStyleResources)
{
    styleClass body = style("Body", 4, "Geneva", 14);
    setStyles({body, style("Zed")});
    doc->defaultStyle = QStringLiteral("Zed");
    importThroughPalette(QStringLiteral(ORVELLA_FIXTURES) + "/stylesheets/classic-styles-with-a-taken-name");
    EXPECT_EQ(styleNames(), (QStringList{"Body", "Body 1", "Red", "Short", "Zed"}));
    EXPECT_EQ(doc->theStylesheet[1], body); // untouched
    // The imported style whose name was taken. It differs from the existing "Body" in font, so the
    // two cannot be mistaken for each other.
    const styleClass &copy = doc->theStylesheet[2];
    EXPECT_EQ(copy.textFont, "Courier");
    EXPECT_EQ(copy.textColor, RGB(0, 128, 0));
    EXPECT_TRUE(copy.italic);
    EXPECT_EQ(copy.fkey, -1);
    const styleClass &red = doc->theStylesheet[3];
    EXPECT_EQ(red.textFont, "Geneva");
    EXPECT_EQ(red.textSize, 12);
    EXPECT_EQ(red.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(red.bold && red.underline && !red.italic);
    EXPECT_EQ(red.fkey, 2);
    EXPECT_EQ(doc->theStylesheet[4].fkey, 0); // three fields only
    // Unlike the current-format import above, this one leaves the default style alone.
    EXPECT_EQ(doc->defaultStyle, "Zed");
}
