#include "src/printing/PageModel.h"

#include "src/printing/PagesInParts.h"
#include "src/printing/PrintingGlobals.h"

#include "src/document/records/PrintGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/FirstGlyphs.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <typeinfo>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

// A context that draws nothing, but notes the glyphs that drawing text would use first.
class GlyphNotingGraphics : public MeasuringGraphics {
public:
    void noteInto(FirstGlyphs *uses) { uses_ = uses; }

    void DrawString(const QString &text, double, double, double, bool) override
    {
        if (uses_)
            uses_->noteString(*this, text);
    }
    void DrawShaped(const ShapedText &shaped, const QString &text, double, double) override
    {
        if (uses_)
            uses_->noteShaped(*this, shaped, text);
    }

private:
    FirstGlyphs *uses_ = nullptr;
};

// One context a thread, so that its fonts are made once.
GlyphNotingGraphics &threadsNotingContext()
{
    static thread_local GlyphNotingGraphics g;
    return g;
}

// The drawing threads beside the layout's own and those that work out its line breaks.
int threadsBesideLayout()
{
    return std::max(0, int(std::thread::hardware_concurrency()) - 1 - lineBreakThreads());
}

// The shaped runs a print in parts keeps packed between noting its pages and drawing them, at
// most (bytes): those of a novel of a million words take some ten megabytes; the pages of a
// longer book beyond them are shaped again where they are drawn.
constexpr qint64 kMostShapesKept = qint64(32) << 20;

// The layout's pages shaped while it goes on once it is this far: the threads that work out its
// line breaks have taken theirs by then.
constexpr int kShapeWhileLaidOutFrom = 24;

} // namespace

bool PageModel::needTwoLoops() const
{
    const QString header = (*gPrintHeadFoot[0]).s[0];
    const QString footer = (*gPrintHeadFoot[1]).s[0];
    return (header.contains(QStringLiteral("##")) && gUseHeader)
        || (footer.contains(QStringLiteral("##")) && gUseFooter);
}

bool PageModel::withinPageRange(int page, const PageContext &g)
{
    return g.FirstPage() <= page && page <= g.LastPage();
}

void PageModel::printDoc(PageContext &g, bool drawing)
{
    PrintPass pass{g, drawing};
    layOut(g.graphics(), &pass);
}

