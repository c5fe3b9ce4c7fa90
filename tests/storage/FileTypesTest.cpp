// The program's file-type table and the dialogs built from it.

#include "src/storage/FileTypes.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/dialogs/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FileTypesTest, TheTableRegistersElevenRowsAndTheWrittenKindsInOrderWithTheirCodes)
{
    FileTypeRegistry::clear();
    FileTypes::_Initialize();
    const QList<FileType> expected{
        {"Orvella Classic", "oart", "Oart", "OVRT"},   {"exporttext", "txt;text;ascii", "TEXT", "ttxt"},
        {"exportRTF", "rtf;rtfd", "RTF ", "MSWD"},      {"simpletext", "txt", "TEXT", "ttxt"},
        {"dragSection", "", "SCTN", "OVRT"},            {"exportPalmDOC", "pdb;prc;doc", "TEXT", "OVRT"},
        {"binary", "", "BINA", ""},                     {"prc", "", "PRC ", ""},
        {"Orvella 1.5 (VV)", "ov", "OVv1", "OV15"},     {"Orvella 1.5 (XML)", "ovx", "oXML", "OV15"},
        {"Orvella Light", "ovl", "oXML", "OVL1"},
        // Only the book exports write these, and read the cover pictures; the document open
        // dialog offers none of them (All() below).
        {"exportEPUB", "epub", "EPUB", "OVRT"},         {"exportDOCX", "docx", "WXBN", "MSWD"},
        {"exportODT", "odt", "ODT ", "OVRT"},           {"coverPicture", "png;jpg;jpeg", "PNGf", ""},
    };
    // The codes as the table holds them; the dialogs' readable names are checked with the filters.
    QList<FileType> codes = FileTypeRegistry::rows();
    for (FileType &row : codes) {
        EXPECT_NE(row.DisplayName(), row.Name()) << row.Name().toStdString();
        row.setDisplayName({});
    }
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(FileTypes::ExportRTF().MacType().size(), 4);
    EXPECT_EQ(FileTypes::Prc().MacType(), "PRC ");

    EXPECT_EQ(FileTypes::All(), "Orvella Classic;exporttext;exportRTF;simpletext;dragSection;exportPalmDOC;binary;prc;"
                                "Orvella 1.5 (VV);Orvella 1.5 (XML);Orvella Light;");
    struct Accessor {
        const FileType &(*get)();
        const char *name;
    } accessors[] = {{FileTypes::Orvella, "Orvella Classic"}, {FileTypes::ExportRTF, "exportRTF"},
                     {FileTypes::Simpletext, "simpletext"},   {FileTypes::Binary, "binary"},
                     {FileTypes::Prc, "prc"},                 {FileTypes::Orvella15, "Orvella 1.5 (VV)"},
                     {FileTypes::ovx, "Orvella 1.5 (XML)"}};
    for (const Accessor &a : accessors) {
        EXPECT_EQ(a.get().Name(), a.name);
        EXPECT_EQ(&a.get(), &a.get()); // the same stored row every time
    }
    EXPECT_EQ(FileTypes::join(FileTypes::ovx(), FileTypes::Orvella15()), "Orvella 1.5 (XML);Orvella 1.5 (VV)");

    // The save type "ovx" names the XML row by its extension.
    const FileType *ovx = FileTypeRegistry::forFileName(QStringLiteral("Draft.OVX"));
    ASSERT_TRUE(ovx);
    EXPECT_EQ(ovx->Name(), "Orvella 1.5 (XML)");
    EXPECT_EQ(ovx->MacCreator(), "OV15");
}

TEST(FileTypesTest, TheOpenDialogOffersTheExtensionsOfTheTable)
{
    FileTypeRegistry::clear();
    FileTypes::_Initialize();
    const QStringList filters = fileDialogNameFilters(FileTypes::All());
    EXPECT_TRUE(filters.contains(QStringLiteral("Orvella documents (*.ovx)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("Plain text (*.txt *.text *.ascii)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("Rich Text Format (*.rtf *.rtfd)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("Orvella Light documents (*.ovl)")));
    // Types known by Mac type only ("binary", "prc") let every file be chosen.
    EXPECT_EQ(filters.last(), "All files (*)");
    // No internal name reaches a dialog.
    for (const QString &f : filters)
        for (const char *internal : {"exporttext", "exportRTF", "simpletext", "1.5"})
            EXPECT_FALSE(f.contains(QLatin1String(internal))) << f.toStdString();

    const QStringList templates = fileDialogNameFilters(FileTypes::join(FileTypes::ovx(), FileTypes::Orvella15()));
    EXPECT_EQ(templates, (QStringList{"Orvella documents (*.ovx)", "Orvella virtual-volume documents (*.ov)"}));

    // File > Open: every kind it reads first, then each kind, then every file.
    EXPECT_EQ(fileDialogNameFilters(FileTypes::Openable(), FileTypes::OpenDocumentsLabel),
              (QStringList{"All Orvella documents (*.ovx *.ov *.ovl *.oart *.rtf *.rtfd *.pdb *.prc *.doc)",
                           "Orvella documents (*.ovx)", "Orvella virtual-volume documents (*.ov)",
                           "Orvella Light documents (*.ovl)", "Orvella Classic documents (*.oart)",
                           "Rich Text Format (*.rtf *.rtfd)", "Palm DOC (*.pdb *.prc *.doc)", "All files (*)"}));
}

// A Palm DOC export keeps the ending the user typed and gives a name without one ".pdb".
TEST(FileTypesTest, APalmDocSaveKeepsItsTypedEndingOrGetsPdb)
{
    FileTypeRegistry::clear();
    FileTypes::_Initialize();
    const struct {
        const char *typed, *saved;
    } cases[] = {
        {"/tmp/Book", "/tmp/Book.pdb"},     {"/tmp/Book.doc", "/tmp/Book.doc"},
        {"/tmp/Book.PDB", "/tmp/Book.PDB"}, {"/tmp/Book.prc", "/tmp/Book.prc"},
        {"/tmp/Book.txt", "/tmp/Book.txt.pdb"},
    };
    for (const auto &c : cases) {
        TestResponder responder;
        responder.choosePath(QString::fromLatin1(c.typed));
        const FolderItem chosen = GetSaveFolderItem(QStringLiteral("exportPalmDOC"), QStringLiteral("Book.pdb"));
        EXPECT_EQ(chosen.NativePath(), QString::fromLatin1(c.saved)) << c.typed;
    }
    EXPECT_EQ(fileDialogNameFilters(QStringLiteral("ovx")), (QStringList{"Orvella documents (*.ovx)"}));
}
