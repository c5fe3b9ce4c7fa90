/*
 * Draws laid-out pages into a graphics context: the styled runs of each line, then the header and
 * footer with their codes filled in. The work is done by const methods that keep position and
 * section in a DrawPlace, so several threads can draw from one model. The wrappers without "At" in
 * their names copy the model's own position in, call those methods and copy the result back. For a
 * page the order is header, lines, footer, with the section name set before each of the two that
 * print it.
 */
#include "src/printing/PageModel.h"

#include "src/document/records/PrintGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

// A format code of gDefaultDateFormats: the field read as a number, fraction dropped; 0 when
// missing or not a number.
int dateFormatField(int field)
{
    const QStringList fields = gDefaultDateFormats.split(QLatin1Char(','));
    // Fields count from 1: with "1, 2.7,x", field 2 gives 2, and fields 3 and 4 both give 0.
    if (field < 1 || field > fields.size())
        return 0;
    return clampToInt(fields[field - 1].trimmed().toDouble());
}

} // namespace

// The layout moves y by this size for lines it does not draw, so both paths must use the same
// measure or page breaks would shift.
int PageModel::getMaxPointSize(int page, int line) const
{
    return maxPointSize(*pages[page]->lines[line]);
}

int PageModel::maxPointSize(const pSnippetClass &l)
{
    // Runs start at element 1, as element 0 is only padding. A line without runs gives 0 and so
    // takes up no height.
    int m = 0;
    for (qsizetype j = 1; j < l.fontSize.size(); ++j)
        m = std::max(m, l.fontSize[j]);
    return m;
}

void PageModel::drawLine(Graphics &g, int page, int line)
{
    drawLineRuns(g, page, line, true);
}

void PageModel::drawLineRuns(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped)
{
    DrawPlace at{x, y, defaultSection};
    drawLineRunsAt(g, page, line, endAfterLine, shaped, at);
    x = at.x;
    y = at.y;
    keepCentreCode(page, line);
}

void PageModel::drawLineRunsAt(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped,
                                 DrawPlace &at) const
{
    drawLineRunsAt(g, *pages[page]->lines[line], endAfterLine, shaped, at);
}

void PageModel::drawLineRunsAt(Graphics &g, const pSnippetClass &l, bool endAfterLine, const QList<ShapedText> *shaped,
                                 DrawPlace &at) const
{
    // For a line without runs n is 0 or less, and both loops below are skipped.
    const int n = int(l.fontBold.size()) - 1;
    // Shapings are matched to runs by index, so a list of another length is dropped whole and the
    // text is measured and drawn directly.
    if (shaped && shaped->size() != n + 1)
        shaped = nullptr;
    // The width of run i in its style, from its shaping where there is one.
    auto runWidth = [&](int i, const QString &text) {
        return shaped ? LineBreaker::width(g, (*shaped)[i].width()) : myStringWidth(g, text);
    };
    at.x = leftMargin;
    const int centred = PagesShapedAhead::centredRun(l);
    // The whole width is needed before the first run is drawn, and each run must be measured in
    // its own style. With a left margin of 72, a page width of 468 and runs totalling 200, x
    // starts at 72 + 134 = 206. A line wider than the page starts left of the margin.
    if (centred) {
        qint64 w = 0;
        for (int j = 1; j <= n; ++j) {
            applyRecordStyle(g, l, j);
            w += runWidth(j, PagesShapedAhead::drawnText(l, j, centred));
        }
        at.x = clampToInt(leftMargin + double((qint64(pageWidth) - w) / 2));
    }
    // y moves down before anything is drawn, by the tallest run times the leading: 10 points at
    // 1.2 takes y from 100 to 112. All runs of the line share this y.
    at.y = advance(at.y, maxPointSize(l));
    for (int i = 1; i <= n; ++i) {
        applyRecordStyle(g, l, i);
        const QString text = PagesShapedAhead::drawnText(l, i, centred);
        if (shaped)
            g.DrawShaped((*shaped)[i], text, at.x, at.y);
        else
            g.DrawString(text, at.x, at.y);
        // Without endAfterLine the last run is not measured, and x stays at its start; callers
        // that pass false reset x themselves.
        if (i < n || endAfterLine)
            at.x = clampToInt(double(at.x) + runWidth(i, text));
    }
}

