#include "src/game/C4Window.h"

#include "src/document/DocumentCommands.h"

namespace Game {

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("game")))
        return;
    commands.hooks.backgroundMouseDown = [](docWindow &, int, int) { return backgroundMouseDown(); };
}

} // namespace Game