bool PageModel::printInParts(PageContext &context, int first, int last, std::map<int, NotedPage> linesNoted,
                             const std::map<int, QByteArray> &packed)
{
    const int threads = drawingThreads < 0 ? std::max(1, int(std::thread::hardware_concurrency())) : drawingThreads;
    if (threads <= 0 || !context.drawsInParts())
        return false;
    // What the threads read stays as it is while they draw: the model (the thread that notes a
    // page sets its centred lines' codes as the single drawing leaves them, before any thread
    // draws), the header and footer records, the fonts they name (asked for here, so that
    // the desktop's fonts are asked for on this thread only).
    for (const std::optional<pSnippetClass> &record : std::as_const(gPrintHeadFoot)) {
        if (record && !record->fontName.isEmpty())
            FontTable::family(record->fontName[0]);
    }
    const int copies = context.Copies();
    int reported = 0;
    // The lines of the pages noted while they were laid out, each taken by the thread that notes
    // its page.
    const size_t count = size_t(std::max(0, last - first + 1));
    std::vector<std::optional<FirstGlyphs>> noted(count);
    // Each page's runs as they were shaped where it was noted, packed, taken by the first thread
    // to draw it (a part draws the page before its first as well: that drawing shapes it again).
    std::vector<QByteArray> shapesKept(count);
    std::unique_ptr<std::atomic<bool>[]> shapesTaken(new std::atomic<bool>[count]);
    std::atomic<size_t> shapesLeft {0};
    std::atomic<qint64> shapesBytes {0};
    // Page i's shapes kept, where they fit.
    auto keepShapes = [&](size_t i, QByteArray bytes) {
        if (bytes.isEmpty() || shapesBytes.fetch_add(bytes.size()) + bytes.size() > kMostShapesKept)
            return;
        shapesKept[i] = std::move(bytes);
        shapesLeft.fetch_add(1);
    };
    for (size_t i = 0; i < count; ++i)
        shapesTaken[i].store(false, std::memory_order_relaxed);
    for (auto &[n, page] : linesNoted) {
        if (n >= first && n <= last) {
            noted[size_t(n - first)] = std::move(page.uses);
            keepShapes(size_t(n - first), std::move(page.shapes));
        }
    }
    linesNoted.clear();
    // The page n, packed or as the model keeps it; the page unpacked into own where it is packed
    // (its centred lines' codes drawn as they stand, which their case does not change).
    auto pageAt = [&](int n, std::optional<pLineClass> &own) -> const pLineClass * {
        if (const auto kept = packed.find(n); kept != packed.end()) {
            own = PagesShapedAhead::unpack(kept->second);
            return &*own;
        }
        return n < pages.size() && pages[n] ? &*pages[n] : nullptr;
    };
    PagesInParts::Drawing drawing;
    // A page's runs are shaped where it is noted, kept packed until it is drawn and let go then.
    drawing.note = [&](int n) {
        FirstGlyphs uses;
        if (n < pages.size() && pages[n]) {
            for (int i = 1; i <= pages[n]->lineCount(); ++i)
                keepCentreCode(n, i);
        }
        GlyphNotingGraphics &g = threadsNotingContext();
        DrawPlace at{leftMargin, topMargin, QString()};
        std::optional<FirstGlyphs> &lines = noted[size_t(n - first)];
        if (lines) {
            // The header, the lines as they were noted, the footer: the order of their drawing.
            g.noteInto(&uses);
            drawPageAt(g, n, gUseHeader, false, true, nullptr, at, false);
            uses.append(*lines);
            lines.reset();
            drawPageAt(g, n, false, gUseFooter, true, nullptr, at, false);
        } else {
            g.noteInto(nullptr);
            std::optional<pLineClass> own;
            const pLineClass *page = pageAt(n, own);
            const PagesShapedAhead::ShapedPage shaped =
                page ? PagesShapedAhead::shapePage(g, *page) : PagesShapedAhead::ShapedPage();
            g.noteInto(&uses);
            drawPageAt(g, n, gUseHeader, gUseFooter, true, &shaped, at, true, page);
            if (page && shapesBytes.load(std::memory_order_relaxed) < kMostShapesKept)
                keepShapes(size_t(n - first), PagesShapedAhead::packShapes(shaped, *page));
        }
        g.noteInto(nullptr);
        // Kept until every page is noted.
        uses.squeeze();
        return uses;
    };
    drawing.draw = [&](Graphics &g, int n) {
        GlyphNotingGraphics &shaping = threadsNotingContext();
        shaping.noteInto(nullptr);
        std::optional<pLineClass> own;
        const pLineClass *page = pageAt(n, own);
        QByteArray kept;
        if (n >= first && n <= last && !shapesTaken[size_t(n - first)].exchange(true))
            kept = std::move(shapesKept[size_t(n - first)]);
        const PagesShapedAhead::ShapedPage shaped = !page             ? PagesShapedAhead::ShapedPage()
                                                  : !kept.isEmpty()   ? PagesShapedAhead::unpackShapes(kept, *page)
                                                                      : PagesShapedAhead::shapePage(shaping, *page);
        DrawPlace at{leftMargin, topMargin, QString()};
        drawPageAt(g, n, gUseHeader, gUseFooter, true, &shaped, at, true, page);
        if (!kept.isEmpty()) {
            kept = QByteArray();
            // The heaps of the threads that made and let go of the kept shapes keep their room
            // for those threads: it goes back to the system once the last is drawn, before the
            // parts are joined on the calling thread (which takes memory of its own).
            if (shapesLeft.fetch_sub(1) == 1)
                malloc_trim(0);
        }
    };
    const PagesInParts::Result result = PagesInParts::print(context, first, last, threads, drawing, [&](int drawn) {
        if (doProgress && drawn > reported)
            progressWindow::get().updateProgress(QString(), (drawn - reported) * copies);
        reported = drawn;
        yieldToEvents();
        return !stopped();
    });
    switch (result.outcome) {
    case PagesInParts::Outcome::NotDrawn:
        return false;
    case PagesInParts::Outcome::Failed:
        MsgBox(QStringLiteral("The PDF file could not be written. ") + result.error);
        break;
    case PagesInParts::Outcome::Stopped:
    case PagesInParts::Outcome::Written:
        break;
    }
    return true;
}

void PageModel::printRun()
{
    std::unique_ptr<PageContext> context = OpenPrinterDialog(*printer);
    if (!context)
        return;
    const PrintUnderWay underWay;
    // A PDF file's pages can be drawn on threads of their own once the text is laid out: the
    // pages and their drawing are those of the direct road.
    if (needTwoLoops() || (context->drawsInParts() && drawingThreads != 0)) {
        printFromPages(*context);
    } else {
        for (int copy = 1; copy <= context->Copies() && !closed(); ++copy)
            printDoc(*context, true);
    }
    // A stopped job leaves no file behind.
    if (closed())
        context->discard();
}