void PageModel::keepCentreCode(int page, int line)
{
    // The code is kept in its capital form. No thread that shapes or draws pages reads a page
    // while it changes: the single drawing changes a page once it is drawn, the drawing in parts
    // before it starts.
    pSnippetClass &l = *pages[page]->lines[line];
    const int centred = PagesShapedAhead::centredRun(l);
    if (centred && !l.s[centred].startsWith(QLatin1String("<C>")))
        l.s[centred].replace(0, 3, QStringLiteral("<C>"));
}

void PageModel::drawHeader(Graphics &g, int page)
{
    drawHeadFoot(g, page, 0);
}

void PageModel::drawFooter(Graphics &g, int page)
{
    drawHeadFoot(g, page, 1);
}

void PageModel::drawHeadFoot(Graphics &g, int page, int which)
{
    DrawPlace at{x, y, defaultSection};
    drawHeadFootAt(g, page, which, at);
    x = at.x;
    y = at.y;
}

void PageModel::drawHeadFootAt(Graphics &g, int page, int which, DrawPlace &at) const
{
    // Read only: the threads that draw pages share the record.
    const pSnippetClass &r = *std::as_const(gPrintHeadFoot)[which];
    // A header or footer record keeps its one style and text in element 0, unlike page lines,
    // whose runs start at 1.
    applyRecordStyle(g, r, 0);
    const int size = clampToInt(g.TextSize());
    // The text is centred in its margin. With margins of 72, a page height of 648 and 12 point
    // text, the header's y is 30 + 12 = 42 and the footer's 72 + 648 + 42 = 762.
    if (which == 0)
        at.y = (topMargin - size) / 2 + size;
    else
        at.y = clampToInt(double(topMargin) + pageHeight + (bottomMargin - size) / 2 + size);

    // The clock is read only where the text shows it: reading it takes a lock that every thread
    // drawing pages shares.
    QString text = r.s[0];
    if (text.contains(QLatin1String("#d"), Qt::CaseInsensitive))
        text.replace(QStringLiteral("#d"), returnDateOrTime(dateFormatField(1)), Qt::CaseInsensitive);
    if (text.contains(QLatin1String("#t"), Qt::CaseInsensitive))
        text.replace(QStringLiteral("#t"), returnDateOrTime(dateFormatField(3)), Qt::CaseInsensitive);
    text.replace(QStringLiteral("#p"), QString::number(page), Qt::CaseInsensitive);
    text.replace(QStringLiteral("#P"), QString::number(page), Qt::CaseInsensitive);
    text.replace(QStringLiteral("##"), QString::number(totalPages), Qt::CaseInsensitive);
    // The section name goes in after the page numbers, so a "#p" or "##" inside it prints as it
    // stands.
    text.replace(QStringLiteral("#s"), at.section, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#S"), at.section, Qt::CaseInsensitive);

    QStringList parts = text.split(QLatin1Char('\t'));
    // Tabs separate the left, centre and right parts; text after a third tab is not drawn.
    parts.resize(std::min<qsizetype>(3, parts.size()));
    // The centre part stays clear of the parts beside it: moved aside where it would reach one,
    // cut short with an ellipsis where the room between them is too small.
    const int leftEnd = parts.isEmpty() || parts[0].isEmpty() ? leftMargin : leftMargin + myStringWidth(g, parts[0]);
    const int rightStart = parts.size() < 3 || parts[2].isEmpty()
                               ? clampToInt(double(leftMargin) + pageWidth)
                               : clampToInt(double(leftMargin) + pageWidth - myStringWidth(g, parts[2]));
    int centreX = clampToInt(leftMargin + double(qint64(pageWidth) / 2));
    if (parts.size() >= 2 && !parts[1].isEmpty()) {
        constexpr int kGap = 12; // points between neighbouring parts
        // The gap is kept only beside a neighbour that has text; otherwise the centre part may
        // reach the margin.
        const int from = parts[0].isEmpty() ? leftMargin : leftEnd + kGap;
        const int to = parts.size() < 3 || parts[2].isEmpty() ? rightStart : rightStart - kGap;
        QString &centre = parts[1];
        int w = myStringWidth(g, centre);
        if (w > to - from) {
            const QString ellipsis(QChar(0x2026));
            // The loop also ends when no text is left, so the ellipsis stays even where it does
            // not fit by itself.
            while (!centre.isEmpty() && myStringWidth(g, centre + ellipsis) > to - from)
                centre.chop(1);
            centre += ellipsis;
            w = myStringWidth(g, centre);
        }
        centreX = clampToInt(leftMargin + double((qint64(pageWidth) - w) / 2));
        // With from 284, to 478 and a centre part 100 wide, a centred x of 256 becomes 284. The
        // left limit is applied last and wins when the room is too small for both.
        centreX = std::max(from, std::min(centreX, to - w));
    }
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (i == 0)
            at.x = leftMargin;
        else if (i == 1)
            at.x = centreX;
        else
            at.x = rightStart;
        if (!part.isEmpty())
            g.DrawString(part, at.x, at.y);
    }
    if (r.line) {
        g.setForeColor(Color(0, 0, 0));
        g.setPenWidth(r.lineWeight);
        g.setPenHeight(r.lineWeight);
        // The rule lies on the side facing the page's text: below the header, above the footer.
        const int ruleY = which == 0 ? at.y + 2 + r.lineWeight : at.y - size - 2 - r.lineWeight;
        g.DrawLine(leftMargin, ruleY, clampToInt(double(leftMargin) + pageWidth), ruleY);
        // The context is used for further drawing, so the pen goes back to 1.
        g.setPenWidth(1);
        g.setPenHeight(1);
    }
    at.x = leftMargin;
}

