// A long section shown as the writer shows it. A document file holding a short section and a long
// one is opened through the application's own road (as File > Open and a double click on the file
// do), in a fresh process of this program; its window shows the short section. The long section
// is then chosen by a click on its row in the section list, and the short one again, in turn. The
// same document saved showing its long section is opened too, each time in a fresh process.
// Figures, in seconds: the opens (to the end of the window's first repaint) and each show of the
// long section from the list (from the click to the end of its repaint), five runs or more, their
// median and worst, with the machine's load before and after.
//
// The long sections, 50M characters each: one paragraph of words in one style run and in 123,000
// runs, one paragraph without a blank (no break opportunity at all), and, for comparison, the same
// characters as words in paragraphs of 120. "direct" is the text area's own road for the first one:
// the shown field of the opened window filled with it, the caret put at its start and the first
// line scrolled to, then painted. "caretatend" is the first one with its stored caret at its end,
// where the writer left it after typing there.
//
//   bench_long_section [--runs N] [case ...]     (cases: paragraph runs noblank words direct caretatend)

#include "bench/BenchDocument.h"
#include "bench/BenchSupport.h"
#include "bench/BenchMain.h"

#include "src/appshell/App.h"
#include "src/document/DocumentEditing.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype kLength = 50000000;

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QChar(' '), 0, 2);
}

QString paragraphOfWords(qsizetype length)
{
    return proseLongParagraph(length);
}

QString withoutBlank(qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QStringLiteral("loremipsumdolorsitamet");
    text.truncate(length);
    return text;
}

QString wordsInParagraphs(qsizetype length)
{
    QString text = paragraphOfWords(length);
    int words = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QChar(' ') && ++words % 120 == 0)
            text[i] = QChar(13);
    }
    return text;
}

StyledText longSection(const QString &which)
{
    if (which == QLatin1String("runs"))
        return inVariedRuns(paragraphOfWords(kLength), 123000, 7);
    StyledText styled;
    StyleRun run = Editing::styleRunOf(newNormalStyle());
    run.Text = which == QLatin1String("noblank") ? withoutBlank(kLength)
        : which == QLatin1String("words")        ? wordsInParagraphs(kLength)
                                                 : paragraphOfWords(kLength);
    styled.AppendStyleRun(run);
    return styled;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    QApplication::processEvents();
}

// A click on the row of the section list, as the mouse gives it.
void clickRow(docWindow *doc, int row)
{
    auto *tree = static_cast<QTreeWidget *>(doc->topicsList->qtWidget());
    QWidget *viewport = tree->viewport();
    const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

double seconds(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-28s median %7.3f s  worst %7.3f s  (%zu runs)\n", what, times[times.size() / 2], times.back(),
                times.size());
}

