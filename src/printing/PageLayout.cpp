#include "src/printing/PageModel.h"
#include "src/printing/PrintingGlobals.h"

#include "src/document/records/PrintGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/print/PageContext.h"

#include <QSet>

#include <algorithm>
#include <typeinfo>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

const QChar kCR(13);
const QChar kSectionMark(0);

// The preview laid out between events goes through about this many characters itself (some twenty
// pages; a quarter of a shorter text) while the threads that work ahead of it get ready. A layout
// at once leaves every paragraph to the threads and waits for them: its own thread then measures
// nothing, and waits for no lock the threads' fonts take.
constexpr qsizetype kLeadCharacters = 65536;

bool startsWithCode(const QString &s, QLatin1String code)
{
    return QStringView(s).left(3).compare(code, Qt::CaseInsensitive) == 0;
}

// Section number of names (1-based), empty past either end.
QString sectionName(const QStringList &names, int number)
{
    return number >= 1 && number <= names.size() ? names[number - 1] : QString();
}

} // namespace

QString PageModel::wrapText(Graphics &g, const QString &s)
{
    return wrapText(g, QStringView(s));
}

QString PageModel::wrapText(Graphics &g, QStringView s)
{
    return breaker_.wrap(g, s, qint64(pageWidth) - x + leftMargin, x <= leftMargin);
}

QString PageModel::runText(int i, int length) const
{
    const int runs = int(STBold.size()) - 1;
    if (!gTheStyledText || i < 1 || i > runs || i > gTheStyledText->StyleRunCount())
        return {};
    const int start = std::clamp(STStartChar[i], 0, length);
    const int end = i == runs ? length : std::clamp(STStartChar[i + 1], start, length);
    // The run's own characters, shared: the print text is never joined into one copy.
    const QString &text = gTheStyledText->StyleRun(i - 1).Text;
    return text.size() == end - start ? text : text.left(end - start);
}

void PageModel::buildDoc(Graphics &g)
{
    layOut(g, nullptr);
}

std::unique_ptr<CutsAhead> PageModel::cutsAhead(Graphics &g, int length, qsizetype threadsFrom, bool waits) const
{
    // Only a context that measures as the framework's own does is matched by another thread's.
    // About two thirds of the cores: the layout's own thread, which takes the cuts in order, goes
    // no faster than the core it gets, also on a machine busy with other work.
    const int threads = layoutThreads < 0 ? lineBreakThreads() : layoutThreads;
    if (threads <= 0 || typeid(g) != typeid(Graphics))
        return nullptr;
    // Every piece the layout takes, in its order; a paragraph starts the text and follows each
    // carriage return.
    const int runs = int(STBold.size()) - 1;
    QList<CutsAhead::Style> styles(runs + 1);
    QList<QString> texts(runs + 1);
    QList<CutsAhead::Piece> pieces;
    bool afterCR = true;
    for (int i = 1; i <= runs; ++i) {
        styles[i] = {STFont[i], STSize[i], STBold[i], STItalic[i], STUnderline[i]};
        const int start = std::clamp(STStartChar[i], 0, length);
        texts[i] = runText(i, length);
        const QString &text = texts[i];
        qsizetype from = 0;
        for (bool first = true;; first = false) {
            const qsizetype to = text.indexOf(kCR, from);
            const qsizetype stop = to < 0 ? text.size() : to;
            pieces.append({start + from, stop - from, i, !first || start == 0 || afterCR, from});
            if (stop >= text.size())
                break;
            from = stop + 1;
        }
        if (!text.isEmpty())
            afterCR = text.back() == kCR;
    }
    if (pieces.size() < 64)
        return nullptr;
    // The font names are resolved here first, so that the desktop's own fonts are asked for on
    // this thread only.
    QSet<QString> names;
    for (int i = 1; i <= runs; ++i) {
        if (!names.contains(STFont[i])) {
            names.insert(STFont[i]);
            FontTable::family(STFont[i]);
        }
    }
    // Once the paragraphs are taken, the threads shape the pages laid out, where a print does that.
    auto ahead = std::make_unique<CutsAhead>(std::move(texts), std::move(pieces), std::move(styles), pageWidth, leftMargin,
                                             threads, threadsFrom,
                                             shapedWhileLaidOut_ ? shapedWhileLaidOut_->helper() : std::function<void()>(),
                                             waits);
    // The threads that shape pages beside them set up the fonts they will draw in as they start.
    if (shapedWhileLaidOut_)
        shapedWhileLaidOut_->setUpFirst([fonts = ahead->fonts()] { setUpFonts(fonts); });
    return ahead;
}

