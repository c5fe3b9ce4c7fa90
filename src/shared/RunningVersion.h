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

// A version text ("2.1.0", from the preferences or the update server) against the running
// version: its first three "."-fields, each the whole number it begins with (0 for none; any
// larger number counts as the largest int), against the major, minor and bug numbers, the first
// that differs deciding. Negative when the text names an older version, 0 for the running one,
// positive for a newer one.
int compareWithRunning(const QString &version);

// Test seam: pretend to be this version until reset.
void set(int majorNumber, int minorNumber, int bugNumber);
void reset();

} // namespace RunningVersion
