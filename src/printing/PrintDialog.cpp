/*
 * Lays out the print text for a preview window, shows it one page at a time with zoom and
 * scrolling, and prints a range of its pages. Event_Open measures the sheet, lays out at least the
 * first page, and leaves the rest to a job that calls stepPreview between events. The layout and
 * the page shown use the same position fields, so each step swaps the layout's place in and out
 * again. displayPage draws a page into an off-screen picture, which Preview_Paint places or scales
 * on the canvas. Printing goes through displayPage too, after finishLayout has run the remaining
 * steps.
 */
#include "src/printing/PrintDialog.h"

#include "src/document/records/PrintGlobals.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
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
#include "platform/ui/dialogs/MsgBox.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

// The one preview window; get() makes another only when this one is not open.
WindowRef<PrintDialog> gInstance;

// The page count at which the preview's layout between events waits (0: it never does).
int gHoldLayoutAt = 0;

// The preview goes on laying out before it shows for about this long (ms) once its first page is
// laid out, so that a short text shows whole, its page count final. A text longer than this many
// characters is not laid out whole in that while: it shows as soon as its first page is.
constexpr int kShowWithinMs = 40;
constexpr qsizetype kShownWholeUpTo = 100000;
// While the preview's layout goes on, the page count shown grows at most this often (ms).
constexpr int kCountEveryMs = 200;

// Zoom changes by a factor, not by an amount, so one step in and one out cancel unless a bound
// cuts in: from 7.0 a step in gives 8.75, held to 8.0, and the step out then gives 6.4.
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestZoom = 8.0;

} // namespace

// The preview's layout between events: a step lays out a line, or a paragraph that needs no more.
class PrintDialog::PreviewJob : public TimeSlicedJob {
public:
    explicit PreviewJob(PrintDialog &dialog) : dialog_(dialog) {}
    QElapsedTimer sinceCount;

protected:
    // True only when stepPreview has nothing more to do. While the layout is held no step is taken
    // and the answer is false, so a hold does not count as the end.
    bool Step() override { return !dialog_.layoutHeld() && !dialog_.stepPreview(); }
    void Event_Done() override { dialog_.previewLaidOut(); }

private:
    PrintDialog &dialog_;
};

// The section names count only when a window is made; with one open already they are ignored.
PrintDialog &PrintDialog::get(const QStringList &sectionNames)
{
    if (!gInstance.isOpen())
        gInstance = WindowRef<PrintDialog>(newWindow<PrintDialog>(sectionNames));
    return *gInstance.get();
}

// Never makes a window: null when none is open.
PrintDialog *PrintDialog::openInstance()
{
    return gInstance.isOpen() ? gInstance.get() : nullptr;
}