void PageModel::printFromPages(PageContext &context)
{
    // The page count a header or footer shows is known only once the whole text is laid out:
    // the pages are laid out once and kept, and every copy is drawn from them.
    Graphics &g = context.graphics();
    // The pages of a PDF drawn in parts are shaped while the layout goes on, on the threads it
    // leaves free.
    std::unique_ptr<PagesShapedWhileLaidOut<NotedPage>> shapedEarly;
    // The pages packed while they waited, by number (changed under the layout's lock).
    std::map<int, QByteArray> packed;
    const bool inParts = context.drawsInParts() && drawingThreads != 0;
    if (inParts && threadsBesideLayout() > 0) {
        shapedEarly = std::make_unique<PagesShapedWhileLaidOut<NotedPage>>(
            pages,
            [kept = std::make_shared<std::atomic<qint64>>(0)](const pLineClass &page) {
                GlyphNotingGraphics &shaping = threadsNotingContext();
                shaping.noteInto(nullptr);
                NotedPage noted;
                const PagesShapedAhead::ShapedPage shaped = PagesShapedAhead::shapePage(shaping, page, &noted.uses);
                // Kept until the layout ends, with those of every page laid out.
                noted.uses.squeeze();
                if (kept->load(std::memory_order_relaxed) < kMostShapesKept) {
                    noted.shapes = PagesShapedAhead::packShapes(shaped, page);
                    kept->fetch_add(noted.shapes.size());
                }
                return noted;
            },
            threadsBesideLayout(), kShapeWhileLaidOutFrom);
        // A page waits for the end of the layout packed into a fraction of the memory its records
        // take, and is unpacked where it is drawn.
        // Packed outside the layout's lock, which the layout waits for.
        shapedEarly->setAfterShaped([this, &packed, early = shapedEarly.get()](int n, const pLineClass &page) {
            QByteArray bytes = PagesShapedAhead::pack(page);
            const std::lock_guard<std::mutex> lock(early->mutex());
            if (n >= pages.size() || !pages[n])
                return;
            packed.emplace(n, std::move(bytes));
            pages[n].reset();
        });
        shapedWhileLaidOut_ = shapedEarly.get();
    }
    layOut(g, nullptr);
    shapedWhileLaidOut_ = nullptr;
    std::map<int, NotedPage> linesNoted;
    if (shapedEarly)
        linesNoted = shapedEarly->finish();
    shapedEarly.reset();
    // The pages packed back where the drawing does not take them so.
    auto unpackAll = [&] {
        for (auto &[n, bytes] : packed) {
            if (n < pages.size())
                pages[n] = PagesShapedAhead::unpack(bytes);
        }
        packed.clear();
    };
    if (closed())
        return;
    const int first = std::max(1, context.FirstPage());
    const int last = std::min(context.LastPage(), totalPages);
    if (last < first) {
        unpackAll();
        return;
    }
    // A text long enough to show the layout's progress shows the drawing's as well.
    const qint64 sheets = qint64(last - first + 1) * std::max(1, context.Copies());
    if (doProgress)
        progressWindow::get().startProgress(QStringLiteral("Building pages..."), QString(),
                                            int(std::min<qint64>(sheets, INT_MAX)));
    if (printInParts(context, first, last, std::move(linesNoted), packed)) {
        // Drawn: the packed pages are let go with them.
        const bool cancelled = !closed() && stopped();
        if (doProgress)
            progressWindow::get().stopProgress();
        doProgress = false;
        if (cancelled)
            closeRun();
        return;
    }
    unpackAll();
    // The pages' runs are shaped on other threads ahead of their drawing, where those measure as
    // the context does.
    const int threads = layoutThreads < 0 ? threadsBesideCaller() : layoutThreads;
    const bool shapeAhead = threads > 0 && typeid(g) == typeid(Graphics);
    for (int copy = 1; copy <= context.Copies() && !stopped(); ++copy) {
        std::unique_ptr<PagesShapedAhead> shaped;
        if (shapeAhead)
            shaped = std::make_unique<PagesShapedAhead>(pages, first, last, threads);
        for (int page = first; page <= last && !stopped(); ++page) {
            context.beginPage();
            drawPage(g, page, gUseHeader, gUseFooter, true, shaped ? shaped->take(page) : nullptr);
            if (doProgress)
                progressWindow::get().updateProgress(QString(), 1);
            yieldToEvents();
        }
    }
    const bool cancelled = !closed() && stopped();
    if (doProgress)
        progressWindow::get().stopProgress();
    doProgress = false;
    if (cancelled)
        closeRun();
}
