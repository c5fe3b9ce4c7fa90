/*
 * Checks how installed applications are found from desktop entries, how the default for a type is
 * chosen, and how an Exec line becomes a program with arguments. The fixture points the XDG
 * variables at a temporary folder, so the results do not depend on what the machine has installed.
 * Tests write entries there with write() and app() and then ask DesktopApplications. Starting a
 * program goes to a starter function that only records the call.
 */
#include "platform/system/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Desktop entries in folders of the test's own, standing for the user's and the system's.
class DesktopApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values must be read before the qputenv calls below replace them, or TearDown
        // would have nothing to put back.
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            saved_.append({name, qgetenv(name)});
        qputenv("XDG_DATA_HOME", (dir_.path() + "/home").toUtf8());
        qputenv("XDG_DATA_DIRS", (dir_.path() + "/system").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (dir_.path() + "/etc").toUtf8());
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved_)
            qputenv(name, value);
        // A starter set by a test captures that test's local variables by reference, so it must
        // not stay in place after the test.
        DesktopApplications::setStarter({});
    }
    // Makes the parent folders too, so a path such as kde/viewer.desktop needs no preparation. The
    // file is closed, and so written out, when f goes out of scope on return.
    void write(const QString &relative, const QString &text)
    {
        const QString path = dir_.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Adds a localised name and an action group with its own Name and Exec after the real ones; a
    // reader that ignored group or language would return "Localised" or "other". The text in more
    // lands in the main group and may hold several lines.
    static QString app(const QString &name, const QString &exec, const QString &more = QString())
    {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nName[de]=Localised\nExec=" + exec + "\n" + more
               + "\n[Desktop Action new]\nName=Other\nExec=other\n";
    }

    QTemporaryDir dir_;
    // Keeps only pointers to the names, which is enough because they are string literals.
    QList<std::pair<const char *, QByteArray>> saved_;
};

TEST_F(DesktopApplicationsTest, ListsTheShownApplicationsForATypeOnceAndTheDefault)
{
    write("system/applications/web.desktop", app("Web", "web %u", "MimeType=text/html;x-scheme-handler/http;"));
    write("system/applications/zeta.desktop", app("Zeta Browser", "zeta --new %U", "MimeType=text/html;"));
    // The user's own entry of the same id stands in for the system's.
    write("home/applications/zeta.desktop", app("Alpha Browser", "alpha %f", "MimeType=text/html;"));
    // This entry and the two after it must each drop out for a different reason: NoDisplay, a
    // TryExec program that does not exist, and another MIME type.
    write("system/applications/hidden.desktop", app("Hidden", "hidden %f", "MimeType=text/html;\nNoDisplay=true"));
    write("system/applications/gone.desktop", app("Gone", "gone %f", "MimeType=text/html;\nTryExec=/no/such/program"));
    write("system/applications/text.desktop", app("Text", "text %f", "MimeType=text/plain;"));
    // An entry in a subfolder gets an id with the folder joined by a dash: kde/viewer.desktop
    // becomes kde-viewer.desktop.
    write("system/applications/kde/viewer.desktop", app("Viewer", "viewer %f", "MimeType=text/html;"));

    QStringList names, ids;
    for (const auto &e : DesktopApplications::forMimeType("text/html")) {
        names << e.name;
        ids << e.id;
    }
    // The order follows the names: by id, kde-viewer would come first.
    EXPECT_EQ(names, (QStringList{"Alpha Browser", "Viewer", "Web"}));
    EXPECT_EQ(ids, (QStringList{"zeta.desktop", "kde-viewer.desktop", "web.desktop"}));

    // web.desktop declares this type, yet without a mimeapps.list there is no default: being able
    // to open a type is not enough.
    EXPECT_FALSE(DesktopApplications::defaultFor("x-scheme-handler/http"));
    // The user's choice before the system's; an id that is not installed is passed over.
    write("etc/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=web.desktop\n");
    // zeta.desktop stands under Added Associations and so must not count as the default. In the
    // default list missing.desktop is skipped and the next id is taken, before web.desktop from
    // the system's file is considered.
    write("config/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=zeta.desktop\n"
                                  "[Default Applications]\nx-scheme-handler/http=missing.desktop;kde-viewer.desktop\n");
    // Asserted, because the next line dereferences the result.
    ASSERT_TRUE(DesktopApplications::defaultFor("x-scheme-handler/http"));
    EXPECT_EQ(DesktopApplications::defaultFor("x-scheme-handler/http")->id, "kde-viewer.desktop");
    EXPECT_FALSE(DesktopApplications::defaultFor("image/png"));
}

TEST_F(DesktopApplicationsTest, ExecLinesBecomeAProgramAndArgumentsWithoutAShell)
{
    // The name holds spaces and a semicolon, which a shell would split into several words and a
    // second command. It has to arrive as one argument.
    const QString file = "/tmp/My Page; rm -rf ~.html";
    const QString url = "file:///tmp/My%20Page;%20rm%20-rf%20~.html";
    struct Case {
        const char *exec;
        QStringList command;
    };
    // %u and %U give the address, %f and %F the path; %i gives nothing here, %c the name, %k the
    // entry's own path and %% a percent sign. With no file code, as in "viewer" or the sh line,
    // the path is added at the end. Single quotes do not quote and stay in the argument; a blank
    // line gives an empty command.
    const Case cases[] = {
        {"firefox %u", {"firefox", url}},
        {"/usr/bin/web --new-window %U", {"/usr/bin/web", "--new-window", url}},
        {"editor %f", {"editor", file}},
        {"viewer", {"viewer", file}},
        {"app %i --name=%c %F", {"app", "--name=Web", file}},
        {"\"/opt/My App/run\" --title \"a \\\"b\\\" c\" %f", {"/opt/My App/run", "--title", "a \"b\" c", file}},
        {"sh -c 'x' 100%% %k", {"sh", "-c", "'x'", "100%", "/e/web.desktop", file}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopApplications::commandFor(c.exec, file, "Web", "/e/web.desktop"), c.command) << c.exec;

    QString program;
    QStringList arguments;
    DesktopApplications::setStarter([&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    });
    EXPECT_TRUE(DesktopApplications::openWith({"web.desktop", "Web", "web --private %f", ""}, file));
    EXPECT_EQ(program, "web");
    EXPECT_EQ(arguments, (QStringList{"--private", file}));
    // An empty Exec line gives no program to start, so the call reports failure.
    EXPECT_FALSE(DesktopApplications::openWith({"none.desktop", "None", "", ""}, file));
}

} // namespace
