#pragma once

#include "platform/print/PdfJoin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class Graphics;
class PdfPart;
class PrinterSetup;
class QPainter;
class QPrinter;

// The drawing context of a print job: the framework's printer Graphics with its FirstPage,
// LastPage, Copies and NextPage. Everything is drawn in points from the top-left corner of the
// sheet, margins included. The first sheet is open from the start; NextPage starts each further
// one. The job ends (and its file is written) when the context is destroyed.
//
// A job written as a PDF file can have its pages drawn apart, on other threads: each thread draws
// some of them into a part of its own (newPart), and joinParts then writes the job's file from the
// parts' pages in place of anything drawn into the job itself. The file is replaced only when the
// job ends whole: until then, and after discard, it keeps what it held before.
class PageContext {
public:
    // A job that draws into g (not owned, must outlive the context) and only counts its sheets:
    // for tests, and for callers that bring their own target.
    PageContext(Graphics &g, int firstPage, int lastPage, int copies);
    virtual ~PageContext();

    PageContext(const PageContext &) = delete;
    PageContext &operator=(const PageContext &) = delete;

    // A job written as a PDF file at path, on the set-up's paper; nullptr when the file cannot
    // be opened for writing.
    static std::unique_ptr<PageContext> toPdf(const PrinterSetup &setup, const QString &path, int firstPage,
                                              int lastPage, int copies);

    Graphics &graphics() { return *graphics_; }

    // The chosen range, 1-based; "all pages" is 1 to a number past any document.
    int FirstPage() const { return first_; }
    int LastPage() const { return last_; }
    // Copies the program prints itself; the platform's own count is kept at 1.
    int Copies() const { return copies_; }

    // Starts a new sheet.
    virtual void NextPage();
    // Sheets of the job so far (the first counts from the start).
    int sheets() const { return sheets_; }
    // Before drawing a page: starts a new sheet unless this is the job's first page, so that no
    // blank sheet comes before the pages drawn.
    void beginPage();
    int pagesBegun() const { return pagesBegun_; }

    // Whether newPart gives parts: a PDF file job.
    virtual bool drawsInParts() const { return false; }
    // A writer of some of the job's pages, on the job's paper, into a file of the job's (beside
    // its file, removed when the job is joined, discarded or ends); nullptr when the job has no
    // parts or the part's file cannot be made. Any thread may make one, and draws into and
    // finishes the part it made.
    virtual std::unique_ptr<PdfPart> newPart() const { return nullptr; }
    // Ends the job: its file holds those pages of the parts (PdfPart::finish's files, which stand
    // until then), in that order, and the fonts the parts name (PdfPart::fonts). The error text,
    // empty when the file is written; a job without parts writes nothing.
    virtual QString joinParts(const QList<QByteArray> &parts, const QList<PdfJoin::Page> &order,
                              const QList<PdfJoin::PartFonts> &fonts = {});
    // Ends the job without writing anything: a file it would have replaced stays as it was.
    virtual void discard() {}

    static constexpr int kAllPages = 2147483647;

protected:
    PageContext(int firstPage, int lastPage, int copies);
    void setGraphics(Graphics *g) { graphics_ = g; }

private:
    Graphics *graphics_ = nullptr;
    int first_ = 1;
    int last_ = kAllPages;
    int copies_ = 1;
    int sheets_ = 1;
    int pagesBegun_ = 0;
};

// Pages of a PDF job drawn apart from it (PageContext::newPart): a context of its own, on the job's
// paper, with a file of its own. Its first page is open from the start, as a job's is.
class PdfPart : public PageContext {
public:
    ~PdfPart() override;

    // The part's file, its pages as drawn, valid until the job ends; nothing can be drawn after
    // it. Empty when the part could not be written. Without its fonts, its pages name fonts it
    // does not hold: another part of the job must hold them, having drawn all this part's text
    // (in the same order) before any of its own.
    virtual QByteArray finish(bool withFonts = true) = 0;
    // The fonts the part's pages name, once it is finished.
    const PdfJoin::PartFonts &fonts() const { return fonts_; }

protected:
    PdfPart() : PageContext(1, kAllPages, 1) {}
    PdfJoin::PartFonts fonts_;
};

// The page set-up dialog for setup, with no parent window. True when the user confirmed; the
// set-up then holds the choice. Tests answer it through the modal hook (TestResponder).
bool PageSetupDialog(PrinterSetup &setup);

// The printer dialog for setup, with no parent window: a job context, or nullptr when the user
// cancelled. Tests answer it through the modal hook, which names a PDF file for the job.
std::unique_ptr<PageContext> OpenPrinterDialog(PrinterSetup &setup);
