/*
 * Builds one PDF out of pages taken from several, copying values and stream bytes as they stand
 * and rewriting just the object numbers in references. The parts are parsed side by side from
 * their cross-reference tables; the calling thread waits for all of them, then numbers and writes
 * alone. Writing works off a queue: each object taken out gives numbers to what it refers to and
 * queues that, so only what the first part's catalog and information and the chosen pages lead to
 * is written. One flat page tree replaces the parts' own. Failures come back as an error text, and
 * bytes already sent to a device stay there.
 */
#include "platform/print/PdfJoin.h"

#include <QHash>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool isWhite(char c)
{
    // NUL counts as white space too, so it ends a token just as a blank does.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}'
        || c == '/' || c == '%';
}

bool isDigit(char c)
{
    // Plain ASCII bounds: a byte above 127, negative where char is signed, is simply not a digit.
    return c >= '0' && c <= '9';
}

// A reference "n g R" in an object's text, [start, end) of the file.
struct Ref {
    qsizetype start = 0;
    // One past the "R". References are collected in file order, which Writer::copy relies on.
    qsizetype end = 0;
    // The generation is checked for but not kept; a part's objects are looked up by number alone.
    int number = 0;
};

// A dictionary entry: its key (without the slash) and its value's place in the file.
struct Entry {
    QByteArray key;
    qsizetype start = 0;
    qsizetype end = 0;
};

// An object of a part: its value, what follows it up to "endobj" (a stream, or white space), and
// the references its value holds (a stream's bytes are never read for them).
struct Object {
    // Offsets into the part's bytes; valueEnd is one past the value's last byte.
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
    // Where the keyword "endobj" itself starts, so [valueEnd, endobj) can be copied verbatim,
    // stream included.
    qsizetype endobj = 0;
    QList<Ref> refs;
};

// Limits both nested values and the depth of the page tree, so that a damaged file fails with an
// error instead of using up the stack.
constexpr int kDeepest = 100;

// A part tells that it has read further each time it has read this many more objects (a page and
// its drawing take a few kilobytes of the file).
constexpr int kReadOnEvery = 512;

// One part: its bytes, where its objects are, its pages in order.
class Part {
public:
    // bytes_ shares its data with the argument, so no bytes are copied and d_ stays valid for as
    // long as the part lives.
    explicit Part(const QByteArray &bytes) : bytes_(bytes), d_(bytes.constData()), size_(bytes.size()) {}

    // Must succeed before the getters below mean anything. On false, error() holds the reason.
    bool read();
    const QString &error() const { return error_; }
    const QByteArray &bytes() const { return bytes_; }
    const QList<int> &pages() const { return pages_; }
    int info() const { return info_; }
    int catalog() const { return catalog_; }
    int treeRoot() const { return treeRoot_; }
    // Holds for the tree's inner nodes, not for its pages.
    bool inTree(int number) const { return treeNodes_.contains(number); }
    // Says that the table gives the object a place, not that the object there can be read.
    bool exists(int number) const { return offsets_.contains(number); }
    qsizetype firstObjectAt() const { return firstObjectAt_; }

    // The entry's offsets index this part's bytes, so e must come from this part's own entries.
    bool holdsRefs(const Entry &e) const
    {
        QList<Ref> refs;
        value(e.start, &refs, 0);
        return !refs.isEmpty();
    }
    // Object n, read on first use; nullptr (and error() says why) when it cannot be read.
    const Object *object(int n);
    // Every object read ahead, in the order they stand in the file; one that cannot be read is
    // left for object to report when asked.
    void readObjects()
    {
        // An object that no chosen page needs must not fail the join. Because fail keeps the first
        // reason, a text left behind here would also hide a later, real one. Failures are not
        // cached, so object tries again and reports when asked.
        const QString kept = error_;
        std::vector<std::pair<qsizetype, int>> inOrder;
        inOrder.reserve(size_t(offsets_.size()));
        for (auto it = offsets_.cbegin(); it != offsets_.cend(); ++it)
            inOrder.emplace_back(it.value(), it.key());
        // The hash gives its objects in no useful order; sorted by offset, the pass runs forward
        // through the bytes.
        std::sort(inOrder.begin(), inOrder.end());
        for (const auto &[offset, number] : inOrder)
            object(number);
        error_ = kept;
    }
    // Runs on the reading thread each time another kReadOnEvery objects have been read.
    void setReadOn(std::function<void()> readOn) { readOn_ = std::move(readOn); }
    // The entries of the dictionary at `at`; false when there is none.
    bool entries(qsizetype at, QList<Entry> *out) const;

private:
    qsizetype skipWhite(qsizetype at) const;
    qsizetype tokenEnd(qsizetype at) const;
    bool keywordAt(qsizetype at, const char *word) const;
    bool integerAt(qsizetype at, qsizetype end, qint64 *value) const;
    // The end of the value at `at`, its references appended to refs; -1 when it is not PDF.
    qsizetype value(qsizetype at, QList<Ref> *refs, int depth) const;
    // The object a value that is only a reference names; 0 when it is something else.
    int refOnly(qsizetype start, qsizetype end) const;
    // The value of key in the dictionary at `at`: its place, false when it has no such key.
    bool find(qsizetype at, const char *key, Entry *found) const;
    bool nameIs(const Entry &e, const char *name) const;
    bool readTable(qsizetype at);
    bool walk(int node, int depth);
    bool fail(const QString &why)
    {
        // The first reason wins, since later ones tend to follow from it. The false return lets
        // callers end with "return fail(...)".
        if (error_.isEmpty())
            error_ = why;
        return false;
    }

