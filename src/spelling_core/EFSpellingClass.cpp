/*
 * Hooks a text field into the Edit commands, text drops and the contextual menu. The Edit handlers
 * only do their bookkeeping and leave the edit itself to the standard command; a drop is announced
 * in the same way before the inherited event runs. Contextual-menu events go to SpellingMenu first
 * and to the inherited handling after it.
 */
#include "src/spelling_core/EFSpellingClass.h"

#include "src/shared/styledTextModule.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/SpellingMenu.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

EFSpellingClass::EFSpellingClass()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditCopy"), Menus::PlainHandler([this] { return _EditCopy_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditPaste"), Menus::PlainHandler([this] { return _EditPaste_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditClear"), Menus::PlainHandler([this] { return _EditClear_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditCut"), Menus::PlainHandler([this] { return _EditCut_Action(); }));
}

void EFSpellingClass::rememberCopy()
{
    if (SelLength() == 0) {
        GlobalsModule::gLastCopyText.clear();
        GlobalsModule::gLastCopyStyle.reset();
        return;
    }
    // Waits for the application's deactivation, which adds its RTF form to the clipboard.
    GlobalsModule::gLastCopyText = SelText();
    GlobalsModule::gLastCopyStyle = styledTextModule::copyStyledText(SelStyledText());
}

bool EFSpellingClass::_EditCopy_Action()
{
    rememberCopy();
    return false;
}

void EFSpellingClass::beforeChange(const QString &command)
{
    // With no callback set, the edit goes ahead unannounced.
    if (onBeforeChange)
        onBeforeChange(command);
}

bool EFSpellingClass::_EditPaste_Action()
{
    beforeChange(QStringLiteral("Paste"));
    return false;
}

bool EFSpellingClass::_EditClear_Action()
{
    beforeChange(QStringLiteral("Clear"));
    return false;
}

bool EFSpellingClass::_EditCut_Action()
{
    // Both calls have to come before the standard cut removes the selection: the first still reads
    // the selected text, the second announces a change that has not happened yet.
    rememberCopy();
    beforeChange(QStringLiteral("Cut"));
    return false;
}

void EFSpellingClass::Event_TextDrop()
{
    beforeChange(QStringLiteral("Drop"));
    EditField::Event_TextDrop();
}

bool EFSpellingClass::Event_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    // The result is not needed: without spelling rows the inherited handler may still add items,
    // and the count below decides whether the menu appears.
    SpellingMenu::addSpellingItems(*this, base);
    EditField::Event_ConstructContextualMenu(base, x, y);
    return base.Count() > 0;
}

bool EFSpellingClass::Event_ContextualMenuAction(MenuItem &hitItem)
{
    if (SpellingMenu::handleSpellingItem(*this, hitItem))
        return true;
    return EditField::Event_ContextualMenuAction(hitItem);
}
