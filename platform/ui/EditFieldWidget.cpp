#include "platform/ui/EditFieldWidget.h"

#include "platform/core/Strings.h"

#include "platform/text/StyleScrap.h"
#include "platform/text/StyledTextData.h"
#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/EditFieldLayout.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/clipboard/DataTypes.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QClipboard>
#include <QDateTime>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

EditFieldWidget::EditFieldWidget(EditField &owner) : owner_(owner)
{
    // QTextEdit finds the caret's rectangle in the paragraph's own QTextLayout, which a paragraph
    // laid out in slices leaves empty: there the field's layout gives it, to scroll the caret into
    // view and to repaint it.
    for (QObject *child : children()) {
        if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0)
            control_ = child;
    }
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        letGoOfHeldCaret();
        steadyCaretInSlices();
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] { letGoOfHeldCaret(); });
    if (!control_)
        return;
    disconnect(control_, SIGNAL(visibilityRequest(QRectF)), this, SLOT(_q_ensureVisible(QRectF)));
    connect(control_, SIGNAL(visibilityRequest(QRectF)), this, SLOT(ensureInView(QRectF)));
    QObject::connect(control_, SIGNAL(updateRequest(QRectF)), this, SLOT(updateInSlices(QRectF)));
}

EditFieldWidget::~EditFieldWidget()
{
    if (flashTime_ >= 0)
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

void EditFieldWidget::ownerGoing()
{
    ownerGone_ = true;
    if (control_) {
        disconnect(control_, SIGNAL(visibilityRequest(QRectF)), this, SLOT(ensureInView(QRectF)));
        disconnect(control_, SIGNAL(updateRequest(QRectF)), this, SLOT(updateInSlices(QRectF)));
    }
    disconnect(this, &QTextEdit::cursorPositionChanged, this, nullptr);
    if (flashTime_ >= 0) {
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
        flashTime_ = -1;
    }
}

bool EditFieldWidget::inSlices(int position) const
{
    return !ownerGone_ && owner_.layout_ && owner_.layout_->inSlices(position);
}

void EditFieldWidget::releaseUnusedSoon()
{
    if (releasePending_ || ownerGone_)
        return;
    releasePending_ = true;
    QTimer::singleShot(0, this, [this] {
        releasePending_ = false;
        if (ownerGone_ || !owner_.layout_)
            return;
        owner_.text_.releaseUnsharedJoined();
        // A selection is kept with the analysis: selecting words or places again (double clicks,
        // finding on) would have QTextEdit make it again each time.
        if (textCursor().hasSelection())
            return;
        owner_.layout_->releaseSlicedAnalysis();
        placedRevision_ = -1; // QTextEdit would analyse the paragraph again to place the caret
    });
}

void EditFieldWidget::byQTextEdit(const std::function<void()> &handle)
{
    const QTextCursor before = textCursor();
    const bool wasInSlices = inSlices(before.position()) || inSlices(before.anchor());
    handle();
    const QTextCursor after = textCursor();
    if (wasInSlices || inSlices(after.position()) || inSlices(after.anchor()))
        releaseUnusedSoon();
}

void EditFieldWidget::steadyCaretInSlices()
{
    const bool steady = hasFocus() && inSlices(caretPosition());
    if (steady && flashTime_ < 0) {
        flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    } else if (!steady && flashTime_ >= 0) {
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
        flashTime_ = -1;
    } else {
        return;
    }
    // QTextEdit repaints its caret at the new flash time, from the paragraph's own layout.
    releaseUnusedSoon();
}

namespace {

// True when the last paragraph of the text (CR paragraphs) is laid out in slices; its length is
// looked for over the text's last million characters at most.
bool lastParagraphInSlices(QStringView text)
{
    const QStringView tail = text.right(EditFieldWidget::kTailRead);
    const qsizetype end = tail.lastIndexOf(QChar(13));
    return EditFieldLayout::slicesParagraphOf(end >= 0 ? tail.size() - end - 1 : tail.size());
}

} // namespace

void EditFieldWidget::letGoOfHeldCaret()
{
    // QTextEdit's caret moved or selected by its own hand (Select All, say), not by a fill: the
    // caret held at the end is no more.
    if (!filling_ && !ownerGone_)
        endHeld_ = false;
}

void EditFieldWidget::aboutToFill(QStringView text)
{
    filling_ = true;
    if (ownerGone_ || flashTime_ >= 0 || !hasFocus() || !lastParagraphInSlices(text))
        return;
    flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

bool EditFieldWidget::mayHoldCaretAtStart(QStringView text) const
{
    // The old text's first paragraph must not be one in slices: the field's layout still has the
    // old text's figures while QTextEdit places its caret in the new one.
    return !ownerGone_ && control_ && !inSlices(0) && lastParagraphInSlices(text);
}

void EditFieldWidget::holdCaretAtStart()
{
    {
        // Inside the fill: nothing is told of this caret, which callers see at the end.
        const QSignalBlocker quiet(this);
        const QSignalBlocker quietControl(control_);
        setTextCursor(QTextCursor(document()));
    }
    endHeld_ = true;
}

int EditFieldWidget::caretPosition() const
{
    return endHeld_ ? document()->characterCount() - 1 : textCursor().position();
}

int EditFieldWidget::caretAnchor() const
{
    return endHeld_ ? document()->characterCount() - 1 : textCursor().anchor();
}

QTextCursor EditFieldWidget::caret()
{
    settleCaret();
    return textCursor();
}

void EditFieldWidget::settleCaret()
{
    if (!endHeld_)
        return;
    const int end = document()->characterCount() - 1;
    owner_.setCaret(end, end); // lets go of the hold
}

QTextCharFormat EditFieldWidget::formatAtEnd() const
{
    const QTextBlock last = document()->lastBlock();
    QTextBlock::iterator it = last.end();
    if (it == last.begin())
        return last.charFormat();
    --it;
    return it.fragment().charFormat();
}

void EditFieldWidget::paintEvent(QPaintEvent *event)
{
    if (endHeld_ && !ownerGone_)
        owner_.layout_->showCaretAt(caretPosition());
    QTextEdit::paintEvent(event);
    if (endHeld_ && !ownerGone_)
        owner_.layout_->showCaretAt(-1);
    // Where the caret may stand drawn, for updateInSlices to draw it away.
    const int position = caretPosition();
    if (inSlices(position)) {
        const QRectF now = owner_.layout_->laidOutCaretRect(position);
        if (caretDrawn_.isNull() || event->rect().contains(shownCaret(caretDrawn_)))
            caretDrawn_ = now;
        else if (!now.isNull())
            caretDrawn_ |= now;
    } else {
        caretDrawn_ = QRectF();
    }
}

QRect EditFieldWidget::shownCaret(const QRectF &caret) const
{
    const int wide = std::max(1, cursorWidth()) + 4;
    return caret.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()).toAlignedRect().adjusted(-wide, 0, wide, 0);
}

void EditFieldWidget::contextMenuEvent(QContextMenuEvent *event)
{
    settleCaret();
    QTextEdit::contextMenuEvent(event);
}

void EditFieldWidget::dropEvent(QDropEvent *event)
{
    settleCaret();
    if (!isReadOnly() && canInsertFromMimeData(event->mimeData()))
        runGuarded([this] { owner_.Event_TextDrop(); });
    QTextEdit::dropEvent(event);
}

void EditFieldWidget::focusInEvent(QFocusEvent *event)
{
    steadyCaretInSlices(); // before QTextEdit starts the blinking
    QTextEdit::focusInEvent(event);
    // QTextEdit repaints the caret and the selection from the paragraph's own layout.
    if (inSlices(textCursor().position()))
        releaseUnusedSoon();
}

void EditFieldWidget::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (inSlices(textCursor().position()))
        releaseUnusedSoon();
    steadyCaretInSlices();
}

