/*
 * Finds installed applications through their .desktop files, selects them by MIME type and starts
 * them on a file. Each lookup rereads the disk through allEntries, which walks the data folders in
 * order of precedence and keeps one entry per id. defaultFor takes ids from the mimeapps.list
 * files and resolves them with entry. openWith turns an entry's Exec text into a program and
 * arguments with commandFor and passes them to start, which prefers the replaceable starter when
 * one is set.
 */
#include "platform/system/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace DesktopApplications {

namespace {

Starter &starter()
{
    static Starter s;
    return s;
}

// The user's folder comes before the system ones; allEntries and defaultFor rely on this order,
// since the first find wins.
QStringList dataDirs()
{
    QStringList dirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    dirs << home;
    const QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    dirs << (system.isEmpty() ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}
                              : system.split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return dirs;
}

QStringList configDirs()
{
    QStringList dirs;
    dirs << qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    const QString system = qEnvironmentVariable("XDG_CONFIG_DIRS");
    dirs << (system.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : system.split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return dirs;
}

// The keys of one group of a desktop-entry style file (unlocalised keys only).
QHash<QString, QString> readGroup(const QString &path, const QString &group)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header switches reading off, so a Name or Exec in another group is not
            // mixed in.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // The first of two equal keys wins. A localised key such as Name[de] is stored under that
        // full text, so it cannot replace Name.
        const QString k = line.left(eq).trimmed();
        if (!keys.contains(k))
            keys.insert(k, line.mid(eq + 1).trimmed());
    }
    return keys;
}

bool truthy(const QString &v) { return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

struct Read {
    Entry entry;
    QStringList mimeTypes;
    bool usable = false;
};

Read readEntry(const QString &id, const QString &path)
{
    Read r;
    const QHash<QString, QString> keys = readGroup(path, QStringLiteral("Desktop Entry"));
    r.entry = {id, keys.value(QStringLiteral("Name")), keys.value(QStringLiteral("Exec")), path,
               truthy(keys.value(QStringLiteral("Terminal")))};
    r.mimeTypes = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString tryExec = keys.value(QStringLiteral("TryExec"));
    // A missing TryExec counts as runnable. An absolute path must be executable itself; anything
    // else is searched for in PATH.
    const bool runnable = tryExec.isEmpty()
                          || (QFileInfo(tryExec).isAbsolute() ? QFileInfo(tryExec).isExecutable()
                                                             : !QStandardPaths::findExecutable(tryExec).isEmpty());
    r.usable = keys.value(QStringLiteral("Type")) == QLatin1String("Application") && !r.entry.name.isEmpty()
               && !r.entry.exec.isEmpty() && !truthy(keys.value(QStringLiteral("Hidden")))
               && !truthy(keys.value(QStringLiteral("NoDisplay"))) && runnable;
    // Returned even when not usable, because its id must still hide an entry with the same id in a
    // later folder.
    return r;
}

// Every entry by id, the first folder's first.
QList<Read> allEntries()
{
    QList<Read> all;
    QSet<QString> seen;
    for (const QString &data : dataDirs()) {
        const QString root = data + QStringLiteral("/applications");
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        // Directory iteration promises no order. Sorting fixes which file wins when two give the
        // same id, as "a-b.desktop" and "a/b.desktop" do: the dash sorts before the slash.
        std::sort(paths.begin(), paths.end());
        for (const QString &path : paths) {
            // The id is the path below the folder with slashes turned into dashes:
            // "office/view.desktop" becomes "office-view.desktop".
            QString id = path.mid(root.size() + 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            all.append(readEntry(id, path));
        }
    }
    return all;
}

} // namespace

std::optional<Entry> entry(const QString &id)
{
    // Ids are unique in the list, so an unusable match settles the answer as nothing.
    for (const Read &r : allEntries())
        if (r.entry.id == id)
            return r.usable ? std::optional<Entry>(r.entry) : std::nullopt;
    return std::nullopt;
}

QList<Entry> forMimeType(const QString &mimeType)
{
    QList<Entry> list;
    // Types are compared as exact text: an entry listing only text/plain is not offered for
    // text/html.
    for (const Read &r : allEntries())
        if (r.usable && r.mimeTypes.contains(mimeType))
            list.append(r.entry);
    std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return list;
}

std::optional<Entry> defaultFor(const QString &mimeType)
{
    // mimeapps.list in the configuration folders, then in the applications folders; the first
    // installed choice wins.
    QStringList files;
    for (const QString &c : configDirs())
        files << c + QStringLiteral("/mimeapps.list");
    for (const QString &d : dataDirs())
        files << d + QStringLiteral("/applications/mimeapps.list");
    for (const QString &f : files) {
        // For "a.desktop;b.desktop" a is tried first, then b, then the next file. Every id tried
        // costs a full scan in entry.
        const QString value = readGroup(f, QStringLiteral("Default Applications")).value(mimeType);
        for (const QString &id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (std::optional<Entry> e = entry(id.trimmed()))
                return e;
    }
    return std::nullopt;
}

// Splitting comes before the field codes are expanded, so a path with spaces stays one argument:
// "view --in=%f" with the file "/a b.txt" gives "view" and "--in=/a b.txt".
QStringList commandFor(const QString &exec, const QString &filePath, const QString &name, const QString &entryPath)
{
    // Split into arguments, quotes and escapes resolved.
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // A backslash escapes the next character only inside quotes; outside them it is an
            // ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            // Marking the word as begun keeps an empty pair of quotes as an empty argument.
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                words << word;
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to close it; a quote left open simply ends with the
    // text.
    if (inWord) {
        words << word;
    }

    const QString url = QString::fromUtf8(QUrl::fromLocalFile(filePath).toEncoded());
    QStringList args;
    bool gaveFile = false;
    for (const QString &w : words) {
        // Field codes that stand alone and expand to nothing here (icon, deprecated codes) go.
        if (w == QLatin1String("%i") || w == QLatin1String("%d") || w == QLatin1String("%D") || w == QLatin1String("%n")
            || w == QLatin1String("%N") || w == QLatin1String("%v") || w == QLatin1String("%m"))
            continue;
        QString out;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // A percent sign that ends the word has no code after it and is copied as it is.
            if (w.at(i) != QLatin1Char('%') || i + 1 >= w.size()) {
                out += w.at(i);
                continue;
            }
            const QChar code = w.at(++i);
            switch (code.unicode()) {
            // The list codes F and U get the same single file as f and u.
            case 'f': case 'F': out += filePath; gaveFile = true; break;
            case 'u': case 'U': out += url; gaveFile = true; break;
            case 'c': out += name; break;
            case 'k': out += entryPath; break;
            case '%': out += QLatin1Char('%'); break;
            // An unknown code vanishes together with its percent sign: "a%xb" becomes "ab".
            default: break;
            }
        }
        args << out;
    }
    // Without a program name there is nothing to start; openWith takes the empty list as failure.
    if (args.isEmpty() || args.first().isEmpty())
        return {};
    // An Exec that names no file code still gets the path, as its last argument.
    if (!gaveFile)
        args << filePath;
    return args;
}

bool openWith(const Entry &e, const QString &filePath)
{
    QStringList command = commandFor(e.exec, filePath, e.name, e.path);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return start(program, command);
}

bool start(const QString &program, const QStringList &arguments)
{
    if (starter())
        return starter()(program, arguments);
    // The arguments stay a list and no shell splits them again. True means the process started,
    // not that it could read the file.
    return QProcess::startDetached(program, arguments);
}

void setStarter(Starter s) { starter() = std::move(s); }

} // namespace DesktopApplications