    QByteArray bytes_;
    // Points into bytes_, which therefore must not be modified: a detach or reallocation would
    // leave this pointing at other data.
    const char *d_;
    qsizetype size_;
    // Object number to file offset, for the table's entries in use.
    QHash<int, qsizetype> offsets_;
    // Node-based, so that an object stays where it is while others are read.
    std::unordered_map<int, Object> objects_;
    // Serves twice: walk uses it to notice loops, and joinWith to redirect references to the old
    // tree.
    QSet<int> treeNodes_;
    // Object numbers in reading order; the index of a PdfJoin::Page counts into this list from 0.
    QList<int> pages_;
    int info_ = 0;
    int catalog_ = 0;
    int treeRoot_ = 0;
    qsizetype firstObjectAt_ = 0;
    QString error_;
    std::function<void()> readOn_;
    int readSinceReadOn_ = 0;
};

qsizetype Part::skipWhite(qsizetype at) const
{
    // A comment is skipped as white space, up to its line end, which the next turn takes. When
    // nothing else is left the result is size_, so callers must check the bound before looking at
    // the byte there.
    while (at < size_) {
        if (isWhite(d_[at])) {
            ++at;
        } else if (d_[at] == '%') {
            while (at < size_ && d_[at] != '\n' && d_[at] != '\r')
                ++at;
        } else {
            break;
        }
    }
    return at;
}

qsizetype Part::tokenEnd(qsizetype at) const
{
    // Standing on a delimiter, on white space or at the end gives back `at` itself, an empty
    // token, which value treats as an error.
    while (at < size_ && !isWhite(d_[at]) && !isDelimiter(d_[at]))
        ++at;
    return at;
}

bool Part::keywordAt(qsizetype at, const char *word) const
{
    const qsizetype n = qsizetype(std::strlen(word));
    // The byte after the word must end the token, so "obj" does not match the start of "object".
    return at + n <= size_ && std::memcmp(d_ + at, word, size_t(n)) == 0
        && (at + n == size_ || isWhite(d_[at + n]) || isDelimiter(d_[at + n]));
}

bool Part::integerAt(qsizetype at, qsizetype end, qint64 *value) const
{
    // At most 18 digits, which a qint64 holds without overflow. The whole span must be digits: a
    // sign, a decimal point or an empty span fails, and *value is then left alone. "0000000017"
    // gives 17.
    if (at >= end || end - at > 18)
        return false;
    qint64 v = 0;
    for (qsizetype i = at; i < end; ++i) {
        if (!isDigit(d_[i]))
            return false;
        v = v * 10 + (d_[i] - '0');
    }
    *value = v;
    return true;
}

