#pragma once

#include "platform/graphics/Graphics.h"

#include <QList>
#include <QString>

#include <functional>

// A context that only measures and shapes, in the framework's own way: the one of a thread that
// works ahead of the layout.
class MeasuringGraphics : public Graphics {
public:
    MeasuringGraphics() : Graphics(1, 1) {}
};

// A text style as the print measures it: runs in styles of the same key measure the same.
struct FontStyle {
    QString font;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The same for styles that measure the same.
    QString key() const;
    friend bool operator==(const FontStyle &, const FontStyle &) = default;
};

// The number of threads that fit beside the caller's on this machine.
int threadsBesideCaller();

// job run once on each of count threads kept from one print to the next (the line-break threads,
// more started when too few are free), each followed by done on its thread: they keep the fonts
// they set up, which fresh threads set up again under the lock the fonts share.
void runOnKeptThreads(int count, const std::function<void()> &job, const std::function<void()> &done);

// The number of line-break threads started in this process so far: they are kept for the next
// layout.
int lineBreakThreadsStarted();
// The number of threads a layout has work out line breaks ahead: about two thirds of the cores
// beside the caller's.
int lineBreakThreads();
// Has that many line-break threads set up, in the background, their measuring contexts in these
// styles (a font each), so that a layout in them finds them ready: while no layout runs, one font
// for each allowLineBreakFont, so that other threads setting up fonts meanwhile wait no longer
// than one font takes for the lock the fonts share. Stopped at the application's end.
void prepareLineBreaks(const QList<FontStyle> &styles, int threads);
// The calling thread's measuring contexts in these styles, with their fonts set up (the thread
// keeps them: a thread that will shape and draw pages has them made while it can wait).
void setUpFonts(const QList<FontStyle> &styles);
// The calling thread's measuring context in a style, made the first time; setUp: its font is set
// up now (else by its first measurement).
MeasuringGraphics &measuringContext(const FontStyle &style, bool setUp = true);
// Lets one font of the last prepareLineBreaks be set up; false once all are (or it stopped).
bool allowLineBreakFont();
// Stops that (the application ends): returns once no thread is setting up a font ahead, without
// waiting for the fonts left.
void stopPreparingLineBreaks();
// The threads that have set up every context of the last prepareLineBreaks (or stopped on it).
int lineBreakThreadsPrepared();
// The fonts set up ahead so far in this process.
int lineBreakFontsSetUpAhead();

// A print (or a preview's layout) under way: while one stands, allowLineBreakFont lets no font
// be set up ahead (and still answers true while fonts are left), so that the fonts' lock is the
// print's.
class PrintUnderWay {
public:
    PrintUnderWay();
    ~PrintUnderWay();
    PrintUnderWay(const PrintUnderWay &) = delete;
    PrintUnderWay &operator=(const PrintUnderWay &) = delete;
};

// Whether a PrintUnderWay stands.
bool printUnderWay();
