/*
 * Keeps a styled text as runs grouped in blocks that several texts may share. firstRun_ and
 * blockStart_ give each block's first run and first character, so a run index or an offset is
 * found by binary search over the blocks and, for an offset, within one. A write gets its block
 * through own, which copies it if it is shared. After a change in runs or text lengths, the
 * block's recount must come before recountBlocks, which adds up the block lengths. Attribute
 * setters go through changeRange, which cuts runs at the range's ends and then changes whole runs.
 */
#include "platform/text/StyledText.h"

#include "platform/core/RuntimeException.h"

#include <algorithm>

namespace {

// Runs per block as a text is put together; a block that grows past twice this is split.
constexpr size_t kBlockRuns = 256;

} // namespace

// Resumes from the run before from, whose start must still be right. Runs of 3, 0 and 4 characters
// get starts 0, 3 and 3 and a length of 7. from may equal the number of runs, when only length is
// worked out anew.
void StyledText::Block::recount(size_t from)
{
    starts.resize(runs.size());
    int at = from > 0 ? starts[from - 1] + int(runs[from - 1].Text.size()) : 0;
    for (size_t i = from; i < runs.size(); ++i) {
        starts[i] = at;
        at += int(runs[i].Text.size());
    }
    length = at;
}

StyledText::StyledText(std::vector<::StyleRun> runs)
{
    takeRuns(std::move(runs));
}

// 600 runs make blocks of 256, 256 and 88. No runs make no block at all; locate relies on there
// being no empty blocks.
void StyledText::takeRuns(std::vector<::StyleRun> runs)
{
    blocks_.clear();
    for (size_t at = 0; at < runs.size(); at += kBlockRuns) {
        auto block = std::make_shared<Block>();
        const size_t end = std::min(runs.size(), at + kBlockRuns);
        block->runs.assign(std::make_move_iterator(runs.begin() + std::ptrdiff_t(at)),
                           std::make_move_iterator(runs.begin() + std::ptrdiff_t(end)));
        block->recount(0);
        blocks_.push_back(std::move(block));
    }
    recountBlocks(0);
}

void StyledText::recountBlocks(size_t from)
{
    firstRun_.resize(blocks_.size());
    blockStart_.resize(blocks_.size());
    int run = from > 0 ? firstRun_[from - 1] + int(blocks_[from - 1]->runs.size()) : 0;
    int at = from > 0 ? blockStart_[from - 1] + blocks_[from - 1]->length : 0;
    for (size_t b = from; b < blocks_.size(); ++b) {
        firstRun_[b] = run;
        blockStart_[b] = at;
        run += int(blocks_[b]->runs.size());
        at += blocks_[b]->length;
    }
    count_ = run;
    length_ = at;
}

// With blocks starting at runs 0, 256 and 512, index 300 is run 44 of block 1. The index must be
// that of an existing run: in an empty text the step back would wrap.
std::pair<size_t, size_t> StyledText::locate(int index) const
{
    const auto after = std::upper_bound(firstRun_.begin(), firstRun_.end(), index);
    const size_t block = size_t(after - firstRun_.begin()) - 1;
    return {block, size_t(index - firstRun_[block])};
}

// Has to be called before any write to a block, or the other texts holding it would change too.
// The reference is to the block itself, not to its slot in blocks_, so it outlives a reordering of
// the vector but not the block's removal.
StyledText::Block &StyledText::own(size_t block)
{
    if (blocks_[block].use_count() > 1)
        blocks_[block] = std::make_shared<Block>(*blocks_[block]);
    return *blocks_[block];
}

QString StyledText::Text(qsizetype roomAfter) const
{
    QString text;
    text.reserve(length_ + std::max<qsizetype>(0, roomAfter));
    for (const auto &block : blocks_) {
        for (const ::StyleRun &run : block->runs)
            text += run.Text;
    }
    return text;
}

// Leaves a single run in the style of the first one. An empty text keeps that run, with no
// characters, so the style survives; a text without runs stays without.
void StyledText::setText(const QString &text)
{
    if (count_ == 0 && text.isEmpty())
        return;
    ::StyleRun run = count_ == 0 ? ::StyleRun() : blocks_.front()->runs.front();
    run.Text = text;
    std::vector<::StyleRun> one;
    one.push_back(std::move(run));
    takeRuns(std::move(one));
}

