#include "src/document/TextChanges.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <climits>

namespace {

// Characters that must agree after a difference for the two texts to be taken as back in step.
constexpr int kGram = 8;
// The sums of the characters skipped on both sides tried one by one before a table of the other
// text's grams is made: a replaced word is found at once.
constexpr int kNearSkips = 24;
constexpr int kFirstWindow = 64;
// Farther than this the texts are not looked for being back in step: what is left is one change.
constexpr int kLastWindow = 1 << 16;
// Characters that agree between two changes and are fewer than this go into one span with them:
// a span costs more than a few characters.
constexpr int kShortAgreement = 4;
// Spans closer than this to each other are played as one replacement.
constexpr int kClusterGap = 1024;

// The same run, and its text the very one (shared), so the run was not touched.
bool sharedRun(const StyleRun &a, const StyleRun &b)
{
    return a.Text.constData() == b.Text.constData() && a.Text.size() == b.Text.size() && a.sameStyle(b);
}

size_t styleHash(const StyleRun &run)
{
    return qHashMulti(0, run.Font, run.Size, run.Bold, run.Italic, run.Underline, run.Outline, run.Shadow,
                      run.Condense, run.Extend, run.TextColor, run.Style);
}

// Characters at the same places of both texts: a at a, b at b, length long.
struct Agreement {
    int a = 0, b = 0, length = 0;
};

// Where two texts that differ at a[0] and b[0] get back in step: the fewest characters skipped,
// p of a and q of b, after which kGram characters agree, within aSize and bSize. False when
// they do not within what is left.
bool backInStep(const QChar *a, int aSize, const QChar *b, int bSize, int &p, int &q)
{
    const int aRoom = aSize - kGram; // the largest p
    const int bRoom = bSize - kGram;
    if (aRoom < 0 || bRoom < 0)
        return false;
    auto agree = [&](int x, int y) { return a[x] == b[y] && std::equal(a + x + 1, a + x + kGram, b + y + 1); };
    for (int d = 1; d <= kNearSkips; ++d) {
        for (int x = std::max(0, d - bRoom); x <= std::min(d, aRoom); ++x) {
            if (agree(x, d - x)) {
                p = x;
                q = d - x;
                return true;
            }
        }
    }
    // Farther: the grams of b in a window, the window grown until it holds what is left.
    for (qint64 window = kFirstWindow;; window *= 4) {
        const int aLimit = int(std::min<qint64>(window, aRoom));
        const int bLimit = int(std::min<qint64>(window, bRoom));
        QHash<QStringView, int> grams;
        grams.reserve(bLimit + 1);
        for (int y = bLimit; y >= 0; --y) // the nearest place of a gram is the one kept
            grams.insert(QStringView(b + y, kGram), y);
        int best = INT_MAX;
        for (int x = 0; x <= aLimit && x < best; ++x) {
            const auto found = grams.constFind(QStringView(a + x, kGram));
            if (found != grams.constEnd() && x + *found > 0 && x + *found < best) {
                best = x + *found;
                p = x;
                q = *found;
            }
        }
        if (best != INT_MAX)
            return true;
        if ((aLimit == aRoom && bLimit == bRoom) || window >= kLastWindow)
            return false;
    }
}

// The characters two stretches share in order, as agreements at places of the whole texts.
void agreeingCharacters(QStringView a, int aStart, QStringView b, int bStart, std::vector<Agreement> &out)
{
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    int aSize = int(a.size());
    int bSize = int(b.size());
    // What the two share at their starts, then at their ends in what is left.
    const int head = int(std::mismatch(pa, pa + std::min(aSize, bSize), pb).first - pa);
    int tail = 0;
    while (tail < aSize - head && tail < bSize - head && pa[aSize - 1 - tail] == pb[bSize - 1 - tail])
        ++tail;
    aSize -= tail;
    bSize -= tail;
    int i = 0;
    int j = 0;
    for (;;) {
        const int limit = std::min(aSize - i, bSize - j);
        const int same = int(std::mismatch(pa + i, pa + i + limit, pb + j).first - (pa + i));
        if (same > 0)
            out.push_back({aStart + i, bStart + j, same});
        i += same;
        j += same;
        int p = 0;
        int q = 0;
        if (i == aSize || j == bSize || !backInStep(pa + i, aSize - i, pb + j, bSize - j, p, q))
            break;
        i += p;
        j += q;
    }
    if (tail > 0)
        out.push_back({aStart + aSize, bStart + bSize, tail});
}

// Of characters that agree, the pieces in the same style on both sides.
void sameStyled(const StyledText &a, const StyledText &b, const Agreement &same, std::vector<Agreement> &out)
{
    int done = 0;
    while (done < same.length) {
        const int ia = a.StyleRunIndexAt(same.a + done);
        const int ib = b.StyleRunIndexAt(same.b + done);
        const int n = std::min({a.StyleRunRange(ia).EndPos() - (same.a + done),
                                b.StyleRunRange(ib).EndPos() - (same.b + done), same.length - done});
        if (n <= 0)
            break; // cannot be: the runs hold the characters
        if (a.StyleRun(ia).sameStyle(b.StyleRun(ib))) {
            if (!out.empty() && out.back().a + out.back().length == same.a + done
                && out.back().b + out.back().length == same.b + done)
                out.back().length += n;
            else
                out.push_back({same.a + done, same.b + done, n});
        }
        done += n;
    }
}

// The characters of text from start to end: within one run those of the run, else held.
QStringView charactersOf(const StyledText &text, int start, int end, QString &held)
{
    if (start >= end)
        return {};
    const int run = text.StyleRunIndexAt(start);
    const StyledText::Range range = text.StyleRunRange(run);
    if (end <= range.EndPos())
        return QStringView(text.StyleRun(run).Text).mid(start - range.StartPos, end - start);
    held = text.Between(start, end).Text();
    return held;
}

// The spans that turn a[aStart, aEnd) into b[bStart, bEnd): what differs between the
// characters, and the styles, that agree.
void addStretch(TextChanges &out, const StyledText &a, int aStart, int aEnd, const StyledText &b, int bStart, int bEnd)
{
    if (aStart == aEnd && bStart == bEnd)
        return;
    std::vector<Agreement> chars;
    QString aHeld, bHeld;
    agreeingCharacters(charactersOf(a, aStart, aEnd, aHeld), aStart, charactersOf(b, bStart, bEnd, bHeld), bStart,
                       chars);
    std::vector<Agreement> kept;
    for (const Agreement &same : chars)
        sameStyled(a, b, same, kept);
    int ia = aStart;
    int ib = bStart;
    for (const Agreement &same : kept) {
        const bool between = (same.a > ia || same.b > ib) && (same.a + same.length < aEnd || same.b + same.length < bEnd);
        if (same.length < kShortAgreement && between)
            continue; // goes with the changes around it
        if (same.a > ia || same.b > ib)
            out.append(a, ia, same.a - ia, b, ib, same.b - ib);
        ia = same.a + same.length;
        ib = same.b + same.length;
    }
    if (ia < aEnd || ib < bEnd)
        out.append(a, ia, aEnd - ia, b, ib, bEnd - ib);
}

} // namespace