// Steps over a value without building it, recursing for dictionaries and arrays. refs may be null
// when just the end matters; after a failure it may already hold some references.
qsizetype Part::value(qsizetype at, QList<Ref> *refs, int depth) const
{
    if (depth > kDeepest)
        return -1;
    at = skipWhite(at);
    if (at >= size_)
        return -1;
    const char c = d_[at];
    if (c == '<' && at + 1 < size_ && d_[at + 1] == '<') {
        at += 2;
        for (;;) {
            at = skipWhite(at);
            if (at + 1 < size_ && d_[at] == '>' && d_[at + 1] == '>')
                return at + 2;
            if (at >= size_ || d_[at] != '/')
                return -1;
            // The key is stepped over unread. A key without a value fails in the call below, which
            // meets ">>" and finds an empty token.
            at = tokenEnd(at + 1);
            at = value(at, refs, depth + 1);
            if (at < 0)
                return -1;
        }
    }
    if (c == '[') {
        ++at;
        for (;;) {
            at = skipWhite(at);
            if (at < size_ && d_[at] == ']')
                return at + 1;
            // At the end of the file this returns -1, which is what stops the loop for an array
            // that is never closed.
            at = value(at, refs, depth + 1);
            if (at < 0)
                return -1;
        }
    }
    if (c == '(') {
        // Balanced parentheses may stand inside a string: "(a(b)c)" takes open through 1, 2, 1 and
        // 0. A backslash skips the byte after it, so "\)" closes nothing. Text that looks like a
        // reference in here is not collected.
        int open = 1;
        for (++at; at < size_; ++at) {
            if (d_[at] == '\\')
                ++at;
            else if (d_[at] == '(')
                ++open;
            else if (d_[at] == ')' && --open == 0)
                return at + 1;
        }
        return -1;
    }
    if (c == '<') {
        // A hexadecimal string; "<<" was already taken above, so the order of these tests matters.
        const qsizetype close = bytes_.indexOf('>', at);
        return close < 0 ? -1 : close + 1;
    }
    if (c == '/')
        return tokenEnd(at + 1);
    const qsizetype end = tokenEnd(at);
    if (end == at)
        return -1;
    // "n g R" is one value, a reference.
    qint64 number = 0;
    qint64 generation = 0;
    // Looks two tokens ahead. In "[12 0 R]" the three make one reference, while in "[12 0 5]" the
    // third is no "R", so 12 is returned alone and the caller goes on from the 0.
    if (integerAt(at, end, &number)) {
        const qsizetype g = skipWhite(end);
        const qsizetype gEnd = tokenEnd(g);
        if (integerAt(g, gEnd, &generation)) {
            const qsizetype r = skipWhite(gEnd);
            if (keywordAt(r, "R")) {
                // Ref::number is an int, so a larger number is refused rather than cut down.
                if (number > INT_MAX)
                    return -1;
                if (refs)
                    refs->append({at, r + 1, int(number)});
                return r + 1;
            }
        }
    }
    return end;
}

int Part::refOnly(qsizetype start, qsizetype end) const
{
    QList<Ref> refs;
    // Counting one reference is not enough: "[5 0 R]" holds one as well. The reference must also
    // begin where the value begins, and the value must fill the span.
    if (value(start, &refs, 0) != end || refs.size() != 1 || refs[0].start != skipWhite(start))
        return 0;
    return refs[0].number;
}

// Lists the top level only; nested values are stepped over and kept as spans. Repeated keys are
// all appended, and after a failure out may hold the entries read so far.
bool Part::entries(qsizetype at, QList<Entry> *out) const
{
    at = skipWhite(at);
    if (at + 1 >= size_ || d_[at] != '<' || d_[at + 1] != '<')
        return false;
    at += 2;
    for (;;) {
        at = skipWhite(at);
        if (at + 1 < size_ && d_[at] == '>' && d_[at + 1] == '>')
            return true;
        if (at >= size_ || d_[at] != '/')
            return false;
        const qsizetype keyEnd = tokenEnd(at + 1);
        Entry e;
        e.key = bytes_.mid(at + 1, keyEnd - at - 1);
        e.start = skipWhite(keyEnd);
        // Starts at depth 1 because the dictionary being read is itself a level.
        e.end = value(e.start, nullptr, 1);
        if (e.end < 0)
            return false;
        out->append(e);
        at = e.end;
    }
}

bool Part::find(qsizetype at, const char *key, Entry *found) const
{
    QList<Entry> all;
    // The dictionary is parsed to its end before the search, so a broken entry after the wanted
    // one still means "not found". Of repeated keys the first wins.
    if (!entries(at, &all))
        return false;
    for (const Entry &e : all) {
        if (e.key == key) {
            *found = e;
            return true;
        }
    }
    return false;
}

bool Part::nameIs(const Entry &e, const char *name) const
{
    const qsizetype n = qsizetype(std::strlen(name));
    // The length test, one more than the name for its slash, is what tells "/Page" from "/Pages".
    return e.end - e.start == n + 1 && d_[e.start] == '/' && std::memcmp(d_ + e.start + 1, name, size_t(n)) == 0;
}

