/*
 * Converts classic documents, whose content lies in a resource fork, into new unsaved windows and
 * checks the result. Some tests go through application->openFile, others call
 * ClassicConversion::convertOldOV with hooks that record its progress and the window it adds.
 * Apart from the fixture document, the forks are built in memory, wrapped in a carrier (an
 * AppleDouble sidecar named with "._", AppleSingle or MacBinary) and written to the test's own
 * folder. The failure tests expect no window to stay open and gIsOpening to be false afterwards.
 */
#include "LegacyTestSupport.h"

#include "src/legacy_import/classic/ClassicConversion.h"

#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/MacCarriers.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

using namespace ForkWriter;
using namespace GlobalsModule;

namespace {

const QString kFixtures = QStringLiteral(ORVELLA_FIXTURES "/legacy_import");

// A file that cannot be opened gives an empty array, so a Snapshot can also be taken where there
// is no sidecar.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes and modification times of a file and its sidecar.
struct Snapshot {
    explicit Snapshot(const QString &path)
    {
        for (const QString &p : {path, QFileInfo(path).path() + "/._" + QFileInfo(path).fileName()}) {
            bytes << bytesOf(p);
            times << QFileInfo(p).lastModified();
        }
    }
    // The comparison covers both lists, so a file rewritten with the same bytes still differs
    // through its modification time.
    bool operator==(const Snapshot &) const = default;
    QList<QByteArray> bytes;
    QList<QDateTime> times;
};

// The 0x01 code in "Beta" tells the two texts of a section apart: the plain text keeps it, the
// styled text drops it.
const QList<Res> kSections = {
    {"TEXT", 128, "Alpha", "plain"},
    {"TEXT", 129, "Beta", "one\x01two"},
    {"TEXT", 130, "Gamma", "three"},
};

} // namespace

// Adds two things to the launched application: a private copy of the fixture document, and hooks
// that write what the conversion reports into the members below.
class ConversionTest : public LegacyTest {
protected:
    // The fixture document and its sidecar, copied so that the test may compare them after.
    QString copyFixture()
    {
        for (const QString &name : {QStringLiteral("Novel.oart"), QStringLiteral("._Novel.oart")})
            EXPECT_TRUE(QFile::copy(kFixtures + "/" + name, path(name)));
        // An old date, so that any write would show.
        QFile f(path("Novel.oart"));
        // ReadWrite keeps the copied content, where WriteOnly alone would cut the file to nothing.
        // The file has to be open for setFileTime to work.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2001, 5, 4), QTime(3, 2, 1)), QFileDevice::FileModificationTime);
        return path("Novel.oart");
    }

    // The hooks capture this, so they must not outlive the test. They append to added and labels,
    // while maximum_ holds just the last value reported.
    ClassicConversion::Hooks recordingHooks()
    {
        ClassicConversion::Hooks hooks;
        hooks.addWindow = [this](const QString &p) { added << p; };
        hooks.adjustWindowSize = [](Window &) {};
        hooks.progressShown = [this](const QString &label, int maximum) {
            labels << label;
            maximum_ = maximum;
            EXPECT_EQ(progressWindow::get().depth(), 1) << "one progress run at a time";
        };
        return hooks;
    }

    QStringList added, labels;
    int maximum_ = 0;
};

