#include "src/spelling_core/spellingModule.h"

#include "src/shared/SupportFolder.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace spellingModule {

bool initialized = false;

namespace {

bool present(const FolderItem &f)
{
    return f && f.Exists() && !f.Directory();
}

// Why a dictionary file is not to be written over, looked at without opening it: it is one the
// load refuses (not a regular file, or larger than any word list). Empty for a missing one.
QString refusalOf(const FolderItem &file)
{
    if (!file || file.IsVirtual() || FileCheck::kindOf(file.NativePath()) == FileCheck::Kind::Missing)
        return QString();
    return FileCheck::refusal(file.NativePath(), FileCheck::kDictionaryLimit);
}

// The text inside a sentence: without its closing full stop.
QString clause(const QString &sentence)
{
    return sentence.endsWith(QLatin1Char('.')) ? sentence.chopped(1) : sentence;
}

// The file's lines (UTF-8, any line end); none when it is missing, refused (refusals then says
// why: not a regular file, never waited on, or larger than any word list) or cannot be read.
std::optional<QStringList> readLines(const FolderItem &file, QStringList &refusals)
{
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    if (file.IsVirtual()) {
        if (!present(file))
            return std::nullopt;
        FolderItem item = file;
        auto in = item.OpenAsBinaryFile(false);
        if (!in)
            return std::nullopt;
        bytes = in->Read(in->Length());
        in->Close();
    } else {
        FileCheck::WholeFile whole = FileCheck::readWhole(file.NativePath(), FileCheck::kDictionaryLimit);
        if (whole.outcome == FileCheck::Outcome::Missing)
            return std::nullopt;
        if (whole.outcome != FileCheck::Outcome::Read) {
            refusals.append(whole.refusal);
            return std::nullopt;
        }
        bytes = std::move(whole.bytes);
    }
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QLatin1Char('\r')))
        text = ReplaceLineEndings(text, QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// The line's first two tab-separated fields.
std::pair<QString, QString> fieldsOf(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {line, QString()};
    const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
    return {line.left(tab), line.mid(tab + 1, next < 0 ? -1 : next - tab - 1)};
}

// The case-folded key of a map; the word itself (shared, not copied) when folding changes
// nothing, as for most words of a text.
QString folded(const QString &word)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z'))
            return word.toCaseFolded();
    }
    return word;
}

QString upperKey(const QString &key)
{
    for (const QChar c : key) {
        if (c.isLower())
            return key.toUpper();
    }
    return key;
}

bool hasLower(const QString &word)
{
    for (const QChar c : word) {
        if (c.isLower())
            return true;
    }
    return false;
}

// Capitalised (Well-known), or every hyphenated part is (Saint-Malo); at a sentence's start only
// the latter.
bool isCapitalizedName(const QString &word, bool sentenceStart)
{
    if (!sentenceStart && isCapitalized(word))
        return true;
    const QStringList parts = word.split(QLatin1Char('-'));
    return parts.size() > 1 && std::all_of(parts.cbegin(), parts.cend(), [](const QString &p) { return isCapitalized(p); });
}

// The key under which two suggestions are the same word: letter case and apostrophe ignored.
QString sameWordKey(const QString &word)
{
    return QString(word).replace(QChar(0x2019), QLatin1Char('\'')).toCaseFolded();
}

bool hasUpper(const QString &word)
{
    for (const QChar c : word) {
        if (c.isUpper())
            return true;
    }
    return false;
}

// Both texts differ at most in letter case. True when they are equal or, at the first position
// where they differ, word holds the capital.
bool capitalsCover(const QString &word, const QString &form)
{
    const qsizetype n = std::min(word.size(), form.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar a = word.at(i);
        const QChar b = form.at(i);
        if (a != b)
            return a.isUpper() && !b.isUpper();
    }
    return word.size() >= form.size();
}

