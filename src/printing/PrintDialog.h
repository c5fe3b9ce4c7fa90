#pragma once

#include "src/document/records/pLineClass.h"
#include "src/document/records/pSnippetClass.h"
#include "src/printing/LayoutSteps.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/PagesShapedAhead.h"

#include "platform/core/Color.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class Canvas;
class CheckBox;
class Graphics;
class PageContext;
class Picture;
class PushButton;
class ScrollBar;
class Separator;
class StaticText;

// "Print Preview": the print window. A print command fills the print globals (gTheText,
// gTheStyledText, gSectionRange, gPrintHeadFoot, printer, gPrintPreview) and makes the window
// with get(); its opening lays the text out into pages and shows page 1 (a preview, which the
// command then shows modally), or asks for the printer and prints (invisible; the command then
// closes it). A preview is shown once its first page is laid out; the rest of its pages are laid
// out between events while it is shown, the page count growing, and closing it stops that.
//
// Measures are whole points from the sheet's top-left corner, margins included; y is the baseline
// of the line, header or footer last drawn, x the left end of the next run. Lists are 1-based
// with element 0 unused, as the page model's records are.
class PrintDialog : public Window {
public:
    // The one print window, made (and opened: laid out, or printed) when none is open.
    static PrintDialog &get();
    // The open print window, or nullptr; never makes one.
    static PrintDialog *openInstance();

    PrintDialog();
    ~PrintDialog() override;

    // Layout and line breaking.
    void buildDoc(Graphics &g);
    // The line cut from the front of s at the current x: the text up to its break, ending in a
    // carriage return.
    QString wrapText(Graphics &g, const QString &s);
    QString wrapText(Graphics &g, QStringView s);

    // Page model.
    void addPage();
    void addLine();
    void addSnippet(bool bold, Color colour, bool italic, const QString &fontName, int size, bool underline,
                    const QString &text);

    // Preview.
    // The preview's pages are still being laid out; totalPages counts those laid out so far.
    bool layingOut() const { return previewSteps_.running(); }
    // Lays out the rest of the preview's pages at once.
    void finishLayout();
    void displayPage(Graphics &g, int n);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();

    // Drawing.
    int getMaxPointSize(int page, int line) const;
    static QString nthFieldFast(QString &text, const QString &delimiter);
    void drawLine(Graphics &g, int page, int line);
    void drawHeader(Graphics &g, int page);
    void drawFooter(Graphics &g, int page);

    // Direct printing: one pass over the whole text; drawing false only counts the pages.
    void printDoc(PageContext &g, bool drawing);
    // Direct printing when a header or footer shows the page count, or into a PDF file: the whole
    // text laid out once into pages, then the chosen range of them drawn for every copy, as
    // printDoc's passes would draw them; a PDF file's on threads of their own (drawingThreads).
    void printFromPages(PageContext &context);
    bool needTwoLoops() const;
    static bool withinPageRange(int page, const PageContext &g);

    static int myStringWidth(Graphics &g, const QString &s);
    void buildStyleBank2();

    // The line-spacing factor in force: gTheLeading, or 1.2 when that is 0 or less.
    static double leading();
    // y moved down by a line of that tallest size, fraction dropped.
    static int advance(int y, int maxPointSize);

    // The print run (the window's opening).
    void Event_Open() override;
    void Event_Close() override;
    void Event_Resized() override;
    // The page's keys: Left and Right, Page Up and Page Down turn a page, Home and End go to the
    // first and last; Up and Down scroll. Escape closes (the Close button's). With Ctrl, plus (or
    // equals) and minus zoom in and out, 0 fits the whole page in the window.
    bool Event_KeyDown(const QString &key) override;
    bool Preview_KeyDown(const QString &key);
    // The wheel with Ctrl zooms: away from the user in, towards the user out.
    bool Preview_MouseWheel(int x, int y, int deltaX, int deltaY);

    // The preview's scale: 1 shows the sheet at its size in points.
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();
    void zoomToFit();

    // Control handlers.
    void Preview_Paint(Graphics &g);
    void vertScrollBar_ValueChanged();
    void horzScrollBar_ValueChanged();
    void printButton_Action();
    void closeButtonK_Action();
    void CheckHeader_Action();
    void CheckFooter_Action();
    bool navCanvas_MouseDown(int index, int x, int y);
    void navCanvas_MouseUp(int index, int x, int y);
    void navCanvas_Paint(int index, Graphics &g);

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
    std::shared_ptr<Picture> p;
    QList<QString> sectionList{QString()};
    QString defaultSection;
    int theSectionNumber = 0;
    bool pressed = false;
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

