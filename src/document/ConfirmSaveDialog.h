#pragma once

#include "platform/ui/Window.h"

class Canvas;
class Graphics;
class PushButton;
class StaticText;

// The question asked before a changed document closes. It answers in App.theResult: "Save",
// "Cancel" or "Nosave", then closes.
class ConfirmSaveDialog : public Window {
public:
    // The one instance, made when none is open.
    static ConfirmSaveDialog &get();

    ConfirmSaveDialog();

    Canvas *Canvas1 = nullptr;
    StaticText *question = nullptr;
    PushButton *nosaveButton = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *saveButton = nullptr;

    void saveButton_Action();
    void cancelButton_Action();
    void nosaveButton_Action();
    void Canvas1_Paint(Graphics &g);
    // D in either case answers Don't Save; no key is reported as handled.
    bool Event_KeyDown(const QString &key) override;

private:
    void answer(const QString &result);
};
