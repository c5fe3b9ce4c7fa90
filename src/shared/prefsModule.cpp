#include "src/shared/prefsModule.h"

#include "src/shared/FileUtils.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/NativeName.h"
#include "platform/files/SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace prefsModule {

namespace {

// The native path of the program's preferences folder; empty when there is none. Saving makes
// the folder when it is missing (a fresh account may have no configuration folder yet).
QString preferencesFolder(bool make = false)
{
    const QString path = folderPath();
    if (path.isEmpty())
        return QString();
    if (make && !QFileInfo(path).exists())
        QDir().mkpath(path);
    return QFileInfo(path).isDir() ? path : QString();
}

// Index into gPrefString of that occurrence of the key, or -1.
int indexOf(const QString &key, int occurrence)
{
    if (occurrence < 1)
        return -1;
    const QString k = key.toLower();
    int seen = 0;
    for (int i = 1; i < gPrefString.size(); ++i) {
        if (gPrefString.at(i).name == k && ++seen == occurrence)
            return i;
    }
    return -1;
}

QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

QString folderPath()
{
    const FolderItem configuration = SpecialFolder::Preferences();
    if (!configuration)
        return QString();
    return configuration.NativePath() + QLatin1Char('/') + FileUtils::returnAppName().toLower();
}

QStringList moveEarlierFiles(const QStringList &names)
{
    QStringList moved;
    const FolderItem configuration = SpecialFolder::Preferences();
    const QString folder = folderPath();
    if (!configuration || folder.isEmpty())
        return moved;
    for (const QString &name : names) {
        const QString from = configuration.NativePath() + QLatin1Char('/') + name;
        const QString to = folder + QLatin1Char('/') + name;
        // A name already in the program's folder is the one in use: the earlier one stays where
        // it is, untouched.
        const QFileInfo earlier(from);
        if (!earlier.exists() && !earlier.isSymLink())
            continue;
        if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
            continue;
        QDir().mkpath(folder);
        // One rename in the same file system: the file or folder is either here or there.
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            moved.append(name);
    }
    return moved;
}

bool pLoadThePreferencesFile(const QString &fileName, QString *refusal)
{
    const QString folder = preferencesFolder();
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + fileName;
    // A FIFO, which would hold the launch in open(), a device or a huge file, which would fill
    // the memory, is refused.
    const FileCheck::WholeFile whole = FileCheck::readWhole(path, FileCheck::kPreferencesLimit);
    if (whole.outcome != FileCheck::Outcome::Read) {
        if (refusal && whole.outcome != FileCheck::Outcome::Missing)
            *refusal = whole.refusal;
        return false;
    }
    // Decoded as file names are, so that a path whose name is not UTF-8 keeps its bytes.
    QString text = NativeName::decode(whole.bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A file without a single directive line (binary junk, an empty file) is no preferences
    // file: it reads as unreadable, so the launch defaults stay, rather than as a file with every
    // key missing.
    const QList<directiveClass> before = gPrefString;
    int directives = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#'))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (blank < 0)
                continue;
            pAddDirective(line.mid(1, blank - 1), line.mid(blank + 1));
            directives += blank > 1 ? 1 : 0;
        } else if (line.startsWith(QLatin1Char('!'))) {
            gPrefString.append(directiveClass{QStringLiteral("!"), line.mid(1)});
        }
    }
    if (directives == 0) {
        gPrefString = before;
        // Something else than preferences (no line is a directive or a comment) is refused; a
        // file of blank lines, or of lines in the form without a value, only gives nothing.
        const bool preferencesForm = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
            return line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!'));
        });
        if (refusal && !preferencesForm && !text.trimmed().isEmpty())
            *refusal = QStringLiteral("\u201c%1\u201d holds no preferences.").arg(fileName);
        return false;
    }
    return true;
}

QString pSetAsideThePreferencesFile(const QString &fileName, QString *why)
{
    const QString folder = preferencesFolder();
    FolderItem file = folder.isEmpty() ? FolderItem() : GetFolderItem(folder + QLatin1Char('/') + fileName);
    if (!file || !file.Exists()) {
        if (why)
            *why = QStringLiteral("it is not in the preferences folder");
        return QString();
    }
    const FolderItem place = file.Parent();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? kSetAsideName : QStringLiteral("preferences %1.bad").arg(n);
        file.MoveFileTo(place.Child(name));
        if (file.LastErrorCode() == FolderItem::NoError)
            return name;
        if (file.LastErrorCode() != FolderItem::DestinationExists) {
            if (why)
                *why = file.LastErrorCode() == FolderItem::AccessDenied
                           ? QStringLiteral("the preferences folder may not be written")
                           : QStringLiteral("it could not be moved");
            return QString();
        }
    }
}