// Pieces side by side in one style make one run.
struct TextChanges::Piece {
    const StyleRun *style = nullptr;
    QStringView chars;
};

namespace {

using Piece = TextChanges::Piece;

void addPiece(std::vector<Piece> &pieces, const StyleRun &style, QStringView chars)
{
    if (!chars.isEmpty())
        pieces.push_back({&style, chars});
}

// Appends the pieces of text from `from` to `to`, the runs at the ends cut to them.
void addPiecesBetween(std::vector<Piece> &pieces, const StyledText &text, int from, int to)
{
    if (from >= to)
        return;
    int i = std::max(0, text.StyleRunIndexAt(from));
    int start = text.StyleRunRange(i).StartPos;
    for (; i < text.StyleRunCount() && start < to; ++i) {
        const StyleRun &run = text.StyleRun(i);
        const int end = start + int(run.Text.size());
        const int cut = std::max(from, start);
        addPiece(pieces, run, QStringView(run.Text).mid(cut - start, std::min(to, end) - cut));
        start = end;
    }
}

// The runs of the pieces, each made once at its full length; a run's whole text is shared.
std::vector<StyleRun> runsOf(const std::vector<Piece> &pieces)
{
    std::vector<StyleRun> runs;
    for (size_t i = 0; i < pieces.size();) {
        const StyleRun &style = *pieces[i].style;
        size_t j = i;
        qsizetype length = 0;
        while (j < pieces.size() && (pieces[j].style == &style || pieces[j].style->sameStyle(style)))
            length += pieces[j++].chars.size();
        StyleRun run = style;
        if (j == i + 1 && pieces[i].chars.data() == style.Text.constData() && length == style.Text.size()) {
            // The run whole, its text shared.
        } else {
            QString text;
            text.reserve(length);
            for (size_t k = i; k < j; ++k)
                text.append(pieces[k].chars);
            run.Text = std::move(text);
        }
        runs.push_back(std::move(run));
        i = j;
    }
    return runs;
}

} // namespace

// --- TextChanges

