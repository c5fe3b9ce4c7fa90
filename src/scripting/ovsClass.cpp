/*
 * Runs script texts and gives them their commands on the front document. executeScript makes this
 * instance the engine and a second, local one the context, so the state of a run (progressShown,
 * withinEditor) sits on the engine while the script's calls go to the other. It snapshots the
 * sections before the run, and markIfChanged compares them afterwards. Named sections are found
 * through returnSectionIndex, which counts from 1, while the rows of topicsList count from 0;
 * hence the repeated index - 1. Text crosses between script and document through toScript and
 * fromScript.
 */
#include "src/scripting/ovsClass.h"

#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/ExportNames.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptModule.h"
#include "src/sections/Sections.h"
#include "src/shared/ApplicationServices.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FileUtils.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/FileTypes.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegEx.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDate>

#include <optional>
#include <utility>

using namespace GlobalsModule;

namespace {

// The front document window, looked up afresh; held as a WindowRef so a caller can tell after a
// dialog whether it is still open.
WindowRef<docWindow> frontDocument()
{
    ApplicationServices *application = ApplicationServices::current();
    docWindow *doc = application ? application->returnFrontDoc() : nullptr;
    // A window that is already closed becomes null here, so one test of the reference covers no
    // application, no document and a closed document alike.
    return WindowRef<docWindow>(doc && !doc->isClosed() ? doc : nullptr);
}

// Compared with SameText, so a script may write it in any letter case.
const QString kAllSections = QStringLiteral("#ALL#");

// Scripts see the desktop's line end (returnChar) in every text they read from a document, and
// every line end they write into one becomes the document's own paragraph end, so a text read,
// changed and written back keeps its paragraphs.
QString toScript(const QString &documentText) { return ReplaceAllExact(documentText, TextLineEnd, EndOfLine); }
QString fromScript(const QString &scriptText) { return ReplaceLineEndings(scriptText, TextLineEnd); }

} // namespace

namespace scriptBinding {

QString compileErrorMessage(int line, int errorNumber, const QString &message)
{
    const int library = scriptModule::libraryLength;
    const bool inLibrary = line < library;
    const int shown = inLibrary ? line : line - library;
    const QString errorText = scriptModule::ovsErrors ? scriptModule::ovsErrors->Lookup(errorNumber, QString()) : QString();
    return (inLibrary ? QStringLiteral("Script error in library.ovs in line ") : QStringLiteral("Script error in line "))
        + QString::number(shown + 1) + EndOfLine + QStringLiteral(" Error # ") + QString::number(errorNumber)
        + QStringLiteral(" :") + errorText + EndOfLine + message;
}

QString runtimeErrorMessage(int line, const RuntimeException &error)
{
    const QString reason = error.Message().isEmpty() ? error.typeName() : error.Message();
    return QStringLiteral("Script runtime error: line ") + QString::number(line + 1) + EndOfLine + reason;
}

} // namespace scriptBinding

// --- The engine

