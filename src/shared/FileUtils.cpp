/*
 * Turns files into text with uniform CR line ends and back, walks and deletes folders, and holds
 * small string helpers. Reading takes one of two paths: a virtual item goes through a text stream,
 * anything else is opened by its native path through FileCheck. getLines builds on readText and
 * relies on its CR line ends; contents filters with matchesExtension, and returnDirective is a
 * special case of returnMiddle. Two pieces of state are shared by the whole program: the outcome
 * of the last write and the table of font names.
 */
#include "src/shared/FileUtils.h"

#include "platform/core/Strings.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/TextInputStream.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

namespace FileUtils {

QString readText(const FolderItem &file, std::optional<TextEncoding> encoding)
{
    if (!file || !file.Exists() || file.Directory())
        return QString();
    QByteArray bytes;
    if (file.IsVirtual()) {
        FolderItem f = file;
        auto stream = f.OpenAsTextFile();
        if (!stream)
            return QString();
        stream->setEncoding(encoding.value_or(Encodings::UTF8));
        return ReplaceLineEndings(stream->ReadAll());
    }
    int err = 0;
    bool notAFile = false;
    // The reason for a failed open lands in err and notAFile and is dropped, so the caller cannot
    // tell an unreadable file from an empty one.
    const std::unique_ptr<QFile> f = FileCheck::openForReading(file.NativePath(), &err, &notAFile);
    if (!f)
        return QString();
    bytes = f->readAll();
    return ReplaceLineEndings(encoding.value_or(Encodings::UTF8).decode(bytes));
}

bool writeText(const FolderItem &file, const QString &text, std::optional<TextEncoding> encoding,
               bool unixLineEnds)
{
    // Cleared before any check, so an old failure cannot outlive a later success. The next
    // writeText overwrites both, so read them straight after the call.
    lastError = 0;
    lastErrorMessage.clear();
    auto fail = [] {
        lastError = -1;
        lastErrorMessage = QStringLiteral("Unknown Exception. File not saved.");
        return false;
    };
    if (!file || (file.Exists() && file.Directory()))
        return fail();
    // Line ends are changed in the text, before encoding, so that they come out right in encodings
    // with more than one byte per character.
    const QString converted = ReplaceLineEndings(text, unixLineEnds ? QStringLiteral("\n") : EndOfLine);
    const QByteArray bytes = encoding.value_or(Encodings::UTF8).encode(converted);
    // An empty return means success; any other text is dropped in favour of the fixed message.
    if (!AtomicSave::write(file, bytes).isEmpty())
        return fail();
    return true;
}

std::optional<QStringList> getLines(const FolderItem &file)
{
    if (!file || !file.Exists())
        return std::nullopt;
    // A line end at the end of the file gives a last empty line: "a\rb\r" becomes "a", "b" and "".
    // A folder passes the check above and gives one empty line, since readText returns "" for it.
    return readText(file).split(QLatin1Char('\r'));
}

QString getFirstLine(const FolderItem &file)
{
    if (!file || !file.Exists() || file.Directory())
        return QString();
    QByteArray bytes;
    if (file.IsVirtual()) {
        FolderItem f = file;
        auto stream = f.OpenAsTextFile();
        if (!stream)
            return QString();
        return NthField(ReplaceLineEndings(stream->ReadLine()), TextLineEnd, 1);
    }
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> f = FileCheck::openForReading(file.NativePath(), &err, &notAFile);
    if (!f)
        return QString();
    // Reads up to the first line end without taking the rest of a large file.
    while (!f->atEnd()) {
        char c;
        if (!f->getChar(&c) || c == '\r' || c == '\n')
            break;
        bytes.append(c);
    }
    // Decoding waits until the whole line is collected, so a character of several bytes is not
    // split. The byte values of CR and LF never occur inside such a UTF-8 sequence.
    return QString::fromUtf8(bytes);
}

std::optional<QList<FolderItem>> contents(const FolderItem &folder, const QString &filter, bool visibleOnly)
{
    if (!folder || !folder.Exists() || !folder.Directory())
        return std::nullopt;
    QList<FolderItem> list;
    const int count = folder.Count();
    // Item positions start at 1, so the loop includes count itself. Items that cannot be had are
    // skipped, and the list may be shorter than count.
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = folder.Item(i);
        if (!item)
            continue;
        bool admitted = filter.isEmpty();
        if (!admitted) {
            admitted = matchesExtension(item.Name(), filter)
                       || (item.Directory() && filter.contains(QLatin1String("#folder#")));
        }
        if (!admitted)
            continue;
        if (visibleOnly && !item.Visible())
            continue;
        list.append(item);
    }
    return list;
}

