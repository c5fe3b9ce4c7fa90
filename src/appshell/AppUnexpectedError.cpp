/*
 * Turns an exception that reached the application into a severe-error alert. Version, kind of
 * error, number and message are joined into one text, which goes both on the clipboard and into
 * the alert's explanation, so the two agree. The user then picks between mailing a report, going
 * on and quitting, and that choice becomes the return value.
 */
#include "src/appshell/App.h"

#include "platform/system/Desktop.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/xml/XmlException.h"

namespace {

// The host's line end: the details are pasted into mail programs of this system.
const QString kLineEnd = QStringLiteral("\n");

// Where the alert's "Email Bug Report" writes to; apart from the Help menu's support address.
const QString kBugReportAddress = QStringLiteral("bugs@corvaneworks.example");

QString kindText(const RuntimeException &error)
{
    if (dynamic_cast<const NilObjectException *>(&error))
        return QStringLiteral("NilObject exception.");
    if (dynamic_cast<const OutOfBoundsException *>(&error))
        return QStringLiteral("OutOfBounds exception.");
    if (auto *xml = dynamic_cast<const XmlException *>(&error))
        return QStringLiteral("XML exception Line (") + xml->Line() + QStringLiteral(") Node (") + xml->Node()
               + QLatin1Char(')');
    return QStringLiteral("Unknown exception.");
}

} // namespace

bool App::Event_UnhandledException(const RuntimeException &error)
{
    Beep();
    const QString details = QStringList{QStringLiteral("Version: ") + LongVersion(),
                                        QStringLiteral("The Error: ") + kindText(error),
                                        QStringLiteral("Error #: ") + QString::number(error.ErrorNumber()),
                                        QStringLiteral("Error Message: \u201C") + error.Message()
                                            + QStringLiteral("\u201D")}
                                .join(kLineEnd);
    {
        // Filled before the alert opens, since the alert says the details are already there. The
        // block ends the Clipboard object's life before the modal wait.
        Clipboard clipboard;
        clipboard.setText(details);
        clipboard.Close();
    }
    const QString explanation =
        QStringLiteral("If you can, save any open files and quit Orvella immediately.") + kLineEnd
        + QStringLiteral("You may have to force Orvella to quit if it won't quit manually.") + kLineEnd
        + QStringLiteral("Please report this error code to Corvane Works (the details have been placed on the "
                         "clipboard for you to paste into an email).")
        + kLineEnd + kLineEnd + details;

    MessageDialog alert;
    alert.setIcon(MessageDialog::GraphicCaution);
    alert.setMessage(QStringLiteral("Severe Error Encountered!"));
    alert.setExplanation(explanation);
    alert.ActionButton().setCaption(QStringLiteral("Email Bug Report"));
    alert.CancelButton().setVisible(true);
    alert.CancelButton().setCaption(QStringLiteral("Attempt to continue"));
    alert.AlternateActionButton().setVisible(true);
    alert.AlternateActionButton().setCaption(QStringLiteral("Quit Orvella"));
    MessageDialogButton *pressed = alert.ShowModal();
    if (pressed == &alert.ActionButton()) {
        // The mail is opened with address and subject only; the details come from the user's
        // paste.
        ShowURL(QStringLiteral("mailto:") + kBugReportAddress + QStringLiteral("?Subject='Orvella Bug Report'"));
        return true;
    }
    // False only for the Quit Orvella button; any other outcome counts as going on.
    return pressed != &alert.AlternateActionButton();
}
