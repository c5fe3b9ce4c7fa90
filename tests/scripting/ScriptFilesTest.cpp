/*
 * Checks the functions behind script files: the test of the header line, the comment block that
 * serves as description, the choice of free file names, the library's name and the reading of the
 * tab-separated tables. The tests do not depend on one another. Only the naming test touches the
 * disk, in a temporary folder; the others work on strings and on paths that need not exist.
 */
#include "src/scripting/ScriptFiles.h"
#include "src/scripting/scriptModule.h"

#include "platform/core/Strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ScriptFiles;

TEST(ScriptFiles, HeaderTest)
{
    // Case is ignored and the header may stand anywhere in the line, but its spacing is fixed: one
    // space after the slashes and none around the equals sign. The closing quote must follow 1.0
    // directly, so 1.00 fails.
    const struct { const char *line; bool passes; } cases[] = {
        {"// OVScript API=\"1.0\"", true},
        {"// ovscript api=\"1.0\"", true},
        {"x // OVSCRIPT then API=\"1.0\" more", true},
        {"// OVScript API=\"1.0\" // and API=\"2.0\"", true},
        {"// OVScript API=\"1.00\"", false},
        {"// OVScript API=\"2.0\"", false},
        {"// OVScript API=\"1.0", false},
        {"// OVScript API = \"1.0\"", false},
        {"// OVScript API =\"1.0\"", false},
        {"// OVScript API= \"1.0\"", false},
        {"// OVScript", false},
        {"//OVScript API=\"1.0\"", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(passesHeaderTest(QString::fromUtf8(c.line)), c.passes) << c.line;
}

TEST(ScriptFiles, DescriptionIsTheLeadingCommentLines)
{
    const QString CR = EndOfLine;
    // Both // and ' start a comment line. The empty line ends the block, and the line end before
    // it is not returned.
    EXPECT_EQ(returnFirstCommentLines(kHeader + CR + "// one" + CR + "' two" + CR + CR + "Print 1"),
              kHeader + CR + "// one" + CR + "' two");
    // The marker must be the line's first character, so the leading space ends the block before
    // the second line is reached.
    EXPECT_EQ(returnFirstCommentLines(" // indented" + CR + "// x"), "");
    EXPECT_EQ(returnFirstCommentLines("Print 1"), "");
    EXPECT_EQ(returnFirstCommentLines("// all" + CR + "'comments"), "// all" + CR + "'comments")
        << "a text of comment lines only comes back whole";
    EXPECT_EQ(returnFirstCommentLines("/ half" + CR + "//x"), "");
}

TEST(ScriptFiles, NamesForCopiesAndHiddenScriptsAreFree)
{
    QTemporaryDir dir;
    // A failed ASSERT_TRUE leaves only this lambda, not the test.
    const auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch("Find.ovs");
    const FolderItem find = GetFolderItem(dir.filePath("Find.ovs"));
    EXPECT_EQ(returnUniqueFile(find).Name(), "Find1.ovs");
    touch("Find1.ovs");
    EXPECT_EQ(returnUniqueFile(find).Name(), "Find2.ovs");
    // The number is added to the whole base name and does not count up the one already there:
    // Find1 becomes Find11, not Find2.
    EXPECT_EQ(returnUniqueFile(GetFolderItem(dir.filePath("Find1.ovs"))).Name(), "Find11.ovs");
    touch("a.OVS.ovs");
    EXPECT_EQ(returnUniqueFile(GetFolderItem(dir.filePath("a.OVS.ovs"))).Name(), "a1.ovs") << "every .ovs goes";

    const FolderItem folder = GetFolderItem(dir.path());
    // Unlike returnUniqueFile, this keeps a name that is free, and otherwise adds a space and
    // counts from 2.
    EXPECT_EQ(freeItemIn(folder, "New.ovs").Name(), "New.ovs");
    EXPECT_EQ(freeItemIn(folder, "Find.ovs").Name(), "Find 2.ovs");
    touch("Find 2.ovs");
    EXPECT_EQ(freeItemIn(folder, "Find.ovs").Name(), "Find 3.ovs");
}

TEST(ScriptFiles, LibraryNameIgnoresCaseButNotFurtherEndings)
{
    EXPECT_TRUE(isLibrary(GetFolderItem("/tmp/LIBRARY.ovs")));
    EXPECT_FALSE(isLibrary(GetFolderItem("/tmp/library.ovs.bak")));
    EXPECT_FALSE(isLibrary(GetFolderItem("/tmp/mylibrary.ovs")));
}

TEST(ScriptTables, LinesFieldsDuplicatesAndLineEnds)
{
    const auto commands = scriptModule::commandTable("typeText\tTypes text\textra\rnoTab\r\nTYPETEXT\tLater\n");
    EXPECT_EQ(commands.Lookup("typetext", "?"), "Later") << "a later duplicate wins, case ignored";
    EXPECT_EQ(commands.Lookup("noTab", "?"), "");
    EXPECT_EQ(commands.Lookup("", "?"), "") << "the empty last line";
    // Four lines give three keys: both spellings of typeText share one, and noTab and the empty
    // last line have one each.
    EXPECT_EQ(commands.Count(), 3);
    const QString mixed = "1\tOne\r2\tTwo\n3\tThree\r\n";
    for (const QString &text : {mixed, QString("1\tOne\n2\tTwo\n3\tThree\n"), QString("1\tOne\r\n2\tTwo\r\n3\tThree\r\n")}) {
        const auto errors = scriptModule::errorTable(text);
        EXPECT_EQ(errors.Count(), 4);
        EXPECT_EQ(errors.Lookup(2, "?"), "Two");
    }
    // The key is the whole number at the start of the line: 12abc gives 12, 7.5 gives 7, and x9,
    // which starts with no digit, gives 0.
    const auto errors = scriptModule::errorTable("12abc\tLeading\nx9\tNone\n7.5\tSeven\n-3\tMinus\n4\tFour\n4\tFour again");
    EXPECT_EQ(errors.Lookup(12, "?"), "Leading");
    EXPECT_EQ(errors.Lookup(0, "?"), "None");
    EXPECT_EQ(errors.Lookup(7, "?"), "Seven");
    EXPECT_EQ(errors.Lookup(-3, "?"), "Minus");
    EXPECT_EQ(errors.Lookup(4, "?"), "Four again");
    // A number too large for int stops at the upper limit instead of wrapping round.
    EXPECT_EQ(scriptModule::leadingNumber("99999999999999"), INT_MAX);
}