// Checks the object from its number through to "endobj" before keeping it, so whatever is in
// objects_ is whole. The pointer stays good while the part lives, also when further objects are
// read.
const Object *Part::object(int n)
{
    if (const auto it = objects_.find(n); it != objects_.end())
        return &it->second;
    const auto where = offsets_.constFind(n);
    if (where == offsets_.cend()) {
        fail(QStringLiteral("object %1 is missing").arg(n));
        return nullptr;
    }
    // "n g obj"
    qsizetype at = skipWhite(*where);
    qint64 number = 0;
    qint64 generation = 0;
    qsizetype end = tokenEnd(at);
    // The number in the file must agree with the one asked for; this catches a table whose offsets
    // lead to another object.
    if (!integerAt(at, end, &number) || number != n) {
        fail(QStringLiteral("object %1 is not where the table says").arg(n));
        return nullptr;
    }
    at = skipWhite(end);
    end = tokenEnd(at);
    const bool generationRead = integerAt(at, end, &generation);
    at = skipWhite(end);
    if (!generationRead || !keywordAt(at, "obj")) {
        fail(QStringLiteral("object %1 does not start as an object").arg(n));
        return nullptr;
    }
    Object o;
    o.valueStart = skipWhite(at + 3);
    o.valueEnd = value(o.valueStart, &o.refs, 0);
    if (o.valueEnd < 0) {
        fail(QStringLiteral("object %1 cannot be read").arg(n));
        return nullptr;
    }
    at = skipWhite(o.valueEnd);
    if (keywordAt(at, "stream")) {
        Entry length;
        if (!find(o.valueStart, "Length", &length)) {
            fail(QStringLiteral("stream %1 has no length").arg(n));
            return nullptr;
        }
        qint64 count = -1;
        // "/Length 120" is read straight from its span. "/Length 9 0 R" is not all digits, so
        // object 9 is read for the number. A stream naming itself as its length is refused, as
        // reading it would start this call over again.
        if (!integerAt(length.start, length.end, &count)) {
            const int lengthObject = refOnly(length.start, length.end);
            const Object *held = lengthObject > 0 && lengthObject != n ? object(lengthObject) : nullptr;
            if (!held || !integerAt(held->valueStart, held->valueEnd, &count)) {
                fail(QStringLiteral("the length of stream %1 cannot be read").arg(n));
                return nullptr;
            }
        }
        // Past "stream", then at most one line end. skipWhite would be wrong here, because the
        // data may itself begin with bytes that look like white space.
        at += 6;
        if (at < size_ && d_[at] == '\r')
            ++at;
        if (at < size_ && d_[at] == '\n')
            ++at;
        // Compared with what is left of the file rather than by adding to `at`, so a huge count
        // cannot overflow the sum.
        if (count < 0 || count > size_ - at) {
            fail(QStringLiteral("stream %1 runs past the end of the file").arg(n));
            return nullptr;
        }
        // A wrong length shows here, as the keyword has to follow the data with at most white
        // space or a comment between.
        at = skipWhite(at + count);
        if (!keywordAt(at, "endstream")) {
            fail(QStringLiteral("stream %1 does not end where its length says").arg(n));
            return nullptr;
        }
        at = skipWhite(at + 9);
    }
    if (!keywordAt(at, "endobj")) {
        fail(QStringLiteral("object %1 has no end").arg(n));
        return nullptr;
    }
    o.endobj = at;
    const Object *read = &objects_.emplace(n, std::move(o)).first->second;
    // Only newly parsed objects count; one already in objects_ returned at the top.
    if (readOn_ && ++readSinceReadOn_ >= kReadOnEvery) {
        readSinceReadOn_ = 0;
        readOn_();
    }
    return read;
}

// Reads the plain-text form of the table, section by section up to "trailer", then the trailer's
// dictionary. A file whose table is kept as a stream object fails at the first keyword.
bool Part::readTable(qsizetype at)
{
    at = skipWhite(at);
    if (!keywordAt(at, "xref"))
        return fail(QStringLiteral("it has no cross-reference table"));
    at += 4;
    for (;;) {
        at = skipWhite(at);
        if (keywordAt(at, "trailer"))
            break;
        qint64 first = 0;
        qint64 count = 0;
        qsizetype end = tokenEnd(at);
        if (!integerAt(at, end, &first))
            return fail(QStringLiteral("its cross-reference table cannot be read"));
        at = skipWhite(end);
        end = tokenEnd(at);
        // Keeps every number of the section within int for the cast below. Both values have at
        // most 18 digits, so the sum itself cannot overflow.
        if (!integerAt(at, end, &count) || first + count > INT_MAX)
            return fail(QStringLiteral("its cross-reference table cannot be read"));
        at = end;
        // A section headed "3 2" has two entries, for objects 3 and 4. Free entries ('f') are read
        // to keep in step but not stored.
        for (qint64 i = 0; i < count; ++i) {
            qint64 offset = 0;
            qint64 generation = 0;
            at = skipWhite(at);
            end = tokenEnd(at);
            const bool offsetRead = integerAt(at, end, &offset);
            at = skipWhite(end);
            end = tokenEnd(at);
            const bool generationRead = integerAt(at, end, &generation);
            at = skipWhite(end);
            if (!offsetRead || !generationRead || at >= size_ || (d_[at] != 'n' && d_[at] != 'f'))
                return fail(QStringLiteral("its cross-reference table cannot be read"));
            // The writer's table puts an object it numbered but left out (a font, see PartFonts)
            // at the file's start, where no object can be.
            if (d_[at] == 'n' && offset > 0) {
                if (offset >= size_)
                    return fail(QStringLiteral("its cross-reference table points past the end"));
                offsets_.insert(int(first + i), offset);
            }
            ++at;
        }
    }
    // Past the word "trailer".
    at += 7;
    QList<Entry> trailer;
    if (!entries(at, &trailer))
        return fail(QStringLiteral("its trailer cannot be read"));
    for (const Entry &e : trailer) {
        // Prev and XRefStm point to further tables, which are not read here, and encrypted content
        // cannot be carried into another file as it stands. Such files are refused instead of
        // being joined in part.
        if (e.key == "Root")
            catalog_ = refOnly(e.start, e.end);
        else if (e.key == "Info")
            info_ = refOnly(e.start, e.end);
        else if (e.key == "Prev" || e.key == "Encrypt" || e.key == "XRefStm")
            return fail(QStringLiteral("it was changed or encrypted after it was written"));
    }
    // refOnly gives 0 for a Root that is not a reference, so this covers both a missing and a
    // malformed one.
    if (catalog_ <= 0)
        return fail(QStringLiteral("it names no catalog"));
    return true;
}

