// The texts the writer reads on the application's labels: menu items, choosers' titles and the
// documents' default header, as the menus and a new document show them.

#include "AppShellTestSupport.h"

#include "src/document/records/PrintGlobals.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

QString shownText(const char *item)
{
    Menus::EnableMenuItems(); // as opening a menu does
    const auto found = Menu::get()->Lookup(QString::fromLatin1(item));
    return found ? found->Text() : QStringLiteral("<no item>");
}

} // namespace

// An item ends in an ellipsis only when choosing it asks something before it acts.
TEST_F(AppShellTest, AnEllipsisOnlyWhereTheCommandAsks)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    docWindow *doc = application->returnFrontDoc();
    ASSERT_NE(doc, nullptr);
    doc->topicsList->setListIndex(0);
    doc->wpText->setText(QStringLiteral("Chapter one begins"));
    const struct {
        bool autoName;
        int selected; // characters selected from the start
        const char *addSection;
        const char *insertBookmark;
    } cases[] = {
        {true, 0, "Add Section", "Insert Bookmark..."},
        {true, 7, "Add Section", "Insert Bookmark"},
        {false, 0, "Add Section...", "Insert Bookmark..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        gAutoName = c.autoName;
        doc->wpText->setSelStart(0);
        doc->wpText->setSelLength(c.selected);
        EXPECT_EQ(shownText("AddSection"), c.addSection);
        EXPECT_EQ(shownText("InsertBookmark"), c.insertBookmark);
    }
    gAutoName = true;
}

// The import choosers say what they import.
TEST_F(AppShellTest, TheImportChoosersAreTitledForWhatTheyImport)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    const struct {
        const char *item;
        const char *title;
    } cases[] = {{"ImportFile", "Import File"}, {"ImportFolder", "Import Folder"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        TestResponder responder;
        responder.cancel();
        Menus::choose(c.item);
        ASSERT_EQ(responder.shown().size(), 1);
        const TestResponder::Shown &shown = responder.shown().first();
        EXPECT_EQ(shown.kind == ModalRequest::Kind::SelectFolder ? shown.prompt : shown.title, c.title);
    }
    const auto file = Menu::get()->Lookup(QStringLiteral("ImportFile"));
    const auto folder = Menu::get()->Lookup(QStringLiteral("ImportFolder"));
    ASSERT_TRUE(file && folder);
    EXPECT_NE(file->Mnemonic().toLower(), folder->Mnemonic().toLower());
}

// A new document's header names it with its article.
TEST_F(AppShellTest, TheDefaultHeaderReadsAnOrvellaDocument)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    docWindow *doc = application->returnFrontDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->docHeadFoot[0]);
    EXPECT_EQ(doc->docHeadFoot[0]->s[0].section(u'\t', 0, 0), "An Orvella Document");
}