TEST_F(ConversionTest, FileOpenConvertsTheFixtureDocument)
{
    PrintGlobals::setLaunchValues();
    pSnippetClass footer;
    footer.s[0] = QStringLiteral("print-time footer");
    // A footer text found nowhere else, so the check of docHeadFoot[1] below can tell that the
    // value came from the print-time globals.
    PrintGlobals::gPrintHeadFoot[1] = footer;
    const QString file = copyFixture();
    const Snapshot before(file);

    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->Title(), "Novel.oart (converted)");
    // No file together with changed text means that the converted document exists only in the
    // window until it is saved.
    EXPECT_FALSE(doc->document);
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_TRUE(doc->Visible());
    EXPECT_FALSE(gIsOpening);
    // SetUp leaves one empty entry at index 0, so the first document opened lands at 1.
    EXPECT_EQ(gRecentDocs.value(1), file);
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    EXPECT_EQ(gWindowMenuItems[1].theWindowRef.get(), doc);

    // Sections in fork order; names read as Mac Roman, every letter kept.
    ASSERT_EQ(doc->theText.size(), 4);
    // Element 0 of theText is not a section, so three sections give a size of 4. Section i is row
    // i - 1 of topicsList, whose rows count from 0.
    EXPECT_EQ(doc->theText[1].name, "Chapter One");
    EXPECT_EQ(doc->theText[2].name, "Caf\u00E9 Notes");
    EXPECT_EQ(doc->theText[3].name, "\u00E9\u00E8");
    EXPECT_EQ(doc->topicsList->ListCount(), 3);
    EXPECT_EQ(doc->topicsList->List(1), "Caf\u00E9 Notes");
    // The plain text keeps its codes (the section list's switch stores the text area back into
    // the section it leaves, so the first section now holds the area's text); the styled text
    // loses them and its runs shrink.
    EXPECT_EQ(doc->theText[3].text, QString::fromLatin1("only\x07 accents\x1f in the name"));
    EXPECT_EQ(doc->theText[3].sText->Text(), "only accents in the name");
    const TextClass &one = doc->theText[1];
    ASSERT_TRUE(one.sText);
    EXPECT_EQ(one.sText->Text(), QString::fromLatin1("Hello world\tend\r"));
    ASSERT_EQ(one.sText->StyleRunCount(), 3);
    EXPECT_EQ(one.sText->StyleRun(0).Text, "Hello");
    EXPECT_TRUE(one.sText->StyleRun(0).Bold);
    EXPECT_EQ(one.sText->StyleRun(1).Text, " world");
    EXPECT_TRUE(one.sText->StyleRun(1).Italic);
    EXPECT_EQ(one.sText->StyleRun(1).Size, 14);
    EXPECT_EQ(one.sText->StyleRun(1).TextColor, RGB(255, 0, 0));
    EXPECT_EQ(one.sText->StyleRun(2).Text, "\tend\r");
    EXPECT_TRUE(one.sText->StyleRun(2).Underline);
    EXPECT_EQ(one.selStart, 3);
    EXPECT_EQ(one.selLength, 2);
    EXPECT_EQ(doc->theText[2].selStart, 0) << "no CPOS";
    EXPECT_EQ(doc->theText[2].selLength, 0) << "no SLEN";
    EXPECT_TRUE(doc->theText[2].info) << "counted";

    // The document-level resources.
    EXPECT_EQ(doc->topicsList->ListIndex(), 1);
    // The same section as row 1 above, since oldCategory counts sections from 1 and ListIndex
    // counts rows from 0.
    EXPECT_EQ(doc->oldCategory, 2);
    EXPECT_EQ(doc->oldColumn, 200);
    EXPECT_FALSE(doc->gToolbar);
    EXPECT_EQ(doc->docHeadFoot[0]->s[0], "left\tcentre\tright");
    EXPECT_TRUE(doc->docHeadFoot[0]->fontBold[0]);
    EXPECT_EQ(doc->docHeadFoot[0]->fontSize[0], 12);
    EXPECT_EQ(doc->docHeadFoot[0]->fontColor[0], RGB(255, 0, 0));
    EXPECT_EQ(doc->docHeadFoot[0]->lineWeight, 2);
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], "print-time footer");
    EXPECT_EQ(doc->theSectionRange, "Chapter One\tCafe Notes");
    EXPECT_EQ(doc->docPrint->topMargin, 36);
    EXPECT_DOUBLE_EQ(doc->docPrint->lineSpacing, 1.5);
    EXPECT_TRUE(doc->docPrint->useFooter);
    EXPECT_FALSE(doc->HTMLPrefs->lcase);
    EXPECT_EQ(doc->theStylesheet.size(), 4);
    EXPECT_EQ(doc->theStylesheet[1].name, "Body");
    EXPECT_EQ(gPrinterSettings, "page-setup");
    EXPECT_EQ(doc->wpText->BackColor(), RGB(10, 0, 20));
    EXPECT_EQ(doc->defaultStyle, "Body ");

    // The classic file is only read.
    EXPECT_EQ(Snapshot(file), before);

    // A converted window holds no file, so opening the file again converts it anew.
    application->openFile(GetFolderItem(file));
    EXPECT_EQ(documents().size(), 2);
    EXPECT_EQ(Snapshot(file), before);
}

