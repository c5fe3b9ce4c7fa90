#pragma once

#include <QString>

// The running application's version: major, minor and bug numbers, taken from the application
// version text ("1.0.0") that the program entry sets.
namespace RunningVersion {

int majorVersion();
int minorVersion();
int bugVersion();
// "major.minor.bug".
QString shortVersion();

// Test seam: pretend to be this version until reset.
void set(int majorNumber, int minorNumber, int bugNumber);
void reset();

} // namespace RunningVersion