void ovsClass::executeScript(const QString &source, const QString &title, bool editorRun)
{
    // compileErrorMessage looks errors up in this table, so it has to be filled before Run; later
    // runs reuse it.
    if (!scriptModule::ovsErrors)
        scriptModule::loadOVSErrors();
    // Set before Run, because Event_CompilerError reads it while the run is going on.
    withinEditor = editorRun;
    const WindowRef<docWindow> doc = frontDocument();
    // Everything one run of a script changes in the document is one step of its history.
    std::optional<UndoHistory::Step> step;
    // The optional lives until the function returns, so the step stays open across the run and the
    // markIfChanged call at the end.
    if (doc)
        step.emplace(*doc.get(), title.isEmpty() ? QStringLiteral("Script") : title);
    QList<TextClass> before;
    if (doc) {
        doc->topicsList->setListIndex(doc->topicsList->ListIndex());
        // Brings the text area's content into theText before the snapshot. markIfChanged does the
        // same after the run, so both sides of the comparison are taken in the same state;
        // otherwise text typed before the run could count as the script's change.
        Sections::storeShownSection(*doc.get());
        before = doc->theText; // shares the records' data until the run changes them
    }
    progressWindow::get().startProgress(title, QStringLiteral("Running the script..."), 0);
    progressShown = true;
    ovsClass context;
    setContext(&context);
    setSource(source);
    QString failure;
    // No exception may leave this block, because the steps below have to run, above all the one
    // that detaches context. The two named exceptions are recognised by their C++ type or, for a
    // RuntimeException that merely carries such a name, by typeName; anything else gets the
    // general text.
    try {
        Run();
    } catch (const NilObjectException &) {
        failure = QStringLiteral("NilObjectException");
    } catch (const OutOfBoundsException &) {
        failure = QStringLiteral("OutOfBoundsException");
    } catch (const RuntimeException &error) {
        if (error.typeName() == QLatin1String("NilObjectException"))
            failure = QStringLiteral("NilObjectException");
        else if (error.typeName() == QLatin1String("OutOfBoundsException"))
            failure = QStringLiteral("OutOfBoundsException");
        else
            failure = QStringLiteral("Unknown Runtime error.");
    } catch (...) {
        failure = QStringLiteral("Unknown Runtime error.");
    }
    // context is a local object and ends with this function, while the engine lives on, so the
    // engine must not keep the pointer.
    setContext(nullptr);
    endProgress();
    if (!failure.isEmpty())
        MsgBox(failure);
    markIfChanged(doc, before);
}

// Reached from the error events and again at the end of executeScript; the flag makes the later
// call do nothing. It is cleared before stopProgress, so a call that arrives while the window is
// closing finds nothing left to stop.
void ovsClass::endProgress()
{
    if (!progressShown)
        return;
    progressShown = false;
    progressWindow::get().stopProgress();
}

// The editors get the line still counted from 0, with library lines taken off, whereas
// compileErrorMessage gets the raw line and does its own conversion.
void ovsClass::Event_CompilerError(int line, int errorNumber, const QString &message)
{
    const int library = scriptModule::libraryLength;
    const int shown = line < library ? line : line - library;
    if (withinEditor) {
        for (ScriptWindow *editor : scriptModule::scriptWindows())
            editor->markCompileError(shown, errorNumber);
    }
    // The run ends here: its progress window goes before the message is shown.
    endProgress();
    MsgBox(scriptBinding::compileErrorMessage(line, errorNumber, message));
}

void ovsClass::Event_RuntimeError(int line, const RuntimeException &error)
{
    endProgress();
    MsgBox(scriptBinding::runtimeErrorMessage(line, error));
}

void ovsClass::Event_Print(const QString &message) { MsgBox(message); }

// Gets the reference taken before the run, so a script that closed its document is caught by the
// first test. Content is compared, not the fact of writing: a script that alters a text and puts
// the same text back does not get the document marked here.
void ovsClass::markIfChanged(const WindowRef<docWindow> &doc, const QList<TextClass> &before)
{
    if (!doc.isOpen())
        return;
    Sections::storeShownSection(*doc.get());
    if (!sameContent(doc->theText, before))
        doc->textHasChanged(true);
}

// Position i in the name list is theText[i + 1], because getSectionList starts at entry 1. With
// sections A, B and C, looking for "b" stops at i = 1 and gives 2. The answer -1 stands both for
// no match and for no document.
int ovsClass::returnSectionIndex(const QString &name)
{
    const std::optional<QStringList> names = getSectionList();
    if (!names)
        return -1;
    for (int i = 0; i < names->size(); ++i)
        if (SameText(names->at(i), name))
            return i + 1;
    return -1;
}

// --- Helpers that need no document

QStringList ovsClass::splitString(const QString &text, const QString &delimiter) { return Split(text, delimiter); }

void ovsClass::setClipboard(const QString &text)
{
    Clipboard c;
    c.setText(text);
    c.Close();
}

QString ovsClass::getClipboard() { return Clipboard().Text(); }

QString ovsClass::today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

bool ovsClass::isNumber(const QString &text) { return IsNumeric(text); }

