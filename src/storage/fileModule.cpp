#include "src/storage/fileModule.h"


#include "src/document/docWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/storage/ovFileFormatXML_1p3.h"

#include "platform/core/Random.h"
#include "platform/core/Ticks.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderNames.h"
#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/Application.h"
#include "platform/xml/XmlException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace fileModule {

namespace {

const QChar kOpenQuote(0x201C);
const QChar kCloseQuote(0x201D);
const QString kLineEnd = QStringLiteral("\r");

constexpr int kSaveProgressCharacters = 300000;
constexpr qint64 kLoadProgressBytes = 300000;
constexpr int kProgressMaximum = 10;
constexpr double kLateProgressTicks = 120;
constexpr int kSafetyNameLength = 24;
constexpr int kRandomSafetyNames = 64;

bool busy = false;

void closeProgress()
{
    if (doTheProgress && progressWindow::get().inited)
        progressWindow::get().stopProgress();
}

QString quotedName(const QString &prefix, const FolderItem &file)
{
    return prefix + kOpenQuote + file.Name() + kCloseQuote;
}

// "Error: <what> “name” (why)." for a save that failed at the file.
QString fileFailure(const QString &what, const FolderItem &file, const QString &why)
{
    return QStringLiteral("Error: ") + what + QLatin1Char(' ') + kOpenQuote + file.Name() + kCloseQuote
        + QStringLiteral(" (") + why + QStringLiteral(").");
}

bool isBadControl(unsigned char c) { return c < 32 && c != 9 && c != 10 && c != 13; }

// A failed save: the progress window closed, and the error text.
QString saveFailed(const QString &message)
{
    closeProgress();
    return message;
}

// The progress of the running save as its kind asks, back to a load's or an ordinary save's when
// the save ends, whichever way.
struct SaveProgressPolicy {
    explicit SaveProgressPolicy(SaveKind kind) { progressOnlyWhenLate = kind == SaveKind::Autosave; }
    SaveProgressPolicy(const SaveProgressPolicy &) = delete;
    ~SaveProgressPolicy() { progressOnlyWhenLate = false; }
};

QString badXMLMessage(const XmlException &e)
{
    const QString version = app() ? app()->LongVersion() : QString();
    return QStringLiteral("Sorry, can't open this file. Bad XML in Line (") + e.Line() + QStringLiteral(") Node (")
        + e.Node() + QStringLiteral(")") + kLineEnd + QStringLiteral("Error Message: ") + kOpenQuote
        + e.Message() + kCloseQuote + kLineEnd + QStringLiteral("Orvella Version: ") + version;
}

LoadResult loadFailed(LoadFailure failure, const QString &message)
{
    closeProgress();
    return LoadResult{failure, message};
}

QList<ExtraFormat> &extraFormats()
{
    static QList<ExtraFormat> formats;
    return formats;
}

} // namespace

BusyGuard::BusyGuard() { busy = true; }
BusyGuard::~BusyGuard() { busy = false; }

bool isBusy() { return busy; }

QString busyMessage()
{
    return QStringLiteral("Another document is being opened or saved. Please try again when it has finished.");
}

// --- Saving

namespace {

// What a file was on disk when this process last read or wrote it: the name itself (its kind,
// device and inode, a symbolic link not followed) and what it leads to (device, inode,
// modification time in nanoseconds and size). A file swapped for a link, or for another file,
// changes the first even when the second looks the same.
struct DiskStamp {
    quint32 nameKind = 0;
    quint64 nameDevice = 0;
    quint64 nameInode = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modified = 0;
    qint64 size = 0;
    bool operator==(const DiskStamp &) const = default;
};

std::optional<DiskStamp> stampOf(const FolderItem &file)
{
    if (!file)
        return std::nullopt;
    const QByteArray native = NativeName::encode(file.NativePath());
    struct stat name {};
    struct stat st {};
    if (::lstat(native.constData(), &name) != 0)
        return std::nullopt;
    // A name that became a link leading nowhere has still changed.
    if (::stat(native.constData(), &st) != 0)
        return DiskStamp{quint32(name.st_mode & S_IFMT), quint64(name.st_dev), quint64(name.st_ino), 0, 0, 0, 0};
    return DiskStamp{quint32(name.st_mode & S_IFMT), quint64(name.st_dev), quint64(name.st_ino), quint64(st.st_dev),
                     quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_size)};
}

