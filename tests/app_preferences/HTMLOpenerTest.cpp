/*
 * Runs HTMLOpener against a made-up desktop in a temporary folder, from the list of choices
 * through their validation to the opening of a page. Hooks for starting programs and opening files
 * record what they are given, so nothing is launched. The order matters: the default browser is
 * written only after the case without one has been checked.
 */
#include "src/app_preferences/HTMLOpener.h"

#include "platform/system/Desktop.h"
#include "platform/system/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pages' opener among this desktop's applications: entries of a data folder of the test's own.
TEST(HTMLOpener, OffersTheDesktopsApplicationsAndOpensPagesWithTheChosenOne)
{
    QTemporaryDir dir;
    const QByteArray savedData = qgetenv("XDG_DATA_DIRS"), savedConfig = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_DATA_DIRS", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (dir.path() + "/etc").toUtf8());
    QDir().mkpath(dir.path() + "/share/applications");
    QDir().mkpath(dir.path() + "/etc");
    auto write = [&](const QString &path, const QString &text) {
        QFile f(dir.path() + path);
        // ASSERT_TRUE returns from the lambda alone, which must therefore return void; the test
        // body carries on after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write("/share/applications/browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser --new-tab %u\nMimeType=text/html;\n");
    write("/share/applications/editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\nMimeType=text/html;text/plain;\n");
    const QString program = dir.path() + "/my viewer";
    write("/my viewer", "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    // Of these entries, the Mac creator and the path without a program are dropped, while the
    // existing program follows the two desktop entries.
    const QStringList offered = HTMLOpener::choices(
        {QString(), "Safari.app (MACS)", "my viewer (" + program + ")", "gone (/no/such/program)"});
    EXPECT_EQ(offered, (QStringList{"", "Default Web Browser", "Do not open", "Browser (browser.desktop)",
                                    "Editor (editor.desktop)", "my viewer (" + program + ")"}));
    EXPECT_EQ(HTMLOpener::validChoice("Editor (editor.desktop)", offered), "Editor (editor.desktop)");
    // No default application for HTML pages is chosen: nothing opens them unless the user says so.
    EXPECT_EQ(HTMLOpener::validChoice("Safari.app (MACS)", offered), "Do not open");
    EXPECT_EQ(HTMLOpener::validChoice("", offered), "Do not open");
    EXPECT_EQ(HTMLOpener::validChoice("Default Web Browser", offered), "Default Web Browser");

    QStringList started;
    DesktopApplications::setStarter([&](const QString &p, const QStringList &a) {
        started = QStringList{p} + a;
        return true;
    });
    QStringList opened;
    Desktop::setOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    // The space, dollar sign and parentheses would be changed by a shell; the expected arguments
    // hold the path whole and unaltered.
    const QString page = "/tmp/Export $(x)/index.html";
    EXPECT_TRUE(HTMLOpener::openPage("Editor (editor.desktop)", page));
    EXPECT_EQ(started, (QStringList{"editor", page}));
    EXPECT_TRUE(HTMLOpener::openPage("my viewer (" + program + ")", page));
    EXPECT_EQ(started, (QStringList{program, page}));
    // Without a default browser chosen, the desktop opens the page as it opens any file.
    started.clear();
    EXPECT_TRUE(HTMLOpener::openPage("Default Web Browser", page));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(opened, (QStringList{page}));
    // With one, the browser gets it.
    write("/etc/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=browser.desktop\n");
    // This choice is not among those offered, yet with a default browser set the page goes there.
    // Its %u field asks for a URL, so the path arrives encoded, where the editor's %F gave it
    // plain.
    EXPECT_TRUE(HTMLOpener::openPage("Safari.app (MACS)", page));
    EXPECT_EQ(started, (QStringList{"browser", "--new-tab", QString::fromUtf8(QUrl::fromLocalFile(page).toEncoded())}));

    // Both hooks capture locals by reference, so they are removed before those locals go out of
    // scope.
    DesktopApplications::setStarter({});
    Desktop::resetOpener();
    qputenv("XDG_DATA_DIRS", savedData);
    qputenv("XDG_CONFIG_DIRS", savedConfig);
}

} // namespace
