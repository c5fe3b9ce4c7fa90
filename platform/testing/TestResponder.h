#pragma once

#include "platform/core/Color.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Window;

// Answers the modals a test makes the layer show: message boxes, message dialogs, the file,
// folder and colour dialogs, contextual menus and any Window::ShowModal. A test makes one on the
// stack; while it lives every modal comes here instead of showing:
//
//     TestResponder responder;
//     responder.press("Save").choosePath(tmp + "/out.ovx");
//     window.doSaveAs();                       // a MessageDialog, then the save dialog
//     EXPECT_EQ(responder.messages(), QStringList{"Save changes?", ""});
//
// Answers are used one per modal, in the order queued. A modal that finds no answer, or an answer
// of the wrong kind, fails the test (ADD_FAILURE with the modal's kind and message) and gets a
// cancel-like answer: no button but Cancel, no file, no colour, no row, the window closed. Every
// modal shown is recorded, answered or not. Answers still queued when the responder goes fail the
// test too.
//
// Responders stack: a newer one takes over until it goes, then the older one answers again.
class TestResponder {
public:
    // A modal as it was shown.
    struct Shown {
        bool isWindow = false;
        ModalRequest::Kind kind = ModalRequest::Kind::MessageBox; // when not a window
        QString title;       // the dialog's or window's title
        QString message;
        QString explanation;
        QString prompt;
        QString filter;
        QString allKindsLabel;
        QString proposedName;
        QString folder; // the folder a file or folder dialog starts in
        QStringList buttons; // captions, or a contextual menu's rows
        Window *window = nullptr; // valid only while the modal runs
    };

    TestResponder();
    ~TestResponder();
    TestResponder(const TestResponder &) = delete;
    TestResponder &operator=(const TestResponder &) = delete;

    // A message box's or message dialog's button by caption; a contextual menu's row by title
    // (sub-menus searched too); a modal window's push button (or bevel button) by caption.
    TestResponder &press(const QString &caption);
    // The file or folder an open, save or folder dialog returns.
    TestResponder &choosePath(const QString &path);
    // The colour a colour picker returns, confirmed.
    TestResponder &chooseColor(Color colour);
    // The page set-up dialog, confirmed; a non-empty setupString becomes the set-up's string.
    TestResponder &confirmPageSetup(const QString &setupString = QString());
    // The printer dialog, confirmed with that page range (1-based; lastPage 0: to the end) and
    // copy count; the job is written as a PDF file to pdfPath.
    TestResponder &choosePrinter(int firstPage, int lastPage, int copies, const QString &pdfPath);
    // Any modal, cancelled: the cancel button, no file, no colour, no row, the window closed.
    TestResponder &cancel();
    // A modal window: sets the text of the control named field (an edit field), then presses the
    // button of that caption.
    TestResponder &setFieldAndPress(const QString &field, const QString &value, const QString &caption);
    // Any modal but a window: the callback reads the request and fills in its answer.
    TestResponder &onRequest(std::function<void(ModalRequest &)> answer);
    // A modal window: the callback inspects and drives it (and should close it).
    TestResponder &onWindow(std::function<void(Window &)> drive);

    const QList<Shown> &shown() const { return shown_; }
    // The message of each modal shown, in order (a window's title for a window, a menu's rows
    // joined by "|" for a contextual menu).
    QStringList messages() const;
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    // Platform-internal: sets a control's text and clicks a button in a window, as the user would.
    // Return an error text, empty on success.
    static QString setControlText(Window &window, const QString &field, const QString &value);
    static QString pressWindowButton(Window &window, const QString &caption);

    // While one lives, modals run for real (their nested loops included): for tests of the modal
    // machinery itself, which close the modal from a timer.
    class RealModals {
    public:
        RealModals();
        ~RealModals();
        RealModals(const RealModals &) = delete;
        RealModals &operator=(const RealModals &) = delete;

    private:
        TestResponder *saved_;
    };

private:
    enum class AnswerKind {
        Press, Path, Colour, Cancel, FieldAndPress, RequestCallback, WindowCallback, PageSetup, Printer
    };
    struct Answer {
        AnswerKind kind;
        QString text;
        QString field;
        QString value;
        Color colour;
        std::function<void(ModalRequest &)> request;
        std::function<void(Window &)> window;
        int firstPage = 1;
        int lastPage = 0;
        int copies = 1;
    };

    bool answerRequest(ModalRequest &request);
    bool answerWindow(Window &window);
    static void install();

    QList<Answer> answers_;
    QList<Shown> shown_;
    TestResponder *previous_ = nullptr;
};
