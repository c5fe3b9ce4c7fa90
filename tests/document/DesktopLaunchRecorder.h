#pragma once

#include "platform/system/Desktop.h"
#include "platform/system/DesktopApplications.h"

#include <QStringList>

// While it lives, nothing a test does opens a file or address on the desktop or starts a
// program: both are recorded instead ("open <url>" and the program with its arguments).
class DesktopLaunchRecorder {
public:
    DesktopLaunchRecorder()
    {
        Desktop::setOpener([this](const QUrl &url) {
            launched.append(QStringLiteral("open ") + url.toString());
            return true;
        });
        DesktopApplications::setStarter([this](const QString &program, const QStringList &arguments) {
            launched.append((QStringList{program} + arguments).join(u' '));
            return true;
        });
    }
    ~DesktopLaunchRecorder()
    {
        DesktopApplications::setStarter({});
        Desktop::resetOpener();
    }
    DesktopLaunchRecorder(const DesktopLaunchRecorder &) = delete;
    DesktopLaunchRecorder &operator=(const DesktopLaunchRecorder &) = delete;

    QStringList launched;
};
