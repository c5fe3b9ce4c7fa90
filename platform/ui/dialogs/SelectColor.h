#pragma once

#include "platform/core/Color.h"

#include <QString>

// The colour picker, starting at colour and showing prompt. True when the user confirmed; colour
// then holds the choice. Cancelled: false, colour unchanged. Tests answer it through the modal
// responder.
bool SelectColor(Color &colour, const QString &prompt);
