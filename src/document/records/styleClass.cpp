/*
 * Builds the fallback style from the default font and size in force at the call.
 */
#include "src/document/records/styleClass.h"

#include "src/shared/PreferenceValues.h"

styleClass newNormalStyle()
{
    styleClass style;
    style.name = QStringLiteral("Normal");
    style.textFont = GlobalsModule::gDefaultFont;
    style.textSize = GlobalsModule::gDefaultSize;
    style.textColor = Color(0, 0, 0);
    // Left at 0, this would claim the digit-0 shortcut.
    style.fkey = -1;
    return style;
}
