#pragma once

// The application-wide state, by topic: src/shared/AppState.h, DialogHandOver.h, FindState.h,
// PreferenceValues.h, RuntimeMenus.h, InterfacePictures.h and SharedTables.h hold those that two
// or more subsystems use; a global that one subsystem alone uses is declared in its folder
// (appshell/AppGlobals.h, findmarks/FindGlobals.h, …), in the same namespace. Lists marked 1-based
// keep an unused element 0; an empty one has only that element. The values there are those
// before the launch.
namespace GlobalsModule {

// The first step of the launch: every property takes its launch value (the values that stand
// when no preferences file exists), every list is emptied back to its element 0, and the object
// properties hold new records or none as the launch makes them.
void setLaunchValues();

// A folder that keeps globals of its own adds, in the header that declares them, the step that gives
// them their launch values (an inline variable initialised with this call). setLaunchValues() runs
// every step added, after the values above, on each call. Returns true.
bool addLaunchStep(void (*step)());

} // namespace GlobalsModule
