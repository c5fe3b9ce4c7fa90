#pragma once

#include <QString>

#include <functional>

class FirstGlyphs;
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
// writer gives it, but for the names of its fonts.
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
    // Page n's runs shaped, on any thread, once for each page, in no order; every page is shaped
    // before any is prepared. Unset: prepare shapes.
    std::function<void(int n)> shape;
    // Page n made ready for drawing (its runs shaped), the glyphs its drawing uses first noted
    // in order after those in uses. On any thread, once for each page, before the page (and the
    // one after it) is drawn; the pages of a thread come in order, into the same uses.
    std::function<void(int n, FirstGlyphs &uses)> prepare;
    // Page n drawn into g. On any thread, each with a context of its own.
    std::function<void(Graphics &g, int n)> draw;
};

// Pages first to last of the job drawn on at most `threads` threads. Both steps of drawing only
// read what the threads share. keepGoing runs on the calling thread every few hundredths of a
// second with the count of pages done so far (each page counts once, when it is drawn), and
// stops the work when it answers false.
Result print(PageContext &job, int first, int last, int threads, const Drawing &drawing,
             const std::function<bool(int)> &keepGoing);

} // namespace PagesInParts
