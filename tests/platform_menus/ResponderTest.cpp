/*
 * Lets TestResponder stand in for the user, so that modal dialogs, pickers, menus and windows run
 * to their end without anyone at the screen. A test creates the responder first, queues its
 * answers, then makes the modal calls; these take the answers in the order they were queued and
 * leave a record of what was asked. The tests compare both the value returned to the caller and
 * that record. The file dialog tests also depend on FileTypeRegistry, which they fill themselves
 * and do not empty afterwards.
 */
#include "platform/files/FileType.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/SelectColor.h"
#include "platform/ui/menus/MenuItem.h"

#include <QDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Sets up the three-button question that the first test asks three times. The alternate and cancel
// buttons are made visible so that they appear in the recorded button list; the alternate one is
// given no caption here and is recorded as "Don't Save". The result points to one of d's own
// buttons, so callers compare addresses while d still exists.
MessageDialogButton *askToSave(MessageDialog &d)
{
    d.setIcon(MessageDialog::GraphicCaution);
    d.setMessage("Do you want to save \"Draft\" before closing?");
    d.setExplanation("Your changes will be lost if you don't save them.");
    d.ActionButton().setCaption("Save");
    d.AlternateActionButton().setVisible(true);
    d.CancelButton().setVisible(true);
    return d.ShowModal();
}

class NameDialog : public Window {
public:
    NameDialog()
    {
        applyLayout({.Title = "Section Name", .Width = 240, .Height = 100,
                     .Kind = WindowKind::MovableModal, .Visible = false});
        // The Name string is how setFieldAndPress finds this field. The button is found by its
        // caption "OK", not by its name "OKButton".
        nameField = add<EditField>({.Name = "nameField", .Left = 10, .Top = 10, .Width = 200, .Height = 22});
        OKButton = add<PushButton>({.Name = "OKButton", .Left = 150, .Top = 60, .Width = 70, .Height = 20});
        OKButton->setCaption("OK");
        // The text is copied into result before the window closes, so a test can read it once
        // ShowModal has returned. If the dialog ends without this button, result stays empty.
        OKButton->onAction = [this] {
            result = nameField->Text();
            Close();
        };
    }
    EditField *nameField = nullptr;
    PushButton *OKButton = nullptr;
    QString result;
};

} // namespace

TEST(Responder, AnswersMessageDialogAndRecordsItsText)
{
    TestResponder responder;
    // One answer for each dialog below, used in this order. The texts are button captions, so they
    // must match what askToSave leaves on the buttons.
    responder.press("Save").press("Don't Save").cancel();
    {
        MessageDialog d;
        EXPECT_EQ(askToSave(d), &d.ActionButton());
    }
    {
        MessageDialog d;
        EXPECT_EQ(askToSave(d), &d.AlternateActionButton());
    }
    {
        MessageDialog d;
        EXPECT_EQ(askToSave(d), &d.CancelButton());
    }
    // Stops the test here if the count is wrong, since the next line takes the first record and
    // would have nothing to refer to in an empty list.
    ASSERT_EQ(responder.shown().size(), 3);
    const auto &s = responder.shown().front();
    EXPECT_EQ(s.message, "Do you want to save \"Draft\" before closing?");
    EXPECT_EQ(s.explanation, "Your changes will be lost if you don't save them.");
    EXPECT_EQ(s.buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
}

TEST(Responder, AnswersSaveAndOpenDialogs)
{
    FileTypeRegistry::add(FileType("exportRTF", "rtf;rtfd", "RTF ", "MSWD"));
    const QString path = QDir::tempPath() + "/out.rtf";
    TestResponder responder;
    // The path answers the save dialog, the cancel answers the open dialog, and the folder answers
    // SelectFolder. The path already ends in .rtf, the type's first extension, so it comes back
    // unchanged.
    responder.choosePath(path).cancel().choosePath(QDir::tempPath());
    FolderItem saved = GetSaveFolderItem("exportRTF", "Draft.rtf");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.NativePath(), path);
    // A cancelled dialog gives an item that tests as false. The filter is spelled in lower case,
    // and the record keeps it just as the caller wrote it.
    EXPECT_FALSE(GetOpenFolderItem("simpletext;exportrtf"));
    EXPECT_TRUE(SelectFolder());
    ASSERT_EQ(responder.shown().size(), 3);
    EXPECT_EQ(responder.shown()[0].kind, ModalRequest::Kind::SaveFile);
    EXPECT_EQ(responder.shown()[0].proposedName, "Draft.rtf");
    EXPECT_EQ(responder.shown()[0].filter, "exportRTF");
    EXPECT_EQ(responder.shown()[1].filter, "simpletext;exportrtf");
}

