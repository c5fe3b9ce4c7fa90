#pragma once

#include "src/document/DocumentParts.h"
class DocumentCommands;
class docWindow;

// The print commands of the document window. Each loads the document's own print settings and
// header and footer, builds the print text in the hidden buffer (the output join: sections
// joined with section marks, inserts expanded, codes printing cannot carry removed) and opens the
// print window: a modal preview when gPrintPreview is set, else the printer dialog and a print
// straight to the printer.
namespace Printing {

// The page set-up dialog; on OK its setup string becomes gPrinterSettings.
void menuPageSetup();
// Prints (or previews) the section selected in the section list; nothing without a selection.
void menuPrintSection(docWindow &doc);
// Asks for the sections and prints (or previews) them joined.
void menuPrintAllSections(docWindow &doc);
// Prepares section index of theText as the print text and opens the print window.
void printOneSection(docWindow &doc, int index);

// Has the print layout's line-break threads set up the fonts of the document's text in the
// background, so that the first Print Preview finds them ready: the open road calls it once a
// document is open.
void prepareFor(const docWindow &doc);
// The document's words measured ahead for its print stop (the document closes).
void forget(const docWindow &doc);
// How many threads measure a document's words ahead.
int threadsMeasuringAhead();
// How many line-break threads prepareFor sets the fonts up on: some of them, not all, for memory.
int threadsSetUpAhead();

// The print-time header and footer: the document's pair, or the default pair when both of the
// document's texts are empty.
void chooseHeadFoot(const docWindow &doc);

// This subsystem's part of every document window: the toolbar's Print item, which prints the
// section shown, or every section on an Option click.
class WindowEvents final : public PrintingEvents {
public:
    void printButton_Action(docWindow &doc) override;
    void windowClosed(docWindow &doc) override;
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

// Registers the menu handlers and enabling steps of this subsystem with the document window;
// once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Printing
