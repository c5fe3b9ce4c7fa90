#include "src/document/records/TextClass.h"

#include "src/shared/styledTextModule.h"

TextClass TextClass::duplicate() const
{
    TextClass copy;
    copy.bgColor = bgColor;
    copy.name = name;
    copy.scrollPosition = scrollPosition;
    copy.selLength = selLength;
    copy.selStart = selStart;
    copy.text = text;
    copy.info = info ? info->duplicate() : infoClass();
    // A record whose runs were never built keeps none: an empty styled text would stand for its
    // text wherever the record is read.
    copy.sText = styledTextModule::copyStyledText(sText);
    return copy;
}
