#pragma once

#include <QString>

// The program's file types as the file dialogs name them.
namespace FileTypes {

// The filter of every document and import type the program opens, ";"-joined. Only the current
// document format ("ovx") is listed until the readers of the other types exist.
QString All();

} // namespace FileTypes
