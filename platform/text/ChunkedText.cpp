#include "platform/text/ChunkedText.h"

#include <algorithm>

namespace {

constexpr int kPiece = 4096;

// Appends text to pieces in pieces of kPiece characters; a last piece up to twice that stays whole.
void split(QStringView text, std::vector<QString> &pieces)
{
    while (text.size() > 2 * kPiece) {
        pieces.push_back(text.left(kPiece).toString());
        text = text.mid(kPiece);
    }
    if (!text.isEmpty())
        pieces.push_back(text.toString());
}

} // namespace

void ChunkedText::assign(const QString &text)
{
    pieces_.clear();
    split(text, pieces_);
    recount(0);
    joined_ = text;
    joinedValid_ = true;
    readSinceChange_ = false;
}

int ChunkedText::pieceAt(int position) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return std::clamp(int(after - starts_.begin()) - 1, 0, int(pieces_.size()) - 1);
}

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
    // When the joined text was read since the last change and nobody else holds it, patching it
    // costs one move where joining it again would cost a copy; when nobody reads it, neither.
    if (joinedValid_ && readSinceChange_ && joined_.isDetached()) {
        joined_.replace(position, length, text.toString());
    } else {
        joined_ = QString();
        joinedValid_ = false;
    }
    readSinceChange_ = false;
    if (pieces_.empty()) {
        split(text, pieces_);
        recount(0);
        return;
    }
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
        const QStringView piece = QStringView(pieces_[size_t(i)]).mid(position - starts_[size_t(i)], length);
        out += piece;
        position += int(piece.size());
        length -= int(piece.size());
    }
}

bool ChunkedText::matches(int position, QStringView text) const
{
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
    copy.size_ = size_;
    copy.joinedValid_ = pieces_.empty();
    return copy;
}
