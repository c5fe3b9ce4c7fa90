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

QString UserFullName()
{
    if (const passwd *account = ::getpwuid(::getuid()); account && account->pw_gecos) {
        const QString full = QString::fromLocal8Bit(account->pw_gecos).section(u',', 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
    }
    return UserName();
}
