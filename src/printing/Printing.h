#pragma once

class docWindow;

// Printing the sections of a document. The page layout and the print dialogs are not part of
// this build yet: the commands answer with a beep and print nothing.
namespace Printing {

// The page set-up dialog, its settings string kept in gPrinterSettings.
void menuPageSetup();
// Prints the section selected in the section list; gPrintPreview asks for the preview instead.
void menuPrintSection(docWindow &doc);
// Lets the user choose sections and prints them joined.
void menuPrintAllSections(docWindow &doc);

} // namespace Printing