void EditFieldWidget::ensureInView(const QRectF &rect)
{
    QRectF shown = rect;
    const int position = caretPosition();
    if (inSlices(position))
        shown = owner_.layout_->caretRect(position).adjusted(-5, 0, 5, 0);
    QMetaObject::invokeMethod(this, "_q_ensureVisible", Qt::DirectConnection, Q_ARG(QRectF, shown));
}

void EditFieldWidget::updateInSlices(const QRectF &)
{
    if (ownerGone_ || !owner_.layout_)
        return;
    const int position = caretPosition();
    const int anchor = caretAnchor();
    const QTextCursor c = textCursor();
    if (!inSlices(position) && !inSlices(anchor) && !inSlices(c.position()) && !inSlices(c.anchor())) {
        if (!caretDrawn_.isNull())
            viewport()->update(shownCaret(caretDrawn_));
        caretDrawn_ = QRectF();
        return;
    }
    // What the layout tells comes in its own right rectangles.
    if (owner_.layout_->drawingAgain())
        return;
    // The caret's and the selection's rectangles that QTextEdit works out come out wrong there. A
    // selection repaints the lines shown, as few as a window holds; a caret its old place and its
    // new one.
    if (position != anchor || c.hasSelection() || !extraSelections().isEmpty()) {
        viewport()->update();
        return;
    }
    // Where the lines are not laid out yet, the caret is not shown.
    const QRectF now = owner_.layout_->laidOutCaretRect(position);
    if (!caretDrawn_.isNull())
        viewport()->update(shownCaret(caretDrawn_));
    if (!now.isNull())
        viewport()->update(shownCaret(now));
    caretDrawn_ = now;
}