PrintDialog::PrintDialog(const QStringList &names)
{
    sectionNames = names;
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
    // Replaced with the real numbers by displayPage.
    LabelPage->setText(QStringLiteral("Page 112 of 828"));
    LabelPage->setTextAlign(1);
    CheckHeader = add<CheckBox>({.Name = QStringLiteral("CheckHeader"), .Left = 217, .Top = 673, .Width = 75,
                                 .Height = 20, .LockLeft = true, .LockBottom = true});
    CheckHeader->setCaption(QStringLiteral("Header"));
    // Event_Open sets both boxes again from gUseHeader and gUseFooter when there is a preview.
    CheckHeader->setValue(true);
    ON_EVENT(CheckHeader, Action);
    CheckFooter = add<CheckBox>({.Name = QStringLiteral("CheckFooter"), .Left = 300, .Top = 673, .Width = 75,
                                 .Height = 20, .LockLeft = true, .LockBottom = true});
    CheckFooter->setCaption(QStringLiteral("Footer"));
    CheckFooter->setValue(true);
    ON_EVENT(CheckFooter, Action);
    // The index is the button's meaning throughout: 0 first, 1 previous, 2 next, 3 last.
    // navCanvas_MouseUp and the icons in navCanvas_Paint rely on the same order. The lefts come to
    // 5, 31, 57 and 83, which leaves 4 between buttons 22 wide.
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

// The job holds a reference to this dialog, so it is stopped before the members go.
PrintDialog::~PrintDialog()
{
    stopPreviewLayout();
}

// ---- Pages shown ----

void PrintDialog::displayPage(Graphics &g, int n)
{
    if (!gPrintPreview)
        return;
    // A count still growing ends in an ellipsis.
    const QString count = QString::number(totalPages) + (layingOut() ? QStringLiteral("\u2026") : QString());
    LabelPage->setText(QStringLiteral("Page %1 of %2").arg(n).arg(count));
    // The preview's picture is used again for each page, so the page before would show through
    // without this.
    g.ClearRect(0, 0, g.Width(), g.Height());
    drawPage(g, n, CheckHeader->Value(), CheckFooter->Value(), false);
    Preview->Refresh(true);
}

// Draws into the picture, not the canvas; without a picture nothing happens.
void PrintDialog::showPage(int n)
{
    if (p)
        displayPage(*p->Graphics(), n);
}

void PrintDialog::nextPage()
{
    const int was = currentPage;
    // While the layout goes on, totalPages is the pages finished so far, so this stops at the last
    // of those. With Option held, page 5 of 12 goes to min(15, 12) = 12.
    currentPage = std::min(currentPage + (Keyboard::AsyncOptionKey() ? 10 : 1), totalPages);
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::previousPage()
{
    const int was = currentPage;
    // With Option held, page 7 goes to max(-3, 1) = 1.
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
    // The last page laid out so far; it does not wait for the layout to end.
    currentPage = totalPages;
    if (currentPage != was)
        showPage(currentPage);
}

void PrintDialog::Preview_Paint(Graphics &g)
{
    if (!p)
        return;
    // A painting while the job exists is the first page of a longer text reaching the screen, the
    // moment Event_Open leaves for this flag.
    if (previewJob_)
        firstLaidOut_ = true;
    const int w = shownWidth();
    const int h = shownHeight();
    int px = -horzScrollBar->Value();
    int py = -vertScrollBar->Value();
    // A page smaller than the canvas is centred instead of scrolled: 400 wide in a canvas of 616
    // it starts at 108. With a single pixel to spare it stays at the scroll value.
    if (Preview->Width() - w > 1)
        px = (Preview->Width() - w) / 2;
    if (Preview->Height() - h > 1)
        py = (Preview->Height() - h) / 2;
    // At its own size the picture is drawn unscaled.
    if (w == p->Width() && h == p->Height())
        g.DrawPicture(p.get(), px, py);
    else
        g.DrawPicture(p.get(), px, py, w, h, 0, 0, p->Width(), p->Height());
}

// Rounded, and at least 1 while there is a picture: 612 at zoom 1.25 gives 765. Without a picture
// the size is 0, so nothing scrolls.
int PrintDialog::shownWidth() const { return p ? std::max(1, int(std::lround(p->Width() * zoom_))) : 0; }

int PrintDialog::shownHeight() const { return p ? std::max(1, int(std::lround(p->Height() * zoom_))) : 0; }

void PrintDialog::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    // The shown size has changed, so the scroll ranges must follow; this also takes the view back
    // to the page's top left corner.
    Event_Resized();
    Preview->Refresh(true);
}

void PrintDialog::zoomIn() { setZoom(zoom_ * kZoomStep); }

void PrintDialog::zoomOut() { setZoom(zoom_ / kZoomStep); }

void PrintDialog::zoomToFit()
{
    if (!p || p->Width() < 1 || p->Height() < 1)
        return;
    // The smaller ratio makes both sides fit: a page of 612 by 792 in a canvas of 616 by 648 takes
    // 648 / 792, about 0.818, and shows 501 by 648. setZoom still applies its bounds.
    setZoom(std::min(double(Preview->Width()) / p->Width(), double(Preview->Height()) / p->Height()));
}

bool PrintDialog::Preview_MouseWheel(int, int, int, int deltaY)
{
    // The wheel zooms only with Command held, one step an event however large deltaY is.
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
    // Preview_Paint reads the scroll values itself, so painting again is enough.
    Preview->Refresh(true);
}

void PrintDialog::horzScrollBar_ValueChanged()
{
    Preview->Refresh(true);
}

void PrintDialog::CheckHeader_Action()
{
    // The header is part of the picture, so the page has to be drawn again; displayPage reads the
    // box.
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
    // The button was acted on first, and is painted again only if the window is still open.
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
    // In the order of the canvas indexes; a picture that is not there leaves the button's face
    // bare.
    const std::shared_ptr<Picture> icons[4] = {iFirst, iPrevious, iNext, iLast};
    if (index >= 0 && index < 4 && icons[index])
        g.DrawPicture(icons[index].get(), 3, 3);
}

bool PrintDialog::Event_KeyDown(const QString &key)
{
    if (key.size() != 1)
        return false;
    // The = key counts as + so that zooming in needs no Shift where the two share a key. A key not
    // listed here goes on to the switch below, so Command with an arrow still moves.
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
    // Event_Open gives the canvas the focus. Escape is answered here as the Close button would be,
    // and every other key goes to the handling the window itself uses.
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
    // Usually the setup Event_Open took the sheet's size from.
    if (!printer)
        printer = std::make_shared<PrinterSetup>();
    std::unique_ptr<PageContext> context = OpenPrinterDialog(*printer);
    if (!context)
        return;
    // The range asked for is fitted to the pages there are: of 12 pages, 1 to 9999 prints 1 to 12,
    // and 20 to 30 prints page 12 alone.
    int first = context->FirstPage();
    int last = context->LastPage();
    if (first < 1)
        first = 1;
    if (last > totalPages)
        last = totalPages;
    if (last < first)
        first = last;
    // A whole set of pages is printed before the next copy starts.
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
    // Called on zooming and on opening too, since the ranges depend on the shown size as well as
    // the canvas. A page shown 792 high in a canvas of 648 gives a maximum of 144, a line step of
    // 14 and a page step of 72.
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

// ---- The opening and the layout between events ----

void PrintDialog::Event_Open()
{
    // The print text ends with a carriage return, in its last run.
    if (gTheStyledText && gTheStyledText->StyleRunCount() > 0) {
        const int last = gTheStyledText->StyleRunCount() - 1;
        // Replacing 0 characters at the run's end appends.
        gTheStyledText->replaceInRun(last, gTheStyledText->StyleRunRange(last).Length, 0, QString(QChar(13)));
    }
    leftMargin = clampToInt(gPrintMargins.left);
    rightMargin = clampToInt(gPrintMargins.right);
    topMargin = clampToInt(gPrintMargins.top);
    bottomMargin = clampToInt(gPrintMargins.bottom);
    theSectionNumber = 0;
    defaultSection = sectionNames.value(0);
    if (!printer)
        printer = std::make_shared<PrinterSetup>();
    const int sheetWidth = printer->Width();
    const int sheetHeight = printer->Height();
    // Worked out in 64 bits, since margins near the ends of int would overflow the subtraction. A
    // sheet 612 wide with margins of 36 leaves 540.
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
        // As large as the whole sheet, margins included, and shared by all the pages shown.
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
    // The window takes the sheet's size and a little more, within the screen: for a sheet of 612
    // by 792 on 1440 by 875 available, it is 626 by 795, at left 407 and top 56.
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
        // Set before the first step, which swaps it in. The order of the values is that of
        // swapPlace.
        layoutPlace_ = {currentPage, currentLine, currentSnippet, x, y, theSectionNumber, defaultSection};
        previewSteps_ = layOutSteps(*p->Graphics(), nullptr);
        QElapsedTimer started;
        started.start();
        const bool mayShowWhole = gTheStyledText && gTheStyledText->Length() <= kShownWholeUpTo;
        bool more = true;
        // The first page is laid out whatever the time or a hold says; only a short text goes on
        // after it. The clock starts before the first step, so a first page that takes 50 ms ends
        // the loop by itself.
        while (more && (totalPages < 1 || (mayShowWhole && started.elapsed() < kShowWithinMs && !layoutHeld()))) {
            more = stepPreview();
            // Once the first page of a text shown whole is laid out, the threads that work ahead
            // may start, at work while the window shows; a longer text's start once its first page
            // is painted, so that they do not hold the framework's fonts from the painting.
            firstLaidOut_ = mayShowWhole && totalPages >= 1;
        }
        // A step may have ended with the window closed.
        if (isClosed())
            return;
        // The steps moved the layout's place, not this field, so the page to show is chosen here.
        currentPage = 1;
        if (more) {
            previewJob_ = std::make_unique<PreviewJob>(*this);
            // Started before the job runs, because stepPreview reads it as soon as there is a job.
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

// Its own inverse: a second call restores both places. A field the layout moves must be swapped
// here and set in Event_Open, or laying out would disturb the page shown. totalPages is left out,
// so finished pages can be turned to at once.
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
    // A call from inside a step is turned away: it would swap the places a second time and resume
    // steps already running.
    if (isClosed() || inStep_ || !previewSteps_.running())
        return false;
    // The layout works in its own place; the page shown keeps its own.
    struct InStep {
        // Restores the shown page's place on every way out of the step, an exception included.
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
    // A close during the step could not drop the steps, as inStep_ was set. The block above has
    // ended by now, so this call can.
    if (isClosed()) {
        stopPreviewLayout();
        return false;
    }
    // Before there is a job the window is not yet shown and no count is drawn. After that a
    // changed count is shown, with the page drawn again, once 200 ms have passed since the last.
    if (more && previewJob_ && countShown_ != totalPages && previewJob_->sinceCount.elapsed() >= kCountEveryMs) {
        previewJob_->sinceCount.restart();
        showPageCount();
    }
    return more;
}

void PrintDialog::holdLayoutAt(int pages)
{
    gHoldLayoutAt = std::max(0, pages);
}

bool PrintDialog::layoutHeld() const
{
    // With a hold at 3 the job waits once 3 pages are laid out. finishLayout does not ask, so
    // printing still gets the whole text.
    return gHoldLayoutAt > 0 && totalPages >= gHoldLayoutAt;
}

void PrintDialog::previewLaidOut()
{
    // Let go of before the count is shown, since displayPage asks layingOut() whether to add the
    // ellipsis.
    previewSteps_.reset();
    if (!isClosed())
        showPageCount();
}

void PrintDialog::finishLayout()
{
    if (!layingOut())
        return;
    // The job is stopped first, so that this loop alone takes the remaining steps; it blocks until
    // they are done, then does what the job's end would have done.
    if (previewJob_)
        previewJob_->Kill();
    while (stepPreview()) {
    }
    previewLaidOut();
}

void PrintDialog::stopPreviewLayout()
{
    // Stopped first, so that it asks for no further step once the steps are gone.
    if (previewJob_)
        previewJob_->Kill();
    // A step under way ends the layout as it returns.
    if (!inStep_)
        previewSteps_.reset();
}

void PrintDialog::showPageCount()
{
    // Noted so that stepPreview draws again only for a new count. The label is written by
    // displayPage alone, so showing a count means drawing the page.
    countShown_ = totalPages;
    showPage(currentPage);
}
