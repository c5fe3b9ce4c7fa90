// Copying chosen sections to the clipboard and inserting a table of contents.

#include "src/sections/Sections.h"

#include "src/document/DocumentEditing.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/SectionOutput.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace Sections {

void copySections(docWindow &doc)
{
    using namespace GlobalsModule;
    WindowRef<docWindow> alive(&doc);
    storeShownSection(doc);
    const QStringList chosen = Interchange::chooseSections(doc, QStringLiteral("Copy Sections"));
    if (chosen.isEmpty() || doc.theText.size() < 2)
        return;
    Application *application = app();
    const MouseCursor before = application ? application->MouseCursor() : MouseCursor();
    if (application)
        application->setMouseCursor(MouseCursor::Watch());
    const Interchange::SectionSnapshot sections(doc);
    const EditField &buffer = *doc.hiddenEdit4;
    StyledText text;
    if (chosen.size() == 1) {
        const TextClass &section = doc.theText[sections.number(chosen[0])];
        text = section.sText ? Interchange::inBufferForm(*section.sText, buffer)
                             : Interchange::plainInBufferForm(section.text, buffer);
    } else {
        doc.exportKind = QStringLiteral("TEXT");
        text = Interchange::inBufferForm(Interchange::combinedSections(doc, sections, chosen), buffer);
    }
    doc.nestedCount = 0;
    bool cleaned = Interchange::HTMLHandleInsert(doc, sections, text) != Interchange::ExpandResult::WindowClosed;
    if (cleaned) {
        text = Interchange::inBufferForm(text, buffer);
        cleaned = Interchange::removeOutputCodes(doc, text,
                                                 Interchange::BookmarkCodes | Interchange::InsertCodes | Interchange::HCodes);
    }
    if (application)
        application->setMouseCursor(before);
    if (!cleaned || !alive.isOpen())
        return;
    // The text in the desktop's line ends, so that it pastes as lines elsewhere; its runs as
    // 'styl' for other programs and in this program's own form, which keep the document's.
    gLastCopyText = ReplaceAllExact(text.Text(), TextLineEnd, EndOfLine);
    {
        Clipboard clipboard;
        clipboard.setStyledText(text);
        clipboard.setText(gLastCopyText);
    }
    gLastCopyStyle.reset();
    MsgBox(QString::number(chosen.size()) + QStringLiteral(" Sections placed on clipboard."));
    // The next Ctrl+V pastes into the text, wherever the keyboard was before.
    if (alive.isOpen() && doc.wpText->Enabled())
        doc.wpText->SetFocus();
}

void insertTableOfContents(docWindow &doc)
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::GraphicQuestion);
    dialog.setMessage(QStringLiteral("This feature will generate a Table of Contents of the current document and "
                                     "insert it at the current cursor position."));
    dialog.setExplanation(QStringLiteral("The 'Numbered List' option will put a number before each Section name in "
                                         "the Table of Contents."));
    dialog.ActionButton().setCaption(QStringLiteral("Insert Numbered List"));
    dialog.AlternateActionButton().setCaption(QStringLiteral("Insert Plain List"));
    dialog.AlternateActionButton().setVisible(true);
    dialog.CancelButton().setVisible(true);
    MessageDialogButton *pressed = dialog.ShowModal();
    const bool numbered = pressed == &dialog.ActionButton();
    if (!numbered && pressed != &dialog.AlternateActionButton())
        return;
    QString list;
    for (int i = 1; i < doc.theText.size(); ++i) {
        if (numbered)
            list += QString::number(i) + QStringLiteral(". ");
        list += doc.theText[i].name + QChar(13); // the text area's line end
    }
    // The list stands on paragraphs of its own: a line end before it when the insertion point
    // is within a paragraph, and one Undo takes it out again.
    EditField &text = *doc.wpText;
    text.setSelLength(0);
    const int at = text.SelStart();
    if (at > 0 && text.Text().at(at - 1) != QChar(13))
        list.prepend(QChar(13));
    Editing::saveUndo(doc);
    text.setSelText(list);
}

} // namespace Sections
