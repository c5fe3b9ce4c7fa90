#include "platform/ui/EditFieldWidget.h"

#include "platform/text/StyleScrap.h"
#include "platform/text/StyledTextData.h"
#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/clipboard/DataTypes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

EditFieldWidget::EditFieldWidget(EditField &owner) : owner_(owner) {}

bool EditFieldWidget::event(QEvent *event)
{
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
    const QTextCursor c = textCursor();
    int remaining = owner_.limitText_ - (int(owner_.text_.size()) - (c.selectionEnd() - c.selectionStart()));
    return remaining < 0 ? 0 : remaining;
}

void EditFieldWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (!owner_.multiLine_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->ignore(); // the window's default button takes it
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
    QTextEdit::keyPressEvent(event);
}

void EditFieldWidget::inputMethodEvent(QInputMethodEvent *event)
{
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
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent adjusted(event->preeditString(), event->attributes());
    adjusted.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&adjusted);
    event->setAccepted(adjusted.isAccepted());
}

void EditFieldWidget::showEvent(QShowEvent *event)
{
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
    mime->setText(owner_.SelText());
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
    // QTextEdit's own version refuses a read-only field; paste() calls this override without asking.
    if (isReadOnly())
        return;
    const int space = room();
    const bool rich = owner_.styled_ && owner_.multiLine_ && space < 0;
    ::StyledText own;
    if (rich && source->hasText() && DataTypes::has(*source, Clipboard::kStyledTextType)
        && StyledTextData::read(DataTypes::get(*source, Clipboard::kStyledTextType), &own)
        && own.Text() == source->text()) {
        owner_.InsertStyledText(own);
        return;
    }
    if (rich && source->hasText() && DataTypes::has(*source, QStringLiteral("styl"))) {
        owner_.InsertStyledText(StyleScrap::read(source->text(), DataTypes::get(*source, QStringLiteral("styl"))));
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
    owner_.setSelText(text);
}
