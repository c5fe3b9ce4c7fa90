#pragma once

#include <QList>

#include <memory>

class Picture;

// The interface pictures, loaded at launch by the application object. Read and written directly on
// the user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline std::shared_ptr<Picture> iSectionNew, iSectionName, iSectionDup, iSectionMerge, iSectionMove,
    iSectionTrash;
inline std::shared_ptr<Picture> iSectionNewDisabled, iSectionNameDisabled, iSectionDupDisabled,
    iSectionMergeDisabled, iSectionMoveDisabled, iSectionTrashDisabled;
inline QList<std::shared_ptr<Picture>> iSectionIconPushed(6); // elements 0 to 5
inline std::shared_ptr<Picture> iDragButton, iCantEdit, iFirst, iPrevious, iNext, iLast,
    iRightTriangle, iStylePict;

} // namespace GlobalsModule
