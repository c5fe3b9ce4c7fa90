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
    copy.sText = sText ? styledTextModule::copyStyledText(*sText) : StyledText();
    return copy;
}