qint64 TextChanges::bytes() const
{
    qint64 bytes = 128 + qint64(spans_.capacity() * sizeof(Entry)) + qint64(parts_.capacity() * sizeof(Part))
        + (qint64(removed_.capacity()) + qint64(inserted_.capacity())) * 2;
    for (const StyleRun &style : styles_)
        bytes += qint64(sizeof(StyleRun)) + 32 + (style.Font.size() + style.Style.size()) * 2;
    return bytes;
}

int TextChanges::styleIndex(const StyleRun &run)
{
    if (&run == lastRun_)
        return lastStyle_;
    const size_t hash = styleHash(run);
    int index = lookup_.value(hash, -1);
    if (index < 0 || !styles_[size_t(index)].sameStyle(run)) {
        // New, or another style of the same hash: the list holds few styles.
        index = -1;
        for (size_t i = 0; i < styles_.size() && index < 0; ++i) {
            if (styles_[i].sameStyle(run))
                index = int(i);
        }
        if (index < 0) {
            StyleRun style = run;
            style.Text = QString();
            styles_.push_back(std::move(style));
            index = int(styles_.size()) - 1;
            lookup_.insert(hash, index);
        }
    }
    lastRun_ = &run;
    lastStyle_ = index;
    return index;
}

void TextChanges::appendSide(const StyledText &text, int position, int length, QString &chars, int &runs)
{
    int done = 0;
    for (int i = std::max(0, text.StyleRunIndexAt(position)); done < length && i < text.StyleRunCount(); ++i) {
        const StyleRun &run = text.StyleRun(i);
        const int from = position + done - text.StyleRunRange(i).StartPos;
        const int n = std::min(int(run.Text.size()) - from, length - done);
        if (n <= 0)
            continue;
        chars.append(run.Text.constData() + from, n);
        const int style = styleIndex(run);
        if (runs > 0 && parts_.back().style == style)
            parts_.back().length += n;
        else {
            parts_.push_back({style, n});
            ++runs;
        }
        done += n;
    }
}

void TextChanges::append(const StyledText &before, int position, int removed, const StyledText &after, int at,
                         int inserted)
{
    Entry entry{position, removed, inserted, 0, 0};
    appendSide(before, position, removed, removed_, entry.removedRuns);
    appendSide(after, at, inserted, inserted_, entry.insertedRuns);
    spans_.push_back(entry);
}

void TextChanges::squeeze()
{
    spans_.shrink_to_fit();
    parts_.shrink_to_fit();
    styles_.shrink_to_fit();
    removed_.squeeze();
    inserted_.squeeze();
    lookup_ = QHash<size_t, int>();
    lastRun_ = nullptr;
    lastStyle_ = -1;
}

std::vector<TextChanges::Located> TextChanges::locate() const
{
    std::vector<Located> at(spans_.size());
    Located next;
    for (size_t k = 0; k < spans_.size(); ++k) {
        at[k] = next;
        next.removedAt += spans_[k].removed;
        next.insertedAt += spans_[k].inserted;
        next.partsAt += spans_[k].removedRuns + spans_[k].insertedRuns;
    }
    return at;
}

void TextChanges::appendPieces(std::vector<Piece> &out, const QString &chars, int charsAt, int partsAt,
                               int parts) const
{
    for (int k = 0; k < parts; ++k) {
        const Part &part = parts_[size_t(partsAt + k)];
        addPiece(out, styles_[size_t(part.style)], QStringView(chars).mid(charsAt, part.length));
        charsAt += part.length;
    }
}

void TextChanges::play(const StyledText &current, bool forward,
                       const std::function<void(int position, int length, std::vector<StyleRun> with)> &put) const
{
    if (spans_.empty())
        return;
    const std::vector<Located> at = locate();
    // Each span's place and length in current.
    std::vector<std::pair<int, int>> places(spans_.size());
    int shift = 0;
    for (size_t k = 0; k < spans_.size(); ++k) {
        const Entry &e = spans_[k];
        places[k] = forward ? std::pair{e.position, e.removed} : std::pair{e.position + shift, e.inserted};
        shift += e.inserted - e.removed;
    }
    size_t end = spans_.size();
    while (end > 0) {
        // The spans [begin, end) close to each other.
        size_t begin = end - 1;
        while (begin > 0 && places[begin].first - (places[begin - 1].first + places[begin - 1].second) <= kClusterGap)
            --begin;
        const int start = places[begin].first;
        std::vector<Piece> pieces;
        int from = start;
        for (size_t k = begin; k < end; ++k) {
            const Entry &e = spans_[k];
            addPiecesBetween(pieces, current, from, places[k].first);
            if (forward)
                appendPieces(pieces, inserted_, at[k].insertedAt, at[k].partsAt + e.removedRuns, e.insertedRuns);
            else
                appendPieces(pieces, removed_, at[k].removedAt, at[k].partsAt, e.removedRuns);
            from = places[k].first + places[k].second;
        }
        put(start, from - start, runsOf(pieces));
        end = begin;
    }
}

