#pragma once

#include "src/document/records/TextClass.h"

#include "platform/script/ScriptEngine.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class docWindow;

// The script engine binding and the script context in one class. executeScript runs a text on
// this instance as the engine, with a fresh instance as the context; the context's public slots
// are the script interface, and every one of them that needs a document acts on the front
// document window, looked up afresh at each call (a dialog inside a run may close it). Without a
// document window they do nothing and answer the empty value of their type.
class ovsClass : public QObject, public ScriptEngine {
    Q_OBJECT
public:
    // True while this instance runs a text started from a script editor: compile errors are then
    // marked in every open script editor window too.
    bool withinEditor = false;

public slots:
    QStringList splitString(const QString &text, const QString &delimiter);
    void setClipboard(const QString &text);
    QString getClipboard();
    // Today as "YYYY-MM-DD".
    QString today();
    // The section names in document order; no list at all without a document window.
    std::optional<QStringList> getSectionList();
    void renameSection(const QString &oldName, const QString &newName);
    // Runs source against the front document window behind the progress window titled title.
    void executeScript(const QString &source, const QString &title, bool withinEditor);
    bool isNumber(const QString &text);
    void typeText(const QString &text);
    // Replace All through the find engine, in the named section, or in all of them for "#ALL#".
    void findAndReplace(const QString &sectionName, const QString &findText, const QString &replacement,
                        bool caseSensitive);
    // True when a section was added.
    bool newSection(const QString &name, const QString &text);
    bool rearrangeSections(const QStringList &names);
    void duplicateSection(const QString &unused1, const QString &unused2);
    QString getSelectedText();
    void appendText(const QString &text);
    void deleteSection();
    // True when the named section is now the current one.
    bool switchToSection(const QString &name);
    QString joinSections(const QStringList &names, const QString &separator);
    QString joinArray(const QStringList &items, const QString &delimiter);
    QString getSectionText(const QString &name);
    // Replaces the section's plain and styled text (the style of its first run), and the text
    // area's text when the section is the current one.
    void setSectionText(const QString &name, const QString &text);
    bool contains(const QString &text, const QString &part);
    QString returnChar();
    QString tabChar();
    // The save dialog, then the text written as UTF-8; false when cancelled or not written.
    bool askSaveFile(const QString &name, const QString &text);
    void newDocument();
    void deleteAllSections();
    QString pad(const QString &text, int count);
    QString getVersion();
    bool exists(const QString &name);
    void updateStatus(const QString &message);
    QString getSectionName();
    int selStart();
    void selStart(int value);
    void selLength(int value);
    int selLength();
    QString appName();
    // The named section's text with every match of pattern replaced; the section is not changed.
    // A pattern that does not compile gives the text unchanged.
    QString findAndReplaceGrep(const QString &sectionName, const QString &pattern, const QString &replacement,
                               bool unused);

protected:
    void Event_CompilerError(int line, int errorNumber, const QString &message) override;
    void Event_RuntimeError(int line, const RuntimeException &error) override;
    void Event_Print(const QString &message) override;

private:
    // Marks doc changed when its sections' content is no longer that of before (a script that
    // only reads, or moves the caret or the shown section, changes nothing).
    static void markIfChanged(const WindowRef<docWindow> &doc, const QList<TextClass> &before);
    // Stops the progress window of this run once; an error that ends the run closes it before
    // its message, as the run's end does.
    void endProgress();
    bool progressShown = false;
    // The index in theText (from 1) of the first section of that name, letter case ignored; -1.
    int returnSectionIndex(const QString &name);
};

namespace scriptBinding {
// The message a compile error shows: line counts from 0 here and from 1 in the message.
QString compileErrorMessage(int line, int errorNumber, const QString &message);
// The message a run-time error shows: its line (from 0 here, from 1 in the message) and what went
// wrong, the exception's message or, when it has none, its class.
QString runtimeErrorMessage(int line, const RuntimeException &error);
} // namespace scriptBinding
