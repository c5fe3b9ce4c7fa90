#include "src/shared/RunningVersion.h"

#include "platform/core/Strings.h"

#include <QCoreApplication>

#include <array>
#include <limits>
#include <optional>

namespace RunningVersion {

namespace {

std::optional<std::array<int, 3>> forced;

// Field n of a version text as a whole number: the number it begins with (0 for none), kept
// within int, since the text may come from a file or a server.
int field(const QString &version, int n)
{
    const double v = Val(NthField(version, QStringLiteral("."), n));
    if (!(v > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}

std::array<int, 3> parts()
{
    if (forced)
        return *forced;
    const QString v = QCoreApplication::applicationVersion();
    return {field(v, 1), field(v, 2), field(v, 3)};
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

int compareWithRunning(const QString &version)
{
    const std::array<int, 3> running = parts();
    for (int i = 0; i < 3; ++i) {
        const int part = field(version, i + 1);
        if (part != running[i])
            return part < running[i] ? -1 : 1;
    }
    return 0;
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
