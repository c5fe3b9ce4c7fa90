/*
 * Keeps one pointer to the application object constructed last; destroying an older one leaves the
 * newer registered.
 */
#include "src/shared/ApplicationServices.h"

namespace {

ApplicationServices *running = nullptr;

} // namespace

ApplicationServices::ApplicationServices()
{
    running = this;
}

ApplicationServices::~ApplicationServices()
{
    if (running == this)
        running = nullptr;
}

ApplicationServices *ApplicationServices::current()
{
    return running;
}
