#pragma once

#include "bench/BenchDocument.h"

#include "src/document/records/HTMLPrefsClass.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

// The novel the export benchmarks write: the corpus's real prose in 500 sections of 1,000,000
// words and their runs (bench/BenchDocument.h), each section led by text the exports must escape
// or encode (entities, text beyond ASCII), which the novel itself hardly has.
inline const QList<TextClass> &exportNovel()
{
    static const QList<TextClass> sections = novelSectionsOfProse(
        [](int) { return QStringLiteral("caf\u00E9 na\u00EFve R&D <notes> "); });
    return sections;
}

// A shown document of the first `sections` sections of `novel` (the export novel unless given)
// repeated as often as needed, each named anew, so that 2,000 sections are the novel four times over.
inline docWindow *exportNovelOf(int sections, const QList<TextClass> &novel = exportNovel())
{
    QList<TextClass> list = novel.mid(0, sections);
    for (int i = int(list.size()); i < sections; ++i) {
        TextClass copy = novel[i % novel.size()];
        copy.name = QStringLiteral("Chapter %1").arg(i + 1);
        list.append(copy);
    }
    docWindow *w = benchDocument(list, true);
    w->HTMLPrefs = newDocumentHTMLPrefs();
    return w;
}

inline void closeBenchDocument(docWindow *w)
{
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

// The command in the benchmark's loop on w, its dialogs answered by the caller so that it writes
// path: into a new file each run or, with overEarlier, over the file the run before wrote. Fails
// the benchmark when no file is written, and reports the file's bytes.
inline void timeExport(benchmark::State &state, docWindow &w, void (*command)(docWindow &), const QString &path,
                       bool overEarlier = false)
{
    if (overEarlier)
        command(w);
    for (auto _ : state) {
        state.PauseTiming();
        if (!overEarlier)
            QFile::remove(path);
        w.theSectionRange.clear();
        state.ResumeTiming();
        command(w);
    }
    if (!QFileInfo::exists(path))
        state.SkipWithError("nothing was written");
    else
        state.counters["bytes"] = double(QFileInfo(path).size());
}
