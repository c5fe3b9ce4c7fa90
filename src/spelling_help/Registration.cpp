// What the spelling subsystem registers with the document window: Check Spelling and its
// enabling, and the spelling window among the palettes.

#include "src/spelling_help/SpellingHelp.h"

#include "src/document/DocumentCommands.h"
#include "src/spelling_help/spellingWindow.h"

namespace SpellingHelp {

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("spelling_help")))
        return;
    commands.addMenuHandler(QStringLiteral("CheckSpelling"), [](docWindow &d, int) { return checkSpelling(d); });
    commands.addEnablingStep([](docWindow &, const MenuPass &pass) { pass.enable("CheckSpelling", spellingModule::available()); });
}

} // namespace SpellingHelp
