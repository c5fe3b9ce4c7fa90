/*
 * Runs one update check as a chain of socket callbacks. Opening the window requests the update
 * file; the page handler cuts out its tagged values and compares versions; the offer dialog may
 * start the download; the completion handler renames, hashes and offers the file. Shortened links
 * pass through the same page handler, where isDownloadingFile decides whether the resolved target
 * is downloaded or fetched as another page. partial_ names the temporary file until the rename
 * succeeds, and the cancel, error, close and destructor paths delete whatever it still names.
 */
#include "src/app_preferences/updateWindow.h"

#include "src/shared/RunningVersion.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Strings.h"
#include "platform/files/SpecialFolder.h"
#include "platform/system/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

using namespace UpdateCheck;

namespace {

// Remembers the window between calls of get(), which asks isOpen() first, so a closed window leads
// to a new one instead of being handed out again.
WindowRef<updateWindow> gInstance;

bool isSuccess(int status) { return status >= 200 && status <= 299; }
bool isRedirection(int status) { return status >= 300 && status <= 399; }

// InStr counts from 1 and gives 0 for no match, so the marker counts wherever it stands in the
// address.
bool isShortenedLink(const QString &address) { return InStr(address, linkShortenerMarker) > 0; }

// Streams the file through the hash instead of loading it whole, since a download may be as large
// as maxDownloadSize. The result is lower-case hex, the form expectedSHA256_ is kept in, or an
// empty string when the file cannot be opened or read.
QString fileSHA256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

updateWindow &updateWindow::get()
{
    if (!gInstance.isOpen())
        gInstance = WindowRef<updateWindow>(newWindow<updateWindow>());
    return *gInstance.get();
}

updateWindow::updateWindow()
{
    applyLayout({.Title = QStringLiteral("Update"), .Width = 300, .Height = 120, .MinWidth = 64, .MinHeight = 64,
                 .MaxWidth = 32000, .MaxHeight = 32000, .Kind = WindowKind::MovableModal, .Visible = false,
                 .Resizeable = false, .CloseButton = false, .MinimizeButton = false});
    StaticText1 = add<StaticText>({.Name = QStringLiteral("StaticText1"), .Left = 20, .Top = 19, .Width = 260,
                                   .Height = 20});
    StaticText1->setText(QStringLiteral("Checking for updates..."));
    ProgressBar1 = add<ProgressBar>({.Name = QStringLiteral("ProgressBar1"), .Left = 20, .Top = 46, .Width = 260,
                                     .Height = 12});
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    PushButton1 = add<PushButton>({.Name = QStringLiteral("PushButton1"), .Left = 208, .Top = 80, .Width = 72,
                                   .Height = 20});
    PushButton1->setCaption(QStringLiteral("Cancel"));
    PushButton1->setDefault(true);
    PushButton1->setCancel(true);
    ON_EVENT(PushButton1, Action);

    // The callbacks capture this, which works because hp is a member and goes away with the
    // window. They are set in the constructor so that they are in place before Event_Open sends
    // the first request.
    hp.ownerWindow = this;
    hp.onPageReceived = [this](const QString &address, int status, const InternetHeaders &headers,
                               const QByteArray &body) { hp_PageReceived(address, status, headers, body); };
    hp.onError = [this](int code) { hp_Error(code); };
    hp.onReceiveProgress = [this](qint64 received, qint64 total, const QByteArray &data) {
        hp_ReceiveProgress(received, total, data);
    };
    hp.onDownloadComplete = [this](const QString &address, int status, const InternetHeaders &headers,
                                   const FolderItem &file) { hp_DownloadComplete(address, status, headers, file); };
}

// Covers a window destroyed without Event_Close having run; after a normal close partial_ is
// already empty and nothing happens.
updateWindow::~updateWindow() { discardPartialDownload(); }

// --- Cutting values out of texts.

QString updateWindow::startTag(const QString &name) { return QStringLiteral("<") + name + QStringLiteral(">"); }

QString updateWindow::endTag(const QString &name) { return QStringLiteral("</") + name + QStringLiteral(">"); }

QString updateWindow::returnValue(const QString &source, const QString &name)
{
    // Positions count from 1. In "<Free>Yes</Free>" the start tag is found at 1 and is 6 long, so
    // start is 7; the end tag is found at 10, and Mid takes 10 - 7 = 3 characters.
    const int s = InStr(source, startTag(name));
    if (s == 0)
        return QString();
    const int start = s + Len(startTag(name));
    // Searching from start skips an end tag that stands before the start tag, which would give a
    // negative length.
    const int e = InStr(start, source, endTag(name));
    if (e == 0)
        return QString();
    return Mid(source, start, e - start);
}

QString updateWindow::getFilename(const QString &address)
{
    // An address that ends in "/" gives an empty name, which download reports as BadFileName.
    const int slash = int(address.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? address : address.mid(slash + 1);
}

QString updateWindow::extractURL(const QString &page)
{
    // With href= at p, the opening quote is at p + 5 and the target begins at p + 6. For href="a"
    // at position 1 the target starts at 7, the closing quote is found at 8, and one character is
    // taken.
    const int p = InStr(page, QStringLiteral("href="));
    if (p == 0)
        return QString();
    const int q = InStr(p + 7, page, QStringLiteral("\""));
    if (q == 0)
        return QString();
    return Mid(page, p + 6, q - (p + 6));
}

QString updateWindow::cleanFileName(const QString &name)
{
    QString n = name;
    // Query and fragment go first, so that a dot inside them is not taken for the extension later:
    // "app.dmg?v=1.2" becomes "app.dmg".
    for (QChar cut : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = n.indexOf(cut);
        if (at >= 0)
            n.truncate(at);
    }
    QString kept;
    for (QChar c : n) {
        // Dropping both kinds of slash keeps the name a single path component, so joining it to
        // the Desktop path cannot lead into another folder.
        if (c.unicode() >= 32 && c.unicode() != 127 && c != QLatin1Char('\\') && c != QLatin1Char('/'))
            kept += c;
    }
    // This runs after the control characters are gone, as one of them in front could otherwise
    // shield a leading dot. A name made up only of dots, hyphens and spaces ends up empty.
    qsizetype lead = 0;
    while (lead < kept.size() && (kept[lead] == QLatin1Char('.') || kept[lead] == QLatin1Char('-') ||
                                  kept[lead] == QLatin1Char(' ')))
        ++lead;
    kept = kept.mid(lead);
    // An extension is kept when its dot is not the first character and it has at most 10
    // characters, dot included. A 120-character name ending in ".dmg" keeps its first 96
    // characters and the extension, 100 in all.
    if (kept.size() > maxNameLength) {
        const qsizetype dot = kept.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && kept.size() - dot <= 10 ? kept.mid(dot) : QString();
        kept = kept.left(maxNameLength - extension.size()) + extension;
    }
    return kept;
}

bool updateWindow::isCurrentVersion(const QString &version)
{
    return RunningVersion::compareWithRunning(version) == 0;
}

// --- The check.

void updateWindow::Event_Open()
{
    // No size is known yet, so the maximum is 0 until hp_ReceiveProgress is given a total.
    ProgressBar1->setMaximum(0);
    fetchPage(updateSiteAddress + QStringLiteral("/updates/ov.xml"));
}

void updateWindow::Event_Close()
{
    // The transfer is stopped before its file is deleted; in the other order the socket could
    // still be writing to a file just removed.
    hp.Close();
    discardPartialDownload();
}

// Counts before comparing, so with a limit of 5 the fifth resolution passes and the sixth fails.
// The count is not reset, so links to pages and to the download share it, and links that point at
// each other come to an end.
bool updateWindow::countLinkResolution()
{
    if (++linkResolutions_ > maxLinkResolutions) {
        fail(LinkNotResolved);
        return false;
    }
    return true;
}

// The limits are set on each call because the same socket also serves the download, which gives it
// a much longer deadline.
void updateWindow::getPage(const QString &address)
{
    hp.setMaxPageSize(maxPageSize);
    hp.setDeadline(pageDeadline);
    hp.Get(address);
}

void updateWindow::fetchPage(const QString &address)
{
    // The && counts shortened addresses only. When the limit is passed, countLinkResolution has
    // already shown the message and closed the window, so a plain return is enough.
    if (isShortenedLink(address) && !countLinkResolution())
        return;
    getPage(address);
}

void updateWindow::hp_PageReceived(const QString &address, int status, const InternetHeaders &headers,
                                   const QByteArray &body)
{
    // The answer to a shortened link yields only the next address to follow; the update file's
    // answer falls through to the parsing below.
    if (isShortenedLink(address)) {
        if (!isSuccess(status) && !isRedirection(status)) {
            fail(status);
            return;
        }
        // A service that answers with a redirection names the target in Location; otherwise the
        // page links to it.
        QString target;
        const QString location = headers.Value(QStringLiteral("Location"));
        if (isRedirection(status) && !location.isEmpty())
            target = QUrl(address).resolved(QUrl(location)).toString();
        if (target.isEmpty())
            target = extractURL(QString::fromUtf8(body));
        if (target.isEmpty()) {
            fail(LinkNotResolved);
            return;
        }
        // The target may itself be a shortened link. Both branches count it again, which bounds a
        // chain of them.
        if (isDownloadingFile)
            download(target);
        else
            fetchPage(target);
        return;
    }

    if (!isSuccess(status)) {
        fail(status);
        return;
    }
    const QString text = QString::fromUtf8(body);
    // An empty answer ends the check without a message, unlike one that has text but no usable
    // version.
    if (text.isEmpty()) {
        Close();
        return;
    }
    const QString version = returnValue(text, QStringLiteral("CurrentVersion"));
    const QString description = returnValue(text, QStringLiteral("Description"));
    const bool free = SameText(returnValue(text, QStringLiteral("Free")), QStringLiteral("Yes"));
    const QString downloadAddress = returnValue(text, QStringLiteral("DownloadURLOSX"));
    const QString trimmedVersion = Trim(version);
    // The emptiness test must come first, as an empty string has no character 0. A page without
    // the tag, such as an error page sent with status 200, gives an empty version and ends here
    // too.
    if (trimmedVersion.isEmpty() || !trimmedVersion[0].isDigit()) {
        fail(BadUpdateFile);
        return;
    }
    // Stored before the offer, because the comparison happens only after the download, in another
    // callback. Lower case matches what fileSHA256 returns.
    expectedSHA256_ = Trim(returnValue(text, QStringLiteral("DownloadSHA256"))).toLower();

    ProgressBar1->setVisible(false);
    if (isCurrentVersion(version)) {
        StaticText1->setText(QStringLiteral("This version is current."));
        // Redrawn at once, since the message box and Close() follow within this same handler.
        StaticText1->Refresh();
        if (!automaticCheck)
            MsgBox(QStringLiteral("You are using the current version. No update is available."));
        Close();
        return;
    }
    askUpgrade(version, description, Trim(downloadAddress), free);
}

void updateWindow::askUpgrade(const QString &version, const QString &description, const QString &address, bool free)
{
    MessageDialog d;
    d.setTitle(QStringLiteral("New version available!"));
    QString message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                      QStringLiteral("(You are using version ") + RunningVersion::shortVersion() +
                      QStringLiteral(".) ");
    // The flag changes the wording only; both kinds of upgrade are downloaded from the same
    // address.
    if (free)
        message += QStringLiteral("This is a free upgrade. ") +
                   QStringLiteral("Would you like to automatically download this update?");
    else
        message += QStringLiteral("This is a paid upgrade. ") +
                   QStringLiteral("Would you like to automatically download the trial version?");
    d.setMessage(message);
    d.setExplanation(description);
    d.setIcon(MessageDialog::GraphicQuestion);
    d.ActionButton().setCaption(QStringLiteral("Download"));
    d.CancelButton().setVisible(true);
    d.AlternateActionButton().setCaption(QStringLiteral("Go to Website"));
    d.AlternateActionButton().setVisible(true);
    // The answer is one of d's own buttons, so it is recognised by comparing addresses.
    MessageDialogButton *answer = d.ShowModal();
    if (answer == &d.ActionButton())
        download(address);
    else if (answer == &d.AlternateActionButton())
        ShowURL(updateSiteAddress + QStringLiteral("/orvella/"));
    else
        Close();
}

// Can run more than once for one download: for a shortened link it sets the flag and asks for the
// link's page, and hp_PageReceived then calls it again with the target.
void updateWindow::download(const QString &address)
{
    if (isShortenedLink(address)) {
        if (!countLinkResolution())
            return;
        isDownloadingFile = true;
        getPage(address);
        return;
    }
    const QString name = cleanFileName(getFilename(address));
    if (name.isEmpty()) {
        fail(BadFileName);
        return;
    }
    const QString desktop = SpecialFolder::Desktop().NativePath();
    QDir().mkpath(desktop);
    // Created in the folder the finished file will stay in, so completing the download takes only
    // a rename. The X's are replaced to form an unused name.
    QTemporaryFile temporary(desktop + QStringLiteral("/.orvella-download-XXXXXX"));
    // Otherwise the file would be deleted when temporary goes out of scope at the end of this
    // method, before the download is done. partial_ takes over the duty of deleting it.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        fail(HTTPSocket::FileWriteError);
        return;
    }
    const QString path = temporary.fileName();
    temporary.close();
    // Must come before partial_ is overwritten, or the path of an earlier temporary file would be
    // lost and the file left on the Desktop.
    discardPartialDownload();
    partial_ = GetFolderItem(path);
    downloadName_ = name;
    hp.setMaxDownloadSize(maxDownloadSize);
    hp.setDeadline(downloadDeadline);
    hp.setTimeout(downloadSilence);
    hp.Get(address, partial_);
}

void updateWindow::hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &)
{
    // Integer division rounds down, so 1535 bytes count as 1KB. The pattern may yield no digit for
    // 0, hence the explicit "0" below.
    QString kilobytes = Format(double(bytesReceived / 1024), QStringLiteral("###,###"));
    if (kilobytes.isEmpty())
        kilobytes = QStringLiteral("0");
    StaticText1->setText(QStringLiteral("Downloading: ") + kilobytes + QStringLiteral("KB downloaded..."));
    ProgressBar1->setVisible(true);
    // Without a declared total the maximum stays as it was. Counting in kilobytes keeps the values
    // within an int: 2 GB is 2147483648 bytes, one too many, but only 2097152KB.
    if (totalBytes > 0)
        ProgressBar1->setMaximum(int(totalBytes / 1024));
    ProgressBar1->setValue(int(bytesReceived / 1024));
}

