// Set All Text to Default Stylesheet: every character of every section in the default style.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/progressWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

namespace {

// More sections than this show the progress window.
constexpr int kQuietSections = 50;

// Asks before the change (one step Undo takes back); the Option key skips the question. True to go
// on.
bool confirmed(docWindow &doc)
{
    if (Keyboard::AsyncOptionKey()) {
        gTheResult = QStringLiteral("OK");
        return true;
    }
    hidePalettes();
    ConfirmDialog &dialog = ConfirmDialog::get();
    dialog.question->setText(Editing::setAllToDefaultQuestion(doc.defaultStyle));
    gTheResult = QStringLiteral("Cancel");
    WindowRef<docWindow> self(&doc);
    dialog.ShowModalWithin(doc);
    showPalettes();
    return self.isOpen() && gTheResult == QLatin1String("OK");
}

void setAllRuns(StyledText &styled, const styleClass &style)
{
    const int length = styled.Length();
    styled.setBold(0, length, style.bold);
    styled.setFont(0, length, style.textFont);
    styled.setItalic(0, length, style.italic);
    styled.setSize(0, length, style.textSize);
    styled.setTextColor(0, length, style.textColor);
    styled.setUnderline(0, length, style.underline);
    styled.setStyle(0, length, style.name);
}

} // namespace

namespace Editing {

QString setAllToDefaultQuestion(const QString &styleName)
{
    return QStringLiteral("This option will set ALL the text in ALL Sections of your document to the ")
           + QStringLiteral("font and style settings within stylesheet '") + styleName
           + QStringLiteral("'. ")
           + QStringLiteral("Is this what you really want to do?");
}

bool setAllTextToDefault(docWindow &doc)
{
    if (!confirmed(doc))
        return false;

    // Re-selecting the shown row stores the text area into its section; no row then empties it.
    doc.topicsList->setListIndex(doc.topicsList->ListIndex());
    const int row = doc.topicsList->ListIndex();
    doc.topicsList->setListIndex(-1);

    const int index = returnDefaultStyle(doc);
    if (index == 0) {
        Beep();
        MsgBox(QStringLiteral("You must have a Default Style specified to use this feature. Set the Default Style in "
                              "the Stylesheet Palette when you edit a style."));
        doc.topicsList->setListIndex(row);
        return false;
    }
    const styleClass style = doc.theStylesheet[index];
    const int sections = int(doc.theText.size()) - 1;
    const bool progress = sections > kQuietSections;
    if (progress)
        progressWindow::get().startProgress(QStringLiteral("Changing all to default style..."), QString(), sections);
    for (int i = 1; i <= sections; ++i) {
        TextClass &section = doc.theText[i];
        StyledText styled = section.sText.value_or(StyledText());
        styled.setText(section.sText ? styled.Text() : section.text);
        setAllRuns(styled, style);
        section.sText = std::move(styled);
        if (progress)
            progressWindow::get().updateProgress(QString(), 1);
    }
    doc.topicsList->setListIndex(row);
    // The reload of the shown row keeps the mark as it was: every section's styles changed.
    if (sections > 0)
        doc.textHasChanged(true);
    if (progress)
        progressWindow::get().stopProgress();
    return false;
}

} // namespace Editing
