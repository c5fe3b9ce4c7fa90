// A long section shown as the writer shows it. A document file holding a short section and a long
// one is opened through the application's own road (as File > Open and a double click on the file
// do), in a fresh process of this program; its window shows the short section. The long section
// is then chosen by a click on its row in the section list, and the short one again, in turn. The
// same document saved showing its long section is opened too, each time in a fresh process, and
// keys are typed there at its stored caret (a letter, then a rub out, in turn), and, when that
// is not the end, at the end after Ctrl+End.
// Figures: the opens (to the end of the window's first repaint), the first show of the long
// section from the list in a process and the shows after it (from the click to the end of its
// repaint), in seconds, and the keys (from the key event to the end of its repaint) in
// milliseconds, five runs or more, their median and worst; the peak memory of the processes; the
// machine's load before and after. Each case runs at a quarter of the length and at the length,
// and the ratio of the medians is printed: linear work gives about 4.
//
// The long sections, 50M characters each: one paragraph of the prose novel's words in one style
// run and in 123,000 runs, one paragraph without a blank (the novel's words run together: no break
// opportunity but its punctuation), and, for comparison, the same characters as words in
// paragraphs of 120. "direct" is the text area's own road for the first one: the shown field of
// the opened window filled with it, the caret put at its start and the first line scrolled to,
// then painted. "caretatend" and "noblankatend" are the paragraph and the one without a blank
// with their stored caret at the end, where the writer left it after typing there.
//
//   bench_long_section [--runs N] [--length N] [case ...]
//       (cases: paragraph runs noblank words direct caretatend noblankatend)

#include "bench/BenchDocument.h"
#include "bench/BenchSupport.h"
#include "bench/BenchMain.h"
#include "bench/PeerTiming.h"

#include "src/appshell/App.h"
#include "src/document/DocumentEditing.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/FolderItem.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/ListBox.h"

#include "tests/sections/SectionListClicks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

qsizetype length = 50000000;

bool atEnd(const QString &which)
{
    return which.endsWith(QLatin1String("atend"));
}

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

// The novel's words run together: its letters and punctuation without a blank.
QString withoutBlank(qsizetype length)
{
    QString text = proseLongParagraph(length * 3 / 2 + 4096);
    text.remove(QChar(32));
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
        return inVariedRuns(paragraphOfWords(length), int(123000 * (length / 50000000.0)), 7);
    StyledText styled;
    StyleRun run = Editing::styleRunOf(newNormalStyle());
    run.Text = which.startsWith(QLatin1String("noblank")) ? withoutBlank(length)
        : which == QLatin1String("words")                  ? wordsInParagraphs(length)
                                                           : paragraphOfWords(length);
    styled.AppendStyleRun(run);
    return styled;
}

// The events a click or a key leaves behind handled, and what handling them posted.
void settleAll()
{
    ::settle();
    QApplication::processEvents();
}

double seconds(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// The median of the figures.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

void report(const char *what, std::vector<double> times, const char *unit = "s")
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    std::printf("  %-28s median %9.3f %-2s worst %9.3f %-2s (%zu runs)\n", what, times[times.size() / 2], unit, times.back(),
                unit, times.size());
}

