// Loops the application runs over the framework layer at a novel's size, each at 1x and 4x, with
// the ratio 4x/1x printed at the end: about 4 means the loop is linear overall, about 16 quadratic.

#include "bench/GrowthReport.h"
#include "platform/core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kXmlChildren = 5000;
constexpr int kFields = 5000;
constexpr int kMembers = 2000;

void XmlChildLoop(benchmark::State &state)
{
    const int n = int(state.range(0));
    XmlDocument doc;
    XmlElement root = doc.CreateElement(QStringLiteral("root"));
    doc.AppendChild(root);
    for (int i = 0; i < n; ++i)
        root.AppendChild(doc.CreateElement(QStringLiteral("section")));
    for (auto _ : state) {
        int elements = 0;
        for (int i = 0; i < root.ChildCount(); ++i)
            elements += root.Child(i).Type() == XmlNode::ElementNode;
        benchmark::DoNotOptimize(elements);
    }
}

void NthFieldLoop(benchmark::State &state)
{
    const int n = int(state.range(0));
    QStringList fields;
    for (int i = 0; i < n; ++i)
        fields << QStringLiteral("field%1").arg(i);
    const QString text = fields.join(QLatin1Char('\t'));
    const QString tab = QStringLiteral("\t");
    for (auto _ : state) {
        qsizetype total = 0;
        const int count = CountFields(text, tab);
        for (int i = 1; i <= count; ++i)
            total += NthField(text, tab, i).size();
        benchmark::DoNotOptimize(total);
    }
}

// Creates n one-byte members in a fresh volume, then finds each by name.
void VolumeMembers(benchmark::State &state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        FolderItem file = GetFolderItem(dir.path() + QStringLiteral("/v%1.ov").arg(round++));
        auto volume = file.CreateVirtualVolume();
        FolderItem root = volume->Root();
        for (int i = 0; i < n; ++i) {
            auto out = root.Child(QStringLiteral("member %1").arg(i)).CreateBinaryFile();
            out->WriteByte(quint8(i));
        }
        qint64 bytes = 0;
        for (int i = 0; i < n; ++i)
            bytes += root.Child(QStringLiteral("member %1").arg(i)).Length();
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        volume.reset(); // writes the volume file: not what is measured
        root = FolderItem();
        state.ResumeTiming();
    }
}

BENCHMARK(XmlChildLoop)->Arg(kXmlChildren)->Arg(4 * kXmlChildren)->Unit(benchmark::kMillisecond);
BENCHMARK(NthFieldLoop)->Arg(kFields)->Arg(4 * kFields)->Unit(benchmark::kMillisecond);
BENCHMARK(VolumeMembers)->Arg(kMembers)->Arg(4 * kMembers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    GrowthReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
