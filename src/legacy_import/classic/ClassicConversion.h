#pragma once

#include <QString>

#include <functional>

class FolderItem;
class Window;
class docWindow;

// The conversion of a classic document (Mac type "Oart", ".oart"), which keeps all of itself in
// the file's resource fork, into a new document window holding no file. The file is only read.
namespace ClassicConversion {

// What the conversion takes from the application that runs it.
struct Hooks {
    // Counts the new window among the opened documents (given the file's full path).
    std::function<void(const QString &path)> addWindow;
    // Brings the window onto a screen and within its size.
    std::function<void(Window &window)> adjustWindowSize;
    // Sees every progress label shown, with the bar's maximum; for tests.
    std::function<void(const QString &label, int maximum)> progressShown;
};

// The converted window, shown; nullptr when the file has no readable resource fork: nothing is
// made, and a message names the file and says whether its fork is missing or damaged. Every way out, an exception from a service included, clears
// gIsOpening, ends the progress run and closes the window unless it was shown.
docWindow *convertOldOV(const FolderItem &file, const Hooks &hooks);

} // namespace ClassicConversion