// The keys typed at the caret where the window opened: a letter and a rub out in turn, each timed
// in milliseconds to the end of its repaint. The text is left as it was.
std::vector<double> keysAtTheCaret(docWindow *doc, int keys)
{
    QWidget *edit = doc->wpText->qtWidget();
    doc->wpText->SetFocus();
    settleAll();
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int k = 0; k < keys; ++k) {
        const bool letter = k % 2 == 0;
        clock.restart();
        pressKey(edit, letter ? Qt::Key_X : Qt::Key_Backspace, letter ? QStringLiteral("x") : QStringLiteral("\b"));
        settleAll();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// The fresh process: the application as the program entry starts it, the document opened and
// shown, then the long section chosen from the list, runs times; or, opened on the long section,
// keys typed at its caret. The figures are printed as "<which> <figure> <value>" lines.
int openAndShow(const QString &path, const QString &which, int runs, int row)
{
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    PrintGlobals::installPrefsBindings();
    FileTypes::_Initialize();
    App application;
    application.install();
    settleAll();
    QElapsedTimer clock;
    clock.start();
    application.openFile(GetFolderItem(path));
    docWindow *doc = application.returnFrontDoc();
    settleAll();
    const double open = seconds(clock);
    if (!doc || doc->topicsList->ListIndex() != row) {
        std::printf("the document did not open on its section %d\n", row);
        return 1;
    }
    std::printf("%s open %.3f\n", qPrintable(which), open);
    auto done = [&] {
        std::printf("%s peak %ld\n", qPrintable(which), statusKb("VmHWM:"));
        std::fflush(stdout);
        std::_Exit(0); // the figures are out; tearing 50M characters down adds nothing to them
    };
    if (row != 0) {
        if (doc->wpText->Text().size() < length) {
            std::printf("the long section was not shown\n");
            return 1;
        }
        const int caret = doc->wpText->SelStart();
        for (double ms : keysAtTheCaret(doc, 6))
            std::printf("%s key %.3f\n", qPrintable(which), ms);
        if (doc->wpText->Text().size() != length || doc->wpText->SelStart() != caret) {
            std::printf("the keys did not leave the text as it was\n");
            return 1;
        }
        // The caret taken to the end with Ctrl+End, then keys typed there.
        if (caret != length) {
            clock.restart();
            pressKey(doc->wpText->qtWidget(), Qt::Key_End, QString(), Qt::ControlModifier);
            settleAll();
            std::printf("%s toend %.3f\n", qPrintable(which), double(clock.nsecsElapsed()) / 1e6);
            for (double ms : keysAtTheCaret(doc, 6))
                std::printf("%s keyatend %.3f\n", qPrintable(which), ms);
            if (doc->wpText->Text().size() != length || doc->wpText->SelStart() != length) {
                std::printf("the keys at the end did not leave the text as it was\n");
                return 1;
            }
        }
        done();
    }
    for (int r = 0; r < runs; ++r) {
        if (which == QLatin1String("direct")) {
            const StyledText text = *doc->theText[2].sText;
            doc->wpText->setText(QString());
            settleAll();
            clock.restart();
            doc->wpText->setStyledText(text);
            doc->wpText->setSelStart(0);
            doc->wpText->setScrollPosition(doc->wpText->LineNumAtCharPos(0));
            settleAll();
        } else {
            clock.restart();
            clickRow(doc, 1);
            settleAll();
        }
        std::printf("%s %s %.3f\n", qPrintable(which), r == 0 ? "first" : "show", seconds(clock));
        if (doc->wpText->Text().size() < length) {
            std::printf("the long section was not shown\n");
            return 1;
        }
        if (which != QLatin1String("direct")) {
            clickRow(doc, 0);
            settleAll();
        }
    }
    done();
    return 0;
}

// The figures of one case at one length, by name ("open", "onlong", "first", "show", "key", "peak").
using Figures = std::map<QByteArray, std::vector<double>>;

Figures runCase(const QString &which, int runs, const QProcessEnvironment &env)
{
    Figures figures;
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
        const QString text = which == QLatin1String("direct") || which == QLatin1String("caretatend") ? QStringLiteral("paragraph")
            : which == QLatin1String("noblankatend")                                                   ? QStringLiteral("noblank")
                                                                                                       : which;
        sections.append(sectionRecord(QStringLiteral("Long"), longSection(text)));
        if (atEnd(which))
            sections.back().selStart = int(length);
        docWindow *doc = benchDocument(sections);
        QString error = fileModule::saveTheDocumentXML(doc, GetFolderItem(path), QString());
        doc->topicsList->setListIndex(1);
        if (error.isEmpty())
            error = fileModule::saveTheDocumentXML(doc, GetFolderItem(pathOnLong), QString());
        if (!error.isEmpty()) {
            std::printf("the document could not be saved: %s\n", qPrintable(error));
            std::exit(1);
        }
        doc->dontSave = true;
        doc->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto child = [&](const QString &file, int count, int row) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--open-and-show"), file, which, QString::number(count),
                                                          QString::number(row), QString::number(length)});
        if (!process.waitForFinished(3600000) || process.exitCode() != 0) {
            std::printf("%s: failed: %s\n", qPrintable(which), process.readAllStandardOutput().constData());
            return;
        }
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3)
                figures[row != 0 && parts[1] == "open" ? QByteArray("onlong") : parts[1]].push_back(parts[2].toDouble());
        }
    };
    if (!atEnd(which))
        child(path, runs, 0);
    if (which != QLatin1String("direct")) {
        // The first show of each process too, as many as the shows after it.
        for (int r = 0; r < runs; ++r) {
            child(pathOnLong, 0, 1);
            if (r > 0 && !atEnd(which))
                child(path, 1, 0);
        }
    }
    QFile::remove(path);
    QFile::remove(pathOnLong);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 7 && qstrcmp(argv[1], "--open-and-show") == 0) {
        length = atoll(argv[6]);
        return openAndShow(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]), atoi(argv[5]));
    }

    int runs = 5;
    qsizetype full = length;
    QStringList cases;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--length") == 0 && i + 1 < argc)
            full = std::max<qsizetype>(4096, atoll(argv[++i]));
        else
            cases.append(QString::fromLocal8Bit(argv[i]));
    }
    if (cases.isEmpty())
        cases = {QStringLiteral("paragraph"), QStringLiteral("runs"),       QStringLiteral("noblank"),     QStringLiteral("words"),
                 QStringLiteral("direct"),    QStringLiteral("caretatend"), QStringLiteral("noblankatend")};

    GlobalsModule::setLaunchValues();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), inBenchFolder(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), inBenchFolder(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), inBenchFolder(QStringLiteral("home/.local/share")));
    static const std::pair<const char *, const char *> rows[] = {
        {"open", "open, short section shown"}, {"onlong", "open, long section shown"}, {"first", "first show from the list"},
        {"show", "show again from the list"},  {"key", "key at the stored caret"},
        {"toend", "Ctrl+End from the start"},    {"keyatend", "key at the end after it"},
    };
    for (const QString &which : cases) {
        std::map<qsizetype, Figures> bySize;
        for (const qsizetype size : {full / 4, full}) {
            length = size;
            const QString before = loadAverage();
            Figures figures = runCase(which, runs, env);
            std::printf("%s (%lld characters), load %s .. %s\n", qPrintable(which), static_cast<long long>(size), qPrintable(before),
                        qPrintable(loadAverage()));
            for (const auto &[name, label] : rows) {
                const bool ms = qstrcmp(name, "key") == 0 || qstrcmp(name, "toend") == 0 || qstrcmp(name, "keyatend") == 0;
                const bool direct = which == QLatin1String("direct") && qstrcmp(name, "first") == 0;
                report(direct ? "fill and show directly" : label, figures[name], ms ? "ms" : "s");
            }
            const std::vector<double> &peak = figures["peak"];
            if (!peak.empty())
                std::printf("  %-28s %9.0f MiB\n", "peak memory", *std::max_element(peak.begin(), peak.end()) / 1024);
            std::fflush(stdout);
            bySize[size] = std::move(figures);
        }
        std::printf("%s at 4x the length (medians, 4x / 1x):\n", qPrintable(which));
        for (const auto &[name, label] : rows) {
            const double small = median(bySize[full / 4][name]);
            const double large = median(bySize[full][name]);
            if (small > 0 && large > 0)
                std::printf("  %-28s %9.3f -> %9.3f  %5.2fx\n", label, small, large, large / small);
        }
        std::fflush(stdout);
    }
    return 0;
}
