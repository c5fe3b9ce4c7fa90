#include "src/spelling_help/SpellingHelp.h"

#include "src/shared/SupportFolder.h"

namespace SpellingHelp {

bool checkSpelling(docWindow & /*doc*/)
{
    if (!initialized)
        GlobalsModule::initSpelling();
    return !initialized;
}

} // namespace SpellingHelp