const ::StyleRun &StyledText::StyleRun(int index) const
{
    if (index < 0 || index >= StyleRunCount())
        throw OutOfBoundsException(QStringLiteral("Style run %1 does not exist").arg(index));
    const auto [block, i] = locate(index);
    return blocks_[block]->runs[i];
}

StyledText::Range StyledText::StyleRunRange(int index) const
{
    // Throws for an index out of range, so locate below gets only a valid one.
    const ::StyleRun &run = StyleRun(index);
    const auto [block, i] = locate(index);
    return Range{blockStart_[block] + blocks_[block]->starts[i], static_cast<int>(run.Text.size())};
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    // Filling only the last block keeps an append cheap: the earlier blocks are neither copied nor
    // recounted, and the tables are extended by hand with the totals from before the run.
    if (blocks_.empty() || blocks_.back()->runs.size() >= kBlockRuns) {
        blocks_.push_back(std::make_shared<Block>());
        firstRun_.push_back(count_);
        blockStart_.push_back(length_);
    }
    Block &block = own(blocks_.size() - 1);
    block.runs.push_back(run);
    block.starts.push_back(block.length);
    block.length += static_cast<int>(run.Text.size());
    ++count_;
    length_ += static_cast<int>(run.Text.size());
}

StyledText StyledText::Between(int start, int end) const
{
    start = std::clamp(start, 0, length_);
    // end is clamped to start at the least, so a reversed range gives an empty text.
    end = std::clamp(end, start, length_);
    if (start == end || count_ == 0)
        return StyledText();
    if (start == 0 && end == length_)
        return *this;
    std::vector<::StyleRun> runs;
    for (int i = std::max(0, StyleRunIndexAt(start)); i < count_; ++i) {
        const Range range = StyleRunRange(i);
        if (range.StartPos >= end)
            break;
        const ::StyleRun &run = StyleRun(i);
        // A run wholly inside is taken as it is, its Text sharing the original's buffer, which is
        // what untouched later looks for.
        if (range.StartPos >= start && range.EndPos() <= end) {
            runs.push_back(run);
            continue;
        }
        ::StyleRun part = run;
        const int from = std::max(start, range.StartPos);
        // For a run over 10 to 20 and a range of 14 to 18, this takes 4 characters from its
        // position 4.
        part.Text = run.Text.mid(from - range.StartPos, std::min(end, range.EndPos()) - from);
        runs.push_back(std::move(part));
    }
    return StyledText(std::move(runs));
}

int StyledText::StyleRunIndexAt(int offset) const
{
    if (count_ == 0 || offset < 0 || offset > length_)
        return -1;
    if (offset == length_)
        return StyleRunCount() - 1;
    // The last run starting at or before offset: an empty run shares its start with the run after
    // it, so this is the non-empty run that holds the character.
    const auto afterBlock = std::upper_bound(blockStart_.begin(), blockStart_.end(), offset);
    const size_t b = size_t(afterBlock - blockStart_.begin()) - 1;
    const std::vector<int> &starts = blocks_[b]->starts;
    // Starts 0, 3 and 3 with offset 3 give run 2, past the empty run 1; offset 2 gives run 0.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset - blockStart_[b]);
    return firstRun_[b] + static_cast<int>(after - starts.begin()) - 1;
}

::StyleRun StyledText::StyleAt(int offset) const
{
    int index = StyleRunIndexAt(offset);
    if (index < 0)
        return ::StyleRun();
    ::StyleRun style = StyleRun(index);
    style.Text.clear();
    return style;
}

// Makes a run start at offset, so that later steps can work on whole runs. A run of 10 characters
// at 20 split at 24 becomes runs of 4 and 6 in the same style. Both ends of the text and existing
// run starts need no cut.
void StyledText::splitAt(int offset)
{
    if (offset <= 0 || offset >= length_)
        return;
    const int index = StyleRunIndexAt(offset);
    const Range range = StyleRunRange(index);
    const int inside = offset - range.StartPos;
    if (inside == 0)
        return;
    ::StyleRun head = StyleRun(index);
    ::StyleRun tail = head;
    tail.Text = head.Text.mid(inside);
    head.Text.truncate(inside);
    std::vector<::StyleRun> two;
    two.push_back(std::move(head));
    two.push_back(std::move(tail));
    replaceRuns(index, index + 1, std::move(two));
}

