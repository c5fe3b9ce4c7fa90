/*
 * Saves and loads preferences through real files in the preferences folder and checks the globals,
 * the directive list and the saved bytes that result. A load takes text from disk through the
 * directive list into globals and through the bindings; a save goes the other way, so a test can
 * look at any of the three stages. The fixture links the bindings to plain variables here and
 * starts each test from launch values with neither preferences file present. Lists such as the
 * glossary and the recent documents carry a blank entry at index 0, which is why the sizes checked
 * are one more than the number of items. Tests that replace those lists or arm a write failure put
 * things back themselves, since TearDown does not.
 */
#include "src/shared/AppPrefs.h"
#include "src/shared/ColorList.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RunningVersion.h"
#include "src/shared/prefsModule.h"

#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/SpecialFolder.h"
#include "platform/testing/Growth.h"
#include "platform/testing/TestResponder.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

using namespace GlobalsModule;
using namespace AppPrefs;

namespace {

QString prefsPath(const QString &name)
{
    return prefsModule::folderPath() + "/" + name;
}

// Makes the folder first, because QFile creates a file but not its missing directories. A failed
// ASSERT here leaves only this helper: the calling test goes on, with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a check for
// some content fails in both cases.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists the keys of a saved file in line order, repeats included, so that tests can check order
// and count. "#tabs 13" loses its first character and is cut at the first space, giving "tabs"; a
// line that starts with '!' is given as "!" alone.
QStringList keysOf(const QByteArray &file)
{
    QStringList keys;
    for (const QString &line : QString::fromUtf8(file).split('\n', Qt::SkipEmptyParts))
        keys << (line.startsWith('!') ? QStringLiteral("!") : line.mid(1).section(' ', 0, 0));
    return keys;
}

// Printing's default header and footer as the bindings reach them in these tests.
HeadFootPrefs headFoot[2];
// The lambdas in SetUp capture nothing and reach these variables through their static storage.
// Values therefore outlive a test, and SetUp has to reset each of them.
double leading = 0;
ScriptEditorPrefs scriptEditor;

// Some tests call SetUp again in the middle of their body to get back to a fresh start, so it must
// stay repeatable. It deletes both preferences files, so anything needed from them has to be read
// before that call.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(prefsPath(prefFilename));
        QFile::remove(prefsPath(oldPrefName));
        prefsModule::clear();
        setLaunchValues();
        bindings = Bindings();
        // The getters read the variables when they are called, not when they are bound, so a test
        // can change a variable after SetUp and the next save sees the new value.
        bindings.leading = [] { return leading; };
        bindings.setLeading = [](double v) { leading = v; };
        bindings.headFoot = [](int i) { return headFoot[i]; };
        bindings.setHeadFoot = [](int i, const HeadFootPrefs &r) { headFoot[i] = r; };
        bindings.scriptEditor = [] { return scriptEditor; };
        bindings.setScriptEditor = [](const ScriptEditorPrefs &s) { scriptEditor = s; };
        headFoot[0] = headFoot[1] = HeadFootPrefs();
        leading = 1.2;
        scriptEditor = ScriptEditorPrefs();
        // A save writes the running version into the file; fixing it here makes a line such as
        // "#lastrunversion 1.0.0" predictable.
        RunningVersion::set(1, 0, 0);
    }
    // Leaves the files on disk, as the next SetUp removes them. Glossary, recent document and
    // other list globals are not touched here.
    void TearDown() override
    {
        bindings = Bindings();
        RunningVersion::reset();
        prefsModule::clear();
    }
    // The name picks whether the current or the old preferences file is written. SetUp has removed
    // both, so the one written here is the only one the load can find.
    void loadFrom(const QString &name, const QByteArray &content)
    {
        writeFile(prefsPath(name), content);
        loadPrefs();
    }
};

} // namespace

