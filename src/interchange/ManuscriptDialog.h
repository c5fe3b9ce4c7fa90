#pragma once

#include "platform/ui/Window.h"

#include <QString>

class CheckBox;
class EditField;
class PopupMenu;
class PushButton;
class StaticText;

// The details of an EPUB, DOCX or ODT export, asked after the sections are chosen: the book's
// title, author and language, the EPUB's cover picture; for a manuscript the contact block,
// whether each section starts on a new page and whether it is laid out in the standard
// manuscript format; whether the sections' names are written as headings. The caller fills it
// with setUp and shows it modally; the export button writes the answer the caller holds. Closing
// it by any other road leaves the answer unconfirmed.
class ManuscriptDialog : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static ManuscriptDialog &get();

    ManuscriptDialog();

    struct Answer {
        bool confirmed = false;
        QString title;
        QString author;
        QString language;
        QString cover; // a picture file's path; empty for none
        QString contact;
        bool sectionHeadings = true;
        bool newPagePerSection = true;
        bool standardManuscript = false;
        QString manuscriptFont = QStringLiteral("Times New Roman");
    };

    // title names the kind ("Export as EPUB"); the cover shows only for an e-book, the contact,
    // the page tick and the manuscript format only for a manuscript. The dialog starts from
    // answer and writes it on export; answer outlives it.
    void setUp(const QString &title, bool manuscript, Answer &answer);

    StaticText *titleLabel = nullptr;
    EditField *titleEdit = nullptr;
    StaticText *authorLabel = nullptr;
    EditField *authorEdit = nullptr;
    StaticText *languageLabel = nullptr;
    EditField *languageEdit = nullptr;
    StaticText *coverLabel = nullptr;
    StaticText *coverName = nullptr;
    PushButton *coverButton = nullptr;
    PushButton *noCoverButton = nullptr;
    StaticText *contactLabel = nullptr;
    EditField *contactEdit = nullptr;
    CheckBox *headingsCheck = nullptr;
    CheckBox *newPageCheck = nullptr;
    CheckBox *manuscriptCheck = nullptr;
    PopupMenu *fontPopup = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *exportButton = nullptr;

    void exportButton_Action();
    void cancelButton_Action();
    // Asks for a PNG or JPEG picture; a file of another kind is refused with a message.
    void coverButton_Action();
    void noCoverButton_Action();

    // The path of the cover picture chosen; empty for none.
    const QString &cover() const { return cover_; }

private:
    void showCover();

    Answer *answer_ = nullptr;
    QString cover_;
};
