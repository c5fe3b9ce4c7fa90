#include "src/printing/PageModel.h"

#include "src/document/records/PrintGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/Graphics.h"
#include "platform/text/StyledText.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

// The layout lets pending events run at most this often (ms), so that the progress window
// redraws without the layout paying for an event pass per measurement.
constexpr int kYieldEveryMs = 40;

// Room made for a page's lines, and for a line's runs, as they start (more as they need it).
constexpr qsizetype kLinesAPage = 64;
constexpr qsizetype kSnippetsALine = 4;

} // namespace

// ---- Style bank and measuring ----

void PageModel::buildStyleBank2()
{
    if (!gTheStyledText) {
        MsgBox(QStringLiteral("Can't preview."));
        return;
    }
    const StyledText &styled = *gTheStyledText;
    const int n = styled.StyleRunCount();
    const bool progress = n > 250;
    if (progress)
        progressWindow::get().startProgress(QStringLiteral("Loading styleruns..."), QString(), n);
    for (QList<bool> *list : {&STBold, &STItalic, &STUnderline})
        list->resize(n + 1);
    STFont.resize(n + 1);
    STSize.resize(n + 1);
    STColor.resize(n + 1);
    STStartChar.resize(n + 1);
    for (int i = 1; i <= n; ++i) {
        const StyleRun &run = styled.StyleRun(i - 1);
        STStartChar[i] = styled.StyleRunRange(i - 1).StartPos;
        STFont[i] = run.Font;
        STUnderline[i] = run.Underline;
        STItalic[i] = run.Italic;
        STBold[i] = run.Bold;
        STSize[i] = clampToInt(double(run.Size) + gAutoReduce);
        STColor[i] = run.TextColor;
        if (progress && i % 250 == 0)
            progressWindow::get().updateProgress(QStringLiteral("Stylerun: ") + QString::number(i), 250);
        yieldToEvents();
    }
    if (progress)
        progressWindow::get().stopProgress();
}

int PageModel::myStringWidth(Graphics &g, const QString &s)
{
    return LineBreaker::width(g, s);
}

double PageModel::leading()
{
    return gTheLeading > 0 ? gTheLeading : 1.2;
}

int PageModel::advance(int y, int maxPointSize)
{
    return clampToInt(y + maxPointSize * leading());
}

void PageModel::setRunStyle(Graphics &g, int run) const
{
    if (run < 1 || run >= STBold.size())
        return;
    applyStyle(g, STBold[run], STColor[run], STItalic[run], STFont[run], STSize[run], STUnderline[run]);
}

void PageModel::yieldToEvents()
{
    static QElapsedTimer timer;
    if (!timer.isValid() || timer.elapsed() >= kYieldEveryMs) {
        QCoreApplication::processEvents();
        timer.restart();
    }
}

bool PageModel::stopped() const
{
    return closed() || (doProgress && progressWindow::running() && progressWindow::get().gPleaseStop);
}

void PageModel::applyStyle(Graphics &g, bool bold, Color colour, bool italic, const QString &font, int size,
                           bool underline)
{
    // A context makes its font again after any change of a text attribute, so only those that
    // differ are set: a line's runs and a run's paragraphs mostly share one style.
    if (g.Bold() != bold)
        g.setBold(bold);
    if (g.ForeColor() != colour)
        g.setForeColor(colour);
    if (g.Italic() != italic)
        g.setItalic(italic);
    if (g.TextFont() != font)
        g.setTextFont(font);
    if (g.TextSize() != double(size))
        g.setTextSize(size);
    if (g.Underline() != underline)
        g.setUnderline(underline);
}

void PageModel::applyRecordStyle(Graphics &g, const pSnippetClass &record, int k)
{
    applyStyle(g, record.fontBold[k], record.fontColor[k], record.fontItalic[k], record.fontName[k],
               record.fontSize[k], record.fontUnderline[k]);
}

// ---- Page records ----

void PageModel::addPage()
{
    if (buildingModel_ && currentPage >= 1 && currentPage < footerSections_.size())
        footerSections_[currentPage] = defaultSection;
    ++currentPage;
    // The preview laid out between events counts the pages finished so far.
    if (buildingModel_ && sliced_)
        totalPages = currentPage - 1;
    std::unique_lock<std::mutex> pagesLock;
    if (shapedWhileLaidOut_)
        pagesLock = std::unique_lock<std::mutex>(shapedWhileLaidOut_->mutex());
    pages.resize(currentPage + 1);
    pages[currentPage] = pLineClass();
    // Room for the lines of a page at once, rather than moving them all again as it fills.
    pages[currentPage]->lines.reserve(kLinesAPage);
    if (pagesLock.owns_lock()) {
        pagesLock.unlock();
        shapedWhileLaidOut_->laidOut(currentPage - 1);
    }
    sectionList.resize(currentPage + 1);
    sectionList[currentPage] = defaultSection;
    if (buildingModel_)
        footerSections_.resize(currentPage + 1);
    currentLine = 0;
    y = topMargin;
    x = leftMargin;
    if (doProgress && buildingModel_)
        progressWindow::get().updateProgress(QStringLiteral("Page ") + QString::number(currentPage), 1);
}

void PageModel::addLine()
{
    ++currentLine;
    auto &lines = pages[currentPage]->lines;
    lines.resize(currentLine + 1);
    // A copy of one empty line shares its lists until the first snippet goes in, which spares
    // making each list twice.
    static const pSnippetClass emptyLine;
    lines[currentLine] = emptyLine;
    currentSnippet = 0;
    x = leftMargin;
}

void PageModel::addSnippet(bool bold, Color colour, bool italic, const QString &fontName, int size,
                           bool underline, const QString &text)
{
    ++currentSnippet;
    pSnippetClass &line = *pages[currentPage]->lines[currentLine];
    // Snippet n is element n of each list; the first makes each list room for a few.
    auto put = [n = currentSnippet](auto &list, const auto &value) {
        if (n == 1)
            list.reserve(kSnippetsALine);
        if (list.size() != n)
            list.resize(n);
        list.append(value);
    };
    put(line.fontBold, bold);
    put(line.fontColor, colour);
    put(line.fontItalic, italic);
    put(line.fontName, fontName);
    put(line.fontSize, size);
    put(line.fontUnderline, underline);
    put(line.s, text);
}

QString PageModel::nthFieldFast(QString &text, const QString &delimiter)
{
    const qsizetype p = text.indexOf(delimiter);
    if (p < 0)
        return text;
    const QString field = text.left(p);
    text.remove(0, p + 1);
    return field;
}
