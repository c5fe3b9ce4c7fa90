// A document window that yields to the event loop can be closed by the events it lets run; what
// it does after that must not touch the closed window or its file.

#include "DocumentTestSupport.h"

#include "src/sections/EditWindow.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The window here belongs to the test, so it outlives its close and its list can be read after.
TEST_F(DocumentTest, MarkingRowsStopsWhenTheWindowClosesWhileItYields)
{
    auto owned = std::make_unique<docWindow>();
    owned->open();
    for (const char *name : {"One", "Two", "Three"}) {
        TextClass section;
        section.name = QString::fromLatin1(name);
        owned->theText.append(section);
        owned->topicsList->AddRow(section.name);
    }
    for (int r = 0; r < 3; ++r)
        owned->topicsList->setCellItalic(r, 0, true);

    WindowRef<docWindow> ref(owned.get());
    QTimer::singleShot(0, [ref] {
        if (ref.isOpen())
            ref->Close();
    });
    owned->checkWindows();
    ASSERT_TRUE(owned->isClosed());
    EXPECT_FALSE(owned->topicsList->CellItalic(0, 0)); // done before the yield
    EXPECT_TRUE(owned->topicsList->CellItalic(1, 0));
    EXPECT_TRUE(owned->topicsList->CellItalic(2, 0));
}

// A window the layer owns is deleted by the events it lets run after it closed; the pass must
// notice before it reads the list again.
TEST_F(DocumentTest, MarkingRowsSurvivesTheWindowBeingDeletedWhileItYields)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    for (int r = 0; r < 3; ++r)
        w->topicsList->setCellItalic(r, 0, true);
    WindowRef<docWindow> ref(w);
    QTimer::singleShot(0, [ref] {
        if (ref.isOpen())
            ref->Close();
    });
    w->checkWindows();
    EXPECT_FALSE(ref.isOpen());
}

// Revert closes the window with dontSave set; an autosave that comes due while the close yields
// between view windows must not write the discarded changes into the file.
TEST_F(DocumentTest, NoAutomaticSaveOrBackupOnceTheWindowIsClosing)
{
    TestResponder responder;
    GlobalsModule::gAutosave = 5;
    GlobalsModule::gAutoBackup = 5;
    docWindow *w = newDocument({QStringLiteral("One")});
    w->theText[1].text = QStringLiteral("As saved");
    const QString file = path(QStringLiteral("Discard.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(w->theError.isEmpty());
    const QByteArray saved = contentsOf(file);

    Sections::doOpenViewWindow(*w, 1);
    Sections::doOpenViewWindow(*w, 1);
    w->theText[1].text = QStringLiteral("Changes the user discards");
    w->textHasChanged(true);
    w->dontSave = true;
    TickClock::instance().set(100000);
    w->typingTime = 0;
    w->autosaveTimer->setPeriod(1);
    w->AutoBackTimer->setPeriod(1);
    QThread::msleep(20);
    ASSERT_TRUE(w->Close());
    TickClock::instance().resume();

    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_EQ(responder.messages().join(QStringLiteral(" / ")), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Discard.ovx")});
}

// Marking the Font menu (at Open and in every enabling pass) runs no pending events: an event
// that closes the window waits until the marking is done, so no window closes under it.
TEST_F(DocumentTest, MarkingTheFontMenuLetsNoEventRunMeanwhile)
{
    auto bar = std::make_shared<MenuBar>();
    auto fontMenu = std::make_shared<MenuItem>(QStringLiteral("FontMenu"), QStringLiteral("Font"));
    bar->Append(fontMenu);
    for (const char *font : {"Courier", "Helvetica", "Times"}) {
        auto item = std::make_shared<MenuItem>(QStringLiteral("TypeFontFont"), QString::fromLatin1(font));
        item->setChecked(true);
        fontMenu->Append(item);
    }
    Menus::setApplicationMenuBar(bar);

    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&] {
        ranMeanwhile = true;
        if (GlobalsModule::gCurrentDoc.isOpen())
            GlobalsModule::gCurrentDoc->Close();
    });
    auto owned = std::make_unique<docWindow>();
    owned->open();

    EXPECT_FALSE(ranMeanwhile);
    ASSERT_FALSE(owned->isClosed());
    const auto items = bar->LookupAll(QStringLiteral("TypeFontFont"));
    ASSERT_EQ(items.size(), 3u);
    for (const auto &item : items)
        EXPECT_FALSE(item->Checked()) << item->Text().toStdString();

    QCoreApplication::processEvents();
    Menus::setApplicationMenuBar(nullptr);
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_TRUE(owned->isClosed());
}
