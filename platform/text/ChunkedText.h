#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// A long text kept in pieces of a few thousand characters, so that replacing a few characters costs
// the size of one piece, not of the whole text, and a caller who holds a copy of the whole text
// (String()) is never copied on the next edit. Positions count QString (UTF-16) units.
class ChunkedText {
public:
    ChunkedText() = default;
    // A copy is a snapshot: it shares the serial and the kept changes of the text it was taken
    // from until it is changed itself, when it starts a history of its own.
    ChunkedText(const ChunkedText &other);
    ChunkedText &operator=(const ChunkedText &other);
    ChunkedText(ChunkedText &&) = default;
    ChunkedText &operator=(ChunkedText &&) = default;

    int size() const { return size_; }
    // A text put in is not copied: its pieces refer to its characters (the text is shared, and
    // kept while a piece refers to it) until an edit replaces them.
    void assign(const QString &text);
    // The same for the text these parts make one after the other, which is never joined whole: a
    // long part is referred to, as above, and the short ones are copied together into pieces.
    void assign(const QList<QString> &parts);
    // Replaces length characters at position (both clamped to the text) by text.
    void replace(int position, int length, QStringView text);
    QString mid(int position, int length) const;
    // Appends what mid(position, length) gives to out.
    void appendTo(QString &out, int position, int length) const;
    // True when the characters at position are text.
    bool matches(int position, QStringView text) const;
    // The whole text, joined once after each change and shared by the callers until the next one
    // (while a caller reads it after every change, a change patches it in place instead).
    QString String() const;
    // Lets go of the joined text when no caller holds it (the next change would let it go): a
    // text put in whole keeps it joined, and a long one would hold its size twice.
    void releaseUnsharedJoined() const;
    // A copy that shares the pieces but not the joined text: it costs the number of pieces, and
    // leaves this text free to patch its joined text in place on the next change.
    ChunkedText Pieces() const;

    // What a caller that keeps something worked out from the text (counts, say) needs to bring it
    // up to date: the text's serial, unique in the process, its revision, counting its changes,
    // and the last changes themselves.
    struct Change {
        int position; // where the change starts, in the text as it stood before it
        int removed;
        int added;
    };
    std::uint64_t serial() const { return serial_; }
    std::uint64_t revision() const { return revision_; }
    // The changes made after that revision, oldest first, appended to out; false when more were
    // made since than the text keeps, or the revision is not one of this text's.
    bool changesSince(std::uint64_t revision, std::vector<Change> &out) const;

private:
    // The piece holding position (the last piece for the end of the text).
    int pieceAt(int position) const;
    void recount(int fromPiece);

    // Appends pieces of text to pieces_: referring to text's characters when text can be kept in
    // texts_ (it owns them), copied otherwise.
    void appendPieces(const QString &text);

    std::vector<QString> pieces_;
    std::vector<int> starts_; // starts_[i]: the position of pieces_[i]'s first character
    // The texts put in whose characters pieces refer to, unchanged while they are kept here.
    QList<QString> texts_;
    int size_ = 0;
    mutable QString joined_;
    mutable bool joinedValid_ = true;
    mutable bool readSinceChange_ = false;

    static std::uint64_t nextSerial();
    void recordChange(int position, int removed, int added);
    static constexpr size_t kKeptChanges = 64;
    std::uint64_t serial_ = nextSerial();
    std::uint64_t revision_ = 0;
    std::vector<Change> changes_; // the last changes, the newest made at revision_
    bool snapshot_ = false;
};
