#pragma once

#include <QString>

// The phonetic key of the spelling checker. Kept apart from the rest of the module, on Qt Core
// alone, so that the build-time dictionary tool computes exactly the keys the checker looks up.
namespace spellingModule {

// The letters A to Z of the text, in order, as capitals; every other character is dropped
// (digits, apostrophes, hyphens, letters with diacritics).
QString cleanString(const QString &text);

// The key: the first letter of cleanString(word), then the digit code of each further letter
// ("01360240043788015936020505" read as the codes of A to Z), a letter whose code equals the
// previous code skipped, and 0 never written but still counted as the previous code. "" when the
// word has no letter A to Z. hello -> H7, Lloyd -> L76, ashcraft -> A33926.
QString soundexRedefined(const QString &word);

} // namespace spellingModule