TEST_F(ConversionTest, EveryCarrierConvertsWithProgressInForkOrder)
{
    const QByteArray fork = buildFork(kSections);
    const QByteArray info = finderInfo("Oart", "OVRT");
    struct Carrier { const char *name; QByteArray file, sidecar; };
    // One fork in three carriers: a sidecar beside an empty data file, then AppleSingle and
    // MacBinary, where the file itself holds the fork and no sidecar is written. The conversion
    // must give the same sections from each.
    for (const Carrier &c : {Carrier{"double.oart", "", buildAppleDouble(fork, info)},
                             Carrier{"single.oart", buildAppleSingle("", fork, info), ""},
                             Carrier{"binary.bin", buildMacBinary("binary", "Oart", "OVRT", "", fork), ""}}) {
        SCOPED_TRACE(c.name);
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        f.close();
        if (!c.sidecar.isEmpty()) {
            QFile s(path(QStringLiteral("._") + c.name));
            ASSERT_TRUE(s.open(QIODevice::WriteOnly));
            s.write(c.sidecar);
        }
        // The hooks append, so the entries of the previous carrier have to go before the lists are
        // compared.
        labels.clear();
        added.clear();
        docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(path(c.name)), recordingHooks());
        ASSERT_TRUE(doc);
        EXPECT_EQ(labels, (QStringList{"Converting Section Alpha", "Converting Section Beta",
                                       "Converting Section Gamma", "Converting misc data"}));
        // The maximum is the number of sections plus 2: 3 + 2 = 5 here, and 0 + 2 = 2 for the fork
        // without sections in the next test.
        EXPECT_EQ(maximum_, 5);
        EXPECT_EQ(added, QStringList{path(c.name)});
        EXPECT_EQ(doc->theText[2].sText->Text(), "onetwo");
        EXPECT_EQ(doc->theText[2].text, QString::fromLatin1("one\x01two"));
        EXPECT_EQ(doc->theText[3].name, "Gamma");
        // The fork holds nothing but TEXT resources, so no stored choice of section applies and
        // the first row is selected.
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_FALSE(progressWindow::get().inited);
        // The converted window counts as changed, so dontSave is set before Close. Closing it here
        // keeps windows from piling up over the carriers.
        doc->dontSave = true;
        doc->Close();
    }
}

