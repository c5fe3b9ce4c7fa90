#include "platform/print/PageContext.h"

#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PdfGlyphRuns.h"
#include "platform/print/DeflateLevel.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QtGui/private/qpdf_p.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

int clampCopies(int copies)
{
    return std::clamp(copies, 1, 999);
}

// Painting a job's sheets on a paged device (a printer, or the framework's PDF writer): the painter
// scaled so that one unit is one point of the sheet. The owner ends it before its device goes.
class SheetPainter {
public:
    SheetPainter() = default;
    SheetPainter(const SheetPainter &) = delete;
    SheetPainter &operator=(const SheetPainter &) = delete;
    ~SheetPainter() { end(); }

    bool begin(QPaintDevice *device, const PrinterSetup &setup)
    {
        if (!painter_.begin(device))
            return false;
        painter_.scale(device->logicalDpiX() / 72.0, device->logicalDpiY() / 72.0);
        graphics_ = std::make_unique<Graphics>(&painter_, setup.Width(), setup.Height());
        return true;
    }

    Graphics *graphics() { return graphics_.get(); }
    QPainter &painter() { return painter_; }

    void end()
    {
        graphics_.reset();
        if (painter_.isActive())
            painter_.end();
    }

private:
    // Before the painter, so that it stands until the last page is written: on the thread that
    // made it, where the page streams are compressed.
    DeflateLevel pageStreams_ {DeflateLevel::kPrintJob, DeflateLevel::kPrintJobStreams};
    QPainter painter_;
    std::unique_ptr<Graphics> graphics_;
};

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

// A job on a QPrinter.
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
        if (!sheets_.begin(printer_.get(), setup))
            return false;
        setGraphics(sheets_.graphics());
        return true;
    }

    ~PrinterPageContext() override { sheets_.end(); }

    void NextPage() override
    {
        PageContext::NextPage();
        printer_->newPage();
    }

private:
    std::unique_ptr<QPrinter> printer_;
    SheetPainter sheets_;
};

// The fonts the PDF writer behind painter has drawn with, by the number of the object each is to
// be, keyed by face; left out of its file (never embedded) when told.
PdfJoin::PartFonts writersFonts(QPainter &painter, bool leaveOut)
{
    QPdfEnginePrivate *writer = PdfGlyphRuns::writerOf(painter.isActive() ? painter.paintEngine() : nullptr);
    if (!writer)
        return {};
    PdfJoin::PartFonts fonts;
    for (auto it = writer->fonts.cbegin(); it != writer->fonts.cend(); ++it) {
        const QFontEngine::FaceId &face = it.key();
        QByteArray key = face.filename;
        key += '\0';
        key += face.uuid;
        key += '\0';
        key += QByteArray::number(face.index);
        key += '\0';
        key += QByteArray::number(face.encoding);
        fonts.insert(int(it.value()->object_id), key);
    }
    if (leaveOut) {
        qDeleteAll(writer->fonts);
        writer->fonts.clear();
    }
    return fonts;
}

// The framework's PDF writer on the paper of a set-up, writing into device.
std::unique_ptr<QPdfWriter> pdfWriter(QIODevice *device, const PrinterSetup &setup)
{
    auto writer = std::make_unique<QPdfWriter>(device);
    writer->setPageLayout(setup.pageLayout());
    writer->setTitle(setup.DocumentName());
    return writer;
}

// The file a part of a PDF job is written into, beside the job's file, and its bytes as they
// are mapped into memory once the part is finished. The file goes with it.
class PartFile {
public:
    explicit PartFile(const QString &jobPath)
        : file_(QFileInfo(jobPath).absolutePath() + QStringLiteral("/.") + QFileInfo(jobPath).fileName()
                + QStringLiteral(".part-XXXXXX"))
    {
    }
    ~PartFile()
    {
        if (bytes_)
            file_.unmap(bytes_);
    }

    bool open() { return file_.open(); }
    QIODevice *device() { return &file_; }

    // The file's bytes, valid while this stands; empty when they cannot be read.
    QByteArray mapped()
    {
        if (!file_.flush() || file_.size() <= 0)
            return {};
        size_ = file_.size();
        bytes_ = file_.map(0, size_);
        if (!bytes_)
            return {};
        return QByteArray::fromRawData(reinterpret_cast<const char *>(bytes_), size_);
    }

    // The memory the mapped bytes take let go; they are read from the file again when needed.
    void letGo()
    {
        if (bytes_)
            ::madvise(bytes_, size_t(size_), MADV_DONTNEED);
    }

private:
    QTemporaryFile file_;
    uchar *bytes_ = nullptr;
    qint64 size_ = 0;
};

// A part of a PDF job, written into a file of the job's (so that a long print's pages leave
// memory as they are written).
class FilePdfPart : public PdfPart {
public:
    explicit FilePdfPart(PartFile &file) : file_(file) {}

    bool begin(const PrinterSetup &setup)
    {
        if (!file_.open())
            return false;
        writer_ = pdfWriter(file_.device(), setup);
        if (!sheets_.begin(writer_.get(), setup))
            return false;
        setGraphics(sheets_.graphics());
        return true;
    }

    ~FilePdfPart() override { sheets_.end(); }

    void NextPage() override
    {
        PageContext::NextPage();
        writer_->newPage();
    }

    QByteArray finish(bool withFonts) override
    {
        fonts_ = writersFonts(sheets_.painter(), !withFonts);
        setGraphics(nullptr);
        sheets_.end();
        writer_.reset();
        return file_.mapped();
    }

private:
    PartFile &file_;
    std::unique_ptr<QPdfWriter> writer_;
    SheetPainter sheets_;
};

