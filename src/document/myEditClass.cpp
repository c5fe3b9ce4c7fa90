/*
 * Hooks the Paste and Copy commands of a text field to the document window behind w: Paste saves
 * an undo state and marks the document changed, while Copy sends the selection of the window's
 * wpText to the clipboard.
 */
#include "src/document/myEditClass.h"

#include "src/document/docWindow.h"
#include "src/document/DocumentEditing.h"
#include "src/shared/AppState.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Strings.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/Menus.h"

myEditClass::myEditClass()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditPaste"), Menus::PlainHandler([this] { return _EditPaste_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditCopy"), Menus::PlainHandler([this] { return _EditCopy_Action(); }));
}

bool myEditClass::_EditPaste_Action()
{
    if (docWindow *owner = w.get()) {
        Editing::saveUndo(*owner, QStringLiteral("Paste"));
        owner->textHasChanged(true);
    }
    return false;
}

bool myEditClass::_EditCopy_Action()
{
    docWindow *owner = w.get();
    if (!owner || !owner->wpText)
        return false;
    const ::StyledText selection = owner->wpText->SelStyledText();
    // Loads the selection into this field, replacing its content, so that Text() and
    // TextStyleData() below describe just the copied piece. It must come before both reads.
    setStyledText(selection);
    // The plain text in the desktop's line ends; the runs keep the field's own.
    const QString plain = ReplaceAllExact(Text(), TextLineEnd, EndOfLine);
    Clipboard clip;
    clip.setText(plain);
    clip.AddRawData(TextStyleData(), QStringLiteral("styl"));
    GlobalsModule::gLastCopyText = plain;
    GlobalsModule::gLastCopyStyle = styledTextModule::copyStyledText(selection);
    return true;
}
