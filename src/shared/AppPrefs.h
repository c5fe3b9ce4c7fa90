#pragma once

#include "platform/core/Color.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// The application's settings moved between the application-wide properties and the preferences
// file: loadPrefs once at launch, savePrefs whenever something asks. The application object's
// loadPrefs and savePrefs call these.
namespace AppPrefs {

inline QString prefFilename = QStringLiteral("Orvella Prefs.txt");
inline QString oldPrefName = QStringLiteral("Orvella Prefs"); // read, never written

// The default header or footer as the preferences keep it: element 0 of a header/footer record
// and its rule.
struct HeadFootPrefs {
    bool fontBold = false;
    Color fontColor;
    bool fontItalic = false;
    QString fontName;
    int fontSize = 0;
    bool fontUnderline = false;
    QString s; // TAB separates the left, centre and right parts
    bool line = false;
    int lineWeight = 0;

    friend bool operator==(const HeadFootPrefs &, const HeadFootPrefs &) = default;
};

// The script editor's display options.
struct ScriptEditorPrefs {
    bool alternateLineHighlight = false;
    bool currentLineHighlight = false;
    bool showInvisibles = false;
    QString fontName;
    int fontSize = 0;

    friend bool operator==(const ScriptEditorPrefs &, const ScriptEditorPrefs &) = default;
};

// Settings whose properties belong to subsystems above this one (printing's default header,
// footer and line spacing; the script editor; the scripts palette). Each owner installs its
// accessors at start-up, before the launch loads the preferences. A key whose accessors are not
// installed is neither read nor written: the directive the file held stays as it was.
struct Bindings {
    std::function<double()> leading;
    std::function<void(double)> setLeading;
    // index 0 the header, 1 the footer
    std::function<HeadFootPrefs(int)> headFoot;
    std::function<void(int, const HeadFootPrefs &)> setHeadFoot;
    std::function<ScriptEditorPrefs()> scriptEditor;
    std::function<void(const ScriptEditorPrefs &)> setScriptEditor;
    // The open scripts palette's bounds; nothing when it is not open.
    std::function<std::optional<QRect>()> scriptPaletteBounds;
};
inline Bindings bindings;

// Sets the few load defaults, reads "Orvella Prefs.txt" (or, failing that, "Orvella Prefs") into
// the directive list and from it every setting the file covers.
void loadPrefs();

// Writes every setting into the directive list in its fixed key order and saves the file. The
// first failed save of a run is reported in a message box. Returns whether the file was written.
bool savePrefs();

// The "header"/"footer" value: nine fields joined by character 6.
QString headFootToText(const HeadFootPrefs &record);
HeadFootPrefs textToHeadFoot(const QString &text);

// Test seam: forget that a failed save was already reported this run.
void resetFailureReport();

} // namespace AppPrefs
