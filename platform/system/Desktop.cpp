/*
 * Turns addresses, file paths and dictionary words into URLs and hands them to one replaceable
 * opener. ShowURL admits only a fixed list of schemes, while LaunchFile builds a file URL and does
 * not consult that list; both end in Desktop::open.
 */
#include "platform/system/Desktop.h"

#include "platform/files/FolderItem.h"

#include <QDesktopServices>

namespace Desktop {
namespace {

Opener &opener()
{
    static Opener o;
    return o;
}

bool open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (opener()) {
        // Called through a copy, so an opener that replaces or resets itself during the call stays
        // alive until it returns.
        Opener o = opener();
        return o(url);
    }
    return QDesktopServices::openUrl(url);
}

} // namespace

void setOpener(Opener o) { opener() = std::move(o); }
void resetOpener() { opener() = nullptr; }

void installLaunchHook()
{
    FolderItem::setLaunchHook([](const QString &nativePath, bool) { return LaunchFile(nativePath); });
}

} // namespace Desktop

bool ShowURL(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto"),
                                        QStringLiteral("dict")};
    // Text without a scheme yields an empty one and is refused as well.
    if (!allowed.contains(parsed.scheme().toLower()))
        return false;
    return Desktop::open(parsed);
}

bool LaunchFile(const QString &nativePath)
{
    if (nativePath.isEmpty())
        return false;
    return Desktop::open(QUrl::fromLocalFile(nativePath));
}

QString DictionaryLookupAddress(const QString &word)
{
    // Slashes are encoded too: "a/b" becomes "a%2Fb".
    return QStringLiteral("dict:///") + QString::fromLatin1(QUrl::toPercentEncoding(word));
}

bool LookUpInDictionary(const QString &word)
{
    return ShowURL(DictionaryLookupAddress(word));
}
