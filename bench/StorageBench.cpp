// Saving and opening a novel-sized document: one million words of the corpus's real prose in 500
// sections with a few style runs each, beside the time to write and read the same file's bytes raw, so the ratio shows how
// much of a save or an open is the format code and how much the disk.

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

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
#include <string>

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWordsPerSection = kNovelWordsPerSection; // one million words in all

QString documentPath() { return inBenchFolder(QStringLiteral("Novel.ovx")); }

// The corpus novel's paragraphs to one million words, each section led by accented words the
// file must keep, in four style runs per section: plain, bold, italic in another font, and
// coloured.
docWindow *novel()
{
    static docWindow *w = [] {
        const QStringList texts = proseSectionTexts(kSections, kWordsPerSection, [](int) {
            return QStringLiteral("\u00e9t\u00e9 na\u00efve \u00fcber ");
        });
        auto *doc = newWindow<docWindow>();
        doc->Hide();
        for (int s = 1; s <= kSections; ++s) {
            const StyledText styled = inRunsOf(texts[s - 1], 4, [](int part, const QString &piece) {
                StyleRun run;
                run.Text = piece;
                run.Font = part == 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("Palatino Linotype");
                run.Size = 12 + part;
                run.Bold = part == 1;
                run.Italic = part == 2;
                run.TextColor = part == 3 ? Color(120, 20, 20) : Color();
                return run;
            });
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

// LibreOffice's arguments converting the same novel's plain text into its own format.
QStringList peerArguments()
{
    const QString text = inBenchFolder(QStringLiteral("Novel.txt"));
    if (!QFile::exists(text)) {
        QFile out(text);
        out.open(QIODevice::WriteOnly);
        for (const TextClass &section : novel()->theText)
            out.write(section.text.toUtf8());
    }
    return {QStringLiteral("--headless"), "-env:UserInstallation=file://" + inBenchFolder(QStringLiteral("lo")),
            QStringLiteral("--convert-to"), QStringLiteral("odt"), QStringLiteral("--outdir"), benchFolder().path(), text};
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    KeepTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double save = times.timeStartingWith("Save"), open = times.timeStartingWith("Open");
    const double write = times.timeStartingWith("RawWrite"), read = times.timeStartingWith("RawRead");
    if (write > 0 && read > 0) {
        std::printf("\nsave %.1f ms, raw write %.1f ms: %.1fx\n", save, write, save / write);
        std::printf("open %.1f ms, raw read %.1f ms: %.1fx\n", open, read, open / read);
    }
    const double office = times.peerTime("", QStringLiteral("soffice"), peerArguments);
    times.printBeside("Save", "Save", "LibreOffice converting the novel's text to ODT", office);
    times.printBeside("Open", "Open", "LibreOffice converting the novel's text to ODT", office);
    return 0;
}