QVariant EditFieldWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int position = caretPosition();
    const int anchor = caretAnchor();
    if (!inSlices(position))
        return QTextEdit::inputMethodQuery(query);
    const QTextBlock block = document()->findBlock(position);
    // The text around the caret stands for the paragraph, which can be millions of characters.
    constexpr int kAround = 512;
    const int from = std::max(block.position(), position - kAround);
    auto shown = [&](int at) {
        const QRectF r = owner_.layout_->caretRect(at);
        return r.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()).toRect();
    };
    switch (query) {
    case Qt::ImCursorRectangle:
        return shown(position);
    case Qt::ImAnchorRectangle:
        return shown(anchor);
    case Qt::ImSurroundingText: {
        return owner_.layout_->textBetween(from, std::min(block.position() + block.length() - 1, position + kAround));
    }
    case Qt::ImCursorPosition:
        return position - from;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor - from, 0, 2 * kAround);
    default:
        return QTextEdit::inputMethodQuery(query);
    }
}

bool EditFieldWidget::typeInSlices(QKeyEvent *event)
{
    QTextCursor c = textCursor();
    if (isReadOnly() || !inSlices(c.position()) || !inSlices(c.anchor()))
        return false;
    const QString typed = event->text();
    const bool text = !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    const bool rubOut = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!text && !rubOut)
        return false;
    if (rubOut && !c.hasSelection() && c.position() == 0)
        return true;
    QTextDocument *doc = document();
    // Keys typed one after the other, or rubbed out, are one undo step, as QTextEdit makes them.
    const bool joins = !c.hasSelection() && c.position() == typedAt_ && doc->revision() == typedRevision_ && typedText_ == text;
    if (joins)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    // In an edit block, QTextCursor does not look for the caret's line; the text area's own caret
    // moves on with the text.
    if (text)
        c.insertText(typed);
    else if (c.hasSelection())
        c.removeSelectedText();
    else
        c.deletePreviousChar();
    c.endEditBlock();
    typedAt_ = textCursor().position();
    typedRevision_ = doc->revision();
    typedText_ = text;
    ensureInView(QRectF());
    updateMicroFocus();
    return true;
}

