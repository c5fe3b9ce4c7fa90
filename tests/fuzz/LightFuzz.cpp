// The light document reader over arbitrary XML, through the same loader File > Open uses: the
// bytes are written to a file and loaded into a new hidden window, which is then closed. The
// parser fetches no external entity and expands no entity declared in a DTD (only the five
// predefined ones and character references), so what a document expands to is bounded by its
// own length; the target traps when a section's text outgrows that bound.
#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/legacy_import/LegacyImport.h"
#include "src/shared/GlobalsModule.h"
#include "src/storage/fileModule.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Kept to the end of the process: destroyed with the other statics, after the look-ups of
    // the theme's icons have registered their own clean-up, it ends every run in a crash.
    static QApplication *app = new QApplication(*argc, *argv);
    (void)app;
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    LegacyImport::registerCommands(documentCommands());
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = folder->path() + QStringLiteral("/input.ovl");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    auto *doc = newWindow<docWindow>();
    doc->Hide();
    WindowRef<docWindow> ref(doc);
    fileModule::loadTheDocumentXML(doc, GetFolderItem(file), false);
    if (ref.isOpen()) {
        for (int i = 1; i < doc->theText.size(); ++i) {
            // base64 shrinks what it carries; "&#013;" grows to one line end at most.
            if (doc->theText[i].text.size() > qsizetype(size) || doc->theText[i].name.size() > qsizetype(size))
                __builtin_trap();
            if (!doc->theText[i].sText || doc->theText[i].sText->Text() != doc->theText[i].text)
                __builtin_trap();
        }
        doc->dontSave = true;
        doc->Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
