#include "platform/ui/dialogs/MsgBox.h"

#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QMessageBox>

void MsgBox(const QString &text)
{
    ModalRequest request(ModalRequest::Kind::MessageBox);
    request.message = text;
    request.actionCaption = QStringLiteral("OK");
    request.buttons << request.actionCaption;
    if (ModalHook::handleRequest(request))
        return;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
