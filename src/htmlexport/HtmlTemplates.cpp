// File names, the options string and the templates.

#include "src/htmlexport/HtmlText.h"

#include "src/shared/FileUtils.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/TextHelpers.h"

#include "platform/files/FileCheck.h"
#include "platform/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <unordered_set>

namespace HtmlExport {

namespace {

// Counts the section's name alone: the ending, and the number uniqueFileNames may add, come on top
// of it.
constexpr int kLongestNamePart = 26;
const QString kEnding = QStringLiteral(".html");

// htmlFileName replaces these characters, while safeTemplateName refuses the whole name over one
// of them.
bool isHostileNameCharacter(QChar c) { return c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0; }

QString templatesFolder(const QString &folderPath)
{
    if (!folderPath.isEmpty())
        return folderPath;
    return GlobalsModule::returnSupportFileLocation(QStringLiteral("HTML Templates")).NativePath();
}

// The file's text, or none when the name does not stay inside the folder or it cannot be read.
std::optional<QString> readTemplate(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QFileInfo info(QDir(folder), fileName);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath resolves links and ".." and is empty for a missing file, so a link leading
    // out of the folder, a name reaching into a subfolder and a missing file all fail this
    // comparison.
    if (canonicalFolder.isEmpty() || QFileInfo(info.canonicalFilePath()).path() != canonicalFolder)
        return std::nullopt;
    const FileCheck::WholeFile whole = FileCheck::readWhole(info.filePath(), FileCheck::kTemplateLimit);
    if (whole.outcome != FileCheck::Outcome::Read)
        return std::nullopt;
    return QString::fromUtf8(whole.bytes);
}

// As readTemplate above; a file that is there but gives no text is added to unreadable.
std::optional<QString> readTemplate(const QString &folder, const QString &fileName, QStringList &unreadable)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QFileInfo info(QDir(folder), fileName);
    // exists() follows a link, so a link whose target is gone needs the second test; it is then
    // reported as unreadable, while a name that is simply absent is not.
    if (info.exists() || info.isSymLink()) {
        auto text = readTemplate(folder, fileName);
        if (!text)
            unreadable.append(fileName);
        return text;
    }
    return std::nullopt;
}

} // namespace

QString HTMLokayFilename(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        // The loop works on UTF-16 units, so a character stored as a surrogate pair becomes two
        // underscores.
        if (c.unicode() < 32 || c.unicode() > 126)
            c = u'_';
    }
    return out;
}

// The name is cut before the ending is added, so the ending survives a long name. "Chapter One:
// Start" gives "chapter_one__start.html", the blank, the colon and the second blank each becoming
// an underscore.
QString htmlFileName(const QString &name, bool keepCase)
{
    // A blank name still gives a visible file with the ending.
    const QString stem = name.trimmed().isEmpty() ? QStringLiteral("untitled") : name.left(kLongestNamePart);
    QString out = keepCase ? stem + kEnding : (stem + kEnding).toLower();
    for (QChar &c : out) {
        if (c == u' ' || isHostileNameCharacter(c))
            c = u'_';
    }
    if (out.startsWith(u'.'))
        out[0] = u'_';
    return HTMLokayFilename(out);
}

QStringList uniqueFileNames(const QStringList &names, const QString &reserved)
{
    // A chained set: the numbered names share long prefixes, which crowd an open-addressed table.
    std::unordered_set<QString> taken;
    taken.reserve(size_t(names.size()) + 1);
    if (!reserved.isEmpty())
        taken.insert(reserved.toLower());
    // The first number not yet tried for each stem (lower case): names only ever become taken, so
    // a number found taken once need not be tried again, and many names of one stem cost linear time.
    QHash<QString, int> nextNumber;
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        QString candidate = name;
        QString key = candidate.toLower();
        if (taken.count(key) > 0) {
            const QString stem = name.endsWith(kEnding, Qt::CaseInsensitive) ? name.chopped(kEnding.size()) : name;
            // A new stem starts at 0 in the hash and is raised to 2. The names "a.html", "a.html"
            // and "A.html" give "a.html", "a-2.html" and "A-3.html", because stems and taken names
            // are compared in lower case.
            int &n = nextNumber[stem.toLower()];
            if (n < 2)
                n = 2;
            // A numbered name can itself be taken, for instance when "a-2.html" came earlier in
            // the list, so numbers are tried until one is free.
            do {
                candidate = stem + QStringLiteral("-%1").arg(n++) + kEnding;
                key = candidate.toLower();
            } while (taken.count(key) > 0);
        }
        taken.insert(std::move(key));
        out.append(candidate);
    }
    return out;
}