// Goes depth first through Kids in their order, which puts pages_ in document order. Each node is
// entered in treeNodes_ before its children are visited, so an inner node met a second time fails;
// a page listed twice is simply appended twice.
bool Part::walk(int node, int depth)
{
    if (depth > kDeepest || treeNodes_.contains(node))
        return fail(QStringLiteral("its page tree loops"));
    const Object *o = object(node);
    if (!o)
        return false;
    QList<Entry> all;
    if (!entries(o->valueStart, &all))
        return fail(QStringLiteral("its page tree cannot be read"));
    const Entry *type = nullptr;
    const Entry *kids = nullptr;
    for (const Entry &e : all) {
        if (e.key == "Type")
            type = &e;
        else if (e.key == "Kids")
            kids = &e;
    }
    if (type && nameIs(*type, "Page")) {
        pages_.append(node);
        return true;
    }
    if (!type || !nameIs(*type, "Pages") || !kids)
        return fail(QStringLiteral("its page tree cannot be read"));
    // A page of the joined tree has only what it holds itself.
    for (const Entry &e : all) {
        // Such an entry on an inner node would be lost with the old tree and its pages would
        // change size, rotation or resources, so the part is refused.
        if (e.key == "Resources" || e.key == "MediaBox" || e.key == "CropBox" || e.key == "Rotate")
            return fail(QStringLiteral("its pages inherit from their tree"));
    }
    treeNodes_.insert(node);
    QList<Ref> children;
    // Only the references in the array matter; value collects them in order.
    if (value(kids->start, &children, 0) != kids->end)
        return fail(QStringLiteral("its page tree cannot be read"));
    for (const Ref &child : children) {
        if (!walk(child.number, depth + 1))
            return false;
    }
    return true;
}

// Works from the end of the file: startxref leads to the table, the table to the catalog, the
// catalog to the page tree. Other objects are not read here, save the length objects that streams
// need.
bool Part::read()
{
    if (!bytes_.startsWith("%PDF-"))
        return fail(QStringLiteral("it is not a PDF file"));
    // The last occurrence counts; the same word may also stand earlier, inside a stream's bytes.
    const qsizetype startxref = bytes_.lastIndexOf("startxref");
    if (startxref < 0)
        return fail(QStringLiteral("it has no cross-reference table"));
    const qsizetype at = skipWhite(startxref + 9);
    qint64 table = 0;
    if (!integerAt(at, tokenEnd(at), &table) || table >= size_)
        return fail(QStringLiteral("it has no cross-reference table"));
    if (!readTable(table))
        return false;
    // The table's order says nothing about the order in the file, so the lowest offset has to be
    // searched for. What lies before it is the header that the joined file takes over.
    firstObjectAt_ = size_;
    for (const qsizetype offset : std::as_const(offsets_))
        firstObjectAt_ = std::min(firstObjectAt_, offset);
    const Object *catalog = object(catalog_);
    if (!catalog)
        return false;
    Entry pages;
    // find must run first, as it fills pages, from which the second half sets treeRoot_.
    if (!find(catalog->valueStart, "Pages", &pages) || (treeRoot_ = refOnly(pages.start, pages.end)) <= 0)
        return fail(QStringLiteral("its catalog has no pages"));
    return walk(treeRoot_, 0);
}

// The joined file as it is written: into out, or through out into device (a megabyte at a time,
// so that a long print's file is never held whole; afterWrite runs after each).
class Writer {
public:
    Writer(qsizetype size, QIODevice *device, std::function<void()> afterWrite)
        : device_(device), afterWrite_(std::move(afterWrite))
    {
        // With a device, out is flushed between objects and so can pass a megabyte by part of an
        // object; the extra quarter leaves room for that. Without one, out ends up holding the
        // whole file.
        out.reserve(device ? kFlushAt + kFlushAt / 4 : size);
    }