// The part of addWord that changes the maps only.
void learn(const QString &word)
{
    const QString key = soundexRedefined(word);
    const QString f = folded(word);
    mainDict.insert(f, key);
    dictCase.insert(f, word);
    QString &entry = soundxDict[key];
    if (entry.isEmpty())
        entry = word;
    else
        entry += QLatin1Char('|') + word;
}

bool writeUserDictionary()
{
    const FolderItem &file = userDictionaryFile;
    // A file the load refuses (a FIFO, a huge file) is not replaced by the few words learned.
    QString why = refusalOf(file);
    if (why.isEmpty()) {
        int err = 0;
        std::unique_ptr<ReplacingFile> out;
        if (file && !file.IsVirtual() && !(file.Exists() && file.Directory()))
            out = ReplacingFile::create(file.NativePath(), QIODevice::WriteOnly, &err);
        if (!out) {
            why = err ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("no place for the file");
        } else {
            out->write(userDict.join(QLatin1Char('\n')).toUtf8());
            if (!out->commit())
                why = out->errorString();
        }
    }
    lastSaveError = why;
    if (why.isEmpty())
        return true;
    MsgBox(QStringLiteral("The user dictionary could not be saved (") + clause(why)
           + QStringLiteral("). The word is known until you quit."));
    return false;
}

} // namespace

QString wordDelimiters()
{
    return QStringLiteral(" .,!?:;/<>=+_*()|\\[]{}\u201C\u201D\u2018\"\r\n");
}

void reset()
{
    refusedFiles.clear();
    mainDict.clear();
    dictCase.clear();
    soundxDict.clear();
    userDict.clear();
    userDictionaryFile = FolderItem();
    stopCharset.clear();
    initialized = false;
    lastSaveError.clear();
}

bool loadDictionaries(const FolderItem &mainList, const FolderItem &index, const FolderItem &userDictionary)
{
    refusedFiles.clear();
    const std::optional<QStringList> words = readLines(mainList, refusedFiles);
    const std::optional<QStringList> keys = readLines(index, refusedFiles);
    if (!words || !keys)
        return false;
    dictCase.clear();
    mainDict.reserve(mainDict.size() + words->size());
    dictCase.reserve(words->size());
    for (const QString &line : *words) {
        const auto [word, key] = fieldsOf(line);
        const QString f = folded(word);
        mainDict.insert(f, key);
        dictCase.insert(f, word);
    }
    soundxDict.reserve(soundxDict.size() + keys->size());
    for (const QString &line : *keys) {
        const auto [key, entry] = fieldsOf(line);
        soundxDict.insert(upperKey(key), entry);
    }
    if (const std::optional<QStringList> own = readLines(userDictionary, refusedFiles)) {
        for (const QString &word : *own) {
            userDict.append(word);
            learn(word);
        }
    }
    return true;
}

void registerHooks()
{
    GlobalsModule::initSpellingSystem = &initSpellingSystem;
}

void initSpellingSystem(const FolderItem &mainList, const FolderItem &index, const FolderItem &userDictionary)
{
    const bool loaded = loadDictionaries(mainList, index, userDictionary);
    userDictionaryFile = userDictionary;
    stopCharset = wordDelimiters();
    const QString refused = refusedFiles.join(QLatin1Char(' '));
    if (loaded)
        initialized = true;
    else
        MsgBox(QStringLiteral("Error: Couldn't load the dictionary files. I can't check spelling without them!")
               + (refused.isEmpty() ? QString() : QLatin1Char(' ') + refused));
    if (loaded && !refused.isEmpty())
        MsgBox(QStringLiteral("The user dictionary was not read: ") + refused
               + QStringLiteral(" The words you learn are known until you quit."));
}

bool addWord(const QString &word, bool save)
{
    learn(word);
    if (!save)
        return true;
    userDict.append(word);
    return writeUserDictionary();
}

bool isUppercase(const QString &word)
{
    return !hasLower(word) && word == word.toUpper();
}

bool isCapitalized(const QString &word)
{
    if (word.isEmpty())
        return false;
    const QChar first = word.at(0);
    if (first != first.toLower().toUpper())
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word.at(i) != word.at(i).toLower())
            return false;
    }
    return true;
}

