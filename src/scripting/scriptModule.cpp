/*
 * Supplies the script side's file type, lookup tables and folder, and connects its display
 * settings to the preferences.
 */
#include "src/scripting/scriptModule.h"

#include "src/scripting/scriptPalette.h"
#include "src/shared/AppPrefs.h"
#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"

#include "platform/files/FileType.h"

namespace ovsFileTypes {

const FileType &Text()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const FileType type = [] {
        FileType t;
        t.setName(QStringLiteral("ovscript"));
        t.setDisplayName(QStringLiteral("Scripts"));
        t.setExtensions(QStringLiteral("ovs;ovscript;asc;ascii;text;txt"));
        t.setMacType(QStringLiteral("TEXT"));
        t.setMacCreator(QStringLiteral("OVsE"));
        return t;
    }();
    return type;
}

void _Initialize()
{
    if (!FileTypeRegistry::byName(Text().Name()))
        FileTypeRegistry::add(Text());
}

} // namespace ovsFileTypes


namespace scriptModule {

void loadOVCommands() { ovCommandsList = commandTable(ResourceText::text(kCommandsResource)); }

void loadOVSErrors() { ovsErrors = errorTable(ResourceText::text(kErrorsResource)); }

// The functions installed here read or write the settings at the moment they are called, not at
// installation. A new display setting has to be added to both the getter and the setter, or it
// would be lost in one direction.
void installPrefsBindings()
{
    AppPrefs::bindings.scriptEditor = [] {
        AppPrefs::ScriptEditorPrefs s;
        s.alternateLineHighlight = alternateLineHighlight;
        s.currentLineHighlight = currentLineHighlight;
        s.showInvisibles = showInvisibles;
        s.fontName = fontName;
        s.fontSize = fontSize;
        return s;
    };
    AppPrefs::bindings.setScriptEditor = [](const AppPrefs::ScriptEditorPrefs &s) {
        alternateLineHighlight = s.alternateLineHighlight;
        currentLineHighlight = s.currentLineHighlight;
        showInvisibles = s.showInvisibles;
        fontName = s.fontName;
        fontSize = s.fontSize;
    };
    // A palette that does not exist or is hidden gives no bounds at all, so the caller can tell
    // that case from a real rectangle.
    AppPrefs::bindings.scriptPaletteBounds = []() -> std::optional<QRect> {
        const scriptPalette *palette = scriptPalette::existing();
        if (!palette || !palette->Visible())
            return std::nullopt;
        return QRect(palette->Left(), palette->Top(), palette->Width(), palette->Height());
    };
}

FolderItem scriptsLocation()
{
    return GlobalsModule::returnSupportFileLocation(QStringLiteral("Scripts"));
}

} // namespace scriptModule