// Keyed by the name the document has, not by where it leads: a name that comes to lead elsewhere
// must find the stamp of what it was.
QString stampKey(const FolderItem &file)
{
    return QDir::cleanPath(QFileInfo(file.NativePath()).absoluteFilePath());
}

QHash<QString, DiskStamp> &knownStamps()
{
    static QHash<QString, DiskStamp> stamps;
    return stamps;
}

void remember(const FolderItem &file, const std::optional<DiskStamp> &stamp)
{
    if (stamp)
        knownStamps().insert(stampKey(file), *stamp);
}

// Removes the safety copies of file that saves killed before their end left beside it: the names
// returnTempFile gives, holding a document or the start of one (nothing, when killed at once).
void removeStaleSafetyCopies(const FolderItem &file)
{
    const QFileInfo info(file.NativePath());
    const QString stem = info.fileName().left(kSafetyNameLength) + QLatin1Char(' ');
    const QString folder = info.absolutePath();
    auto inFolder = [&folder](const QString &name) { return folder + QLatin1Char('/') + name; };
    // The hidden file a copy was written into before it took its name: ".", the copy's name, "."
    // and its writer's process id, "." and eight hexadecimal digits, ".tmp". Another process's
    // copy in the making is left to it. The names are matched as shown: a byte of a name that is
    // not UTF-8 is held as a lone surrogate, which makes no valid pattern.
    const QRegularExpression unfinishedCopy(QStringLiteral("^\\.") + QRegularExpression::escape(NativeName::display(stem))
                                            + QStringLiteral("1?\\d{4}(\\.\\d+)?\\.[0-9a-f]{8}\\.tmp$"));
    // Only the names that start as a copy's do: the folder's other names are not read again.
    const QStringList names = FolderNames::startingWith(folder, stem) + FolderNames::startingWith(folder, QLatin1Char('.') + stem);
    for (const QString &name : names) {
        if (unfinishedCopy.match(NativeName::display(name)).hasMatch()) {
            if (ReplacingFile::isAbandonedTemporary(inFolder(name)))
                ::unlink(NativeName::encode(inFolder(name)).constData());
            continue;
        }
        if (!name.startsWith(stem))
            continue;
        bool isNumber = false;
        const int number = name.mid(stem.size()).toInt(&isNumber);
        if (!isNumber || number < 1000 || number > 10999 || name.mid(stem.size()) != QString::number(number))
            continue;
        int err = 0;
        bool notAFile = false;
        std::unique_ptr<QFile> copy = FileCheck::openForReading(inFolder(name), &err, &notAFile);
        if (!copy)
            continue;
        // A copy killed early holds nothing yet, or only the start of a document.
        const QByteArray head = copy->read(512);
        const QByteArray xmlStart("<?xml");
        if (!head.contains("<root>") && !head.startsWith(xmlStart) && !xmlStart.startsWith(head))
            continue;
        copy.reset();
        ::unlink(NativeName::encode(inFolder(name)).constData());
    }
}

} // namespace

