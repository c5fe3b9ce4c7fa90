#include "src/htmlexport/HtmlExport.h"

#include "src/htmlexport/HtmlExportGlobals.h"
#include "src/interchange/ExportNames.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlPages.h"
#include "src/app_preferences/HTMLOpener.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/SectionOutput.h"
#include "src/sections/Sections.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace GlobalsModule;

namespace HtmlExport {

namespace {

constexpr int kOneSectionProgressAbove = 4000;
constexpr int kSeveralProgressAbove = 2000;
constexpr int kCharactersPerUnit = 500;
constexpr qint64 kProgressEveryMs = 100;

QString progressTitle(const QString &fileName) { return QStringLiteral("Saving file \"") + fileName + QStringLiteral("\"..."); }

// The section's text with its insert codes expanded from the snapshot, in the runs the output
// buffer would hold. None when the window closed meanwhile.
std::optional<StyledText> expanded(docWindow &doc, const Interchange::SectionSnapshot &sections, const TextClass &section,
                                   bool styled)
{
    const EditField &buffer = *doc.hiddenEdit4;
    StyledText text = styled && section.sText ? Interchange::inBufferForm(*section.sText, buffer)
                                              : Interchange::plainInBufferForm(section.text, buffer);
    doc.nestedCount = 0;
    if (Interchange::HTMLHandleInsert(doc, sections, text) == Interchange::ExpandResult::WindowClosed)
        return std::nullopt;
    return withoutLinkMarks(Interchange::inBufferForm(text, buffer));
}

// True when file lies directly in folder (both resolved).
// The save dialog's type of the exported pages, registered for the dialog's filter.
QString pagesFileType()
{
    FileType type(QStringLiteral("HTML pages"), QStringLiteral("html;htm"), QStringLiteral("TEXT"), QString());
    type.setDisplayName(QStringLiteral("HTML pages"));
    FileTypeRegistry::add(type);
    return type.Name();
}

bool isInside(const FolderItem &file, const FolderItem &folder)
{
    const QString resolvedFolder = QFileInfo(folder.NativePath()).canonicalFilePath();
    const QFileInfo info(file.NativePath());
    return !resolvedFolder.isEmpty() && !info.isSymLink()
        && QFileInfo(info.path()).canonicalFilePath() == resolvedFolder;
}

enum class ReplaceAnswer { Replace, Skip, Cancel };

// Asks whether the export may replace the files of these names, already in the chosen folder.
ReplaceAnswer askReplace(const QStringList &names)
{
    MessageDialog d;
    d.setTitle(QStringLiteral("Replace Files?"));
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(QStringLiteral("\u201C") + name + QStringLiteral("\u201D"));
    d.setMessage(names.size() == 1
                     ? quoted[0] + QStringLiteral(" already exists in the chosen folder. Do you want to replace it?")
                     : QStringLiteral("These files already exist in the chosen folder: ") + quoted.join(QStringLiteral(", "))
                           + QStringLiteral(". Do you want to replace them?"));
    d.setExplanation(QStringLiteral("Skip writes the other pages and leaves these files as they are."));
    d.setIcon(MessageDialog::GraphicCaution);
    d.ActionButton().setCaption(QStringLiteral("Replace"));
    d.AlternateActionButton().setCaption(QStringLiteral("Skip"));
    d.AlternateActionButton().setVisible(true);
    d.CancelButton().setVisible(true);
    MessageDialogButton *answer = d.ShowModal();
    if (answer == &d.ActionButton())
        return ReplaceAnswer::Replace;
    if (answer == &d.AlternateActionButton())
        return ReplaceAnswer::Skip;
    return ReplaceAnswer::Cancel;
}

// Writes the page; true when it was written.
bool writePage(FolderItem file, const QString &html, QStringList &failures)
{
    const QString error = AtomicSave::write(file, fileText(html).toUtf8());
    if (!error.isEmpty()) {
        failures.append(QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D: ") + error);
        return false;
    }
    file.setMacCreator(creatorCode(gHTMLCreator));
    return true;
}

} // namespace

QString creatorCode(const QString &creator)
{
    const qsizetype open = creator.indexOf(u'(');
    return open < 0 ? creator.left(4) : creator.mid(open + 1, 4);
}

void menuExportHTML(docWindow &doc)
{
    if (Keyboard::AsyncOptionKey())
        return;
    WindowRef<docWindow> alive(&doc);
    Sections::storeShownSection(doc);
    const QStringList chosen = Interchange::chooseSections(doc, QStringLiteral("Export as HTML"), true);
    if (chosen.isEmpty() || !alive.isOpen())
        return;
    const HTMLPrefsClass prefs = doc.HTMLPrefs.value_or(newDocumentHTMLPrefs());
    gHTMLExport = optionsString({prefs.oneFile, prefs.generateTOC, prefs.keepFonts, prefs.lcase, prefs.templateName});
    gDialogReturn = false; // closing the window by its frame is a Cancel
    HTMLExportWindow &options = HTMLExportWindow::get();
    options.setSeveralSections(chosen.size() > 1);
    options.ShowModal();
    if (gDialogReturn && alive.isOpen())
        exportHTMLRoutine(doc, chosen);
}

void exportHTMLRoutine(docWindow &doc, const QStringList &range)
{
    WindowRef<docWindow> alive(&doc);
    const int count = int(range.size());
    const HtmlOptions options = parseOptions(gHTMLExport);
    doc.HTMLPrefs = HTMLPrefsClass{options.oneFile, options.generateTOC, options.keepFonts, options.lcase,
                                   options.templateName};

    PageContext context;
    context.encode = {options.keepFonts, options.lcase, gAutoReduce};
    context.table = EntityTable::current();
    context.templates = HTMLreturnTemplates(options.templateName);
    context.windowTitle = ExportNames::documentBaseName(doc.Title());
    // The contents page is written when the option asks for it or the template links to it.
    const bool withTOC = options.generateTOC
                      || context.templates.document.contains(QLatin1String("{TOCfilename}"), Qt::CaseInsensitive);
    const bool onePerSection = count > 1 && !options.oneFile;
    if (!onePerSection)
        context.templates = HTMLreturnTemplates(QStringLiteral("default"));
    if (!context.templates.unreadable.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("The HTML export could not read the template file \u201C")
               + context.templates.unreadable.join(QStringLiteral("\u201D, \u201C"))
               + QStringLiteral("\u201D in the HTML Templates folder. Nothing was written."));
        return;
    }
    QStringList failures;
    context.failures = &failures;

