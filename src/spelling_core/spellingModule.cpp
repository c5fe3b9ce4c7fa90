#include "src/spelling_core/spellingModule.h"

#include "src/shared/SupportFolder.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace spellingModule {

bool initialized = false;
bool loadFailed = false;

namespace {

// A sorted table of texts packed in one buffer: each row a text (its look-up key) and a value,
// both slices of the buffer. Rows are looked up by binary search on the key.
class PackedTable {
public:
    struct Row {
        quint32 key;
        quint32 keyLength;
        quint32 value;
        quint32 valueLength;
    };

    void clear()
    {
        chars = QString();
        rows = {};
        hashSlots = {};
    }
    // Room for a text's rows (one a line) and characters, so neither grows by copying.
    void reserveFor(const QString &text)
    {
        rows.reserve(size_t(text.count(QLatin1Char('\n'))) + 1);
        chars.reserve(text.size());
    }
    // Adds a row; the value is the key itself when sameAsKey (no second copy is stored).
    void add(QStringView key, QStringView value, bool sameAsKey)
    {
        Row row{quint32(chars.size()), quint32(key.size()), 0, 0};
        chars.append(key);
        row.value = sameAsKey ? row.key : quint32(chars.size());
        row.valueLength = quint32(value.size());
        if (!sameAsKey)
            chars.append(value);
        rows.push_back(row);
    }
    // Sorts the rows by key; of rows with equal keys the one added last stays.
    void seal()
    {
        std::stable_sort(rows.begin(), rows.end(), [this](const Row &a, const Row &b) { return keyOf(a) < keyOf(b); });
        auto last = rows.begin();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it != rows.begin() && keyOf(*it) == keyOf(*(last - 1)))
                *(last - 1) = *it;
            else
                *last++ = *it;
        }
        rows.erase(last, rows.end());
        rows.shrink_to_fit();
        chars.squeeze();
        // The rows also by their keys' hashes: a look-up compares one key or two, where a search
        // of the sorted rows compares a score of them, each far from the one before in memory.
        size_t count = 1;
        while (count < 2 * rows.size())
            count *= 2;
        hashSlots.assign(count, 0);
        for (size_t r = 0; r < rows.size(); ++r) {
            size_t at = slotOf(keyOf(rows[r]));
            while (hashSlots[at] != 0)
                at = (at + 1) & (hashSlots.size() - 1);
            hashSlots[at] = quint32(r + 1);
        }
    }
    std::optional<QStringView> find(QStringView key) const
    {
        if (hashSlots.empty())
            return std::nullopt;
        for (size_t at = slotOf(key); hashSlots[at] != 0; at = (at + 1) & (hashSlots.size() - 1)) {
            const Row &row = rows[hashSlots[at] - 1];
            if (row.keyLength == quint32(key.size()) && keyOf(row) == key)
                return valueOf(row);
        }
        return std::nullopt;
    }
    qsizetype size() const { return qsizetype(rows.size()); }
    bool empty() const { return rows.empty(); }
    void forEach(const std::function<void(QStringView, QStringView)> &visit) const
    {
        for (const Row &row : rows)
            visit(keyOf(row), valueOf(row));
    }

private:
    QStringView keyOf(const Row &row) const { return QStringView(chars).mid(row.key, row.keyLength); }
    QStringView valueOf(const Row &row) const { return QStringView(chars).mid(row.value, row.valueLength); }

    size_t slotOf(QStringView key) const { return size_t(qHash(key)) & (hashSlots.size() - 1); }

    QString chars;
    std::vector<Row> rows;
    // Open addressing over the sealed rows: row index + 1, 0 where free; at least half free.
    std::vector<quint32> hashSlots;
};

// Folded word -> the word as the main list writes it (its dictionary form).
PackedTable mainList;
// Phonetic key, in capitals -> its words joined by "|".
PackedTable phoneticIndex;
// The words learned or ignored since launch: folded word -> the form given last, and phonetic key
// -> the words of that key in the order given.
QHash<QString, QString> addedForms;
QHash<QString, QStringList> addedByKey;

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

