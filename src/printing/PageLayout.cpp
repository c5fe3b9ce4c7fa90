#include "src/printing/PageModel.h"
#include "src/printing/PrintingGlobals.h"

#include "src/document/records/PrintGlobals.h"
#include "src/shared/DialogHandOver.h"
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
    QList<CutsAhead::Piece> pieces;
    for (int i = 1; i <= runs; ++i) {
        styles[i] = {STFont[i], STSize[i], STBold[i], STItalic[i], STUnderline[i]};
        const int start = std::clamp(STStartChar[i], 0, length);
        const int end = i == runs ? length : std::clamp(STStartChar[i + 1], start, length);
        qsizetype from = start;
        for (bool first = true;; first = false) {
            const qsizetype to = gTheText.indexOf(kCR, from);
            const qsizetype stop = to < 0 || to >= end ? end : to;
            pieces.append({from, stop - from, i, !first || start == 0 || gTheText[start - 1] == kCR});
            if (stop >= end)
                break;
            from = stop + 1;
        }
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
    auto ahead = std::make_unique<CutsAhead>(gTheText, std::move(pieces), std::move(styles), pageWidth, leftMargin,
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

LayoutSteps PageModel::layOutSteps(Graphics &g, PrintPass *pass)
{
    // Until the layout ends (or is dropped), also between the preview's slices, no font is set up
    // ahead of a print.
    const PrintUnderWay underWay;
    const bool drawing = pass && pass->drawing;
    buildingModel_ = !pass;
    breaker_.forgetMeasuredPrefixes();
    footerSections_ = {QString()};
    progValue = 0;
    const int length = int(gTheText.size());
    auto startProgressIfLong = [&](const QString &title) {
        doProgress = false;
        if (length > 24000) {
            doProgress = true;
            progValue = length / 900;
            progressWindow::get().startProgress(title, QString(), progValue);
        }
    };

    auto inRange = [&](int page) { return drawing && withinPageRange(page, pass->context); };
    auto headerTest = [&](int page) {
        if (!(*gPrintHeadFoot[0]).s[0].isEmpty() && gUseHeader && inRange(page))
            drawHeader(g, page);
    };
    auto footerTest = [&](int page) {
        if (!(*gPrintHeadFoot[1]).s[0].isEmpty() && gUseFooter && inRange(page))
            drawFooter(g, page);
    };
    // A sheet is started before every page drawn but the first of the job.
    auto startSheet = [&](int page) {
        if (inRange(page))
            pass->context.beginPage();
    };

    // The names of the sections printed, read once: a long text has hundreds of them.
    const QStringList sectionNames = gSectionRange.split(QLatin1Char('\t'));
    buildStyleBank2();
    if (pass) {
        startProgressIfLong(QStringLiteral("Building pages..."));
        progValue = 0;
        defaultSection = sectionName(sectionNames, 1);
        if (!gSectionRange.contains(QLatin1Char('\t')))
            defaultSection = gSectionRange;
        theSectionNumber = 0;
        pass->pageNumber = 1;
        currentPage = 0;
        currentLine = 0;
        addPage();
        addLine();
        pass->newPageFlag = true;
        startSheet(1);
        headerTest(1);
        x = leftMargin;
        y = topMargin;
    } else {
        currentPage = 0;
        x = leftMargin;
        y = topMargin;
        addPage();
        addLine();
        // The preview laid out between events shows its progress in its own page count.
        if (!sliced_)
            startProgressIfLong(gPrintPreview ? QStringLiteral("Building Preview...") : QStringLiteral("Building pages..."));
    }

    auto pageChange = [&]() {
        if (!pass) {
            addPage();
            addLine();
            x = leftMargin;
            y = topMargin;
            return;
        }
        footerTest(pass->pageNumber);
        currentPage = 0;
        currentLine = 0;
        addPage();
        addLine();
        ++pass->pageNumber;
        startSheet(pass->pageNumber);
        headerTest(pass->pageNumber);
        setRunStyle(g, pass->run);
        x = leftMargin;
        y = topMargin;
        pass->newPageFlag = true;
    };
    auto lineEnd = [&]() {
        if (pass) {
            if (pass->newPageFlag) {
                setRunStyle(g, pass->run);
                pass->newPageFlag = false;
                if (doProgress)
                    progressWindow::get().updateProgress(QString(), 1);
            }
            if (inRange(pass->pageNumber))
                drawLineRuns(g, currentPage, currentLine, false);
            else
                y = advance(y, getMaxPointSize(currentPage, currentLine));
            x = leftMargin;
            currentLine = 0;
            addLine();
            return;
        }
        y = advance(y, getMaxPointSize(currentPage, currentLine));
        x = leftMargin;
        addLine();
    };
    auto pageFullTest = [&]() {
        if (qint64(y) >= qint64(topMargin) + pageHeight - kPageFullSlack) {
            if (pass) {
                pageChange();
            } else {
                y = topMargin;
                x = leftMargin;
                addPage();
                addLine();
            }
        }
    };
    auto nextSection = [&]() {
        ++theSectionNumber;
        defaultSection = sectionName(sectionNames, theSectionNumber);
    };
    auto room = [&]() { return qint64(pageWidth) - x + leftMargin; };

    const int runs = int(STBold.size()) - 1;
    // The preview starts those threads once its first page is laid out, so that they do not slow it.
    std::unique_ptr<CutsAhead> ahead;
    bool aheadStarted = false;
    qsizetype nextAhead = 0;
    for (int i = 1; i <= runs && !stopped(); ++i) {
        if (pass)
            pass->run = i;
        setRunStyle(g, i);
        auto append = [&](const QString &text) {
            addSnippet(STBold[i], STColor[i], STItalic[i], STFont[i], STSize[i], STUnderline[i], text);
        };
        const int start = std::clamp(STStartChar[i], 0, length);
        const int end = i == runs ? length : std::clamp(STStartChar[i + 1], start, length);
        const QString runText = gTheText.mid(start, end - start);
        // The run's paragraphs, taken from the front as nthFieldFast would, without copying the
        // rest of the run each time.
        qsizetype from = 0;
        const qsizetype fields = runText.count(kCR) + 1;
        for (qsizetype j = 1; j <= fields && !stopped(); ++j) {
            if (pass)
                setRunStyle(g, i);
            const qsizetype to = runText.indexOf(kCR, from);
            QString piece = to < 0 ? runText.mid(from) : runText.mid(from, to - from);
            if (!aheadStarted && (!sliced_ || firstLaidOut_)) {
                aheadStarted = true;
                const qsizetype lead = sliced_ ? std::min<qsizetype>(kLeadCharacters, length / 4) : 0;
                ahead = cutsAhead(g, length, start + from + lead, !sliced_);
                if (ahead)
                    nextAhead = ahead->firstPieceFrom(start + from, i);
            }
            // The preview waits for a paragraph a thread is working out between events.
            while (sliced_ && ahead && ahead->inProgress(nextAhead) && !stopped()) {
                co_yield 0;
                setRunStyle(g, i);
            }
            // Cuts worked out ahead hold where the piece starts at the x they were reckoned from.
            const PieceCuts *cuts = nullptr;
            if (ahead && nextAhead < ahead->size() && ahead->piece(nextAhead).start == start + from
                && ahead->piece(nextAhead).style == i) {
                const PieceCuts *found = ahead->take(nextAhead++);
                if (found && found->startX == x)
                    cuts = found;
            }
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
                    if (line.startsWith(kSectionMark)) {
                        line.remove(0, 1);
                        ++at;
                        nextSection();
                    }
                    if (startsWithCode(line, QLatin1String("<N>"))) {
                        line.remove(0, 3);
                        at += 3;
                        pageChange();
                    }
                    at = std::min(piece.size(), at + std::max<qsizetype>(0, line.size() - 1));
                    append(line);
                    lineEnd();
                    pageFullTest();
                    if (pass)
                        setRunStyle(g, i);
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
                    append(piece);
                }
            } else {
                if (piece.startsWith(kSectionMark)) {
                    piece.remove(0, 1);
                    nextSection();
                }
                if (startsWithCode(piece, QLatin1String("<N>"))) {
                    piece.remove(0, 3);
                    pageChange();
                }
                x = clampToInt(double(x) + (cuts ? cuts->restWidth : breaker_.restWidth(g, piece)));
                append(piece);
            }
            if (j != fields)
                lineEnd();
            pageFullTest();
            co_yield 0;
            if (sliced_)
                setRunStyle(g, i);
        }
    }

    // Cancel or Command-period in the progress window ends the run: no preview is shown and no
    // further page or copy is printed.
    const bool cancelled = !closed() && stopped();
    if (pass) {
        if (!cancelled)
            footerTest(pass->pageNumber);
        if (doProgress)
            progressWindow::get().stopProgress();
        if (cancelled)
            closeRun();
        else if (!pass->drawing)
            totalPages = pass->pageNumber;
        co_return;
    }
    if (doProgress)
        progressWindow::get().stopProgress();
    buildingModel_ = false;
    if (cancelled) {
        closeRun();
        co_return;
    }
    if (currentPage < footerSections_.size())
        footerSections_[currentPage] = defaultSection;
    totalPages = currentPage;
    // The preview laid out between events keeps the page it shows; the one laid out at once
    // shows page 1.
    if (sliced_)
        co_return;
    currentPage = 1;
    if (!stopped())
        laidOutAtOnce(g);
}
