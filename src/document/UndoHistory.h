#pragma once

#include "src/document/TextChanges.h"
#include "src/document/records/TextClass.h"
#include "src/document/records/styleClass.h"

#include "platform/text/StyledText.h"
#include "platform/ui/Window.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class docWindow;

// One step of the history: what one command, paste or run of typing changed in the document.
struct UndoStep {
    QString name;

    // A step over the shown section's text only: its row and the changes of its text.
    bool textOnly = false;
    int row = -1;
    TextChanges text;

    // A step over the document: the sections from `first` (1-based) on that it changed. When the
    // number of sections stayed, `order` gives for each after record the before record it came
    // from (empty: the same) and `edits` the records whose name, mark or text changed, a text by
    // the changes of its runs (a record without runs read as its plain text in one run); otherwise
    // `removed` became `inserted` whole.
    struct RecordEdit {
        int index = 0; // 1-based, in the sections after the step
        QString nameBefore, nameAfter;
        Color colorBefore, colorAfter;
        TextChanges changes;
        bool plainBefore = false, plainAfter = false; // the record without runs on that side
    };
    int first = 0;
    std::vector<int> order;
    std::vector<RecordEdit> edits;
    bool replacesRecords = false;
    QList<TextClass> removed, inserted;
    std::optional<QList<styleClass>> stylesBefore, stylesAfter;
    QString defaultBefore, defaultAfter;

    // The shown row and selection on either side.
    int rowBefore = -1, rowAfter = -1;
    int selStartBefore = 0, selLengthBefore = 0, selStartAfter = 0, selLengthAfter = 0;

    qint64 bytes = 0;

    bool empty() const;
};

// The undo history of one document: the steps taken, newest last, and those undone, which a new
// change drops. Every change of the document's text, styles and sections lands in a step: a
// command opens one with begin() (or a Step scope around everything it does), and whatever
// changed since the last step is found by comparing the document with the state kept after that
// step, so nothing changed between two steps is ever lost to the history. Showing another
// section, saving, finding and printing keep the history; closing the document ends it.
//
// The history keeps at least kMinSteps steps and at most kMaxBytes bytes of them (the newest step
// is kept whatever its size), the oldest going first.
class UndoHistory {
public:
    static constexpr int kMinSteps = 200;
    static constexpr int kMaxSteps = 1000;
    static constexpr qint64 kMaxBytes = qint64(64) << 20;

    // Ends the step in progress and starts one of that name over the shown section's text (a run
    // of typing, an edit of the text area). Nothing while a Step scope is open.
    void begin(docWindow &doc, const QString &name);
    // Ends the step in progress: what changed since the last step becomes one step.
    void checkpoint(docWindow &doc);
    // The document as it stands is the start of the next step, with no step for what changed
    // (a section just loaded into the text area).
    void rebase(docWindow &doc);

    // One command that may change everything: the sections, the styles, the shown row. Opened, it
    // ends the step before it; closed (the outermost one), all it changed is one step of its name.
    class Step {
    public:
        Step(docWindow &doc, const QString &name);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        WindowRef<docWindow> doc_;
    };

    bool canUndo() const;
    // Nothing can be redone once the document changed after the last Undo.
    bool canRedo() const { return !redo_.empty() && !pending_; }
    // The name of the step Undo or Redo takes; empty when none.
    QString undoName() const;
    QString redoName() const;
    // False when there was nothing to take back or do again.
    bool undo(docWindow &doc);
    bool redo(docWindow &doc);

    // The document as it stands is the one on the disk.
    void markSaved(docWindow &doc);
    // Forgets every step: the document as it stands is where the history starts, as on the disk.
    void clear(docWindow &doc);

    int undoCount() const { return int(undo_.size()); }
    int redoCount() const { return int(redo_.size()); }
    qint64 bytes() const { return bytes_; }
    // The bytes the last step taken holds; 0 when there is none.
    qint64 lastStepBytes() const { return undo_.empty() ? 0 : undo_.back().bytes; }
    bool applying() const { return applying_; }
    // Set by textHasChanged: something may have changed since the last step.
    void noteChange() { pending_ = true; }

    // What a subsystem above the document does once a step changed the sections or styles (the
    // bookmark list, the style palette).
    static std::function<void(docWindow &)> &afterDocumentChange();

private:
    struct Base {
        bool valid = false;
        int row = -1;
        StyledText text; // the text area's runs
        int selStart = 0, selLength = 0;
        QList<TextClass> records; // the shown row's record as last stored
        QList<styleClass> styles;
        QString defaultStyle;
    };
    void take(docWindow &doc, bool withRecords);
    // A step made marks the document changed when markChanged (a command's step, just made).
    void checkpoint(docWindow &doc, bool full, bool markChanged = false);
    // Since the last step only the shown section's text changed (no other section, name or style).
    bool onlyShownTextChanged(const docWindow &doc) const;
    UndoStep textStep(docWindow &doc) const;
    UndoStep documentStep(docWindow &doc) const;
    void push(UndoStep step);
    void bound();
    void applyText(docWindow &doc, const UndoStep &step, bool forward);
    void applyDocument(docWindow &doc, const UndoStep &step, bool forward);
    void settle(docWindow &doc);

    Base base_;
    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    qint64 bytes_ = 0;
    QString name_;        // the name of the step in progress
    int depth_ = 0;       // Step scopes open
    bool applying_ = false;
    bool pending_ = false;
    // The number of steps behind the state on the disk; -1 when no state of the history is.
    int saved_ = 0;
};
