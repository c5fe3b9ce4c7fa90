#pragma once

// Registers every subsystem's menu handlers, enabling steps and hooks with the document window,
// in the order the layers stand. The application does it when it is made, before any window;
// calling it again changes nothing.
void registerSubsystems();

// Installs the palette services that reach the stylesheet palette, the statistics window and the
// spelling window (GlobalsModule::paletteServices); registerSubsystems does it.
void installPaletteServices();
