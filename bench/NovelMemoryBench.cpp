// The peak memory of the novel open and shown: 1,000,000 words in 500 sections with about 17,000
// style runs, saved as a document file and opened through the application's own road (as File >
// Open and a double click on the file do) in a fresh process of this program, which shows its
// window, paints it and prints its peak resident memory (VmHWM). Beside it LibreOffice's peak for
// the same text, as an RTF file converted to PDF (soffice --headless --convert-to pdf, its peak
// as GNU time reports it), and the ratio.
//
//   bench_novel_memory

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/appshell/App.h"
#include "src/document/records/PrintGlobals.h"
#include "src/interchange/RTFexporter.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyledText.h"
#include "platform/ui/EditField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

// The fresh process: the application as the program entry starts it, the file opened, its window
// shown and painted; prints its peak and the characters of the text area.
int openAndShow(const QString &path)
{
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    PrintGlobals::installPrefsBindings();
    FileTypes::_Initialize();
    App application;
    application.install();
    application.openFile(GetFolderItem(path));
    docWindow *doc = application.returnFrontDoc();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const long shown = doc && doc->wpText ? long(doc->wpText->Text().size()) : -1;
    std::printf("%ld %ld\n", statusKb("VmHWM:"), shown);
    std::fflush(stdout);
    std::_Exit(shown > 0 ? 0 : 1); // the peak is read; tearing down adds nothing to it
}

// The environment of the fresh process: preferences and support files in the scratch folder.
QProcessEnvironment scratchEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), inBenchFolder(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), inBenchFolder(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), inBenchFolder(QStringLiteral("home/.local/share")));
    return env;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 3 && qstrcmp(argv[1], "--open-and-show") == 0)
        return openAndShow(QString::fromLocal8Bit(argv[2]));

    GlobalsModule::setLaunchValues();
    const QList<TextClass> sections =
        novelSections(QStringLiteral("the writer keeps one long work in a document divided into named sections "
                                     "of text with its style runs and notes beside it, caf\u00E9 and na\u00EFve"));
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

    QProcess child;
    child.setProcessEnvironment(scratchEnvironment());
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--open-and-show"), document});
    long oursKb = -1;
    if (child.waitForFinished(600000) && child.exitCode() == 0)
        oursKb = child.readAllStandardOutput().trimmed().split(' ').value(0).toLong();
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + inBenchFolder(QStringLiteral("lo"));
    const long peerKb = peerPeakKb(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                                                QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                                                inBenchFolder(QStringLiteral("pdf")), rtf});
    if (oursKb < 0) {
        std::printf("NovelOpenAndShown: the document did not open\n");
        return 1;
    }
    std::printf("NovelOpenAndShown peak %.1f MiB (aim 90)", oursKb / 1024.0);
    if (peerKb < 0)
        std::printf("; LibreOffice: skipped, not installed (or failed)\n");
    else
        std::printf("; LibreOffice rtf to pdf peak %.1f MiB; ratio ours / LibreOffice %.2f\n", peerKb / 1024.0,
                    double(oursKb) / double(peerKb));
    return 0;
}
