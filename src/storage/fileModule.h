#pragma once

#include "src/document/DocumentParts.h"
#include "src/storage/ovFileFormatInterface.h"

#include "platform/files/FolderItem.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class docWindow;

// Opening and saving documents of the current XML document format, and the state that the format
// classes and their element readers and writers share while one load or save runs.
//
// One load, save or stylesheet import runs at a time; a second one started meanwhile (by a timer
// or a command handled while the progress window lets events run) is refused, see isBusy().
namespace fileModule {

// --- Module state of the running load or save. None of it but the tree is reset when a call ends.
inline docWindow *theDoc = nullptr;  // the window being loaded or saved
inline XmlDocument xmlDoc;           // the tree being built (save) or parsed (load)
// Empties xmlDoc as it goes out of scope: once a document is read or written its tree, larger than
// its text, is let go.
struct LetGoOfTheTree {
    LetGoOfTheTree() = default;
    LetGoOfTheTree(const LetGoOfTheTree &) = delete;
    ~LetGoOfTheTree() { xmlDoc = XmlDocument(); }
};
inline bool isBase64 = false;        // the section run texts of the file are base64
inline bool newFile = false;         // the document is being opened as a template
// Section-list row to select once the document is open: reset to 0 at the start of every load,
// set by the Misc reader, and clamped to the rows there are at the end (-1 when none).
inline int defaultListIndex = 0;
// The running save opens no progress window at its start but only once it has run long (an
// automatic save). Set by the saver from the kind of save it was given, cleared on every way out.
inline bool progressOnlyWhenLate = false;
inline bool doTheProgress = false;   // the progress window is used for the running load or save
inline double timeStatus = 0;        // ticks when the running load or save began
inline QString saveString;           // title of the progress window of the running save
inline int theMax = 0;               // bar maximum of a progress window opened late
inline int progAmount = 0;           // all steps ever reported with a step; never reset
inline QString theErrorMsg;          // error text a legacy routine leaves for the running call
inline QString product;              // attributes of the last Version element read
inline QString version;
inline QString platform;

// Files longer than this are refused before they are read.
inline constexpr qint64 kMaxDocumentBytes = 512LL * 1024 * 1024;

// What a load ended in, for callers that choose their road by it rather than by the message.
enum class LoadFailure {
    None,
    NoWindow,
    Busy,        // another load, save or import is running
    Locked,      // the file may not be changed; it can be opened as a copy
    Unreadable,  // the file cannot be opened or read
    TooLarge,    // over kMaxDocumentBytes
    NotAFile,    // a pipe, a device or a socket: never opened for reading
    Refused,     // not a document of ours, or a version this program does not read
    BadXML,      // the text does not parse; the window holds whatever was read
};

struct LoadResult {
    LoadFailure failure = LoadFailure::None;
    QString message; // empty exactly when failure is None
    bool ok() const { return failure == LoadFailure::None; }
};

// --- Loading and saving

// Stores the text area into its section, makes the safety copy when gSaveCopyFirst asks for it,
// and writes the document to a temporary file beside file that replaces it only once it is
// complete and on disk (the old file's permissions kept). Returns an error text, empty on
// success; on any failure the old file is byte-identical. On success the window is marked
// unchanged, its autosave timer restarted and its display refreshed. format "OVL1.0" writes a
// light document; every other selector, the empty one included, writes version "1.3". An
// automatic save shows its progress only once it runs long. With replaceLink a file name that is
// a symbolic link (Save Anyway over a name swapped for a link) is itself replaced, never the file
// the link leads to.
QString saveTheDocumentXML(docWindow *doc, const FolderItem &file, const QString &format,
                           SaveKind kind = SaveKind::Ordinary, bool replaceLink = false);

// True when file is not as this process last read or wrote it (its modification time or size
// differ, or its name now leads to another file or is a link where a file was): another program
// changed it. False for a file never read or written here, or missing.
bool changedOnDisk(const FolderItem &file);
// Where the file's name leads, when it was no link when read or written here last and is one now;
// empty otherwise.
QString nowALink(const FolderItem &file);

// Reads the document in file into the new, hidden window doc; asTemplate opens it as a template
// (the window keeps its position). A refused product or version closes the window. A locked file
// is refused with LoadFailure::Locked unless it is opened as a template.
LoadResult loadDocument(docWindow *doc, const FolderItem &file, bool asTemplate);
// loadDocument's message: empty on success.
QString loadTheDocumentXML(docWindow *doc, const FolderItem &file, bool asTemplate);

struct ExtraFormat;
// The format class for the product and version last read, or none with the refusal in *refusal.
// A registered format of another product is named in *extraFound when that is given.
std::unique_ptr<ovFileFormatInterface> formatFor(QString *refusal, const ExtraFormat **extraFound = nullptr);

// The whole of file, cleaned as a document's text is before it is parsed (stripBadXMLChars, then
// convertXML2Entity). LoadFailure::None, Unreadable, TooLarge (by the bytes read, whatever size
// the file claims) or NotAFile (refused before anything is read); *why, when given, the reason:
// the system's text, or for NotAFile the whole message.
LoadFailure readDocumentBytes(const FolderItem &file, QByteArray *bytes, QString *why = nullptr);

// Replaces the stylesheet and default style of doc with those of the document in file, of
// product "Orvella" versions "1.0", "1.2" and "1.3" or "Orvella Light" "1.0". Empty on success,
// else "Couldn't import stylesheets." and doc unchanged (busyMessage() while a load or save runs).
QString importStylesheetsXML(docWindow &doc, const FolderItem &file);

// True while a load, save or import runs.
bool isBusy();
// Marks a load, save or import as running for its lifetime.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
};
// The refusal of a second load or save while one runs.
QString busyMessage();