bool EditFieldWidget::moveInSlices(QKeyEvent *event)
{
    QTextCursor c = textCursor();
    if (!inSlices(c.position()))
        return false;
    EditFieldLayout *layout = owner_.layout_;
    const int position = c.position();
    const int end = document()->characterCount() - 1;
    auto is = [&](QKeySequence::StandardKey move, QKeySequence::StandardKey select, bool *keep) {
        if (event->matches(move)) {
            *keep = false;
            return true;
        }
        if (event->matches(select)) {
            *keep = true;
            return true;
        }
        return false;
    };
    auto xNow = [&] { return lineXAt_ == position ? lineX_ : layout->caretRect(position).left(); };
    bool keep = false;
    int to = -1;
    bool vertical = false;
    if (is(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, &keep)) {
        to = !keep && c.hasSelection() ? c.selectionEnd() : layout->step(position, QTextLayout::SkipCharacters, true);
    } else if (is(QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, &keep)) {
        to = !keep && c.hasSelection() ? c.selectionStart() : layout->step(position, QTextLayout::SkipCharacters, false);
    } else if (is(QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, &keep)) {
        to = layout->step(position, QTextLayout::SkipWords, true);
    } else if (is(QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, &keep)) {
        to = layout->step(position, QTextLayout::SkipWords, false);
    } else if (is(QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, &keep)) {
        to = layout->lineStart(layout->lineAt(position));
    } else if (is(QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, &keep)) {
        const int line = layout->lineAt(position);
        const int start = layout->lineStart(line);
        const int next = layout->lineStart(line + 1);
        const QTextBlock block = c.block();
        const int blockEnd = block.position() + block.length() - 1;
        // A line that wraps after a blank ends before it, as in the rest of the text.
        to = next >= blockEnd || next <= start ? blockEnd : (document()->characterAt(next - 1).isSpace() ? next - 1 : next);
    } else if (is(QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, &keep)
               || is(QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, &keep)) {
        const bool down = event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::SelectNextLine);
        const int line = layout->lineAt(position);
        const qreal x = xNow();
        if (!down && line == 0) {
            to = 0;
        } else if (down && layout->lineStart(line + 1) >= end && layout->lineAt(end) == line) {
            to = end;
        } else {
            const int target = down ? line + 1 : line - 1;
            to = layout->hitTest(QPointF(x, layout->lineTop(target) + 0.5), Qt::FuzzyHit);
        }
        vertical = true;
        lineX_ = x;
    } else if (is(QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, &keep)
               || is(QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, &keep)) {
        const bool down = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
        const qreal x = xNow();
        const QRectF caret = layout->caretRect(position);
        const qreal page = viewport()->height();
        to = layout->hitTest(QPointF(x, down ? caret.top() + page : std::max<qreal>(0, caret.top() - page)), Qt::FuzzyHit);
        verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        vertical = true;
        lineX_ = x;
    } else if (event->matches(QKeySequence::Delete) && !c.hasSelection()) {
        if (isReadOnly() || position >= end)
            return true;
        // In an edit block the cursor does not look for its line, and the caret stays before the
        // characters taken out after it.
        c.beginEditBlock();
        c.setPosition(layout->step(position, QTextLayout::SkipCharacters, true), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.endEditBlock();
        ensureInView(QRectF());
        updateMicroFocus();
        return true;
    } else {
        return false;
    }
    to = std::clamp(to, 0, end);
    placeCaret(keep ? c.anchor() : to, to);
    lineXAt_ = vertical ? to : -1;
    return true;
}

int EditFieldWidget::positionAt(const QPoint &point) const
{
    const QPointF inDocument(point.x() + horizontalScrollBar()->value(), point.y() + verticalScrollBar()->value());
    return owner_.layout_->hitTest(inDocument, Qt::FuzzyHit);
}

void EditFieldWidget::selectInSlices(int anchor, int position)
{
    placeCaret(anchor, position);
    lineXAt_ = -1;
}

void EditFieldWidget::placeCaret(int anchor, int position)
{
    const int end = document()->characterCount() - 1;
    anchor = std::clamp(anchor, 0, end);
    position = std::clamp(position, 0, end);
    const bool held = endHeld_;
    endHeld_ = false;
    QTextCursor c = textCursor();
    if ((held || inSlices(position)) && anchor == position && !c.hasSelection() && c.position() == position) {
        // QTextEdit's caret stands there already. In a paragraph laid out in slices, putting it
        // there again would have QTextEdit analyse the whole paragraph to find its line.
        ensureInView(QRectF());
        owner_.selectionMoved();
        viewport()->update();
        return;
    }
    if (anchor == position && moveCaretByEdit(position))
        return;
    // The caret's old place is repainted too.
    const bool wasInSlices = inSlices(c.position()) || inSlices(c.anchor());
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
    if (inSlices(position) || inSlices(anchor))
        placedRevision_ = document()->revision();
    if (wasInSlices || placedRevision_ == document()->revision())
        releaseUnusedSoon();
}