QString saveTheDocumentXML(docWindow *doc, const FolderItem &file, const QString &format, SaveKind kind, bool replaceLink)
{
    if (busy)
        return busyMessage();
    timeStatus = double(Ticks());
    theErrorMsg.clear();
    doTheProgress = false;
    if (!doc)
        return saveFailed(QStringLiteral("Error: No docWindow."));
    if (!file)
        return saveFailed(QStringLiteral("Error: Can't create/open XML file."));
    BusyGuard guard;
    const SaveProgressPolicy policy(kind);
    theDoc = doc;

    qint64 total = 0;
    for (int i = 1; i < doc->theText.size(); ++i)
        total += doc->theText[i].text.size();
    doTheProgress = total > kSaveProgressCharacters && !progressOnlyWhenLate;

    const QString cantCreate = QStringLiteral("Can't create/open XML file");
    const QString cantDuplicate = QStringLiteral("Couldn't duplicate temp file for");
    // A locked file is never replaced, although its folder would allow the rename.
    if (file.Exists() && file.Locked()) {
        const QString why = FileCheck::notWritableReason(file.NativePath());
        return saveFailed(fileFailure(cantCreate, file, why.isEmpty() ? QStringLiteral("the file is locked") : why));
    }

    // A link replaced itself leaves the file it leads to as it is: there is nothing to copy first.
    const bool makeCopy = GlobalsModule::gSaveCopyFirst && file.Exists() && !replaceLink;
    FolderItem safetyCopy;
    if (makeCopy) {
        safetyCopy = returnTempFile(file);
        if (!safetyCopy)
            return saveFailed(fileFailure(cantDuplicate, file, QStringLiteral("every name for the copy is taken")));
    }

    saveString = quotedName(QStringLiteral("Saving file "), file);
    if (doTheProgress)
        progressWindow::get().startProgress(saveString, QString(), kProgressMaximum);
    prog(QStringLiteral("Saving backup file..."), 1);
    if (makeCopy) {
        // Whole or not at all: a copy cut short leaves nothing.
        if (const QString why = AtomicSave::copy(file, safetyCopy); !why.isEmpty())
            return saveFailed(fileFailure(cantDuplicate, file, why));
    }
    prog(QStringLiteral("Saving misc settings"), 1);

    QByteArray bytes;
    const LetGoOfTheTree letGo;
    try {
        xmlDoc = XmlDocument();
        XmlElement root = xmlDoc.CreateElement(QStringLiteral("root"));
        xmlDoc.AppendChild(root);
        std::unique_ptr<ovFileFormatInterface> writer;
        for (const ExtraFormat &extra : extraFormats()) {
            if (!extra.writeName.isEmpty() && format.compare(extra.writeName, Qt::CaseInsensitive) == 0)
                writer = extra.make();
        }
        if (!writer)
            writer = std::make_unique<ovFileFormatXML_1p3>();
        writer->fileWriteSequence(*writer, root);
        prog(QStringLiteral("Writing file..."), 1);
        bytes = prettyXML(stripBadXMLChars(xmlDoc.ToUtf8()));
    } catch (const XmlException &e) {
        return saveFailed(QStringLiteral("Error: The document could not be written. Line: ") + e.Line()
                                   + kLineEnd + QStringLiteral("Node: ") + e.Node() + kLineEnd + e.Message());
    } catch (const RuntimeException &e) {
        return saveFailed(QStringLiteral("Error: The document could not be written. ") + e.Message());
    }

    int err = 0;
    std::unique_ptr<ReplacingFile> out = ReplacingFile::create(file.NativePath(), QIODevice::WriteOnly, &err, !replaceLink);
    if (!out) {
        if (safetyCopy && safetyCopy.Exists())
            safetyCopy.Delete();
        return saveFailed(fileFailure(cantCreate, file, QString::fromLocal8Bit(std::strerror(err))));
    }
    const bool written = out->write(bytes) == bytes.size();
    prog(QStringLiteral("Cleaning up..."), 1);
    if (!written || !out->commit()) {
        const QString reason = out->errorString();
        out->discard();
        // The replace is atomic: the old file is whole, so its copy would only fill a full disk
        // further.
        if (safetyCopy && safetyCopy.Exists())
            safetyCopy.Delete();
        return saveFailed(QStringLiteral("Error: The XML file could not be written (") + reason
                                   + QStringLiteral("). The file on disk is unchanged."));
    }
    if (safetyCopy && safetyCopy.Exists())
        safetyCopy.Delete();
    removeStaleSafetyCopies(file);
    remember(file, stampOf(file));

    doc->textHasChanged(false);
    doc->resetSaveTimer();
    doc->updateDisplay();
    closeProgress();
    return theErrorMsg;
}

FolderItem returnTempFile(const FolderItem &file)
{
    if (!file)
        return FolderItem();
    const FolderItem folder = file.Parent();
    if (!folder)
        return FolderItem();
    const QString stem = file.Name().left(kSafetyNameLength) + QStringLiteral(" ");
    auto freeName = [&](int number) {
        FolderItem candidate = folder.Child(stem + QString::number(number));
        return candidate && !candidate.Exists() ? candidate : FolderItem();
    };
    // Random draws first, as the names have always been; then every number once, so that a
    // folder full of safety copies ends the search instead of drawing for ever.
    for (int attempt = 0; attempt < kRandomSafetyNames; ++attempt) {
        if (FolderItem candidate = freeName(int(Round(Rnd() * 9999)) + 1000))
            return candidate;
    }
    for (int number = 1000; number <= 10999; ++number) {
        if (FolderItem candidate = freeName(number))
            return candidate;
    }
    return FolderItem();
}

