#pragma once

#include <QString>

#include <functional>

// Speaking text aloud through the system's speech engine. Without an engine speaking does nothing
// and says so: Speak returns false.
namespace Speech {

// Whether an engine is there to speak.
bool Available();
// Speaks text; interrupt stops what is being spoken first (otherwise text waits its turn).
// Returns whether an engine took it.
bool Speak(const QString &text, bool interrupt = true);
// Stops speaking.
void Stop();

// Test seam: while set, Speak goes here (and Available is true).
using Speaker = std::function<bool(const QString &text, bool interrupt)>;
void setSpeaker(Speaker speaker);

} // namespace Speech