    // Where the next byte goes in the file.
    qint64 position() const { return written_ + out.size(); }
    // What out holds written to the device once it holds a megabyte (or at the end).
    void flush(bool atEnd = false)
    {
        // Once failed is set nothing more is sent; joinWith looks at it after the last flush.
        // Without a device this does nothing and out keeps everything.
        if (!device_ || (!atEnd && out.size() < kFlushAt) || failed)
            return;
        // A short write counts as a failure too.
        if (device_->write(out) != out.size())
            failed = true;
        // Added before out is emptied, so that position() goes on giving offsets from the start of
        // the file.
        written_ += out.size();
        out.truncate(0);
        if (afterWrite_)
            afterWrite_();
    }
    // A write to the device failed.
    bool failed = false;

    void begin(int number)
    {
        // -1 marks a number that was given out but not yet written; joinWith looks for it before
        // writing the table.
        if (offsets.size() <= number)
            offsets.resize(number + 1, -1);
        // Taken before the heading is appended, because the table must point at the object's
        // number.
        offsets[number] = position();
        out += QByteArray::number(number);
        out += " 0 obj\n";
    }

    void ref(int number)
    {
        out += QByteArray::number(number);
        out += " 0 R";
    }

    // [from, to) of the part's bytes, its references (those in that span, in order) renumbered.
    void copy(const char *bytes, qsizetype from, qsizetype to, const QList<Ref> &refs, const QHash<int, int> &numbers)
    {
        // Needs refs in file order: `from` moves past each one replaced. With 3 mapped to 12,
        // "/Parent 3 0 R /Rotate 0" comes out as "/Parent 12 0 R /Rotate 0".
        for (const Ref &r : refs) {
            if (r.start < from || r.end > to)
                continue;
            out.append(bytes + from, r.start - from);
            // A number missing from the map would come out as 0, so the caller must have mapped
            // every reference first.
            ref(numbers.value(r.number));
            from = r.end;
        }
        out.append(bytes + from, to - from);
    }

    QByteArray out;
    // Indexed by the new object number; entry 0 stays unused.
    QList<qint64> offsets;

private:
    static constexpr qsizetype kFlushAt = qsizetype(1) << 20;
    QIODevice *device_ = nullptr;
    std::function<void()> afterWrite_;
    qint64 written_ = 0;
};

// The join, written by w; the error text, empty when it is whole.
QString joinWith(const QList<QByteArray> &parts, const QList<PdfJoin::Page> &order, QIODevice *device,
                 QByteArray *joined, const PdfJoin::LetGo &letGo, const QList<PdfJoin::PartFonts> &fonts);

} // namespace

namespace PdfJoin {

QByteArray join(const QList<QByteArray> &parts, const QList<Page> &order, QString *error, const QList<PartFonts> &fonts)
{
    QByteArray joined;
    const QString why = joinWith(parts, order, nullptr, &joined, {}, fonts);
    if (why.isEmpty())
        return joined;
    // error may be null, and is set only on failure; the result is then empty.
    if (error)
        *error = why;
    return {};
}

QString joinInto(QIODevice &device, const QList<QByteArray> &parts, const QList<Page> &order, const LetGo &letGo,
                 const QList<PartFonts> &fonts)
{
    // The table's offsets count from the first byte written here, so the device must stand at the
    // start of its file. On failure it may already hold the beginning of a file.
    return joinWith(parts, order, &device, nullptr, letGo, fonts);
}

} // namespace PdfJoin

