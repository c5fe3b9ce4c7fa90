#pragma once

#include "platform/ui/EditField.h"

// The edit field the RTF reader writes into: the reader gives it the parsed text with its style
// runs through the field's styled-text operations. A document window's hidden conversion buffer
// (hiddenEdit) is one.
class RtfEditField : public EditField {
public:
    RtfEditField();
};
