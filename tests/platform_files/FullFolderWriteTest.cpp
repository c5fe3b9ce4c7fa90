// Writing a file into a folder of thousands of files costs what writing it into an empty one
// does: a write looks only for its own file's left-behind temporaries, and for interrupted sets
// by their journals' names.

#include "platform/files/AtomicSave.h"

#include "platform/testing/Growth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

TEST(FullFolderWrite, AWriteIntoAFolderOfFourTimesTheFilesTakesNoLonger)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    std::map<int, QString> folders;
    auto folderOf = [&](int files) {
        QString &folder = folders[files];
        if (folder.isEmpty()) {
            folder = tmp.path() + QStringLiteral("/f%1").arg(files);
            EXPECT_TRUE(QDir().mkpath(folder));
            for (int i = 0; i < files; ++i) {
                QFile f(folder + QStringLiteral("/member %1.dat").arg(i));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            }
        }
        return folder;
    };
    // Enough writes that a run takes tens of milliseconds of processor time: a few writes' worth
    // is within what a busy machine's scheduling and the file system's journal add by chance.
    constexpr int kWrites = 100;
    folderOf(1000);
    folderOf(4000);
    const QByteArray bytes(4096, 'x');
    const double growth = cpuGrowthRatioBelow(
        1.5,
        [&](int files) {
            const QString folder = folderOf(files);
            for (int i = 0; i < kWrites; ++i)
                ASSERT_EQ(AtomicSave::write(GetFolderItem(folder + QStringLiteral("/written.dat")), bytes,
                                            QString(), AtomicSave::Sync::WhenReplacing),
                          QString());
        },
        1000);
    std::printf("[ figures ] %d writes into 4,000 files against 1,000: %.2f times the processor time\n", kWrites, growth);
    EXPECT_LT(growth, 1.5);
}
