#include "src/legacy_import/classic/ClassicConversion.h"

#include "src/document/records/StoredFields.h"
#include "src/legacy_import/classic/ClassicResources.h"
#include "src/legacy_import/StoredNames.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/AppState.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/progressWindow.h"
#include "src/shared/styledTextModule.h"
#include "src/statistics/Statistics.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/FolderItem.h"
#include "platform/files/ResourceFork.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace ClassicConversion {
namespace {

// Forks above this size convert with the progress window whatever the file's type.
constexpr qint64 kProgressForkSize = 500000;

// Ends the conversion's hold on shared state on every way out.
class ConversionScope {
public:
    ConversionScope() { GlobalsModule::gIsOpening = true; }
    ~ConversionScope()
    {
        if (fork)
            fork->Close();
        if (progressRunning)
            progressWindow::get().stopProgress();
        if (window.isOpen() && !shown) {
            // Nothing of it was ever the user's: closed without asking to save.
            window->dontSave = true;
            window->Close();
        }
        GlobalsModule::gIsOpening = false;
    }
    ConversionScope(const ConversionScope &) = delete;
    ConversionScope &operator=(const ConversionScope &) = delete;

    std::shared_ptr<ResourceFork> fork;
    WindowRef<docWindow> window;
    bool progressRunning = false;
    bool shown = false;
};

// Removes the control codes other than TAB, LF and CR that the section's text holds from the
// working copy, run by run (a run keeps its style and loses the codes it held; one left empty is
// dropped); the number removed. Done here rather than by the find-and-replace service so that it
// shows no progress of its own and cannot be cancelled: the count is never negative.
int removeControlCodes(StyledText &working, const QString &text)
{
    bool present[32] = {};
    bool any = false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 32 && c != 9 && c != 10 && c != 13)
            any = present[c] = true;
    }
    if (!any)
        return 0;
    int removed = 0;
    StyledText cleaned;
    for (int r = 0; r < working.StyleRunCount(); ++r) {
        StyleRun run = working.StyleRun(r);
        const qsizetype before = run.Text.size();
        run.Text.removeIf([&](QChar ch) { return ch.unicode() < 32 && present[ch.unicode()]; });
        removed += int(before - run.Text.size());
        if (!run.Text.isEmpty())
            cleaned.AppendStyleRun(run);
    }
    if (removed > 0)
        working = cleaned;
    return removed;
}

// Tells why file converts to nothing: a fork that is there but not well formed (in the file or
// in its "._" sidecar) is damage; otherwise the file has no fork to convert.
void refuse(const FolderItem &file)
{
    const QFileInfo info(file.NativePath());
    const bool damaged = file.LastErrorCode() == FolderItem::IOError
        || QFileInfo::exists(info.path() + QStringLiteral("/._") + info.fileName());
    Beep();
    MsgBox(QStringLiteral("\u201C") + file.Name()
           + (damaged ? QStringLiteral("\u201D is damaged and cannot be converted.")
                      : QStringLiteral("\u201D has no resource fork.")));
}

} // namespace

docWindow *convertOldOV(const FolderItem &source, const Hooks &hooks)
{
    ConversionScope scope;
    FolderItem file = source;
    const bool progress = file.ResourceForkLength() > kProgressForkSize
        || file.MacType().compare(QLatin1String("Oart"), Qt::CaseInsensitive) == 0;
    scope.fork = file.OpenResourceFork();
    if (!scope.fork) {
        refuse(file);
        return nullptr;
    }
    const ResourceFork &fork = *scope.fork;

    auto *window = newHiddenWindow<docWindow>();
    scope.window = WindowRef<docWindow>(window);
    docWindow &doc = *window;

    const QString textType = QStringLiteral("TEXT");
    const int n = std::max(0, fork.ResourceCount(textType));
    doc.theText.resize(n + 1);
    const int maximum = n + 2;
    auto show = [&](const QString &label) {
        progressWindow::get().updateProgress(label, 1);
        if (hooks.progressShown)
            hooks.progressShown(label, maximum);
    };
    if (progress) {
        progressWindow::get().startProgress(
            QStringLiteral("Converting Orvella 1.3 file \"") + file.Name() + QLatin1Char('"'), QString(), maximum);
        scope.progressRunning = true;
    }

    for (int i = 1; i <= n; ++i) {
        TextClass &section = doc.theText[i];
        section = TextClass();
        const QString stored = fork.ResourceName(textType, i - 1);
        section.name = stored;
        if (progress)
            show(QStringLiteral("Converting Section ") + stored);
        section.text = ClassicResources::text(fork, textType, stored);
        doc.hiddenEdit4->SetTextAndStyle(section.text, fork.GetNamedResource(QStringLiteral("styl"), stored));
        const StyledText fromField = doc.hiddenEdit4->StyledText();
        section.sText = styledTextModule::copyStyledText(fromField);
        StyledText working = styledTextModule::copyStyledText(fromField);
        if (removeControlCodes(working, section.text) > 0)
            section.sText = styledTextModule::copyStyledText(working);
        section.selStart = StoredFields::Fields(ClassicResources::text(fork, QStringLiteral("CPOS"), stored), u'\t').integer(1);
        section.selLength = StoredFields::Fields(ClassicResources::text(fork, QStringLiteral("SLEN"), stored), u'\t').integer(1);
        section.name = StoredNames::sectionName(doc, stored);
        doc.topicsList->AddRow(section.name);
    }
    if (progress)
        show(QStringLiteral("Converting misc data"));

    doc.history.clear(doc);
    doc.textHasChanged(false);
    doc.document = FolderItem();
    doc.setTitle(file.Name() + QStringLiteral(" (converted)"));
    if (hooks.addWindow)
        hooks.addWindow(file.AbsolutePath());
    GlobalsModule::addRecentFile(file.AbsolutePath());
    doc.oldCategory = 0;
    doc.topicsList->setListIndex(n > 0 ? 0 : -1);

    ClassicResources::readWindowPosition(fork, doc);
    ClassicResources::readToolbar(fork, doc);
    ClassicResources::readHeaderFooter(fork, doc);
    ClassicResources::readSectionRange(fork, doc);
    ClassicResources::readPrinting(fork, doc);
    ClassicResources::readHTML(fork, doc);
    ClassicResources::readStylesheet(fork, doc);
    ClassicResources::readPageSetup(fork);
    ClassicResources::readBackgroundColor(fork, doc);
    ClassicResources::readDefaultStyle(fork, doc);
    scope.fork->Close();
    scope.fork.reset();
    if (progress) {
        scope.progressRunning = false;
        progressWindow::get().stopProgress();
    }

    Statistics::loadInfo(doc);
    GlobalsModule::gIsOpening = false;
    GlobalsModule::updatePalettes(false);
    GlobalsModule::addWindowMenu(&doc);
    Findmarks::buildNamedBookmarks(doc);
    if (hooks.adjustWindowSize)
        hooks.adjustWindowSize(doc);
    doc.applyStoredLayout();
    doc.textHasChanged(true);
    scope.shown = true;
    doc.Show();
    return &doc;
}

} // namespace ClassicConversion
