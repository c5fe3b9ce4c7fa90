/*
 * Gives the preference tests a common fixture and readable failure messages for Qt strings. SetUp
 * replaces fonts, clock, desktop opener and program version with fixed values and TearDown gives
 * them back, so a fixture derived from it must call both.
 */
#pragma once

#include "src/app_preferences/applicationPrefs.h"
#include "src/app_preferences/updateWindow.h"
#include "src/appshell/App.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/RunningVersion.h"

#include "platform/core/Date.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/net/HTTPSocket.h"
#include "platform/system/Desktop.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include "tests/support/CloseWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds these overloads by argument type and uses them to print values in failed
// expectations as readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

// Every test starts from the launch values, a fixed font list and clock, and records what would
// have been opened on the desktop; windows left open are closed afterwards.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Courier"), QStringLiteral("Geneva"),
                                                 QStringLiteral("Times")});
        DateClock::instance().set(Date(2026, 12, 21, 18, 10, 5));
        Desktop::setOpener([this](const QUrl &url) {
            // The address is recorded and success reported, so nothing is really opened.
            opened << url;
            return true;
        });
        RunningVersion::set(2, 1, 0);
        resetBeepCount();
    }

    void TearDown() override
    {
        // Windows are closed first, while the fixed clock and the recording opener are still in
        // place.
        closeEveryWindowUnsaved();
        InstalledFonts::setTestFonts(std::nullopt);
        DateClock::instance().resume();
        Desktop::resetOpener();
        RunningVersion::reset();
    }

    QList<QUrl> opened;
    App application;
};
