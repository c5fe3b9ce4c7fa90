#pragma once

#include "platform/ui/Window.h"

#include <QString>

class CheckBox;
class EditField;
class PushButton;
class StaticText;

// The details of an EPUB, DOCX or ODT export, asked after the sections are chosen: the author the
// file names, and for a manuscript whether each section starts on a new page. The caller fills it
// with setUp and shows it modally; the export button writes the answer the caller holds. Closing
// it by any other road leaves the answer unconfirmed.
class ManuscriptDialog : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static ManuscriptDialog &get();

    ManuscriptDialog();

    struct Answer {
        bool confirmed = false;
        QString author;
        bool newPagePerSection = true;
    };

    // title names the kind ("Export as EPUB"); the page tick shows only for a manuscript. The
    // dialog starts from answer's author and tick and writes answer on export; answer outlives it.
    void setUp(const QString &title, bool withPageTick, Answer &answer);

    StaticText *authorLabel = nullptr;
    EditField *authorEdit = nullptr;
    CheckBox *newPageCheck = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *exportButton = nullptr;

    void exportButton_Action();
    void cancelButton_Action();

private:
    Answer *answer_ = nullptr;
};
