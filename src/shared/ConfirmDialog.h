#pragma once

#include "platform/ui/Window.h"

class Canvas;
class Graphics;
class PushButton;
class StaticText;

// The generic yes-or-no question, shown as a sheet on a document window. Its answer goes into
// gTheResult: "OK", "Cancel", or "Nosave" for the D key.
class ConfirmDialog : public Window {
public:
    // The one instance, made when none is open.
    static ConfirmDialog &get();
    // Asks the question of a change over much of the document as a sheet on within, the OK button
    // titled okCaption and Cancel the answer Return gives. True for OK.
    static bool askCancelFirst(Window &within, const QString &question, const QString &okCaption);

    ConfirmDialog();

    Canvas *Canvas1 = nullptr;
    StaticText *question = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *okButton = nullptr;

    void okButton_Action();
    void cancelButton_Action();
    void Canvas1_Paint(Graphics &g);
    bool Event_KeyDown(const QString &key) override;
    // Closed without an answer (its close box, the application quitting): "Cancel", so that a
    // caller never acts on an "OK" left from an earlier question.
    void Event_Close() override;

private:
    void answer(const QString &result);

    bool answered_ = false;
};
