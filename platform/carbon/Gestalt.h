#pragma once

#include <QString>

#include <optional>

// The system query by four-character selector.
//
// Answers (stable, so that behaviour does not depend on the machine):
//   "sysv"  0x1099  the system version, BCD: reported as the newest version the encoding holds
//   "apvr"  0x0114  the theme (appearance) services' version
// Any other selector is unknown. Selectors compare without regard to ASCII case.
namespace Carbon {

// True when the selector is known; the answer is then stored in response (else left unchanged).
bool Gestalt(const QString &selector, qint32 &response);

// Test seam: answer the selector with this value, or (nullopt) treat it as unknown, until
// resetGestaltAnswers.
void setGestaltAnswer(const QString &selector, std::optional<qint32> response);
void resetGestaltAnswers();

} // namespace Carbon
