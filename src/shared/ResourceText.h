#pragma once

#include <QString>

// The application's text resources ("TEXT" by number), compiled in with the Qt resource system
// as ":/text/<number>.txt". Each is read once and kept for the rest of the process.
namespace ResourceText {

// The resource's text as UTF-8; empty when there is no such resource.
QString text(int number);

} // namespace ResourceText