// A job written as a PDF file: into a file beside it that takes its place when the job ends.
class PdfFilePageContext : public PageContext {
public:
    PdfFilePageContext(const PrinterSetup &setup, const QString &path, int first, int last, int copies)
        : PageContext(first, last, copies), setup_(setup), path_(path)
    {
    }

    bool begin()
    {
        int err = 0;
        file_ = ReplacingFile::create(path_, QIODevice::WriteOnly, &err);
        if (!file_)
            return false;
        writer_ = pdfWriter(file_.get(), setup_);
        if (!sheets_.begin(writer_.get(), setup_))
            return false;
        setGraphics(sheets_.graphics());
        return true;
    }

    ~PdfFilePageContext() override
    {
        if (!file_)
            return;
        endWriting();
        file_->commit();
    }

    void NextPage() override
    {
        PageContext::NextPage();
        writer_->newPage();
    }

    bool drawsInParts() const override { return true; }

    std::unique_ptr<PdfPart> newPart() const override
    {
        PartFile *file = nullptr;
        {
            const std::lock_guard<std::mutex> lock(partsMutex_);
            partFiles_.push_back(std::make_unique<PartFile>(path_));
            file = partFiles_.back().get();
        }
        auto part = std::make_unique<FilePdfPart>(*file);
        if (!part->begin(setup_))
            return nullptr;
        return part;
    }

    QString joinParts(const QList<QByteArray> &parts, const QList<PdfJoin::Page> &order,
                      const QList<PdfJoin::PartFonts> &fonts) override
    {
        discardOwnDrawing();
        // A file made anew by a print can be printed again: as with the other exports, its bytes
        // are not waited for on the disk (while the system runs its name still only ever shows
        // the whole file). One that replaces a file is on disk before it takes the name.
        const bool replacing = ::access(NativeName::encode(path_).constData(), F_OK) == 0;
        int err = 0;
        std::unique_ptr<ReplacingFile> out = ReplacingFile::create(path_, QIODevice::WriteOnly, &err);
        if (!out)
            return QString::fromLocal8Bit(std::strerror(err));
        // Written as it is joined: the file is never held whole, nor are the parts' files.
        const QString error = PdfJoin::joinInto(
            *out, parts, order,
            [this](int part) {
                const std::lock_guard<std::mutex> lock(partsMutex_);
                for (size_t i = 0; i < partFiles_.size(); ++i) {
                    if (part < 0 || size_t(part) == i)
                        partFiles_[i]->letGo();
                }
            },
            fonts);
        removeParts();
        if (!error.isEmpty()) {
            out->discard();
            return error;
        }
        if (!replacing)
            out->finishWriting(false);
        return out->commit() ? QString() : out->errorString();
    }

    void discard() override
    {
        removeParts();
        discardOwnDrawing();
    }

private:
    void endWriting()
    {
        setGraphics(nullptr);
        sheets_.end();
        writer_.reset();
    }

    // What was drawn into the job itself let go, its file as it was.
    void discardOwnDrawing()
    {
        if (!file_)
            return;
        endWriting();
        file_->discard();
        file_.reset();
    }

    // The parts' files removed (their bytes are no longer read).
    void removeParts()
    {
        const std::lock_guard<std::mutex> lock(partsMutex_);
        partFiles_.clear();
    }

    const PrinterSetup setup_;
    const QString path_;
    // The files of the parts made, each removed with it; the parts are made on any thread.
    mutable std::mutex partsMutex_;
    mutable std::vector<std::unique_ptr<PartFile>> partFiles_;
    std::unique_ptr<ReplacingFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    SheetPainter sheets_;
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
    // Printed to a file as PDF: the job of a PDF file, which can draw its pages in parts.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return PageContext::toPdf(setup, printer->outputFileName(), first, last, copies);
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

QString PageContext::joinParts(const QList<QByteArray> &, const QList<PdfJoin::Page> &,
                               const QList<PdfJoin::PartFonts> &)
{
    return QStringLiteral("This print cannot be drawn in parts.");
}

PdfPart::~PdfPart() = default;

std::unique_ptr<PageContext> PageContext::toPdf(const PrinterSetup &setup, const QString &path, int firstPage,
                                                int lastPage, int copies)
{
    normaliseRange(firstPage, lastPage);
    auto context = std::make_unique<PdfFilePageContext>(setup, path, firstPage, lastPage, clampCopies(copies));
    if (!context->begin())
        return nullptr;
    return context;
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
    // Print to File proposes its file where the file dialogs start: the document's folder or the
    // last one used.
    request.folder = fileDialogStartFolder();
    if (ModalHook::handleRequest(request)) {
        if (!request.confirmed || request.path.isEmpty())
            return nullptr;
        return PageContext::toPdf(setup, request.path, request.firstPage, request.lastPage, request.copies);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageLayout(setup.pageLayout());
    printer->setDocName(setup.DocumentName());
    QPrintDialog dialog(printer.get(), nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    const MarginsHider marginsHider(dialog);
    // Over the document it prints, where the window manager keeps it.
    if (Window *doc = WindowList::frontDocument())
        WindowManagerHints::standOver(dialog, doc->qtWidget());
    // Qt's dialog proposes the file in the working folder when that lies in the home folder (else
    // in the home folder itself): the working folder is that folder while the dialog is up.
    const QString working = QDir::currentPath();
    QDir::setCurrent(request.folder);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QDir::setCurrent(working);
    if (!accepted)
        return nullptr;
    int first = printer->fromPage();
    int last = printer->toPage();
    if (printer->printRange() == QPrinter::AllPages)
        first = last = 0;
    const int copies = printer->copyCount();
    return startJob(std::move(printer), setup, first, last, copies);
}
