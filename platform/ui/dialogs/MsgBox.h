#pragma once

#include <QString>

// The framework's plain message box: the text and an "OK" button, modal. Tests answer it through
// the modal responder.
void MsgBox(const QString &text);
