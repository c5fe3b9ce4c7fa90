/*
 * Both public entry points lead to show(), which describes the dialog in a ModalRequest, offers
 * that to ModalHook, and builds a QMessageBox only when the hook declines. Either way the answer
 * is a pointer to one of the dialog's own button members, so callers compare it by address and it
 * is valid only while the MessageDialog lives.
 */
#include "platform/ui/dialogs/MessageDialog.h"

#include "platform/files/NativeName.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/DialogFrame.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

MessageDialogButton *MessageDialog::ShowModal() { return show(nullptr); }

MessageDialogButton *MessageDialog::ShowModalWithin(Window &parent) { return show(&parent); }

MessageDialogButton *MessageDialog::show(Window *parent)
{
    ModalRequest request(ModalRequest::Kind::MessageDialog);
    // A file name in them that is not UTF-8 shows readably.
    request.title = NativeName::display(title_);
    request.message = NativeName::display(message_);
    request.explanation = NativeName::display(explanation_);
    request.icon = icon_;
    // A hidden button leaves its caption empty in the request, and the loop below then keeps it
    // out of buttons.
    if (action_.Visible())
        request.actionCaption = action_.Caption();
    if (alternate_.Visible())
        request.alternateCaption = alternate_.Caption();
    if (cancel_.Visible())
        request.cancelCaption = cancel_.Caption();
    for (const QString &c : {request.actionCaption, request.alternateCaption, request.cancelCaption})
        if (!c.isEmpty())
            request.buttons << c;
    if (ModalHook::handleRequest(request)) {
        // Without this check an empty answer would equal the empty caption of a hidden action or
        // alternate button and return that button instead of cancel.
        if (!request.pressed.isEmpty()) {
            if (request.pressed == request.actionCaption)
                return &action_;
            if (request.pressed == request.alternateCaption)
                return &alternate_;
        }
        // Reached for an empty answer and for a caption matching neither button above, even when
        // the cancel button is hidden.
        return &cancel_;
    }

    QMessageBox box(parent ? parent->qtWidget() : QApplication::activeWindow());
    switch (icon_) {
    case GraphicCaution:
        box.setIcon(QMessageBox::Warning);
        break;
    case GraphicStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case GraphicQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    // Takes GraphicNote and also an int outside the enum, which setIcon() accepts.
    default:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // Must be set before exec(), which otherwise makes the box application modal.
    if (parent)
        box.setWindowModality(Qt::WindowModal);
    box.setWindowTitle(title_.isEmpty() ? QApplication::applicationName() : request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.message);
    // An address or path the message gives can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setInformativeText(request.explanation);
    // Each button with a letter of its own that Alt presses it with; "&" in a caption shows as it
    // stands.
    auto shownCaption = [](const MessageDialogButton &b) { return b.Visible() ? b.Caption() : QString(); };
    // Hidden buttons go in as empty strings to keep the positions fixed: 0 action, 1 alternate, 2
    // cancel.
    const QStringList shown =
        Mnemonics::markedTogether({shownCaption(action_), shownCaption(alternate_), shownCaption(cancel_)});
    QPushButton *action = nullptr, *alternate = nullptr, *cancel = nullptr;
    if (action_.Visible())
        action = box.addButton(shown[0], QMessageBox::AcceptRole);
    if (alternate_.Visible())
        alternate = box.addButton(shown[1], QMessageBox::DestructiveRole);
    if (cancel_.Visible()) {
        cancel = box.addButton(shown[2], QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    if (action)
        box.setDefaultButton(action);
    frameAsDialog(box);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // The pointer of a hidden button is null, so a null clicked has to be ruled out first or it
    // would match that button.
    if (clicked && clicked == action)
        return &action_;
    if (clicked && clicked == alternate)
        return &alternate_;
    return &cancel_;
}