bool pSaveThePreferencesFile(const QString &fileName, QString *why)
{
    const QString folder = preferencesFolder(true);
    if (folder.isEmpty()) {
        if (why)
            *why = QStringLiteral("there is no preferences folder");
        return false;
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    // What the load refuses is not replaced either: it may be something else than preferences.
    if (FileCheck::kindOf(path) != FileCheck::Kind::Missing) {
        if (const QString refused = FileCheck::refusal(path, FileCheck::kPreferencesLimit); !refused.isEmpty()) {
            if (why)
                *why = refused;
            return false;
        }
    }
    QByteArray bytes;
    for (int i = 1; i < gPrefString.size(); ++i) {
        const directiveClass &d = gPrefString.at(i);
        const QString line = d.name == QLatin1String("!")
                                 ? QStringLiteral("!") + oneLine(d.text)
                                 : QStringLiteral("#") + d.name + QLatin1Char(' ') + oneLine(d.text);
        bytes += NativeName::encode(line + QLatin1Char('\n'));
    }
    // The load's limit is the save's: a file written here always reads back.
    if (bytes.size() > FileCheck::kPreferencesLimit) {
        if (why) {
            const QLocale c = QLocale::c();
            *why = QStringLiteral("the preferences would be too large to read back (%1; at most %2)")
                       .arg(c.formattedDataSize(bytes.size(), 1, QLocale::DataSizeTraditionalFormat),
                            c.formattedDataSize(FileCheck::kPreferencesLimit, 0, QLocale::DataSizeTraditionalFormat));
        }
        return false;
    }
    const QString error = AtomicSave::write(GetFolderItem(path), bytes);
    if (why)
        *why = error;
    return error.isEmpty();
}

QString pGetDirective(const QString &key)
{
    return pGetDirective(key, 1);
}

QString pGetDirective(const QString &key, int occurrence)
{
    const int i = indexOf(key, occurrence);
    return i < 0 ? QString() : gPrefString.at(i).text;
}

void pSetDirective(const QString &key, const QString &value)
{
    pSetDirective(key, value, 1);
}

void pSetDirective(const QString &key, const QString &value, int occurrence)
{
    const int i = indexOf(key, occurrence);
    if (i < 0)
        pAddDirective(key, value);
    else
        gPrefString[i].text = value;
}

void pAddDirective(const QString &key, const QString &value)
{
    gPrefString.append(directiveClass{key.toLower(), value});
}

void pRemoveDirective(const QString &key)
{
    pRemoveDirective(key, 1);
}

void pRemoveDirective(const QString &key, int occurrence)
{
    const int i = indexOf(key, occurrence);
    if (i >= 0)
        gPrefString.removeAt(i);
}

void pRemoveAll(const QString &key)
{
    const QString k = key.toLower();
    gPrefString.erase(std::remove_if(gPrefString.begin() + 1, gPrefString.end(),
                                     [&k](const directiveClass &d) { return d.name == k; }),
                      gPrefString.end());
}

QStringList pGetAll(const QString &key)
{
    const QString k = key.toLower();
    QStringList values;
    for (int i = 1; i < gPrefString.size(); ++i)
        if (gPrefString.at(i).name == k)
            values.append(gPrefString.at(i).text);
    return values;
}

void pSetAll(const QString &key, const QStringList &values)
{
    const QString k = key.toLower();
    QList<directiveClass> kept;
    kept.reserve(std::max(gPrefString.size(), gPrefString.size() + values.size()));
    kept.append(gPrefString.at(0));
    int next = 0;
    for (int i = 1; i < gPrefString.size(); ++i) {
        const directiveClass &d = gPrefString.at(i);
        if (d.name != k)
            kept.append(d);
        else if (next < values.size())
            kept.append(directiveClass{k, values.at(next++)});
    }
    for (; next < values.size(); ++next)
        kept.append(directiveClass{k, values.at(next)});
    gPrefString = std::move(kept);
}

int pDirectiveCount(const QString &key)
{
    const QString k = key.toLower();
    int n = 0;
    for (int i = 1; i < gPrefString.size(); ++i)
        if (gPrefString.at(i).name == k)
            ++n;
    return n;
}

QString bstr(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QString bFullString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void clear()
{
    gPrefString = QList<directiveClass>{directiveClass{}};
}

} // namespace prefsModule
