// What the statistics subsystem registers with the document window: the Statistics command, the
// info line's counts and its click, the statistics timer and the toolbar's Statistics item.

#include "src/statistics/Statistics.h"

#include "src/document/DocumentCommands.h"

namespace Statistics {

void WindowEvents::updateStats(docWindow &doc) { Statistics::updateStats(doc); }

WindowEvents &windowEvents()
{
    static WindowEvents events;
    return events;
}

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("statistics")))
        return;
    commands.addMenuHandler(QStringLiteral("UtilitiesInfo"),
                            DocumentCommands::does([](docWindow &d) { toggleStatistics(d, false); }));
    commands.addEnablingStep([](docWindow &, const MenuPass &pass) { pass.enable("UtilitiesInfo"); });
}

} // namespace Statistics
