/*
 * Stores a text as QString pieces with a table of their start positions, so an edit rebuilds the
 * pieces it touches and a position is found by binary search. A text put in is viewed, not copied,
 * and texts_ keeps its buffer alive. A joined copy may exist beside the pieces and counts only
 * while joinedValid_ is set. An edit records its change first, while size_ is still the old
 * length, then alters the pieces and calls recount, which pieceAt depends on.
 */
#include "platform/text/ChunkedText.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

constexpr int kPiece = 4096;

// Appends text to pieces in pieces of kPiece characters; a last piece up to twice that stays whole.
void split(QStringView text, std::vector<QString> &pieces)
{
    // 10000 characters give pieces of 4096 and 5904: the rest is under 8192 and stays whole. No
    // empty piece is added.
    while (text.size() > 2 * kPiece) {
        pieces.push_back(text.left(kPiece).toString());
        text = text.mid(kPiece);
    }
    if (!text.isEmpty())
        pieces.push_back(text.toString());
}

// True when text owns its characters (not raw data whose lifetime is the caller's).
bool ownsItsCharacters(const QString &text)
{
    // isSharedWith compares allocated headers and is false where there is none, as with
    // fromRawData, so asking a string about itself tells the two cases apart.
    return text.isSharedWith(text);
}

} // namespace

void ChunkedText::appendPieces(const QString &text)
{
    if (!ownsItsCharacters(text)) {
        split(text, pieces_);
        return;
    }
    // Pieces of kPiece characters as split cuts them, each a view of text's characters, which
    // texts_ keeps unchanged: a piece is replaced, never written to.
    texts_.append(text);
    const QChar *at = text.constData();
    qsizetype left = text.size();
    while (left > 2 * kPiece) {
        pieces_.push_back(QString::fromRawData(at, kPiece));
        at += kPiece;
        left -= kPiece;
    }
    if (left > 0)
        pieces_.push_back(QString::fromRawData(at, left));
}

ChunkedText::ChunkedText(const ChunkedText &other)
    : pieces_(other.pieces_), starts_(other.starts_), texts_(other.texts_), size_(other.size_), joined_(other.joined_),
      joinedValid_(other.joinedValid_), readSinceChange_(other.readSinceChange_), serial_(other.serial_), revision_(other.revision_), changes_(other.changes_),
      snapshot_(true)
{
}

