#pragma once

#include "platform/text/StyledText.h"

#include <functional>
#include <optional>

class EditField;

// Copying, joining and inserting styled text run by run, and filling an edit field from styled
// text. Nothing here re-applies attributes character by character. "Absent" styled text is an
// empty optional.
namespace styledTextModule {

// A new run equal to source in the seven attributes Bold, Italic, Underline, Size, Font,
// TextColor and Text, and in the style it is in (the classic extra face bits are not copied).
void copyStyleRun(StyleRun &run, const StyleRun &source);

StyledText copyStyledText(const StyledText &source);
std::optional<StyledText> copyStyledText(const std::optional<StyledText> &source);

// Copies of the first's runs, then copies of the second's.
StyledText combineStyledText(const StyledText &first, const StyledText &second);

// The target with inserted placed at position (characters of the target before the insertion
// point). A position outside 0 .. the target's length gives an unchanged copy of the target.
StyledText insertIntoStyledText(const StyledText &inserted, const StyledText &target, int position);

// Appends the leading run, when given, then every run of source to target.
void appendStyledText(StyledText &target, const StyledText &source,
                      const std::optional<StyleRun> &leadingRun = std::nullopt);

// Replaces the field's content by the styled text, filling it while it is invisible; the field is
// visible afterwards. An absent styled text leaves the field as it was. placeBeforeShown, when
// given, runs after the fill and before the field is shown again: a caller puts the selection and
// the first line there, since a field shown with the caret a fill leaves at the end of the text
// scrolls to it, which lays out a long last paragraph to its end.
void assignStyledText(EditField &field, const std::optional<StyledText> &styled,
                      const std::function<void()> &placeBeforeShown = {});

// assignStyledText on the field; the text argument plays no part.
void styleTheEditfield(EditField &field, const QString &text, const std::optional<StyledText> &styled);

} // namespace styledTextModule