TEST(SaveDialog, AChosenNameGetsTheExtensionOfItsType)
{
    FileTypeRegistry::add(FileType("exportRTF", "rtf;rtfd", "RTF ", "MSWD"));
    FileTypeRegistry::add(FileType("binary", "", "BINA", ""));
    const QString dir = QDir::tempPath();
    struct Case {
        const char *type;
        const char *chosen;
        const char *saved;
    };
    const Case cases[] = {
        {"ovx", "Draft", "Draft.ovx"},           // not in the registry: the name is the extension
        {"ovx", "Draft.OVX", "Draft.OVX"},       // already there, in any case
        {"ovx", "Draft.v2", "Draft.v2.ovx"},
        {"exportRTF", "Notes", "Notes.rtf"},     // the type's first extension
        {"exportRTF", "Notes.rtfd", "Notes.rtfd"},
        {"binary", "Book", "Book"},              // a type without extensions adds nothing
        {"", "Any", "Any"},
        {"simpletext;exportrtf", "Two", "Two"},  // several types: no single extension
    };
    for (const Case &c : cases) {
        // A new responder for each row keeps the answers apart, so a row that opens no dialog is
        // reported under its own case and does not shift the next one.
        TestResponder responder;
        responder.choosePath(dir + "/" + c.chosen);
        // The proposed name "x" has no effect on the result, because the responder supplies the
        // full path. For "Draft.v2" the ending is not one of the type's, so .ovx is added after
        // it.
        const FolderItem saved = GetSaveFolderItem(c.type, "x");
        ASSERT_TRUE(saved) << c.type << " " << c.chosen;
        EXPECT_EQ(saved.NativePath(), dir + "/" + c.saved) << c.type << " " << c.chosen;
    }
    TestResponder responder;
    responder.cancel();
    EXPECT_FALSE(GetSaveFolderItem("ovx", "x")); // a cancel stays none, with no extension added
}

TEST(Responder, MsgBoxColourPickerAndContextualMenu)
{
    TestResponder responder;
    auto base = std::make_shared<MenuItem>();
    // With a single argument the constructor sets the text, not the name, and "-" gives a
    // separator.
    base->Append(std::make_shared<MenuItem>("Cut"));
    base->Append(std::make_shared<MenuItem>("-"));
    base->Append(std::make_shared<MenuItem>("Copy"));
    // Five answers for five modal calls: the message box, two colour pickers and two menus. Moving
    // a call below means moving its answer as well.
    responder.press("OK").chooseColor(Color(10, 20, 30)).cancel().press("Copy").cancel();

    MsgBox("Unknown file type. Can't open it.");
    Color c(1, 2, 3);
    EXPECT_TRUE(SelectColor(c, "Select a new text background color"));
    EXPECT_EQ(c, Color(10, 20, 30));
    // A cancelled picker returns false and must leave the caller's colour alone, so c still holds
    // the value chosen the first time.
    EXPECT_FALSE(SelectColor(c, "again"));
    EXPECT_EQ(c, Color(10, 20, 30));
    auto chosen = base->PopUp();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Text(), "Copy");
    EXPECT_EQ(base->PopUp(), nullptr);
    // Colour pickers record an empty message, as their prompt is kept in a field of its own. A
    // menu records its item texts joined by a bar, with the separator left out.
    EXPECT_EQ(responder.messages(),
              (QStringList{"Unknown file type. Can't open it.", "", "", "Cut|Copy", "Cut|Copy"}));
    EXPECT_EQ(responder.shown()[1].prompt, "Select a new text background color");
}

TEST(Responder, DrivesModalWindows)
{
    TestResponder responder;
    responder.setFieldAndPress("nameField", "Chapter 1", "OK");
    NameDialog d;
    d.ShowModal();
    EXPECT_EQ(d.result, "Chapter 1");
    EXPECT_TRUE(d.isClosed());

    NameDialog e;
    // Instead of a queued answer, the callback gets the window itself and acts on it. The cast
    // holds because the only window shown after this is a NameDialog. The callback has to push the
    // button, since that is what fills result and closes the window.
    responder.onWindow([](Window &w) {
        EXPECT_EQ(w.Title(), "Section Name");
        static_cast<NameDialog &>(w).nameField->setText("typed");
        static_cast<NameDialog &>(w).OKButton->Push();
    });
    e.ShowModal();
    EXPECT_EQ(e.result, "typed");
    EXPECT_EQ(responder.messages(), (QStringList{"Section Name", "Section Name"}));
}

