#pragma once

#include "FindTestSupport.h"

#include "src/findmarks/FindGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/storage/FileTypes.h"

#include "platform/core/Date.h"

#include <QDir>
#include <QFile>

// A document whose first section is shown, with a user glossary and a global glossary of
// known items.
class GlossaryTest : public FindTest {
protected:
    void SetUp() override
    {
        FindTest::SetUp();
        FileTypes::_Initialize(); // glossary files are found by their Mac type
        GlobalsModule::gGlossaryItems = {glossaryClass()};
        GlobalsModule::gGlobalGlossaryDictionary.Clear();
        GlobalsModule::gGlobalGlossaryExpand = true;
        GlobalsModule::gAutoExpandGlossary = true;
        GlobalsModule::gDefaultDateFormats = QStringLiteral("1,2,4,3");
    }

    void TearDown() override
    {
        DateClock::instance().resume();
        FindTest::TearDown();
    }

    static void userItem(const QString &name, const QString &text)
    {
        glossaryClass item;
        item.name = name;
        item.text = text;
        GlobalsModule::gGlossaryItems.append(item);
    }

    // The first section shows text with the caret at caret (the end when -1).
    static docWindow *showing(const QString &text, int caret = -1)
    {
        docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
        w->theText[1].text = text;
        w->theText[1].sText.reset();
        w->topicsList->setListIndex(0);
        w->wpText->setSelStart(caret < 0 ? int(text.size()) : caret);
        return w;
    }

    static void closeQuietly(docWindow *w)
    {
        w->dontSave = true;
        w->Close();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};
