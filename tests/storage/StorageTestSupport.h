/*
 * Gives the storage tests a fixture that builds documents in memory, saves them to a temporary
 * folder and opens them again through fileModule. Tests describe text with styled and run, turn it
 * into a window with documentWith, pass it through save and open, and compare what comes back.
 * Loads and saves report through a returned string, which is empty on success. The code under test
 * works on global values, so SetUp puts these back to a known state before each test and TearDown
 * closes the windows.
 */
#pragma once

#include "src/appshell/App.h"
#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/GlobalsModule.h"
#include "src/storage/fileModule.h"

#include "tests/support/StyleRuns.h"
#include "tests/support/CloseWindows.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A file that can't be opened gives the same empty array as an empty file.
inline QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so an earlier file of that name is replaced whole; a short write counts as
// failure.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(ORVELLA_FIXTURES "/storage/") + name;
}

using StyleRuns::run;

inline StyledText styled(const QList<StyleRun> &runs)
{
    StyledText st;
    for (const StyleRun &r : runs)
        st.AppendStyleRun(r);
    return st;
}

// A header or footer record of one run.
inline pSnippetClass headFoot(bool bold, Color color, bool italic, const QString &font, int size, bool underline,
                              const QString &text, bool line, int weight)
{
    pSnippetClass r;
    r.fontBold[0] = bold;
    r.fontColor[0] = color;
    r.fontItalic[0] = italic;
    r.fontName[0] = font;
    r.fontSize[0] = size;
    r.fontUnderline[0] = underline;
    r.s[0] = text;
    r.line = line;
    r.lineWeight = weight;
    return r;
}

inline styleClass makeStyle(const QString &name, const QString &font, int size, Color color, bool b, bool i, bool u,
                            int fkey)
{
    styleClass s;
    s.name = name;
    s.textFont = font;
    s.textSize = size;
    s.textColor = color;
    s.bold = b;
    s.italic = i;
    s.underline = u;
    s.fkey = fkey;
    return s;
}

// Every test runs with an application object and the launch values; the windows it leaves open
// are closed without questions afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        GlobalsModule::gPrinterSettings.clear();
        resetBeepCount();
    }

    void TearDown() override
    {
        closeEveryWindowUnsaved();
    }

    // A hidden window as the opener makes one.
    static docWindow *freshWindow()
    {
        auto *w = newWindow<docWindow>();
        w->Hide();
        return w;
    }

    // A document with one section per styled text, named "Section n".
    static docWindow *documentWith(const QList<StyledText> &sections)
    {
        docWindow *w = freshWindow();
        int n = 0;
        for (const StyledText &st : sections) {
            TextClass section;
            section.name = QStringLiteral("Section %1").arg(++n);
            section.text = st.Text();
            section.sText = st;
            // A new window already holds an entry at index 0, so the first section lands at index
            // 1 and a document of one section has a theText.size() of 2.
            w->theText.append(section);
            w->topicsList->AddRow(section.name);
        }
        w->theStylesheet.append(newNormalStyle());
        return w;
    }

    // Opens path as the application's opener does, the remembered row selected; nullptr, with
    // the message in *message, when the load fails.
    docWindow *open(const QString &path, QString *message = nullptr)
    {
        docWindow *w = freshWindow();
        const QString result = fileModule::loadTheDocumentXML(w, GetFolderItem(path), false);
        // Set on success too, to an empty string, so a message from an earlier call doesn't
        // linger.
        if (message)
            *message = result;
        // The window stays open after a failed load until TearDown closes it.
        if (!result.isEmpty())
            return nullptr;
        w->document = GetFolderItem(path);
        w->oldCategory = 0;
        // The load adds the rows, so the selection can only follow it.
        w->topicsList->setListIndex(fileModule::defaultListIndex);
        return w;
    }

    QString save(docWindow *w, const QString &path, SaveKind kind = SaveKind::Ordinary)
    {
        return fileModule::saveTheDocumentXML(w, GetFolderItem(path), QString(), kind);
    }

    QString path(const QString &name) const { return dir.path() + QStringLiteral("/") + name; }

    // Built before SetUp and destroyed after TearDown, so the windows are closed while the
    // application object still exists.
    App application;
    QTemporaryDir dir;
};