bool EditFieldWidget::moveCaretByEdit(int position)
{
    // The characters between are laid out again, about twenty times the cost of a character of
    // the analysis: farther than a twentieth of the paragraph, or than a few slices, the analysis
    // is the cheaper. (The document keeps what is taken out for its undo, a few kilobytes.)
    constexpr int kNear = 1 << 14;
    QTextDocument *doc = document();
    const QTextCursor caret = textCursor();
    const int from = caret.position();
    if (caret.hasSelection() || position == from || isReadOnly() || doc->revision() == placedRevision_
        || doc->isRedoAvailable() || !inSlices(position))
        return false;
    const QTextBlock block = doc->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    if (doc->findBlock(from) != block || std::max(from, position) >= blockEnd
        || std::abs(position - from) > std::min(kNear, block.length() / 20))
        return false;
    // The characters from the leftmost place to the character after the rightmost, with their
    // formats.
    const int low = std::min(from, position);
    const int high = std::max(from, position) + 1;
    struct Piece {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    if (!owner_.layout_->formatsInSlices(block, low, high, [&](const QTextCharFormat &format, int a, int b) {
            pieces.push_back({a, b, format});
        }))
        return false;
    const QString text = owner_.layout_->textBetween(low, high);
    auto insert = [&](QTextCursor &c, int at, int a, int b) { // the characters from a to b, put at at
        c.setPosition(at);
        for (const Piece &piece : pieces) {
            const int x = std::max(a, piece.from);
            const int y = std::min(b, piece.to);
            if (x < y)
                c.insertText(text.mid(x - low, y - x), piece.format);
        }
    };
    // A cursor at the place of an insertion moves on with it; one before it stays.
    QTextCursor c(doc);
    c.joinPreviousEditBlock();
    if (position > from) {
        c.setPosition(from);
        c.setPosition(position, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        insert(c, from, from, position); // the caret moves on to position
    } else {
        // The caret goes back to position as the characters before it are taken out; they come
        // back after the character that follows them, which then goes back before them.
        c.setPosition(position);
        c.setPosition(from, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        insert(c, position + 1, position, from);
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        insert(c, position + (from - position), from, from + 1);
    }
    c.endEditBlock();
    ensureInView(QRectF());
    updateMicroFocus();
    return true;
}

bool EditFieldWidget::takePress(QMouseEvent *event, int clicks)
{
    if (event->button() != Qt::LeftButton || !(textInteractionFlags() & Qt::TextSelectableByMouse))
        return false;
    const QTextCursor c = textCursor();
    const int at = positionAt(event->position().toPoint());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A press in the selection may begin a drag of the selected text, which QTextEdit does: it is
    // held until the pointer moves as far as a drag goes.
    if (!inSlices(at) && clicks == 1 && !extend && c.hasSelection() && at >= c.selectionStart() && at < c.selectionEnd()) {
        pressInSelection_ = true;
        heldPressPoint_ = event->position();
        heldPressGlobal_ = event->globalPosition();
        heldPressModifiers_ = event->modifiers();
        dragging_ = false;
        event->accept();
        return true;
    }
    EditFieldLayout *layout = owner_.layout_;
    dragging_ = true;
    dragWordEnd_ = -1;
    if (clicks == 3) {
        // The paragraph, its end included as far as the text goes.
        const QTextBlock block = document()->findBlock(at);
        dragAnchor_ = block.position();
        selectInSlices(dragAnchor_, std::min(document()->characterCount() - 1, block.position() + block.length()));
        dragging_ = false;
    } else if (clicks == 2) {
        const auto [start, end] = layout->wordAt(at);
        dragAnchor_ = start;
        dragWordEnd_ = end;
        selectInSlices(start, end);
    } else if (extend) {
        dragAnchor_ = c.anchor();
        selectInSlices(dragAnchor_, at);
    } else {
        dragAnchor_ = at;
        selectInSlices(at, at);
    }
    event->accept();
    return true;
}

void EditFieldWidget::mousePressEvent(QMouseEvent *event)
{
    const bool triple = doubleClickAt_ >= 0
        && QDateTime::currentMSecsSinceEpoch() - doubleClickAt_ < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (event->position().toPoint() - doubleClickPoint_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
    doubleClickAt_ = -1;
    pressInSelection_ = false;
    // A press places the caret anew; with Shift it extends the selection from where it stands.
    if (event->modifiers() & Qt::ShiftModifier)
        settleCaret();
    endHeld_ = false;
    if (!takePress(event, triple ? 3 : 1))
        byQTextEdit([&] { QTextEdit::mousePressEvent(event); });
}

void EditFieldWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    endHeld_ = false;
    if (!takePress(event, 2)) {
        byQTextEdit([&] { QTextEdit::mouseDoubleClickEvent(event); });
        return;
    }
    doubleClickAt_ = QDateTime::currentMSecsSinceEpoch();
    doubleClickPoint_ = event->position().toPoint();
}

void EditFieldWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (pressInSelection_) {
        if (!(event->buttons() & Qt::LeftButton)) {
            pressInSelection_ = false;
        } else if ((event->position() - heldPressPoint_).manhattanLength()
                   < QGuiApplication::styleHints()->startDragDistance()) {
            event->accept();
            return;
        } else {
            // A drag of the selected text: QTextEdit takes the press where it was, then this move.
            pressInSelection_ = false;
            QMouseEvent press(QEvent::MouseButtonPress, heldPressPoint_, heldPressGlobal_, Qt::LeftButton,
                              Qt::LeftButton, heldPressModifiers_);
            byQTextEdit([&] { QTextEdit::mousePressEvent(&press); });
            byQTextEdit([&] { QTextEdit::mouseMoveEvent(event); });
            return;
        }
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        dragging_ = false;
        if (event->buttons() == Qt::NoButton)
            QTextEdit::mouseMoveEvent(event);
        else
            byQTextEdit([&] { QTextEdit::mouseMoveEvent(event); });
        return;
    }
    int at = positionAt(event->position().toPoint());
    int anchor = dragAnchor_;
    if (dragWordEnd_ >= 0) {
        // By words: the pressed word stays selected, and the word the pointer is over joins it.
        const auto [start, end] = owner_.layout_->wordAt(at);
        if (at < dragAnchor_) {
            anchor = dragWordEnd_;
            at = start;
        } else {
            at = std::max(end, dragWordEnd_);
        }
    }
    selectInSlices(anchor, at);
    event->accept();
}

void EditFieldWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (pressInSelection_) {
        // Released without a drag: the caret goes where the button was let go, the selection gone.
        pressInSelection_ = false;
        const int at = positionAt(event->position().toPoint());
        selectInSlices(at, at);
        event->accept();
        return;
    }
    if (!dragging_) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && textCursor().hasSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    event->accept();
}

bool EditFieldWidget::event(QEvent *event)
{
    // The desktop's palette changed: a field that follows it takes its colours again.
    if (event->type() == QEvent::PaletteChange && !applyingColours_)
        applyColours();
    // QTextEdit claims Ctrl+C, Ctrl+V, Ctrl+Z and the like before the menus see them. Declining
    // lets a menu item with that shortcut run; when none has it, the key still arrives here.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            event->ignore();
            return false;
        }
    }
    return QTextEdit::event(event);
}

