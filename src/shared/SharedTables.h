#pragma once

#include "src/shared/HTMLSpecialCharClass.h"
#include "src/shared/StatsClass.h"

#include "platform/core/Dictionary.h"

#include <QList>
#include <QString>

// The tables read by several subsystems: the statistics rows, the HTML special characters and the
// global glossary. Read and written directly on the user-interface thread;
// GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline QList<StatsClass> gStats(4);                                      // elements 0 to 3
inline QList<HTMLSpecialCharClass> gHTMLSpecialCharTable{HTMLSpecialCharClass()}; // 1-based
inline CaseInsensitiveDictionary<QString> gGlobalGlossaryDictionary;

} // namespace GlobalsModule
