#pragma once

#include "platform/ui/Window.h"

#include <QString>

class EditField;
class docWindow;

// A view-only window of one section, titled with its document window's title, ":" and the
// section's name. It belongs to its document window, which lists it in viewWindows; w reads as
// none once the document window is gone.
class EditWindow : public Window {
public:
    EditWindow();

    WindowRef<docWindow> w;
    bool firstOpen = true;
    QString sectionName; // the section shown; the title only displays it

    EditField *viewText = nullptr;

    // Makes the section's list row upright again and leaves the Window menu.
    void Event_Close() override;
};
