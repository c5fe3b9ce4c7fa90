/*
 * Maps between the choice texts of the HTML preference and the things they start. The text in the
 * last parentheses identifies a desktop entry or a program, and openPage() tries that target
 * before it falls back to the desktop's own handlers.
 */
#include "src/app_preferences/HTMLOpener.h"

#include "platform/system/Desktop.h"
#include "platform/system/DesktopApplications.h"

#include <QFileInfo>

namespace HTMLOpener {

const QString kDefaultBrowser = QStringLiteral("Default Web Browser");
const QString kDoNotOpen = QStringLiteral("Do not open");

namespace {

// What stands in the last parentheses: a desktop entry's id or a program's path.
QString target(const QString &choice)
{
    if (!choice.endsWith(QLatin1Char(')')))
        return QString();
    const qsizetype open = choice.lastIndexOf(QLatin1String(" ("));
    // Skips the blank and the bracket in front and drops the bracket behind: in "Foo
    // (/usr/bin/foo)" open is 3 and the size 18, so 12 characters from position 5 are taken.
    return open < 0 ? QString() : choice.mid(open + 2, choice.size() - open - 3);
}

QString entryChoice(const DesktopApplications::Entry &e) { return e.name + QStringLiteral(" (") + e.id + QStringLiteral(")"); }

} // namespace

bool isProgram(const QString &path)
{
    // By the permission bits: a process running as root may execute anything, which says nothing
    // about whether the file is a program.
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile()
           && (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
}

QStringList choices(const QStringList &stored)
{
    // The empty first entry makes the list 1-based, which is why validChoice() asks for an index
    // of at least 1 and so refuses an empty choice.
    QStringList list{QString(), kDefaultBrowser, kDoNotOpen};
    for (const DesktopApplications::Entry &e : DesktopApplications::forMimeType(QStringLiteral("text/html")))
        list << entryChoice(e);
    for (int i = 1; i < stored.size(); ++i)
        if (isProgram(target(stored[i])) && !list.contains(stored[i]))
            list << stored[i];
    return list;
}

QString validChoice(const QString &choice, const QStringList &offered)
{
    return choice == kDefaultBrowser || offered.indexOf(choice) >= 1 ? choice : defaultChoice();
}

QString defaultChoice()
{
    const std::optional<DesktopApplications::Entry> e = DesktopApplications::defaultFor(QStringLiteral("text/html"));
    return e && !e->terminal ? kDefaultBrowser : kDoNotOpen;
}

QString programChoice(const QString &programPath)
{
    return QFileInfo(programPath).fileName() + QStringLiteral(" (") + programPath + QStringLiteral(")");
}

bool openPage(const QString &choice, const QString &pagePath)
{
    if (choice == kDoNotOpen)
        return true;
    const QString what = target(choice);
    if (what.endsWith(QLatin1String(".desktop"))) {
        // An entry that is no longer found falls through to the default browser below, whereas the
        // result of starting a found one is returned as it is.
        if (std::optional<DesktopApplications::Entry> e = DesktopApplications::entry(what))
            return DesktopApplications::openWith(*e, pagePath);
    } else if (isProgram(what)) {
        return DesktopApplications::start(what, {pagePath});
    }
    if (std::optional<DesktopApplications::Entry> browser = DesktopApplications::defaultFor(QStringLiteral("x-scheme-handler/http")))
        if (DesktopApplications::openWith(*browser, pagePath))
            return true;
    return LaunchFile(pagePath);
}

} // namespace HTMLOpener
