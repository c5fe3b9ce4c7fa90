#pragma once

#include "platform/ui/Canvas.h"

#include <memory>
#include <optional>

class Picture;

// A ticker: one line of text running from right to left across a narrow black strip, two pixels a
// step. The owner calls animate from a timer. The text is the application's credits line, read
// afresh at every step.
class ScrollingCanvasClass2 : public Canvas {
public:
    ScrollingCanvasClass2();
    ~ScrollingCanvasClass2() override;

    // Where the text's left end goes at the next step, in pixels from the canvas's left edge.
    int x = 0;

    // One step: draws the text at x, moves x two pixels left, and once the text's right end has
    // reached the left edge starts again at the right edge.
    void animate();

    // Where the last step drew the text; none before the first step (the strip is black).
    std::optional<int> drawnAt() const { return drawnAt_; }

    void Event_Open() override;
    void Event_Paint(Graphics &g) override;

protected:
    // The text's width in pixels, in the ticker's font.
    virtual double textWidth(const QString &text);

private:
    static void useTickerFont(Graphics &g);

    std::optional<int> drawnAt_;
    std::shared_ptr<Picture> measure_;
};
