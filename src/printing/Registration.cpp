// What the printing subsystem registers with the document window: the print commands, their
// enabling and the toolbar's Print item.

#include "src/printing/Printing.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/printing/PrintingGlobals.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

using namespace GlobalsModule;

namespace Printing {

void registerCommands(DocumentCommands &commands)
{
    // The handlers and the enabling step below are added only when this name is registered for the
    // first time.
    if (!commands.firstRegistration(QStringLiteral("printing")))
        return;
    using C = DocumentCommands;
    commands.addMenuHandler(QStringLiteral("FilePageSetup"), C::does([](docWindow &) { menuPageSetup(); }));
    commands.addMenuHandler(QStringLiteral("FilePrint"), C::does([](docWindow &d) {
                                // The flag is global and outlasts a print, so it is set before the
                                // print command that reads it; Option held turns Print into a
                                // preview of the selected section.
                                gPrintPreview = Keyboard::AsyncOptionKey();
                                menuPrintSection(d);
                            }));
    commands.addMenuHandler(QStringLiteral("FilePrintAll"), C::does([](docWindow &d) {
                                // Cleared here because an earlier preview would otherwise leave it
                                // set.
                                gPrintPreview = false;
                                menuPrintAllSections(d);
                            }));
    commands.addMenuHandler(QStringLiteral("FilePrintPreview"), C::does([](docWindow &d) {
                                gPrintPreview = true;
                                menuPrintAllSections(d);
                            }));
    commands.addEnablingStep([](docWindow &doc, const MenuPass &pass) {
        pass.enableAll({"FilePageSetup", "FilePrintPreview"}, true);
        // Matches menuPrintSection, which does nothing without a selection; index 0, the first
        // section, counts as one.
        pass.enable("FilePrint", doc.topicsList->ListIndex() >= 0);
        // One section leaves this off, two turn it on.
        pass.enable("FilePrintAll", doc.topicsList->ListCount() >= 2);
    });
}

void WindowEvents::printButton_Action(docWindow &doc)
{
    // Option widens the print to all sections here, whereas for FilePrint it chooses the preview.
    if (Keyboard::AsyncOptionClick())
        menuPrintAllSections(doc);
    else
        menuPrintSection(doc);
}

void WindowEvents::windowClosed(docWindow &doc)
{
    forget(doc);
}

WindowEvents &windowEvents()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static WindowEvents events;
    return events;
}

} // namespace Printing
