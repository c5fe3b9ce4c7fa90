#include "platform/ui/dialogs/MsgBox.h"

#include "platform/files/NativeName.h"
#include "platform/ui/dialogs/DialogFrame.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void MsgBox(const QString &text)
{
    ModalRequest request(ModalRequest::Kind::MessageBox);
    // A file name in it that is not UTF-8 shows readably.
    request.message = NativeName::display(text);
    request.actionCaption = QStringLiteral("OK");
    request.buttons << request.actionCaption;
    if (ModalHook::handleRequest(request))
        return;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    // Texts written with carriage returns (character 13) as line ends show their line breaks.
    QString shown = request.message;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    // An address or path the message gives can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setStandardButtons(QMessageBox::Ok);
    // Its letter, as every question's buttons have theirs.
    box.button(QMessageBox::Ok)->setText(Mnemonics::markedTogether({request.actionCaption}).first());
    frameAsDialog(box);
    box.exec();
}
