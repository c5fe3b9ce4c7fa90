// Reading the older documents at size, their text the corpus's real prose: a 1,000-section 10 MB
// virtual volume beside `tar -xf` of the same file, one section record of 25,000 and 100,000
// style runs (the growth line should read about 4), and a 20 MB light file beside
// `xmllint --noout`, each load with its peak memory above what the process held before it.

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/GrowthReport.h"
#include "bench/PeerTiming.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/legacy_import/LegacyImport.h"
#include "src/legacy_import/virtual_volume/VVDocument.h"
#include "src/legacy_import/virtual_volume/VVRecords.h"
#include "src/shared/GlobalsModule.h"
#include "src/storage/fileModule.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>


#include <cstdio>

namespace {

constexpr int kVolumeSections = 1000;
constexpr int kVolumeSectionChars = 10 * 1000;
// 10,000 characters in 20 runs make 500 characters a run.
constexpr int kRunsPerVolumeSection = 20;
constexpr int kLightSections = 200;
constexpr int kLightSectionChars = 75 * 1000; // base64 makes 15 MB of text about 20 MB

QString volumePath() { return inBenchFolder(QStringLiteral("Large.ov")); }
QString lightPath() { return inBenchFolder(QStringLiteral("Large.ovl")); }

// `chars` characters of the corpus novel's paragraphs, from the `seed`-th tenth paragraph on, after
// a word beyond ASCII the record's encoding must keep.
QString prose(int chars, int seed)
{
    // The opening word and its space add 4 characters, so the result is cut back to the length
    // asked for.
    return (QStringLiteral("\u00e9t\u00e9 ") + proseTextOf(chars, qsizetype(seed) * 10)).left(chars);
}

// Cuts the text into the given number of runs, which must not be 0. Weight alternates and size
// goes from 10 to 14, so neighbouring runs always differ in style.
StyledText runsOf(const QString &text, int runs)
{
    StyledText styled;
    // A text shorter than the number of runs gets a step of 1, and the runs past its end are
    // empty. Without the lower limit the step would be 0 and the whole text would land in the last
    // run.
    const int step = std::max<int>(1, int(text.size() / runs));
    for (int r = 0; r < runs; ++r) {
        StyleRun run;
        run.Text = text.mid(qsizetype(r) * step, r + 1 == runs ? -1 : step);
        run.Bold = r % 2;
        run.Size = 10 + r % 5;
        run.Font = QStringLiteral("Courier");
        styled.AppendStyleRun(run);
    }
    return styled;
}

// Builds a hidden document in memory for writeFiles to save. The reference is to an open window,
// which the caller has to hand to closeDocument when done.
docWindow &documentOf(int sections, int chars, int runs)
{
    auto *doc = newWindow<docWindow>();
    doc->Hide();
    // Sections count from 1 and entry 0 stays blank, so the list needs one extra place. The
    // stylesheet below likewise starts with a blank entry, with the normal style at 1.
    doc->theText.resize(sections + 1);
    for (int i = 1; i <= sections; ++i) {
        TextClass &s = doc->theText[i];
        s.name = QStringLiteral("Section %1").arg(i);
        s.text = prose(chars, i);
        s.sText = runsOf(s.text, runs);
        doc->topicsList->AddRow(s.name);
    }
    doc->docPrint = PrintGlobals::docPrintFromPrintSettings();
    doc->HTMLPrefs = HTMLPrefsClass{true, false, false, true, QString()};
    for (int entry = 0; entry < 2; ++entry)
        doc->docHeadFoot[entry] = HeadFootRecord::readOrPrintTime(QString(), entry);
    doc->theStylesheet = {styleClass(), newNormalStyle()};
    doc->defaultStyle = QStringLiteral("Normal");
    return *doc;
}

void closeDocument(docWindow *doc)
{
    // Accepts null, so the load benchmarks can pass on the result of a failed load without a test.
    if (!doc)
        return;
    doc->dontSave = true;
    doc->Close();
    // Deferred deletions wait for an event loop, and none is running here. Sending them by hand
    // frees the closed window before the next document is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void writeFiles()
{
    docWindow &volume = documentOf(kVolumeSections, kVolumeSectionChars, kRunsPerVolumeSection);
    VVDocument::saveDocumentVV(volume, GetFolderItem(volumePath()), VVDocument::ovFileFormatVV_1p1());
    // Closed before the light document is built, so the two large documents are not held in memory
    // together.
    closeDocument(&volume);
    docWindow &light = documentOf(kLightSections, kLightSectionChars, 1);
    // The light document has a single run for each section, so the whole 75,000 characters share
    // one style.
    fileModule::saveTheDocumentXML(&light, GetFolderItem(lightPath()), QStringLiteral("OVL1.0"));
    closeDocument(&light);
}

// The peak resident memory of loading file in a fresh process of this program, above what that
// process held once started, in KB; negative when it cannot be measured. A fresh process, since
// the heap left by the benchmarks keeps pages that a later load would reuse unseen.
long loadPeakKb(const QString &file)
{
    QProcess child;
    // On Linux this path leads to the running program itself, so the child is the same build. The
    // option sends it into the branch at the top of main that loads one file and exits.
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--peak-of"), file});
    // Waits up to ten minutes. A child that does not finish, or reports a failed load through its
    // exit code, gives -1.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    // The child prints its memory before the load and its peak, both in KB. Output of "90000
    // 250000", for example, gives 160,000 KB for the load.
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    return numbers.size() == 2 ? numbers[1].toLong() - numbers[0].toLong() : -1;
}

// Returns an open, hidden window that the caller must close, or null when the load fails.
docWindow *loadVolume()
{
    auto *doc = newWindow<docWindow>();
    doc->Hide();
    const fileModule::LoadResult r = VVDocument::loadTheDocumentVV(doc, GetFolderItem(volumePath()), false);
    return r.ok() ? doc : nullptr;
}

docWindow *loadLight()
{
    auto *doc = newWindow<docWindow>();
    doc->Hide();
    // The load may close the window itself when it fails, which would leave doc dangling. The
    // reference tells whether the window is still open before it is closed here.
    WindowRef<docWindow> ref(doc);
    // An empty message means success.
    const QString message = fileModule::loadTheDocumentXML(doc, GetFolderItem(lightPath()), false);
    if (!message.isEmpty() && ref.isOpen())
        closeDocument(doc);
    return message.isEmpty() ? doc : nullptr;
}

void LoadVolume(benchmark::State &state)
{
    for (auto _ : state) {
        docWindow *doc = loadVolume();
        // Checking the section count and closing the document are kept out of the measured time.
        state.PauseTiming();
        if (!doc || doc->theText.size() != kVolumeSections + 1)
            state.SkipWithError("the volume did not load");
        closeDocument(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(LoadVolume)->Unit(benchmark::kMillisecond)->Iterations(3);

void SectionRuns(benchmark::State &state)
{
    const int runs = int(state.range(0));
    TextClass section;
    section.name = QStringLiteral("Runs");
    // Eight characters a run, so 25,000 runs have 200,000 characters and 100,000 runs have
    // 800,000. Text and runs both grow fourfold, which is why linear reading shows a ratio of
    // about 4.
    section.text = prose(runs * 8, 0);
    section.sText = runsOf(section.text, runs);
    // The record is written once before the loop, so only reading is timed. The same flag, true,
    // is passed when it is read back.
    const QByteArray record = VVRecords::writeSection(section, true);
    for (auto _ : state) {
        TextClass read;
        const bool ok = VVRecords::readSection(record, true, read);
        // The styled text is tested for presence before its runs are counted, and the count must
        // equal the number written.
        if (!ok || !read.sText || read.sText->StyleRunCount() != runs)
            state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(SectionRuns)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LoadLight(benchmark::State &state)
{
    for (auto _ : state) {
        docWindow *doc = loadLight();
        state.PauseTiming();
        if (!doc || doc->theText.size() != kLightSections + 1)
            state.SkipWithError("the light file did not load");
        closeDocument(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(LoadLight)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    LegacyImport::registerCommands(documentCommands());
    // Has to come before writeFiles. Otherwise the child would rewrite the files being measured,
    // and building the documents would count towards its peak memory.
    if (argc == 3 && qstrcmp(argv[1], "--peak-of") == 0) {
        // The child of loadPeakKb: its resident memory before the load, then its peak.
        const long before = statusKb("VmRSS:");
        const QString file = QString::fromLocal8Bit(argv[2]);
        auto *doc = newWindow<docWindow>();
        doc->Hide();
        // The file's ending picks the loader: Large.ovl goes to the XML loader, Large.ov to the
        // volume loader.
        const bool ok = file.endsWith(QLatin1String(".ovl"))
                            ? fileModule::loadTheDocumentXML(doc, GetFolderItem(file), false).isEmpty()
                            : VVDocument::loadTheDocumentVV(doc, GetFolderItem(file), false).ok();
        // The parent expects exactly two numbers on standard output, so anything else printed
        // there would spoil the measurement. The peak includes the memory held at the start, which
        // the parent subtracts.
        std::printf("%ld %ld\n", before, statusKb("VmHWM:"));
        return ok ? 0 : 1;
    }
    // The files must exist before the benchmarks, and tar, xmllint and the child processes read
    // the same ones later.
    writeFiles();
    benchmark::Initialize(&argc, argv);
    GrowthReport times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();

    const double volumeMb = QFileInfo(volumePath()).size() / 1e6;
    const double lightMb = QFileInfo(lightPath()).size() / 1e6;
    const QString unpacked = inBenchFolder(QStringLiteral("unpacked"));
    // tar does not create the directory given with -C, so it is made first.
    QDir().mkpath(unpacked);
    const QStringList tarArgs = {QStringLiteral("-xf"), volumePath(), QStringLiteral("-C"), unpacked};
    const QStringList lintArgs = {QStringLiteral("--noout"), lightPath()};
    const double tar = timeTool(QStringLiteral("tar"), tarArgs);
    const double lint = timeTool(QStringLiteral("xmllint"), lintArgs);

    // Each call starts its own process, so the volume's memory does not affect the light file's
    // figure.
    const long volumePeak = loadPeakKb(volumePath());
    const long lightPeak = loadPeakKb(lightPath());

    const double ours = times.timeStartingWith("LoadVolume");
    const double light = times.timeStartingWith("LoadLight");
    std::printf("\nvolume: %d sections, %.1f MB; load %.1f ms (aim under 500); peak %.1f MB above its process's start\n",
                kVolumeSections, volumeMb, ours, volumePeak / 1024.0);
    // A negative time means the tool could not be run. Its peak memory is then not asked for, and
    // no ratio is printed.
    if (tar < 0)
        std::printf("  tar -xf: not available\n");
    else
        std::printf("  tar -xf of the same file: %.1f ms, peak %.1f MB; load / tar %.1fx\n", tar,
                    peerPeakKb(QStringLiteral("tar"), tarArgs) / 1024.0, ours / tar);
    std::printf("light: %.1f MB; load %.1f ms (aim under 2000); peak %.1f MB above its process's start, %.1fx the file "
                "(aim under 5x)\n",
                lightMb, light, lightPeak / 1024.0, lightPeak / 1024.0 / lightMb);
    if (lint < 0)
        std::printf("  xmllint --noout: not available (libxml2-utils)\n");
    else
        std::printf("  xmllint --noout of the same file: %.1f ms, peak %.1f MB; load / xmllint %.1fx\n", lint,
                    peerPeakKb(QStringLiteral("xmllint"), lintArgs) / 1024.0, light / lint);
    return 0;
}