namespace {

// Exactly one of device and joined is given. All parts, pages and fonts are checked before the
// first byte is written, but an object that cannot be read or is not held shows up only during the
// copying.
QString joinWith(const QList<QByteArray> &parts, const QList<PdfJoin::Page> &order, QIODevice *device,
                 QByteArray *joined, const PdfJoin::LetGo &letGo, const QList<PdfJoin::PartFonts> &fonts)
{
    using PdfJoin::Page;
    auto failed = [](const QString &why) { return why; };
    if (parts.isEmpty() || order.isEmpty())
        return failed(QStringLiteral("There are no pages to write."));
    std::vector<Part> read;
    read.reserve(size_t(parts.size()));
    for (const QByteArray &part : parts)
        read.emplace_back(part);
    // Each part is read on a thread of its own: a long print's parts hold megabytes of objects.
    std::vector<char> readWhole(read.size(), 0);
    // Each call touches just read[i] and its own element of readWhole, so the threads need no
    // lock. That is why readWhole holds char: the packed bits of a vector<bool> would share bytes
    // between threads. letGo can run on several threads at once and must allow for it.
    auto readPart = [&read, &readWhole, &letGo](size_t i) {
        if (letGo)
            read[i].setReadOn([&letGo, i] { letGo(int(i)); });
        readWhole[i] = read[i].read();
        if (readWhole[i])
            read[i].readObjects();
        if (letGo)
            letGo(int(i));
    };
    {
        std::vector<std::thread> readers;
        for (size_t i = 1; i < read.size(); ++i)
            readers.emplace_back(readPart, i);
        // The first part is read on the calling thread. All the others are joined before their
        // results are looked at below.
        readPart(0);
        for (std::thread &reader : readers)
            reader.join();
    }
    qsizetype size = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Of several unreadable parts the first in order is reported, numbered from 1.
        if (!readWhole[size_t(i)])
            return failed(QStringLiteral("Part %1 of the print cannot be read: %2.").arg(i + 1).arg(read[size_t(i)].error()));
        size += parts[i].size();
    }
    for (const Page &p : order) {
        // Checked here once, so the numbering below can index pages() freely.
        if (p.part < 0 || p.part >= parts.size() || p.index < 0 || p.index >= read[size_t(p.part)].pages().size())
            return failed(QStringLiteral("A page of the print is missing from its parts."));
    }
    // The fonts a part names but leaves out, each as the part and object that hold its face.
    struct Held {
        int part;
        int object;
    };
    // Two passes, as a holder may come after the part that borrows. Say part 0 holds a font as
    // object 9 and part 1 names the same one as object 14 without holding it: the first pass notes
    // {0, 9}, the second sets borrowed[1][14] to it. If several parts hold a font, the last one is
    // used.
    QHash<QByteArray, Held> holders;
    for (qsizetype i = 0; i < fonts.size() && i < parts.size(); ++i) {
        for (auto it = fonts[i].cbegin(); it != fonts[i].cend(); ++it) {
            if (read[size_t(i)].exists(it.key()))
                holders.insert(it.value(), {int(i), it.key()});
        }
    }
    std::vector<QHash<int, Held>> borrowed(read.size());
    for (qsizetype i = 0; i < fonts.size() && i < parts.size(); ++i) {
        for (auto it = fonts[i].cbegin(); it != fonts[i].cend(); ++it) {
            if (read[size_t(i)].exists(it.key()))
                continue;
            const auto holder = holders.constFind(it.value());
            // Fails even if none of the chosen pages uses that font.
            if (holder == holders.cend())
                return failed(QStringLiteral("Part %1 of the print names a font no part holds.").arg(i + 1));
            borrowed[size_t(i)].insert(it.key(), *holder);
        }
    }

    // New numbers: the first part's information and catalog, the one page tree, then each page as
    // often as it is named, then whatever those hold, as it is found.
    std::vector<QHash<int, int>> numbers(read.size());
    struct Pending {
        // object is the number within the part, number the one in the joined file.
        int part;
        int object;
        int number;
    };
    std::deque<Pending> pending;
    // Number 0 belongs to the table's free entry, so objects start at 1.
    int next = 1;
    Part &first = read.front();
    int info = 0;
    if (first.info() > 0 && first.exists(first.info())) {
        info = next++;
        numbers[0].insert(first.info(), info);
    }
    const int catalog = next++;
    numbers[0].insert(first.catalog(), catalog);
    const int tree = next++;
    QList<int> kids;
    kids.reserve(order.size());
    // With an information object, that is 1, the catalog 2, the tree 3, and the pages start at 4.
    // The order A, B, A gives the pages 4, 5 and 6; the map then keeps 6 for A, so references to A
    // from elsewhere lead to its last copy.
    for (const Page &p : order) {
        const int object = read[size_t(p.part)].pages()[p.index];
        const int number = next++;
        numbers[size_t(p.part)].insert(object, number);
        kids.append(number);
        pending.push_back({p.part, object, number});
    }
    // Pushed to the front in reverse: the catalog is written first, then the information, then the
    // pages.
    if (info)
        pending.push_front({0, first.info(), info});
    pending.push_front({0, first.catalog(), catalog});