// --- Loading

std::unique_ptr<ovFileFormatInterface> formatFor(QString *refusal, const ExtraFormat **extraFound)
{
    auto same = [](const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
    for (const ExtraFormat &extra : extraFormats()) {
        if (product.compare(extra.product, Qt::CaseInsensitive) != 0)
            continue;
        if (extra.versions.contains(version, Qt::CaseInsensitive)) {
            if (extraFound)
                *extraFound = &extra;
            return extra.make();
        }
        *refusal = extra.unknownVersion;
        return nullptr;
    }
    if (same(product, "Orvella")) {
        if (same(version, "1.0") || same(version, "1.2"))
            return std::make_unique<ovFileFormatXMLSuper>();
        if (same(version, "1.3"))
            return std::make_unique<ovFileFormatXML_1p3>();
        *refusal = QStringLiteral("Sorry, this is an unknown version of a Orvella document. I cannot open it.");
        return nullptr;
    }
    *refusal = QStringLiteral("Sorry, this is not a Orvella document. I cannot open it.");
    return nullptr;
}

LoadResult loadDocument(docWindow *doc, const FolderItem &file, bool asTemplate)
{
    if (busy)
        return LoadResult{LoadFailure::Busy, busyMessage()};
    timeStatus = double(Ticks());
    theErrorMsg.clear();
    doTheProgress = false;
    newFile = asTemplate;
    isBase64 = false;
    defaultListIndex = 0;
    if (!doc)
        return LoadResult{LoadFailure::NoWindow, QStringLiteral("Error: No docWindow.")};
    BusyGuard guard;
    theDoc = doc;

    const QString cannotOpen = QStringLiteral("Couldn't open text file.");
    // The sentence, then the file and the system's reason.
    auto cannotOpenBecause = [&](const QString &why) {
        return cannotOpen + QLatin1Char(' ') + kOpenQuote + file.Name() + kCloseQuote + QStringLiteral(": ") + why;
    };
    if (!file || !file.Exists() || file.Directory())
        return loadFailed(LoadFailure::Unreadable, file ? cannotOpenBecause(QString::fromLocal8Bit(std::strerror(
                                                              file.Exists() ? EISDIR : ENOENT)))
                                                        : cannotOpen);
    // A locked document of this program's own format opens as a copy, since saving would write
    // it back; a document of a format that is only read here (none is ever saved to it) opens
    // as it is. Which one it is shows once its version is read.
    const bool locked = !asTemplate && file.Locked();

    doTheProgress = file.Length() > kLoadProgressBytes;
    if (doTheProgress)
        progressWindow::get().startProgress(quotedName(QStringLiteral("Opening file "), file), QString(), kProgressMaximum);
    prog(QStringLiteral("Checking document version..."), 1);
    xmlDoc = XmlDocument();
    const LetGoOfTheTree letGo;

    const std::optional<DiskStamp> readStamp = stampOf(file);
    QByteArray bytes;
    QString why;
    switch (readDocumentBytes(file, &bytes, &why)) {
    case LoadFailure::None:
        break;
    case LoadFailure::TooLarge:
        return loadFailed(LoadFailure::TooLarge,
                          QStringLiteral("Sorry, this file is too large to open. Orvella opens documents of up to 512 MB."));
    case LoadFailure::NotAFile:
        return loadFailed(LoadFailure::NotAFile, why);
    default:
        return loadFailed(locked ? LoadFailure::Locked : LoadFailure::Unreadable,
                          locked ? cannotOpen : cannotOpenBecause(why));
    }

    std::unique_ptr<ovFileFormatInterface> format;
    try {
        xmlDoc.LoadXmlUtf8(bytes);
        bytes = QByteArray();
        readVersionXML(findNode(QStringLiteral("Version"), true));
        QString refusal;
        const ExtraFormat *extra = nullptr;
        format = formatFor(&refusal, &extra);
        if (locked && !extra)
            return loadFailed(LoadFailure::Locked, cannotOpen);
        if (!format) {
            Beep();
            doc->Close();
            return loadFailed(LoadFailure::Refused, refusal);
        }
        format->fileReadSequence(*format);
        if (extra && extra->afterRead)
            extra->afterRead(*doc);
    } catch (const XmlException &e) {
        if (locked)
            return loadFailed(LoadFailure::Locked, cannotOpen);
        Beep();
        return loadFailed(LoadFailure::BadXML, badXMLMessage(e));
    } catch (const RuntimeException &e) {
        Beep();
        return loadFailed(LoadFailure::BadXML, QStringLiteral("Sorry, can't open this file. Error Message: ")
                                                   + kOpenQuote + e.Message() + kCloseQuote);
    }

    const int rows = int(doc->theText.size()) - 1;
    // A document with sections always opens on one: no row or a row past the list selects the
    // first or the last.
    defaultListIndex = rows <= 0 ? -1 : qBound(0, defaultListIndex, rows - 1);
    closeProgress();
    if (!theErrorMsg.isEmpty())
        return LoadResult{LoadFailure::Unreadable, theErrorMsg};
    if (!asTemplate)
        remember(file, readStamp);
    return LoadResult{};
}

LoadFailure readDocumentBytes(const FolderItem &file, QByteArray *bytes, QString *why)
{
    bytes->clear();
    auto refuse = [why](LoadFailure failure, const QString &reason) {
        if (why)
            *why = reason;
        return failure;
    };
    if (!file || !file.Exists())
        return refuse(LoadFailure::Unreadable, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (file.Directory())
        return refuse(LoadFailure::Unreadable, QString::fromLocal8Bit(std::strerror(EISDIR)));
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> in = FileCheck::openForReading(file.NativePath(), &err, &notAFile);
    if (notAFile)
        return refuse(LoadFailure::NotAFile, FileCheck::notAFileMessage(file.NativePath()));
    if (!in)
        return refuse(LoadFailure::Unreadable, QString::fromLocal8Bit(std::strerror(err)));
    // A file that says it is larger is refused before a byte is read; the read stays bounded
    // for one that grows meanwhile.
    if (in->size() > kMaxDocumentBytes)
        return refuse(LoadFailure::TooLarge, QString());
    QByteArray read;
    bool tooLarge = false;
    if (!FileCheck::readAtMost(*in, kMaxDocumentBytes, &read, &tooLarge))
        return tooLarge ? refuse(LoadFailure::TooLarge, QString()) : refuse(LoadFailure::Unreadable, in->errorString());
    *bytes = convertXML2Entity(stripBadXMLChars(std::move(read)));
    return LoadFailure::None;
}

QString loadTheDocumentXML(docWindow *doc, const FolderItem &file, bool asTemplate)
{
    return loadDocument(doc, file, asTemplate).message;
}

// --- Progress

void prog(const QString &text, int step)
{
    if (doTheProgress)
        progressWindow::get().updateProgress(text, step);
    progAmount += step;
}

void prog(const QString &text)
{
    checkProgress();
    if (doTheProgress)
        progressWindow::get().updateProgress(text, 0);
}

void checkProgress()
{
    if (!doTheProgress && progressOnlyWhenLate && double(Ticks()) - timeStatus > kLateProgressTicks) {
        Beep();
        doTheProgress = true;
    }
    if (doTheProgress && !progressWindow::get().inited) {
        progressWindow::get().startProgress(saveString, QString(), theMax);
        prog(QString(), progAmount);
    }
}

// --- File text

QByteArray stripBadXMLChars(QByteArray bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype first = 0;
    // Eight bytes at a time while none of them is below 32: a clean text is only scanned.
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    while (first < size) {
        if (first + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + first, 8);
            if (((word - 32 * ones) & ~word & highs) == 0) {
                first += 8;
                continue;
            }
        }
        if (isBadControl(static_cast<unsigned char>(data[first])))
            break;
        ++first;
    }
    if (first == size)
        return bytes;
    char *out = bytes.data();
    qsizetype kept = first;
    for (qsizetype i = first; i < size; ++i) {
        if (!isBadControl(static_cast<unsigned char>(out[i])))
            out[kept++] = out[i];
    }
    bytes.truncate(kept);
    return bytes;
}

QString stripBadXMLChars(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !(text[first].unicode() < 128 && isBadControl(uchar(text[first].unicode()))))
        ++first;
    if (first == text.size())
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!(c.unicode() < 128 && isBadControl(uchar(c.unicode()))))
            out += c;
    }
    return out;
}

