/*
 * Finds the user's names in the environment and in the password database's entry for the real user
 * ID.
 */
#include "platform/system/UserName.h"

#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

QString UserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

namespace {

QString accountComment(QString *login = nullptr)
{
    // The entry lies in storage that later lookups may overwrite, so its strings are copied out at
    // once.
    const passwd *account = ::getpwuid(::getuid());
    if (!account)
        return {};
    if (login && account->pw_name)
        *login = QString::fromLocal8Bit(account->pw_name);
    return account->pw_gecos ? QString::fromLocal8Bit(account->pw_gecos).section(u',', 0, 0).trimmed() : QString();
}

} // namespace

QString UserFullName()
{
    const QString full = accountComment();
    return full.isEmpty() ? UserName() : full;
}

QString AccountFullName()
{
    QString login;
    const QString full = accountComment(&login);
    // When no account is found both strings are empty and compare equal, which also gives an empty
    // result.
    return full.compare(login, Qt::CaseInsensitive) == 0 ? QString() : full;
}
