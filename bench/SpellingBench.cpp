// The spelling checker on the shipped dictionaries: loading them, checking a text of a million
// words of the list and the corpus's prose novel of a million words (each beside
// `hunspell -l -d en_US` on the same text, with the peak memory of each), and the Check Spelling
// window's search through a text of about 1 MB. Aims: loading under 0.5 s, checking under 1 s,
// the search under 2 s.
#include "BenchMain.h"
#include "BenchSupport.h"
#include "PeerTiming.h"

#include "platform/testing/ProseNovel.h"

#include "src/spelling_core/spellingModule.h"
#include "src/spelling_help/spellingWindow.h"

#include "platform/core/Random.h"
#include "platform/ui/EditField.h"
#include "platform/ui/StaticText.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// The macro has to expand to a plain string literal, because the compiler joins it to
// "/Dictionaries" inside QStringLiteral.
const QString dictionaries = QStringLiteral(ORVELLA_GENERATED_SUPPORT "/Dictionaries");

bool loadShipped()
{
    // The reset comes first so that repeated calls, as in SpellingLoad's timed loop, each begin
    // from a cleared module and not from the load before.
    spellingModule::reset();
    spellingModule::initSpellingSystem(GetFolderItem(dictionaries + "/EnglishUS.txt"),
                                       GetFolderItem(dictionaries + "/EnglishUSdx.txt"),
                                       GetFolderItem(inBenchFolder("userdictionary.txt")));
    return spellingModule::initialized;
}

// Lower-case words of the list, in a fixed pseudo-random order, every 50th misspelled by a
// doubled letter.
const QStringList &textWords()
{
    // Built once, on the first call, from whatever words the module holds then, so a dictionary
    // must already be loaded. When main's load succeeds, main triggers this while writing
    // million.txt, before any benchmark runs.
    static const QStringList words = [] {
        QStringList lower;
        // Keeps words of two or more characters that equal their own lower-case form and hold no
        // curly apostrophe; "Paris" drops out because it differs from "paris".
        spellingModule::forEachWord([&lower](QStringView w) {
            if (w.size() > 1 && w == w.toString().toLower() && !w.contains(QChar(0x2019)))
                lower.append(w.toString());
        });
        // Sorting makes the picks below independent of the order in which forEachWord visits the
        // words.
        lower.sort();
        QStringList out;
        quint32 seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every
            // machine. The low eight bits are shifted away because they repeat with short periods
            // in such a generator. The first step gives 3554416254, shifted to 13884438, and the
            // remainder by the list's size is the index.
            seed = seed * 1103515245u + 12345u;
            QString w = lower.at(int((seed >> 8) % quint32(lower.size())));
            // Positions 0, 50, 100 and so on are spoiled, 400 of the 20,000. The last letter is
            // repeated and a q added: "cat" becomes "cattq".
            if (i % 50 == 0)
                w += w.right(1) + QStringLiteral("q");
            out.append(w);
        }
        return out;
    }();
    return words;
}

const QString &millionWords()
{
    // Kept for the whole run, so the benchmark checks the same string that main writes out for
    // hunspell.
    static const QString text = [] {
        int word = 0;
        return cycledWords(textWords(), word, kNovelWords, 100);
    }();
    return text;
}

void SpellingLoad(benchmark::State &state)
{
    for (auto _ : state) {
        if (!loadShipped()) {
            state.SkipWithError("the build made no dictionaries");
            return;
        }
    }
    state.counters["words"] = double(spellingModule::wordCount());
}
BENCHMARK(SpellingLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The corpus's prose novel at 1,000,000 words, its paragraphs one a line.
const QString &proseMillionWords()
{
    static const QString text = [] {
        QString out;
        for (const ProseSection &section : proseNovel(kNovelWords))
            out += section.text;
        return out;
    }();
    return text;
}

// Every word of the text checked; the words found misspelled.
int checkEveryWord(const QString &text)
{
    // The loop goes one step past the last character so that a word ending the text is checked
    // too; the end test stands first and keeps at() within bounds. Neighbouring delimiters give an
    // empty word, which is skipped. With the space as a delimiter, "an  oak" checks "an" at i = 2,
    // skips at i = 3 and checks "oak" at i = 7.
    int misspelled = 0;
    const QString &delimiters = spellingModule::stopCharset;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || delimiters.contains(text.at(i))) {
            if (i > start && !spellingModule::checkWord(text.mid(start, i - start), false, false))
                ++misspelled;
            start = i + 1;
        }
    }
    return misspelled;
}