QByteArray convertXML2Entity(QByteArray bytes)
{
    if (bytes.contains("&#013;"))
        bytes.replace("&#013;", "\r");
    return bytes;
}

QString convertXML2Entity(const QString &text)
{
    if (!text.contains(QLatin1String("&#013;")))
        return text;
    QString out = text;
    return out.replace(QLatin1String("&#013;"), kLineEnd);
}

QByteArray prettyXML(const QByteArray &bytes)
{
    static const char *const tags[] = {"<root>", "<Version", "<Misc", "<SectionData", "<Section ",
                                       "<Stylesheets", "<PrintPrefs", "<HeaderFooterInfo", "<InfoStats",
                                       "</Section>"};
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 64 + 64);
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype done = 0;
    for (;;) {
        const void *found = std::memchr(data + done, '<', size_t(size - done));
        if (!found)
            break;
        const qsizetype at = static_cast<const char *>(found) - data;
        for (const char *tag : tags) {
            const qsizetype length = qsizetype(std::strlen(tag));
            if (at + length <= size && qstrnicmp(data + at, tag, size_t(length)) == 0) {
                out.append(data + done, at - done);
                out.append('\r');
                done = at;
                break;
            }
        }
        out.append(data + done, at + 1 - done);
        done = at + 1;
    }
    out.append(data + done, size - done);
    return out;
}

