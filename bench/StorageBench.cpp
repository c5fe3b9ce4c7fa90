// Saving and opening a novel-sized document: one million words in 500 sections with a few style
// runs each, beside the time to write and read the same file's bytes raw, so the ratio shows how
// much of a save or an open is the format code and how much the disk.

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"

#include "src/document/docWindow.h"
#include "src/storage/fileModule.h"

#include "platform/files/FolderItem.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWordsPerSection = kNovelWordsPerSection; // one million words in all

std::map<std::string, double> &milliseconds()
{
    static std::map<std::string, double> times;
    return times;
}

QString documentPath() { return inBenchFolder(QStringLiteral("Novel.ovx")); }

// Words of 1 to 9 letters, some accented, a paragraph end every 120 words, and four style runs
// per section: plain, bold, italic in another font, and coloured.
docWindow *novel()
{
    static docWindow *w = [] {
        std::mt19937 random(1);
        static const QString letters = QStringLiteral("etaoinshrdlucmfwypvbgkqjxz\u00e9\u00e8\u00fc");
        auto *doc = newWindow<docWindow>();
        doc->Hide();
        for (int s = 1; s <= kSections; ++s) {
            StyledText styled;
            for (int part = 0; part < 4; ++part) {
                QString text;
                for (int word = 0; word < kWordsPerSection / 4; ++word) {
                    const int length = 1 + int(random() % 9);
                    for (int i = 0; i < length; ++i)
                        text += letters[int(random() % unsigned(letters.size()))];
                    text += (word % 120 == 119) ? QStringLiteral(".\r") : QStringLiteral(" ");
                }
                StyleRun run;
                run.Text = text;
                run.Font = part == 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("Palatino Linotype");
                run.Size = 12 + part;
                run.Bold = part == 1;
                run.Italic = part == 2;
                run.TextColor = part == 3 ? Color(120, 20, 20) : Color();
                styled.AppendStyleRun(run);
            }
            TextClass section;
            section.name = QStringLiteral("Chapter %1").arg(s);
            section.text = styled.Text();
            section.sText = styled;
            doc->theText.append(section);
            doc->topicsList->AddRow(section.name);
        }
        doc->theStylesheet.append(newNormalStyle());
        return doc;
    }();
    return w;
}

void Save(benchmark::State &state)
{
    docWindow *w = novel();
    const FolderItem file = GetFolderItem(documentPath());
    for (auto _ : state) {
        if (!fileModule::saveTheDocumentXML(w, file, QString()).isEmpty())
            state.SkipWithError("the save failed");
    }
    state.counters["MB"] = double(QFile(documentPath()).size()) / 1e6;
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(10);

void Open(benchmark::State &state)
{
    if (!QFile::exists(documentPath()))
        fileModule::saveTheDocumentXML(novel(), GetFolderItem(documentPath()), QString());
    const FolderItem file = GetFolderItem(documentPath());
    for (auto _ : state) {
        state.PauseTiming();
        auto *w = newWindow<docWindow>();
        w->Hide();
        state.ResumeTiming();
        if (!fileModule::loadTheDocumentXML(w, file, false).isEmpty())
            state.SkipWithError("the open failed");
        state.PauseTiming();
        w->dontSave = true;
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same bytes written the way the save writes them (a file beside the target, synced, renamed
// over it), and read back whole.
void RawWrite(benchmark::State &state)
{
    QFile in(documentPath());
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state) {
        int err = 0;
        auto out = ReplacingFile::create(inBenchFolder(QStringLiteral("Raw.ovx")), QIODevice::WriteOnly, &err);
        if (!out || out->write(bytes) != bytes.size() || !out->commit())
            state.SkipWithError("the raw write failed");
    }
}
BENCHMARK(RawWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

void RawRead(benchmark::State &state)
{
    for (auto _ : state) {
        QFile in(documentPath());
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.readAll());
    }
}
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->Iterations(10);

// Prints each benchmark's mean time per iteration and the ratios to the raw disk work.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // One figure per benchmark: the run itself, or the median of its repetitions.
        for (const Run &run : runs) {
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                milliseconds()[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

// LibreOffice, when installed, converting the same novel's plain text into its own format once.
void timePeerTool()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        std::printf("LibreOffice (soffice) is not installed: no peer figure.\n");
        return;
    }
    const QString text = inBenchFolder(QStringLiteral("Novel.txt"));
    QFile out(text);
    out.open(QIODevice::WriteOnly);
    for (int i = 1; i < novel()->theText.size(); ++i)
        out.write(novel()->theText[i].text.toUtf8());
    out.close();
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"),
                               QStringLiteral("--outdir"), benchFolder().path(), text});
    std::printf("LibreOffice converting the novel's text: %lld ms\n", static_cast<long long>(timer.elapsed()));
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    auto &t = milliseconds();
    const double save = t["Save"], open = t["Open"], write = t["RawWrite"], read = t["RawRead"];
    if (write > 0 && read > 0) {
        std::printf("\nsave %.1f ms, raw write %.1f ms: %.1fx\n", save, write, save / write);
        std::printf("open %.1f ms, raw read %.1f ms: %.1fx\n", open, read, open / read);
    }
    timePeerTool();
    return 0;
}