    // Controls.
    Canvas *Preview = nullptr;
    ScrollBar *vertScrollBar = nullptr;
    PushButton *printButton = nullptr;
    PushButton *closeButtonK = nullptr;
    ScrollBar *horzScrollBar = nullptr;
    StaticText *LabelPage = nullptr;
    CheckBox *CheckHeader = nullptr;
    CheckBox *CheckFooter = nullptr;
    ControlArray<Canvas> navCanvas;
    ::Separator *Separator1 = nullptr;
    ::Separator *Separator2 = nullptr;

private:
    void setZoom(double zoom);
    // The sheet's size as the preview shows it, in the canvas's units.
    int shownWidth() const;
    int shownHeight() const;
    double zoom_ = 1.0;

    struct PrintPass;
    // Where drawing stands: the x and y that drawing a line, header or footer moves, and the
    // section a header or footer names (defaultSection for the window's own drawing).
    struct DrawPlace {
        int x = 0;
        int y = 0;
        QString section;
    };
    class PreviewJob;
    // Where the layout stands (its page, line, run, place on the line and section), which the
    // preview's page display and stepping use for their own while the layout waits between steps.
    struct Place {
        int page = 0;
        int line = 0;
        int snippet = 0;
        int x = 0;
        int y = 0;
        int sectionNumber = 0;
        QString section;
    };
    void swapPlace();
    // The preview's layout: one step of it (false once it has ended), and what follows its end.
    bool stepPreview();
    void previewLaidOut();
    void stopPreviewLayout();
    // The label and the page shown brought up to the page count.
    void showPageCount();
    // drawLine; endAfterLine false leaves x where the last run starts, which spares measuring it
    // where the caller starts the next line at the margin anyway. shaped: the line's runs shaped
    // ahead, when they were.
    void drawLineRuns(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped = nullptr);
    // The drawing itself, which reads the page model and changes nothing but at, so that threads
    // of their own can draw pages at once.
    void drawLineRunsAt(Graphics &g, int page, int line, bool endAfterLine, const QList<ShapedText> *shaped,
                        DrawPlace &at) const;
    void drawHeadFootAt(Graphics &g, int page, int which, DrawPlace &at) const;
    void drawPageAt(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                    const PagesShapedAhead::ShapedPage *shaped, DrawPlace &at) const;
    // A centred line's code in the capital form its drawing leaves.
    void keepCentreCode(int page, int line);
    // Pages first to last of the model drawn on threads of their own into parts of the job's PDF
    // file, when the job allows it; false when they were not (the job can draw them itself).
    bool printInParts(PageContext &context, int first, int last);
    // The cuts of the pieces that start a line, worked out ahead on other threads from about
    // threadsFrom in the text on, when the context allows it.
    std::unique_ptr<CutsAhead> cutsAhead(Graphics &g, int length, qsizetype threadsFrom) const;
    // The layout shared by the preview and direct printing; pass is null for the preview. layOut
    // runs it through; layOutSteps stops between lines and paragraphs.
    void layOut(Graphics &g, PrintPass *pass);
    LayoutSteps layOutSteps(Graphics &g, PrintPass *pass);
    void setRunStyle(Graphics &g, int run) const;
    void yieldToEvents();
    bool headerWanted(int which, bool boxTicked) const;
    void drawHeadFoot(Graphics &g, int page, int which);
    void showPage(int n);
    // The window closed, or the user asked the progress window to stop the layout.
    bool stopped() const;
    // The print road of the opening.
    void printRun();
    // Page n of the page model, its header and footer as asked; footerAtPageEnd names in the
    // footer the section in force where the page ends, as direct printing does.
    void drawPage(Graphics &g, int n, bool header, bool footer, bool footerAtPageEnd,
                  const PagesShapedAhead::ShapedPage *shaped = nullptr);

    // The layout is building the page model (the preview's, or a print's drawn from it).
    bool buildingModel_ = false;
    // For each page of the model, the section in force where it ends.
    QList<QString> footerSections_{QString()};
    // The layout was stopped from the progress window.
    bool cancelled_ = false;
    // The preview's layout, run a few steps at a time between events, and its place while it waits.
    bool sliced_ = false;
    LayoutSteps previewSteps_;
    Place layoutPlace_;
    std::unique_ptr<PreviewJob> previewJob_;
    bool inStep_ = false;
    // The preview's first page is shown: the threads that work ahead of its layout may start.
    bool firstShown_ = false;
    // The page count the label and the page shown last showed.
    int countShown_ = -1;
    LineBreaker breaker_;
};