TEST_F(Prefs, NoFileKeepsTheLaunchValues)
{
    // Both values differ from the launch ones, so the checks below pass only if a load without a
    // file sets the launch values again instead of leaving the globals alone.
    gAutosave = 0;
    gTabWidth = "x";
    loadPrefs();
    EXPECT_EQ(gTabWidth, "     ");
    EXPECT_TRUE(gSmartQuotes);
    EXPECT_EQ(gAutosave, 5);
    EXPECT_EQ(gWordsPerPage, 250);
    EXPECT_EQ(gDisplayLines, 0);
    EXPECT_EQ(gDefaultFont, "Monaco");
    EXPECT_EQ(gColorByName.Key(0), "Black");
    EXPECT_GT(gColorByName.Count(), 1) << "the default colour list";
}

// A preferences file the launch cannot read is kept aside as "preferences.bad", named in the
// message, and the defaults saved after never replace what it held.
TEST_F(Prefs, AnUnreadableFileIsKeptAsideAndNeverOverwritten)
{
    const QString bad = prefsPath("preferences.bad");
    // A file left by an earlier run must not be taken for the one this run sets aside.
    QFile::remove(bad);
    const QByteArray junk("\x01\x02 not preferences \xff\n");
    // Each case puts something unreadable under the preferences name and gives the sentence that
    // is expected in the middle of the message.
    const struct {
        const char *what;
        std::function<void()> make;
        QString sentence;
    } cases[] = {
        {"junk", [&] { writeFile(prefsPath(prefFilename), junk); },
         "\u201cOrvella Prefs.txt\u201d holds no preferences."},
        {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", prefsPath(prefFilename))); },
         "\u201cOrvella Prefs.txt\u201d cannot be opened: it is not a file (a pipe, a device or a socket)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, the save of the case before has left a regular file here, and
        // QFile::link does not replace an existing name.
        QFile::remove(prefsPath(prefFilename));
        c.make();
        prefsModule::clear();
        setLaunchValues();
        TestResponder responder;
        responder.press("OK");
        loadPrefs();
        EXPECT_EQ(responder.messages(),
                  QStringList{"Your preferences could not be read: " + c.sentence
                              + " It is kept as \u201cpreferences.bad\u201d. The default settings are used."});
        EXPECT_EQ(gAutosave, 5);
        // The save must succeed under the normal name although the load failed, and must write the
        // defaults: autosave is 5, as after a launch without a file.
        ASSERT_TRUE(savePrefs());
        EXPECT_TRUE(readFile(prefsPath(prefFilename)).contains("#autosave 5"));
        // The link itself has to be moved aside, not a copy of what it leads to. It is checked by
        // its target, because reading /dev/zero to its end would never finish.
        if (QFileInfo(bad).isSymLink()) {
            EXPECT_EQ(QFileInfo(bad).symLinkTarget(), "/dev/zero");
        } else {
            EXPECT_EQ(readFile(bad), junk);
        }
        QFile::remove(bad);
    }
}

// A key missing from an existing file does not always give the launch value. Without a file
// autosave is 5, displaylines 0 and the font "Monaco"; with a file that lacks these keys they
// become 0, 1 and an empty name. The template, the leading and the header keep what they held
// before the load.
TEST_F(Prefs, AFileOfOneLineGivesTheMissingKeyValues)
{
    gTemplate = "/launch/template.ovx";
    loadFrom(prefFilename, "#smartquotes on\n");
    EXPECT_TRUE(gSmartQuotes);
    EXPECT_EQ(gAutosave, 0);
    EXPECT_EQ(gWordsPerPage, 250);
    EXPECT_EQ(gDisplayLines, 1);
    EXPECT_TRUE(gDisplayStyleinfo);
    EXPECT_TRUE(gDateClockOn);
    EXPECT_EQ(gTabWidth, "     ");
    EXPECT_FALSE(gSecondsClock);
    EXPECT_FALSE(gDefaultToolbar);
    EXPECT_FALSE(gAutoName) << "a missing autoname reads false";
    EXPECT_FALSE(gInfoDisplay);
    EXPECT_EQ(gDefaultSize, 0);
    EXPECT_EQ(gDefaultFont, "");
    EXPECT_EQ(gPrintMargins, (MarginClass{0, 0, 0, 0}));
    EXPECT_EQ(gTemplate, "/launch/template.ovx");
    EXPECT_EQ(leading, 1.2) << "a missing leading keeps the launch value";
    EXPECT_EQ(headFoot[0], HeadFootPrefs());
}

TEST_F(Prefs, ValueFormsAndClamps)
{
    // The value is read through a function because it must be fetched after the load, not while
    // the table is built.
    struct Row {
        const char *line;
        std::function<QVariant()> read;
        QVariant expected;
    };
    // Each line is loaded as a whole file. Zero or a negative number often means the default,
    // while a value beyond a limit is pulled to it: fullscreencolumns 0 gives 70, 12 gives 40 and
    // 999 gives 120. Tabs 13 stands for "<tab>", and other counts give that many spaces, up to 64.
    // Numbers too big for an int are still clamped, and "12x" reads as 12. Flags differ by key:
    // clock takes "on" and "TRUE" but not "T", whereas alternatelinehighlight takes "t", and a
    // bare displaystyleinfo counts as true.
    const QList<Row> rows = {
        {"#tabs 13", [] { return gTabWidth; }, "<tab>"},
        {"#tabs 4", [] { return gTabWidth; }, "    "},
        {"#tabs 0", [] { return gTabWidth; }, "     "},
        {"#tabs -3", [] { return gTabWidth; }, "     "},
        {"#tabs 9999", [] { return int(gTabWidth.size()); }, 64},
        {"#clock on", [] { return gSecondsClock; }, true},
        {"#clock TRUE", [] { return gSecondsClock; }, true},
        {"#clock T", [] { return gSecondsClock; }, false},
        {"#clock yes", [] { return gSecondsClock; }, false},
        {"#displaystyleinfo", [] { return gDisplayStyleinfo; }, true},
        {"#displaystyleinfo off", [] { return gDisplayStyleinfo; }, false},
        {"#autosave 30", [] { return gAutosave; }, 30},
        {"#autosave 99999999999", [] { return gAutosave; }, 10000},
        {"#autosave -5", [] { return gAutosave; }, 0},
        {"#autobackup 99999", [] { return gAutoBackup; }, 10000},
        {"#maxautobackup 2147483647", [] { return gMaxAutoBackup; }, 10000},
        {"#maxautobackup 100", [] { return gMaxAutoBackup; }, 100},
        {"#wordsperpage 0", [] { return gWordsPerPage; }, 250},
        {"#wordsperpage -7", [] { return gWordsPerPage; }, 250},
        {"#wordsperpage 300", [] { return gWordsPerPage; }, 300},
        {"#fullscreencolumns 90", [] { return gFullScreenColumns; }, 90},
        {"#fullscreencolumns 0", [] { return gFullScreenColumns; }, 70},
        {"#fullscreencolumns 12", [] { return gFullScreenColumns; }, 40},
        {"#fullscreencolumns 999", [] { return gFullScreenColumns; }, 120},
        {"#leading 0", [] { return leading; }, 1.2},
        {"#leading -2", [] { return leading; }, 1.2},
        {"#leading 1.5", [] { return leading; }, 1.5},
        {"#defaultsize 12x", [] { return gDefaultSize; }, 12},
        {"#defaultsize abc", [] { return gDefaultSize; }, 0},
        {"#printmargins 36,54.5,72,18", [] { return gPrintMargins.right; }, 54.5},
        {"#sectionlistfont Times,11", [] { return gSectionListFont + "/" + QString::number(gSectionListFontSize); }, "Times/11"},
        {"#stylepalette F,1,2,3,4", [] { return gStylePaletteOpen; }, false},
        {"#smartquotes on", [] { return gStylePalettePosition; }, ""},
        {"#stylepalette T,1,2,3,4", [] { return gStylePalettePosition + (gStylePaletteOpen ? "+open" : ""); }, "1,2,3,4+open"},
        {"#ALTERNATELINEHIGHLIGHT t", [] { return scriptEditor.alternateLineHighlight; }, true},
        {"#scriptfontsize 11", [] { return scriptEditor.fontSize; }, 11},
    };
    for (const Row &row : rows) {
        // Without a fresh start a row could pass or fail on a value left by the row before;
        // "#leading 0", for one, expects the launch value 1.2 to be kept.
        SetUp();
        loadFrom(prefFilename, QByteArray(row.line) + "\n");
        EXPECT_EQ(row.read(), row.expected) << row.line;
    }
}

// The reverse of the load: "<tab>" is written as 13 and a run of spaces as its length. The
// directive list shows what the save put in, so the file need not be read.
TEST_F(Prefs, TabsAreSavedAsTheirCount)
{
    gTabWidth = "<tab>";
    savePrefs();
    EXPECT_EQ(prefsModule::pGetDirective("tabs"), "13");
    gTabWidth = "    ";
    savePrefs();
    EXPECT_EQ(prefsModule::pGetDirective("tabs"), "4");
}

TEST_F(Prefs, FixtureRoundTripKeepsOrderAndCommentsAndTrailsTheLists)
{
    QFile f(QStringLiteral(ORVELLA_FIXTURES) + "/shared/app-prefs.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fixture text is copied into the preferences folder, so the save below rewrites that copy
    // and leaves the fixture itself unchanged.
    loadFrom(prefFilename, f.readAll());

    EXPECT_TRUE(gSmartQuotes);
    EXPECT_EQ(gTabWidth, "<tab>");
    EXPECT_TRUE(gSecondsClock);
    EXPECT_EQ(gAutosave, 20);
    EXPECT_EQ(headFoot[0].fontColor, Color(255, 0, 0));
    EXPECT_TRUE(headFoot[0].fontBold);
    EXPECT_EQ(headFoot[0].fontName, "Times");
    EXPECT_EQ(headFoot[0].fontSize, 14);
    EXPECT_EQ(headFoot[0].s, "left\tcentre\tright");
    EXPECT_TRUE(headFoot[0].line);
    EXPECT_EQ(headFoot[0].lineWeight, 2);
    EXPECT_EQ(headFoot[1], HeadFootPrefs()) << "no footer key resets the record";
    EXPECT_EQ(gSectionDividerText, "Section: <name><r>") << "only the old file is migrated";
    // Index 0 is the blank entry, so a size of 2 means that one glossary item was read, and it
    // stands at index 1.
    ASSERT_EQ(gGlossaryItems.size(), 2);
    EXPECT_EQ(gGlossaryItems.at(1).name, "sig");
    EXPECT_EQ(gGlossaryItems.at(1).text, "Best wishes");

    ASSERT_TRUE(savePrefs());
    const QByteArray saved = readFile(prefsPath(prefFilename));
    EXPECT_FALSE(saved.contains("junk"));
    const QStringList keys = keysOf(saved);
    // The eight entries from the loaded file must come first in their old order, the '!' comment
    // line included. Keys the save adds follow from index 8.
    const QStringList head = keys.mid(0, 8);
    EXPECT_EQ(head, (QStringList{"!", "version", "smartquotes", "tabs", "clock", "header",
                                 "sectiondividertext", "autosave"}))
        << "the file's own keys keep their order";
    EXPECT_EQ(keys.at(8), "defaulttemplate") << "an empty list writes no line: " << keys.join(' ').toStdString();
    EXPECT_TRUE(keys.contains("glossaryitem"));
    EXPECT_GT(keys.indexOf("glossaryitem"), keys.indexOf("rememberpath"));
    EXPECT_GT(keys.indexOf("glossaryitem"), keys.indexOf("autosave")) << "list keys trail";
    EXPECT_EQ(keys.last(), "colorlist");
    EXPECT_EQ(keys.count("version"), 1);
    // The fixture's script editor record has its default value here, and the save writes it out as
    // "F" through the binding.
    EXPECT_TRUE(saved.contains("#alternatelinehighlight F\n"));
    EXPECT_TRUE(saved.contains("#lastrunversion 1.0.0\n"));

    // What was saved reads back the same.
    const HeadFootPrefs header = headFoot[0];
    // Deletes the file and resets the header record, which is why the saved bytes and the header
    // were copied first. What is checked below can then only come from the load.
    SetUp();
    writeFile(prefsPath(prefFilename), saved);
    loadPrefs();
    EXPECT_EQ(headFoot[0], header);
    EXPECT_EQ(gTabWidth, "<tab>");
}

// The old file is read when the current one is absent. Its divider text gains two "<r>" in front
// and one behind, so "Section: <name><r>" becomes "<r><r>Section: <name><r><r>"; the same text in
// the current file is left as it is.
TEST_F(Prefs, TheOldFileIsReadAndItsDividerMigrated)
{
    loadFrom(oldPrefName, "#sectiondividertext Section: <name><r>\n");
    EXPECT_EQ(gSectionDividerText, "<r><r>Section: <name><r><r>");
    ASSERT_TRUE(savePrefs());
    EXPECT_TRUE(QFile::exists(prefsPath(prefFilename)));
    EXPECT_TRUE(QFile::exists(prefsPath(oldPrefName))) << "the old file is never removed";
}

// A recent document whose name holds byte 0xFF is saved with the name's bytes and read back as
// the same name: it stays in the list, and names the file.
TEST_F(Prefs, ARecentDocumentNamedWithByteFFStaysInTheList)
{
    // Byte 0xFF cannot occur in UTF-8, so an ordinary conversion to QString would lose it. The
    // test keeps the raw bytes for the system calls and the decoded form for the list.
    const QByteArray raw = QFile::encodeName(QDir::homePath()) + "/Chapter \xff.ovx";
    const QString path = NativeName::decode(raw);
    {
        // Opened with the raw bytes, so that the name on disk does not depend on the conversion
        // being tested. The file must exist, because a load drops recent documents that are
        // missing.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    gRecentDocs = {QString(), path};
    ASSERT_TRUE(savePrefs());
    EXPECT_TRUE(readFile(prefsPath(prefFilename)).contains("#recentdoc " + raw + "\n"));
    // Emptying both the directive list and the recent list means the path can only come back from
    // the file.
    prefsModule::clear();
    gRecentDocs = {QString()};
    loadPrefs();
    EXPECT_EQ(gRecentDocs, (QStringList{QString(), path}));
    EXPECT_TRUE(GetFolderItem(gRecentDocs.value(1)).Exists());
    ::unlink(raw.constData());
    gRecentDocs = {QString()};
}

TEST_F(Prefs, ListsDropMissingFilesAndDuplicates)
{
    const QString home = QDir::homePath();
    writeFile(home + "/one.ovx", "x");
    writeFile(home + "/two.ovx", "x");
    // Four recent documents go in: one, a missing file, one again, and two. The blank entry, one
    // and two are left, in the order in which they first appear.
    loadFrom(prefFilename, ("#recentdoc " + home + "/one.ovx\n#recentdoc /missing/file.ovx\n#recentdoc "
                            + home + "/one.ovx\n#recentdoc " + home + "/two.ovx\n#rememberpath " + home
                            + "/two.ovx\n")
                               .toUtf8());
    EXPECT_EQ(gRecentDocs, (QStringList{QString(), home + "/one.ovx", home + "/two.ovx"}));
    EXPECT_EQ(gRememberPath, (QStringList{QString(), home + "/two.ovx"}));
    // A load moves these entries out of the directive list into their own lists; a save puts them
    // back as directives.
    EXPECT_EQ(prefsModule::pDirectiveCount("recentdoc"), 0) << "list keys leave the directive list";
}

TEST_F(Prefs, ListEntriesWithLineEndsAreNotSaved)
{
    // Written as it stands, the second path would end its line early and put "#autosave 0.ovx" at
    // the start of the next, where a load would take it for a preference. Entries with '\n' or
    // '\r' are therefore left out whole, which the single "#autosave " line checks.
    gRecentDocs = {QString(), "/a/ok.ovx", "/a/bad\n#autosave 0.ovx"};
    gGlossaryItems = {glossaryClass(), glossaryClass{"x", "one\rtwo"}, glossaryClass{"y", "fine"}};
    ASSERT_TRUE(savePrefs());
    const QByteArray saved = readFile(prefsPath(prefFilename));
    EXPECT_EQ(prefsModule::pDirectiveCount("recentdoc"), 1);
    EXPECT_EQ(prefsModule::pDirectiveCount("glossaryitem"), 1);
    EXPECT_EQ(saved.count("#autosave "), 1);
}

TEST_F(Prefs, SavingTwiceLeavesExactlyTheRemainingGlossaryEntries)
{
    gGlossaryItems = {glossaryClass(), glossaryClass{"a", "1"}, glossaryClass{"b", "2"}, glossaryClass{"c", "3"}};
    savePrefs();
    // Index 2 is "b", as index 0 is the blank entry. The second save must replace the three
    // directives of the first, not add to them, leaving "a" and "c" as numbers 1 and 2.
    gGlossaryItems.removeAt(2);
    savePrefs();
    EXPECT_EQ(prefsModule::pDirectiveCount("glossaryitem"), 2);
    EXPECT_EQ(prefsModule::pGetDirective("glossaryitem", 1), "a\t1");
    EXPECT_EQ(prefsModule::pGetDirective("glossaryitem", 2), "c\t3");
}

TEST_F(Prefs, ScriptPaletteLocationComesFromTheOpenPalette)
{
    gScriptPalette = true;
    // QRect takes left, top, width, height, but the saved text puts top before left, so x 30 and y
    // 20 are saved as "20 30 200 300". The two are given different values so that a swap would
    // show.
    bindings.scriptPaletteBounds = []() -> std::optional<QRect> { return QRect(30, 20, 200, 300); };
    savePrefs();
    EXPECT_EQ(prefsModule::pGetDirective("scriptpalettelocation"), "20 30 200 300");
}

TEST_F(Prefs, ColourListNeverHoldsBlackAndAnEmptyOneGivesTheDefault)
{
    // Entries are "name#hex", separated by tabs. Black is the first colour in memory but is not
    // written, so the saved text must equal the text given here.
    buildColorList("Red#FF0000\tPale#E0E0E0");
    savePrefs();
    EXPECT_EQ(prefsModule::pGetDirective("colorlist"), "Red#FF0000\tPale#E0E0E0");
    SetUp();
    loadFrom(prefFilename, "#colorlist \n");
    // An empty colorlist line in the file and an empty text passed to buildColorList must both end
    // in the same default list.
    const int defaultCount = gColorByName.Count();
    buildColorList(QString());
    EXPECT_EQ(gColorByName.Count(), defaultCount);
    EXPECT_GT(defaultCount, 1);
}

TEST_F(Prefs, UnboundKeysKeepWhatTheFileHeld)
{
    loadFrom(prefFilename, "#header anything\n#leading 2\n");
    // The bindings are dropped after the load, so the save has no source for these keys and must
    // leave the directives as read. Leading stays "2" and is not replaced by a default.
    bindings = Bindings();
    savePrefs();
    EXPECT_EQ(prefsModule::pGetDirective("header"), "anything");
    EXPECT_EQ(prefsModule::pGetDirective("leading"), "2");
}

TEST_F(Prefs, AFailedSaveIsReportedOncePerRun)
{
    // Whether a failure has been reported is remembered between saves, so it is reset here to make
    // the first failure count as new.
    resetFailureReport();
    TestResponder responder;
    responder.press("OK");
    ReplacingFile::failNextAfter(0);
    EXPECT_FALSE(savePrefs());
    // Nothing has changed since the last failed save, so this one gives false without a second
    // message. That is why only one "OK" was prepared for the two saves.
    ReplacingFile::failNextAfter(0);
    EXPECT_FALSE(savePrefs());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages().at(0).contains("preferences"));
    // A change made after that (a glossary edit, say) that fails to be saved is told again, each
    // time; a later good save and a failure after it are told too.
    responder.press("OK");
    gGlossaryItems.append(glossaryClass{"sig", "Yours truly"});
    ReplacingFile::failNextAfter(0);
    EXPECT_FALSE(savePrefs());
    EXPECT_EQ(responder.messages().size(), 2);
    responder.press("OK");
    gGlossaryItems.append(glossaryClass{"addr", "Main Street"});
    ReplacingFile::failNextAfter(0);
    EXPECT_FALSE(savePrefs());
    EXPECT_EQ(responder.messages().size(), 3);
    // No failure is armed for this save: each failNextAfter call spoils one write only. A good
    // save makes the next failure worth telling again, even with unchanged preferences, which
    // brings the count to 4.
    EXPECT_TRUE(savePrefs());
    responder.press("OK");
    ReplacingFile::failNextAfter(0);
    EXPECT_FALSE(savePrefs());
    EXPECT_EQ(responder.messages().size(), 4);
    ReplacingFile::failNextAfter(-1);
    gGlossaryItems = {glossaryClass()};
    resetFailureReport();
}

// Glossary items are written and read in one pass each: four times the items take at most five
// times as long to save and read back.
TEST_F(Prefs, GlossaryItemsSaveAndLoadInLinearTime)
{
    // The sizes and the last text are checked within the timed work, so losing items cannot pass
    // for being fast. The directive list is cleared between the save and the load, which makes the
    // load read the file.
    auto roundTrip = [](int count) {
        gGlossaryItems = {glossaryClass()};
        for (int i = 0; i < count; ++i)
            gGlossaryItems.append(glossaryClass{QStringLiteral("g%1").arg(i), QStringLiteral("text of item %1").arg(i)});
        EXPECT_TRUE(savePrefs());
        prefsModule::clear();
        gGlossaryItems = {glossaryClass()};
        loadPrefs();
        EXPECT_EQ(gGlossaryItems.size(), count + 1);
        EXPECT_EQ(gGlossaryItems.last().text, QStringLiteral("text of item %1").arg(count - 1));
    };
    // Each save waits for the disk, whose time comes and goes under load: measured again while it
    // is not below the limit (a save or load that grows faster than linear stays above it each time).
    // Linear gives about 4, quadratic 16.
    const double ratio = growthRatioBelow(6.0, roundTrip, 10000, 3, 5);
    EXPECT_LT(ratio, 6.0) << "40,000 items took " << ratio << " times as long as 10,000";
    gGlossaryItems = {glossaryClass()};
}

// Nine fields joined by character 6 need eight separators. The tabs inside s have to be stored as
// something other than a tab or character 6, or the count would rise, and must be turned back into
// tabs on reading. Only values are converted, so no fixture is needed.
TEST(HeadFootText, NineFieldsRoundTrip)
{
    HeadFootPrefs r;
    r.fontBold = true;
    r.fontColor = Color(10, 20, 30);
    r.fontName = "Geneva";
    r.fontSize = 9;
    r.s = "a\tb\tc";
    r.lineWeight = 3;
    const QString text = headFootToText(r);
    EXPECT_EQ(text.count(QChar(6)), 8);
    EXPECT_FALSE(text.contains('\t'));
    EXPECT_EQ(textToHeadFoot(text), r);
}

// A million glossary items are saved and read back with every other preference: the file the save
// writes is never one the next launch refuses.
TEST_F(Prefs, AMillionGlossaryItemsSaveAndReadBack)
{
    constexpr int kItems = 1000000;
    gGlossaryItems = {glossaryClass()};
    gGlossaryItems.reserve(kItems + 1);
    for (int i = 0; i < kItems; ++i)
        gGlossaryItems.append(glossaryClass{QStringLiteral("g%1").arg(i), QStringLiteral("text of glossary item %1").arg(i)});
    // Both values differ from the launch ones, 5 and true, so finding them after the load proves
    // that they were read from the file.
    gAutosave = 7;
    gSmartQuotes = false;
    ASSERT_TRUE(savePrefs());
    // Makes sure the file is really large. A line for a six-digit item takes about 51 bytes, so a
    // million of them come to some 50 million bytes, well above the 16,777,216 checked here.
    EXPECT_GT(QFile(prefsPath(prefFilename)).size(), 16LL * 1024 * 1024);
    prefsModule::clear();
    setLaunchValues();
    gGlossaryItems = {glossaryClass()};
    {
        TestResponder responder; // no message may come
        loadPrefs();
        EXPECT_EQ(responder.messages(), QStringList());
    }
    // A fatal check, because last() must not be called on an empty list.
    ASSERT_EQ(gGlossaryItems.size(), kItems + 1);
    EXPECT_EQ(gGlossaryItems.last().name, QStringLiteral("g%1").arg(kItems - 1));
    EXPECT_EQ(gGlossaryItems.last().text, QStringLiteral("text of glossary item %1").arg(kItems - 1));
    EXPECT_EQ(gAutosave, 7);
    EXPECT_FALSE(gSmartQuotes);
    gGlossaryItems = {glossaryClass()};
}