void PageModel::layOut(Graphics &g, PrintPass *pass)
{
    // At once, letting pending events run now and then.
    LayoutSteps steps = layOutSteps(g, pass);
    while (steps.resume())
        yieldToEvents();
}

// ---- The layout's steps ----

// What one layout keeps while it runs: its context and pass, the text's length, the names of the
// sections printed as it started and the line breaks worked out ahead of it.
struct PageModel::LayoutRun {
    Graphics &g;
    PrintPass *pass = nullptr;
    bool drawing = false;
    int length = 0;
    QStringList sectionNames;
    // The preview starts those threads once its first page is laid out, so that they do not slow it.
    std::unique_ptr<CutsAhead> ahead;
    bool aheadStarted = false;
    qsizetype nextAhead = 0;
};

void PageModel::startProgressIfLong(int length, const QString &title)
{
    doProgress = false;
    if (length > 24000) {
        doProgress = true;
        progValue = length / 900;
        progressWindow::get().startProgress(title, QString(), progValue);
    }
}

bool PageModel::drawsPage(const LayoutRun &run, int page)
{
    return run.drawing && withinPageRange(page, run.pass->context);
}

void PageModel::headerTest(LayoutRun &run, int page)
{
    if (!(*gPrintHeadFoot[0]).s[0].isEmpty() && gUseHeader && drawsPage(run, page))
        drawHeader(run.g, page);
}

void PageModel::footerTest(LayoutRun &run, int page)
{
    if (!(*gPrintHeadFoot[1]).s[0].isEmpty() && gUseFooter && drawsPage(run, page))
        drawFooter(run.g, page);
}

void PageModel::startSheet(LayoutRun &run, int page)
{
    // A sheet is started before every page drawn but the first of the job.
    if (drawsPage(run, page))
        run.pass->context.beginPage();
}

void PageModel::beginLayout(LayoutRun &run)
{
    buildingModel_ = !run.pass;
    breaker_.forgetMeasuredPrefixes();
    footerSections_ = {QString()};
    progValue = 0;
    buildStyleBank2();
    if (PrintPass *pass = run.pass) {
        startProgressIfLong(run.length, QStringLiteral("Building pages..."));
        progValue = 0;
        defaultSection = sectionName(run.sectionNames, 1);
        theSectionNumber = 0;
        pass->pageNumber = 1;
        currentPage = 0;
        currentLine = 0;
        addPage();
        addLine();
        pass->newPageFlag = true;
        startSheet(run, 1);
        headerTest(run, 1);
        x = leftMargin;
        y = topMargin;
        return;
    }
    currentPage = 0;
    x = leftMargin;
    y = topMargin;
    addPage();
    addLine();
    // The preview laid out between events shows its progress in its own page count.
    if (!sliced_)
        startProgressIfLong(run.length,
                            gPrintPreview ? QStringLiteral("Building Preview...") : QStringLiteral("Building pages..."));
}

void PageModel::pageChange(LayoutRun &run)
{
    PrintPass *pass = run.pass;
    if (!pass) {
        addPage();
        addLine();
        x = leftMargin;
        y = topMargin;
        return;
    }
    footerTest(run, pass->pageNumber);
    currentPage = 0;
    currentLine = 0;
    addPage();
    addLine();
    ++pass->pageNumber;
    startSheet(run, pass->pageNumber);
    headerTest(run, pass->pageNumber);
    setRunStyle(run.g, pass->run);
    x = leftMargin;
    y = topMargin;
    pass->newPageFlag = true;
}