void updateWindow::hp_DownloadComplete(const QString &, int status, const InternetHeaders &, const FolderItem &file)
{
    // With such a status the body received is not the wanted file, so it is deleted before the
    // message appears.
    if (!isSuccess(status)) {
        discardPartialDownload();
        fail(status);
        return;
    }
    const QString folder = QFileInfo(file.NativePath()).absolutePath();
    // "app.dmg" splits into "app" and ".dmg", so the second candidate is "app 2.dmg"; without a
    // dot the number goes at the end.
    const qsizetype dot = downloadName_.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? downloadName_.left(dot) : downloadName_;
    const QString extension = dot > 0 ? downloadName_.mid(dot) : QString();
    QString finalName;
    // Trying the rename itself, instead of first asking whether the name is free, leaves no gap in
    // which another file could take it. A failure for another reason, such as missing permission,
    // uses up the 1000 tries and ends as FileWriteError.
    for (int n = 1; n <= 1000 && finalName.isEmpty(); ++n) {
        const QString candidate = n == 1 ? downloadName_ : stem + QLatin1Char(' ') + Str(n) + extension;
        // rename never replaces an existing file.
        if (QFile::rename(file.NativePath(), folder + QLatin1Char('/') + candidate))
            finalName = candidate;
    }
    if (finalName.isEmpty()) {
        discardPartialDownload();
        fail(HTTPSocket::FileWriteError);
        return;
    }
    // The temporary path is gone after the rename, so the cleanup on closing must find nothing to
    // do.
    partial_ = FolderItem();
    const QString finalPath = folder + QLatin1Char('/') + finalName;
    // The length test spares the hashing when no checksum was published, and keeps two empty
    // strings, no checksum and an unreadable file, from counting as a match.
    const bool verified = expectedSHA256_.size() == 64 && fileSHA256(finalPath) == expectedSHA256_;

    MessageDialog d;
    d.setTitle(QStringLiteral("Download Complete!"));
    QString message = QStringLiteral("The file '") + finalName + QStringLiteral("' is on your Desktop. ");
    if (verified)
        message += QStringLiteral("Would you like to open it now?");
    else
        message += QStringLiteral("It could not be verified against the checksum the website publishes, so it "
                                  "will not be opened. Would you like to see it in its folder?");
    d.setMessage(message);
    d.ActionButton().setCaption(QStringLiteral("Yes"));
    d.CancelButton().setCaption(QStringLiteral("No"));
    d.CancelButton().setVisible(true);
    if (d.ShowModal() == &d.ActionButton())
        LaunchFile(verified ? finalPath : folder);
    Close();
}

void updateWindow::hp_Error(int code)
{
    // Deleted first, because fail waits on its message box before it closes the window.
    discardPartialDownload();
    fail(code);
}

// HTTP statuses, socket codes and this class's own codes share the one number shown. The window
// has been closed on return, so callers must leave at once.
void updateWindow::fail(int code)
{
    Beep();
    MsgBox(QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ") +
           QStringLiteral("again later. (Code: ") + Str(code) + QStringLiteral(")"));
    Close();
}

void updateWindow::PushButton1_Action()
{
    // The same order as in Event_Close, which finds partial_ already empty when Close() leads
    // there.
    hp.Close();
    discardPartialDownload();
    Close();
}

// Clearing partial_ after the removal makes repeated calls harmless, which the overlapping exit
// paths rely on.
void updateWindow::discardPartialDownload()
{
    if (partial_) {
        QFile::remove(partial_.NativePath());
        partial_ = FolderItem();
    }
}
