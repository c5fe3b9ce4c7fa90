#include "platform/ui/dialogs/DialogFrame.h"

#include "platform/ui/WindowPlacement.h"

#include <QDialog>

#include <algorithm>

void frameAsDialog(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (dialog.parentWidget())
        return;
    const QRect area = WindowPlacement::frontScreenArea();
    const QSize size = dialog.sizeHint();
    dialog.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                area.top() + std::max(0, (area.height() - size.height()) / 3));
}