bool isDictLowercase(const QString &word)
{
    return !hasUpper(word) || word == word.toLower();
}

bool caseMatches(const QString &word)
{
    return capitalsCover(word, dictCase.value(folded(word), word));
}

bool checkWord(const QString &word, bool skipAllCaps, bool skipCapitalized, bool sentenceStart)
{
    if (skipAllCaps && isUppercase(word))
        return true;
    if (skipCapitalized && isCapitalizedName(word, sentenceStart))
        return true;
    const QString f = folded(word);
    QString form;
    if (const auto it = dictCase.constFind(f); it != dictCase.cend())
        form = it.value();
    else if (mainDict.contains(f) || IsNumeric(word))
        form = word;
    else
        return false;
    if (isDictLowercase(form))
        return true;
    return capitalsCover(word, form);
}

QStringList returnSuggestions(const QString &word)
{
    const QString entry = soundxDict.value(soundexRedefined(word)); // keys are capitals already
    QStringList list = entry.isEmpty() ? QStringList() : entry.split(QLatin1Char('|'));
    if (list.size() > 21) {
        const QString start = word.left(2);
        list.removeIf([&start](const QString &s) { return s.left(2).compare(start, Qt::CaseInsensitive) != 0; });
    }
    if (list.isEmpty()) {
        list.append(noSuggestions);
        return list;
    }
    const QChar apostrophe = word.contains(QChar(0x2019)) ? QChar(0x2019) : QLatin1Char('\'');
    struct Candidate {
        QString text;
        int distance;
    };
    std::vector<Candidate> candidates;
    QHash<QString, size_t> seen;
    const QString typed = sameWordKey(word);
    for (const QString &s : std::as_const(list)) {
        const QString key = sameWordKey(s);
        const auto it = seen.constFind(key);
        if (it == seen.cend()) {
            seen.insert(key, candidates.size());
            candidates.push_back({s, editDistance(typed, key)});
        } else if (s.contains(apostrophe) && !candidates[it.value()].text.contains(apostrophe)) {
            candidates[it.value()].text = s;
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    list.clear();
    for (const Candidate &c : candidates)
        list.append(c.text);
    return list;
}

int editDistance(QStringView a, QStringView b)
{
    // Three rows of the optimal-string-alignment table: row i - 2, i - 1 and i.
    const qsizetype m = b.size();
    std::vector<int> before(size_t(m + 1)), previous(size_t(m + 1)), current(size_t(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[size_t(j - 2)] + 1);
            current[size_t(j)] = d;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(m)];
}

bool startsSentence(const QString &text, int at)
{
    static const QString between = QStringLiteral(" \t\"'(\[{\u201C\u2018");
    for (int i = std::min<int>(at, int(text.size())) - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (between.contains(c))
            continue;
        return c == u'\r' || c == u'.' || c == u'!' || c == u'?' || c == QChar(0x2026);
    }
    return true;
}

int findBackward(int p, const QString &text, const QString &delimiters)
{
    if (p > text.size() || delimiters.isEmpty())
        return 0;
    for (int i = p; i >= 1; --i)
        if (delimiters.contains(text.at(i - 1)))
            return i;
    return 0;
}

int findForward(int p, const QString &text, const QString &delimiters)
{
    if (p < 0 || p > text.size() || delimiters.isEmpty())
        return 0;
    for (int j = p + 1; j <= text.size(); ++j)
        if (delimiters.contains(text.at(j - 1)))
            return j;
    return int(text.size()) + 1;
}

QString grabWord(const QString &text, int &position)
{
    // Before the dictionaries are loaded the text area's menu still acts on the word there.
    const QString delimiters = stopCharset.isEmpty() ? wordDelimiters() : stopCharset;
    const int start = findBackward(position, text, delimiters);
    const int end = findForward(position, text, delimiters);
    position = start;
    return end > start + 1 ? text.mid(start, end - start - 1) : QString();
}

} // namespace spellingModule