QString hrefOf(const QString &fileName)
{
    // Encoding the UTF-8 bytes leaves plain ASCII, so the Latin-1 conversion loses nothing; "a
    // b&c.html" becomes "a%20b%26c.html".
    return QString::fromLatin1(fileName.toUtf8().toPercentEncoding("!$()*+,;=@~-._"));
}

HtmlOptions parseOptions(const QString &options)
{
    const QStringList f = options.split(u',');
    // A missing field, or one with a blank beside its "T", reads as false, so "T,F" sets oneFile
    // and leaves the other flags false and the template name empty.
    auto flag = [&f](int i) { return i < f.size() && f[i].compare(QLatin1String("T"), Qt::CaseInsensitive) == 0; };
    HtmlOptions o;
    o.oneFile = flag(0);
    o.generateTOC = flag(1);
    o.keepFonts = flag(2);
    o.lcase = flag(3);
    o.templateName = f.value(4);
    return o;
}

QString optionsString(const HtmlOptions &o)
{
    auto b = [](bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); };
    return b(o.oneFile) + u',' + b(o.generateTOC) + u',' + b(o.keepFonts) + u',' + b(o.lcase) + u','
         + o.templateName;
}

QString safeTemplateName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || std::any_of(name.begin(), name.end(), isHostileNameCharacter))
        return QString();
    return name;
}

TemplatePair HTMLreturnTemplates(const QString &templateName, const QString &folderPath)
{
    TemplatePair pair{GlobalsModule::returnDefaultTemplate(QStringLiteral("DOC Template")),
                      GlobalsModule::returnDefaultTemplate(QStringLiteral("TOC Template"))};
    const QString name = safeTemplateName(templateName);
    if (name.isEmpty())
        return pair;
    const QString folder = templatesFolder(folderPath);
    // Each of the two templates is picked by itself, so a name with just a "-doc" file is paired
    // with the default or built-in contents template. When both reads fail, into is left alone and
    // the built-in text stands.
    auto pick = [&folder, &name, &pair](const char *kind, QString &into) {
        const QString suffix = QString::fromLatin1(kind) + kEnding;
        if (auto own = readTemplate(folder, name + suffix, pair.unreadable))
            into = *own;
        else if (auto fallback = readTemplate(folder, QStringLiteral("default") + suffix, pair.unreadable))
            into = *fallback;
    };
    pick("-doc", pair.document);
    pick("-toc", pair.toc);
    return pair;
}

QStringList templateNames(const QString &folderPath)
{
    const QString folder = templatesFolder(folderPath);
    QStringList names;
    QSet<QString> seen;
    if (folder.isEmpty())
        return names;
    const auto items = FileUtils::contents(GetFolderItem(folder), kEnding, true);
    if (!items)
        return names;
    for (const FolderItem &item : *items) {
        QString n = item.Name();
        n.remove(kEnding, Qt::CaseInsensitive);
        n.remove(QStringLiteral("-toc"), Qt::CaseInsensitive);
        n.remove(QStringLiteral("-doc"), Qt::CaseInsensitive);
        // The files "my-doc.html" and "my-toc.html" both come down to "my", which is listed once,
        // in the spelling met first.
        if (!seen.contains(n.toLower())) {
            seen.insert(n.toLower());
            names.append(n);
        }
    }
    return names;
}

QString fillPlaceholders(const QString &templ, const QHash<QString, QString> &values)
{
    QString out;
    out.reserve(templ.size());
    qsizetype copied = 0;
    qsizetype p = templ.indexOf(u'{');
    while (p >= 0) {
        const qsizetype close = templ.indexOf(u'}', p + 1);
        if (close < 0)
            break;
        // The placeholder is lowered before the lookup, so the keys of values must be lower case
        // to be found.
        const QString key = templ.mid(p, close - p + 1).toLower();
        auto it = values.constFind(key);
        if (it != values.constEnd()) {
            out += QStringView(templ).mid(copied, p - copied);
            out += *it;
            copied = close + 1;
            p = templ.indexOf(u'{', copied);
        } else {
            // The search goes on just after this opening brace, not after the closing one, so in
            // "{x {title}" the inner placeholder is still found. copied stays where it was, which
            // keeps the unmatched text in the output.
            p = templ.indexOf(u'{', p + 1);
        }
    }
    out += QStringView(templ).mid(copied);
    return out;
}

} // namespace HtmlExport
