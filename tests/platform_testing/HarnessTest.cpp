/*
 * Checks the surroundings the tests run in: a temporary HOME with the standard config and data
 * folders under it, and Qt's offscreen platform.
 */
#include <QGuiApplication>
#include <QStandardPaths>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Harness, FoldersPointIntoAPrivateTemporaryHome)
{
    const QString home = QString::fromLocal8Bit(std::getenv("HOME"));
    EXPECT_TRUE(home.contains(QStringLiteral("orvella-test-")));
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home));
    // The right name is not enough; the folder must exist.
    EXPECT_TRUE(QDir(home).exists());
}

TEST(Harness, RunsOnTheOffscreenPlatform)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
