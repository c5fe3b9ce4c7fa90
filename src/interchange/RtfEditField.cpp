/*
 * Defines the field's constructor out of line, with default behaviour only.
 */
#include "src/interchange/RtfEditField.h"

RtfEditField::RtfEditField() = default;
