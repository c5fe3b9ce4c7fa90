// The two manuals as shipped: every page is read into the browser with a title of its own, every
// link leads to a page of the manual, tidy finds no errors, the sample scripts print what the
// page says they print, and the build made both PDF files.
#include "src/spelling_help/HelpWindows.h"

#include "platform/script/ScriptEngine.h"
#include "platform/ui/HTMLViewer.h"
#include "platform/ui/ListBox.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The path holds a "#", so it is used as a file path throughout; parsed as a URL, everything from
// "#" on would become the fragment.
const QString documentation = QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/#Documentation");
const QStringList manuals = {QStringLiteral("ovmanual_html"), QStringLiteral("ovscripting_html")};

// A file that can't be opened reads as empty text, so in the page test it shows up as an empty
// title.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives full paths from the folder and its sub-folders. Directory iteration has no fixed order, so
// the list is sorted to make "the first match" the same on each run.
QStringList htmlPages(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QString unescape(QString s)
{
    // "&amp;" must come last: "&amp;lt;" then becomes the text "&lt;". Replaced first, it would be
    // unescaped a second time and end as "<".
    return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#x27;", "'").replace("&amp;", "&");
}

TEST(ShippedManuals, EveryPageIsReadWithItsOwnTitleAndEveryLinkResolves)
{
    for (const QString &manual : manuals) {
        const QString folder = documentation + "/" + manual;
        const QStringList pages = htmlPages(folder);
        // Without a minimum, a wrong or empty folder would pass, since the loops below would have
        // nothing to check.
        ASSERT_GE(pages.size(), 5) << manual.toStdString();
        // A window reads only the first folder it is shown, so each manual needs a new one.
        WindowRef<helpWindowWeb> help(newWindow<helpWindowWeb>());
        help->helpShow(GetFolderItem(folder));
        ASSERT_TRUE(help->helpInited);
        // Titles are unique, so no page is left out.
        EXPECT_EQ(help->helpHTML.Count(), pages.size()) << manual.toStdString();
        EXPECT_EQ(help->helpSearchText.size(), pages.size());
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString &path : pages) {
            const QString text = readText(path);
            const QString title = helpWindowWeb::helpReturnTitle(text);
            EXPECT_FALSE(title.isEmpty()) << path.toStdString();
            EXPECT_TRUE(help->helpHTML.HasKey(title)) << path.toStdString();
            for (auto m = href.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                const QUrl url(target);
                // A link with a scheme, such as "https:", is not relative and ends the test here.
                ASSERT_TRUE(url.isRelative()) << path.toStdString() << ": " << target.toStdString();
                // Links count from the folder of the page they stand on. path() drops any "#part",
                // and full decoding turns "a%20b.html" into "a b.html", the name on disk.
                const QString resolved = QFileInfo(path).absoluteDir().filePath(url.path(QUrl::FullyDecoded));
                EXPECT_TRUE(QFileInfo::exists(resolved)) << path.toStdString() << ": " << target.toStdString();
            }
        }
        // Following a link in the viewer selects the linked page in the tree, opening its folder.
        help->topicsList->setListIndex(0);
        // Takes the first path in sorted order with a file or folder name starting "02 "; value(0)
        // is empty when there is none, and the check is left out for that manual.
        const QString last = pages.filter("/02 ").value(0);
        if (!last.isEmpty()) {
            help->hViewer->LoadPage(GetFolderItem(last));
            const int row = help->topicsList->ListIndex();
            ASSERT_GE(row, 0);
            EXPECT_EQ(help->topicsList->List(row), helpWindowWeb::helpReturnTitle(readText(last)));
        }
        help->Close();
    }
}

TEST(ShippedManuals, TidyFindsNoErrors)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    for (const QString &manual : manuals) {
        for (const QString &path : htmlPages(documentation + "/" + manual)) {
            QProcess p;
            p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), path});
            // False when tidy could not start as well as when it runs longer than 30 seconds.
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString report = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
            // tidy exits with 1 for warnings alone and 2 for errors, so warnings are let through.
            EXPECT_LT(p.exitCode(), 2) << path.toStdString() << "\n" << report.toStdString();
            EXPECT_FALSE(report.contains("Error:")) << path.toStdString() << "\n" << report.toStdString();
        }
    }
}