void PageModel::lineEnd(LayoutRun &run)
{
    PrintPass *pass = run.pass;
    if (!pass) {
        y = advance(y, getMaxPointSize(currentPage, currentLine));
        x = leftMargin;
        addLine();
        return;
    }
    if (pass->newPageFlag) {
        setRunStyle(run.g, pass->run);
        pass->newPageFlag = false;
        if (doProgress)
            progressWindow::get().updateProgress(QString(), 1);
    }
    if (drawsPage(run, pass->pageNumber))
        drawLineRuns(run.g, currentPage, currentLine, false);
    else
        y = advance(y, getMaxPointSize(currentPage, currentLine));
    x = leftMargin;
    currentLine = 0;
    addLine();
}

void PageModel::pageFullTest(LayoutRun &run)
{
    if (qint64(y) < qint64(topMargin) + pageHeight - kPageFullSlack)
        return;
    if (run.pass) {
        pageChange(run);
        return;
    }
    y = topMargin;
    x = leftMargin;
    addPage();
    addLine();
}

void PageModel::nextSection(LayoutRun &run)
{
    ++theSectionNumber;
    defaultSection = sectionName(run.sectionNames, theSectionNumber);
}

qint64 PageModel::room() const
{
    return qint64(pageWidth) - x + leftMargin;
}

void PageModel::appendRun(int i, const QString &text)
{
    addSnippet(STBold[i], STColor[i], STItalic[i], STFont[i], STSize[i], STUnderline[i], text);
}

void PageModel::startCutsAhead(LayoutRun &run, int i, qsizetype at)
{
    if (run.aheadStarted || (sliced_ && !firstLaidOut_))
        return;
    run.aheadStarted = true;
    const qsizetype lead = sliced_ ? std::min<qsizetype>(kLeadCharacters, run.length / 4) : 0;
    run.ahead = cutsAhead(run.g, run.length, at + lead, !sliced_);
    if (run.ahead)
        run.nextAhead = run.ahead->firstPieceFrom(at, i);
}

const PieceCuts *PageModel::takeCutsAhead(LayoutRun &run, int i, qsizetype at)
{
    // Cuts worked out ahead hold where the piece starts at the x they were reckoned from.
    CutsAhead *ahead = run.ahead.get();
    if (!ahead || run.nextAhead >= ahead->size() || ahead->piece(run.nextAhead).start != at
        || ahead->piece(run.nextAhead).style != i)
        return nullptr;
    const PieceCuts *found = ahead->take(run.nextAhead++);
    return found && found->startX == x ? found : nullptr;
}

qsizetype PageModel::placeLine(LayoutRun &run, int i, QString line, qsizetype at, qsizetype pieceSize)
{
    if (line.startsWith(kSectionMark)) {
        line.remove(0, 1);
        ++at;
        nextSection(run);
    }
    if (startsWithCode(line, QLatin1String("<N>"))) {
        line.remove(0, 3);
        at += 3;
        pageChange(run);
    }
    at = std::min(pieceSize, at + std::max<qsizetype>(0, line.size() - 1));
    appendRun(i, line);
    lineEnd(run);
    pageFullTest(run);
    if (run.pass)
        setRunStyle(run.g, i);
    return at;
}

void PageModel::placeUncut(LayoutRun &run, int i, QString piece, const PieceCuts *cuts)
{
    if (piece.startsWith(kSectionMark)) {
        piece.remove(0, 1);
        nextSection(run);
    }
    if (startsWithCode(piece, QLatin1String("<N>"))) {
        piece.remove(0, 3);
        pageChange(run);
    }
    x = clampToInt(double(x) + (cuts ? cuts->restWidth : breaker_.restWidth(run.g, piece)));
    appendRun(i, piece);
}

