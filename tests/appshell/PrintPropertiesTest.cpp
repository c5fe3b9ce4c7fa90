// The framework's print dialog as the user meets it: over the document it prints; its Properties
// button opens the paper's set-up without margins of its own (the printout uses the document's);
// the printer choice, the copies and the page range stay.

#include "AppShellTestSupport.h"
#include "tests/support/PageSetupLook.h"

#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

class PrintPropertiesTest : public AppShellTest {};

TEST_F(PrintPropertiesTest, ThePropertiesButtonShowsThePaperAndNoMarginsOfItsOwn)
{
    launch();
    docWindow *doc = application->returnFrontDoc();
    ASSERT_NE(doc, nullptr);
    doc->Show();
    bool overTheDocument = false;
    bool sawPrintDialog = false;
    bool sawProperties = false;
    bool printerChoice = false;
    bool copiesAndRange = false;
    PageSetupLook look;
    QTimer::singleShot(0, [&] {
        auto *print = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!print)
            return;
        sawPrintDialog = true;
        overTheDocument = print->windowHandle() && print->windowHandle()->transientParent() == doc->qtWidget()->windowHandle();
        auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers"));
        printerChoice = printers && printers->isVisibleTo(print) && printers->count() > 0;
        auto *copies = print->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *range = print->findChild<QAbstractButton *>(QStringLiteral("printRange"));
        copiesAndRange = copies && copies->isEnabled() && range && range->isEnabled();
        auto *properties = print->findChild<QAbstractButton *>(QStringLiteral("properties"));
        if (properties && properties->isEnabled()) {
            // The button's own dialog runs modally inside the click.
            QTimer::singleShot(0, [&, print] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (dialog && dialog != print) {
                    sawProperties = true;
                    look = lookAtPageSetup(*dialog);
                    dialog->reject();
                }
            });
            properties->click();
        }
        print->reject();
    });
    // The real dialog, not the responder's answer.
    const ModalHook::RequestHandler responder = ModalHook::setRequestHandler({});
    PrinterSetup setup;
    const std::unique_ptr<PageContext> job = OpenPrinterDialog(setup);
    ModalHook::setRequestHandler(responder);
    EXPECT_EQ(job, nullptr);
    ASSERT_TRUE(sawPrintDialog);
    EXPECT_TRUE(overTheDocument) << "the print dialog is not transient for the document window";
    EXPECT_TRUE(printerChoice);
    EXPECT_TRUE(copiesAndRange);
    ASSERT_TRUE(sawProperties) << "the Properties button opened no dialog";
    EXPECT_EQ(look.marginsShown.join(QStringLiteral(", ")).toStdString(), "") << "margins shown beside the document's";
    EXPECT_TRUE(look.paperShown);
}