bool matchesExtension(const QString &name, const QString &endings)
{
    const QStringList parts = endings.split(QLatin1Char(' '));
    for (const QString &part : parts) {
        // The split keeps empty parts, so a leading, doubled or trailing blank admits every name:
        // ".txt " gives ".txt" and "".
        if (part.isEmpty() || name.endsWith(part, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void deleteFolder(const FolderItem &item)
{
    if (!item || !item.Exists())
        return;
    FolderItem target = item;
    // The alias test comes first, so a link to a folder is removed as a link and its target keeps
    // its contents.
    if (target.IsAlias() || !target.Directory()) {
        target.Delete();
        return;
    }
    // Children are gathered before anything is deleted, so the walk by position does not run over
    // a shrinking folder.
    QList<FolderItem> files;
    QList<FolderItem> folders;
    const int count = target.Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItem child = target.Item(i);
        if (!child)
            continue;
        if (child.Directory() && !child.IsAlias())
            folders.append(child);
        else
            files.append(child);
    }
    for (FolderItem &f : files)
        f.Delete();
    files.clear();
    for (const FolderItem &f : folders)
        deleteFolder(f);
    // The folder goes last, once its contents have been dealt with.
    target.Delete();
}

bool contains(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

void inc(int &value)
{
    ++value;
}

QString pad(const QString &text, int count)
{
    return count < 1 ? QString() : text.repeated(count);
}

QString returnMiddle(int start, const QString &text, const QString &opening, const QString &closing,
                     bool inclusive)
{
    int first = InStr(start < 1 ? 1 : start, text, opening);
    if (first == 0)
        return QString();
    if (!inclusive)
        first += int(opening.size());
    int second = InStr(first, text, closing);
    if (second == 0)
        return QString();
    if (inclusive)
        second += int(closing.size());
    // With "<b>" and "</b>" in "x<b>y</b>", first is 5 and second 6, giving "y"; inclusive, they
    // are 2 and 10, giving "<b>y</b>".
    return Mid(text, first, second - first);
}

QString returnDirective(const QString &text, const QString &key)
{
    if (InStr(text, key + QLatin1Char('=')) == 0)
        return QString();
    // The opening quote is part of the search, so size="12" gives 12 while size=12 gives "".
    return returnMiddle(1, text, key + QStringLiteral("=\""), QStringLiteral("\""), false);
}

QString returnAppName()
{
    QString name = app() ? app()->ExecutableName()
                         : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // ".debug" must go before "debug": "Tool.debug.exe" becomes "Tool", where the other order
    // would leave "Tool.".
    name = ReplaceAll(name, QStringLiteral(".debug"), QString());
    name = ReplaceAll(name, QStringLiteral("debug"), QString());
    name = ReplaceAll(name, QStringLiteral(".exe"), QString());
    return name;
}

bool fontAvailable(const QString &name)
{
    // Built on the first query and then kept, so a font installed later is unknown until
    // initFontTable runs again. QFontDatabase needs the GUI application object, so ask only after
    // that exists.
    if (!fontTable)
        initFontTable();
    return fontTable->HasKey(name.trimmed());
}

void initFontTable()
{
    fontTable = std::make_shared<CaseInsensitiveDictionary<bool>>();
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        fontTable->setValue(family, true);
}

} // namespace FileUtils