int EditFieldWidget::room() const
{
    if (owner_.limitText_ <= 0)
        return -1;
    int remaining = owner_.limitText_ - (int(owner_.text_.size()) - std::abs(caretPosition() - caretAnchor()));
    return remaining < 0 ? 0 : remaining;
}

void EditFieldWidget::keyPressEvent(QKeyEvent *event)
{
    settleCaret();
    const int key = event->key();
    if (!owner_.multiLine_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->ignore(); // the window's default button takes it
        return;
    }
    // A field that types tabs still gives the keyboard back with Shift+Tab, the way the keyboard
    // alone leaves it.
    if (key == Qt::Key_Backtab && owner_.acceptTabs_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::focusNextPrevChild(false); // the text edit's own declines while it types tabs
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        int space = room();
        if (space >= 0 && space < int(typed.size())) {
            Beep();
            return;
        }
    }
    if (typeInSlices(event) || moveInSlices(event))
        return;
    byQTextEdit([&] { QTextEdit::keyPressEvent(event); });
}

void EditFieldWidget::inputMethodEvent(QInputMethodEvent *event)
{
    settleCaret();
    // Composed characters arrive here rather than as key presses.
    const QString given = event->commitString();
    QString commit = given;
    if (!owner_.multiLine_) {
        commit.replace(QLatin1Char('\r'), QLatin1Char(' '));
        commit.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    int space = room();
    if (space >= 0 && !commit.isEmpty()) {
        space += std::max(0, event->replacementLength());
        if (space < int(commit.size())) {
            commit.truncate(space);
            Beep();
        }
    }
    if (commit == given) {
        byQTextEdit([&] { QTextEdit::inputMethodEvent(event); });
        return;
    }
    QInputMethodEvent adjusted(event->preeditString(), event->attributes());
    adjusted.setCommitString(commit, event->replacementStart(), event->replacementLength());
    byQTextEdit([&] { QTextEdit::inputMethodEvent(&adjusted); });
    event->setAccepted(adjusted.isAccepted());
}

void EditFieldWidget::showEvent(QShowEvent *event)
{
    // QTextEdit's first show scrolls to its caret, which it finds in the paragraph's own layout:
    // in a paragraph laid out in slices, the field's layout gives it. Shown again, QTextEdit
    // leaves the view where it was, and so does the field: scrolling to a caret that a fill left at
    // the end of a paragraph in slices would lay the whole paragraph out.
    if (!owner_.shownOnce_ && inSlices(caretPosition()))
        ensureInView(QRectF());
    else
        QTextEdit::showEvent(event);
    owner_.shownOnce_ = true;
    if (owner_.scrollLineAtShow_ >= 0) {
        const int line = owner_.scrollLineAtShow_;
        owner_.scrollLineAtShow_ = -1;
        owner_.setScrollPosition(line);
    }
}

QMimeData *EditFieldWidget::createMimeDataFromSelection() const
{
    auto *mime = new QMimeData;
    // Other programs get the desktop's line ends; the styled forms keep the field's own.
    mime->setText(ReplaceAllExact(owner_.SelText(), TextLineEnd, EndOfLine));
    if (owner_.styled_) {
        const ::StyledText selected = owner_.SelStyledText();
        DataTypes::put(*mime, QStringLiteral("styl"), StyleScrap::write(selected));
        // Every font and run, for this program's own fields; 'styl' serves the others.
        DataTypes::put(*mime, Clipboard::kStyledTextType, StyledTextData::write(selected));
    }
    return mime;
}

bool EditFieldWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || (owner_.styled_ && QTextEdit::canInsertFromMimeData(source));
}