void PageModel::drawPage(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                           const PagesShapedAhead::ShapedPage *shaped)
{
    DrawPlace at{x, y, defaultSection};
    drawPageAt(g, n, header, footer, footerAtPageEnd, shaped, at);
    x = at.x;
    y = at.y;
    // Unlike the line and header wrappers, this one keeps the section too, since drawing a page
    // can change it.
    defaultSection = at.section;
    if (n >= 1 && n < pages.size() && pages[n]) {
        for (int i = 1; i <= pages[n]->lineCount(); ++i)
            keepCentreCode(n, i);
    }
}

void PageModel::drawPageAt(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                             const PagesShapedAhead::ShapedPage *shaped, DrawPlace &at, bool lines,
                             const pLineClass *own) const
{
    const HeadFootPair &records = gPrintHeadFoot;
    if (n >= 1 && n < sectionList.size())
        at.section = sectionList[n];
    if (!(*records[0]).s[0].isEmpty() && header)
        drawHeadFootAt(g, n, 0, at);
    // The header has moved y, so the lines start again from the top margin.
    at.y = topMargin;
    if (!own && n >= 1 && n < pages.size() && pages[n])
        own = &*pages[n];
    if (lines && own) {
        const pLineClass &page = *own;
        if (shaped && shaped->size() != page.lineCount() + 1)
            shaped = nullptr;
        for (int i = 1; i <= page.lineCount(); ++i) {
            at.x = leftMargin;
            drawLineRunsAt(g, *page.lines[i], false, shaped ? &(*shaped)[i] : nullptr, at);
        }
        at.x = leftMargin;
    }
    // The header shows the section in force as the page starts, the footer the one at its end. If
    // "Intro" gives way to "Methods" midway, the header prints "Intro" and the footer "Methods".
    if (footerAtPageEnd && n >= 1 && n < footerSections_.size())
        at.section = footerSections_[n];
    if (!(*records[1]).s[0].isEmpty() && footer)
        drawHeadFootAt(g, n, 1, at);
}
