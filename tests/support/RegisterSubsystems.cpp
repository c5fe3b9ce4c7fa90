// Test programs that link the application's subsystems register them with the document window
// before any test runs, as the application does when it is made.

#include "src/appshell/Subsystems.h"

namespace {

const bool registered = [] {
    registerSubsystems();
    return true;
}();

} // namespace