// Puts runs in place of those from index from up to but not including to; equal indexes insert.
// Only the blocks that hold replaced runs are rebuilt, and later blocks just have their table
// entries moved.
void StyledText::replaceRuns(int from, int to, std::vector<::StyleRun> runs)
{
    from = std::clamp(from, 0, count_);
    to = std::clamp(to, from, count_);
    if (from == to && runs.empty())
        return;
    // locate needs at least one run, so an empty text is built afresh.
    if (count_ == 0) {
        takeRuns(std::move(runs));
        return;
    }
    // The blocks holding the runs replaced (the one before the end, for an insertion there).
    const size_t first = locate(std::min(from, count_ - 1)).first;
    // to is exclusive: with blocks of 256 runs, to = 512 ends in block 1, and looking up 512
    // itself would bring in a block that is not touched.
    const size_t last = to > from ? locate(to - 1).first : first;
    if (first == last) {
        Block &block = own(first);
        const size_t at = size_t(from - firstRun_[first]);
        const size_t end = size_t(to - firstRun_[first]);
        block.runs.erase(block.runs.begin() + std::ptrdiff_t(at), block.runs.begin() + std::ptrdiff_t(end));
        block.runs.insert(block.runs.begin() + std::ptrdiff_t(at), std::make_move_iterator(runs.begin()),
                          std::make_move_iterator(runs.end()));
        if (block.runs.size() <= 2 * kBlockRuns && !block.runs.empty()) {
            // The starts before at have not moved, so counting can resume there.
            block.recount(at);
            recountBlocks(first);
            return;
        }
    } else {
        // Spanning blocks: the first takes the runs before `from`, the new ones and those after `to`.
        Block &head = own(first);
        // Only read, so it is not passed through own. It may be shared with another text, which is
        // why its runs are copied below while those of head are moved.
        const Block &tailBlock = *blocks_[last];
        std::vector<::StyleRun> joined(std::make_move_iterator(head.runs.begin()),
                                       std::make_move_iterator(head.runs.begin() + std::ptrdiff_t(from - firstRun_[first])));
        joined.insert(joined.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
        joined.insert(joined.end(), tailBlock.runs.begin() + std::ptrdiff_t(to - firstRun_[last]), tailBlock.runs.end());
        head.runs = std::move(joined);
        // Takes away the blocks from after first up to last, and with them this text's hold on
        // tailBlock, which must not be used after this.
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(first) + 1, blocks_.begin() + std::ptrdiff_t(last) + 1);
        if (head.runs.size() <= 2 * kBlockRuns && !head.runs.empty()) {
            head.recount(0);
            recountBlocks(first);
            return;
        }
    }
    // A block grown large is cut again; an emptied one goes.
    std::vector<::StyleRun> loose = std::move(own(first).runs);
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(first));
    std::vector<std::shared_ptr<Block>> fresh;
    // With no runs left the loop adds nothing and the block simply disappears, which keeps empty
    // blocks out of the tables.
    for (size_t at = 0; at < loose.size(); at += kBlockRuns) {
        auto block = std::make_shared<Block>();
        const size_t end = std::min(loose.size(), at + kBlockRuns);
        block->runs.assign(std::make_move_iterator(loose.begin() + std::ptrdiff_t(at)),
                           std::make_move_iterator(loose.begin() + std::ptrdiff_t(end)));
        block->recount(0);
        fresh.push_back(std::move(block));
    }
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(first), fresh.begin(), fresh.end());
    recountBlocks(0);
}

// Edits the characters of one run without changing its style or the number of runs; a run emptied
// this way stays as an empty run. A wrong index is ignored here, whereas StyleRun throws.
void StyledText::replaceInRun(int index, int offset, int length, const QString &text)
{
    if (index < 0 || index >= count_)
        return;
    const auto [b, i] = locate(index);
    Block &block = own(b);
    QString &runText = block.runs[i].Text;
    offset = std::clamp(offset, 0, int(runText.size()));
    length = std::clamp(length, 0, int(runText.size()) - offset);
    runText.replace(offset, length, text);
    block.recount(i + 1 < block.runs.size() ? i + 1 : i);
    recountBlocks(b);
}

