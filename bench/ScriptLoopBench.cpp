// The same loop in our script engine and, when installed, in lua5.4 and bwbasic: 5,000,000 turns
// of integer arithmetic, with a text built every 1,000th turn. Prints each time and the ratios.
#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The last turn, 5,000,000, is a multiple of 1,000, so the printed text carries the final total
// and the engines' outputs can be compared. The sum stays small: at most 1,000,002 + 35,000,000
// before Mod, which fits 32 bits. The three scripts must keep the same turns and arithmetic, or
// the ratios mean nothing.
const char *const ovscript = R"(Dim total As Integer = 0
Dim s As String
For i As Integer = 1 To 5000000
  total = (total + i * 7) Mod 1000003
  If i Mod 1000 = 0 Then
    s = "at " + Str(i) + ": " + Str(total)
  End If
Next
Print s
)";

const char *const lua = R"(local total = 0
local s = ""
for i = 1, 5000000 do
  total = (total + i * 7) % 1000003
  if i % 1000 == 0 then
    s = "at " .. tostring(i) .. ": " .. tostring(total)
  end
end
print(s)
)";

const char *const basic = "10 T = 0\n"
                          "20 FOR I = 1 TO 5000000\n"
                          "30 T = (T + I * 7) MOD 1000003\n"
                          "40 IF I MOD 1000 = 0 THEN S$ = \"at \" + STR$(I) + \": \" + STR$(T)\n"
                          "50 NEXT I\n"
                          "60 PRINT S$\n"
                          "70 SYSTEM\n";

// A name gets an entry only once its run has been timed, so main tells a skipped peer by its
// missing key. Being a map, it also sorts the printed table by name.
std::map<std::string, double> seconds; // last time per run, by name
std::map<std::string, std::string> outputs;

// Keeps what the script prints or the error it stops with, each event overwriting the one before.
class Engine : public ScriptEngine {
public:
    QString printed, error;

protected:
    void Event_Print(const QString &m) override { printed = m; }
    void Event_CompilerError(int line, int n, const QString &m) override { error = QStringLiteral("compile %1 %2 %3").arg(line).arg(n).arg(m); }
    void Event_RuntimeError(int line, const RuntimeException &e) override { error = QStringLiteral("runtime %1 %2").arg(line).arg(e.Message()); }
};

void BM_OVScript(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A fresh engine each turn puts construction and source loading in the figure, as the
        // peers' figures include starting their process.
        Engine e;
        e.setSource(QString::fromLatin1(ovscript));
        e.Run();
        seconds["ovscript"] = double(t.nsecsElapsed()) / 1e9;
        outputs["ovscript"] = (e.error.isEmpty() ? e.printed : e.error).toStdString();
    }
}
BENCHMARK(BM_OVScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs a peer on a script file; false when it is not installed.
bool runPeer(benchmark::State &state, const char *name, const QString &program, const char *text, const char *suffix)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        state.SkipWithError((program + QStringLiteral(" is not installed: skipped")).toStdString().c_str());
        return false;
    }
    // Must outlive the loop, since its destructor deletes the script the peer reads.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loop") + QLatin1String(suffix));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // Closing flushes the buffered text to disk before the peer opens it.
    f.close();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        // A peer that reads its input meets end of file instead of waiting for a terminal.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(exe, {path});
        p.waitForFinished(-1);
        seconds[name] = double(t.nsecsElapsed()) / 1e9;
        // Only the last line is kept, so a banner printed earlier is dropped. Trimming comes first
        // because "x\n" would otherwise split into "x" and an empty last part.
        outputs[name] = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last().toStdString();
    }
    return true;
}

void BM_Lua(benchmark::State &state) { runPeer(state, "lua5.4", QStringLiteral("lua5.4"), lua, ".lua"); }
BENCHMARK(BM_Lua)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Bwbasic(benchmark::State &state) { runPeer(state, "bwbasic", QStringLiteral("bwbasic"), basic, ".bas"); }
BENCHMARK(BM_Bwbasic)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-10s %10s  %s\n", "engine", "seconds", "output");
    for (const auto &[name, s] : seconds)
        std::printf("%-10s %10.3f  %s\n", name.c_str(), s, outputs[name].c_str());
    // count() looks without inserting; seconds[peer] on a missing name would add a zero and divide
    // by it.
    if (seconds.count("ovscript")) {
        for (const char *peer : {"lua5.4", "bwbasic"}) {
            if (seconds.count(peer))
                std::printf("ovscript / %s = %.4g\n", peer, seconds["ovscript"] / seconds[peer]);
            else
                std::printf("%s: not installed, no ratio\n", peer);
        }
    }
    return 0;
}
