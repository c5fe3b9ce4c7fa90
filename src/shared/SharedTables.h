#pragma once

#include "src/shared/HTMLSpecialCharClass.h"
#include "src/shared/StatsClass.h"

#include <QList>
#include <QString>

// The tables read by several subsystems: the statistics rows and the HTML special characters.
// Read and written directly on the user-interface thread; GlobalsModule::setLaunchValues() gives
// their launch values.
namespace GlobalsModule {

inline QList<StatsClass> gStats(4);                                               // elements 0 to 3
inline QList<HTMLSpecialCharClass> gHTMLSpecialCharTable{HTMLSpecialCharClass()}; // 1-based

} // namespace GlobalsModule