    // The size is an estimate to save reallocations, not a limit. letGo gets -1 here, where the
    // reading threads pass their part's index.
    Writer w(size + 64 * order.size() + 4096, device, letGo ? std::function<void()>([&letGo] { letGo(-1); }) : nullptr);
    // Everything before the first part's lowest object: its version line and whatever follows
    // that.
    w.out.append(first.bytes().constData(), first.firstObjectAt());
    if (!w.out.endsWith('\n'))
        w.out += '\n';
    bool treeWritten = false;
    int copiedSinceLetGo = 0;
    while (!pending.empty()) {
        const Pending item = pending.front();
        pending.pop_front();
        Part &part = read[size_t(item.part)];
        // Normally found already parsed. An object that readObjects had to skip is tried again
        // here, and now its failure counts.
        const Object *o = part.object(item.object);
        if (!o)
            return failed(QStringLiteral("Part %1 of the print cannot be read: %2.").arg(item.part + 1).arg(part.error()));
        QHash<int, int> &map = numbers[size_t(item.part)];
        for (const Ref &r : o->refs) {
            if (map.contains(r.number))
                continue;
            // Tested before exists, because the old nodes exist as well: queued like other
            // objects, they would bring in the old tree with all its pages. Instead a page's
            // Parent and the catalog's Pages both lead to the new tree.
            if (part.inTree(r.number)) {
                map.insert(r.number, tree);
            } else if (part.exists(r.number)) {
                // Numbered as soon as it is seen, so an object named from many places is queued
                // once. A page not chosen but referred to comes along as an object, without
                // becoming one of the tree's kids.
                map.insert(r.number, next);
                pending.push_back({item.part, r.number, next++});
            } else if (const auto font = borrowed[size_t(item.part)].constFind(r.number);
                       font != borrowed[size_t(item.part)].cend()) {
                // The number is kept in the holder's map, so the holder's own pages and every
                // borrowing part share a single copy of the font.
                QHash<int, int> &held = numbers[size_t(font->part)];
                if (!held.contains(font->object)) {
                    held.insert(font->object, next);
                    pending.push_back({font->part, font->object, next++});
                }
                map.insert(r.number, held.value(font->object));
            } else {
                return failed(QStringLiteral("Part %1 of the print names an object it does not hold.").arg(item.part + 1));
            }
        }
        // A page named again is written again, its own references kept.
        const int object = item.number;
        w.begin(object);
        w.copy(part.bytes().constData(), o->valueStart, o->valueEnd, o->refs, map);
        // The stream's bytes go over unchanged, so its length stays right, be it a plain number or
        // a reference renumbered above.
        w.out.append(part.bytes().constData() + o->valueEnd, o->endobj - o->valueEnd);
        w.out += "endobj\n";
        w.flush();
        // The objects of a page lie apart in its part: a megabyte of them reads from more of
        // the parts than that.
        if (letGo && ++copiedSinceLetGo >= kReadOnEvery) {
            copiedSinceLetGo = 0;
            letGo(-1);
        }
        if (object == catalog && !treeWritten) {
            // The tree: the first part's, with every page as its kids.
            treeWritten = true;
            const Object *root = first.object(first.treeRoot());
            QList<Entry> entries;
            if (!root || !first.entries(root->valueStart, &entries))
                return failed(QStringLiteral("Part 1 of the print cannot be read: %1.").arg(first.error()));
            w.begin(tree);
            w.out += "<<\n/Type /Pages\n/Kids \n[\n";
            for (const int kid : std::as_const(kids)) {
                w.ref(kid);
                w.out += '\n';
            }
            w.out += "]\n/Count ";
            // The tree is flat, so the count of its kids is also the count of its pages.
            w.out += QByteArray::number(kids.size());
            w.out += '\n';
            for (const Entry &e : std::as_const(entries)) {
                if (e.key == "Type" || e.key == "Kids" || e.key == "Count" || e.key == "Parent")
                    continue;
                // Only plain values (the writer keeps its procedure sets here) come along.
                if (first.holdsRefs(e))
                    continue;
                w.out += '/';
                w.out += e.key;
                // A reference copied verbatim would keep its old number and name some other object
                // in the new file, hence the test above.
                w.out += ' ';
                w.out.append(first.bytes().constData() + e.start, e.end - e.start);
                w.out += '\n';
            }
            w.out += ">>\nendobj\n";
        }
    }

    // Taken before "xref" is appended, as startxref must give the place of that word.
    const qint64 table = w.position();
    const int count = next;
    // Covers numbers given out beyond the last object begun, so the check below can index all of
    // them.
    w.offsets.resize(count, -1);
    w.out += "xref\n0 ";
    w.out += QByteArray::number(count);
    w.out += "\n0000000000 65535 f \n";
    char line[32];
    for (int i = 1; i < count; ++i) {
        if (w.offsets[i] < 0)
            return failed(QStringLiteral("The joined print lost an object."));
        // Readers find a row by its number, so each must be 20 bytes, line end included: offset 17
        // becomes "0000000017 00000 n " and a newline.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(w.offsets[i]));
        w.out += line;
    }
    w.out += "trailer\n<<\n/Size ";
    w.out += QByteArray::number(count);
    w.out += " \n";
    if (info) {
        w.out += "/Info ";
        w.ref(info);
        w.out += '\n';
    }
    w.out += "/Root ";
    w.ref(catalog);
    w.out += "\n>>\nstartxref\n";
    w.out += QByteArray::number(table);
    w.out += " \n%%EOF\n";
    w.flush(true);
    // failed is set only by a write to the device, so device is not null here.
    if (w.failed)
        return device->errorString();
    if (joined)
        *joined = std::move(w.out);
    return {};
}

} // namespace

namespace PdfJoin {

int pageCount(const QByteArray &pdf)
{
    Part part(pdf);
    // -1 tells an unreadable file from a readable one whose tree holds no pages, which gives 0.
    return part.read() ? int(part.pages().size()) : -1;
}

} // namespace PdfJoin