QString prettyXML(const QString &text)
{
    return QString::fromUtf8(prettyXML(text.toUtf8()));
}

// --- The tree

QList<XmlNode> findNode(const QString &name, bool firstOnly)
{
    QList<XmlNode> found;
    const XmlElement root = xmlDoc.DocumentElement();
    if (!root)
        return found;
    for (XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
        if (child.Name().compare(name, Qt::CaseInsensitive) == 0) {
            found.append(child);
            if (firstOnly)
                break;
        }
    }
    return found;
}

void readVersionXML(const QList<XmlNode> &nodes)
{
    version.clear();
    platform.clear();
    product.clear();
    if (nodes.isEmpty() || nodes.first().Name().compare(QLatin1String("Version"), Qt::CaseInsensitive) != 0)
        return;
    const XmlNode &node = nodes.first();
    version = node.GetAttribute(QStringLiteral("version"));
    platform = node.GetAttribute(QStringLiteral("platform"));
    product = node.GetAttribute(QStringLiteral("product"));
}

bool changedOnDisk(const FolderItem &file)
{
    if (!file)
        return false;
    const auto known = knownStamps().constFind(stampKey(file));
    if (known == knownStamps().constEnd())
        return false;
    const std::optional<DiskStamp> now = stampOf(file);
    return now && *now != *known;
}

QString nowALink(const FolderItem &file)
{
    if (!file)
        return QString();
    const auto known = knownStamps().constFind(stampKey(file));
    if (known == knownStamps().constEnd() || known->nameKind == quint32(S_IFLNK))
        return QString();
    const QByteArray native = NativeName::encode(file.NativePath());
    struct stat name {};
    if (::lstat(native.constData(), &name) != 0 || !S_ISLNK(name.st_mode))
        return QString();
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
    return n > 0 ? NativeName::display(NativeName::decode(target.left(n))) : QStringLiteral("?");
}

void registerFormat(ExtraFormat format)
{
    QList<ExtraFormat> &formats = extraFormats();
    for (ExtraFormat &known : formats) {
        if (known.product.compare(format.product, Qt::CaseInsensitive) == 0) {
            known = std::move(format);
            return;
        }
    }
    formats.append(std::move(format));
}

QString DocumentSaving::busyMessage() { return isBusy() ? fileModule::busyMessage() : QString(); }

bool DocumentSaving::changedOnDisk(docWindow &, const FolderItem &file) { return fileModule::changedOnDisk(file); }

QString DocumentSaving::nowALink(docWindow &, const FolderItem &file) { return fileModule::nowALink(file); }

QString DocumentSaving::saveDocument(docWindow &doc, const FolderItem &file, SaveKind kind, bool replaceLink)
{
    return saveTheDocumentXML(&doc, file, QString(), kind, replaceLink);
}

DocumentSaving &documentSaving()
{
    static DocumentSaving saving;
    return saving;
}

} // namespace fileModule
