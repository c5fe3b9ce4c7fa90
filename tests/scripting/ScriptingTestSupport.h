#pragma once

#include "../sections/SectionsTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/ovsClass.h"
#include "src/scripting/scriptModule.h"
#include "src/storage/FileTypes.h"

// A document of three sections, "Intro", "Middle" and "End", each with the text "<name> text",
// and a way to run a script against it as the palette does and collect its message boxes.
class ScriptingTest : public SectionsTest {
protected:
    void SetUp() override
    {
        SectionsTest::SetUp();
        FileTypes::_Initialize(); // the save dialog's plain-text type, as start-up registers it
        ovsFileTypes::_Initialize();
    }

    void TearDown() override
    {
        // Script editors left changed would ask before closing.
        for (Window *w : WindowList::all())
            if (auto *editor = dynamic_cast<ScriptWindow *>(w))
                editor->TestField->setText(QString());
        SectionsTest::TearDown();
    }

    docWindow *threeSections()
    {
        docWindow *w = newDocument({QStringLiteral("Intro"), QStringLiteral("Middle"), QStringLiteral("End")});
        for (int i = 1; i < w->theText.size(); ++i)
            w->theText[i].text = w->theText[i].name + QStringLiteral(" text");
        w->topicsList->setListIndex(0);
        w->textHasChanged(false);
        return w;
    }

    // Runs source (from the palette unless withinEditor) and answers boxes message boxes with
    // OK; returns their texts.
    static QStringList run(const QString &source, int boxes = 0, bool withinEditor = false)
    {
        TestResponder responder;
        for (int i = 0; i < boxes; ++i)
            responder.press(QStringLiteral("OK"));
        ovsClass engine;
        engine.executeScript(source, QStringLiteral("test.ovs"), withinEditor);
        return responder.messages();
    }

    // The one printed value of source.
    static QString printed(const QString &source)
    {
        const QStringList shown = run(source, 1);
        return shown.isEmpty() ? QStringLiteral("<nothing shown>") : shown.first();
    }
};
