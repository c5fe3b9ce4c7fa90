#include "src/printing/PrintDialog.h"

#include "src/printing/PagesInParts.h"
#include "src/printing/PagesShapedAhead.h"

#include "src/document/records/PrintGlobals.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/FirstGlyphs.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Separator.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TimeSlicedJob.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>
#include <typeinfo>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

WindowRef<PrintDialog> gInstance;

const QChar kCR(13);
const QChar kSectionMark(0);

// Pages begin a new page once the last baseline is this close to the bottom of the text area.
constexpr int kPageFullSlack = 12;
// The layout lets pending events run at most this often (ms), so that the progress window
// redraws without the layout paying for an event pass per measurement.
constexpr int kYieldEveryMs = 40;
// The preview goes on laying out before it shows for about this long (ms) once its first page is
// laid out, so that a short text shows whole, its page count final.
constexpr int kShowWithinMs = 40;
// While the preview's layout goes on, the page count shown grows at most this often (ms).
constexpr int kCountEveryMs = 200;
// The layout goes through about this many characters itself (some twenty pages; a quarter of a
// shorter text) while the threads that work ahead of it get ready.
constexpr qsizetype kLeadCharacters = 65536;

bool startsWithCode(const QString &s, QLatin1String code)
{
    return s.left(3).compare(code, Qt::CaseInsensitive) == 0;
}

QString sectionName(int number)
{
    const QStringList names = gSectionRange.split(QLatin1Char('\t'));
    return number >= 1 && number <= names.size() ? names[number - 1] : QString();
}

// A format code of gDefaultDateFormats: the field read as a number, fraction dropped; 0 when
// missing or not a number.
int dateFormatField(int field)
{
    const QStringList fields = gDefaultDateFormats.split(QLatin1Char(','));
    if (field < 1 || field > fields.size())
        return 0;
    return clampToInt(fields[field - 1].trimmed().toDouble());
}

// A context makes its font again after any change of a text attribute, so only those that differ
// are set: a line's runs and a run's paragraphs mostly share one style.
void applyStyle(Graphics &g, bool bold, Color colour, bool italic, const QString &font, int size, bool underline)
{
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

// The text attributes of run k of a line (element 0 of a header or footer record).
void applyRecordStyle(Graphics &g, const pSnippetClass &record, int k)
{
    applyStyle(g, record.fontBold[k], record.fontColor[k], record.fontItalic[k], record.fontName[k],
               record.fontSize[k], record.fontUnderline[k]);
}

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

} // namespace

// What a direct-printing pass keeps besides the window's fields.
struct PrintDialog::PrintPass {
    PageContext &context;
    bool drawing;
    int pageNumber = 1;
    bool newPageFlag = true;
    int run = 0;
};

// The preview's layout between events: a step lays out a line, or a paragraph that needs no more.
class PrintDialog::PreviewJob : public TimeSlicedJob {
public:
    explicit PreviewJob(PrintDialog &dialog) : dialog_(dialog) {}
    QElapsedTimer sinceCount;

protected:
    bool Step() override { return !dialog_.stepPreview(); }
    void Event_Done() override { dialog_.previewLaidOut(); }

private:
    PrintDialog &dialog_;
};

PrintDialog &PrintDialog::get()
{
    if (!gInstance.isOpen())
        gInstance = WindowRef<PrintDialog>(newWindow<PrintDialog>());
    return *gInstance.get();
}

PrintDialog *PrintDialog::openInstance()
{
    return gInstance.isOpen() ? gInstance.get() : nullptr;
}

