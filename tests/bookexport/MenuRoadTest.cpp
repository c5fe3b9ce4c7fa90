#include "BookExportSupport.h"

#include "src/appshell/Menu.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

namespace {

class BookMenuTest : public BookExportTest {
protected:
    void SetUp() override
    {
        BookExportTest::SetUp();
        Menu::install();
    }

    static std::shared_ptr<MenuItem> item(const char *name)
    {
        return Menus::applicationMenuBar()->Lookup(QString::fromLatin1(name));
    }
};

} // namespace

// File > Export offers the three book kinds beside the others, enabled when the text area holds
// text; choosing one runs its export through its dialogs into a file of its kind.
TEST_F(BookMenuTest, TheExportMenuOffersTheBookKindsAndWritesEach)
{
    docWindow *w = documentWith({{"One", "Some words"}});
    w->topicsList->setListIndex(0);
    ASSERT_EQ(Menus::frontWindow(), w);
    const struct {
        const char *name, *caption, *file, *member, *holds;
    } cases[] = {
        {"ExportasEPUB", "as EPUB...", "one.epub", "mimetype", "application/epub+zip"},
        {"ExportasDOCX", "as Word Document (DOCX)...", "one.docx", "word/document.xml", "<w:t xml:space=\"preserve\">Some words</w:t>"},
        {"ExportasODT", "as OpenDocument Text (ODT)...", "one.odt", "mimetype", "application/vnd.oasis.opendocument.text"},
    };
    Menus::EnableMenuItems();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<MenuItem> entry = item(c.name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Text(), c.caption);
        EXPECT_TRUE(entry->Enabled());
        TestResponder responder;
        chooseSections(responder, {"One"});
        answerDetails(responder);
        responder.choosePath(path(c.file));
        // The answer says the command ran, as a script or a test relies on it.
        EXPECT_TRUE(Menus::choose(*entry));
        EXPECT_TRUE(member(path(c.file), c.member).contains(c.holds));
    }
    w->wpText->setText(QString());
    Menus::EnableMenuItems();
    for (const auto &c : cases)
        EXPECT_FALSE(item(c.name)->Enabled()) << c.name;
}
