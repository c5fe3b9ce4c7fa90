/*
 * Reads the start of script files, checks their header, takes out their description and finds free
 * names for them. Text goes from bytes through ScriptEncoding and then ReplaceLineEndings, so
 * firstLine can split at one kind of line end. The naming functions only look for a name that does
 * not exist yet and create nothing.
 */
#include "src/scripting/ScriptFiles.h"

#include "src/scripting/ScriptEncoding.h"

#include "platform/core/Strings.h"
#include "platform/files/FileCheck.h"

#include <QFile>

namespace ScriptFiles {

QString firstLines(const FolderItem &file, qint64 bytes)
{
    if (file.isNull() || file.IsVirtual())
        return QString();
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> in = FileCheck::openForReading(file.NativePath(), &err, &notAFile);
    if (!in)
        return QString();
    const QByteArray start = in->read(bytes);
    // Asked after the read: a file that fits the limit is decoded whole and keeps a last line
    // without a line end.
    const bool whole = in->atEnd();
    return ReplaceLineEndings(whole ? ScriptEncoding::decodeScript(start) : ScriptEncoding::decodeScriptStart(start));
}

QString firstLine(const FolderItem &file) { return firstLines(file, kHeaderBytes).section(TextLineEnd, 0, 0); }

QString scriptText(const QByteArray &bytes) { return ReplaceLineEndings(ScriptEncoding::decodeScript(bytes)); }

bool passesHeaderTest(const QString &firstLine)
{
    if (!firstLine.contains(QLatin1String("// OVScript"), Qt::CaseInsensitive))
        return false;
    const qsizetype at = firstLine.indexOf(QLatin1String("API=\""), 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    // at + 4 is the opening quote. In kHeader at is 12, open 16 and close 20, which leaves the
    // three characters "1.0". A missing closing quote gives -1 and fails close > open.
    const qsizetype open = at + 4;
    const qsizetype close = firstLine.indexOf(QLatin1Char('"'), open + 1);
    return close > open && QStringView(firstLine).mid(open + 1, close - open - 1) == QLatin1String("1.0");
}

QString returnFirstCommentLines(const QString &text)
{
    // The leading comment lines as the text has them, whatever its line ends (CR, LF or CR LF).
    qsizetype start = 0;
    // The end of the last comment line, without its line end. "//a\r\n'b\r\nx" stops at "x" with
    // kept at 7 and returns "//a\r\n'b"; a text that starts with no comment returns an empty
    // string.
    qsizetype kept = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        if (!line.startsWith(QLatin1String("//")) && !line.startsWith(QLatin1Char('\'')))
            return text.left(kept);
        kept = end;
        if (end >= text.size())
            break;
        start = end + (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n' ? 2 : 1);
    }
    return text;
}

bool isLibrary(const FolderItem &file) { return SameText(file.Name(), kLibraryName); }

FolderItem returnUniqueFile(const FolderItem &file)
{
    const QString stem = QString(file.Name()).remove(QLatin1String(".ovs"), Qt::CaseInsensitive);
    const FolderItem folder = file.Parent();
    for (int n = 1;; ++n) {
        const FolderItem candidate = folder.Child(stem + QString::number(n) + QStringLiteral(".ovs"));
        if (!candidate.Exists())
            return candidate;
    }
}

FolderItem freeItemIn(const FolderItem &folder, const QString &name)
{
    FolderItem candidate = folder.Child(name);
    if (!candidate.Exists())
        return candidate;
    QString stem = name, ending;
    if (name.endsWith(QLatin1String(".ovs"), Qt::CaseInsensitive)) {
        stem = name.left(name.size() - 4);
        // The ending keeps its letter case: "Foo.OVS" is tried next as "Foo 2.OVS", and a name
        // without the ending as "Foo 2".
        ending = name.right(4);
    }
    for (int n = 2;; ++n) {
        candidate = folder.Child(stem + QLatin1Char(' ') + QString::number(n) + ending);
        if (!candidate.Exists())
            return candidate;
    }
}

} // namespace ScriptFiles
