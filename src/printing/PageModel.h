#pragma once

#include "src/document/records/pLineClass.h"
#include "src/document/records/pSnippetClass.h"
#include "src/printing/LayoutSteps.h"
#include "src/printing/CutsAhead.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/PagesShapedAhead.h"

#include "platform/core/Color.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Graphics;
class PageContext;

// The print's pages: the print text (gTheStyledText) laid out into page records, drawn
// into the preview's page or a print job, and the passes that print it straight to a job. The
// print window is one; a model that no window shows (a test's, a bench's) lays out and draws the
// same.
//
// Its stages, a file each: building the pages (the style bank and the page records,
// PageModel.cpp), the layout steps (PageLayout.cpp), the drawing of lines, headers, footers and
// pages (PageDrawing.cpp), and the printing passes (PrintPasses.cpp).
//
// Measures are whole points from the sheet's top-left corner, margins included; y is the baseline
// of the line, header or footer last drawn, x the left end of the next run. Lists are 1-based
// with element 0 unused, as the page records are.
class PageModel {
public:
    // Pages begin a new page once the last baseline is this close to the bottom of the text area;
    // a text area no higher than this holds no line.
    static constexpr int kPageFullSlack = 12;

    PageModel() = default;
    virtual ~PageModel() = default;
    PageModel(const PageModel &) = delete;
    PageModel &operator=(const PageModel &) = delete;

    // Layout and line breaking.
    void buildDoc(Graphics &g);
    // The line cut from the front of s at the current x: the text up to its break, ending in a
    // carriage return.
    QString wrapText(Graphics &g, const QString &s);
    QString wrapText(Graphics &g, QStringView s);

    // Page records.
    void addPage();
    void addLine();
    void addSnippet(bool bold, Color colour, bool italic, const QString &fontName, int size, bool underline,
                    const QString &text);

    // Drawing.
    int getMaxPointSize(int page, int line) const;
    static int maxPointSize(const pSnippetClass &line);
    static QString nthFieldFast(QString &text, const QString &delimiter);
    void drawLine(Graphics &g, int page, int line);
    void drawHeader(Graphics &g, int page);
    void drawFooter(Graphics &g, int page);

    // Direct printing: one pass over the whole text; drawing false only counts the pages.
    void printDoc(PageContext &g, bool drawing);
    // Direct printing when a header or footer shows the page count, or into a PDF file: the whole
    // text laid out once into pages, then the chosen range of them drawn for every copy, as
    // printDoc's passes would draw them; a PDF file's on threads of their own (drawingThreads),
    // its pages packed while they wait to be drawn and let go once drawn (the model keeps only
    // the first few then).
    void printFromPages(PageContext &context);
    bool needTwoLoops() const;
    static bool withinPageRange(int page, const PageContext &g);

    static int myStringWidth(Graphics &g, const QString &s);
    void buildStyleBank2();

    // The line-spacing factor in force: gTheLeading, or 1.2 when that is 0 or less.
    static double leading();
    // y moved down by a line of that tallest size, fraction dropped.
    static int advance(int y, int maxPointSize);

    // Style bank: run i at element i.
    QList<bool> STBold{false};
    QList<bool> STItalic{false};
    QList<bool> STUnderline{false};
    QList<QString> STFont{QString()};
    QList<int> STSize{0};
    QList<Color> STColor{Color()};
    QList<int> STStartChar{0};

    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int pageWidth = 0;
    int pageHeight = 0;

    QList<std::optional<pLineClass>> pages{std::nullopt};
    int currentPage = 0;
    int currentLine = 0;
    int currentSnippet = 0;
    int totalPages = 0;
    int x = 0;
    int y = 0;
    QList<QString> sectionList{QString()};
    // The names of the sections printed, in order: the text's first section and each one a
    // section mark starts.
    QStringList sectionNames;
    QString defaultSection;
    int theSectionNumber = 0;
    // Threads that work out line breaks ahead of the layout, and shape pages ahead of their
    // drawing: -1 as many as the machine has to spare (about two thirds of its cores for the line
    // breaks), 0 none. The pages are the same either way.
    int layoutThreads = -1;
    // Threads that draw the pages of a PDF file job once they are laid out, each into a part of
    // the file: -1 as many as the machine has, 0 none (the job draws every page itself). The file
    // has the same pages either way.
    int drawingThreads = -1;
    int progValue = 0;
    bool doProgress = false;

protected:
    // What the window that shows the model does for it; a model no window shows has none of it.
    // The window closed: the layout and the printing stop.
    virtual bool closed() const { return false; }
    // The run ends (the user stopped it from the progress window).
    virtual void closeRun() {}
    // A layout run through at once has ended; currentPage is 1.
    virtual void laidOutAtOnce(Graphics &) {}

    // The window closed, or the user asked the progress window to stop the layout.
    bool stopped() const;
    void yieldToEvents();
    // The print road of the window's opening: the printer dialog, then the print.
    void printRun();

