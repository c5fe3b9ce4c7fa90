/*
 * Common ground for the document settings tests: a fixture that puts the globals, the font list
 * and the beep count into a known state before each test and cleans up after it, with a builder
 * for header and footer records. Derived fixtures call its SetUp first and its TearDown last,
 * since it resets the globals they then fill and closes the windows they opened.
 */
#pragma once

#include "src/appshell/App.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document_settings/HeadFootDialog.h"
#include "src/document_settings/documentPrefs.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/HoverHelp.h"

#include "platform/core/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include "tests/support/CloseWindows.h"
#include "tests/support/HelpArea.h"

#include <QCoreApplication>
#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds these overloads through the argument's namespace, so they have to stay outside
// any other namespace. They make a failed comparison print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

// Every test starts from the launch values, with a fixed list of installed fonts; the windows a
// test leaves open are closed afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        PrintGlobals::setLaunchValues();
        // "Geneva" and "geneva" differ only in case, which gives a search that ignores case two
        // matching rows.
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Courier"), QStringLiteral("Geneva"),
                                                 QStringLiteral("geneva"), QStringLiteral("Times")});
        resetBeepCount();
    }

    void TearDown() override
    {
        closeEveryWindowUnsaved();
        InstalledFonts::setTestFonts(std::nullopt);
    }

    // A header or footer record with the nine values given.
    static pSnippetClass headFoot(const QString &text, const QString &font = QStringLiteral("Times"), int size = 12,
                                  Color colour = Color(0, 0, 0), bool bold = false, bool italic = false,
                                  bool underline = false, bool line = false, int lineWeight = 0)
    {
        // Only element 0 of each array is filled; line and lineWeight are single values for the
        // whole record.
        pSnippetClass r;
        r.s[0] = text;
        r.fontName[0] = font;
        r.fontSize[0] = size;
        r.fontColor[0] = colour;
        r.fontBold[0] = bold;
        r.fontItalic[0] = italic;
        r.fontUnderline[0] = underline;
        r.line = line;
        r.lineWeight = lineWeight;
        return r;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the
    // windows closed there.
    App application;
};

