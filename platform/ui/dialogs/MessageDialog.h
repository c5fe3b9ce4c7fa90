#pragma once

#include <QString>

class Window;

// One button of a MessageDialog.
class MessageDialogButton {
public:
    MessageDialogButton(QString caption, bool visible) : caption_(std::move(caption)), visible_(visible) {}

    const QString &Caption() const { return caption_; }
    void setCaption(const QString &v) { caption_ = v; }
    bool Visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

private:
    QString caption_;
    bool visible_;
};

// The framework's message dialog: an icon, a message in bold, an explanation below it, and up to
// three buttons. ShowModal returns the button pressed; closing the dialog any other way (Escape)
// counts as the cancel button.
//
//     MessageDialog d;
//     d.setIcon(MessageDialog::GraphicCaution);
//     d.setMessage("Save changes?");
//     d.ActionButton().setCaption("Save");
//     d.AlternateActionButton().setVisible(true);
//     d.CancelButton().setVisible(true);
//     MessageDialogButton *b = d.ShowModal();
//     if (b == &d.ActionButton()) ...
class MessageDialog {
public:
    enum Icon { GraphicNote = 0, GraphicCaution = 1, GraphicStop = 2, GraphicQuestion = 3 };

    MessageDialog() = default;
    MessageDialog(const MessageDialog &) = delete;
    MessageDialog &operator=(const MessageDialog &) = delete;

    int Icon() const { return icon_; }
    void setIcon(int v) { icon_ = v; }
    const QString &Title() const { return title_; }
    void setTitle(const QString &v) { title_ = v; }
    const QString &Message() const { return message_; }
    void setMessage(const QString &v) { message_ = v; }
    const QString &Explanation() const { return explanation_; }
    void setExplanation(const QString &v) { explanation_ = v; }

    // Shown by default: the action button "OK". Hidden by default: "Cancel" and "Don't Save".
    MessageDialogButton &ActionButton() { return action_; }
    MessageDialogButton &CancelButton() { return cancel_; }
    MessageDialogButton &AlternateActionButton() { return alternate_; }

    // Modal to the application; returns one of the three buttons, never nullptr.
    MessageDialogButton *ShowModal();
    // Modal to parent only (a sheet).
    MessageDialogButton *ShowModalWithin(Window &parent);

private:
    MessageDialogButton *show(Window *parent);

    int icon_ = GraphicNote;
    QString title_;
    QString message_;
    QString explanation_;
    MessageDialogButton action_{QStringLiteral("OK"), true};
    MessageDialogButton cancel_{QStringLiteral("Cancel"), false};
    MessageDialogButton alternate_{QStringLiteral("Don't Save"), false};
};