QString ovsClass::joinArray(const QStringList &items, const QString &delimiter) { return items.join(delimiter); }

bool ovsClass::contains(const QString &text, const QString &part) { return FileUtils::contains(text, part); }

QString ovsClass::returnChar() { return EndOfLine; }

QString ovsClass::tabChar() { return QStringLiteral("\t"); }

bool ovsClass::askSaveFile(const QString &name, const QString &text)
{
    // The script's name is only proposed, as a name inside the dialog's folder.
    const FolderItem file = GetSaveFolderItem(FileTypes::Simpletext().Name(), ExportNames::fileName(name, QString()));
    if (file.isNull())
        return false;
    return FileUtils::writeText(file, text);
}

void ovsClass::newDocument()
{
    if (ApplicationServices *application = ApplicationServices::current())
        application->newDoc();
}

QString ovsClass::pad(const QString &text, int count) { return FileUtils::pad(text, count); }

QString ovsClass::getVersion()
{
    ApplicationServices *application = ApplicationServices::current();
    return application ? application->Version : QString();
}

QString ovsClass::appName()
{
    Application *application = app();
    return application ? application->LongVersion() : QString();
}

// The progress window is shared, so a message sent by the context reaches the one executeScript
// started on the engine.
void ovsClass::updateStatus(const QString &message)
{
    if (frontDocument())
        progressWindow::get().updateProgress(message, 0);
}

// --- Sections

std::optional<QStringList> ovsClass::getSectionList()
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return std::nullopt;
    QStringList names;
    // Entry 0 of theText is not offered to scripts. Starting at 1 is what makes the + 1 in
    // returnSectionIndex right, so the two must change together.
    for (int i = 1; i < doc->theText.size(); ++i)
        names.append(doc->theText[i].name);
    return names;
}

void ovsClass::renameSection(const QString &oldName, const QString &newName)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return;
    // Sections that already answer to oldName are passed over, so a change of letter case alone,
    // "Intro" to "INTRO", is let through. With sections "Intro" and "Body", renaming "Intro" to
    // "body" stops at the second one and changes nothing.
    for (int i = 1; i < doc->theText.size(); ++i) {
        const QString &name = doc->theText[i].name;
        if (!SameText(name, oldName) && SameText(name, newName))
            return; // another section carries the new name
    }
    const int index = returnSectionIndex(oldName);
    if (index > 0)
        Sections::doRenameSection2(*doc.get(), index, newName);
}

// Works through the text area's selection, so the text lands in whichever section is shown.
void ovsClass::typeText(const QString &text)
{
    if (WindowRef<docWindow> doc = frontDocument())
        doc->wpText->setSelText(fromScript(text));
}

void ovsClass::findAndReplace(const QString &sectionName, const QString &findText, const QString &replacement,
                              bool caseSensitive)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return;
    const bool all = SameText(sectionName, kAllSections);
    // For "#ALL#" index stays -1, which is no error there, so the next test asks for all first. A
    // named section that is not found ends the call before the find globals are touched.
    const int index = all ? -1 : returnSectionIndex(sectionName);
    if (!all && index < 0)
        return;
    gFindPressed = QStringLiteral("Replace All");
    // A script's find text is literal, whatever the find dialog's tick was left at.
    FindQuery query;
    query.find = fromScript(findText);
    query.replace = fromScript(replacement);
    query.caseSensitive = caseSensitive;
    query.shownSectionOnly = !all;
    query.regex = false;
    // The find dialog opens with the script's texts next time; its tick stays as the user left it.
    const bool tick = gFindQuery.regex;
    // FindAndReplaceIt gets the local query, with regex off. Restoring the tick touches the global
    // copy alone, so it cannot turn the script's literal text into a pattern.
    gFindQuery = query;
    gFindQuery.regex = tick;
    // A limited replace works on the shown section, so the named one is shown for it and the
    // section that was current is shown again afterwards.
    const int before = doc->topicsList->ListIndex();
    // Section 3 is row 2. If row 0 was shown, the list goes to row 2 for the replace and back to
    // row 0; if row 2 was shown already, neither switch happens.
    if (!all && before != index - 1)
        doc->topicsList->setListIndex(index - 1);
    Findmarks::FindAndReplaceIt(*doc.get(), query, Findmarks::Report::Quietly);
    if (doc && !all && before != index - 1)
        doc->topicsList->setListIndex(before);
}