PrintDialog::PrintDialog()
{
    applyLayout({.Title = QStringLiteral("Print Preview"), .Width = 636, .Height = 700, .MinWidth = 64,
                 .MinHeight = 64, .MaxWidth = 32000, .MaxHeight = 32000, .Kind = WindowKind::MovableModal,
                 .Visible = false, .Resizeable = true, .CloseButton = true, .MinimizeButton = false});

    Preview = add<Canvas>({.Name = QStringLiteral("Preview"), .Left = 2, .Top = 2, .Width = 616, .Height = 648,
                           .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(Preview, Paint);
    // The page takes the keys, so that Space never unticks the header by chance.
    Preview->setAcceptFocus(true);
    ON_EVENT(Preview, KeyDown);
    ON_EVENT(Preview, MouseWheel);
    vertScrollBar = add<ScrollBar>({.Name = QStringLiteral("vertScrollBar"), .Left = 616, .Top = 2, .Width = 16,
                                    .Height = 648, .LockTop = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(vertScrollBar, ValueChanged);
    printButton = add<PushButton>({.Name = QStringLiteral("printButton"), .Left = 537, .Top = 672, .Width = 72,
                                   .Height = 20, .LockRight = true, .LockBottom = true});
    printButton->setCaption(QStringLiteral("Print"));
    printButton->setDefault(true);
    ON_EVENT(printButton, Action);
    closeButtonK = add<PushButton>({.Name = QStringLiteral("closeButtonK"), .Left = 447, .Top = 672, .Width = 72,
                                    .Height = 20, .LockRight = true, .LockBottom = true});
    closeButtonK->setCaption(QStringLiteral("Close"));
    closeButtonK->setCancel(true);
    ON_EVENT(closeButtonK, Action);
    horzScrollBar = add<ScrollBar>({.Name = QStringLiteral("horzScrollBar"), .Left = 2, .Top = 649, .Width = 615,
                                    .Height = 16, .LockLeft = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(horzScrollBar, ValueChanged);
    LabelPage = add<StaticText>({.Name = QStringLiteral("LabelPage"), .Left = 111, .Top = 678, .Width = 100,
                                 .Height = 13, .LockLeft = true, .LockBottom = true});
    LabelPage->setText(QStringLiteral("Page 112 of 828"));
    LabelPage->setTextAlign(1);
    CheckHeader = add<CheckBox>({.Name = QStringLiteral("CheckHeader"), .Left = 217, .Top = 673, .Width = 75,
                                 .Height = 20, .LockLeft = true, .LockBottom = true});
    CheckHeader->setCaption(QStringLiteral("Header"));
    CheckHeader->setValue(true);
    ON_EVENT(CheckHeader, Action);
    CheckFooter = add<CheckBox>({.Name = QStringLiteral("CheckFooter"), .Left = 300, .Top = 673, .Width = 75,
                                 .Height = 20, .LockLeft = true, .LockBottom = true});
    CheckFooter->setCaption(QStringLiteral("Footer"));
    CheckFooter->setValue(true);
    ON_EVENT(CheckFooter, Action);
    for (int i = 0; i < 4; ++i) {
        add<Canvas>(navCanvas, {.Name = QStringLiteral("navCanvas"), .Index = i, .Left = 5 + 26 * i, .Top = 673,
                                .Width = 22, .Height = 22, .LockLeft = true, .LockBottom = true});
        ON_ARRAY_EVENT(navCanvas, i, MouseDown);
        ON_ARRAY_EVENT(navCanvas, i, MouseUp);
        ON_ARRAY_EVENT(navCanvas, i, Paint);
    }
    Separator1 = add<::Separator>({.Name = QStringLiteral("Separator1"), .Left = 3, .Top = 0, .Width = 613,
                                   .Height = 4, .LockLeft = true, .LockTop = true, .LockRight = true});
    Separator2 = add<::Separator>({.Name = QStringLiteral("Separator2"), .Left = -1, .Top = 2, .Width = 6,
                                   .Height = 647, .LockLeft = true, .LockTop = true, .LockBottom = true});
}

PrintDialog::~PrintDialog()
{
    stopPreviewLayout();
}

// ---- Style bank and measuring ----

void PrintDialog::buildStyleBank2()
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

int PrintDialog::myStringWidth(Graphics &g, const QString &s)
{
    return LineBreaker::width(g, s);
}

double PrintDialog::leading()
{
    return gTheLeading > 0 ? gTheLeading : 1.2;
}

int PrintDialog::advance(int y, int maxPointSize)
{
    return clampToInt(y + maxPointSize * leading());
}

void PrintDialog::setRunStyle(Graphics &g, int run) const
{
    if (run < 1 || run >= STBold.size())
        return;
    applyStyle(g, STBold[run], STColor[run], STItalic[run], STFont[run], STSize[run], STUnderline[run]);
}

void PrintDialog::yieldToEvents()
{
    static QElapsedTimer timer;
    if (!timer.isValid() || timer.elapsed() >= kYieldEveryMs) {
        QCoreApplication::processEvents();
        timer.restart();
    }
}

bool PrintDialog::stopped() const
{
    return isClosed() || (doProgress && progressWindow::running() && progressWindow::get().gPleaseStop);
}

// ---- Page model ----

void PrintDialog::addPage()
{
    if (buildingModel_ && currentPage >= 1 && currentPage < footerSections_.size())
        footerSections_[currentPage] = defaultSection;
    ++currentPage;
    // The preview laid out between events counts the pages finished so far.
    if (buildingModel_ && sliced_)
        totalPages = currentPage - 1;
    pages.resize(currentPage + 1);
    sectionList.resize(currentPage + 1);
    sectionList[currentPage] = defaultSection;
    if (buildingModel_)
        footerSections_.resize(currentPage + 1);
    pages[currentPage] = pLineClass();
    currentLine = 0;
    y = topMargin;
    x = leftMargin;
    if (doProgress && buildingModel_)
        progressWindow::get().updateProgress(QStringLiteral("Page ") + QString::number(currentPage), 1);
}

void PrintDialog::addLine()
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

void PrintDialog::addSnippet(bool bold, Color colour, bool italic, const QString &fontName, int size,
                             bool underline, const QString &text)
{
    ++currentSnippet;
    pSnippetClass &line = *pages[currentPage]->lines[currentLine];
    // Snippet n is element n of each list.
    auto put = [n = currentSnippet](auto &list, const auto &value) {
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

// ---- Line breaking and layout ----

QString PrintDialog::wrapText(Graphics &g, const QString &s)
{
    return wrapText(g, QStringView(s));
}

QString PrintDialog::wrapText(Graphics &g, QStringView s)
{
    return breaker_.wrap(g, s, qint64(pageWidth) - x + leftMargin, x <= leftMargin);
}

QString PrintDialog::nthFieldFast(QString &text, const QString &delimiter)
{
    const qsizetype p = text.indexOf(delimiter);
    if (p < 0)
        return text;
    const QString field = text.left(p);
    text.remove(0, p + 1);
    return field;
}

void PrintDialog::buildDoc(Graphics &g)
{
    layOut(g, nullptr);
}

std::unique_ptr<CutsAhead> PrintDialog::cutsAhead(Graphics &g, int length, qsizetype threadsFrom) const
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
    return std::make_unique<CutsAhead>(gTheText, std::move(pieces), std::move(styles), pageWidth, leftMargin,
                                       threads, threadsFrom);
}

void PrintDialog::layOut(Graphics &g, PrintPass *pass)
{
    // At once, letting pending events run now and then.
    LayoutSteps steps = layOutSteps(g, pass);
    while (steps.resume())
        yieldToEvents();
}

LayoutSteps PrintDialog::layOutSteps(Graphics &g, PrintPass *pass)
{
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

    buildStyleBank2();
    if (pass) {
        startProgressIfLong(QStringLiteral("Building pages..."));
        progValue = 0;
        defaultSection = sectionName(1);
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
        defaultSection = sectionName(theSectionNumber);
    };
    auto room = [&]() { return qint64(pageWidth) - x + leftMargin; };

    const int runs = int(STBold.size()) - 1;
    // The preview starts those threads once its first page is shown, so that they do not slow it.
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
            if (!aheadStarted && (!sliced_ || firstShown_)) {
                aheadStarted = true;
                ahead = cutsAhead(g, length, start + from + std::min<qsizetype>(kLeadCharacters, length / 4));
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
    const bool cancelled = !isClosed() && stopped();
    if (pass) {
        if (!cancelled)
            footerTest(pass->pageNumber);
        if (doProgress)
            progressWindow::get().stopProgress();
        if (cancelled)
            Close();
        else if (!pass->drawing)
            totalPages = pass->pageNumber;
        co_return;
    }
    if (doProgress)
        progressWindow::get().stopProgress();
    buildingModel_ = false;
    if (cancelled) {
        Close();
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
        displayPage(g, 1);
}

// ---- Drawing ----

int PrintDialog::getMaxPointSize(int page, int line) const
{
    const pSnippetClass &l = *pages[page]->lines[line];
    int m = 0;
    for (qsizetype j = 1; j < l.fontSize.size(); ++j)
        m = std::max(m, l.fontSize[j]);
    return m;
}

void PrintDialog::drawLine(Graphics &g, int page, int line)
{
    drawLineRuns(g, page, line, true);
}

void PrintDialog::drawLineRuns(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped)
{
    DrawPlace at{x, y, defaultSection};
    drawLineRunsAt(g, page, line, endAfterLine, shaped, at);
    x = at.x;
    y = at.y;
    keepCentreCode(page, line);
}

void PrintDialog::drawLineRunsAt(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped,
                                 DrawPlace &at) const
{
    const pSnippetClass &l = *pages[page]->lines[line];
    const int n = int(l.fontBold.size()) - 1;
    if (shaped && shaped->size() != n + 1)
        shaped = nullptr;
    // The width of run i in its style, from its shaping where there is one.
    auto runWidth = [&](int i, const QString &text) {
        return shaped ? LineBreaker::width(g, (*shaped)[i].width()) : myStringWidth(g, text);
    };
    at.x = leftMargin;
    const int centred = PagesShapedAhead::centredRun(l);
    if (centred) {
        qint64 w = 0;
        for (int j = 1; j <= n; ++j) {
            applyRecordStyle(g, l, j);
            w += runWidth(j, PagesShapedAhead::drawnText(l, j, centred));
        }
        at.x = clampToInt(leftMargin + double((qint64(pageWidth) - w) / 2));
    }
    at.y = advance(at.y, getMaxPointSize(page, line));
    for (int i = 1; i <= n; ++i) {
        applyRecordStyle(g, l, i);
        const QString text = PagesShapedAhead::drawnText(l, i, centred);
        if (shaped)
            g.DrawShaped((*shaped)[i], text, at.x, at.y);
        else
            g.DrawString(text, at.x, at.y);
        if (i < n || endAfterLine)
            at.x = clampToInt(double(at.x) + runWidth(i, text));
    }
}

void PrintDialog::keepCentreCode(int page, int line)
{
    // The code is kept in its capital form. No thread that shapes or draws pages reads a page
    // while it changes: the single drawing changes a page once it is drawn, the drawing in parts
    // before it starts.
    pSnippetClass &l = *pages[page]->lines[line];
    const int centred = PagesShapedAhead::centredRun(l);
    if (centred && !l.s[centred].startsWith(QLatin1String("<C>")))
        l.s[centred].replace(0, 3, QStringLiteral("<C>"));
}

void PrintDialog::drawHeader(Graphics &g, int page)
{
    drawHeadFoot(g, page, 0);
}

void PrintDialog::drawFooter(Graphics &g, int page)
{
    drawHeadFoot(g, page, 1);
}

void PrintDialog::drawHeadFoot(Graphics &g, int page, int which)
{
    DrawPlace at{x, y, defaultSection};
    drawHeadFootAt(g, page, which, at);
    x = at.x;
    y = at.y;
}

void PrintDialog::drawHeadFootAt(Graphics &g, int page, int which, DrawPlace &at) const
{
    // Read only: the threads that draw pages share the record.
    const pSnippetClass &r = *std::as_const(gPrintHeadFoot)[which];
    applyRecordStyle(g, r, 0);
    const int size = clampToInt(g.TextSize());
    if (which == 0)
        at.y = (topMargin - size) / 2 + size;
    else
        at.y = clampToInt(double(topMargin) + pageHeight + (bottomMargin - size) / 2 + size);

    const QString date = returnDateOrTime(dateFormatField(1));
    const QString time = returnDateOrTime(dateFormatField(3));
    QString text = r.s[0];
    text.replace(QStringLiteral("#d"), date, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#D"), date, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#t"), time, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#T"), time, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#p"), QString::number(page), Qt::CaseInsensitive);
    text.replace(QStringLiteral("#P"), QString::number(page), Qt::CaseInsensitive);
    text.replace(QStringLiteral("##"), QString::number(totalPages), Qt::CaseInsensitive);
    text.replace(QStringLiteral("#s"), at.section, Qt::CaseInsensitive);
    text.replace(QStringLiteral("#S"), at.section, Qt::CaseInsensitive);

    QStringList parts = text.split(QLatin1Char('\t'));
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
        const int from = parts[0].isEmpty() ? leftMargin : leftEnd + kGap;
        const int to = parts.size() < 3 || parts[2].isEmpty() ? rightStart : rightStart - kGap;
        QString &centre = parts[1];
        int w = myStringWidth(g, centre);
        if (w > to - from) {
            const QString ellipsis(QChar(0x2026));
            while (!centre.isEmpty() && myStringWidth(g, centre + ellipsis) > to - from)
                centre.chop(1);
            centre += ellipsis;
            w = myStringWidth(g, centre);
        }
        centreX = clampToInt(leftMargin + double((qint64(pageWidth) - w) / 2));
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
        const int ruleY = which == 0 ? at.y + 2 + r.lineWeight : at.y - size - 2 - r.lineWeight;
        g.DrawLine(leftMargin, ruleY, clampToInt(double(leftMargin) + pageWidth), ruleY);
        g.setPenWidth(1);
        g.setPenHeight(1);
    }
    at.x = leftMargin;
}

// ---- Direct printing ----

bool PrintDialog::needTwoLoops() const
{
    const QString header = (*gPrintHeadFoot[0]).s[0];
    const QString footer = (*gPrintHeadFoot[1]).s[0];
    return (header.contains(QStringLiteral("##")) && gUseHeader)
        || (footer.contains(QStringLiteral("##")) && gUseFooter);
}

bool PrintDialog::withinPageRange(int page, const PageContext &g)
{
    return g.FirstPage() <= page && page <= g.LastPage();
}

void PrintDialog::printDoc(PageContext &g, bool drawing)
{
    PrintPass pass{g, drawing};
    layOut(g.graphics(), &pass);
}

bool PrintDialog::printInParts(PageContext &context, int first, int last)
{
    const int threads = drawingThreads < 0 ? std::max(1, int(std::thread::hardware_concurrency())) : drawingThreads;
    if (threads <= 0 || !context.drawsInParts())
        return false;
    // What the threads read stays as it is while they draw: the model, the header and footer
    // records, the fonts they name (asked for here, so that the desktop's fonts are asked for
    // on this thread only).
    for (int n = first; n <= last; ++n) {
        if (n < pages.size() && pages[n]) {
            for (int i = 1; i <= pages[n]->lineCount(); ++i)
                keepCentreCode(n, i);
        }
    }
    for (const std::optional<pSnippetClass> &record : std::as_const(gPrintHeadFoot)) {
        if (record && !record->fontName.isEmpty())
            FontTable::family(record->fontName[0]);
    }
    const int copies = context.Copies();
    int reported = 0;
    std::vector<PagesShapedAhead::ShapedPage> shaped(size_t(std::max(0, last - first + 1)));
    PagesInParts::Drawing drawing;
    drawing.prepare = [&](int n, FirstGlyphs &uses) {
        // One context a thread, so that its fonts are made once.
        static thread_local GlyphNotingGraphics g;
        g.noteInto(&uses);
        PagesShapedAhead::ShapedPage &page = shaped[size_t(n - first)];
        if (n < pages.size() && pages[n])
            page = PagesShapedAhead::shapePage(g, *pages[n]);
        DrawPlace at{leftMargin, topMargin, QString()};
        drawPageAt(g, n, gUseHeader, gUseFooter, true, &page, at);
    };
    drawing.draw = [&](Graphics &g, int n) {
        DrawPlace at{leftMargin, topMargin, QString()};
        drawPageAt(g, n, gUseHeader, gUseFooter, true, &shaped[size_t(n - first)], at);
    };
    const PagesInParts::Result result = PagesInParts::print(context, first, last, threads, drawing, [&](int drawn) {
        if (doProgress && drawn > reported)
            progressWindow::get().updateProgress(QString(), (drawn - reported) * copies);
        reported = drawn;
        yieldToEvents();
        return !stopped();
    });
    // The shaped pages (a few lists for every run) are freed on another thread: the file is
    // written.
    auto doomed = std::make_shared<std::vector<PagesShapedAhead::ShapedPage>>(std::move(shaped));
    runOnKeptThreads(1, [doomed]() mutable { doomed.reset(); }, [] {});
    doomed.reset();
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

// ---- Preview ----

void PrintDialog::displayPage(Graphics &g, int n)
{
    if (!gPrintPreview)
        return;
    // A count still growing ends in an ellipsis.
    const QString count = QString::number(totalPages) + (layingOut() ? QStringLiteral("\u2026") : QString());
    LabelPage->setText(QStringLiteral("Page %1 of %2").arg(n).arg(count));
    g.ClearRect(0, 0, g.Width(), g.Height());
    drawPage(g, n, CheckHeader->Value(), CheckFooter->Value(), false);
    Preview->Refresh(true);
}

void PrintDialog::drawPage(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                           const PagesShapedAhead::ShapedPage *shaped)
{
    DrawPlace at{x, y, defaultSection};
    drawPageAt(g, n, header, footer, footerAtPageEnd, shaped, at);
    x = at.x;
    y = at.y;
    defaultSection = at.section;
    if (n >= 1 && n < pages.size() && pages[n]) {
        for (int i = 1; i <= pages[n]->lineCount(); ++i)
            keepCentreCode(n, i);
    }
}

void PrintDialog::drawPageAt(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                             const PagesShapedAhead::ShapedPage *shaped, DrawPlace &at) const
{
    const HeadFootPair &records = gPrintHeadFoot;
    if (n >= 1 && n < sectionList.size())
        at.section = sectionList[n];
    if (!(*records[0]).s[0].isEmpty() && header)
        drawHeadFootAt(g, n, 0, at);
    at.y = topMargin;
    if (n >= 1 && n < pages.size() && pages[n]) {
        const pLineClass &page = *pages[n];
        if (shaped && shaped->size() != page.lineCount() + 1)
            shaped = nullptr;
        for (int i = 1; i <= page.lineCount(); ++i) {
            at.x = leftMargin;
            drawLineRunsAt(g, n, i, false, shaped ? &(*shaped)[i] : nullptr, at);
        }
        at.x = leftMargin;
    }
    if (footerAtPageEnd && n >= 1 && n < footerSections_.size())
        at.section = footerSections_[n];
    if (!(*records[1]).s[0].isEmpty() && footer)
        drawHeadFootAt(g, n, 1, at);
}

void PrintDialog::showPage(int n)
{
    if (p)
        displayPage(*p->Graphics(), n);
}

void PrintDialog::nextPage()
{
    const int was = currentPage;
    currentPage = std::min(currentPage + (Keyboard::AsyncOptionKey() ? 10 : 1), totalPages);
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::previousPage()
{
    const int was = currentPage;
    currentPage = std::max(currentPage - (Keyboard::AsyncOptionKey() ? 10 : 1), 1);
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::firstPage()
{
    const int was = currentPage;
    currentPage = 1;
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::lastPage()
{
    const int was = currentPage;
    currentPage = totalPages;
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::Preview_Paint(Graphics &g)
{
    if (!p)
        return;
    const int w = shownWidth();
    const int h = shownHeight();
    int px = -horzScrollBar->Value();
    int py = -vertScrollBar->Value();
    if (Preview->Width() - w > 1)
        px = (Preview->Width() - w) / 2;
    if (Preview->Height() - h > 1)
        py = (Preview->Height() - h) / 2;
    if (w == p->Width() && h == p->Height())
        g.DrawPicture(p.get(), px, py);
    else
        g.DrawPicture(p.get(), px, py, w, h, 0, 0, p->Width(), p->Height());
}

int PrintDialog::shownWidth() const { return p ? std::max(1, int(std::lround(p->Width() * zoom_))) : 0; }

int PrintDialog::shownHeight() const { return p ? std::max(1, int(std::lround(p->Height() * zoom_))) : 0; }

namespace {
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestZoom = 8.0;
} // namespace

void PrintDialog::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    Event_Resized();
    Preview->Refresh(true);
}

void PrintDialog::zoomIn() { setZoom(zoom_ * kZoomStep); }

void PrintDialog::zoomOut() { setZoom(zoom_ / kZoomStep); }

void PrintDialog::zoomToFit()
{
    if (!p || p->Width() < 1 || p->Height() < 1)
        return;
    setZoom(std::min(double(Preview->Width()) / p->Width(), double(Preview->Height()) / p->Height()));
}

bool PrintDialog::Preview_MouseWheel(int, int, int, int deltaY)
{
    if (!Keyboard::AsyncCommandKey() || deltaY == 0)
        return false;
    if (deltaY < 0)
        zoomIn();
    else
        zoomOut();
    return true;
}

void PrintDialog::vertScrollBar_ValueChanged()
{
    Preview->Refresh(true);
}

void PrintDialog::horzScrollBar_ValueChanged()
{
    Preview->Refresh(true);
}

void PrintDialog::CheckHeader_Action()
{
    if (currentPage >= 1)
        showPage(currentPage);
}

void PrintDialog::CheckFooter_Action()
{
    if (currentPage >= 1)
        showPage(currentPage);
}

bool PrintDialog::navCanvas_MouseDown(int index, int /*x*/, int /*y*/)
{
    pressed = true;
    navCanvas[index]->Refresh(true);
    return true;
}

void PrintDialog::navCanvas_MouseUp(int index, int /*x*/, int /*y*/)
{
    switch (index) {
    case 0:
        firstPage();
        break;
    case 1:
        previousPage();
        break;
    case 2:
        nextPage();
        break;
    case 3:
        lastPage();
        break;
    default:
        break;
    }
    pressed = false;
    if (!isClosed())
        navCanvas[index]->Refresh(true);
}

void PrintDialog::navCanvas_Paint(int index, Graphics &g)
{
    const int w = navCanvas[index]->Width();
    const int h = navCanvas[index]->Height();
    if (pressed) {
        g.ClearRect(0, 0, w - 1, h - 1);
        g.setForeColor(Color(200, 200, 200));
        g.FillRect(0, 0, w - 1, h - 1);
    } else {
        g.setForeColor(Color(200, 200, 200));
        g.DrawRect(0, 0, w - 1, h - 1);
        g.setForeColor(Color(255, 255, 255));
        g.DrawLine(1, 1, w - 2, 1);
        g.DrawLine(1, 1, 1, h - 2);
    }
    const std::shared_ptr<Picture> icons[4] = {iFirst, iPrevious, iNext, iLast};
    if (index >= 0 && index < 4 && icons[index])
        g.DrawPicture(icons[index].get(), 3, 3);
}

bool PrintDialog::Event_KeyDown(const QString &key)
{
    if (key.size() != 1)
        return false;
    if (Keyboard::AsyncCommandKey()) {
        switch (key[0].unicode()) {
        case u'+':
        case u'=':
            zoomIn();
            return true;
        case u'-':
            zoomOut();
            return true;
        case u'0':
            zoomToFit();
            return true;
        default:
            break;
        }
    }
    switch (key[0].unicode()) {
    case ::KeyCode::Left:
    case ::KeyCode::PageUp:
        previousPage();
        return true;
    case ::KeyCode::Right:
    case ::KeyCode::PageDown:
        nextPage();
        return true;
    case ::KeyCode::Home:
        firstPage();
        return true;
    case ::KeyCode::End:
        lastPage();
        return true;
    case ::KeyCode::Up:
        vertScrollBar->setValue(vertScrollBar->Value() - vertScrollBar->LineStep());
        return true;
    case ::KeyCode::Down:
        vertScrollBar->setValue(vertScrollBar->Value() + vertScrollBar->LineStep());
        return true;
    default:
        return false;
    }
}

bool PrintDialog::Preview_KeyDown(const QString &key)
{
    if (key == QString(QChar(::KeyCode::Escape))) {
        closeButtonK_Action();
        return true;
    }
    return Event_KeyDown(key);
}

void PrintDialog::printButton_Action()
{
    // The whole text is printed, however far the preview had laid it out.
    finishLayout();
    if (!printer)
        printer = std::make_shared<PrinterSetup>();
    std::unique_ptr<PageContext> context = OpenPrinterDialog(*printer);
    if (!context)
        return;
    int first = context->FirstPage();
    int last = context->LastPage();
    if (first < 1)
        first = 1;
    if (last > totalPages)
        last = totalPages;
    if (last < first)
        first = last;
    for (int copy = 1; copy <= context->Copies(); ++copy) {
        for (int page = first; page <= last; ++page) {
            context->beginPage();
            displayPage(context->graphics(), page);
        }
    }
}

void PrintDialog::closeButtonK_Action()
{
    Close();
}

void PrintDialog::Event_Resized()
{
    const int pw = shownWidth();
    const int ph = shownHeight();
    // A canvas larger than the page leaves nothing to scroll.
    horzScrollBar->setMaximum(std::max(0, pw - Preview->Width()));
    vertScrollBar->setMaximum(std::max(0, ph - Preview->Height()));
    vertScrollBar->setLineStep(int(vertScrollBar->Maximum() * 0.1));
    vertScrollBar->setPageStep(int(vertScrollBar->Maximum() * 0.5));
    horzScrollBar->setPageStep(int(horzScrollBar->Maximum() * 0.5));
    horzScrollBar->setLineStep(int(horzScrollBar->Maximum() * 0.25));
    horzScrollBar->setValue(0);
    vertScrollBar->setValue(0);
}

// ---- The print run ----

void PrintDialog::Event_Open()
{
    gTheText += kCR;
    leftMargin = clampToInt(gPrintMargins.left);
    rightMargin = clampToInt(gPrintMargins.right);
    topMargin = clampToInt(gPrintMargins.top);
    bottomMargin = clampToInt(gPrintMargins.bottom);
    theSectionNumber = 0;
    defaultSection = gSectionRange.section(QLatin1Char('\t'), 0, 0);
    if (!printer)
        printer = std::make_shared<PrinterSetup>();
    const int sheetWidth = printer->Width();
    const int sheetHeight = printer->Height();
    const qint64 width = qint64(sheetWidth) - leftMargin - rightMargin;
    const qint64 height = qint64(sheetHeight) - topMargin - bottomMargin;
    if (width < 1 || height <= kPageFullSlack) {
        MsgBox(QStringLiteral("The margins leave no room to print."));
        Close();
        return;
    }
    pageWidth = int(width);
    pageHeight = int(height);

    if (gPrintPreview) {
        p = NewPicture(sheetWidth, sheetHeight, 16);
        if (!p) {
            Beep();
            MsgBox(QStringLiteral("Sorry, there's not enough memory to create a preview."));
            Close();
            return;
        }
    }

    const Screen screen(0);
    const int sw = screen.AvailableWidth();
    const int sh = screen.AvailableHeight();
    const int w = sheetWidth + 14 < sw - 30 ? sheetWidth + 14 : sw - 30;
    const int h = sheetHeight + 46 < sh - 80 ? sheetHeight + 46 : sh - 80;
    setWidth(w);
    setHeight(h);
    setLeft((sw - w) / 2);
    setTop((sh - h) / 2 + 16);
    Event_Resized();

    if (gPrintPreview) {
        CheckFooter->setValue(gUseFooter);
        CheckHeader->setValue(gUseHeader);
        // The first page is laid out before the window shows; the rest follows between events.
        sliced_ = true;
        countShown_ = -1;
        layoutPlace_ = {currentPage, currentLine, currentSnippet, x, y, theSectionNumber, defaultSection};
        previewSteps_ = layOutSteps(*p->Graphics(), nullptr);
        QElapsedTimer started;
        started.start();
        bool more = true;
        while (more && (totalPages < 1 || started.elapsed() < kShowWithinMs))
            more = stepPreview();
        if (isClosed())
            return;
        currentPage = 1;
        if (more) {
            firstShown_ = true;
            previewJob_ = std::make_unique<PreviewJob>(*this);
            previewJob_->sinceCount.start();
            previewJob_->Run();
            showPageCount();
        } else {
            previewLaidOut();
        }
        Preview->SetFocus();
        return;
    }
    printRun();
}

void PrintDialog::Event_Close()
{
    stopPreviewLayout();
}

void PrintDialog::swapPlace()
{
    std::swap(currentPage, layoutPlace_.page);
    std::swap(currentLine, layoutPlace_.line);
    std::swap(currentSnippet, layoutPlace_.snippet);
    std::swap(x, layoutPlace_.x);
    std::swap(y, layoutPlace_.y);
    std::swap(theSectionNumber, layoutPlace_.sectionNumber);
    std::swap(defaultSection, layoutPlace_.section);
}

bool PrintDialog::stepPreview()
{
    if (isClosed() || inStep_ || !previewSteps_.running())
        return false;
    // The layout works in its own place; the page shown keeps its own.
    struct InStep {
        PrintDialog &w;
        explicit InStep(PrintDialog &dialog) : w(dialog)
        {
            w.swapPlace();
            w.inStep_ = true;
        }
        ~InStep()
        {
            w.inStep_ = false;
            w.swapPlace();
        }
    };
    bool more = false;
    {
        InStep step(*this);
        more = previewSteps_.resume();
    }
    if (isClosed()) {
        stopPreviewLayout();
        return false;
    }
    if (more && previewJob_ && countShown_ != totalPages && previewJob_->sinceCount.elapsed() >= kCountEveryMs) {
        previewJob_->sinceCount.restart();
        showPageCount();
    }
    return more;
}

void PrintDialog::previewLaidOut()
{
    previewSteps_.reset();
    if (!isClosed())
        showPageCount();
}

void PrintDialog::finishLayout()
{
    if (!layingOut())
        return;
    if (previewJob_)
        previewJob_->Kill();
    while (stepPreview()) {
    }
    previewLaidOut();
}

void PrintDialog::stopPreviewLayout()
{
    if (previewJob_)
        previewJob_->Kill();
    // A step under way ends the layout as it returns.
    if (!inStep_)
        previewSteps_.reset();
}

void PrintDialog::showPageCount()
{
    countShown_ = totalPages;
    showPage(currentPage);
}

void PrintDialog::printRun()
{
    std::unique_ptr<PageContext> context = OpenPrinterDialog(*printer);
    if (!context)
        return;
    // A PDF file's pages can be drawn on threads of their own once the text is laid out: the
    // pages and their drawing are those of the direct road.
    if (needTwoLoops() || (context->drawsInParts() && drawingThreads != 0)) {
        printFromPages(*context);
    } else {
        for (int copy = 1; copy <= context->Copies() && !isClosed(); ++copy)
            printDoc(*context, true);
    }
    // A stopped job leaves no file behind.
    if (isClosed())
        context->discard();
}

void PrintDialog::printFromPages(PageContext &context)
{
    // The page count a header or footer shows is known only once the whole text is laid out:
    // the pages are laid out once and kept, and every copy is drawn from them.
    Graphics &g = context.graphics();
    layOut(g, nullptr);
    if (isClosed())
        return;
    const int first = std::max(1, context.FirstPage());
    const int last = std::min(context.LastPage(), totalPages);
    if (last < first)
        return;
    // A text long enough to show the layout's progress shows the drawing's as well.
    const qint64 sheets = qint64(last - first + 1) * std::max(1, context.Copies());
    if (doProgress)
        progressWindow::get().startProgress(QStringLiteral("Building pages..."), QString(),
                                            int(std::min<qint64>(sheets, INT_MAX)));
    if (printInParts(context, first, last)) {
        const bool cancelled = !isClosed() && stopped();
        if (doProgress)
            progressWindow::get().stopProgress();
        doProgress = false;
        if (cancelled)
            Close();
        return;
    }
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
    const bool cancelled = !isClosed() && stopped();
    if (doProgress)
        progressWindow::get().stopProgress();
    doProgress = false;
    if (cancelled)
        Close();
}
