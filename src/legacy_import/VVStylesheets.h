#pragma once

#include <QString>

class FolderItem;
class docWindow;

namespace fileModule {

// Appends the styles of a virtual-volume document (its "stylefolder" members, each a length
// byte and UTF-8 name, then a length byte and UTF-8 style text record) to doc's stylesheet, each
// name made unique. Empty on success; otherwise the message to show, and doc unchanged. Neither
// the default style nor the changed flag is touched, and nothing is sorted.
QString importStylesheets(docWindow &doc, FolderItem &file);

} // namespace fileModule
