#include "LegacyTestSupport.h"

#include "src/legacy_import/classic/ClassicConversion.h"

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
    bool operator==(const Snapshot &) const = default;
    QList<QByteArray> bytes;
    QList<QDateTime> times;
};

const QList<Res> kSections = {
    {"TEXT", 128, "Alpha", "plain"},
    {"TEXT", 129, "Beta", "one\x01two"},
    {"TEXT", 130, "Gamma", "three"},
};

} // namespace

class ConversionTest : public LegacyTest {
protected:
    // The fixture document and its sidecar, copied so that the test may compare them after.
    QString copyFixture()
    {
        for (const QString &name : {QStringLiteral("Novel.oart"), QStringLiteral("._Novel.oart")})
            EXPECT_TRUE(QFile::copy(kFixtures + "/" + name, path(name)));
        // An old date, so that any write would show.
        QFile f(path("Novel.oart"));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2001, 5, 4), QTime(3, 2, 1)), QFileDevice::FileModificationTime);
        return path("Novel.oart");
    }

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
    PrintGlobals::gPrintHeadFoot[1] = footer;
    const QString file = copyFixture();
    const Snapshot before(file);

    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->Title(), "Novel.oart (converted)");
    EXPECT_FALSE(doc->document);
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_TRUE(doc->Visible());
    EXPECT_FALSE(gIsOpening);
    EXPECT_EQ(gRecentDocs.value(1), file);
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    EXPECT_EQ(gWindowMenuItems[1].theWindowRef.get(), doc);

    // Sections in fork order; names lose their letters outside ASCII.
    ASSERT_EQ(doc->theText.size(), 4);
    EXPECT_EQ(doc->theText[1].name, "Chapter One");
    EXPECT_EQ(doc->theText[2].name, "Caf Notes");
    EXPECT_EQ(doc->theText[3].name, "");
    EXPECT_EQ(doc->topicsList->ListCount(), 3);
    EXPECT_EQ(doc->topicsList->List(1), "Caf Notes");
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
        labels.clear();
        added.clear();
        docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(path(c.name)), recordingHooks());
        ASSERT_TRUE(doc);
        EXPECT_EQ(labels, (QStringList{"Converting Section Alpha", "Converting Section Beta",
                                       "Converting Section Gamma", "Converting misc data"}));
        EXPECT_EQ(maximum_, 5);
        EXPECT_EQ(added, QStringList{path(c.name)});
        EXPECT_EQ(doc->theText[2].sText->Text(), "onetwo");
        EXPECT_EQ(doc->theText[2].text, QString::fromLatin1("one\x01two"));
        EXPECT_EQ(doc->theText[3].name, "Gamma");
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_FALSE(progressWindow::get().inited);
        doc->dontSave = true;
        doc->Close();
    }
}

TEST_F(ConversionTest, AForkWithoutSectionsAndAFileWithoutAFork)
{
    QFile f(path("empty.oart"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(ClassicConversion::convertOldOV(GetFolderItem(path("empty.oart")), recordingHooks()));
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_FALSE(gIsOpening);

    QFile s(path("._empty.oart"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(buildAppleDouble(buildFork({{"BBAR", 1, "Buttonbar State", "ON"}}), finderInfo("Oart", "OVRT")));
    s.close();
    docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(path("empty.oart")), recordingHooks());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->theText.size(), 1);
    EXPECT_EQ(doc->topicsList->ListCount(), 0);
    EXPECT_EQ(doc->topicsList->ListIndex(), -1) << "no row without sections";
    EXPECT_EQ(labels, QStringList{"Converting misc data"});
    EXPECT_EQ(maximum_, 2);
    EXPECT_EQ(doc->theStylesheet.value(1).name, "Normal");
}

TEST_F(ConversionTest, ProgressOnlyForOartOrALargeFork)
{
    QFile s(path("._plain"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(buildAppleDouble(buildFork(kSections), finderInfo("TEXT", "ttxt")));
    s.close();
    QFile(path("plain")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(ClassicConversion::convertOldOV(GetFolderItem(path("plain")), recordingHooks()));
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(ConversionTest, AFailureMidwayClosesTheHiddenWindowAndLeavesTheFileAlone)
{
    const QString file = copyFixture();
    const Snapshot before(file);
    ClassicConversion::Hooks hooks = recordingHooks();
    WindowRef<docWindow> made;
    hooks.addWindow = [&](const QString &) {
        made = gCurrentDoc;
        throw std::runtime_error("the platform failed");
    };
    EXPECT_THROW(ClassicConversion::convertOldOV(GetFolderItem(file), hooks), std::runtime_error);
    EXPECT_TRUE(made) << "the window was made before the failure";
    EXPECT_FALSE(made.isOpen());
    EXPECT_FALSE(gIsOpening);
    EXPECT_FALSE(progressWindow::get().inited);
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(Snapshot(file), before);
}

TEST_F(ConversionTest, SectionNamesAreCleaned)
{
    struct Case { const char *stored, *clean; };
    for (const Case &c : {Case{"Plain", "Plain"}, Case{"Caf\xE9", "Caf"}, Case{"\xE9\xE8", ""},
                          Case{"a\x01" "b\tc", "ab\tc"}, Case{"del\x7F", "del"}}) {
        EXPECT_EQ(ClassicConversion::cleanSectionName(QString::fromLatin1(c.stored)), QString::fromLatin1(c.clean))
            << c.stored;
    }
}

// --- The fork listing of another reader -----------------------------------------------------

TEST_F(ConversionTest, FonttoolsListsTheFixtureForkAsWeDo)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {"-c", "import fontTools.misc.macRes"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "fontTools (Debian package python3-fonttools) is not installed for " << python.toStdString();

    const auto carried = MacCarriers::parseAppleDouble(bytesOf(kFixtures + "/._Novel.oart"));
    ASSERT_TRUE(carried);
    QFile forkFile(path("fork.rsrc"));
    ASSERT_TRUE(forkFile.open(QIODevice::WriteOnly));
    forkFile.write(carried->resourceFork);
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
    ASSERT_EQ(doc->oldCategory, 2);
    EXPECT_LE(doc->wpText->SelStart(), 5);
    EXPECT_GE(doc->wpText->SelLength(), 0);
    EXPECT_LE(doc->wpText->SelStart() + doc->wpText->SelLength(), 5);
}
