#pragma once

#include "src/document/records/pLineClass.h"

#include "platform/graphics/ShapedText.h"

#include <QList>

class Graphics;

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The runs of laid-out pages shaped ahead of their drawing, on threads of their own, so that
// drawing a page only places glyphs. The pages must not change while it stands. A page is handed
// out once and pages are asked for in order; the drawing shapes itself any page no thread has
// started, so it never waits for one that has not begun, and threads keep at most a few pages ahead
// of it.
class PagesShapedAhead {
public:
    // Each run of each line as it is drawn, [line][run] from 1 (element 0 unused).
    using ShapedPage = QList<QList<ShapedText>>;

    PagesShapedAhead(const QList<std::optional<pLineClass>> &pages, int first, int last, int threads);
    ~PagesShapedAhead();

    PagesShapedAhead(const PagesShapedAhead &) = delete;
    PagesShapedAhead &operator=(const PagesShapedAhead &) = delete;

    // Page n shaped, valid until the next take; nullptr when no thread had started on it.
    const ShapedPage *take(int n);

    // Every run of the page shaped in g (a context that measures as the framework's own does).
    static ShapedPage shapePage(Graphics &g, const pLineClass &lines);

    // The run of line l drawn centred (its "<C>" is not drawn), 0 when none.
    static int centredRun(const pSnippetClass &line);
    // Run k of line l as it is drawn.
    static QString drawnText(const pSnippetClass &line, int k, int centred);

    // Pages shaped ahead of the one drawn, at most.
    static constexpr int kMostAhead = 48;

private:
    void work();

    const QList<std::optional<pLineClass>> &pages_;
    const int first_;
    const int last_;
    std::vector<ShapedPage> shaped_;
    // Per page from first_: 0 not started, 1 a thread works on it, 2 done, 3 left to the caller.
    std::unique_ptr<std::atomic<int>[]> state_;
    std::atomic<int> next_;
    // The page the drawing has reached.
    std::atomic<int> drawn_;
    std::atomic<bool> stop_{false};
    int taken_ = 0;
    std::vector<std::thread> threads_;
};

// Pages shaped while the layout is still going on: each page is handed over as soon as it is laid
// out (a copy, which shares the page's text and stays as it was whatever the model does next) and
// shaped on threads of their own, so that the drawing finds its runs shaped.
class PagesShapedAsLaidOut {
public:
    explicit PagesShapedAsLaidOut(int threads);
    ~PagesShapedAsLaidOut();

    PagesShapedAsLaidOut(const PagesShapedAsLaidOut &) = delete;
    PagesShapedAsLaidOut &operator=(const PagesShapedAsLaidOut &) = delete;

    // Page n, laid out, to be shaped.
    void add(int n, const pLineClass &page);
    // Waits until every page added is shaped; page n's runs, empty when n was never added. Only
    // after the last add.
    PagesShapedAhead::ShapedPage take(int n);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<int, pLineClass>> waiting_;
    std::map<int, PagesShapedAhead::ShapedPage> shaped_;
    int busy_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};