bool operator==(const StyledText &a, const StyledText &b)
{
    if (a.count_ != b.count_ || a.length_ != b.length_)
        return false;
    // Compares pointers, so texts that share all their blocks are equal without a look at the
    // runs.
    if (a.blocks_ == b.blocks_)
        return true;
    // Goes by run index, so different block boundaries do not matter, but different cuts of the
    // same characters into runs do.
    for (int i = 0; i < a.count_; ++i) {
        if (!(a.StyleRun(i) == b.StyleRun(i)))
            return false;
    }
    return true;
}

namespace {

// Compares the address of the characters instead of the characters, so the cost does not grow with
// the text. Equal characters in separate buffers count as touched, so the two counts below may
// come out low but never claim a run that differs.
bool untouched(const StyleRun &a, const StyleRun &b)
{
    return a.Text.constData() == b.Text.constData() && a.Text.size() == b.Text.size() && a.sameStyle(b);
}

} // namespace

int StyledText::sharedRunsAtStart(const StyledText &other) const
{
    int runs = 0;
    size_t b = 0;
    // Blocks held by both texts are counted whole; the run-by-run comparison starts at the first
    // pair that differs.
    while (b < blocks_.size() && b < other.blocks_.size() && blocks_[b] == other.blocks_[b])
        runs += int(blocks_[b++]->runs.size());
    const int limit = std::min(count_, other.count_);
    while (runs < limit && untouched(StyleRun(runs), other.StyleRun(runs)))
        ++runs;
    return runs;
}

// Counts back from both ends, so the indexes differ when the texts have different numbers of runs.
// The result can overlap that of sharedRunsAtStart: for a text and its unchanged copy both give
// every run.
int StyledText::sharedRunsAtEnd(const StyledText &other) const
{
    int runs = 0;
    size_t b = blocks_.size();
    size_t c = other.blocks_.size();
    while (b > 0 && c > 0 && blocks_[b - 1] == other.blocks_[c - 1]) {
        runs += int(blocks_[b - 1]->runs.size());
        --b;
        --c;
    }
    const int limit = std::min(count_, other.count_);
    runs = std::min(runs, limit);
    while (runs < limit && untouched(StyleRun(count_ - 1 - runs), other.StyleRun(other.count_ - 1 - runs)))
        ++runs;
    return runs;
}

// change may set attributes but must leave Text alone, since nothing is recounted after it. Runs
// that end up in the same style are not joined again.
template <typename Change>
void StyledText::changeRange(int start, int length, Change change)
{
    qint64 first = std::max<qint64>(0, start);
    // Summed in 64 bits so that a large length cannot overflow. A start of -3 with a length of 5
    // covers characters 0 and 1.
    qint64 last = std::min<qint64>(length_, qint64(start) + length);
    if (last <= first)
        return;
    splitAt(static_cast<int>(first));
    splitAt(static_cast<int>(last));
    // The first run starting at first (empty runs before it included).
    int i = StyleRunIndexAt(static_cast<int>(first));
    while (i > 0 && StyleRunRange(i - 1).StartPos >= first)
        --i;
    for (; i < count_ && StyleRunRange(i).StartPos < last; ++i) {
        const auto [b, r] = locate(i);
        if (blocks_[b]->runs[r].Text.isEmpty())
            continue;
        // own is reached only for a run that really changes, so blocks outside the range stay
        // shared.
        change(own(b).runs[r]);
    }
}

void StyledText::setBold(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Bold = value; run.Style.clear(); });
}

void StyledText::setItalic(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Italic = value; run.Style.clear(); });
}

void StyledText::setUnderline(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Underline = value; run.Style.clear(); });
}

void StyledText::setFont(int start, int length, const QString &value)
{
    changeRange(start, length, [&value](::StyleRun &run) { run.Font = value; run.Style.clear(); });
}

void StyledText::setSize(int start, int length, int value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Size = value; run.Style.clear(); });
}

// The one setter that leaves the attributes alone. It has to come after the others, because each
// of them clears Style.
void StyledText::setStyle(int start, int length, const QString &name)
{
    changeRange(start, length, [&name](::StyleRun &run) { run.Style = name; });
}

// On a single run of 10 characters, start 2 and length 3 leave runs of 2, 3 and 5, the middle one
// in the new colour and without a style name.
void StyledText::setTextColor(int start, int length, Color value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.TextColor = value; run.Style.clear(); });
}