// Stands in for the script context with the commands the scripting manual documents.
class ManualContext : public QObject {
    Q_OBJECT
public:
    QStringList calls;
public slots:
    void newDocument() { calls << QStringLiteral("newDocument"); }
    QString getVersion() { return QStringLiteral("1.0.0"); }
};

// Collects what a run prints and reports, for comparison after Run(). Both kinds of error share
// one list, so a single comparison with an empty list covers them and a failure shows their text.
class SampleRunner : public ScriptEngine {
public:
    QStringList printed;
    QStringList errors;

protected:
    void Event_CompilerError(int line, int number, const QString &message) override
    {
        errors << QStringLiteral("compile %1 %2 %3").arg(line + 1).arg(number).arg(message);
    }
    void Event_RuntimeError(int line, const RuntimeException &error) override
    {
        errors << QStringLiteral("runtime %1 %2").arg(line + 1).arg(error.Message());
    }
    void Event_Print(const QString &message) override { printed << message; }
};

TEST(ShippedManuals, SampleScriptsPrintWhatTheManualSays)
{
    // Group 1 is the expected output, group 2 the script. The script may span lines, and the lazy
    // match stops at the first closing tag; a greedy one would run on to the page's last sample.
    // The attributes must stand exactly in this order and spacing for a sample to be found.
    static const QRegularExpression sample(QStringLiteral("<pre class=\"sample\" data-prints=\"([^\"]*)\">(.*?)</pre>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    int samples = 0;
    for (const QString &manual : manuals) {
        for (const QString &path : htmlPages(documentation + "/" + manual)) {
            const QString text = readText(path);
            for (auto m = sample.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                // A new context and runner for each sample keep the output of one out of the next.
                ManualContext context;
                SampleRunner runner;
                runner.setContext(&context);
                runner.setSource(unescape(match.captured(2)));
                runner.Run();
                EXPECT_EQ(runner.errors, QStringList()) << path.toStdString();
                // Separate prints are joined with "|": a script printing 1 and then 2 matches
                // data-prints="1|2".
                EXPECT_EQ(runner.printed.join("|"), unescape(match.captured(1))) << path.toStdString();
                ++samples;
            }
        }
    }
    // Counted over both manuals together; it fails if the pattern stops matching the pages'
    // markup.
    EXPECT_GE(samples, 8);
}

TEST(ShippedManuals, TheBuildMadeBothPdfFiles)
{
    const struct {
        const char *file;
        const char *manual;
    } rows[] = {{"Orvella Manual.pdf", "ovmanual_html"}, {"Orvella Scripting Manual.pdf", "ovscripting_html"}};
    // Optional: without it, the files are still opened and their first bytes checked, and only the
    // title and page count go unchecked.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    for (const auto &row : rows) {
        const QString path = QStringLiteral(ORVELLA_GENERATED_SUPPORT "/#Documentation/") + row.file;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(f.read(5) == "%PDF-") << path.toStdString();
        if (pdfinfo.isEmpty())
            continue;
        QProcess p;
        p.start(pdfinfo, {path});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        // Drops ".pdf", so "Orvella Manual.pdf" must carry the title "Orvella Manual".
        const QString title = QString(row.file).chopped(4);
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+" + QRegularExpression::escape(title)))) << info.toStdString();
        // With no "Pages:" line the capture is empty and converts to 0, which fails the comparison
        // below. A long HTML page may fill several PDF pages, so the count is a lower bound.
        const int pageCount = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        // Each HTML page starts a new PDF page.
        EXPECT_GE(pageCount, htmlPages(documentation + "/" + row.manual).size()) << info.toStdString();
    }
}

} // namespace

#include "ShippedManualsTest.moc"