// The fresh process: the application as the program entry starts it, the document opened and
// shown, then the long section chosen from the list, runs times.
int openAndShow(const QString &path, const QString &which, int runs, int row)
{
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    PrintGlobals::installPrefsBindings();
    FileTypes::_Initialize();
    App application;
    application.install();
    settle();
    QElapsedTimer clock;
    clock.start();
    application.openFile(GetFolderItem(path));
    docWindow *doc = application.returnFrontDoc();
    settle();
    const double open = seconds(clock);
    if (!doc || doc->topicsList->ListIndex() != row) {
        std::printf("the document did not open on its section %d\n", row);
        return 1;
    }
    std::printf("%s open %.3f\n", qPrintable(which), open);
    if (row != 0) {
        // Only the open is timed: the shows start from the short section.
        if (doc->wpText->Text().size() < kLength) {
            std::printf("the long section was not shown\n");
            return 1;
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    std::vector<double> shows;
    for (int r = 0; r < runs; ++r) {
        if (which == QLatin1String("direct")) {
            const StyledText text = *doc->theText[2].sText;
            doc->wpText->setText(QString());
            settle();
            clock.restart();
            doc->wpText->setStyledText(text);
            doc->wpText->setSelStart(0);
            doc->wpText->setScrollPosition(doc->wpText->LineNumAtCharPos(0));
            settle();
        } else {
            clock.restart();
            clickRow(doc, 1);
            settle();
        }
        shows.push_back(seconds(clock));
        if (doc->wpText->Text().size() < kLength) {
            std::printf("the long section was not shown\n");
            return 1;
        }
        if (which != QLatin1String("direct")) {
            clickRow(doc, 0);
            settle();
        }
    }
    for (double s : shows)
        std::printf("%s show %.3f\n", qPrintable(which), s);
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing 50M characters down adds nothing to them
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 6 && qstrcmp(argv[1], "--open-and-show") == 0)
        return openAndShow(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]), atoi(argv[5]));

    int runs = 5;
    QStringList cases;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else
            cases.append(QString::fromLocal8Bit(argv[i]));
    }
    if (cases.isEmpty())
        cases = {QStringLiteral("paragraph"), QStringLiteral("runs"), QStringLiteral("noblank"), QStringLiteral("words"),
                 QStringLiteral("direct")};

    GlobalsModule::setLaunchValues();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), inBenchFolder(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), inBenchFolder(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), inBenchFolder(QStringLiteral("home/.local/share")));
    for (const QString &which : cases) {
        // The same document saved showing its short section and showing its long one.
        const QString path = inBenchFolder(which + QStringLiteral(".ovx"));
        const QString pathOnLong = inBenchFolder(which + QStringLiteral("-long.ovx"));
        {
            QList<TextClass> sections;
            StyledText shortText;
            StyleRun run = Editing::styleRunOf(newNormalStyle());
            run.Text = QStringLiteral("A few words.");
            shortText.AppendStyleRun(run);
            sections.append(sectionRecord(QStringLiteral("Short"), shortText));
            const bool ofParagraph = which == QLatin1String("direct") || which == QLatin1String("caretatend");
            sections.append(sectionRecord(QStringLiteral("Long"), longSection(ofParagraph ? QStringLiteral("paragraph") : which)));
            if (which == QLatin1String("caretatend"))
                sections.back().selStart = int(kLength);
            docWindow *doc = benchDocument(sections);
            QString error = fileModule::saveTheDocumentXML(doc, GetFolderItem(path), QString());
            doc->topicsList->setListIndex(1);
            if (error.isEmpty())
                error = fileModule::saveTheDocumentXML(doc, GetFolderItem(pathOnLong), QString());
            if (!error.isEmpty()) {
                std::printf("the document could not be saved: %s\n", qPrintable(error));
                return 1;
            }
            doc->dontSave = true;
            doc->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const QString before = loadAverage();
        auto child = [&](const QString &file, int count, int row) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QStringLiteral("/proc/self/exe"),
                          {QStringLiteral("--open-and-show"), file, which, QString::number(count), QString::number(row)});
            if (!process.waitForFinished(3600000) || process.exitCode() != 0) {
                std::printf("%s: failed: %s\n", qPrintable(which), process.readAllStandardOutput().constData());
                return QList<QByteArray>();
            }
            return process.readAllStandardOutput().split('\n');
        };
        std::vector<double> opens;
        std::vector<double> opensOnLong;
        std::vector<double> shows;
        for (const QByteArray &line : child(path, runs, 0)) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3)
                (parts[1] == "open" ? opens : shows).push_back(parts[2].toDouble());
        }
        if (which != QLatin1String("direct")) {
            for (int r = 0; r < runs; ++r) {
                for (const QByteArray &line : child(pathOnLong, 0, 1)) {
                    const QList<QByteArray> parts = line.split(' ');
                    if (parts.size() == 3 && parts[1] == "open")
                        opensOnLong.push_back(parts[2].toDouble());
                }
            }
        }
        std::printf("%s (50M characters), load %s .. %s\n", qPrintable(which), qPrintable(before), qPrintable(loadAverage()));
        if (!opens.empty())
            report("open, short section shown", opens);
        if (!opensOnLong.empty())
            report("open, long section shown", opensOnLong);
        if (!shows.empty())
            report(which == QLatin1String("direct") ? "fill and show directly" : "show from the list", shows);
        std::fflush(stdout);
        QFile::remove(path);
        QFile::remove(pathOnLong);
    }
    return 0;
}
