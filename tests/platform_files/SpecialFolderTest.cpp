/*
 * Checks that preferences and application data lie exactly at the XDG paths, with documents and
 * desktop somewhere under HOME, and that the temporary folder belongs to its owner alone.
 */
#include "platform/files/SpecialFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace {

TEST(SpecialFolder, FollowTheXdgFolders)
{
    // Both XDG variables must be set, since an unset one leaves an empty path to compare with.
    EXPECT_EQ(SpecialFolder::Preferences().NativePath(), QDir::cleanPath(QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"))));
    EXPECT_EQ(SpecialFolder::ApplicationData().NativePath(), QDir::cleanPath(QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME"))));
    const QString home = QDir::cleanPath(QString::fromLocal8Bit(std::getenv("HOME")));
    EXPECT_TRUE(SpecialFolder::Documents().NativePath().startsWith(home));
    EXPECT_TRUE(SpecialFolder::Desktop().NativePath().startsWith(home));
}

TEST(SpecialFolder, TemporaryIsAPrivateFolderOfThisProcess)
{
    FolderItem t = SpecialFolder::Temporary();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t.Directory());
    EXPECT_TRUE(t.Parent() == GetFolderItem(QDir::tempPath()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.NativePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second call gives the same folder, not a new one.
    EXPECT_TRUE(SpecialFolder::Temporary() == t);
}

} // namespace
