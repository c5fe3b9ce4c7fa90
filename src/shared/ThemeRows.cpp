#include "src/shared/ThemeRows.h"

namespace ThemeRows {

const QStringList &toolbar()
{
    static const QStringList names = {
        QStringLiteral("document-save"),          QStringLiteral("document-open"),
        QStringLiteral("document-print"),         QStringLiteral("format-text-uppercase"),
        QStringLiteral("format-list-unordered"),  QStringLiteral("document-properties"),
        QStringLiteral("edit-find"),              QStringLiteral("bookmark-new"),
        QStringLiteral("accessories-dictionary"), QStringLiteral("format-text-clear"),
        QStringLiteral("format-text-bold"),       QStringLiteral("format-text-italic"),
        QStringLiteral("format-text-underline"),  QStringLiteral("format-text-color"),
    };
    return names;
}

const QStringList &sectionButtons()
{
    static const QStringList names = {QStringLiteral("list-add"),  QStringLiteral("edit-rename"),
                                      QStringLiteral("edit-copy"), QStringLiteral("merge"),
                                      QStringLiteral("view-sort-ascending"), QStringLiteral("user-trash")};
    return names;
}

const QStringList &scriptButtons()
{
    static const QStringList names = {QStringLiteral("document-new"), QStringLiteral("accessories-text-editor"),
                                      QStringLiteral("edit-copy"), QStringLiteral("list-remove"),
                                      QStringLiteral("media-playback-start")};
    return names;
}

} // namespace ThemeRows