    const Interchange::SectionSnapshot snapshot(doc);
    QList<int> indexes;
    qint64 total = 0;
    for (const QString &name : range) {
        indexes.append(snapshot.number(name));
        total += doc.theText[indexes.last()].text.size();
    }
    // The file the writer names is proposed under the document's (or the one section's) whole
    // name, as the other exports propose theirs; the pages made beside it get web-safe names.
    const QString proposed = ExportNames::fileName(count == 1 ? doc.theText[indexes[0]].name : context.windowTitle,
                                                   QStringLiteral(".html"));
    const FolderItem file = GetSaveFolderItem(pagesFileType(), proposed);
    if (!file || !alive.isOpen())
        return;

    bool progress = count == 1 ? total > kOneSectionProgressAbove : total > kSeveralProgressAbove;
    progressWindow *bar = progress ? &progressWindow::get() : nullptr;
    if (bar) {
        context.step = [bar] { bar->updateProgress(QString(), 1); };
        if (!onePerSection)
            bar->startProgress(progressTitle(file.Name()), QString(), int(total / kCharactersPerUnit));
    }

    QList<ExportSection> sections;
    for (int index : indexes) {
        const auto text = expanded(doc, snapshot, doc.theText[index], options.oneFile && count > 1);
        if (!text)
            return;
        sections.append({doc.theText[index].name, *text});
    }

    // The page the chosen application opens after the export: the file chosen in the save dialog
    // (the one page, or the table of contents), else the first section page written.
    FolderItem firstWritten;
    if (count == 1) {
        if (writePage(file, singleSectionPage(sections[0], context), failures))
            firstWritten = file;
    } else if (options.oneFile) {
        if (writePage(file, oneFilePage(sections, context), failures))
            firstWritten = file;
    } else {
        const FolderItem folder = file.Parent();
        const QList<Page> pages = perSectionPages(sections, file.Name(), withTOC, context);
        // The file chosen in the save dialog was asked about there; any other page that would
        // replace a file already in the folder is asked about here, before anything is written.
        QStringList existing;
        for (const Page &page : pages) {
            const bool chosen = page.fileName == file.Name() && withTOC;
            const FolderItem target = chosen ? file : folder.Child(page.fileName);
            if (!chosen && target && target.Exists())
                existing.append(page.fileName);
        }
        bool replaceExisting = true;
        if (!existing.isEmpty()) {
            switch (askReplace(existing)) {
            case ReplaceAnswer::Replace: break;
            case ReplaceAnswer::Skip: replaceExisting = false; break;
            case ReplaceAnswer::Cancel:
                if (bar)
                    bar->stopProgress();
                return;
            }
        }
        // Every page goes beside its target first; the pages replace the folder's files only
        // when all of them are written, so a failure midway leaves the folder as it was.
        QList<AtomicSave::Replacement> replacements;
        replacements.reserve(pages.size());
        for (const Page &page : pages) {
            const FolderItem target = page.fileName == file.Name() && withTOC ? file : folder.Child(page.fileName);
            if (!target || !isInside(target, folder)) {
                failures.append(QStringLiteral("\u201C") + page.fileName
                                + QStringLiteral("\u201D would not be inside the chosen folder."));
                continue;
            }
            if (!replaceExisting && existing.contains(page.fileName))
                continue;
            replacements.append({target, fileText(page.html).toUtf8()});
        }
        // The page being written is named at most every kProgressEveryMs: redrawing the window
        // for each of many small pages would take longer than writing them.
        QElapsedTimer shown;
        const QString error = AtomicSave::writeAll(replacements, [bar, &shown](const FolderItem &target) {
            if (!bar || (shown.isValid() && shown.elapsed() < kProgressEveryMs))
                return;
            bar->startProgress(progressTitle(target.Name()), QString(), 0);
            shown.start();
        });
        if (!error.isEmpty()) {
            if (bar)
                bar->stopProgress();
            Beep();
            failures.prepend(QStringLiteral("The HTML export was stopped: ") + error
                             + QStringLiteral(". No page was replaced: the folder holds its files as before."));
            MsgBox(failures.join(u'\n'));
            return;
        }
        for (const AtomicSave::Replacement &written : replacements) {
            FolderItem target = written.file;
            target.setMacCreator(creatorCode(gHTMLCreator));
            if (!firstWritten || target == file)
                firstWritten = target;
        }
    }
    if (bar)
        bar->stopProgress();
    if (!failures.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("The HTML export could not write everything:\n") + failures.join(u'\n'));
    }
    if (firstWritten && gHTMLCreator != HTMLOpener::kDoNotOpen
        && !HTMLOpener::openPage(gHTMLCreator, firstWritten.NativePath()))
        MsgBox(QStringLiteral("The export is written, but no web browser could be opened to show it. The page is "
                              "\u201C")
               + firstWritten.NativePath() + QStringLiteral("\u201D."));
}

} // namespace HtmlExport
