/*
 * Gives style tests a current document, a fixed set of fonts and helpers to fill and read a
 * stylesheet. SetUp extends the document fixture and publishes the new window through gCurrentDoc;
 * TearDown lifts the overrides that would otherwise reach later tests. Entry 0 of the stylesheet
 * is kept as a blank style, and the helpers treat entry 1 as the first named one.
 */
#pragma once

#include "tests/document/DocumentTestSupport.h"

#include "src/document/records/styleClass.h"
#include "src/shared/AppState.h"
#include "src/shared/ColorList.h"
#include "src/stylesheets/EditStyleDialog.h"
#include "src/stylesheets/StylePalette.h"
#include "src/stylesheets/Stylesheets.h"

#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

// A document window that is the current document, with the palette's services installed and a
// fixed set of installed fonts.
class StyleTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        GlobalsModule::buildColorList(QString());
        GlobalsModule::isActive = true;
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Courier"), QStringLiteral("Geneva"),
                                                 QStringLiteral("Times")});
        doc = newDocument();
        doc->theStylesheet = {styleClass()};
        GlobalsModule::gCurrentDoc = WindowRef<docWindow>(doc);
    }

    void TearDown() override
    {
        // An empty optional ends the override, so a test may finish with a key still held.
        Keyboard::setTestModifiers(std::nullopt);
        InstalledFonts::setTestFonts(std::nullopt);
        DocumentTest::TearDown();
        GlobalsModule::gCurrentDoc = WindowRef<docWindow>();
    }

    // An fkey of -1 means no digit; 0 is a digit.
    static styleClass style(const QString &name, int fkey = -1, const QString &font = QStringLiteral("Geneva"),
                            int size = 12)
    {
        styleClass s;
        s.name = name;
        s.textFont = font;
        s.textSize = size;
        s.fkey = fkey;
        return s;
    }

    // Replaces the whole list: two styles give three entries. A palette already loaded needs
    // loadStyles to show them.
    void setStyles(const QList<styleClass> &styles)
    {
        doc->theStylesheet = {styleClass()};
        doc->theStylesheet.append(styles);
    }

    QStringList styleNames() const
    {
        QStringList names;
        for (int i = 1; i < doc->theStylesheet.size(); ++i)
            names << doc->theStylesheet[i].name;
        return names;
    }

    // Column 1 holds the name; column 2 holds the key.
    static QStringList rowNames(const styleDialog &palette)
    {
        QStringList names;
        for (int r = 0; r < palette.styleListBox->ListCount(); ++r)
            names << palette.styleListBox->Cell(r, 1);
        return names;
    }

    docWindow *doc = nullptr;
};
