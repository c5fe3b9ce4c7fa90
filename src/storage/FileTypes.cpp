#include "src/storage/FileTypes.h"

namespace FileTypes {

QString All()
{
    return QStringLiteral("ovx");
}

} // namespace FileTypes
