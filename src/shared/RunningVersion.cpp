#include "src/shared/RunningVersion.h"

#include "platform/core/Strings.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace RunningVersion {

namespace {

std::optional<std::array<int, 3>> forced;

std::array<int, 3> parts()
{
    if (forced)
        return *forced;
    const QString v = QCoreApplication::applicationVersion();
    return {int(Val(NthField(v, QStringLiteral("."), 1))), int(Val(NthField(v, QStringLiteral("."), 2))),
            int(Val(NthField(v, QStringLiteral("."), 3)))};
}

} // namespace

int majorVersion() { return parts()[0]; }
int minorVersion() { return parts()[1]; }
int bugVersion() { return parts()[2]; }

QString shortVersion()
{
    const auto p = parts();
    return QStringLiteral("%1.%2.%3").arg(p[0]).arg(p[1]).arg(p[2]);
}

void set(int majorNumber, int minorNumber, int bugNumber)
{
    forced = std::array<int, 3>{majorNumber, minorNumber, bugNumber};
}

void reset()
{
    forced.reset();
}

} // namespace RunningVersion
