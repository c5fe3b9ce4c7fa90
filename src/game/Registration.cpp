/*
 * Supplies the single game part, built on the first call.
 */
#include "src/game/C4Window.h"

namespace Game {

WindowEvents &windowEvents()
{
    static WindowEvents events;
    return events;
}

} // namespace Game
