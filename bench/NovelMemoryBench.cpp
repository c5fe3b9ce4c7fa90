// The peak memory of the novel open and shown: 1,000,000 words in 500 sections with about 17,000
// style runs, saved as a document file and opened as a double click opens it: a fresh process of
// this program takes the program entry's own steps (those of src/main.cpp) with the file on its
// command line, runs the launch, shows the document's window, paints it and prints its peak
// resident memory (VmHWM). The first launch of a new user installs the support folder and also
// opens the sample document; the row is the launch after it, as every later day starts. With
// --spelling the process then checks the text's spelling as Check Spelling does (the dictionaries
// load at that first use) and prints that peak too. Beside it LibreOffice's peak for the same
// text, as an RTF file converted to PDF (soffice --headless --convert-to pdf, its peak as GNU
// time reports it), and the ratio.
//
//   bench_novel_memory [--runs=N]

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/appshell/App.h"
#include "src/appshell/ProgramSetUp.h"
#include "src/document/records/PrintGlobals.h"
#include "src/interchange/RTFexporter.h"
#include "src/scripting/scriptModule.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/spelling_core/spellingModule.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/system/Desktop.h"
#include "platform/text/StyledText.h"
#include "platform/ui/EditField.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The fresh process, from the program entry on: once the launch has run and the document's
// window is shown, the loop runs a while for the paints and what they post, then the peak is
// read; with spelling, the text is then checked word by word and the peak read again.
int launchAndShow(bool spelling)
{
    setUpProgram();

    App application;
    application.install();
    auto *poll = new QTimer(qApp);
    auto settle = std::make_shared<QElapsedTimer>();
    QObject::connect(poll, &QTimer::timeout, qApp, [&application, poll, settle, spelling] {
        docWindow *doc = application.launched ? application.returnFrontDoc() : nullptr;
        // The length from the pieces: the whole text put together would be held from then on.
        if (!doc || !doc->Visible() || !doc->wpText || doc->wpText->TextPieces().size() < 1000)
            return;
        if (!settle->isValid())
            settle->start();
        if (settle->elapsed() < 1500)
            return;
        poll->stop();
        const long shown = long(doc->wpText->TextPieces().size());
        const long launched = statusKb("VmHWM:");
        long checked = -1;
        if (spelling && spellingModule::ensureLoaded()) {
            const QString text = doc->wpText->Text();
            int unknown = 0;
            qsizetype start = 0;
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && !spellingModule::stopCharset.contains(text.at(i)))
                    continue;
                if (i > start && !spellingModule::checkWord(text.mid(start, i - start), false, false))
                    ++unknown;
                start = i + 1;
            }
            checked = statusKb("VmHWM:");
            std::fprintf(stderr, "%d words not in the dictionaries\n", unknown);
        }
        std::printf("%ld %ld %ld\n", launched, checked, shown);
        std::fflush(stdout);
        std::_Exit(0); // the peak is read; tearing down adds nothing to it
    });
    poll->start(50);
    return application.Run();
}

// The environment of the fresh process: preferences and support files in the scratch folder.
QProcessEnvironment scratchEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The single-instance socket lies in the temporary folder: none of another running copy.
    QDir().mkpath(inBenchFolder(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), inBenchFolder(QStringLiteral("tmp")));
    env.insert(QStringLiteral("HOME"), inBenchFolder(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), inBenchFolder(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), inBenchFolder(QStringLiteral("home/.local/share")));
    return env;
}

struct Peaks {
    long launchedKb = -1;
    long checkedKb = -1;
};

// One fresh process launched with the document; -1 figures when it failed.
Peaks launchOnce(const QString &document, bool spelling)
{
    QProcess child;
    child.setProcessEnvironment(scratchEnvironment());
    QStringList arguments{QStringLiteral("--launch-and-show")};
    if (spelling)
        arguments << QStringLiteral("--spelling");
    child.start(QStringLiteral("/proc/self/exe"), arguments << document);
    Peaks peaks;
    if (child.waitForFinished(600000) && child.exitCode() == 0) {
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        peaks.launchedKb = figures.value(0).toLong();
        peaks.checkedKb = figures.value(1).toLong();
    }
    return peaks;
}

void report(const char *row, std::vector<long> kb)
{
    std::sort(kb.begin(), kb.end());
    std::printf("%s peak median %.1f MiB, worst %.1f MiB over %zu runs (aim 90)\n", row, kb[kb.size() / 2] / 1024.0,
                kb.back() / 1024.0, kb.size());
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc >= 3 && qstrcmp(argv[1], "--launch-and-show") == 0)
        return launchAndShow(argc == 4 && qstrcmp(argv[2], "--spelling") == 0);
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, atoi(argv[i] + 7));
    }

    GlobalsModule::setLaunchValues();
    const QList<TextClass> sections =
        novelSectionsOfProse();
    StyledText styles;
    for (const TextClass &s : sections) {
        for (int r = 0; r < s.sText->StyleRunCount(); ++r)
            styles.AppendStyleRun(s.sText->StyleRun(r));
    }
    const QString text = styles.Text();
    const QString document = inBenchFolder(QStringLiteral("Novel.ovx"));
    const QString rtf = inBenchFolder(QStringLiteral("Novel.rtf"));
    {
        docWindow *doc = benchDocument(sections);
        if (!fileModule::saveTheDocumentXML(doc, GetFolderItem(document), QString()).isEmpty()) {
            std::printf("the novel could not be saved\n");
            return 1;
        }
        doc->dontSave = true;
        doc->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AtomicSave::write(GetFolderItem(rtf), RTFexporter::convertToRTF(text, styles, true).toLatin1());
    std::printf("novel: %d sections, %lld characters, %d style runs\n", int(sections.size()), qint64(text.size()),
                styles.StyleRunCount());

    // The first launch installs the support folder (and opens the sample document too).
    const Peaks first = launchOnce(document, false);
    if (first.launchedKb < 0) {
        std::printf("NovelLaunchedAndShown: the document did not open\n");
        return 1;
    }
    std::printf("first launch (installs the support folder, opens the sample too): peak %.1f MiB\n",
                first.launchedKb / 1024.0);
    std::vector<long> launched, checked;
    for (int i = 0; i < runs; ++i) {
        const Peaks p = launchOnce(document, true);
        if (p.launchedKb < 0 || p.checkedKb < 0) {
            std::printf("NovelLaunchedAndShown: run %d failed\n", i + 1);
            return 1;
        }
        launched.push_back(p.launchedKb);
        checked.push_back(p.checkedKb);
    }
    report("NovelLaunchedAndShown", launched);
    report("NovelLaunchedShownAndSpellChecked", checked);

    const QString profile = QStringLiteral("-env:UserInstallation=file://") + inBenchFolder(QStringLiteral("lo"));
    const long peerKb = peerPeakKb(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                                                QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                                                inBenchFolder(QStringLiteral("pdf")), rtf});
    std::sort(launched.begin(), launched.end());
    if (peerKb < 0)
        std::printf("LibreOffice: skipped, not installed (or failed)\n");
    else
        std::printf("LibreOffice rtf to pdf peak %.1f MiB; ratio ours (launched, median) / LibreOffice %.2f\n",
                    peerKb / 1024.0, double(launched[launched.size() / 2]) / double(peerKb));
    return 0;
}
