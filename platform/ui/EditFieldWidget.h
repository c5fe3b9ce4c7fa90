#pragma once

#include <QTextEdit>

#include <functional>

class EditField;

// The QTextEdit under an EditField: it applies the field's single-line, tab and length rules to
// what the user types (keys and input methods) or pastes and leaves Command shortcuts to the menus. Copied text travels as
// the Clipboard has it: the text as it stands (CR paragraphs) with its runs as 'styl'.
class EditFieldWidget : public QTextEdit {
    Q_OBJECT
public:
    explicit EditFieldWidget(EditField &owner);

    // The field's text and page colours, or the desktop's where the field shows a white page with
    // black text and the desktop's palette is dark (EditFieldLayout::setShownColour).
    void applyColours();
    ~EditFieldWidget() override;

    // Puts the caret (no selection) at position, or selects from anchor to position. In a
    // paragraph laid out in slices that was edited since the caret was last put there, QTextEdit
    // would analyse the paragraph's whole text again to place it (its own QTextLayout is asked
    // for the caret's line); a caret near the old one is moved there by taking the characters
    // between out and putting them back, an edit that changes no character and no style.
    void placeCaret(int anchor, int position);
    // --- The caret after a fill. A whole text put in whose last paragraph is laid out in slices
    // would leave QTextEdit's caret at its end, and placing it anywhere else (as showing a text
    // does, at its start) would have QTextEdit analyse that whole paragraph. Such a fill leaves
    // QTextEdit's caret at the start instead (holdCaretAtStart, called while the text holds one
    // character) and the field's caret stands at the end: it is read and drawn there, and put
    // there when something needs it as QTextEdit's, unless it is placed anew first.
    // The characters at the end of a fill's text that these read to find its last paragraph.
    static constexpr qsizetype kTailRead = 1 << 20;
    // True when the fill's text (CR paragraphs) may be put in so.
    bool mayHoldCaretAtStart(QStringView text) const;
    void holdCaretAtStart();
    bool holdsCaretAtEnd() const { return endHeld_; }
    // A new selection replaces the held caret.
    void forgetHeldCaret() { endHeld_ = false; }
    // The field's caret and selection as callers see them.
    int caretPosition() const;
    int caretAnchor() const;
    // The field's caret as QTextEdit's cursor, put at the end first when held there.
    QTextCursor caret();
    void settleCaret();
    // The format typing at the end of the text takes.
    QTextCharFormat formatAtEnd() const;

    // A whole text is put in (CR paragraphs), the caret going on to its end: when its last
    // paragraph will be laid out in slices, the caret is held still there now (see
    // steadyCaretInSlices), while QTextEdit's repaint of it at the new flash time still costs
    // nothing; after it, that repaint would analyse the whole paragraph.
    void aboutToFill(QStringView text);
    // A whole text was put in (see releaseUnusedSoon).
    void filled()
    {
        filling_ = false;
        releaseUnusedSoon();
    }

    // The owner's destructor runs: gives the flash time back now, while the owner is whole, and
    // lets nothing reach the owner afterwards (the repaint that giving it back causes included).
    void ownerGoing();

private slots:
    // In place of QTextEdit's own: the caret's rectangle as the field's layout gives it.
    void ensureInView(const QRectF &rect);
    void updateInSlices(const QRectF &rect);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many characters may still be added in place of the selection; -1 when there is no limit.
    int room() const;
    // True when the paragraph holding position is laid out in slices (its own QTextLayout empty).
    bool inSlices(int position) const;
    // The caret keys in a paragraph laid out in slices, whose own QTextLayout is empty: true when
    // the key was one of them.
    bool moveInSlices(QKeyEvent *event);
    // Typing and rubbing out there, past QTextEdit: its own way asks the paragraph's QTextLayout
    // for the caret's line, which lays the whole paragraph's text out again after every edit.
    bool typeInSlices(QKeyEvent *event);
    // The caret does not blink while it is in a paragraph laid out in slices: each blink would have
    // QTextEdit lay the whole paragraph's text out again after an edit. Only the focused field
    // shows a caret, so the application's flash time is set to none while this one has the focus
    // there, and given back after.
    void steadyCaretInSlices();
    // Clicks, double and triple clicks and drags place the caret or the selection from the field's
    // layout, past QTextEdit: its own way finds words and places over the paragraph's own
    // QTextLayout, which analyses the whole paragraph's text (a paragraph laid out in slices is
    // long), and looks for a list marker in every paragraph from the first at each press (the
    // field has none). A press in the selection, which may begin a drag of the text, is left to
    // QTextEdit. True when the event was taken.
    bool takePress(QMouseEvent *event, int clicks);
    // The position under a point of the viewport.
    int positionAt(const QPoint &point) const;
    // Selects from anchor to position, the caret at position, kept in view.
    void selectInSlices(int anchor, int position);
    // The edit that moves a caret without a selection to position (see placeCaret); false when it
    // does not apply.
    bool moveCaretByEdit(int position);
    // Lets go, once the event loop is free, of what the field holds for nothing and the next key
    // would pay for letting go (tens of milliseconds at tens of millions of characters): the
    // analysis of the whole paragraph QTextEdit makes when it places the caret or takes the
    // focus in a paragraph laid out in slices (six bytes a character) unless a selection stands,
    // and the whole text a fill left joined that no caller holds.
    void releaseUnusedSoon();
    // QTextEdit's own handling of an event, the analysis it made there let go afterwards.
    void byQTextEdit(const std::function<void()> &handle);
    // The caret drawn in a paragraph in slices, in document coordinates (null when none), and as
    // the viewport shows it, a little wider.
    QRectF caretDrawn_;
    QRect shownCaret(const QRectF &caret) const;
    bool releasePending_ = false;
    bool endHeld_ = false;
    bool filling_ = false; // between aboutToFill and filled
    void letGoOfHeldCaret();
    // The document's revision when QTextEdit last placed the caret in a paragraph in slices: while
    // it stands, QTextEdit has the paragraph's analysis and places the caret at once.
    int placedRevision_ = -1;
    // A drag from a press taken there: the selection's fixed end, and with words, the word pressed.
    bool dragging_ = false;
    int dragAnchor_ = 0;
    int dragWordEnd_ = -1; // the pressed word's end when words are selected; -1 for characters
    // A press in the selection, held back: released before the pointer moves as far as a drag
    // goes, it places the caret as any click does; moved that far, it is handed to QTextEdit to
    // drag the selected text (Qt's press looks through every paragraph for a list marker, which
    // only a drag should pay for).
    bool pressInSelection_ = false;
    QPointF heldPressPoint_;
    QPointF heldPressGlobal_;
    Qt::KeyboardModifiers heldPressModifiers_;
    // The time and place of the last double click, for a triple click.
    qint64 doubleClickAt_ = -1;
    QPoint doubleClickPoint_;
    int flashTime_ = -1; // the flash time given back; -1 while the caret blinks
    QObject *control_ = nullptr; // QTextEdit's text control, whose requests come to the slots above
    bool ownerGone_ = false;

    // The caret's place across an up or down move (document coordinates), and where it was taken.
    qreal lineX_ = 0;
    int lineXAt_ = -1;
    // Where the last key typed there left the caret, and the document's revision then: the next
    // key joins its undo step.
    int typedAt_ = -1;
    int typedRevision_ = -1;
    bool typedText_ = false;

    EditField &owner_;
    bool applyingColours_ = false;
};
