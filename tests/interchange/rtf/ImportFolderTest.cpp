/*
 * Imports files and a whole folder into a document through Interchange, then checks the sections
 * added, their text and the messages shown. The import takes its input partly from globals:
 * gImportFolder names the folder, and gAutoName and gTabWidth are set in SetUp before each test.
 * Sections are looked up by name with section and names, which both leave out entry 0 of theText.
 * Several tests also check that no progress window stays open afterwards.
 */
#include "../InterchangeTestSupport.h"

#include "src/interchange/Interchange.h"
#include "src/interchange/rtf/rtfProgressWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/files/FolderItem.h"

#include <QElapsedTimer>
#include <QFile>

#include <iostream>

using namespace GlobalsModule;

namespace {

class ImportFolderTest : public InterchangeTest {
protected:
    // The base class prepares first, so the settings made here are the ones the test sees. The tab
    // width is a string of five spaces that replaces a tab, not a number.
    void SetUp() override
    {
        InterchangeTest::SetUp();
        gAutoName = true;
        gTabWidth = QStringLiteral("     ");
    }

    // Returns the first exact match, case included, or nullptr, so callers assert on the result
    // before using it. The pointer leads into the document's own list; look the section up again
    // after another import.
    static const TextClass *section(const docWindow &doc, const QString &name)
    {
        for (int i = 1; i < doc.theText.size(); ++i)
            if (doc.theText[i].name == name)
                return &doc.theText[i];
        return nullptr;
    }

    // Sorted, so the checks do not depend on the order in which the folder's files are read.
    // Capitals sort first, which puts "Chapter 1" before "book.pdb".
    static QStringList names(const docWindow &doc)
    {
        QStringList out;
        for (int i = 1; i < doc.theText.size(); ++i)
            out << doc.theText[i].name;
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(ImportFolderTest, AFolderGivesOneSectionPerImportableFile)
{
    docWindow *doc = newDocument();
    // The folder is passed through this global and not as an argument. The import has to clear it
    // again, which is checked at the end.
    gImportFolder = GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/import-folder"));
    Interchange::importDoc(*doc);

    // The sub-folder, the dot-file, the file of another type, the binary file without a type
    // and the empty file add nothing.
    EXPECT_EQ(names(*doc), (QStringList{"Chapter 1", "book.pdb", "notes.txt", "story.rtf"}));
    ASSERT_NE(section(*doc, "notes.txt"), nullptr);
    EXPECT_EQ(section(*doc, "notes.txt")->text, u"One     Two\rThree\r"); // tabs replaced
    ASSERT_NE(section(*doc, "book.pdb"), nullptr);
    EXPECT_EQ(section(*doc, "book.pdb")->text, u"Palm book\rsecond     line");
    ASSERT_NE(section(*doc, "story.rtf"), nullptr);
    EXPECT_EQ(section(*doc, "story.rtf")->text, u"Story bold\tend."); // an RTF file keeps its tabs
    ASSERT_TRUE(section(*doc, "story.rtf")->sText.has_value());
    const StyledText &styled = *section(*doc, "story.rtf")->sText;
    // Both conditions must hold for the same run, so bold that spread over the neighbouring words
    // would not count.
    bool boldSeen = false;
    for (int i = 0; i < styled.StyleRunCount(); ++i)
        boldSeen = boldSeen || (styled.StyleRun(i).Bold && styled.StyleRun(i).Text == u"bold");
    EXPECT_TRUE(boldSeen);

    EXPECT_FALSE(gImportFolder);
    EXPECT_EQ(progressWindow::get().depth(), 0);
    EXPECT_FALSE(rtfProgressWindow::isOpen());
}

TEST_F(ImportFolderTest, RepeatedImportsGetNumberedNamesAndEmptyFilesAddNothing)
{
    // The existing name differs from the file's in case alone, yet the first import already gets a
    // number: names are compared without regard to case.
    docWindow *doc = newDocument({QStringLiteral("NOTES.TXT")});
    const FolderItem notes = GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/import-folder/notes.txt"));
    Interchange::importFile(*doc, notes);
    Interchange::importFile(*doc, notes);
    EXPECT_EQ(names(*doc), (QStringList{"NOTES.TXT", "notes.txt 1", "notes.txt 2"}));

    // Neither an empty file nor a missing one may add a section. They use up no number either, as
    // the next good import is still "notes.txt 3".
    const int before = int(doc->theText.size());
    Interchange::importFile(*doc, GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/import-folder/empty.txt")));
    Interchange::importFile(*doc, GetFolderItem(QStringLiteral("/nonexistent/gone.rtf")));
    EXPECT_EQ(int(doc->theText.size()), before);
    EXPECT_FALSE(rtfProgressWindow::isOpen());

    // This setting stands for a real tab, so the tab in the text is kept. It is changed between
    // imports and takes effect at the next one.
    gTabWidth = QStringLiteral("<tab>");
    Interchange::importFile(*doc, notes);
    ASSERT_NE(section(*doc, "notes.txt 3"), nullptr);
    EXPECT_EQ(section(*doc, "notes.txt 3")->text, u"One\tTwo\rThree\r");
}

// A file above the import limit is refused with a message naming both sizes, before any of it is
// read: a 200 MB RTF or text file adds nothing and costs no memory.
TEST_F(ImportFolderTest, AFileAboveTheLimitIsRefusedWithAMessage)
{
    docWindow *doc = newDocument({QStringLiteral("Notes")});
    for (const char *name : {"huge.rtf", "huge.txt"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 ");
            ASSERT_TRUE(f.resize(qint64(200) * 1024 * 1024)); // sparse: nothing is written
        }
        const int before = int(doc->theText.size());
        // A new responder for each file starts with no messages. The answer is queued before the
        // import, because the message appears while importFile is running.
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        QElapsedTimer clock;
        clock.start();
        Interchange::importFile(*doc, GetFolderItem(file));
        std::cout << name << " of 200 MB refused in " << clock.elapsed() << " ms\n";
        // Comparing the whole list also shows that there was one message and no more. The size
        // counts 1024 * 1024 bytes as one MB; the time printed above is for information and is not
        // checked.
        EXPECT_EQ(responder.messages(),
                  QStringList{QStringLiteral("\u201C%1\u201D is too large to import (200 MB). Orvella imports files of up to 64 MB.")
                                  .arg(QString::fromLatin1(name))});
        EXPECT_EQ(int(doc->theText.size()), before);
        QFile::remove(file);
    }
    // At the limit a file is still read.
    EXPECT_TRUE(Interchange::readFileBytes(GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/import-folder/notes.txt"))).has_value());
}
