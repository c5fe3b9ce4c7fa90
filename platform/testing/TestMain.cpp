// The main of every test executable: a Qt application on the offscreen platform, with HOME and the
// XDG folders pointed at a fresh temporary folder, pinned fonts and a fixed locale, so no test
// touches a real user's files and results do not depend on the machine.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/testing/TestResponder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

void setEnv(const char *name, const QString &value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

QString makeFolder(const QString &root, const QString &name)
{
    QDir(root).mkpath(name);
    QString path = root + QLatin1Char('/') + name;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void writeFontConfig(const QString &root)
{
    const QString path = root + QStringLiteral("/fonts.conf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>)" + (root + QStringLiteral("/fontcache")).toUtf8() + R"(</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)");
    f.close();
    setEnv("FONTCONFIG_FILE", path);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvella-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QString root = home.path();
    setEnv("HOME", makeFolder(root, QStringLiteral("home")));
    setEnv("XDG_CONFIG_HOME", makeFolder(root, QStringLiteral("home/.config")));
    setEnv("XDG_DATA_HOME", makeFolder(root, QStringLiteral("home/.local/share")));
    setEnv("XDG_CACHE_HOME", makeFolder(root, QStringLiteral("home/.cache")));
    setEnv("XDG_RUNTIME_DIR", makeFolder(root, QStringLiteral("runtime")));
    setEnv("TMPDIR", makeFolder(root, QStringLiteral("tmp")));
    writeFontConfig(root);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    setEnv("LC_ALL", QStringLiteral("C.UTF-8"));
    setEnv("LANG", QStringLiteral("C.UTF-8"));
    setEnv("TZ", QStringLiteral("UTC"));
    std::setlocale(LC_ALL, "C.UTF-8");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    ::testing::InitGoogleTest(&argc, argv);
    // The bottom of the responder stack: a modal no test answers fails that test instead of
    // waiting for a click that never comes.
    TestResponder unanswered;
    return RUN_ALL_TESTS();
}
