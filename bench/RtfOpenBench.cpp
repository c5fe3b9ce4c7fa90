// Opening a large RTF file the way an import does: the bytes read, the RTF reader's styled text,
// then the text area buffer filled. "TwoFields" is the earlier road (the reader's runs put into one
// hidden field, read back and put into the buffer), "OneField" the present one (the runs straight
// into the buffer). Each runs once on a file of the given megabytes; peak_mb is the process's peak
// resident memory, so run one benchmark per process to read it:
//
//   bench_rtf_open --benchmark_filter=OneField/60

#include "bench/BenchMain.h"

#include "src/interchange/Interchange.h"
#include "src/interchange/rtf/RtfImport.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/EditField.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Paragraphs of 100 words with a bold and an italic span each, about `megabytes` of RTF.
QString writeRtf(const QTemporaryDir &dir, int megabytes)
{
    const QString path = dir.filePath(QStringLiteral("big.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Geneva;}}\\f0\\fs24 ");
    QByteArray paragraph;
    for (int w = 0; w < 100; ++w) {
        if (w == 30)
            paragraph += "{\\b ";
        if (w == 60)
            paragraph += "{\\i\\f1 ";
        paragraph += "writers ";
        if (w == 40 || w == 70)
            paragraph += "} ";
    }
    paragraph += "\\par\n";
    for (qint64 written = 0; written < qint64(megabytes) * 1024 * 1024; written += paragraph.size())
        file.write(paragraph);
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

} // namespace

int main(int argc, char **argv) { return runBenchmarksInApp(argc, argv); }
