/*
 * Supplies the fixture that the editing tests share: SetUp swaps process-wide services for fixed
 * or recording ones, and TearDown puts them back, so one test's state does not reach the next.
 * Tests make their document with shownDocument, run a command, then read the recorders.
 */
#pragma once

#include "tests/document/DocumentTestSupport.h"

#include "src/editing/Editing.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Date.h"
#include "platform/core/Ticks.h"
#include "platform/system/Desktop.h"
#include "platform/system/Speech.h"
#include "platform/ui/Keyboard.h"

#include <QUrl>

// A document window with its first section shown, the clocks stopped, and the modifier keys,
// the URL opener and the speaker replaced by recorders.
class EditingTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        TickClock::instance().set(100000);
        DateClock::instance().set(Date(2026, 12, 21, 18, 10, 5));
        // The opener and the speaker capture this fixture, so TearDown must remove them before it
        // is destroyed. Both return true, reporting success to the caller.
        Desktop::setOpener([this](const QUrl &url) {
            opened.append(url.toString(QUrl::FullyEncoded));
            return true;
        });
        Speech::setSpeaker([this](const QString &text, bool interrupt) {
            spoken.append(text);
            interrupted.append(interrupt);
            return true;
        });
        GlobalsModule::gGlossaryItems = {glossaryClass()};
    }

    void TearDown() override
    {
        // nullopt lifts the override altogether, whereas modifiers(0) keeps one in force that says
        // no key is held.
        Keyboard::setTestModifiers(std::nullopt);
        Desktop::resetOpener();
        Speech::setSpeaker(nullptr);
        GlobalsModule::gGlossaryItems = {glossaryClass()};
        DocumentTest::TearDown();
        TickClock::instance().resume();
        DateClock::instance().resume();
    }

    docWindow *shownDocument(const QString &text, int selStart = 0, int selLength = 0,
                             const QStringList &sections = {QStringLiteral("Chapter 1")})
    {
        docWindow *w = newDocument(sections);
        w->topicsList->setListIndex(0);
        // The text goes in before the selection, whose offsets refer to it.
        w->wpText->setText(text);
        w->wpText->setSelStart(selStart);
        w->wpText->setSelLength(selLength);
        w->history.clear(*w); // the section as given is where the history starts
        return w;
    }

    static void addGlossary(const QString &name, const QString &text)
    {
        glossaryClass item;
        item.name = name;
        item.text = text;
        // Appended behind the blank entry 0 that SetUp leaves, so the first added item has index
        // 1.
        GlobalsModule::gGlossaryItems.append(item);
    }

    static void modifiers(int bits) { Keyboard::setTestModifiers(bits); }

    QStringList opened;
    // Filled together with interrupted: the same index in both lists belongs to one call.
    QStringList spoken;
    QList<bool> interrupted;
};
