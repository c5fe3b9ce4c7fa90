#pragma once

#include "src/appshell/App.h"
#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "DesktopLaunchRecorder.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include "tests/support/CloseWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test runs with an application object, the launch values and a temporary folder for
// documents; the windows a test leaves open are closed without questions afterwards.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        resetBeepCount();
    }

    void TearDown() override
    {
        closeEveryWindowUnsaved();
    }

    // What Edit > Undo brings back in the text area: its text, runs and selection after the
    // undo; the step is done again after it. The text area as it is when there is nothing to undo.
    struct Undone {
        QString text;
        StyledText runs;
        int selStart = 0;
        int selLength = 0;
    };
    static Undone undone(docWindow *w)
    {
        const bool took = w->history.undo(*w);
        Undone u{w->wpText->Text(), w->wpText->StyledText(), w->wpText->SelStart(), w->wpText->SelLength()};
        if (took)
            w->history.redo(*w);
        return u;
    }

    // A new document window as the application makes one, with one section per name.
    static docWindow *newDocument(const QStringList &sections = {QStringLiteral("Chapter 1")})
    {
        auto *w = newWindow<docWindow>();
        for (const QString &name : sections) {
            TextClass section;
            section.name = name;
            section.text = QStringLiteral("Text of ") + name;
            w->theText.append(section);
            w->topicsList->AddRow(name);
        }
        w->theStylesheet.append(newNormalStyle());
        w->textHasChanged(false);
        w->history.clear(*w); // the document as made is where its history starts
        return w;
    }

    QString path(const QString &name) const { return dir.path() + QStringLiteral("/") + name; }

    DesktopLaunchRecorder desktop;
    App application;
    QTemporaryDir dir;
};
