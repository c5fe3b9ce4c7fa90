// Opening a large RTF file the way an import does: the bytes read, the RTF reader's styled text,
// then the text area buffer filled. "TwoFields" is the earlier road (the reader's runs put into one
// hidden field, read back and put into the buffer), "OneField" the present one (the runs straight
// into the buffer). Each runs once on a file of the given megabytes; peak_mb is the process's peak
// resident memory, so run one benchmark per process to read it:
//
//   bench_rtf_open --benchmark_filter=OneField/60
//
// "NovelFileOpen" is the user's road on LibreOffice's RTF of the novel (1,000,000 words in 500
// sections with their style runs, written as RTF by us and saved again as RTF by LibreOffice):
// the application as it starts, the file opened as File > Open opens it, a new window with the
// file's section shown. Five runs, their median and worst; beside it LibreOffice's own import of
// the same file (its conversion to text, the median of three) and the ratio, and the peak memory
// of the five opens (the process's peak resident set):
//
//   bench_rtf_open --benchmark_filter=NovelFileOpen

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/PeerTiming.h"
#include "bench/BenchProse.h"
#include "platform/testing/ProseRtf.h"

#include "src/appshell/App.h"
#include "src/appshell/Subsystems.h"
#include "src/document/records/PrintGlobals.h"
#include "src/interchange/Interchange.h"
#include "src/interchange/RTFexporter.h"
#include "src/interchange/rtf/RtfImport.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/EditField.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// The corpus novel's paragraphs as RTF (platform/testing/ProseRtf.h), about `megabytes` of it,
// written a paragraph at a time: the text is never whole in this process, whose peak memory is
// measured.
QString writeRtf(const QTemporaryDir &dir, int megabytes)
{
    const QString path = dir.filePath(QStringLiteral("big.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    requireProse();
    file.write(proseRtfHeader());
    forProseRtfParagraphs([megabytes](int, qint64 bytes) { return bytes < qint64(megabytes) * 1024 * 1024; },
                          [&file](const QByteArray &paragraph) { file.write(paragraph); });
    file.write("}");
    return path;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void open(benchmark::State &state, bool twoFields)
{
    QTemporaryDir dir;
    const QString path = writeRtf(dir, int(state.range(0)));
    const FolderItem file = GetFolderItem(path);
    EditField hidden;
    EditField buffer;
    for (auto _ : state) {
        std::optional<QByteArray> bytes = Interchange::readFileBytes(file);
        if (!bytes) {
            state.SkipWithError("the file was not read");
            return;
        }
        RtfStyledTarget target;
        RtfImport::readRtf(*bytes, target);
        bytes.reset();
        if (twoFields) {
            target.copyInto(hidden);
            buffer.setStyledText(hidden.StyledText());
        } else {
            buffer.setStyledText(target.styledText());
        }
        benchmark::DoNotOptimize(buffer.StyledText().StyleRunCount());
    }
    state.counters["characters"] = buffer.Text().size();
    state.counters["peak_mb"] = peakMegabytes();
}

void TwoFields(benchmark::State &state) { open(state, true); }
void OneField(benchmark::State &state) { open(state, false); }

BENCHMARK(TwoFields)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OneField)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

// LibreOffice's RTF of the novel, made once per process; empty when LibreOffice is not installed.
QString libreOfficeNovel()
{
    static const QString path = []() -> QString {
        const QList<TextClass> sections =
            novelSectionsOfProse();
        StyledText styles;
        for (const TextClass &s : sections)
            for (int r = 0; r < s.sText->StyleRunCount(); ++r)
                styles.AppendStyleRun(s.sText->StyleRun(r));
        QDir().mkpath(inBenchFolder(QStringLiteral("ours")));
        const QString ours = inBenchFolder(QStringLiteral("ours/Novel.rtf"));
        AtomicSave::write(GetFolderItem(ours), RTFexporter::convertToRTF(styles.Text(), styles, true).toLatin1());
        const QString out = inBenchFolder(QStringLiteral("lo"));
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://") + inBenchFolder(QStringLiteral("lo-profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                       QStringLiteral("--outdir"), out, ours});
        soffice.waitForFinished(600000);
        const QString made = out + QStringLiteral("/Novel.rtf");
        return QFile::exists(made) ? made : QString();
    }();
    return path;
}

struct RoadTimes {
    double median = 0;
    double worst = 0;
    double peakMiB = 0;
    qint64 bytes = 0;
    qint64 characters = 0;
};

RoadTimes novelRoad;

void NovelFileOpen(benchmark::State &state)
{
    const QString path = libreOfficeNovel();
    if (path.isEmpty()) {
        state.SkipWithError("LibreOffice did not make the novel's RTF (not installed?)");
        return;
    }
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    App application;
    application.install();
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer clock;
            clock.start();
            application.openFile(GetFolderItem(path));
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            docWindow *doc = application.returnFrontDoc();
            if (!doc) {
                state.SkipWithError("the file did not open");
                return;
            }
            novelRoad.characters = doc->theText.size() > 1 ? doc->theText[1].text.size() : 0;
            doc->dontSave = true;
            doc->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::sort(times.begin(), times.end());
    novelRoad.median = medianOf(times);
    novelRoad.worst = times.back();
    novelRoad.peakMiB = peakResidentMiB();
    novelRoad.bytes = QFileInfo(path).size();
    state.counters["median_ms"] = novelRoad.median;
    state.counters["worst_ms"] = novelRoad.worst;
}
BENCHMARK(NovelFileOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void compareWithLibreOffice()
{
    if (novelRoad.median <= 0)
        return;
    std::printf("\nLibreOffice's RTF of the novel (%lld bytes, %lld characters read), File > Open: median %.1f ms, "
                "worst %.1f ms (aim 500 ms), peak %.1f MiB\n",
                static_cast<long long>(novelRoad.bytes), static_cast<long long>(novelRoad.characters), novelRoad.median,
                novelRoad.worst, novelRoad.peakMiB);
    const double peer = timeTool(QStringLiteral("soffice"),
                                 {QStringLiteral("-env:UserInstallation=file://") + inBenchFolder(QStringLiteral("lo-profile")),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt"),
                                  QStringLiteral("--outdir"), inBenchFolder(QStringLiteral("lo-text")), libreOfficeNovel()});
    if (peer < 0)
        std::printf("LibreOffice's import of it: not timed (not installed, or failed)\n");
    else
        std::printf("LibreOffice's import of it (to text): %.1f ms; ours / LibreOffice %.3f (aim 0.02)\n", peer,
                    novelRoad.median / peer);
}

} // namespace

int main(int argc, char **argv)
{
    // Preferences and support files go to the scratch folder, not the user's.
    QDir().mkpath(inBenchFolder(QStringLiteral("home/.config")));
    qputenv("HOME", inBenchFolder(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", inBenchFolder(QStringLiteral("home/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", inBenchFolder(QStringLiteral("home/.local/share")).toLocal8Bit());
    // The section list's change event shows a section only once the subsystems are registered.
    registerSubsystems();
    return runBenchmarksInApp(argc, argv, nullptr, compareWithLibreOffice);
}
