/*
 * Builds and runs the modal window that asks for an export's details, one window serving both the
 * e-book and the manuscript. The constructor makes the controls; setUp fills them from the
 * caller's Answer, shows those that kind of export needs and keeps a pointer to the Answer. The
 * cover buttons change only cover_, and nothing is written to the Answer until the export button
 * has accepted the language tag. Both closing buttons drop the pointer before Close, so setUp has
 * to run before each showing.
 */
#include "src/interchange/ManuscriptDialog.h"

#include "src/interchange/Manuscript.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

ManuscriptDialog &ManuscriptDialog::get() { return singleWindow<ManuscriptDialog>(); }

namespace {

// A plain field in the interface font, as the dialog's labels: a name typed there is no text of
// the document.
EditField *plainField(EditField *field, bool multiLine)
{
    field->setMultiLine(multiLine);
    field->setStyled(false);
    field->setTextFont(QStringLiteral("System"));
    return field;
}

} // namespace

ManuscriptDialog::ManuscriptDialog()
{
    applyLayout({.Title = QStringLiteral("Export"), .Width = 440, .Height = 276, .Kind = WindowKind::MovableModal,
                 .Visible = false, .Resizeable = false, .CloseButton = false, .MinimizeButton = false});
    // The table holds the addresses of the member pointers, so the loop fills the fields
    // themselves. The row "title" gives titleEdit at top 13 and titleLabel at 16, three lower to
    // line up with the field's text.
    const struct {
        StaticText **label;
        EditField **edit;
        const char *name, *caption;
        int top, width;
    } rows[] = {{&titleLabel, &titleEdit, "title", "Title:", 13, 345},
                {&authorLabel, &authorEdit, "author", "Author:", 41, 345},
                {&languageLabel, &languageEdit, "language", "Language:", 69, 90}};
    for (const auto &r : rows) {
        const QString name = QString::fromLatin1(r.name);
        *r.label = add<StaticText>({.Name = name + QStringLiteral("Label"), .Left = 13, .Top = r.top + 3, .Width = 70, .Height = 16});
        (*r.label)->setText(QString::fromLatin1(r.caption));
        *r.edit = plainField(add<EditField>({.Name = name + QStringLiteral("Edit"), .Left = 82, .Top = r.top, .Width = r.width, .Height = 22}), false);
    }
    coverLabel = add<StaticText>({.Name = QStringLiteral("coverLabel"), .Left = 13, .Top = 100, .Width = 70, .Height = 16});
    coverLabel->setText(QStringLiteral("Cover:"));
    coverName = add<StaticText>({.Name = QStringLiteral("coverName"), .Left = 82, .Top = 100, .Width = 175, .Height = 16});
    coverButton = add<PushButton>({.Name = QStringLiteral("coverButton"), .Left = 262, .Top = 97, .Width = 90, .Height = 20});
    coverButton->setCaption(QStringLiteral("Choose..."));
    ON_EVENT(coverButton, Action);
    noCoverButton = add<PushButton>({.Name = QStringLiteral("noCoverButton"), .Left = 357, .Top = 97, .Width = 70, .Height = 20});
    noCoverButton->setCaption(QStringLiteral("None"));
    ON_EVENT(noCoverButton, Action);
    // The contact block takes the same place as the cover row above. The two overlap, so setUp
    // must show one and hide the other.
    contactLabel = add<StaticText>({.Name = QStringLiteral("contactLabel"), .Left = 13, .Top = 100, .Width = 70, .Height = 16});
    contactLabel->setText(QStringLiteral("Contact:"));
    contactEdit = plainField(add<EditField>({.Name = QStringLiteral("contactEdit"), .Left = 82, .Top = 97, .Width = 345, .Height = 52}), true);
    headingsCheck = add<CheckBox>({.Name = QStringLiteral("headingsCheck"), .Left = 82, .Top = 160, .Width = 345, .Height = 20});
    headingsCheck->setCaption(QStringLiteral("Section names as headings"));
    newPageCheck = add<CheckBox>({.Name = QStringLiteral("newPageCheck"), .Left = 82, .Top = 184, .Width = 345, .Height = 20});
    newPageCheck->setCaption(QStringLiteral("Start each section on a new page"));
    manuscriptCheck = add<CheckBox>({.Name = QStringLiteral("manuscriptCheck"), .Left = 82, .Top = 208, .Width = 210, .Height = 20});
    manuscriptCheck->setCaption(QStringLiteral("Standard manuscript format"));
    fontPopup = add<PopupMenu>({.Name = QStringLiteral("fontPopup"), .Left = 297, .Top = 206, .Width = 130, .Height = 22});
    // The order matters to setUp, which picks a row by number, and the wording to the export
    // button, which hands the row's text on as the font's name.
    fontPopup->AddRows({QStringLiteral("Times New Roman"), QStringLiteral("Courier New")});
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 247, .Top = 244, .Width = 80, .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    exportButton = add<PushButton>({.Name = QStringLiteral("exportButton"), .Left = 347, .Top = 244, .Width = 80, .Height = 20});
    exportButton->setCaption(QStringLiteral("Export..."));
    exportButton->setDefault(true);
    ON_EVENT(exportButton, Action);
}