    // The layout shared by the preview and direct printing; pass is null for the preview. layOut
    // runs it through; layOutSteps stops between lines and paragraphs.
    struct PrintPass;
    void layOut(Graphics &g, PrintPass *pass);
    LayoutSteps layOutSteps(Graphics &g, PrintPass *pass);

private:
    // The layout's steps (PageLayout.cpp), on what one layout keeps while it runs.
    struct LayoutRun;
    // The model or pass made ready for the first page: the style bank, the first page and line
    // (a pass's first sheet and header), the progress shown for a long text.
    void beginLayout(LayoutRun &run);
    void startProgressIfLong(int length, const QString &title);
    // Whether the pass draws page (it does only the pages of the job's range).
    static bool drawsPage(const LayoutRun &run, int page);
    void headerTest(LayoutRun &run, int page);
    void footerTest(LayoutRun &run, int page);
    void startSheet(LayoutRun &run, int page);
    // A new page begun (a pass ends the page before, its footer, and starts a sheet).
    void pageChange(LayoutRun &run);
    // The line ended (a pass draws it) and the next begun.
    void lineEnd(LayoutRun &run);
    // A new page begun once the last baseline is within kPageFullSlack of the text area's bottom.
    void pageFullTest(LayoutRun &run);
    // The next section's name in force, as a section mark starts it.
    void nextSection(LayoutRun &run);
    // The room left on the line.
    qint64 room() const;
    // The text of run i of the print text, of that length in all (its runs' texts one after the
    // other, the window's opening having ended it with a carriage return).
    QString runText(int i, int length) const;
    // Text in run i's style added to the line.
    void appendRun(int i, const QString &text);
    // The threads that work line breaks out ahead started, once, from the piece at place at of
    // run i on (the preview's once its first page is laid out).
    void startCutsAhead(LayoutRun &run, int i, qsizetype at);
    // The cuts worked out ahead of the piece of run i at place at, where they hold.
    const PieceCuts *takeCutsAhead(LayoutRun &run, int i, qsizetype at);
    // A line cut from the front of a paragraph's piece placed: a section mark or page code it
    // starts with taken, the line ended and a page begun when full. Returns where the rest of
    // the piece starts, at being where the line started.
    qsizetype placeLine(LayoutRun &run, int i, QString line, qsizetype at, qsizetype pieceSize);
    // A piece that needs no more than the line placed after what stands on it.
    void placeUncut(LayoutRun &run, int i, QString piece, const PieceCuts *cuts);
    // The layout ended (or stopped): the last footer, the page count, the page shown.
    void endLayout(LayoutRun &run);

protected:

    // Page n of the page model, its header and footer as asked; footerAtPageEnd names in the
    // footer the section in force where the page ends, as direct printing does.
    void drawPage(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                  const PagesShapedAhead::ShapedPage *shaped = nullptr);

    // The preview's layout runs a few steps at a time between events (laid out so, the page count
    // grows as pages are finished, and the layout keeps the page shown when it ends).
    bool sliced_ = false;
    // The preview's first page is laid out: the threads that work ahead of its layout may start.
    bool firstLaidOut_ = false;

private:
    // Where drawing stands: the x and y that drawing a line, header or footer moves, and the
    // section a header or footer names (defaultSection for the model's own drawing).
    struct DrawPlace {
        int x = 0;
        int y = 0;
        QString section;
    };

    // Only the attributes that differ are set on g.
    static void applyStyle(Graphics &g, bool bold, Color colour, bool italic, const QString &font, int size,
                           bool underline);
    // The text attributes of run k of a line (element 0 of a header or footer record).
    static void applyRecordStyle(Graphics &g, const pSnippetClass &record, int k);
    void setRunStyle(Graphics &g, int run) const;

    // drawLine; endAfterLine false leaves x where the last run starts, which spares measuring it
    // where the caller starts the next line at the margin anyway. shaped: the line's runs shaped
    // ahead, when they were.
    void drawLineRuns(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped = nullptr);
    // The drawing itself, which reads the page model and changes nothing but at, so that threads
    // of their own can draw pages at once.
    void drawLineRunsAt(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped,
                        DrawPlace &at) const;
    void drawLineRunsAt(Graphics &g, const pSnippetClass &line, bool endAfterLine, const QList<ShapedText> *shaped,
                        DrawPlace &at) const;
    void drawHeadFootAt(Graphics &g, int page, int which, DrawPlace &at) const;
    // lines false leaves the page's lines out (its header and footer alone); own: the page's
    // lines where the model keeps them apart (else those of page n).
    void drawPageAt(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                    const PagesShapedAhead::ShapedPage *shaped, DrawPlace &at, bool lines = true,
                    const pLineClass *own = nullptr) const;
    void drawHeadFoot(Graphics &g, int page, int which);
    // A centred line's code in the capital form its drawing leaves.
    void keepCentreCode(int page, int line);

    // Pages first to last of the model drawn on threads of their own into parts of the job's PDF
    // file, when the job allows it; false when they were not (the job can draw them itself).
    // linesNoted: the glyphs the lines of pages shaped while they were laid out use first, and
    // their shaped runs, by page number.
    // packed: pages kept packed (PagesShapedAhead::pack) while they waited, no longer in pages.
    bool printInParts(PageContext &context, int first, int last, std::map<int, NotedPage> linesNoted,
                      const std::map<int, QByteArray> &packed);
    // The cuts of the pieces that start a line, worked out ahead on other threads from about
    // threadsFrom in the text on, when the context allows it; waits: the layout waits for those
    // threads rather than working out a paragraph none has started.
    std::unique_ptr<CutsAhead> cutsAhead(Graphics &g, int length, qsizetype threadsFrom, bool waits) const;

    // Shapes the pages the layout finishes while it goes on, when one does.
    PagesShapedWhileLaidOut<NotedPage> *shapedWhileLaidOut_ = nullptr;
    // The layout is building the page model (the preview's, or a print's drawn from it).
    bool buildingModel_ = false;
    // For each page of the model, the section in force where it ends.
    QList<QString> footerSections_{QString()};
    LineBreaker breaker_;
};

// What a direct-printing pass keeps besides the model's fields.
struct PageModel::PrintPass {
    PageContext &context;
    bool drawing;
    int pageNumber = 1;
    bool newPageFlag = true;
    int run = 0;
};
