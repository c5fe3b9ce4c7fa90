#pragma once

#include "src/printing/FontSetUpThreads.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <atomic>
#include <thread>
#include <vector>

// The words of an open document measured into the print's word tables (WordTables.h) on threads
// of low priority while the user reads or types, so that the first layout of its print finds
// their widths there, as every later one does. Their shapes are not kept: they would hold a
// novel's words in every style from the open on (some 150 MB), where a print shapes those it
// draws. The text is measured a part at a
// time; a print under way (PrintUnderWay) or the owner's end stops the work before the next part,
// the print measuring whatever is left itself.
class WordsAhead {
public:
    // A run of the document's text in the style the print lays it out in.
    struct Run {
        FontStyle style;
        QString text;
    };

    // Starts measuring on threads of their own (none for no runs).
    WordsAhead(const QList<Run> &runs, int threads);
    // Stops, waiting for the part each thread is measuring.
    ~WordsAhead();
    WordsAhead(const WordsAhead &) = delete;
    WordsAhead &operator=(const WordsAhead &) = delete;

    // Waits until the threads are done: every part measured, or the work stopped.
    void wait();
    // The parts in all (once the threads are done), and those measured so far.
    int parts() const { return int(parts_.size()); }
    int partsMeasured() const { return measured_.load(); }

private:
    void finished();

    struct Part {
        int style = 0;
        std::vector<QStringView> paragraphs;
        qsizetype characters = 0;
    };
    void cutIntoParts();
    void work(bool cuts);

    // The runs, held so that the views of the parts stay valid while the document changes.
    const QList<Run> runs_;
    // Written by the thread that cuts the parts before partsReady_, read by all after it.
    QList<FontStyle> styles_;
    std::vector<Part> parts_;
    std::atomic<bool> partsReady_{false};
    std::atomic<int> next_{0};
    std::atomic<int> measured_{0};
    std::atomic<bool> stop_{false};
    // Every part measured: its styles count as measured ahead (wordsMeasuredAhead).
    bool finished_ = false;
    std::vector<std::thread> threads_;
};

// Whether the words of text in style were measured ahead: every WordsAhead still at hand has
// measured all of its parts, and one of them had text in that style. A layout that draws no
// pages as it goes (a preview's) then leaves its words to the tables, measuring there the few
// that are not (a word typed since).
bool wordsMeasuredAhead(const FontStyle &style);
