#pragma once

#include "bench/BenchDocument.h"

#include "src/document/records/HTMLPrefsClass.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

// The novel the export benchmarks write: 500 sections of the export vocabulary (entities and
// text beyond ASCII among its words), in the benchmark novel's runs.
inline const QList<TextClass> &exportNovel()
{
    static const QList<TextClass> sections =
        novelSections(QStringLiteral("the writer keeps one long work in a document divided into named sections "
                                     "of text with its style runs caf\u00E9 na\u00EFve R&D <notes> beside it"));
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
