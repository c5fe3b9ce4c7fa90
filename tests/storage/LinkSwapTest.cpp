// A document whose name another program swapped for a symbolic link: the save asks, says that the
// name is now a link and where it leads, and Save Anyway puts the document at the name itself.

#include "StorageTestSupport.h"

#include "src/shared/PreferenceValues.h"

#include "platform/core/Ticks.h"
#include "platform/testing/TestResponder.h"

#include <QFileInfo>

#include <functional>

namespace {

class LinkSwapTest : public StorageTest {};

bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace

TEST_F(LinkSwapTest, SaveAnywayReplacesTheLinkAndNeverTheFileItLeadsTo)
{
    const QString file = path(QStringLiteral("Novel.ovx"));
    const QString elsewhere = path(QStringLiteral("elsewhere.txt"));
    const QString aside = path(QStringLiteral("Novel moved.ovx"));
    struct Case {
        const char *what;
        QString leadsTo; // where the link swapped in leads
        std::function<bool()> swap;
    };
    const Case cases[] = {
        {"a link to another file", elsewhere, [&] { return QFile::remove(file) && QFile::link(elsewhere, file); }},
        // The same file, date and size through the link: only the name's own kind tells.
        {"a link to the document itself, moved aside", aside,
         [&] { return QFile::rename(file, aside) && QFile::link(aside, file); }},
        {"a link leading nowhere", path(QStringLiteral("gone.ovx")),
         [&] { return QFile::remove(file) && QFile::link(path(QStringLiteral("gone.ovx")), file); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QFile::remove(aside);
        ASSERT_TRUE(writeBytes(elsewhere, "not a document: keep me"));
        docWindow *w = documentWith({StyledText()});
        w->theText[1].text = QStringLiteral("first");
        w->theText[1].sText.reset();
        ASSERT_EQ(save(w, file), QString());
        w->document = GetFolderItem(file);
        ASSERT_TRUE(c.swap());
        const QByteArray through = contentsOf(c.leadsTo);
        w->theText[1].text = QStringLiteral("mine");
        w->theText[1].sText.reset();
        w->textHasChanged(true);
        {
            TestResponder responder;
            responder.press(QStringLiteral("Save Anyway"));
            w->_FileSave_Action(); // File > Save
            ASSERT_EQ(responder.shown().size(), 1) << responder.messages().join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(responder.shown().first().title, QStringLiteral("File Changed"));
            EXPECT_EQ(responder.shown().first().message,
                      QStringLiteral("The file \"Novel.ovx\" is now a link to \"") + c.leadsTo + QStringLiteral("\"."));
        }
        EXPECT_FALSE(w->textHasChanged());
        EXPECT_FALSE(isLink(file)) << "the name holds the document itself";
        EXPECT_EQ(contentsOf(c.leadsTo), through) << "the file the link led to is as it was";
        docWindow *back = open(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->theText[1].text.toStdString(), "mine");
        back->Close();
        w->dontSave = true;
        w->Close();
    }
}
