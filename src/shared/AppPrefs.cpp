/*
 * Carries the preferences between the keyed text values of prefsModule and the global variables
 * the program works with. loadPrefs sets a few defaults, reads the file and converts each value;
 * savePrefs turns the globals back into text under the same keys and then writes the file. Both
 * directions must agree on key names, value forms and field order. The list globals keep an unused
 * entry at index 0, so their real entries start at 1. Settings reached through bindings are
 * handled only when the matching function has been set.
 */
#include "src/shared/AppPrefs.h"

#include "src/shared/ColorList.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/FullScreenColumns.h"
#include "src/shared/RunningVersion.h"
#include "src/shared/prefsModule.h"

#include "platform/core/Strings.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>
#include <limits>

using namespace prefsModule;
using namespace GlobalsModule;

namespace AppPrefs {

namespace {

// Kept apart from the list below so that the first failure is told whatever the list holds.
bool failureReported = false;
// The preferences a failed save could not write, as last reported.
QList<directiveClass> lastReportedLoss;

// Character 6 divides the fields of a stored header or footer. A tab inside its text is stored as
// character 5 and turned back on reading.
const QChar fieldSeparator(6);
const QChar tabStandIn(5);

// Value forms of the keys.
bool flagFull(const QString &v)
{
    // Anything else, a missing key included, counts as off.
    return SameText(v, QStringLiteral("true")) || SameText(v, QStringLiteral("on"));
}
// For settings that are on until switched off: an empty value is on, but an unknown word is off.
bool flagFullMissingTrue(const QString &v)
{
    return v.isEmpty() || flagFull(v);
}
// The short form knows only T, so a value of "true" reads as off here. Keys read with this must be
// written with bstr, not bFullString.
bool flagShort(const QString &v)
{
    return SameText(v, QStringLiteral("T"));
}
// The leading decimal number as a whole number, kept inside the range of int.
int integer(const QString &v)
{
    // The fraction is cut, not rounded: 12.7 gives 12 and -3.9 gives -3.
    const double d = std::trunc(Val(v));
    if (std::isnan(d))
        return 0;
    // The limits are tested while the value is still a double, because converting a double outside
    // the range of int is undefined in C++.
    if (d >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(d);
}
QString number(double d)
{
    return DoubleToText(d);
}

bool hasLineEnd(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Turns the stored tab setting into the text a tab inserts: 8 gives eight spaces, 100 is held to
// 64, and -2 becomes 0 and so gives five spaces. savePrefs does the reverse.
QString tabsToText(int n)
{
    n = qBound(0, n, 64);
    // 13 is no width but the code for a real tab, so it must be tested before the spaces are
    // built.
    if (n == 13)
        return QStringLiteral("<tab>");
    // Zero gives the same five spaces loadPrefs sets as its default.
    if (n == 0)
        return QStringLiteral("     ");
    return QString(n, QLatin1Char(' '));
}

// The paths of the occurrences of a list key that name existing items, each once.
void readPathList(const QString &key, QStringList &list)
{
    for (const QString &path : pGetAll(key)) {
        const FolderItem f = GetFolderItem(path);
        // The comparison skips entry 0, which is a placeholder and no path. Items that have gone
        // from the disk are dropped here and so are missing from the next save.
        if (f && f.Exists() && !list.mid(1).contains(path))
            list.append(path);
    }
    // From here on the list variable alone holds the entries; savePrefs puts them back under the
    // key.
    pRemoveAll(key);
}

// Occurrences 1 .. n of the key hold the entries 1 .. n of the list (entries holding a line end
// are left out); every further occurrence is removed.
void writeList(const QString &key, const QStringList &entries)
{
    // Entry 0 is passed over. A list of "", "a", "b" with a line end in it, and "d" is stored as
    // "a" and "d", with no gap between them.
    QStringList kept;
    kept.reserve(entries.size());
    for (int i = 1; i < entries.size(); ++i) {
        if (!hasLineEnd(entries.at(i)))
            kept.append(entries.at(i));
    }
    pSetAll(key, kept);
}

void set(const char *key, const QString &value)
{
    pSetDirective(QString::fromLatin1(key), value);
}
QString get(const char *key)
{
    return pGetDirective(QString::fromLatin1(key));
}

} // namespace

// Joins the nine settings of a header or footer into one value. textToHeadFoot finds them by
// position, so a field added, removed or moved here must be changed there too.
QString headFootToText(const HeadFootPrefs &r)
{
    QStringList f;
    // The colour is one field with commas inside, such as "255,0,128". The text is copied before
    // its tabs are replaced, so r stays unchanged.
    f << bstr(r.fontBold)
      << QStringLiteral("%1,%2,%3").arg(r.fontColor.Red).arg(r.fontColor.Green).arg(r.fontColor.Blue)
      << bstr(r.fontItalic) << r.fontName << QString::number(r.fontSize) << bstr(r.fontUnderline)
      << QString(r.s).replace(QLatin1Char('\t'), tabStandIn) << bstr(r.line)
      << QString::number(r.lineWeight);
    return f.join(fieldSeparator);
}

// The reverse of headFootToText. A short or empty value is no error: fields that are not there
// read as empty, which gives flags off and empty names and text.
HeadFootPrefs textToHeadFoot(const QString &text)
{
    const QStringList f = text.split(fieldSeparator);
    // Fields count from 1, as do the parts of the colour below. Only the upper end is checked, so
    // n must be at least 1.
    auto field = [&f](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    HeadFootPrefs r;
    r.fontBold = flagShort(field(1));
    const QStringList rgb = field(2).split(QLatin1Char(','));
    auto part = [&rgb](int n) { return n <= rgb.size() ? integer(rgb.at(n - 1)) : 0; };
    r.fontColor = RGB(part(1), part(2), part(3));
    r.fontItalic = flagShort(field(3));
    r.fontName = field(4);
    r.fontSize = integer(field(5));
    r.fontUnderline = flagShort(field(6));
    r.s = field(7).replace(tabStandIn, QLatin1Char('\t'));
    r.line = flagShort(field(8));
    r.lineWeight = integer(field(9));
    return r;
}

// Fills the globals from the preferences file, or from the file under the old name when the first
// gives nothing. When neither loads, only the defaults set at the top are in place and all other
// globals stay as they were.
void loadPrefs()
{
    // These must come before the files are tried, because the early return below leaves them as
    // the final values.
    gTabWidth = QStringLiteral("     ");
    gSmartQuotes = true;
    gAutosave = 5;
    buildColorList(QString());

    bool fromOldFile = false;
    // A file that cannot be read is moved aside, so that the defaults saved later never replace
    // what it holds; where it cannot be moved, the save leaves it as it is.
    QStringList refused;
    // Tries one file. It is set aside at once when a reason comes back, before another name is
    // tried, and the reasons are gathered so that the user gets one message for both files.
    auto load = [&refused](const QString &name) {
        QString why;
        const bool loaded = pLoadThePreferencesFile(name, &why);
        // A load that fails without giving a reason adds nothing to the message and moves no file.
        if (!why.isEmpty()) {
            QString notMoved;
            const QString aside = prefsModule::pSetAsideThePreferencesFile(name, &notMoved);
            refused.append(why + (aside.isEmpty() ? QStringLiteral(" It could not be kept aside (%1).").arg(notMoved)
                                                  : QStringLiteral(" It is kept as \u201c%1\u201d.").arg(aside)));
        }
        return loaded;
    };
    // The old name is tried only when the current one did not load, so fromOldFile is true only
    // when the values below come from the old file.
    const bool loaded = load(prefFilename) || (fromOldFile = load(oldPrefName));
    if (!refused.isEmpty())
        MsgBox(QStringLiteral("Your preferences could not be read: ") + refused.join(QLatin1Char(' '))
               + (loaded ? QString() : QStringLiteral(" The default settings are used.")));
    if (!loaded)
        return;

    // Starts again with just the placeholder, so paths held before are replaced, not added to.
    gRememberPath = {QString()};
    readPathList(QStringLiteral("rememberpath"), gRememberPath);
    // A missing key keeps the template already set; most of the plain texts below become empty
    // instead.
    if (const QString t = get("defaulttemplate"); !t.isEmpty())
        gTemplate = t;
    gSecondsClock = flagFull(get("clock"));
    // The default set at the top counts only when no file loads: a loaded file without this key
    // turns smart quotes off.
    gSmartQuotes = flagFull(get("smartquotes"));
    gDefaultToolbar = flagFull(get("buttonbar"));
    gDateTimeGlossaryItem = get("datetimeglossaryitem");
    gStatsWindowPos = get("statswindowpos");
    gDefaultOpen = get("openprefs");
    gDefaultSectionName = get("defaultsection");
    // The working name starts out as the default name; only the default is saved.
    gSectionName = gDefaultSectionName;
    gDefaultFont = get("defaultfont");
    gDefaultSize = integer(get("defaultsize"));
    gDefaultDateFormats = get("dateformats");
    gAutomaticUpdate = flagFull(get("automaticupdatechecking"));
    gSaveCopyFirst = flagFull(get("savecopyfirst"));
    {
        // The order is left, right, top, bottom, the same as savePrefs writes.
        const QString m = get("printmargins");
        gPrintMargins.left = Val(NthField(m, QStringLiteral(","), 1));
        gPrintMargins.right = Val(NthField(m, QStringLiteral(","), 2));
        gPrintMargins.top = Val(NthField(m, QStringLiteral(","), 3));
        gPrintMargins.bottom = Val(NthField(m, QStringLiteral(","), 4));
    }
    gTabWidth = tabsToText(integer(get("tabs")));
    // The stored value replaces the default of 5 and is held between 0 and 10000: -5 becomes 0 and
    // 20000 becomes 10000.
    gAutosave = qBound(0, integer(get("autosave")), 10000);
    gNewPageForSection = flagFull(get("newsectionpage"));
    gUseHeader = flagFull(get("useheader"));
    gUseFooter = flagFull(get("usefooter"));
    if (bindings.setLeading) {
        const double leading = Val(get("leading"));
        // A leading that is zero, negative or not a number falls back to 1.2.
        bindings.setLeading(leading > 0 ? leading : 1.2);
    }
    gAutoReduce = integer(get("autoreduce"));
    if (bindings.setHeadFoot) {
        bindings.setHeadFoot(0, textToHeadFoot(get("header")));
        bindings.setHeadFoot(1, textToHeadFoot(get("footer")));
    }
    {
        // Each value is a name, a tab and the text. The list is rebuilt behind a blank entry 0,
        // and the key is cleared once its values have been taken over.
        const QStringList items = pGetAll(QStringLiteral("glossaryitem"));
        gGlossaryItems = {glossaryClass()};
        gGlossaryItems.reserve(items.size() + 1);
        for (const QString &v : items) {
            gGlossaryItems.append(glossaryClass{NthField(v, QStringLiteral("\t"), 1),
                                                NthField(v, QStringLiteral("\t"), 2)});
        }
        pRemoveAll(QStringLiteral("glossaryitem"));
    }
    {
        // The entries are added to what the list already holds. It must have its entry 0 by now,
        // since writeList passes over the first entry.
        gHTMLCreatorList.append(pGetAll(QStringLiteral("htmlcreatoritem")));
    }
    gHTMLCreator = get("htmlcreator");
    readPathList(QStringLiteral("recentdoc"), gRecentDocs);
    gAutoExpandGlossary = flagFull(get("autoexpandglossary"));
    gGlobalGlossaryExpand = flagFull(get("usexternalglossaries"));
    {
        // The value is the open flag followed by four position fields: "T,10,20,30,40" opens the
        // palette and gives the position "10,20,30,40".
        const QString v = get("stylepalette");
        QStringList position;
        for (int i = 2; i <= 5; ++i)
            position << NthField(v, QStringLiteral(","), i);
        // A missing key gives no position rather than three bare commas.
        gStylePalettePosition =
            position.join(QString()).isEmpty() ? QString() : position.join(QLatin1Char(','));
        // The flag only ever opens the palette; any other value leaves gStylePaletteOpen as it
        // was.
        if (flagShort(NthField(v, QStringLiteral(","), 1)))
            gStylePaletteOpen = true;
    }
    gAutoBackup = qBound(0, integer(get("autobackup")), 10000);
    // Every backup looks at each number up to this one: a damaged value must not stall it.
    gMaxAutoBackup = qMin(integer(get("maxautobackup")), 10000);
    {
        // A folder that does not exist at this moment leaves the location empty, and the next save
        // then writes an empty path.
        const QString path = get("autobackupfolder");
        const FolderItem f = path.isEmpty() ? FolderItem() : GetFolderItem(path);
        gAutoBackupLocation = f && f.Exists() ? f : FolderItem();
    }
    gDisplayLines = integer(get("displaylines"));
    if (gDisplayLines == 0)
        gDisplayLines = 1;
    // Missing means on here, while the next key is off when missing.
    gDisplayStyleinfo = flagFullMissingTrue(get("displaystyleinfo"));
    gInfoDisplay = flagFull(get("displaystatsinfo"));
    gDateClockOn = flagFullMissingTrue(get("displaydateclock"));
    gDefaultDividerStyle = get("defaultdividerstylesheet");
    gWordsPerPage = integer(get("wordsperpage"));
    // Zero and negative numbers become 250, so the count of words per page is at least 1.
    if (gWordsPerPage < 1)
        gWordsPerPage = 250;
    {
        // 0 means no choice and gives the standard number; any other value is brought into the
        // permitted range, so a negative one becomes the fewest columns.
        const int columns = integer(get("fullscreencolumns"));
        gFullScreenColumns = columns == 0 ? kStandardColumns : qBound(kFewestColumns, columns, kMostColumns);
    }
    gAutoName = flagFull(get("autoname"));
    gSpellingWindowPosition = get("spellingwindowposition");
    gSpellingPaletteOpen = flagFull(get("spellingpaletteopen"));
    gScriptPaletteLocation = get("scriptpalettelocation");
    gScriptPalette = flagFull(get("scriptpalette"));
    if (bindings.setScriptEditor) {
        // The flags of this group use the short form, T, as savePrefs writes them with bstr.
        ScriptEditorPrefs s;
        s.alternateLineHighlight = flagShort(get("AlternateLineHighlight"));
        s.currentLineHighlight = flagShort(get("CurrentLineHighlight"));
        s.showInvisibles = flagShort(get("ShowInvisibles"));
        s.fontName = get("ScriptFontName");
        s.fontSize = integer(get("ScriptFontSize"));
        bindings.setScriptEditor(s);
    }
    // savePrefs writes the running version, not this variable, so after a save it still tells
    // which version the loaded file named.
    gLastRunVersion = get("lastrunversion");
    gNoSplashScreen = flagFull(get("nosplashscreen"));
    gRTFCreator = get("rtfcreator");
    gSectionDividerText = get("sectiondividertext");
    // Only a text exactly equal to this one is replaced, and only from the old file; a divider the
    // user has worded differently is kept.
    if (fromOldFile && gSectionDividerText == QLatin1String("Section: <name><r>"))
        gSectionDividerText = QStringLiteral("<r><r>Section: <name><r><r>");
    gFontMenuFont = get("fontmenufont");
    {
        // A value such as "Helvetica,12" gives the font name and then the size.
        const QString v = get("sectionlistfont");
        gSectionListFont = NthField(v, QStringLiteral(","), 1);
        gSectionListFontSize = integer(NthField(v, QStringLiteral(","), 2));
    }
    gHelpFont = get("helpfont");
    gClickSound = flagFull(get("clicksound"));
    gInfoWindowToggle = flagFull(get("infowindowstaysopen"));
    gAlwaysAddAtEnd = flagFull(get("addsectionsatend"));
    // The call at the top covers a start without a file; this one builds the list from the stored
    // colours.
    buildColorList(get("colorlist"));
}

// Puts the globals under their keys and then writes the file once, returning whether that worked.
// Keys belonging to a binding that is not set are not touched here.
bool savePrefs()
{
    // The reverse of tabsToText: a real tab becomes 13, any other text its length, so five spaces
    // are stored as 5.
    const QString tabs = gTabWidth == QLatin1String("<tab>") ? QStringLiteral("13")
                                                            : QString::number(gTabWidth.size());
    set("version", QStringLiteral("1.5"));
    // loadPrefs removed the values of this key, so without this call the paths would not be in the
    // saved file. The same goes for the glossary items and recent documents below.
    writeList(QStringLiteral("rememberpath"), gRememberPath);
    set("defaulttemplate", gTemplate);
    set("clock", bFullString(gSecondsClock));
    set("smartquotes", bFullString(gSmartQuotes));
    set("buttonbar", bFullString(gDefaultToolbar));
    set("datetimeglossaryitem", gDateTimeGlossaryItem);
    set("statswindowpos", gStatsWindowPos);
    set("openprefs", gDefaultOpen);
    set("defaultsection", gDefaultSectionName);
    set("defaultfont", gDefaultFont);
    set("defaultsize", QString::number(gDefaultSize));
    set("dateformats", gDefaultDateFormats);
    set("automaticupdatechecking", bFullString(gAutomaticUpdate));
    set("savecopyfirst", bFullString(gSaveCopyFirst));
    set("printmargins", number(gPrintMargins.left) + QLatin1Char(',') + number(gPrintMargins.right)
                            + QLatin1Char(',') + number(gPrintMargins.top) + QLatin1Char(',')
                            + number(gPrintMargins.bottom));
    set("tabs", tabs);
    set("autosave", QString::number(gAutosave));
    set("newsectionpage", bFullString(gNewPageForSection));
    set("useheader", bFullString(gUseHeader));
    set("usefooter", bFullString(gUseFooter));
    if (bindings.leading)
        set("leading", number(bindings.leading()));
    set("autoreduce", QString::number(gAutoReduce));
    if (bindings.headFoot) {
        set("header", headFootToText(bindings.headFoot(0)));
        set("footer", headFootToText(bindings.headFoot(1)));
    }
    {
        // The blank first entry is there because writeList starts at index 1. An item whose name
        // or text holds a line end is left out of the file.
        QStringList entries{QString()};
        for (int i = 1; i < gGlossaryItems.size(); ++i) {
            const glossaryClass &g = gGlossaryItems.at(i);
            entries << g.name + QLatin1Char('\t') + g.text;
        }
        writeList(QStringLiteral("glossaryitem"), entries);
    }
    writeList(QStringLiteral("htmlcreatoritem"), gHTMLCreatorList);
    set("htmlcreator", gHTMLCreator);
    writeList(QStringLiteral("recentdoc"), gRecentDocs);
    set("autoexpandglossary", bFullString(gAutoExpandGlossary));
    set("usexternalglossaries", bFullString(gGlobalGlossaryExpand));
    set("stylepalette", bstr(gStylePaletteOpen) + QLatin1Char(',') + gStylePalettePosition);
    set("autobackup", QString::number(gAutoBackup));
    set("maxautobackup", QString::number(gMaxAutoBackup));
    set("autobackupfolder", gAutoBackupLocation ? gAutoBackupLocation.NativePath() : QString());
    set("displaylines", QString::number(gDisplayLines));
    set("displaystyleinfo", bFullString(gDisplayStyleinfo));
    set("displaystatsinfo", bFullString(gInfoDisplay));
    set("displaydateclock", bFullString(gDateClockOn));
    set("defaultdividerstylesheet", gDefaultDividerStyle);
    set("wordsperpage", QString::number(gWordsPerPage));
    set("fullscreencolumns", QString::number(gFullScreenColumns));
    set("autoname", bFullString(gAutoName));
    set("spellingwindowposition", gSpellingWindowPosition);
    set("spellingpaletteopen", bFullString(gSpellingPaletteOpen));
    // An open palette with no recorded place is asked for its bounds, stored as top, left, width
    // and height: "50 20 300 200". The global is filled too, so later saves no longer ask. Without
    // bounds it stays empty.
    if (gScriptPaletteLocation.isEmpty() && gScriptPalette && bindings.scriptPaletteBounds) {
        if (const auto r = bindings.scriptPaletteBounds())
            gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4")
                                         .arg(r->top())
                                         .arg(r->left())
                                         .arg(r->width())
                                         .arg(r->height());
    }
    set("scriptpalettelocation", gScriptPaletteLocation);
    set("scriptpalette", bFullString(gScriptPalette));
    if (bindings.scriptEditor) {
        const ScriptEditorPrefs s = bindings.scriptEditor();
        set("AlternateLineHighlight", bstr(s.alternateLineHighlight));
        set("CurrentLineHighlight", bstr(s.currentLineHighlight));
        set("ShowInvisibles", bstr(s.showInvisibles));
        set("ScriptFontName", s.fontName);
        set("ScriptFontSize", QString::number(s.fontSize));
    }
    set("lastrunversion", RunningVersion::shortVersion());
    set("nosplashscreen", bFullString(gNoSplashScreen));
    set("rtfcreator", gRTFCreator);
    set("sectiondividertext", gSectionDividerText);
    set("fontmenufont", gFontMenuFont);
    set("sectionlistfont", gSectionListFont + QLatin1Char(',') + QString::number(gSectionListFontSize));
    set("helpfont", gHelpFont);
    set("clicksound", bFullString(gClickSound));
    set("infowindowstaysopen", bFullString(gInfoWindowToggle));
    set("addsectionsatend", bFullString(gAlwaysAddAtEnd));
    set("colorlist", colorListText());

    QString why;
    if (pSaveThePreferencesFile(prefFilename, &why)) {
        // Once a save has worked nothing counts as lost, so a later failure is told even if the
        // preferences are the same as at the last report.
        lastReportedLoss.clear();
        return true;
    }
    // Every failure that loses something not already reported as lost is told: the same failing
    // save repeated (at every document open, say) is told once, a failing save after the user
    // changed a preference again.
    const QList<directiveClass> losing = prefsModule::gPrefString;
    if (!failureReported || losing != lastReportedLoss) {
        // Recorded before the message is shown, so a save that runs while it is open finds this
        // loss already reported.
        failureReported = true;
        lastReportedLoss = losing;
        // The reason goes inside brackets in mid-sentence, so "Disk full." becomes "(Disk full)".
        if (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        // Both values go into one arg call, which fills the places in a single pass: a "%2" within
        // the reason is not mistaken for the file name's place.
        MsgBox(QStringLiteral("Your preferences could not be saved (%1). The preferences file \"%2\" "
                              "was left as it was.")
                   .arg(why, prefFilename));
    }
    // The caller gets false for every failed save, also when the user was not told again.
    return false;
}

// After this the next failing save is told in any case, even when it loses just what was reported
// before.
void resetFailureReport()
{
    failureReported = false;
    lastReportedLoss.clear();
}

} // namespace AppPrefs