std::pair<int, int> TextChanges::changedRange(bool forward) const
{
    if (spans_.empty())
        return {-1, -1};
    const Entry &last = spans_.back();
    if (!forward)
        return {spans_.front().position, last.position + last.removed};
    int shift = 0;
    for (size_t k = 0; k + 1 < spans_.size(); ++k)
        shift += spans_[k].inserted - spans_[k].removed;
    return {spans_.front().position, last.position + shift + last.inserted};
}

// --- TextDiff

namespace TextDiff {

TextChanges diff(const StyledText &before, const StyledText &after)
{
    TextChanges out;
    const int na = before.StyleRunCount();
    const int nb = after.StyleRunCount();
    // Runs untouched on both sides are shared; only the stretches between them are compared.
    const int head = before.sharedRunsAtStart(after);
    const int tail = std::min(before.sharedRunsAtEnd(after), std::min(na, nb) - head);
    const int aEndRun = na - tail;
    const int bEndRun = nb - tail;
    auto startOf = [](const StyledText &t, int run) {
        return run < t.StyleRunCount() ? t.StyleRunRange(run).StartPos : t.Length();
    };
    // Within, runs still shared (a replacement here and there) cut the stretch in parts.
    QHash<const QChar *, int> shared;
    for (int i = head; i < aEndRun; ++i) {
        const StyleRun &run = before.StyleRun(i);
        if (!run.Text.isEmpty())
            shared.insert(run.Text.constData(), i);
    }
    int ia = head;
    int ib = head;
    for (int j = head; j < bEndRun; ++j) {
        const StyleRun &run = after.StyleRun(j);
        const auto found = shared.constFind(run.Text.constData());
        if (found == shared.constEnd() || *found < ia || !sharedRun(before.StyleRun(*found), run))
            continue;
        addStretch(out, before, startOf(before, ia), startOf(before, *found), after, startOf(after, ib),
                   startOf(after, j));
        ia = *found + 1;
        ib = j + 1;
    }
    addStretch(out, before, startOf(before, ia), startOf(before, aEndRun), after, startOf(after, ib),
               startOf(after, bEndRun));
    out.squeeze();
    return out;
}

void replace(StyledText &text, int position, int length, const StyledText &with)
{
    std::vector<StyleRun> put;
    for (int i = 0; i < with.StyleRunCount(); ++i)
        put.push_back(with.StyleRun(i));
    replace(text, position, length, std::move(put));
}

void replace(StyledText &text, int position, int length, std::vector<StyleRun> with)
{
    const int size = text.Length();
    position = std::clamp(position, 0, size);
    length = std::clamp(length, 0, size - position);
    std::erase_if(with, [](const StyleRun &run) { return run.Text.isEmpty(); });
    if (text.StyleRunCount() == 0) {
        text = StyledText(std::move(with));
        return;
    }
    int first = text.StyleRunIndexAt(position);
    const int last = length > 0 ? text.StyleRunIndexAt(position + length - 1) : first;
    const StyledText::Range firstRange = text.StyleRunRange(first);
    const StyledText::Range lastRange = text.StyleRunRange(last);
    const StyleRun &firstRun = text.StyleRun(first);
    const StyleRun &lastRun = text.StyleRun(last);
    QStringView head = QStringView(firstRun.Text).left(position - firstRange.StartPos);
    const QStringView tail = QStringView(lastRun.Text).mid(position + length - lastRange.StartPos);
    // What comes in right after the end of a run of its style joins it.
    if (head.isEmpty() && first > 0 && !with.empty() && text.StyleRun(first - 1).sameStyle(with.front())) {
        --first;
        head = text.StyleRun(first).Text;
    }
    std::vector<Piece> pieces;
    pieces.reserve(with.size() + 2);
    addPiece(pieces, text.StyleRun(first), head);
    for (const StyleRun &run : with)
        addPiece(pieces, run, run.Text);
    addPiece(pieces, lastRun, tail);
    std::vector<StyleRun> runs = runsOf(pieces);
    text.replaceRuns(first, last + 1, std::move(runs));
}

void redo(StyledText &text, const TextChanges &changes)
{
    const StyledText current = text;
    changes.play(current, true, [&](int position, int length, std::vector<StyleRun> with) {
        replace(text, position, length, std::move(with));
    });
}

void undo(StyledText &text, const TextChanges &changes)
{
    const StyledText current = text;
    changes.play(current, false, [&](int position, int length, std::vector<StyleRun> with) {
        replace(text, position, length, std::move(with));
    });
}

} // namespace TextDiff
