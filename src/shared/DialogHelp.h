#pragma once

#include "src/shared/HoverHelp.h"

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

#include <QString>

namespace Sections {

// Gives control of dialog the hover help sentence: shown in the help area while the pointer is
// over it, blank when it leaves. helpText is the dialog's own property and lives as long as it.
inline void describe(Window &dialog, QString &helpText, Control &control, const QString &sentence)
{
    control.onMouseEnter = [&dialog, &helpText, sentence] { HoverHelp::show(dialog, helpText, sentence); };
    control.onMouseExit = [&dialog, &helpText] { HoverHelp::blank(dialog, helpText); };
}

} // namespace Sections
