/*
 * Copies an information record, making each date that is set anew from its total seconds.
 */
#include "src/document/records/infoClass.h"

infoClass infoClass::duplicate() const
{
    // Carries countedText over too, though == ignores it.
    infoClass copy = *this;
    copy.created = created ? std::optional<Date>(Date::fromTotalSeconds(created->TotalSeconds()))
                           : std::nullopt;
    copy.modified = modified
        ? std::optional<Date>(Date::fromTotalSeconds(modified->TotalSeconds()))
        : std::nullopt;
    return copy;
}
