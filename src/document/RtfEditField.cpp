/*
 * Defines the constructor, which adds no setup to EditField's own.
 */
#include "src/document/RtfEditField.h"

RtfEditField::RtfEditField() = default;
