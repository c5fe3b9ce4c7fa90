/*
 * Wires the subsystems to the document window through one shared command registry. Each
 * registration call adds to that same object, which then receives a table of window-event objects;
 * the palette services come last. There is no run-once check here, so the harmlessness of a second
 * call rests on the functions called.
 */
#include "src/appshell/Subsystems.h"

#include "src/app_preferences/AppPreferences.h"
#include "src/document/DocumentCommands.h"
#include "src/document_settings/DocumentSettings.h"
#include "src/editing/Editing.h"
#include "src/findmarks/Findmarks.h"
#include "src/game/C4Window.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/interchange/Interchange.h"
#include "src/legacy_import/LegacyImport.h"
#include "src/printing/Printing.h"
#include "src/sections/Sections.h"
#include "src/spelling_core/spellingModule.h"
#include "src/spelling_help/SpellingHelp.h"
#include "src/statistics/Statistics.h"
#include "src/storage/fileModule.h"
#include "src/stylesheets/Stylesheets.h"

void registerSubsystems()
{
    // Bottom to top, as the libraries stand; the menu-enabling steps run in this order. The
    // spelling checker's loader stands below the document window.
    spellingModule::registerHooks();
    // Held by reference, so all the calls below and setParts work on one registry.
    DocumentCommands &commands = documentCommands();
    LegacyImport::registerCommands(commands);
    Statistics::registerCommands(commands);
    Findmarks::registerCommands(commands);
    Interchange::registerCommands(commands);
    Sections::registerCommands(commands);
    Editing::registerCommands(commands);
    DocumentSettings::registerCommands(commands);
    Stylesheets::registerCommands(commands);
    HtmlExport::registerCommands(commands);
    Printing::registerCommands(commands);
    AppPreferences::registerCommands(commands);
    SpellingHelp::registerCommands(commands);

    // Each subsystem's own answers to the document window's events and roads.
    commands.setParts({.sections = &Sections::windowEvents(),
                       .editing = &Editing::windowEvents(),
                       .findmarks = &Findmarks::windowEvents(),
                       .statistics = &Statistics::windowEvents(),
                       .printing = &Printing::windowEvents(),
                       .background = &Game::windowEvents(),
                       .storage = &fileModule::documentSaving()});
    installPaletteServices();
}
