#pragma once

#include "src/code_editor_engine/messages/MessageReceiver.h"
#include "src/code_editor_engine/text/ChangedLines.h"
#include "src/code_editor_engine/text/TextLine.h"

#include "platform/core/WeakRef.h"
#include "platform/ui/TimeSlicedJob.h"

#include <algorithm>
#include <memory>

class GapBuffer;
class Graphics;
class HighlightContext;
class HighlightDefinition;
class LineManager;

// What the background highlighter needs of the field that owns it.
class HighlighterOwner : public virtual WeakReferable {
public:
    virtual ~HighlighterOwner() = default;
    // Read once at the start of each run.
    virtual bool EnableLineFoldings() const = 0;
    // Marks a line for repainting (a negative index: the whole field).
    virtual void InvalidateLine(int index) = 0;
    // The graphics the owner measures its text in, set to its text font, and whether it shows
    // invisible characters; nullptr when it measures nothing. The new words of a long line get
    // their widths in it before they are put in.
    virtual Graphics *measuringGraphics(bool &showInvisible)
    {
        showInvisible = false;
        return nullptr;
    }
};

// The background highlighter of one field: a time-sliced job on the user-interface thread that
// takes the field's waiting line indexes (lowest first) and highlights each line from the end
// context of the line before it, one line per step; a line longer than kStretch a stretch per
// step, the line keeping its words until the last (an edit of that line meanwhile sends it back
// to the set, to be begun afresh). After a line it carries its end context on:
// the next line is highlighted again unless it was last highlighted from that same context (its
// StartContext), and so on until a line needs nothing. With folding on it repairs the folding of
// block lines it highlights.
//
// Messages (MessageKinds.h): LineHighlighted (sent) for every line it highlights; one
// HighlightingDone (queued) when a run empties the set. A run without an owner ends at once and
// says nothing; a run without a definition empties the set and says nothing.
//
// The field: constructs it (which starts a run), calls Run after every change it reports to the
// line table, Kill before it hands over another definition and when it closes, and passes the
// line table's LinesReplaced on to linesReplaced (after it adjusted its set) and the lines it adds
// to the set on to linesChanged.
class LineHighlighter : public TimeSlicedJob, public MessageSender {
public:
    LineHighlighter(HighlighterOwner *owner, std::shared_ptr<HighlightDefinition> definition,
                    ChangedLines &changedLines, GapBuffer &buffer, LineManager &lines);

    QString messageTypeName() const override { return QStringLiteral("LineHighlighter"); }

    HighlighterOwner *owner() const { return Reference.Value(); }
    std::shared_ptr<HighlightDefinition> definition;

    // Lines first .. first+oldCount-1 were replaced by newCount lines: a context being carried is
    // handed back to the set at the line where it stood.
    void linesReplaced(int first, int oldCount, int newCount);
    // Lines first .. first+count-1 changed (and wait in the set): a line among them that is being
    // highlighted is begun again when its turn comes.
    void linesChanged(int first, int count);

    // The characters of a long line highlighted in one step: kStretch unless set.
    static constexpr int kStretch = 1 << 13;
    void setStretch(int characters) { stretch = std::max(1, characters); }
    // The index of the line being highlighted a stretch at a time; -1 when there is none.
    int lineInProgress() const { return progress ? progressIndex : -1; }

protected:
    bool Step() override;

private:
    void LineHighlighted(int index);
    void HighlightingDone();
    void repairFolding(int index, TextLine &line);
    // Begins highlighting the line at index from context and goes on by a stretch; a carried
    // line continues a carry (it leaves the set when done), any other was taken from the set.
    void beginLine(int index, const std::shared_ptr<TextLine> &line, const std::shared_ptr<HighlightContext> &context,
                   bool carried);
    // A stretch more of the line in progress, and what follows once it is done.
    void continueLine();
    void dropProgress();

    GapBuffer &buffer;
    LineManager &lines;
    ChangedLines &changedLines;
    WeakRef<HighlighterOwner> Reference;
    int run = 0; // the run whose start was seen
    bool foldingOn = false;
    int carryIndex = -1; // the next line a context is carried to; -1 when not carrying
    std::shared_ptr<HighlightContext> carryContext;
    std::shared_ptr<TextLine> carryFrom; // the line the carried context came out of
    std::unique_ptr<LineHighlightProgress> progress; // of the line at progressIndex
    std::shared_ptr<TextLine> progressLine;
    int progressIndex = -1;
    bool progressCarried = false;
    int stretch = kStretch;
    static constexpr size_t kWordsReleased = 1 << 13; // let go of per step
    static constexpr size_t kWordsKeptToRelease = 1 << 10; // fewer go at once
    // Words of a long line no longer needed (those it had before it was highlighted, those of a
    // highlighting given up), let go of a part per step.
    std::vector<std::vector<TextSegment>> toRelease;
    void release(std::vector<TextSegment> words);
    // The text and word storage of the last long line highlighted, for the next: a line
    // highlighted again after each key takes no new room. Kept while that line is there and at
    // least half as long, let go of once all lines are highlighted otherwise.
    std::u32string spareText;
    std::vector<TextSegment> spareWords;
    std::weak_ptr<TextLine> spareLine;
    int spareLength = 0;
    void keepSpare(std::u32string text, const std::shared_ptr<TextLine> &line);
    void keepSpare(std::vector<TextSegment> words);
    void dropSpare();
};