ChunkedText &ChunkedText::operator=(const ChunkedText &other)
{
    if (this != &other) {
        ChunkedText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::uint64_t ChunkedText::nextSerial()
{
    static std::atomic<std::uint64_t> last {0};
    return ++last;
}

void ChunkedText::recordChange(int position, int removed, int added)
{
    // Without a new serial, a text and its copy could both reach the same revision through
    // different changes, and a caller could not tell the two histories apart.
    if (snapshot_) {
        serial_ = nextSerial();
        revision_ = 0;
        changes_.clear();
        snapshot_ = false;
    }
    if (changes_.size() == kKeptChanges)
        changes_.erase(changes_.begin());
    changes_.push_back({position, removed, added});
    ++revision_;
}

bool ChunkedText::changesSince(std::uint64_t revision, std::vector<Change> &out) const
{
    // At revision 70 with 64 changes kept, revision 6 can still be answered and revision 5 cannot.
    // The first test also keeps the unsigned subtraction from wrapping. Serials are not compared
    // here, so the caller has to do that first.
    if (revision > revision_ || revision_ - revision > changes_.size())
        return false;
    out.insert(out.end(), changes_.end() - std::ptrdiff_t(revision_ - revision), changes_.end());
    return true;
}

void ChunkedText::assign(const QString &text)
{
    // size_ still holds the old length here, so the whole old text is recorded as removed; recount
    // overwrites it below.
    recordChange(0, size_, int(text.size()));
    pieces_.clear();
    texts_.clear();
    appendPieces(text);
    recount(0);
    // Raw data is not kept: its buffer is the caller's.
    const bool owned = ownsItsCharacters(text);
    joined_ = owned ? text : QString();
    joinedValid_ = owned || pieces_.empty();
    readSinceChange_ = false;
}

void ChunkedText::assign(const QList<QString> &parts)
{
    qsizetype total = 0;
    for (const QString &part : parts)
        total += part.size();
    recordChange(0, size_, int(total));
    pieces_.clear();
    texts_.clear();
    pieces_.reserve(size_t(total / kPiece + 1));
    // Short parts are copied together into pieces of kPiece characters; a part of a piece's size
    // or more goes in as it is, after the piece gathered before it.
    QString piece;
    for (const QString &part : parts) {
        // Parts of 3000, 3000 and 5000 characters become pieces of 4096, 1904 and 5000: the
        // gathered 1904 must go in before the long part to keep the order.
        if (part.size() >= kPiece) {
            if (!piece.isEmpty())
                pieces_.push_back(std::exchange(piece, QString()));
            appendPieces(part);
            continue;
        }
        QStringView rest(part);
        while (!rest.isEmpty()) {
            if (piece.isEmpty())
                piece.reserve(kPiece);
            const qsizetype taken = std::min(rest.size(), qsizetype(kPiece) - piece.size());
            piece += rest.left(taken);
            rest = rest.mid(taken);
            if (piece.size() == kPiece)
                pieces_.push_back(std::exchange(piece, QString()));
        }
    }
    if (!piece.isEmpty())
        pieces_.push_back(std::move(piece));
    recount(0);
    joined_ = QString();
    joinedValid_ = pieces_.empty();
    readSinceChange_ = false;
}

int ChunkedText::pieceAt(int position) const
{
    // With starts 0 and 4096, position 4096 passes both and the step back gives piece 1, so a
    // boundary belongs to the piece that starts there.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return std::clamp(int(after - starts_.begin()) - 1, 0, int(pieces_.size()) - 1);
}

// Entries of starts_ before fromPiece must still be right, since the sum resumes from the one just
// before it; size_ comes out as the total.
void ChunkedText::recount(int fromPiece)
{
    starts_.resize(pieces_.size());
    int at = fromPiece > 0 ? starts_[fromPiece - 1] + int(pieces_[fromPiece - 1].size()) : 0;
    for (size_t i = size_t(fromPiece); i < pieces_.size(); ++i) {
        starts_[i] = at;
        at += int(pieces_[i].size());
    }
    size_ = at;
}

void ChunkedText::replace(int position, int length, QStringView text)
{
    position = std::clamp(position, 0, size_);
    length = std::clamp(length, 0, size_ - position);
    if (length == 0 && text.isEmpty())
        return;
    recordChange(position, length, int(text.size()));
    // When the joined text was read since the last change and nobody else holds it, patching it
    // costs one move where joining it again would cost a copy; when nobody reads it, neither.
    if (joinedValid_ && readSinceChange_ && joined_.isDetached()) {
        joined_.replace(position, length, text.toString());
    } else {
        // An edit right after assign(text) with an owned text also comes here, because texts_ then
        // shares the buffer of joined_.
        joined_ = QString();
        joinedValid_ = false;
    }
    readSinceChange_ = false;
    if (pieces_.empty()) {
        split(text, pieces_);
        recount(0);
        return;
    }
    // With pieces of 4096 and 5904, replacing 200 characters at 4000 by 2 touches both: 4000 kept
    // from the head, 2 new and 5800 kept from the tail make 9802, which split cuts into 4096 and
    // 5706.
    const int first = pieceAt(position);
    const int last = pieceAt(position + length);
    const QString &head = pieces_[first];
    const QString &tail = pieces_[last];
    QString merged;
    merged.reserve(position - starts_[first] + text.size() + tail.size());
    merged += QStringView(head).left(position - starts_[first]);
    merged += text;
    merged += QStringView(tail).mid(position + length - starts_[last]);
    std::vector<QString> fresh;
    split(merged, fresh);
    // head and tail refer into pieces_ and dangle from here on; merged already holds what is kept
    // of them. fresh is empty when nothing is left of these pieces.
    pieces_.erase(pieces_.begin() + first, pieces_.begin() + last + 1);
    pieces_.insert(pieces_.begin() + first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    recount(first);
}

QString ChunkedText::mid(int position, int length) const
{
    position = std::clamp(position, 0, size_);
    length = std::clamp(length, 0, size_ - position);
    if (joinedValid_)
        return joined_.mid(position, length);
    QString out;
    out.reserve(length);
    appendTo(out, position, length);
    return out;
}

void ChunkedText::appendTo(QString &out, int position, int length) const
{
    position = std::clamp(position, 0, size_);
    length = std::clamp(length, 0, size_ - position);
    if (joinedValid_) {
        out += QStringView(joined_).mid(position, length);
        return;
    }
    for (int i = pieceAt(position); length > 0 && i < int(pieces_.size()); ++i) {
        // mid stops at the piece's end: 200 characters from 4000 come as 96 from a first piece of
        // 4096 and 104 from the next.
        const QStringView piece = QStringView(pieces_[size_t(i)]).mid(position - starts_[size_t(i)], length);
        out += piece;
        position += int(piece.size());
        length -= int(piece.size());
    }
}

bool ChunkedText::matches(int position, QStringView text) const
{
    // This bound is why the loop below needs no check on i: the pieces hold enough characters to
    // use up text.
    if (position < 0 || position + text.size() > size_)
        return false;
    for (int i = pieceAt(position); !text.isEmpty(); ++i) {
        const QStringView piece = QStringView(pieces_[size_t(i)]).mid(position - starts_[size_t(i)], text.size());
        if (piece != text.left(piece.size()))
            return false;
        position += int(piece.size());
        text = text.mid(piece.size());
    }
    return true;
}

QString ChunkedText::String() const
{
    readSinceChange_ = true;
    if (!joinedValid_) {
        joined_.reserve(size_);
        for (const QString &piece : pieces_)
            joined_ += piece;
        joinedValid_ = true;
    }
    return joined_;
}

void ChunkedText::releaseUnsharedJoined() const
{
    if (joinedValid_ && !pieces_.empty() && joined_.isDetached()) {
        joined_ = QString();
        joinedValid_ = false;
    }
}

ChunkedText ChunkedText::Pieces() const
{
    ChunkedText copy;
    copy.pieces_ = pieces_;
    copy.starts_ = starts_;
    copy.texts_ = texts_;
    copy.size_ = size_;
    copy.joinedValid_ = pieces_.empty();
    copy.serial_ = serial_;
    copy.revision_ = revision_;
    copy.changes_ = changes_;
    copy.snapshot_ = true;
    return copy;
}