void EditFieldWidget::insertFromMimeData(const QMimeData *source)
{
    settleCaret();
    // QTextEdit's own version refuses a read-only field; paste() calls this override without asking.
    if (isReadOnly())
        return;
    const int space = room();
    const bool rich = owner_.styled_ && owner_.multiLine_ && space < 0;
    const QString sourceText = source->hasText() ? source->text() : QString();
    ::StyledText own;
    if (rich && source->hasText() && DataTypes::has(*source, Clipboard::kStyledTextType)
        && StyledTextData::read(DataTypes::get(*source, Clipboard::kStyledTextType), &own)
        && Clipboard::sameText(own, sourceText)) {
        owner_.InsertStyledText(own);
        return;
    }
    if (rich && source->hasText() && DataTypes::has(*source, QStringLiteral("styl"))) {
        // The runs count characters: each LF reads as the paragraph end it stands for.
        QString runsText = sourceText;
        runsText.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        owner_.InsertStyledText(StyleScrap::read(runsText, DataTypes::get(*source, QStringLiteral("styl"))));
        return;
    }
    if (rich && !source->hasText() && source->hasHtml()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (!owner_.multiLine_)
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (space >= 0 && space < int(text.size())) {
        text.truncate(space);
        Beep();
    }
    // Text from elsewhere takes the look it is pasted into, not its style.
    owner_.replaceSelection(text, false);
}

void EditFieldWidget::applyColours()
{
    applyingColours_ = true;
    QPalette shown = palette();
    // A white page with black text follows a dark palette of the desktop: the page in its base
    // colour, the text stored black drawn in its text colour (the text keeps its colours).
    const QPalette desktop = QGuiApplication::palette();
    const bool dark = desktop.color(QPalette::Active, QPalette::Base).lightness() < 128;
    const bool page = owner_.backColor_ == Color(255, 255, 255) && owner_.textColor_ == Color(0, 0, 0);
    const QColor text(owner_.textColor_.Red, owner_.textColor_.Green, owner_.textColor_.Blue);
    if (dark && page) {
        shown.setColor(QPalette::Text, desktop.color(QPalette::Active, QPalette::Text));
        shown.setColor(QPalette::Base, desktop.color(QPalette::Active, QPalette::Base));
        owner_.layout_->setShownColour(text, desktop.color(QPalette::Active, QPalette::Text));
    } else {
        shown.setColor(QPalette::Text, text);
        shown.setColor(QPalette::Base, QColor(owner_.backColor_.Red, owner_.backColor_.Green, owner_.backColor_.Blue));
        owner_.layout_->setShownColour(QColor(), QColor());
    }
    if (shown != palette())
        setPalette(shown);
    applyingColours_ = false;
}
