#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The fonts installed on this system, by index in the system's order (the font database's
// family list, each family once and without foundry suffixes). A system without fonts gives a
// count of 0.
namespace InstalledFonts {

// The families in their order, each once (letter case ignored), "Name [foundry]" as "Name".
QStringList distinctFamilies(const QStringList &families);

int FontCount();
// The family at index 0 .. FontCount() - 1; empty outside that range.
QString Font(int index);

// Test seam: while set, these names stand for the installed families.
void setTestFonts(std::optional<QStringList> families);

} // namespace InstalledFonts