// The file's text with its line ends made LF (UTF-8, any line end); none when it is missing,
// refused (refusals then says why: not a regular file, never waited on, or larger than any word
// list) or cannot be read.
std::optional<QString> readText(const FolderItem &file, QStringList &refusals)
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
    return text;
}

// Calls each with every line of the text, the one after a final line end included.
template <class Each> void forEachLine(const QString &text, Each each)
{
    const QStringView all(text);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        each(all.mid(start, (end < 0 ? all.size() : end) - start));
        if (end < 0)
            return;
        start = end + 1;
    }
}

// The line's first two tab-separated fields.
std::pair<QStringView, QStringView> fieldsOf(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {line, QStringView()};
    const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
    return {line.left(tab), line.mid(tab + 1, next < 0 ? -1 : next - tab - 1)};
}

// The case-folded form a look-up goes by; the word itself (shared, not copied) when folding
// changes nothing, as for most words of a text.
QString folded(const QString &word)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z'))
            return word.toCaseFolded();
    }
    return word;
}

bool needsFolding(QStringView word)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z'))
            return true;
    }
    return false;
}

bool needsUpper(QStringView key)
{
    for (const QChar c : key) {
        if (c.isLower())
            return true;
    }
    return false;
}

// The dictionary form of a folded word: the form given last since launch, else the main list's.
std::optional<QStringView> formOf(const QString &foldedWord)
{
    if (const auto it = addedForms.constFind(foldedWord); it != addedForms.cend())
        return QStringView(it.value());
    return mainList.find(foldedWord);
}

bool hasLower(QStringView word)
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

bool hasUpper(QStringView word)
{
    for (const QChar c : word) {
        if (c.isUpper())
            return true;
    }
    return false;
}

// Both texts differ at most in letter case. True when they are equal or, at the first position
// where they differ, word holds the capital.
bool capitalsCover(QStringView word, QStringView form)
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

// The part of addWord that changes what is known only.
void learn(const QString &word)
{
    addedForms.insert(folded(word), word);
    addedByKey[soundexRedefined(word)].append(word);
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
    mainList.clear();
    phoneticIndex.clear();
    addedForms.clear();
    addedByKey.clear();
    userDict.clear();
    userDictionaryFile = FolderItem();
    stopCharset.clear();
    initialized = false;
    loadFailed = false;
    lastSaveError.clear();
}

