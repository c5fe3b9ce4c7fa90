/*
 * Moves the settings of a classic document from named resources in its fork into a document window
 * or shared globals. Most readers fetch one resource by type and name, decode it as Mac Roman and
 * parse the text as separated fields or a record; the stylesheet reader walks all resources of its
 * type. The section list has to be filled before the window position is read, because the stored
 * selection is fitted to the rows present.
 */
#include "src/legacy_import/classic/ClassicResources.h"

#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/StoredFields.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/document/StyleOrder.h"
#include "src/legacy_import/StoredNames.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/ResourceFork.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

using StoredFields::Fields;

namespace ClassicResources {

QString text(const ResourceFork &fork, const QString &type, const QString &name)
{
    return Encodings::MacRoman.decode(fork.GetNamedResource(type, name));
}

void readWindowPosition(const ResourceFork &fork, docWindow &doc)
{
    const QString payload = text(fork, QStringLiteral("WPOS"), QStringLiteral("Window Position"));
    // With no stored text, the window's place, size and selected row stay as they are.
    if (payload.isEmpty())
        return;
    // Fields count from 1: "120, 80, 600, 400, 2, 3", with tabs for the commas, gives left 120,
    // top 80, width 600, height 400, column 2 and row 3.
    const Fields f(payload, u'\t');
    doc.setLeft(f.integer(1));
    doc.setTop(f.integer(2));
    doc.setWidth(f.integer(3));
    doc.setHeight(f.integer(4));
    doc.oldColumn = f.integer(5);
    const int rows = doc.topicsList->ListCount();
    // With 5 rows a stored 9 selects row 4 and a stored -2 selects row 0. An empty list takes -1
    // directly, since std::clamp must not get an upper bound below its lower one.
    doc.topicsList->setListIndex(rows > 0 ? std::clamp(f.integer(6), 0, rows - 1) : -1);
}

void readToolbar(const ResourceFork &fork, docWindow &doc)
{
    const QString payload = text(fork, QStringLiteral("BBAR"), QStringLiteral("Buttonbar State"));
    // Only the word OFF, in any letter case, turns the toolbar off; an empty or different text
    // turns it on.
    if (payload.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) {
        doc.gToolbar = false;
        doc.updateToolbar();
    } else {
        doc.gToolbar = true;
    }
}

void readHeaderFooter(const ResourceFork &fork, docWindow &doc)
{
    doc.docHeadFoot[0] = HeadFootRecord::readOrPrintTime(
        text(fork, QStringLiteral("HEAD"), QStringLiteral("Header Info")), 0);
    doc.docHeadFoot[1] = HeadFootRecord::readOrPrintTime(
        text(fork, QStringLiteral("FOOT"), QStringLiteral("Footer Info")), 1);
}

void readSectionRange(const ResourceFork &fork, docWindow &doc)
{
    // Line feeds become tabs, so a range stored on two lines ends up as one tab-separated record.
    doc.theSectionRange =
        text(fork, QStringLiteral("RANG"), QStringLiteral("Section Range Info")).replace(u'\n', u'\t');
}

void readPrinting(const ResourceFork &fork, docWindow &doc)
{
    const QString payload = text(fork, kPrintingType, QStringLiteral("Document Printing Prefs"));
    doc.docPrint = StoredFields::readDocPrintRecord(payload);
}

void readHTML(const ResourceFork &fork, docWindow &doc)
{
    const QString payload = text(fork, QStringLiteral("HTML"), QStringLiteral("HTML Export Prefs"));
    doc.HTMLPrefs = StoredFields::readHTMLPrefsRecord(payload);
}

void readStylesheet(const ResourceFork &fork, docWindow &doc)
{
    const QString type = QStringLiteral("STLS");
    const int n = fork.ResourceCount(type);
    // Entry 0 is copied out first because the next assignment replaces the whole list. Stored
    // styles follow it from index 1, so three resources give four entries before any sorting.
    const styleClass zero = doc.theStylesheet.value(0);
    doc.theStylesheet = {zero};
    if (n <= 0) {
        doc.theStylesheet.append(newNormalStyle());
        return;
    }
    for (int i = 0; i < n; ++i) {
        styleClass style;
        style.name = fork.ResourceName(type, i);
        // By the name just read: two styles of one name both take what the look-up gives.
        Stylesheets::readStyleRecord(text(fork, type, style.name), style);
        // Cleaning waits until the record is read: the stored name is the look-up key, and a
        // cleaned one might match no resource.
        StoredNames::cleanStyle(style);
        doc.theStylesheet.append(style);
    }
    if (GlobalsModule::gStylePaletteOpen) {
        // The palette sorts the current document's stylesheet and then lists it.
        GlobalsModule::gCurrentDoc = &doc;
        Stylesheets::sortStyles(doc);
        GlobalsModule::paletteServices().loadStyles();
    }
}

void readPageSetup(const ResourceFork &fork)
{
    // This setting is global, not part of the document: each call replaces the previous value,
    // with an empty string if the resource has no text.
    GlobalsModule::gPrinterSettings =
        StoredNames::cleanText(text(fork, QStringLiteral("PGPT"), QStringLiteral("Page Setup Settings")));
}

void readBackgroundColor(const ResourceFork &fork, docWindow &doc)
{
    const QString payload = text(fork, QStringLiteral("BgCl"), QStringLiteral("Text Background Color"));
    // An empty text keeps the background colour the text field already has.
    if (payload.isEmpty())
        return;
    // Each field is read by its own leading number, so "255,255,255" is red 255 alone and a
    // double blank makes an empty green.
    const Fields f(payload, u' ');
    doc.wpText->setBackColor(RGB(f.integer(1), f.integer(2), f.integer(3)));
}

void readDefaultStyle(const ResourceFork &fork, docWindow &doc)
{
    doc.defaultStyle = StoredNames::cleanText(text(fork, QStringLiteral("Dfst"), QStringLiteral("Default style")));
    // Tested after cleaning, so a stored name made only of control codes also becomes Normal.
    if (doc.defaultStyle.isEmpty())
        doc.defaultStyle = QStringLiteral("Normal");
}

} // namespace ClassicResources
