// Saving a document into a folder of thousands of files costs what saving it into an empty one
// does: a save looks only for its own file's left-behind temporaries and safety copies.

#include "StorageTestSupport.h"

#include "platform/testing/Growth.h"

#include <map>

TEST_F(StorageTest, ASaveIntoAFolderOfFourTimesTheFilesTakesNoLonger)
{
    std::map<int, QString> folders;
    auto folderOf = [&](int files) {
        QString &folder = folders[files];
        if (folder.isEmpty()) {
            folder = path(QStringLiteral("f%1").arg(files));
            EXPECT_TRUE(QDir().mkpath(folder));
            for (int i = 0; i < files; ++i)
                EXPECT_TRUE(writeBytes(folder + QStringLiteral("/chapter %1.ovx").arg(i), QByteArray()));
        }
        return folder;
    };
    docWindow *w = documentWith({StyledText()});
    w->theText[1].text = QStringLiteral("A page of the novel. ").repeated(40);
    const double growth = cpuGrowthRatioBelow(
        1.5,
        [&](int files) {
            const QString file = folderOf(files) + QStringLiteral("/Novel.ovx");
            for (int i = 0; i < 10; ++i)
                ASSERT_EQ(save(w, file), QString());
        },
        1000);
    std::printf("[ figures ] 10 saves into 4,000 files against 1,000: %.2f times the processor time\n", growth);
    EXPECT_LT(growth, 1.5);
}