bool loadDictionaries(const FolderItem &mainListFile, const FolderItem &index, const FolderItem &userDictionary)
{
    refusedFiles.clear();
    std::optional<QString> words = readText(mainListFile, refusedFiles);
    std::optional<QString> keys = readText(index, refusedFiles);
    if (!words || !keys)
        return false;
    mainList.clear();
    mainList.reserveFor(*words);
    forEachLine(*words, [](QStringView line) {
        const QStringView word = fieldsOf(line).first;
        if (needsFolding(word))
            mainList.add(word.toString().toCaseFolded(), word, false);
        else
            mainList.add(word, word, true);
    });
    words.reset();
    mainList.seal();
    phoneticIndex.clear();
    phoneticIndex.reserveFor(*keys);
    forEachLine(*keys, [](QStringView line) {
        const auto [key, entry] = fieldsOf(line);
        phoneticIndex.add(needsUpper(key) ? key.toString().toUpper() : key.toString(), entry, false);
    });
    keys.reset();
    phoneticIndex.seal();
    if (const std::optional<QString> own = readText(userDictionary, refusedFiles)) {
        forEachLine(*own, [](QStringView line) {
            const QString word = line.toString();
            userDict.append(word);
            learn(word);
        });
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
    initialized = loaded;
    loadFailed = !loaded;
    if (!loaded)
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

bool available()
{
    return initialized || !loadFailed;
}

bool ensureLoaded()
{
    if (!initialized && !loadFailed) {
        GlobalsModule::initSpelling();
        // No loader installed (a program without the spelling subsystem) counts as a failure.
        loadFailed = !initialized;
    }
    return initialized;
}

bool isKnown(const QString &word)
{
    return formOf(folded(word)).has_value();
}

QString dictionaryForm(const QString &word)
{
    const std::optional<QStringView> form = formOf(folded(word));
    return form ? form->toString() : QString();
}

QString suggestionEntry(const QString &key)
{
    const QString upper = needsUpper(key) ? key.toUpper() : key;
    QString entry = phoneticIndex.find(upper).value_or(QStringView()).toString();
    if (const auto it = addedByKey.constFind(upper); it != addedByKey.cend()) {
        for (const QString &word : it.value()) {
            if (!entry.isEmpty())
                entry += QLatin1Char('|');
            entry += word;
        }
    }
    return entry;
}

qsizetype wordCount()
{
    return mainList.size();
}

void forEachWord(const std::function<void(QStringView form)> &visit)
{
    mainList.forEach([&visit](QStringView, QStringView form) { visit(form); });
}

void forEachIndexEntry(const std::function<void(QStringView key, QStringView words)> &visit)
{
    phoneticIndex.forEach(visit);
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
    return capitalsCover(word, formOf(folded(word)).value_or(QStringView(word)));
}

bool checkWord(const QString &word, bool skipAllCaps, bool skipCapitalized, bool sentenceStart)
{
    if (skipAllCaps && isUppercase(word))
        return true;
    if (skipCapitalized && isCapitalizedName(word, sentenceStart))
        return true;
    QStringView form;
    if (const std::optional<QStringView> listed = formOf(folded(word)))
        form = *listed;
    else if (IsNumeric(word))
        form = word;
    else
        return false;
    if (!hasUpper(form) || form == form.toString().toLower())
        return true;
    return capitalsCover(word, form);
}

QStringList returnSuggestions(const QString &word)
{
    const QString entry = suggestionEntry(soundexRedefined(word)); // keys are capitals already
    QStringList list = entry.isEmpty() ? QStringList() : entry.split(QLatin1Char('|'));
    const QString typed = sameWordKey(word);
    if (list.size() > 21) {
        // A long list keeps the words that share the first two letters, and every word one edit
        // away: "Teh" keeps "the", whose first two letters are the two swapped.
        const QString start = word.left(2);
        list.removeIf([&start, &typed](const QString &s) {
            return s.left(2).compare(start, Qt::CaseInsensitive) != 0 && editDistance(typed, sameWordKey(s)) > 1;
        });
    }
    if (list.isEmpty()) {
        list.append(noSuggestions);
        return list;
    }
    const QChar apostrophe = word.contains(QChar(0x2019)) ? QChar(0x2019) : QLatin1Char('\'');
    struct Candidate {
        QString text;
        int distance;
        bool sameLetters; // the typed letters in another order: "the" for "teh"
    };
    std::vector<Candidate> candidates;
    QHash<QString, size_t> seen;
    const auto sortedLetters = [](QString key) {
        std::sort(key.begin(), key.end());
        return key;
    };
    const QString sortedTyped = sortedLetters(typed);
    for (const QString &s : std::as_const(list)) {
        const QString key = sameWordKey(s);
        const auto it = seen.constFind(key);
        if (it == seen.cend()) {
            seen.insert(key, candidates.size());
            candidates.push_back({s, editDistance(typed, key), sortedLetters(key) == sortedTyped});
        } else if (s.contains(apostrophe) && !candidates[it.value()].text.contains(apostrophe)) {
            candidates[it.value()].text = s;
        }
    }
    // Of two words as close, the one that keeps every letter typed (two swapped) comes first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.sameLetters && !b.sameLetters;
    });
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