// A free name for the safety copy of file, beside it: the first 24 characters of its name, a
// blank and a number from 1000 to 10999. Nothing is created. None when file is none, or when
// every number is taken.
FolderItem returnTempFile(const FolderItem &file);

// --- Progress

void prog(const QString &text, int step);
void prog(const QString &text);
// Turns progress on for an automatic save that has run more than 120 ticks, and opens the
// progress window when progress is on and the window is not open.
void checkProgress();

// --- File text

// Removes the control characters 0-8, 11, 12 and 14-31 (tab, line feed and carriage return stay).
QString stripBadXMLChars(const QString &text);
QByteArray stripBadXMLChars(QByteArray bytes);
// Every "&#013;" becomes a carriage return.
QString convertXML2Entity(const QString &text);
QByteArray convertXML2Entity(QByteArray bytes);
// A carriage return before "<root>", each top-level element, each "<Section " and "</Section>".
QString prettyXML(const QString &text);
QByteArray prettyXML(const QByteArray &bytes);

// --- The tree

// The children of xmlDoc's document element bearing name (ignoring case), in order; with
// firstOnly at most one.
QList<XmlNode> findNode(const QString &name, bool firstOnly);
// Sets version, platform and product from the first node when it is a Version element; each is
// empty otherwise.
void readVersionXML(const QList<XmlNode> &nodes);

// --- The stored section range

// The section range of theDoc as section numbers, TAB-separated; names of no section are dropped.
QString returnSectionRange();
// Sets theDoc's section range from numbers: numbers outside 1 .. the section count are dropped.
void setSectionRange(const QString &range);

// A document format of another product that the loader and the writer know by its Version
// element (the older-format imports register theirs). make gives a reader or writer; afterRead,
// when set, completes a document the format has read.
struct ExtraFormat {
    QString product;              // the Version element's product, letter case ignored
    QStringList versions;         // the versions it reads
    QString unknownVersion;       // the refusal for any other version of the product
    QString writeName;            // the name saveTheDocumentXML takes to write it; empty for none
    std::function<std::unique_ptr<ovFileFormatInterface>()> make;
    std::function<void(docWindow &)> afterRead;
};
// A later format of the same product replaces the earlier one.
void registerFormat(ExtraFormat format);

// This subsystem's part of every document window: the save road.
class DocumentSaving final : public DocumentStorage {
public:
    QString busyMessage() override;
    bool changedOnDisk(docWindow &doc, const FolderItem &file) override;
    QString nowALink(docWindow &doc, const FolderItem &file) override;
    QString saveDocument(docWindow &doc, const FolderItem &file, SaveKind kind, bool replaceLink = false) override;
};

// The one part, handed to the document window at launch.
DocumentSaving &documentSaving();

} // namespace fileModule
