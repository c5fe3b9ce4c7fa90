#include "src/shared/prefsModule.h"

#include <algorithm>

#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/SpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace prefsModule {

namespace {

// The native path of the user's preferences folder; empty when there is none. Saving makes the
// folder when it is missing (a fresh account may have no configuration folder yet).
QString preferencesFolder(bool make = false)
{
    const FolderItem folder = SpecialFolder::Preferences();
    if (!folder)
        return QString();
    if (make && !folder.Exists())
        QDir().mkpath(folder.NativePath());
    return folder.Directory() ? folder.NativePath() : QString();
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

bool pLoadThePreferencesFile(const QString &fileName, QString *refusal)
{
    const QString folder = preferencesFolder();
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + fileName;
    // Looked at before it is opened: a FIFO would hold the launch in open(), a huge file fill
    // the memory.
    if (FileCheck::kindOf(path) == FileCheck::Kind::Missing)
        return false;
    if (const QString why = FileCheck::refusal(path, FileCheck::kPreferencesLimit); !why.isEmpty()) {
        if (refusal)
            *refusal = why;
        return false;
    }
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> file = FileCheck::openForReading(path, &err, &notAFile);
    QByteArray bytes;
    if (!file || !FileCheck::readAtMost(*file, FileCheck::kPreferencesLimit, &bytes))
        return false;
    QString text = QString::fromUtf8(bytes);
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
        return false;
    }
    return true;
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
        bytes += (line + QLatin1Char('\n')).toUtf8();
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