// EXPECT_NONFATAL_FAILURE wants exactly one failure inside the block, with the given text in it.
// The responder therefore lives inside the block, where a failure raised at its end is caught too,
// and the inner EXPECT lines have to hold or they would add a second one.
TEST(Responder, UnansweredOrMismatchedModalFailsTheTestAndCancels)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TestResponder responder;
            MsgBox("Nobody answers this");
        },
        "Nobody answers this");
    EXPECT_NONFATAL_FAILURE(
        {
            TestResponder responder;
            responder.press("Save");
            EXPECT_FALSE(GetOpenFolderItem("")); // a press is no file
        },
        "open-file dialog");
    // The dialog has no button with that caption, so the mismatch is reported and the dialog ends
    // as if cancelled, which lets the calling code run on.
    EXPECT_NONFATAL_FAILURE(
        {
            TestResponder responder;
            responder.press("Delete");
            MessageDialog d;
            EXPECT_EQ(d.ShowModal(), &d.CancelButton());
        },
        "No button \"Delete\"");
    // No dialog opens here; the leftover answer is reported when the responder goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            TestResponder responder;
            responder.press("OK");
        },
        "never used");
    // The window has no answer waiting, yet it must still be closed, or ShowModal would not return
    // and the whole run would hang.
    EXPECT_NONFATAL_FAILURE(
        {
            TestResponder responder;
            NameDialog d;
            d.ShowModal();
            EXPECT_TRUE(d.isClosed());
        },
        "Section Name");
}

TEST(Responder, NestedRespondersRestoreTheOuterOne)
{
    TestResponder outer;
    outer.press("OK");
    {
        // While it exists, the inner responder gets the modal calls and the outer one keeps its
        // unused "OK". When the scope ends the outer one takes over again, and its record holds
        // nothing of the inner box.
        TestResponder inner;
        inner.press("OK");
        MsgBox("inner");
        EXPECT_EQ(inner.messages(), QStringList{"inner"});
    }
    MsgBox("outer");
    EXPECT_EQ(outer.messages(), QStringList{"outer"});
}

TEST(FileDialogFilters, NamesResolveThroughTheFileTypeTable)
{
    FileTypeRegistry::add(FileType("simpletext", "txt", "TEXT", "ttxt"));
    FileTypeRegistry::add(FileType("exportRTF", "rtf;rtfd", "RTF ", "MSWD"));
    FileTypeRegistry::add(FileType("binary", "", "BINA"));
    // Names are matched without regard to case but shown as the table spells them, so "exportrtf"
    // appears as "exportRTF". A name that is not in the table serves as its own extension, and a
    // type without extensions, or an empty filter, allows all files.
    struct Case {
        const char *filter;
        QStringList shown;
    } cases[] = {
        {"simpletext;exportrtf", {"simpletext (*.txt)", "exportRTF (*.rtf *.rtfd)"}},
        {"ovx", {"ovx (*.ovx)"}},
        {"binary", {"All files (*)"}},
        {"", {"All files (*)"}},
        {"SimpleText;binary", {"simpletext (*.txt)", "All files (*)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileDialogNameFilters(c.filter), c.shown) << c.filter;

    // A readable name stands in the dialog in place of the table's; an open dialog's first filter
    // covers every type, each pattern once, and "All files" closes the list.
    FileType rtf("exportRTF", "rtf;rtfd", "RTF ", "MSWD");
    rtf.setDisplayName("Rich Text Format");
    // Adding a type under a name already in the table replaces the entry, so the display name
    // takes effect from here on.
    FileTypeRegistry::add(rtf);
    FileTypeRegistry::add(FileType("richer", "rtfd;rtf2"));
    // The first line gathers patterns in filter order: rtf and rtfd, then txt, then only rtf2 from
    // the last type, because rtfd is already there. That type's own line still lists both of its
    // patterns.
    EXPECT_EQ(fileDialogNameFilters("exportRTF;simpletext;richer", "All documents"),
              (QStringList{"All documents (*.rtf *.rtfd *.txt *.rtf2)", "Rich Text Format (*.rtf *.rtfd)",
                           "simpletext (*.txt)", "richer (*.rtfd *.rtf2)", "All files (*)"}));
    // With no patterns to gather there is no combined line, and "All files" appears once, not
    // twice.
    EXPECT_EQ(fileDialogNameFilters("binary", "All documents"), (QStringList{"All files (*)"}));
}

TEST(Responder, ContextualMenuAtAPositionCarriesIconsToTheHook)
{
    TestResponder responder;
    auto base = std::make_shared<MenuItem>();
    auto row = std::make_shared<MenuItem>("Row");
    auto icon = std::make_shared<Picture>(11, 11);
    row->setIcon(icon);
    base->Append(row);
    int x = 0, y = 0;
    const MenuItem *menu = nullptr;
    // The hook sees the request before the caller gets its result, and whatever it stores in
    // chosen is what PopUp returns. The menu pointer kept here stays valid because base outlives
    // the call.
    responder.onRequest([&](ModalRequest &r) {
        x = r.menuX;
        y = r.menuY;
        menu = r.menu;
        r.chosen = r.menu->Item(0);
    });
    EXPECT_EQ(base->PopUp(40, 70), row);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 70);
    // Has to be an ASSERT, as the next line reads through the pointer, which would still be null
    // if the hook had not run.
    ASSERT_EQ(menu, base.get());
    EXPECT_EQ(menu->Item(0)->Icon(), icon);
    // At the pointer the request names no position.
    responder.onRequest([&](ModalRequest &r) { x = r.menuX; });
    base->PopUp();
    EXPECT_EQ(x, -1);
}
