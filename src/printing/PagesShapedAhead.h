#pragma once

#include "src/document/records/pLineClass.h"

#include "platform/graphics/ShapedText.h"

#include <QList>

class Graphics;

#include <atomic>
#include <memory>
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
