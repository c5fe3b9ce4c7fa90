#include "src/code_editor_engine/text/TextSegment.h"

namespace {
constexpr Color kNoBackground(0, 0, 0);
}

TextSegment::TextSegment(int offset, int length, int type, Color textColor, Color backgroundColor, bool bold,
                         bool italic, bool underline)
    : DataRange(offset, length), Type(type), textColor(textColor), backgroundColor(backgroundColor),
      hasBackgroundColor(!(backgroundColor == kNoBackground)), bold(bold), italic(italic), underline(underline)
{
}

TextSegment TextSegment::Clone() const
{
    TextSegment copy(offset, 0, Type, textColor, backgroundColor, bold, italic, underline);
    copy.hasBackgroundColor = hasBackgroundColor;
    copy.width = width;
    copy.advances = advances;
    copy.lastFont = lastFont;
    copy.lastSize = lastSize;
    copy.setLength(length());
    return copy;
}

TextSegment TextSegment::SplitAtLength(int at)
{
    TextSegment rest = Clone();
    rest.offset += at;
    rest.setLength(length() - at);
    setLength(at);
    forgetWidth();
    rest.forgetWidth();
    return rest;
}
