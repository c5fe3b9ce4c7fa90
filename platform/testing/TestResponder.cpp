/*
 * Keeps a queue of scripted answers and feeds them to the modals that reach ModalHook, so a test
 * can run code that would otherwise wait for a user. The queueing methods only append to answers_;
 * nothing is checked until a modal arrives and one of the two hook handlers passes it to the
 * responder current() points at. answerRequest fills in the request's fields, while answerWindow
 * drives a real Window through its controls and then closes it. Both log the modal in shown_ first
 * and take one answer from the front. Mismatches go through fail, which marks the test failed but
 * lets it run on.
 */
#include "platform/testing/TestResponder.h"

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Returns a reference to the pointer itself, so the constructor, destructor and RealModals can
// assign through it. Together with each responder's previous_ it forms a linked stack; null means
// that no responder is answering.
TestResponder *&current()
{
    static TestResponder *top = nullptr;
    return top;
}

QString kindName(ModalRequest::Kind kind)
{
    switch (kind) {
    case ModalRequest::Kind::MessageBox:
        return QStringLiteral("message box");
    case ModalRequest::Kind::MessageDialog:
        return QStringLiteral("message dialog");
    case ModalRequest::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case ModalRequest::Kind::SaveFile:
        return QStringLiteral("save dialog");
    case ModalRequest::Kind::SelectFolder:
        return QStringLiteral("folder dialog");
    case ModalRequest::Kind::SelectColor:
        return QStringLiteral("colour picker");
    case ModalRequest::Kind::ContextualMenu:
        return QStringLiteral("contextual menu");
    case ModalRequest::Kind::PageSetup:
        return QStringLiteral("page set-up dialog");
    case ModalRequest::Kind::Printer:
        return QStringLiteral("printer dialog");
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler's switch warning can point out a newly added kind that has no name here.
    return QStringLiteral("modal");
}

// Builds the wording used in failure texts and leaves out empty parts. A message box with message
// "Disk full", explanation "Free some space" and one button gives: message box "Disk full" (Free
// some space) [OK].
QString describe(const TestResponder::Shown &s)
{
    if (s.isWindow)
        return QStringLiteral("modal window \"%1\"").arg(s.title);
    QString text = kindName(s.kind);
    if (!s.message.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(s.message);
    if (!s.explanation.isEmpty())
        text += QStringLiteral(" (%1)").arg(s.explanation);
    if (!s.prompt.isEmpty())
        text += QStringLiteral(" prompt \"%1\"").arg(s.prompt);
    if (!s.buttons.isEmpty())
        text += QStringLiteral(" [%1]").arg(s.buttons.join(QStringLiteral(", ")));
    return text;
}

// ADD_FAILURE is non-fatal and does not return from the caller, so code after a call to this must
// still leave the modal with a usable answer.
void fail(const QString &text)
{
    ADD_FAILURE() << text.toStdString();
}

// The row of that title at any depth below menu; separators and sub-menu headers are no rows.
std::shared_ptr<MenuItem> rowNamed(const MenuItem &menu, const QString &title)
{
    // Depth first in menu order, so with duplicate titles the first one met wins. An item with
    // children is only searched, never matched itself, and a sub-menu without a match lets the
    // loop go on to the next sibling.
    for (const auto &child : menu.children()) {
        if (child->Count() > 0) {
            if (auto found = rowNamed(*child, title))
                return found;
        } else if (!child->isSeparator() && child->displayText() == title) {
            return child;
        }
    }
    return nullptr;
}

// Turns a Qt button text into the caption a user sees: a single & marks the shortcut letter and &&
// stands for a real ampersand. The pairs are parked as \x01 first, because removing every & at
// once would lose them too: "Save && E&xit" becomes "Save & Exit".
QString plainCaption(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

void closeIfOpen(Window &window)
{
    if (!window.isClosed())
        window.Close();
}

} // namespace

// Links itself in front of the responder now on top. Installing again for a nested responder is
// harmless, since the handlers hold no pointer to any one responder.
TestResponder::TestResponder()
{
    previous_ = current();
    current() = this;
    install();
}

// Restores the responder below, which is right only if responders go in the reverse order of their
// creation, as stack objects do. The hooks are removed only when the last of the chain goes,
// because an older responder still needs them.
TestResponder::~TestResponder()
{
    if (!answers_.isEmpty())
        fail(QStringLiteral("%1 queued modal answer(s) were never used").arg(answers_.size()));
    current() = previous_;
    if (!previous_) {
        ModalHook::setRequestHandler(nullptr);
        ModalHook::setWindowHandler(nullptr);
    }
}

// Saves the top before the body clears it. The handlers stay installed, but with current() null
// they return false, and the modal then runs for real.
TestResponder::RealModals::RealModals() : saved_(current())
{
    current() = nullptr;
}

TestResponder::RealModals::~RealModals()
{
    current() = saved_;
}

// The lambdas capture nothing and look up current() at each modal, so pushing, popping or
// suspending a responder takes effect without touching the hooks.
void TestResponder::install()
{
    ModalHook::setRequestHandler([](ModalRequest &request) {
        TestResponder *r = current();
        return r ? r->answerRequest(request) : false;
    });
    ModalHook::setWindowHandler([](Window &window) {
        TestResponder *r = current();
        return r ? r->answerWindow(window) : false;
    });
}

// The braces here and in the methods below fill Answer by position: kind, text, field, value,
// colour, request, window. A field added among these shifts every such list; the page range and
// copy count come after them and keep their defaults.
TestResponder &TestResponder::press(const QString &caption)
{
    answers_.append({AnswerKind::Press, caption, {}, {}, {}, {}, {}});
    return *this;
}

TestResponder &TestResponder::choosePath(const QString &path)
{
    answers_.append({AnswerKind::Path, path, {}, {}, {}, {}, {}});
    return *this;
}

TestResponder &TestResponder::chooseColor(Color colour)
{
    answers_.append({AnswerKind::Colour, {}, {}, {}, colour, {}, {}});
    return *this;
}

TestResponder &TestResponder::cancel()
{
    answers_.append({AnswerKind::Cancel, {}, {}, {}, {}, {}, {}});
    return *this;
}

TestResponder &TestResponder::confirmPageSetup(const QString &setupString)
{
    Answer a{AnswerKind::PageSetup, setupString, {}, {}, {}, {}, {}};
    answers_.append(a);
    return *this;
}

TestResponder &TestResponder::choosePrinter(int firstPage, int lastPage, int copies, const QString &pdfPath)
{
    Answer a{AnswerKind::Printer, pdfPath, {}, {}, {}, {}, {}};
    a.firstPage = firstPage;
    a.lastPage = lastPage;
    a.copies = copies;
    answers_.append(a);
    return *this;
}

// The caption goes into text, the same place press puts it, so answerWindow can press the button
// in the same way for both kinds.
TestResponder &TestResponder::setFieldAndPress(const QString &field, const QString &value,
                                               const QString &caption)
{
    answers_.append({AnswerKind::FieldAndPress, caption, field, value, {}, {}, {}});
    return *this;
}

TestResponder &TestResponder::onRequest(std::function<void(ModalRequest &)> answer)
{
    answers_.append({AnswerKind::RequestCallback, {}, {}, {}, {}, std::move(answer), {}});
    return *this;
}

TestResponder &TestResponder::onWindow(std::function<void(Window &)> drive)
{
    answers_.append({AnswerKind::WindowCallback, {}, {}, {}, {}, {}, std::move(drive)});
    return *this;
}

QStringList TestResponder::messages() const
{
    QStringList out;
    for (const Shown &s : shown_) {
        if (s.isWindow)
            out << s.title;
        else if (s.kind == ModalRequest::Kind::ContextualMenu)
            out << s.buttons.join(QLatin1Char('|'));
        else
            out << s.message;
    }
    return out;
}

// Also drops answers not yet used, so the destructor no longer reports them.
void TestResponder::clear()
{
    answers_.clear();
    shown_.clear();
}

// The request is logged before anything is changed, so shown_ holds what the code under test asked
// for, not the answer. The result is true even after a failure, which keeps the real dialog from
// appearing.
bool TestResponder::answerRequest(ModalRequest &request)
{
    Shown s;
    s.kind = request.kind;
    s.title = request.title;
    s.message = request.message;
    s.explanation = request.explanation;
    s.prompt = request.prompt;
    s.filter = request.filter;
    s.allKindsLabel = request.allKindsLabel;
    s.proposedName = request.proposedName;
    s.folder = request.folder;
    s.buttons = request.buttons;
    shown_.append(s);

    // The cancel-like answer is what the request holds when nothing is filled in.
    request.pressed.clear();
    request.path.clear();
    request.confirmed = false;
    request.chosen.reset();

    if (answers_.isEmpty()) {
        fail(QStringLiteral("Unanswered %1").arg(describe(s)));
        return true;
    }
    // The answer is used up even if it turns out to be of the wrong kind, so the next modal gets
    // the following one.
    Answer a = answers_.takeFirst();
    using K = ModalRequest::Kind;
    const K kind = request.kind;
    const bool isDialog = kind == K::MessageBox || kind == K::MessageDialog;
    const bool isFile = kind == K::OpenFile || kind == K::SaveFile || kind == K::SelectFolder;
    switch (a.kind) {
    case AnswerKind::Cancel:
        // For the other kinds the fields cleared above already mean cancel.
        if (kind == K::MessageBox)
            request.pressed = request.actionCaption; // its only button
        break;
    case AnswerKind::Press:
        if (isDialog) {
            if (request.buttons.contains(a.text))
                request.pressed = a.text;
            else
                fail(QStringLiteral("No button \"%1\" on %2").arg(a.text, describe(s)));
        } else if (kind == K::ContextualMenu && request.menu) {
            // Stays null when no row matches, which is the same as a dismissed menu.
            request.chosen = rowNamed(*request.menu, a.text);
            if (!request.chosen)
                fail(QStringLiteral("No row \"%1\" in %2").arg(a.text, describe(s)));
        } else {
            fail(QStringLiteral("Answer press(\"%1\") given to %2").arg(a.text, describe(s)));
        }
        break;
    case AnswerKind::Path:
        if (isFile)
            request.path = a.text;
        else
            fail(QStringLiteral("Answer choosePath(\"%1\") given to %2").arg(a.text, describe(s)));
        break;
    case AnswerKind::Colour:
        if (kind == K::SelectColor) {
            request.color = a.colour;
            request.confirmed = true;
        } else {
            fail(QStringLiteral("Answer chooseColor given to %1").arg(describe(s)));
        }
        break;
    case AnswerKind::PageSetup:
        if (kind == K::PageSetup) {
            request.confirmed = true;
            // An empty text leaves the set-up string the request came with, so the dialog counts
            // as confirmed without changes.
            if (!a.text.isEmpty())
                request.setupString = a.text;
        } else {
            fail(QStringLiteral("Answer confirmPageSetup given to %1").arg(describe(s)));
        }
        break;
    case AnswerKind::Printer:
        if (kind == K::Printer) {
            request.confirmed = true;
            request.path = a.text;
            request.firstPage = a.firstPage;
            request.lastPage = a.lastPage;
            request.copies = a.copies;
        } else {
            fail(QStringLiteral("Answer choosePrinter given to %1").arg(describe(s)));
        }
        break;
    case AnswerKind::RequestCallback:
        // The callback sees the request with its answer fields already cleared, so one that sets
        // nothing has cancelled.
        a.request(request);
        break;
    case AnswerKind::FieldAndPress:
    case AnswerKind::WindowCallback:
        fail(QStringLiteral("A window's answer given to %1").arg(describe(s)));
        break;
    }
    return true;
}

bool TestResponder::answerWindow(Window &window)
{
    Shown s;
    s.isWindow = true;
    s.title = window.Title();
    s.window = &window;
    shown_.append(s);
    // An index rather than a reference: driving this window can open another modal, whose entry is
    // appended to shown_ and may move the list's storage.
    const int index = int(shown_.size()) - 1;

    if (answers_.isEmpty()) {
        fail(QStringLiteral("Unanswered %1").arg(describe(s)));
        closeIfOpen(window);
        shown_[index].window = nullptr;
        return true;
    }
    // Taken off the queue before it is acted on, because a click may open a nested modal that
    // needs the next answer. With press("Delete").press("OK"), a message box raised by the Delete
    // button takes "OK" while this call is still running.
    Answer a = answers_.takeFirst();
    QString error;
    switch (a.kind) {
    case AnswerKind::Cancel:
        break;
    case AnswerKind::Press:
        error = pressWindowButton(window, a.text);
        break;
    case AnswerKind::FieldAndPress:
        error = setControlText(window, a.field, a.value);
        // The button is left alone if the field could not be set, so the first error is the one
        // reported.
        if (error.isEmpty())
            error = pressWindowButton(window, a.text);
        break;
    case AnswerKind::WindowCallback:
        a.window(window);
        break;
    default:
        error = QStringLiteral("An answer for a dialog or picker given to %1").arg(describe(s));
        break;
    }
    if (!error.isEmpty())
        fail(error);
    // A modal that is still open after its answer is closed, so ShowModal can return.
    closeIfOpen(window);
    // The window may be destroyed once the modal ends; the recorded title remains for messages().
    shown_[index].window = nullptr;
    return true;
}

QString TestResponder::setControlText(Window &window, const QString &field, const QString &value)
{
    Control *control = window.FindControl(field);
    if (!control)
        return QStringLiteral("No control \"%1\" in modal window \"%2\"").arg(field, window.Title());
    if (auto *edit = dynamic_cast<EditField *>(control)) {
        edit->setText(value);
        return {};
    }
    // Controls other than EditField are reached through their Qt widget. qobject_cast gives null
    // for a null pointer, so a control without a widget ends in the "takes no text" error as well.
    QWidget *w = control->qtWidget();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(value);
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->setPlainText(value);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->setPlainText(value);
    else
        return QStringLiteral("Control \"%1\" in \"%2\" takes no text").arg(field, window.Title());
    return {};
}

QString TestResponder::pressWindowButton(Window &window, const QString &caption)
{
    QWidget *content = window.contentWidget() ? window.contentWidget() : window.qtWidget();
    if (!content)
        return QStringLiteral("Modal window \"%1\" has no content").arg(window.Title());
    QStringList seen;
    // The search covers nested children, and the first button with the caption decides the result.
    // Captions passed over are collected for the error text.
    for (QAbstractButton *button : content->findChildren<QAbstractButton *>()) {
        const QString text = plainCaption(button->text());
        if (text != caption) {
            seen << text;
            continue;
        }
        // click() does nothing on a disabled button, so without this test the press would be lost
        // silently.
        if (!button->isEnabled())
            return QStringLiteral("Button \"%1\" of \"%2\" is disabled").arg(caption, window.Title());
        // Runs the button's handlers before it returns, nested modals included. They may close the
        // window, so the loop is left at once and no further button is touched.
        button->click();
        return {};
    }
    return QStringLiteral("No button \"%1\" in modal window \"%2\" [%3]")
        .arg(caption, window.Title(), seen.join(QStringLiteral(", ")));
}
