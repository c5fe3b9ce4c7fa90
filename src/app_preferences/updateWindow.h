#pragma once

#include "platform/files/FolderItem.h"
#include "platform/net/HTTPSocket.h"
#include "platform/ui/Window.h"

#include <QString>

class ProgressBar;
class PushButton;
class StaticText;
class updateWindow;

// Where the update check looks. The update file is updateSiteAddress + "/updates/ov.xml", the
// product page updateSiteAddress + "/orvella/". An address containing linkShortenerMarker is a
// shortened link, resolved through the service's page (at most maxLinkResolutions times per
// check).
namespace UpdateCheck {
inline QString updateSiteAddress = QStringLiteral("https://www.corvaneworks.com");
inline QString linkShortenerMarker = QStringLiteral("tinyurl.com/");
inline constexpr int maxLinkResolutions = 5;
// Bounds of every request: the update file (and a shortened link's page) may have at most
// maxPageSize bytes and take pageDeadline milliseconds in all; the download at most its declared
// length or maxDownloadSize bytes, and downloadDeadline milliseconds in all, and it fails when
// nothing arrives for downloadSilence milliseconds.
inline constexpr qint64 maxPageSize = 1024 * 1024;
inline int pageDeadline = 2 * 60 * 1000;
inline qint64 maxDownloadSize = qint64(2) * 1024 * 1024 * 1024;
inline int downloadDeadline = 60 * 60 * 1000;
inline int downloadSilence = 30 * 1000;
} // namespace UpdateCheck

// "Update": one check for a newer version, start to end. Made through get(), which sends the
// request for the update file at once; the caller shows it modally and it closes when the check
// ends: the running version is current (a message unless automaticCheck), the user declines the
// offer, the download is complete, an error, or Cancel.
//
// A check fails, with the communication error message and a code, when the network fails (the
// socket's code), when the server answers with a status outside 200-299 (that status), when the
// update file names no numeric version (BadUpdateFile), when a shortened link leads nowhere or
// more than maxLinkResolutions times (LinkNotResolved), when an answer outgrows its bound
// (HTTPSocket::TooLargeError), its deadline or, for the download, its silence (HTTPSocket::TimeoutError), or when the download cannot be stored
// under its name (BadFileName, HTTPSocket::FileWriteError).
//
// A download is written to a hidden temporary file on the Desktop and, once complete, renamed to
// the name taken from its address (cleaned) or, when that is taken, to "name 2.ext", "name 3.ext"
// and so on: an existing file is never replaced. The file is offered to be opened only when the
// update file publishes its SHA-256 ("DownloadSHA256", hexadecimal) and the file matches;
// otherwise it is offered to be shown in its folder.
class updateWindow : public Window {
public:
    enum { BadUpdateFile = 1002, LinkNotResolved = 1003, BadFileName = 1004 };

    // The open update window, or a new one, whose request is then on its way.
    static updateWindow &get();

    updateWindow();
    ~updateWindow() override;

    class hpSocket : public HTTPSocket {
    public:
        int Index = -1;
        updateWindow *ownerWindow = nullptr;
    };

    // --- Properties.
    bool automaticCheck = false;
    bool isDownloadingFile = false;

    // --- Controls.
    StaticText *StaticText1 = nullptr;
    ProgressBar *ProgressBar1 = nullptr;
    PushButton *PushButton1 = nullptr;
    hpSocket hp;

    // --- Own operations.
    static QString startTag(const QString &name);
    static QString endTag(const QString &name);
    void askUpgrade(const QString &version, const QString &description, const QString &address, bool free);
    // The text between the first start tag of name and the first end tag after it (letter case
    // ignored), untrimmed; "" when either tag is missing.
    static QString returnValue(const QString &source, const QString &name);
    void download(const QString &address);
    // The text after the last "/"; the whole address without one.
    static QString getFilename(const QString &address);
    // The target of the first href= (its first character taken as the opening quote, up to the next
    // double quote); "" when there is none.
    static QString extractURL(const QString &page);

    // A download's file name as stored: getFilename without query, fragment, control characters
    // and leading "." or "-", at most maxNameLength characters (the extension kept); "" when
    // nothing usable is left.
    static QString cleanFileName(const QString &name);
    static constexpr int maxNameLength = 100;
    // Whether version names the running version: its first three "."-fields as numbers against
    // the major, minor and bug numbers.
    static bool isCurrentVersion(const QString &version);

    // --- Events.
    void Event_Open() override;
    void Event_Close() override;
    void hp_PageReceived(const QString &address, int status, const InternetHeaders &headers, const QByteArray &body);
    void hp_Error(int code);
    void hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData);
    void hp_DownloadComplete(const QString &address, int status, const InternetHeaders &headers,
                             const FolderItem &file);
    void PushButton1_Action();

private:
    // Fetches address into text; a shortened link counts against the limit.
    void fetchPage(const QString &address);
    void getPage(const QString &address);
    bool countLinkResolution();
    void fail(int code);
    void discardPartialDownload();

    int linkResolutions_ = 0;
    QString expectedSHA256_;  // lower-case hex, or "" when the update file published none
    QString downloadName_;    // the cleaned name the download is to get
    FolderItem partial_;      // the temporary file of the download in progress
};
