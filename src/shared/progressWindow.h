#pragma once

#include "platform/ui/Window.h"

#include <QElapsedTimer>
#include <QString>

class ListBox;
class ProgressBar;
class PushButton;
class StaticText;

// The one progress window that long operations share. The caller starts it, advances it after
// each piece of work (which lets pending events run, so Cancel, Command-period and redraws work
// while the caller is busy), reads gPleaseStop after each update and stops it at the end. The
// window never runs or stops the work itself.
//
// Runs nest: a start while a run is under way re-initialises the window in place and counts one
// level deeper; a stop ends one level, and only the outermost stop closes the window.
//
// The label and the bar take every update at once; the screen shows them at most every
// kPaintInterval ms (and at every start, stop and resetMax), so a loop that updates thousands of
// times a second does not spend its time painting. Events still run at every update.
class progressWindow : public Window {
public:
    // The accessor: the open progress window, or a new one (title "Progress...", both texts
    // "Untitled", bar 0 of 100, both flags false) when none is open.
    static progressWindow &get();
    // A progress window is open with a run under way; creates no window.
    static bool running();

    progressWindow();

    void startProgress(const QString &title, const QString &label, int maximum);
    void startProgress(const QString &title, const QString &label, int maximum, bool showInformation);
    // Lets pending events run once, then shows the label and advances the bar by step.
    void updateProgress(const QString &label, int step);
    // Lets pending events run once, then shows the label and sets the bar to value.
    void updateProgressDirect(const QString &label, int value);
    void resetMax(int maximum);
    // Lets pending events run once and changes nothing shown: for work nested in a run that
    // another loop shows, so Cancel and Command-period still reach gPleaseStop.
    void keepResponsive();
    // 304 pixels high with the information list, 130 without.
    void showInfo(bool show);
    void stopProgress();

    // The user asked the current run to stop (Cancel or Command-period); cleared by every start.
    bool gPleaseStop = false;
    // A run is under way.
    bool inited = false;

    // The number of runs under way (0 when none).
    int depth() const { return depth_; }

    // The least time between two paints of the label and the bar during updates, in ms.
    static constexpr int kPaintInterval = 30;
    // How many times updates have painted the label and the bar since the window opened.
    int updatePaints() const { return updatePaints_; }

    void PushButton1_Action();
    bool Event_KeyDown(const QString &key) override;

    StaticText *Status = nullptr;
    StaticText *myLabel = nullptr;
    ProgressBar *ProgressBar1 = nullptr;
    ListBox *ListBox1 = nullptr;
    PushButton *PushButton1 = nullptr;

private:
    static void pumpEvents();
    // Hands the held label and bar to the screen when kPaintInterval has passed since the last
    // paint (always when force is set); true when it painted.
    bool showValues(bool force);

    int depth_ = 0;
    int updatePaints_ = 0;
    QElapsedTimer sincePaint_;
};
