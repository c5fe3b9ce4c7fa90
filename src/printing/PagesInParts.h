#pragma once

#include <QString>

#include <functional>

#include "platform/graphics/FirstGlyphs.h"

class Graphics;
class PageContext;

// The pages of a PDF print job drawn on threads of their own, each thread into a part of the
// job's file (PageContext::newPart) that holds a run of pages, then joined into that file: the
// chosen pages in order, once for every copy (a copy shares the drawing of the first, but for its
// first page, which follows the last page of the copy before).
//
// A part draws its pages as the job would have drawn them after the pages before: the glyphs
// those used first are drawn into it beforehand (the writer numbers a font's glyphs in the order
// of their first use), and then the page before its own (what the writer's state carries from one
// page to the next), neither of them joined. So every page holds the drawing commands a single
// writer gives it, but for the names of its fonts. The job's fonts are embedded once, by the
// first part to have drawn its pages: it then draws the first uses of the pages after its own
// (not joined), and its fonts are the single writer's, which every page of the job draws with.
namespace PagesInParts {

enum class Outcome {
    // The job's file holds every page.
    Written,
    // keepGoing answered false: nothing was written (the job is as it was).
    Stopped,
    // The job has no parts, or a part could not be made: nothing was written, the job can still
    // be drawn itself.
    NotDrawn,
    // The joined file could not be written (error says why); the job is over.
    Failed,
};

struct Result {
    Outcome outcome = Outcome::NotDrawn;
    QString error;
};

struct Drawing {
    // The glyphs page n's drawing uses first, in order. On any thread, once for each page, in no
    // order; every page is noted before any is drawn.
    std::function<FirstGlyphs(int n)> note;
    // Page n drawn into g. On any thread, each with a context of its own; whatever the drawing
    // keeps of the page it lets go once the page is drawn.
    std::function<void(Graphics &g, int n)> draw;
};

// Pages first to last of the job drawn on at most `threads` threads. Both steps of drawing only
// read what the threads share. keepGoing runs on the calling thread every few hundredths of a
// second with the count of pages done so far (each page counts once, when it is drawn), and
// stops the work when it answers false.
Result print(PageContext &job, int first, int last, int threads, const Drawing &drawing,
             const std::function<bool(int)> &keepGoing);

} // namespace PagesInParts
