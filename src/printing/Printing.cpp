#include "src/printing/Printing.h"

#include "platform/ui/Application.h"

namespace Printing {

void menuPageSetup()
{
    Beep();
}

void menuPrintSection(docWindow & /*doc*/)
{
    Beep();
}

void menuPrintAllSections(docWindow & /*doc*/)
{
    Beep();
}

} // namespace Printing
