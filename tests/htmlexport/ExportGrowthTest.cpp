// The exports keep linear time as the document grows: four times the input within five times the
// time, against a baseline taken in the same test. Each runs through its menu road with every
// section chosen.

#include "HtmlExportTestSupport.h"

#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/interchange/Interchange.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ResourceText.h"

#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

using namespace GlobalsModule;

namespace {

class ExportGrowthTest : public HtmlExportTestBase {
protected:
    void SetUp() override
    {
        HtmlExportTestBase::SetUp();
        ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
        gSectionDividerText = QStringLiteral("<r>== <name> ==<r>");
    }

    // The document of count sections, each of words words of the corpus novel's prose (its words
    // in turn, every twentieth one that an export escapes or encodes) in runs of alternating
    // style, every seventh with an insert of the section before it, each with a link to the one
    // after; a paragraph every 40 words. Made at the first call for that size and kept, so that the fastest
    // of the timed runs holds the export alone.
    docWindow *document(int count, int words, int runs)
    {
        docWindow *&doc = documents[{count, words}];
        if (doc)
            return doc;
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names.append(QStringLiteral("Section %1").arg(i));
        doc = newDocument(names);
        doc->HTMLPrefs = newDocumentHTMLPrefs();
        static const QStringList prose = proseParagraphs().join(QChar(32)).split(QChar(32), Qt::SkipEmptyParts);
        const QStringList escaped = QStringLiteral("caf\u00E9 & <em> na\u00EFve").split(u' ');
        qsizetype next = 0;
        for (int i = 1; i <= count; ++i) {
            StyledText text;
            int word = 0;
            for (int r = 0; r < runs; ++r) {
                StyleRun style = run(QString(), r % 2 ? "Times" : "Geneva", 10 + r % 3, r % 2 == 0);
                style.Italic = r % 3 == 1;
                QString piece;
                for (int k = 0; k < words / runs; ++k, ++word)
                    piece += (word % 20 == 19 ? escaped[(word / 20) % escaped.size()] : prose[next++ % prose.size()])
                             + ((word + 1) % 40 == 0 ? QChar(13) : QChar(32));
                if (r == 0 && i > 1)
                    piece += QStringLiteral("<insert Section %1> ").arg(i - 1).repeated(i % 7 == 0 ? 1 : 0);
                if (r == runs - 1)
                    piece += QStringLiteral("<link Section %1>").arg(i + 1);
                style.Text = piece;
                text.AppendStyleRun(style);
            }
            setSection(doc, i, text);
        }
        doc->topicsList->setListIndex(0);
        return doc;
    }

    // The command on doc with every section chosen, the HTML options in one file, the file at name.
    static void exportAll(docWindow *doc, void (*command)(docWindow &), const QString &file)
    {
        QFile::remove(file);
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &range = dynamic_cast<RangeDialog &>(window);
            range.checkAll();
            range.OKButton_Action();
        });
        if (command == HtmlExport::menuExportHTML) {
            responder.onWindow([](Window &window) {
                auto &options = dynamic_cast<HTMLExportWindow &>(window);
                options.onefileRadio->setValue(true);
                options.okButton_Action();
            });
        }
        responder.choosePath(file);
        doc->theSectionRange.clear();
        command(*doc);
        ASSERT_EQ(responder.pendingAnswers(), 0);
        ASSERT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
    }

    // The HTML export of doc with every section chosen, one file per section of the built-in
    // template, into folder (made anew).
    static void exportPages(docWindow *doc, const QString &folder)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &range = dynamic_cast<RangeDialog &>(window);
            range.checkAll();
            range.OKButton_Action();
        });
        responder.onWindow([](Window &window) {
            auto &options = dynamic_cast<HTMLExportWindow &>(window);
            options.separateRadio->setValue(true);
            options.templatePopup->setListIndex(-1);
            options.okButton_Action();
        });
        responder.choosePath(folder + QStringLiteral("/site.html"));
        doc->theSectionRange.clear();
        HtmlExport::menuExportHTML(*doc);
        ASSERT_EQ(responder.pendingAnswers(), 0);
        ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), doc->theText.size() - 1);
    }

    std::map<std::pair<int, int>, docWindow *> documents;
};

} // namespace

TEST_F(ExportGrowthTest, HTMLExportOfLongStyledSectionsGrowsLinearly)
{
    const double ratio = growthRatioBelow(
        5.0,
        [&](int sections) {
            exportAll(document(sections, 2000, 34), HtmlExport::menuExportHTML, path("long.html"));
        },
        10, 3);
    EXPECT_LT(ratio, 5.0);
}

TEST_F(ExportGrowthTest, TextAndHTMLExportsOfManySectionsGrowLinearly)
{
    // 2,500 sections and 10,000, each the best of 9 runs, the measure taken again when it is not
    // below the limit: load that comes and goes decides nothing.
    for (auto command : {Interchange::menuExportText, HtmlExport::menuExportHTML}) {
        const double ratio = growthRatioBelow(
            5.0,
            [&](int sections) {
                exportAll(document(sections, 3, 1), command,
                          path(command == HtmlExport::menuExportHTML ? "many.html" : "many.txt"));
            },
            2500, 9);
        EXPECT_LT(ratio, 5.0) << (command == HtmlExport::menuExportHTML ? "HTML" : "text") << " took " << ratio
                              << " times as long for four times the sections";
    }
}

TEST_F(ExportGrowthTest, RTFAndPalmDOCExportsOfLongStyledSectionsGrowLinearly)
{
    for (auto command : {Interchange::menuExportRTF, Interchange::menuExportPalmDOC}) {
        const bool rtf = command == Interchange::menuExportRTF;
        // Timed in processor time, with samples that no cache holds at either size: with a few
        // sections the small one fitted and the large one did not, which a busy machine's shared
        // cache turned into a ratio near 5 for work whose instructions grow less than threefold.
        const double ratio = cpuGrowthRatioBelow(
            5.0,
            [&](int sections) {
                exportAll(document(sections, 2000, 34), command, path(rtf ? "long.rtf" : "long.pdb"));
            },
            60, 5);
        EXPECT_LT(ratio, 5.0) << (rtf ? "RTF" : "Palm DOC") << " took " << ratio
                              << " times as long for four times the sections";
    }
}

TEST_F(ExportGrowthTest, HTMLExportOfOneFilePerSectionGrowsLinearly)
{
    const double ratio = growthRatioBelow(
        5.0,
        [&](int sections) { exportPages(document(sections, 3, 1), path(QStringLiteral("pages%1").arg(sections))); },
        250, 5);
    EXPECT_LT(ratio, 5.0) << "one file per section took " << ratio << " times as long for four times the sections";
}