TEST_F(ConversionTest, AForkWithoutSectionsAndAFileWithoutAFork)
{
    QFile f(path("empty.oart"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        // The answer is queued before the call because the message has to be answered while the
        // conversion is still running. The block ends the responder before the second conversion,
        // which is expected to succeed.
        TestResponder responder;
        responder.press("OK");
        EXPECT_FALSE(ClassicConversion::convertOldOV(GetFolderItem(path("empty.oart")), recordingHooks()));
        EXPECT_EQ(responder.messages(), QStringList{"\u201Cempty.oart\u201D has no resource fork."});
    }
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_FALSE(gIsOpening);

    // The data file stays empty and only gains a sidecar, so the fork alone decides the outcome. A
    // fork with no TEXT resource still converts, to a window with an empty section list.
    QFile s(path("._empty.oart"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(buildAppleDouble(buildFork({{"BBAR", 1, "Buttonbar State", "ON"}}), finderInfo("Oart", "OVRT")));
    s.close();
    docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(path("empty.oart")), recordingHooks());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->theText.size(), 1);
    EXPECT_EQ(doc->topicsList->ListCount(), 0);
    EXPECT_EQ(doc->topicsList->ListIndex(), -1) << "no row without sections";
    // The list was not cleared after the first attempt, so the single label also shows that the
    // attempt without a fork reported no progress.
    EXPECT_EQ(labels, QStringList{"Converting misc data"});
    EXPECT_EQ(maximum_, 2);
    // The fork stores no styles, yet the window still gets a "Normal" style at index 1.
    EXPECT_EQ(doc->theStylesheet.value(1).name, "Normal");
}

TEST_F(ConversionTest, ProgressOnlyForOartOrALargeFork)
{
    QFile s(path("._plain"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // This is the fork that did report progress in the carrier test. Only the type and creator
    // differ, so the empty label list must come from them and not from the content.
    s.write(buildAppleDouble(buildFork(kSections), finderInfo("TEXT", "ttxt")));
    s.close();
    // The temporary QFile creates the empty data file and closes it again at the end of the
    // statement.
    QFile(path("plain")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(ClassicConversion::convertOldOV(GetFolderItem(path("plain")), recordingHooks()));
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(ConversionTest, AFailureMidwayClosesTheHiddenWindowAndLeavesTheFileAlone)
{
    const QString file = copyFixture();
    const Snapshot before(file);
    ClassicConversion::Hooks hooks = recordingHooks();
    // The reference can still be asked whether its window is open after the window has been
    // closed, which a plain pointer would not allow.
    WindowRef<docWindow> made;
    // By the time this hook runs, the window exists and is gCurrentDoc, so throwing here tests the
    // clean-up of a half-finished conversion.
    hooks.addWindow = [&](const QString &) {
        made = gCurrentDoc;
        throw std::runtime_error("the platform failed");
    };
    // The exception has to reach the caller, but the window, gIsOpening and the progress run must
    // all be put in order on the way out.
    EXPECT_THROW(ClassicConversion::convertOldOV(GetFolderItem(file), hooks), std::runtime_error);
    EXPECT_TRUE(made) << "the window was made before the failure";
    EXPECT_FALSE(made.isOpen());
    EXPECT_FALSE(gIsOpening);
    EXPECT_FALSE(progressWindow::get().inited);
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(Snapshot(file), before);
}

// Stored names are Mac Roman: every letter is kept, control codes go, and a name left empty
// takes the first free name after the default section name.
TEST_F(ConversionTest, SectionNamesKeepEveryLetterAndAreNeverEmpty)
{
    // The fallback names expected below rest on this value, so the test sets it itself.
    gDefaultSectionName = QStringLiteral("Untitled");
    struct Case {
        QByteArray stored;
        QString shown;
    };
    // In Mac Roman 0x8E is é, 0x8F is è, 0x80 is Ä and 0xA4 is §. The tab stays, while 0x01 and
    // 0x7F go. The last two names are empty once cleaned: the first takes "Untitled", and the
    // second finds that in use and takes "Untitled 1". One literal is split after \x01 because the
    // b that follows is a hex digit and would join the escape.
    const QList<Case> cases = {
        {"Plain", "Plain"},
        {"Caf\x8e Notes", "Caf\u00E9 Notes"},
        {"\x8e\x8f", "\u00E9\u00E8"},
        {"\x80rger \xa4 5", "\u00C4rger \u00A7 5"},
        {"a\x01" "b\tc", "ab\tc"},
        {"del\x7f", "del"},
        {"\x01\x02", "Untitled"},
        {QByteArray("\0", 1), "Untitled 1"},
    };
    QList<Res> fork;
    // Each resource's text carries its own index, so a section that received another section's
    // text is noticed.
    for (int i = 0; i < cases.size(); ++i)
        fork.append({"TEXT", qint16(128 + i), cases[i].stored, "text " + QByteArray::number(i)});
    QFile(path("Names.oart")).open(QIODevice::WriteOnly);
    QFile sidecar(path("._Names.oart"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write(buildAppleDouble(buildFork(fork), finderInfo("Oart", "OVRT")));
    sidecar.close();

    application->openFile(GetFolderItem(path("Names.oart")));
    ASSERT_EQ(documents().size(), 1);
    const docWindow &doc = *documents().first();
    ASSERT_EQ(doc.theText.size(), cases.size() + 1);
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(doc.theText[i + 1].name, cases[i].shown) << i;
        EXPECT_EQ(doc.topicsList->List(i), cases[i].shown) << i;
        // A section shown under a different name must still get its own text: the one stored as
        // the two codes 0x01 and 0x02 is shown as "Untitled" and must hold "text 6".
        EXPECT_EQ(doc.theText[i + 1].sText->Text(), "text " + QString::number(i)) << "found by its stored name";
    }
}

// A style name, the default style's name, a font field or the page-setup text holding codes that
// XML cannot hold: they are cleaned as they are read, and the converted window saves.
TEST_F(ConversionTest, ControlCodesInStoredFieldsAreCleanedSoTheDocumentSaves)
{
    // A NUL written inside a literal would end the string when it becomes a QByteArray, so it is
    // joined in as an array of one byte.
    const QByteArray nul(1, '\0');
    QFile(path("Codes.oart")).open(QIODevice::WriteOnly);
    QFile sidecar(path("._Codes.oart"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write(buildAppleDouble(
        buildFork({{"TEXT", 128, "One", "words"},
                   {"STLS", 128, "Bo" + nul + "dy\x01", "Gen" + nul + "eva\t14\t0\t0\t0\tT\tF\tF\t-1"},
                   {"PGPT", 128, "Page Setup Settings", "set" + nul + "up\x02"},
                   {"Dfst", 128, "Default style", "Bo" + nul + "dy"}}),
        finderInfo("Oart", "OVRT")));
    sidecar.close();

    application->openFile(GetFolderItem(path("Codes.oart")));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    // Element 0 is not a stored style, so the single STLS resource gives a size of 2.
    ASSERT_EQ(doc->theStylesheet.size(), 2);
    EXPECT_EQ(doc->theStylesheet[1].name, "Body");
    EXPECT_EQ(doc->theStylesheet[1].textFont, "Geneva");
    EXPECT_EQ(doc->theStylesheet[1].textSize, 14) << "the record found by the stored name";
    // The default style is stored with a NUL only, the style itself with a NUL and a 0x01. The two
    // stored names differ, but both must clean to "Body", or the default would name a style that
    // is not in the stylesheet.
    EXPECT_EQ(doc->defaultStyle, "Body");
    EXPECT_EQ(gPrinterSettings, "setup");

    TestResponder responder;
    // The path is queued first because the save dialog opens and is answered inside the action
    // called next.
    responder.choosePath(path("Codes.ovx"));
    doc->_FileSaveAs_Action();
    // The save dialog is recorded as one entry with empty text, so a message about a failed save
    // would show up as a further entry.
    EXPECT_EQ(responder.messages(), QStringList{""}) << "the save dialog alone";
    EXPECT_EQ(doc->theError, QString());
    EXPECT_FALSE(doc->textHasChanged());
    EXPECT_GT(QFileInfo(path("Codes.ovx")).size(), 0);
}

// A file that converts to nothing says why, naming the file, and opens no window.
TEST_F(ConversionTest, AFileWithoutAForkOrWithADamagedOneIsNamedInAMessage)
{
    const QByteArray fork = buildFork(kSections);
    // ASSERT_TRUE returns from the lambda alone, so a file that cannot be opened is not written
    // but the test goes on. The QFile closes, and so writes out its bytes, when the lambda ends.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Five files without a usable fork: no carrier at all, a fork cut in half, a sidecar in no
    // known format, a MacBinary file with 40 bytes of its fork, and a fork of 300 zero bytes. Only
    // the first counts as having no fork. The others do carry something in its place, so they are
    // reported as damaged.
    write("Plain.oart", "only a data fork, no classic document");
    write("Cut.oart", "");
    write("._Cut.oart", buildAppleDouble(fork.left(fork.size() / 2), finderInfo("Oart", "OVRT")));
    write("Sidecar.oart", "");
    write("._Sidecar.oart", "not an AppleDouble file at all");
    write("Binary.oart", buildMacBinary("Binary.oart", "Oart", "OVRT", "", fork.left(40)));
    write("Zeros.oart", "");
    write("._Zeros.oart", buildAppleDouble(QByteArray(300, '\0'), finderInfo("Oart", "OVRT")));

    struct Case {
        QString file;
        QString message;
    };
    const QList<Case> cases = {
        {"Plain.oart", "\u201CPlain.oart\u201D has no resource fork."},
        {"Cut.oart", "\u201CCut.oart\u201D is damaged and cannot be converted."},
        {"Sidecar.oart", "\u201CSidecar.oart\u201D is damaged and cannot be converted."},
        {"Binary.oart", "\u201CBinary.oart\u201D is damaged and cannot be converted."},
        {"Zeros.oart", "\u201CZeros.oart\u201D is damaged and cannot be converted."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Taken after the files are written and before the open, so any change to the file or its
        // sidecar comes from the conversion attempt.
        const Snapshot before(path(c.file));
        TestResponder responder;
        responder.press("OK");
        // Without the reset, a beep from an earlier case would satisfy the check for at least one
        // beep.
        resetBeepCount();
        application->openFile(GetFolderItem(path(c.file)));
        EXPECT_EQ(responder.messages(), QStringList{c.message});
        EXPECT_GE(beepCount(), 1);
        EXPECT_TRUE(documents().isEmpty());
        EXPECT_FALSE(gIsOpening);
        EXPECT_EQ(Snapshot(path(c.file)), before);
    }
}

// --- The fork listing of another reader -----------------------------------------------------

TEST_F(ConversionTest, FonttoolsListsTheFixtureForkAsWeDo)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {"-c", "import fontTools.misc.macRes"});
    // waitForFinished is also false when Python cannot be started, so an absent interpreter, an
    // import that takes over 30 seconds and a failed import all skip the test. The exit code is
    // looked at only once the process has ended.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "fontTools (Debian package python3-fonttools) is not installed for " << python.toStdString();

    const auto carried = MacCarriers::parseAppleDouble(bytesOf(kFixtures + "/._Novel.oart"));
    ASSERT_TRUE(carried);
    QFile forkFile(path("fork.rsrc"));
    ASSERT_TRUE(forkFile.open(QIODevice::WriteOnly));
    forkFile.write(carried->resourceFork);
    // The lister is another process and reads the file from disk, so the buffered bytes must be
    // written out before it starts.
    forkFile.close();
    QProcess lister;
    lister.start(python, {"-c", "import sys\n"
                                "from fontTools.misc.macRes import ResourceReader\n"
                                "r = ResourceReader(sys.argv[1])\n"
                                "for t in r.keys():\n"
                                "    for res in r[t]:\n"
                                "        sys.stdout.write('%s\\t%s\\t%d\\n' % (t, res.name, len(res.data)))\n",
                          forkFile.fileName()});
    ASSERT_TRUE(lister.waitForFinished(30000));
    ASSERT_EQ(lister.exitCode(), 0) << lister.readAllStandardError().toStdString();
    const QString theirs = QString::fromUtf8(lister.readAllStandardOutput());

    // Ours, from the parser, by type in map order.
    const auto fork = ResourceFork::fromBytes(carried->resourceFork);
    ASSERT_TRUE(fork);
    QString ours;
    // The two listings are compared as whole strings, so these types must stand in the same order
    // as in the fork's map. If the fixture gains a type, it has to be added here at its place.
    for (const char *type : {"TEXT", "styl", "CPOS", "SLEN", "WPOS", "BBAR", "HEAD", "RANG", "PRIN", "HTML",
                             "STLS", "PGPT", "BgCl", "Dfst"}) {
        for (int i = 0; i < fork->ResourceCount(type); ++i) {
            const QString name = fork->ResourceName(type, i);
            ours += QStringLiteral("%1\t%2\t%3\n").arg(type, name).arg(fork->GetNamedResource(type, name).size());
        }
    }
    EXPECT_EQ(theirs, ours);
    EXPECT_EQ(QString::fromUtf8(bytesOf(kFixtures + "/Novel.listing")), ours);
}

TEST_F(ConversionTest, StoredSelectionsAreKeptButClampedInTheTextArea)
{
    QFile(path("sel.oart")).open(QIODevice::WriteOnly);
    QFile s(path("._sel.oart"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // "First" is there to be the selected section after the conversion, so the selection stored
    // for "Only" has not yet passed through the text area when the record is checked.
    s.write(buildAppleDouble(buildFork({{"TEXT", 1, "First", "first"}, {"TEXT", 2, "Only", "short"},
                                        {"CPOS", 1, "Only", "99999"}, {"SLEN", 1, "Only", "-5"}}),
                             finderInfo("Oart", "OVRT")));
    s.close();
    docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(path("sel.oart")), recordingHooks());
    ASSERT_TRUE(doc);
    // The record keeps what was stored while its section is not in the text area...
    EXPECT_EQ(doc->theText[2].selStart, 99999);
    EXPECT_EQ(doc->theText[2].selLength, -5);
    // ...and the text area takes it clamped.
    doc->topicsList->setListIndex(1);
    // Unless the window has really moved to section 2, the checks below would look at the
    // selection of "First".
    ASSERT_EQ(doc->oldCategory, 2);
    // "short" has 5 characters, so the stored start of 99999 and length of -5 must become a start
    // of at most 5 and a length of at least 0 that together do not pass 5.
    EXPECT_LE(doc->wpText->SelStart(), 5);
    EXPECT_GE(doc->wpText->SelLength(), 0);
    EXPECT_LE(doc->wpText->SelStart() + doc->wpText->SelLength(), 5);
}
