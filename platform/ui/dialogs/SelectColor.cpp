/*
 * Offers the choice to ModalHook first and falls back on the Qt picker; colour is written only on
 * confirmation.
 */
#include "platform/ui/dialogs/SelectColor.h"

#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QColorDialog>

bool SelectColor(Color &colour, const QString &prompt)
{
    ModalRequest request(ModalRequest::Kind::SelectColor);
    request.prompt = prompt;
    request.color = colour;
    if (ModalHook::handleRequest(request)) {
        // The request started with the caller's colour, so a hook that only confirms gives that
        // same colour back.
        if (request.confirmed)
            colour = request.color;
        return request.confirmed;
    }
    const QColor chosen = QColorDialog::getColor(QColor(colour.Red, colour.Green, colour.Blue),
                                                 QApplication::activeWindow(), prompt);
    if (!chosen.isValid())
        return false;
    colour = Color(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
