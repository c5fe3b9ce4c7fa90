#pragma once

#include "src/shared/GlobalsModule.h"

#include <memory>

class PrinterSetup;

// Whether the print window shows a preview, and the printer set up for the application. Read and
// written directly on the user-interface thread; GlobalsModule::setLaunchValues() gives their
// launch values.
namespace GlobalsModule {

inline bool gPrintPreview = false;
inline std::shared_ptr<PrinterSetup> printer;

inline const bool printingLaunchValuesAdded = addLaunchStep([] {
    gPrintPreview = false;
    printer.reset();
});

} // namespace GlobalsModule