// A name that is already taken, in whatever letter case, is refused, since a look-up by name would
// find the earlier section.
bool ovsClass::newSection(const QString &name, const QString &text)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc || returnSectionIndex(name) != -1)
        return false;
    // Success is judged by the effect on the document: with three sections theText holds 4
    // entries, and the answer is true if it holds more afterwards.
    const int before = int(doc->theText.size());
    Sections::addDroppedSection(*doc.get(), name, fromScript(text), std::nullopt);
    return doc && int(doc->theText.size()) > before;
}

// The list has to be as long as the number of sections: with 4 entries in theText, 3 names are
// accepted and 2 are refused. The new order is not an argument of menuRearrangeSections2 but is
// left in the global gMoveSectionList, so it is set before the call.
bool ovsClass::rearrangeSections(const QStringList &names)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc || names.size() != int(doc->theText.size()) - 1)
        return false;
    gMoveSectionList = names.join(QLatin1Char('\t'));
    Sections::menuRearrangeSections2(*doc.get(), getSectionName());
    return true;
}

// Both arguments are ignored; it is the current section that gets duplicated, and without a
// current row nothing happens.
void ovsClass::duplicateSection(const QString &, const QString &)
{
    WindowRef<docWindow> doc = frontDocument();
    if (doc && doc->topicsList->ListIndex() >= 0)
        Sections::menuDuplicateSection(*doc.get());
}

QString ovsClass::getSelectedText()
{
    WindowRef<docWindow> doc = frontDocument();
    return doc ? toScript(doc->wpText->SelText()) : QString();
}

void ovsClass::appendText(const QString &text)
{
    if (WindowRef<docWindow> doc = frontDocument())
        doc->wpText->AppendText(fromScript(text));
}

// delTopic is given the window and no section, so the list's current row decides what goes; the
// row test keeps it from being called without one.
void ovsClass::deleteSection()
{
    WindowRef<docWindow> doc = frontDocument();
    if (doc && doc->topicsList->ListIndex() >= 0)
        Sections::delTopic(*doc.get());
}

bool ovsClass::switchToSection(const QString &name)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return false;
    const int index = returnSectionIndex(name);
    if (index < 0)
        return false;
    doc->topicsList->setListIndex(index - 1);
    // The row is read back instead of taking the switch for granted, so the answer is false if the
    // list ended up elsewhere or the window has closed.
    return doc && doc->topicsList->ListIndex() == index - 1;
}

// Sections come out in document order, whatever the order of names, and a name without a section
// is left out silently. Each one contributes a divider, a line end, its text and a final line end.
QString ovsClass::joinSections(const QStringList &names, const QString &separator)
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return QString();
    QSet<QString> wanted;
    for (const QString &n : names)
        wanted.insert(n.toLower());
    // The first section of each name, as the name look-up finds it.
    QHash<QString, int> firstOfName;
    for (int i = 1; i < doc->theText.size(); ++i)
        firstOfName.insert(doc->theText[i].name.toLower(), 0);
    // Walking backwards lets the lowest index win: with "Notes" at 2 and 4, entry 4 is written
    // first and then replaced by 2. Both sections are still visited below, and both contribute the
    // text of section 2, just as getSectionText("Notes") would give it.
    for (int i = int(doc->theText.size()) - 1; i >= 1; --i)
        firstOfName[doc->theText[i].name.toLower()] = i;
    QString joined;
    for (int i = 1; i < doc->theText.size(); ++i) {
        const QString &name = doc->theText[i].name;
        const QString key = name.toLower();
        if (!wanted.contains(key))
            continue;
        // A separator "== #sectionname# ==" becomes "== Notes ==", with the name in the section's
        // own letter case. Without a separator the divider is a bare line end, which leaves an
        // empty line before the text. The copy is needed because replace changes the string it is
        // called on.
        const QString divider = separator.isEmpty()
            ? EndOfLine
            : QString(separator).replace(QStringLiteral("#sectionname#"), name, Qt::CaseInsensitive);
        joined += divider + EndOfLine + toScript(doc->theText[firstOfName.value(key)].text) + EndOfLine;
    }
    return joined;
}

