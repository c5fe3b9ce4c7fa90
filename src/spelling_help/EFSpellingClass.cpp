/*
 * Runs the text area's Copy, Paste, Clear and Cut handlers ahead of the standard commands. Paste,
 * Clear and Cut all go through beforeChange, so the owner window's undo snapshot is taken while
 * the text is still unaltered.
 */
#include "src/spelling_help/EFSpellingClass.h"

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"

#include "platform/ui/menus/Menus.h"

EFSpellingClass::EFSpellingClass()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditCopy"), Menus::PlainHandler([this] { return _EditCopy_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditPaste"), Menus::PlainHandler([this] { return _EditPaste_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditClear"), Menus::PlainHandler([this] { return _EditClear_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditCut"), Menus::PlainHandler([this] { return _EditCut_Action(); }));
}

bool EFSpellingClass::_EditCopy_Action()
{
    // Copy with nothing selected forgets the text and style remembered from an earlier copy; with
    // a selection both stay untouched here.
    if (SelLength() == 0) {
        GlobalsModule::gLastCopyText.clear();
        GlobalsModule::gLastCopyStyle.reset();
    }
    return false;
}

void EFSpellingClass::beforeChange()
{
    // Without an owner window the command still goes ahead, just with no snapshot or changed flag.
    if (docWindow *owner = w.get()) {
        owner->saveUndo();
        owner->textHasChanged(true);
    }
}

bool EFSpellingClass::_EditPaste_Action()
{
    beforeChange();
    return false;
}

bool EFSpellingClass::_EditClear_Action()
{
    beforeChange();
    return false;
}

bool EFSpellingClass::_EditCut_Action()
{
    beforeChange();
    return false;
}
