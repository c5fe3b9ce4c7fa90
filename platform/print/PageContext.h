#pragma once

#include <QString>

#include <memory>

class Graphics;
class PrinterSetup;
class QPainter;
class QPrinter;

// The drawing context of a print job: the framework's printer Graphics with its FirstPage,
// LastPage, Copies and NextPage. Everything is drawn in points from the top-left corner of the
// sheet, margins included. The first sheet is open from the start; NextPage starts each further
// one. The job ends (and its file is written) when the context is destroyed.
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

// The page set-up dialog for setup, with no parent window. True when the user confirmed; the
// set-up then holds the choice. Tests answer it through the modal hook (TestResponder).
bool PageSetupDialog(PrinterSetup &setup);

// The printer dialog for setup, with no parent window: a job context, or nullptr when the user
// cancelled. Tests answer it through the modal hook, which names a PDF file for the job.
std::unique_ptr<PageContext> OpenPrinterDialog(PrinterSetup &setup);
