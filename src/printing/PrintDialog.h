#pragma once

#include "src/printing/PageModel.h"

#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QString>
#include <QStringList>

#include <memory>

class Canvas;
class CheckBox;
class Graphics;
class Picture;
class PushButton;
class ScrollBar;
class Separator;
class StaticText;

// "Print Preview": the print window, which shows its page model (PageModel) page by page or
// prints it. A print command fills the print globals (gTheStyledText, gPrintHeadFoot,
// printer, gPrintPreview) and makes the window with get(), naming the sections printed; its
// opening lays the text out into pages and shows page 1 (a preview, which the command then shows
// modally), or asks for the printer and prints (invisible; the command then closes it). A preview
// is shown once its first page is laid out; the rest of its pages are laid out between events
// while it is shown, the page count growing, and closing it stops that.
class PrintDialog : public Window, public PageModel {
public:
    // The one print window, made for the sections printed (their names in order) and opened (laid
    // out, or printed) when none is open.
    static PrintDialog &get(const QStringList &sectionNames);
    // The open print window, or nullptr; never makes one.
    static PrintDialog *openInstance();

    explicit PrintDialog(const QStringList &names = {});
    ~PrintDialog() override;

    // Preview.
    // The preview's pages are still being laid out; totalPages counts those laid out so far.
    bool layingOut() const { return previewSteps_.running(); }
    // Lays out the rest of the preview's pages at once.
    void finishLayout();
    // Holds the preview's layout between events once it has laid out this many pages, until the
    // hold is changed (0: none); laying out the rest at once (finishLayout, Print) goes past it. For
    // tests, which look at the preview while its layout goes on.
    static void holdLayoutAt(int pages);
    void displayPage(Graphics &g, int n);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();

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

    // The page shown, drawn at the sheet's size.
    std::shared_ptr<Picture> p;
    bool pressed = false;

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

protected:
    bool closed() const override { return isClosed(); }
    void closeRun() override { Close(); }
    void laidOutAtOnce(Graphics &g) override { displayPage(g, 1); }

private:
    void setZoom(double zoom);
    // The sheet's size as the preview shows it, in the canvas's units.
    int shownWidth() const;
    int shownHeight() const;
    double zoom_ = 1.0;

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
    // The layout between events waits where it stands (holdLayoutAt).
    bool layoutHeld() const;
    void previewLaidOut();
    void stopPreviewLayout();
    // The label and the page shown brought up to the page count.
    void showPageCount();
    void showPage(int n);

    // The preview's layout, run a few steps at a time between events, and its place while it waits.
    LayoutSteps previewSteps_;
    Place layoutPlace_;
    std::unique_ptr<PreviewJob> previewJob_;
    bool inStep_ = false;
    // The page count the label and the page shown last showed.
    int countShown_ = -1;
};
