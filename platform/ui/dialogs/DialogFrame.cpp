#include "platform/ui/dialogs/DialogFrame.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/WindowPlacement.h"

#include <QDialog>

#include <algorithm>

void frameAsDialog(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (dialog.parentWidget())
        return;
    // Without a window of its own to stand over, the box still belongs to the document in front.
    if (Window *doc = WindowList::frontDocument())
        WindowManagerHints::standOver(dialog, doc->qtWidget());
    const QRect area = WindowPlacement::frontScreenArea();
    const QSize size = dialog.sizeHint();
    dialog.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                area.top() + std::max(0, (area.height() - size.height()) / 3));
}