QString ovsClass::getSectionText(const QString &name)
{
    WindowRef<docWindow> doc = frontDocument();
    const int index = doc ? returnSectionIndex(name) : -1;
    return index > 0 ? toScript(doc->theText[index].text) : QString();
}

void ovsClass::setSectionText(const QString &name, const QString &scriptText)
{
    const QString text = fromScript(scriptText);
    WindowRef<docWindow> doc = frontDocument();
    const int index = doc ? returnSectionIndex(name) : -1;
    if (index < 0)
        return;
    TextClass &section = doc->theText[index];
    section.text = text;
    if (section.sText)
        section.sText->setText(text);
    // The text area holds its own copy of the current section. It has to follow the record,
    // because storeShownSection at the end of the run stores what the text area shows and would
    // bring the old text back.
    if (doc->topicsList->ListIndex() == index - 1) {
        if (section.sText)
            doc->wpText->setStyledText(*section.sText);
        else
            doc->wpText->setText(text);
    }
}

// Goes from the last row up, so a deletion does not shift the rows still to come. Each row is made
// current first because delTopic works on the current one, and doc is tested on each pass so that
// the loop ends if the window closes.
void ovsClass::deleteAllSections()
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return;
    for (int r = doc->topicsList->ListCount() - 1; r >= 0 && doc; --r) {
        doc->topicsList->setListIndex(r);
        Sections::delTopic(*doc.get());
    }
}

bool ovsClass::exists(const QString &name) { return frontDocument() && returnSectionIndex(name) != -1; }

// The empty answer for no current row also serves the selStart and selLength slots as their test
// that a section is shown.
QString ovsClass::getSectionName()
{
    WindowRef<docWindow> doc = frontDocument();
    if (!doc)
        return QString();
    const int row = doc->topicsList->ListIndex();
    return row >= 0 ? doc->topicsList->List(row) : QString();
}

// Getter and setter share a name and differ by argument, as the selLength pair does. The answer 0
// can mean the start of the text or no shown section.
int ovsClass::selStart()
{
    WindowRef<docWindow> doc = frontDocument();
    return doc && !getSectionName().isEmpty() ? doc->wpText->SelStart() : 0;
}

void ovsClass::selStart(int value)
{
    WindowRef<docWindow> doc = frontDocument();
    if (doc && !getSectionName().isEmpty())
        doc->wpText->setSelStart(value);
}

void ovsClass::selLength(int value)
{
    WindowRef<docWindow> doc = frontDocument();
    if (doc && !getSectionName().isEmpty())
        doc->wpText->setSelLength(value);
}

int ovsClass::selLength()
{
    WindowRef<docWindow> doc = frontDocument();
    return doc && !getSectionName().isEmpty() ? doc->wpText->SelLength() : 0;
}

QString ovsClass::findAndReplaceGrep(const QString &sectionName, const QString &pattern, const QString &replacement,
                                     bool)
{
    WindowRef<docWindow> doc = frontDocument();
    const int index = doc ? returnSectionIndex(sectionName) : -1;
    if (index < 0)
        return QString();
    // The pattern runs on the script form of the text, so it meets the same line ends that
    // returnChar gives. The result is in that form too and can go straight to setSectionText,
    // which converts it back.
    const QString text = toScript(doc->theText[index].text);
    RegEx re;
    re.Options().ReplaceAllMatches = true;
    re.setSearchPattern(pattern);
    re.setReplacementPattern(replacement);
    try {
        return re.Replace(text);
    } catch (const RegExException &) {
        return text;
    }
}
