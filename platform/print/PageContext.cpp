#include "platform/print/PageContext.h"

#include "platform/graphics/Graphics.h"
#include "platform/print/DeflateLevel.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

int clampCopies(int copies)
{
    return std::clamp(copies, 1, 999);
}

// The printout's margins are the document's (its settings); margins in a framework dialog would be
// a second set that nothing prints with. Hides the group that holds them in dialog.
void hideMarginsIn(QWidget &dialog)
{
    if (QWidget *margin = dialog.findChild<QWidget *>(QStringLiteral("topMargin")))
        if (QWidget *group = margin->parentWidget(); group && group != &dialog)
            group->hide();
}

// While it lives, hides the margins of every dialog that the print dialog opens over itself (its
// Properties button's page set-up), as each one shows.
class MarginsHider : public QObject {
public:
    explicit MarginsHider(QWidget &printDialog) : printDialog_(printDialog) { qApp->installEventFilter(this); }
    ~MarginsHider() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *shown = static_cast<QWidget *>(watched);
        if (!shown->isWindow() || shown == &printDialog_)
            return false;
        for (QWidget *p = shown->parentWidget(); p; p = p->parentWidget())
            if (p == &printDialog_) {
                hideMarginsIn(*shown);
                break;
            }
        return false;
    }

private:
    QWidget &printDialog_;
};

// A job on a QPrinter: the painter scaled so that one unit is one point of the sheet.
class PrinterPageContext : public PageContext {
public:
    PrinterPageContext(std::unique_ptr<QPrinter> printer, int first, int last, int copies)
        : PageContext(first, last, copies), printer_(std::move(printer))
    {
    }

    bool begin(const PrinterSetup &setup)
    {
        printer_->setFullPage(true);
        printer_->setPageLayout(setup.pageLayout());
        printer_->setCopyCount(1);
        if (!painter_.begin(printer_.get()))
            return false;
        const double scaleX = printer_->logicalDpiX() / 72.0;
        const double scaleY = printer_->logicalDpiY() / 72.0;
        painter_.scale(scaleX, scaleY);
        graphicsOwned_ = std::make_unique<Graphics>(&painter_, setup.Width(), setup.Height());
        setGraphics(graphicsOwned_.get());
        return true;
    }

    ~PrinterPageContext() override
    {
        graphicsOwned_.reset();
        if (painter_.isActive())
            painter_.end();
    }

    void NextPage() override
    {
        PageContext::NextPage();
        printer_->newPage();
    }

private:
    // Before the printer and painter, so that it stands until the last page is written.
    DeflateLevel pageStreams_ {DeflateLevel::kPrintJob};
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<Graphics> graphicsOwned_;
};

// Qt reports "all pages" as 0 to 0.
void normaliseRange(int &first, int &last)
{
    if (first <= 0 && last <= 0) {
        first = 1;
        last = PageContext::kAllPages;
        return;
    }
    if (first <= 0)
        first = 1;
    if (last <= 0)
        last = PageContext::kAllPages;
}

std::unique_ptr<PageContext> startJob(std::unique_ptr<QPrinter> printer, const PrinterSetup &setup, int first,
                                      int last, int copies)
{
    normaliseRange(first, last);
    auto context = std::make_unique<PrinterPageContext>(std::move(printer), first, last, clampCopies(copies));
    if (!context->begin(setup))
        return nullptr;
    return context;
}

} // namespace

PageContext::PageContext(int firstPage, int lastPage, int copies)
    : first_(firstPage), last_(lastPage), copies_(clampCopies(copies))
{
}

PageContext::PageContext(Graphics &g, int firstPage, int lastPage, int copies)
    : graphics_(&g), first_(firstPage), last_(lastPage), copies_(clampCopies(copies))
{
    normaliseRange(first_, last_);
}

PageContext::~PageContext() = default;

void PageContext::NextPage()
{
    ++sheets_;
}

void PageContext::beginPage()
{
    if (pagesBegun_ > 0)
        NextPage();
    ++pagesBegun_;
}

std::unique_ptr<PageContext> PageContext::toPdf(const PrinterSetup &setup, const QString &path, int firstPage,
                                                int lastPage, int copies)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return startJob(std::move(printer), setup, firstPage, lastPage, copies);
}

bool PageSetupDialog(PrinterSetup &setup)
{
    ModalRequest request(ModalRequest::Kind::PageSetup);
    request.title = QStringLiteral("Page Setup");
    request.setupString = setup.SetupString();
    if (ModalHook::handleRequest(request)) {
        if (request.confirmed && request.setupString != setup.SetupString())
            setup.setSetupString(request.setupString);
        return request.confirmed;
    }
    QPrinter printer;
    printer.setFullPage(true);
    printer.setPageLayout(setup.pageLayout());
    QPageSetupDialog dialog(&printer, nullptr);
    // The page is set up full-sheet, its margins 0.
    hideMarginsIn(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup.setPageLayout(printer.pageLayout());
    return true;
}

std::unique_ptr<PageContext> OpenPrinterDialog(PrinterSetup &setup)
{
    ModalRequest request(ModalRequest::Kind::Printer);
    request.title = QStringLiteral("Print");
    request.setupString = setup.SetupString();
    if (ModalHook::handleRequest(request)) {
        if (!request.confirmed || request.path.isEmpty())
            return nullptr;
        return PageContext::toPdf(setup, request.path, request.firstPage, request.lastPage, request.copies);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageLayout(setup.pageLayout());
    QPrintDialog dialog(printer.get(), nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    const MarginsHider marginsHider(dialog);
    // Over the document it prints, where the window manager keeps it.
    if (Window *doc = WindowList::frontDocument())
        WindowManagerHints::standOver(dialog, doc->qtWidget());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    int first = printer->fromPage();
    int last = printer->toPage();
    if (printer->printRange() == QPrinter::AllPages)
        first = last = 0;
    const int copies = printer->copyCount();
    return startJob(std::move(printer), setup, first, last, copies);
}
