// The Scripts palette rebuilt over 1,000 scripts in nested folders (every folder open), beside
// `find … -name '*.ovs' -exec head -n1 {} +` on the same tree; and joinSections over 500 sections
// of 20 KB each of the corpus's real prose, the novel's paragraphs in turn. Aims: the palette within 3x of find, the join under 50 ms.
#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/document/docWindow.h"
#include "src/scripting/ovsClass.h"
#include "src/scripting/scriptPalette.h"
#include "src/shared/ApplicationServices.h"

#include "platform/ui/ListBox.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Each of the 10 folders has two levels of 50 scripts, which makes 10 * 2 * 50 = 1,000.
constexpr int kFolders = 10, kScriptsPerLevel = 50, kSections = 500, kSectionBytes = 20 * 1024;

// The application as far as the script interface asks it: the front document.
class BenchServices : public ApplicationServices {
public:
    // Null until bigDocument() has built its window.
    docWindow *front = nullptr;
    void savePrefs() override {}
    void newDoc() override {}
    void adjustWindowSize(Window &) override {}
    void openFile(const FolderItem &) override {}
    void chooseAndOpenFile() override {}
    docWindow *returnFrontDoc() const override { return front; }
    void runScript(const QString &, const QString &) override {}
    void showHelp(bool) override {}
};

BenchServices &services()
{
    static BenchServices s;
    return s;
}

// Ten folders, each with 50 scripts and a sub-folder of 50 more: 1,000 scripts.
const QString &scriptTree()
{
    static const QString root = [] {
        const QString path = inBenchFolder(QStringLiteral("Scripts"));
        // Files left by an earlier run would add rows to the palette and work to find, so the tree
        // starts empty.
        QDir(path).removeRecursively();
        // Lines end in CR, with no LF, so head -n1 takes a whole script as one line.
        const QByteArray body = "// OVScript API=\"1.0\"\r// A bench script.\r\rtypeText(today())\r";
        for (int f = 0; f < kFolders; ++f) {
            for (const QString &folder : {QStringLiteral("%1/Folder %2").arg(path).arg(f),
                                          QStringLiteral("%1/Folder %2/Inner").arg(path).arg(f)}) {
                QDir().mkpath(folder);
                for (int s = 0; s < kScriptsPerLevel; ++s) {
                    QFile file(QStringLiteral("%1/Script %2.ovs").arg(folder).arg(s));
                    file.open(QIODevice::WriteOnly);
                    file.write(body);
                }
            }
        }
        return path;
    }();
    return root;
}

void openEveryFolder(scriptPalette &p)
{
    // ListCount() is read again on each turn because opening a folder adds rows below it. That is
    // how an Inner folder is reached and opened in the same pass.
    for (int r = 0; r < p.scriptLB->ListCount(); ++r)
        if (p.scriptLB->RowIsFolder(r) && !p.scriptLB->Expanded(r))
            p.scriptLB->setExpanded(r, true);
}

void PaletteRebuild(benchmark::State &state)
{
    scriptPalette &p = scriptPalette::get();
    p.init(GetFolderItem(scriptTree()));
    p.updateList();
    // Opened once, before the timing. The rows counter afterwards shows whether the folders stayed
    // open through the rebuilds.
    openEveryFolder(p);
    for (auto _ : state) {
        p.updateList();
        benchmark::DoNotOptimize(p.scriptLB->ListCount());
    }
    state.counters["rows"] = p.scriptLB->ListCount();
}
BENCHMARK(PaletteRebuild)->Unit(benchmark::kMillisecond);

docWindow *bigDocument()
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so the document is built once and kept.
    static docWindow *w = [] {
        auto *doc = newWindow<docWindow>();
        qsizetype paragraph = 0;
        for (int i = 0; i < kSections; ++i) {
            TextClass section;
            section.name = QStringLiteral("Section %1").arg(i);
            section.text = proseTextOf(kSectionBytes, paragraph);
            // Moves on by the number of CRs in the section, so the next one continues in the
            // prose: 12 of them take the start from 0 to 12.
            paragraph += section.text.count(QChar(13));
            doc->theText.append(section);
            doc->topicsList->AddRow(section.name);
        }
        // joinSections is handed names and no document, so the window is offered through
        // returnFrontDoc().
        services().front = doc;
        return doc;
    }();
    return w;
}

void JoinSections(benchmark::State &state)
{
    docWindow *doc = bigDocument();
    QStringList names;
    // Starts at 1 because the named sections begin there; entry 0 of theText is not one of them.
    for (int i = 1; i < doc->theText.size(); ++i)
        names.append(doc->theText[i].name);
    ovsClass context;
    for (auto _ : state)
        benchmark::DoNotOptimize(context.joinSections(names, QStringLiteral("--- #sectionname# ---")).size());
    // Worked out from the constants, 500 * 20,480 / 1e6 = 10.24, not measured from the joined
    // text.
    state.counters["MB"] = double(kSections) * kSectionBytes / 1e6;
}
BENCHMARK(JoinSections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, whose constructor picks the platform plugin.
    offscreenUnlessSet();
    QApplication app(argc, argv);
    // Called for its effect: the static object is built here, before a benchmark runs.
    services();
    benchmark::Initialize(&argc, argv);
    KeepTimes keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    // With sh -c, the first argument after the command becomes $0, so the path needs no escaping
    // inside the command text. scriptTree() also builds the tree if a filter left the palette
    // benchmark out.
    const double find = timeTool(QStringLiteral("sh"), {QStringLiteral("-c"),
        QStringLiteral("find \"$0\" -name '*.ovs' -exec head -n1 {} + > /dev/null"), scriptTree()});
    const double palette = keeper.timeStartingWith("PaletteRebuild");
    const double join = keeper.timeStartingWith("JoinSections");
    // A negative time means the tool failed, so no ratio is worked out. Otherwise 25 ms for the
    // palette against 10 ms for find prints 2.50x.
    if (find < 0)
        std::printf("find … -exec head -n1: skipped (failed)\n");
    else
        std::printf("find … -exec head -n1 {} + on the same tree: %.1f ms; palette %.1f ms; ratio %.2fx (aim: within 3x)\n",
                    find, palette, palette / find);
    std::printf("joinSections over %d sections of %d KB: %.1f ms (aim: under 50 ms)\n", kSections, kSectionBytes / 1024, join);
    benchmark::Shutdown();
    return 0;
}
