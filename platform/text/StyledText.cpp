#include "platform/text/StyledText.h"

#include "platform/core/RuntimeException.h"

#include <algorithm>

StyledText::StyledText(std::vector<::StyleRun> runs) : runs_(std::move(runs))
{
    recountStarts();
}

QString StyledText::Text() const
{
    QString text;
    text.reserve(length_);
    for (const ::StyleRun &run : runs_)
        text += run.Text;
    return text;
}

void StyledText::setText(const QString &text)
{
    if (runs_.empty() && text.isEmpty())
        return;
    ::StyleRun run = runs_.empty() ? ::StyleRun() : runs_.front();
    run.Text = text;
    runs_.assign(1, run);
    recountStarts();
}

const ::StyleRun &StyledText::StyleRun(int index) const
{
    if (index < 0 || index >= StyleRunCount())
        throw OutOfBoundsException(QStringLiteral("Style run %1 does not exist").arg(index));
    return runs_[static_cast<size_t>(index)];
}

StyledText::Range StyledText::StyleRunRange(int index) const
{
    const ::StyleRun &run = StyleRun(index);
    return Range{starts_[static_cast<size_t>(index)], static_cast<int>(run.Text.size())};
}

void StyledText::AppendStyleRun(const ::StyleRun &run)
{
    runs_.push_back(run);
    starts_.push_back(length_);
    length_ += static_cast<int>(run.Text.size());
}

int StyledText::StyleRunIndexAt(int offset) const
{
    if (runs_.empty() || offset < 0 || offset > length_)
        return -1;
    if (offset == length_)
        return StyleRunCount() - 1;
    // The last run starting at or before offset: an empty run shares its start with the run after
    // it, so this is the non-empty run that holds the character.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<int>(after - starts_.begin()) - 1;
}

::StyleRun StyledText::StyleAt(int offset) const
{
    int index = StyleRunIndexAt(offset);
    if (index < 0)
        return ::StyleRun();
    ::StyleRun style = runs_[static_cast<size_t>(index)];
    style.Text.clear();
    return style;
}

void StyledText::splitAt(int offset)
{
    if (offset <= 0 || offset >= length_)
        return;
    auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    size_t index = static_cast<size_t>(after - starts_.begin()) - 1;
    int inside = offset - starts_[index];
    if (inside == 0)
        return;
    ::StyleRun tail = runs_[index];
    tail.Text = runs_[index].Text.mid(inside);
    runs_[index].Text.truncate(inside);
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(index) + 1, tail);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(index) + 1, offset);
}

void StyledText::recountStarts()
{
    starts_.resize(runs_.size());
    int offset = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        starts_[i] = offset;
        offset += static_cast<int>(runs_[i].Text.size());
    }
    length_ = offset;
}

template <typename Change>
void StyledText::changeRange(int start, int length, Change change)
{
    qint64 first = std::max<qint64>(0, start);
    qint64 last = std::min<qint64>(length_, qint64(start) + length);
    if (last <= first)
        return;
    splitAt(static_cast<int>(first));
    splitAt(static_cast<int>(last));
    auto from = std::lower_bound(starts_.begin(), starts_.end(), static_cast<int>(first));
    for (size_t i = static_cast<size_t>(from - starts_.begin());
         i < runs_.size() && starts_[i] < last; ++i) {
        if (!runs_[i].Text.isEmpty())
            change(runs_[i]);
    }
}

void StyledText::setBold(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Bold = value; });
}

void StyledText::setItalic(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Italic = value; });
}

void StyledText::setUnderline(int start, int length, bool value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Underline = value; });
}

void StyledText::setFont(int start, int length, const QString &value)
{
    changeRange(start, length, [&value](::StyleRun &run) { run.Font = value; });
}

void StyledText::setSize(int start, int length, int value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.Size = value; });
}

void StyledText::setTextColor(int start, int length, Color value)
{
    changeRange(start, length, [value](::StyleRun &run) { run.TextColor = value; });
}