// Loading and the empty-text test stay outside the timed loop, so the figure is the checking
// alone. The count is overwritten on each pass, not summed, and so stands for one reading of the
// text.
void checkText(benchmark::State &state, const QString &text)
{
    if (!loadShipped()) {
        state.SkipWithError("the build made no dictionaries");
        return;
    }
    if (text.isEmpty()) {
        state.SkipWithError("no text (the corpus is missing)");
        return;
    }
    int misspelled = 0;
    for (auto _ : state)
        misspelled = checkEveryWord(text);
    state.counters["misspelled"] = misspelled;
}

// The text is an argument, so it is complete before checkText starts its clock.
void SpellingCheckMillionWords(benchmark::State &state) { checkText(state, millionWords()); }
BENCHMARK(SpellingCheckMillionWords)->Unit(benchmark::kMillisecond)->Iterations(5);

void SpellingCheckProseNovel(benchmark::State &state) { checkText(state, proseMillionWords()); }
BENCHMARK(SpellingCheckProseNovel)->Unit(benchmark::kMillisecond)->Iterations(5);

void SpellingWindowScanOneMegabyte(benchmark::State &state)
{
    if (!loadShipped()) {
        state.SkipWithError("the build made no dictionaries");
        return;
    }
    // Correct words to about 1 MB, one misspelled word at the very end.
    QStringList correct;
    // Words the checker itself rejects, such as the spoiled ones, are left out; one of them would
    // stop the search before the end of the text.
    for (const QString &w : textWords())
        if (spellingModule::checkWord(w, false, false))
            correct.append(w);
    int word = 0;
    QString text;
    while (text.size() < 1000000)
        text += cycledWords(correct, word, 1000, 100);
    text += QStringLiteral("qqzzq");
    EditField field;
    field.setText(text);
    spellingWindow &window = spellingWindow::get();
    window.init(field);
    for (auto _ : state) {
        // Puts the caret back at the start, so that a pass does not depend on where the one before
        // it left the selection.
        field.setSelStart(0);
        window.findNext();
        if (window.stBadWord->Text() != QStringLiteral("qqzzq"))
            state.SkipWithError("the search did not end at the misspelled word");
    }
    state.counters["characters"] = double(text.size());
}
BENCHMARK(SpellingWindowScanOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which chooses its platform plugin while being constructed.
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QFileInfo::exists(dictionaries + "/EnglishUS.txt"))
        std::printf("no dictionaries in %s: build the target generated_support\n", qPrintable(dictionaries));
    // The texts are written only after a successful load, since the word list needs the
    // dictionary. Otherwise both paths stay empty and the comparison below skips hunspell through
    // the -1.
    const bool loaded = loadShipped();
    QString txt, prose;
    if (loaded) {
        txt = inBenchFolder(QStringLiteral("million.txt"));
        writeLfText(txt, millionWords());
        prose = inBenchFolder(QStringLiteral("prose.txt"));
        writeLfText(prose, proseMillionWords());
    }
    KeepTimes keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    std::printf("\npeer on the same text (ours: the check above):\n");
    const auto beside = [&](const char *row, const char *bench, const QString &file, bool withPeak) {
        // Looked up by prefix because the library appends the iteration setting to a benchmark's
        // name. A benchmark left out by --benchmark_filter has no time to compare.
        const double ours = keeper.timeStartingWith(bench);
        if (ours <= 0) {
            std::printf("%s: ours did not run, not compared\n", row);
            return;
        }
        const QStringList arguments{"-l", "-d", "en_US", file};
        const double peer = loaded ? timeTool("hunspell", arguments) : -1;
        if (peer < 0) {
            std::printf("%s: hunspell -l -d en_US skipped (not installed, no dictionary, or it failed)\n", row);
            return;
        }
        // The ratio is hunspell's time over ours: 1500 ms against 500 ms prints 3.0x, so above 1
        // means ours is faster.
        std::printf("%s: ours %.1f ms, peak %.1f MiB; hunspell -l -d en_US %.1f ms; hunspell / ours %.1fx\n", row,
                    ours, keeper.peakStartingWith(bench), peer, ours > 0 ? peer / ours : 0.0);
        if (withPeak) // a run of its own
            std::printf("  hunspell's peak memory: %.1f MB\n", peerPeakKb(QStringLiteral("hunspell"), arguments) / 1024.0);
    };
    beside("1,000,000 words of the list", "SpellingCheckMillionWords", txt, false);
    beside("the 1,000,000-word prose novel", "SpellingCheckProseNovel", prose, true);
    // The aims are only printed beside the figures; missing one does not change the exit code.
    std::printf("aims: load < 500 ms (%.1f), check < 1000 ms (list %.1f, prose %.1f), window scan < 2000 ms (%.1f)\n",
                keeper.timeStartingWith("SpellingLoad"), keeper.timeStartingWith("SpellingCheckMillionWords"),
                keeper.timeStartingWith("SpellingCheckProseNovel"), keeper.timeStartingWith("SpellingWindowScan"));
    benchmark::Shutdown();
    return 0;
}