void ManuscriptDialog::setUp(const QString &title, bool manuscript, Answer &answer)
{
    setTitle(title);
    titleEdit->setText(answer.title);
    authorEdit->setText(answer.author);
    languageEdit->setText(answer.language);
    contactEdit->setText(answer.contact);
    cover_ = answer.cover;
    showCover();
    headingsCheck->setValue(answer.sectionHeadings);
    newPageCheck->setValue(answer.newPagePerSection);
    manuscriptCheck->setValue(answer.standardManuscript);
    // A font that is not exactly "Courier New", an empty name included, selects the first row,
    // Times New Roman.
    fontPopup->setListIndex(answer.manuscriptFont == QLatin1String("Courier New") ? 1 : 0);
    for (Control *c : {static_cast<Control *>(coverLabel), static_cast<Control *>(coverName),
                       static_cast<Control *>(coverButton), static_cast<Control *>(noCoverButton)})
        c->setVisible(!manuscript);
    for (Control *c : {static_cast<Control *>(contactLabel), static_cast<Control *>(contactEdit),
                       static_cast<Control *>(newPageCheck), static_cast<Control *>(manuscriptCheck),
                       static_cast<Control *>(fontPopup)})
        c->setVisible(manuscript);
    // The e-book's dialog holds its one tick under the cover, and is shorter by the rows it lacks.
    const int lower = manuscript ? 0 : 32 + 48;
    // For an e-book lower is 80: 32 because this tick rises from 160 to 128, and 48 for the two
    // manuscript rows of 24 below it. The buttons then go from 244 to 164 and the height from 276
    // to 196. Both cases set plain values rather than shifting the present ones, so a repeated
    // setUp does not add up.
    headingsCheck->setTop(manuscript ? 160 : 128);
    cancelButton->setTop(244 - lower);
    exportButton->setTop(244 - lower);
    setHeight(276 - lower);
    // Cleared here, so an Answer confirmed at an earlier showing does not count as confirmed when
    // this one is cancelled.
    answer.confirmed = false;
    answer_ = &answer;
}

void ManuscriptDialog::showCover()
{
    // Only the file's name is shown, while cover_ keeps the full path that the export needs.
    coverName->setText(cover_.isEmpty() ? QStringLiteral("None") : QFileInfo(cover_).fileName());
    noCoverButton->setEnabled(!cover_.isEmpty());
}

void ManuscriptDialog::coverButton_Action()
{
    const FolderItem file = GetOpenFolderItem(QStringLiteral("coverPicture"), {}, {}, QStringLiteral("Choose a Cover Picture"));
    if (!file)
        return;
    QString error;
    // The picture is read only to check it, and its bytes are dropped. cover_ is set after the
    // check, so a cancelled or refused choice leaves the earlier cover in place.
    if (Manuscript::readCover(file.NativePath(), error).isEmpty()) {
        MsgBox(error);
        return;
    }
    cover_ = file.NativePath();
    showCover();
}

void ManuscriptDialog::noCoverButton_Action()
{
    // This clears the pending choice only; a Cancel afterwards leaves the answer's cover as it
    // was.
    cover_.clear();
    showCover();
}

void ManuscriptDialog::exportButton_Action()
{
    const QString language = languageEdit->Text().trimmed();
    // The tag is checked before the first write to the answer, so a refused one leaves the answer
    // untouched and the window open for another try. Blanks around it do not count: " en-GB " is
    // taken as "en-GB".
    if (!Manuscript::validLanguage(language)) {
        MsgBox(QStringLiteral("\u201C") + language
               + QStringLiteral("\u201D is not a language tag. Type the language as a tag such as \u201Cen-GB\u201D or \u201Cfr\u201D."));
        return;
    }
    if (answer_) {
        answer_->confirmed = true;
        // Title and author become one line with single blanks: "  Night   Ferry " gives "Night
        // Ferry". The contact block below is only trimmed, since its inner line breaks must stay.
        answer_->title = titleEdit->Text().simplified();
        answer_->author = authorEdit->Text().simplified();
        answer_->language = language;
        answer_->cover = cover_;
        QString contact = contactEdit->Text();
        // The contact block separates its lines by LF, so each CR in the field's text becomes one.
        contact.replace(QChar(13), QChar(10));
        answer_->contact = contact.trimmed();
        answer_->sectionHeadings = headingsCheck->Value();
        answer_->newPagePerSection = newPageCheck->Value();
        answer_->standardManuscript = manuscriptCheck->Value();
        answer_->manuscriptFont = fontPopup->Text().isEmpty() ? QStringLiteral("Times New Roman") : fontPopup->Text();
        answer_ = nullptr;
    }
    Close();
}

void ManuscriptDialog::cancelButton_Action()
{
    // The answer needs no change here, because setUp has already marked it unconfirmed.
    answer_ = nullptr;
    Close();
}