void PageModel::endLayout(LayoutRun &run)
{
    // Cancel or Command-period in the progress window ends the run: no preview is shown and no
    // further page or copy is printed.
    const bool cancelled = !closed() && stopped();
    if (PrintPass *pass = run.pass) {
        if (!cancelled)
            footerTest(run, pass->pageNumber);
        if (doProgress)
            progressWindow::get().stopProgress();
        if (cancelled)
            closeRun();
        else if (!pass->drawing)
            totalPages = pass->pageNumber;
        return;
    }
    if (doProgress)
        progressWindow::get().stopProgress();
    buildingModel_ = false;
    if (cancelled) {
        closeRun();
        return;
    }
    if (currentPage < footerSections_.size())
        footerSections_[currentPage] = defaultSection;
    totalPages = currentPage;
    // The preview laid out between events keeps the page it shows; the one laid out at once
    // shows page 1.
    if (sliced_)
        return;
    currentPage = 1;
    if (!stopped())
        laidOutAtOnce(run.g);
}

LayoutSteps PageModel::layOutSteps(Graphics &g, PrintPass *pass)
{
    // Until the layout ends (or is dropped), also between the preview's slices, no font is set up
    // ahead of a print.
    const PrintUnderWay underWay;
    LayoutRun run{g, pass, pass && pass->drawing, gTheStyledText ? gTheStyledText->Length() : 0, sectionNames};
    beginLayout(run);
    const int runs = int(STBold.size()) - 1;
    for (int i = 1; i <= runs && !stopped(); ++i) {
        if (pass)
            pass->run = i;
        setRunStyle(g, i);
        const int start = std::clamp(STStartChar[i], 0, run.length);
        const QString runText = this->runText(i, run.length);
        // The run's paragraphs, taken from the front as nthFieldFast would, without copying the
        // rest of the run each time.
        qsizetype from = 0;
        const qsizetype fields = runText.count(kCR) + 1;
        for (qsizetype j = 1; j <= fields && !stopped(); ++j) {
            if (pass)
                setRunStyle(g, i);
            const qsizetype to = runText.indexOf(kCR, from);
            QString piece = to < 0 ? runText.mid(from) : runText.mid(from, to - from);
            startCutsAhead(run, i, start + from);
            // The preview waits for a paragraph a thread is working out between events.
            while (sliced_ && run.ahead && run.ahead->inProgress(run.nextAhead) && !stopped()) {
                co_yield 0;
                setRunStyle(g, i);
            }
            const PieceCuts *cuts = takeCutsAhead(run, i, start + from);
            from = to < 0 ? runText.size() : to + 1;

            if (cuts ? cuts->wraps : breaker_.reaches(g, piece, room() + 1)) {
                // The lines are cut from the front of the paragraph: at is where the rest starts.
                qsizetype at = 0;
                qsizetype cut = 0;
                do {
                    if (pass && pass->newPageFlag)
                        setRunStyle(g, i);
                    QString line = cuts ? piece.mid(at, cuts->lines[cut] - 1) + kCR
                                        : wrapText(g, QStringView(piece).mid(at));
                    ++cut;
                    at = placeLine(run, i, std::move(line), at, piece.size());
                    co_yield 0;
                    if (sliced_)
                        setRunStyle(g, i);
                } while (!stopped() && at < piece.size()
                         && (cuts ? cut < cuts->lines.size()
                                  : breaker_.reaches(g, QStringView(piece).mid(at), room())));
                if (at < piece.size()) {
                    piece.remove(0, at);
                    const bool allCut = cuts && cut == cuts->lines.size();
                    x = clampToInt(double(x) + (allCut ? cuts->restWidth : breaker_.restWidth(g, piece)));
                    appendRun(i, piece);
                }
            } else {
                placeUncut(run, i, std::move(piece), cuts);
            }
            if (j != fields)
                lineEnd(run);
            pageFullTest(run);
            co_yield 0;
            if (sliced_)
                setRunStyle(g, i);
        }
    }
    endLayout(run);
}
