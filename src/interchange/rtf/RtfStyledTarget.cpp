/*
 * Turns a stream of states and text into style runs, with a parallel list of paragraph alignments.
 * A change of state, or Postprocess, sends the pending buffer through WriteBuffer, which splits it
 * by script; appendShown then applies capitals and append joins neighbours of equal style. The
 * StyledText is a cache over the runs, dropped when they change and rebuilt on demand. Preprocess
 * has to open a document and Postprocess close it: text still in the buffer is in neither the runs
 * nor the alignments, so Export and copyInto would miss it.
 */
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/ui/EditField.h"

#include <cmath>

StyleRun RtfStyledTarget::runFor(const RtfState &state)
{
    StyleRun run;
    run.Font = state.font;
    // Runs hold whole points, so 10.5 becomes 11.
    run.Size = static_cast<int>(std::lround(state.textsize));
    run.TextColor = state.foregroundcolor;
    run.Bold = state.bold;
    run.Italic = state.italic;
    run.Underline = state.underline;
    // Just the sign of the spacing survives; Export puts a fixed 3 or -3 points back.
    run.Extend = state.expanded > 0;
    run.Condense = state.expanded < 0;
    run.Outline = state.outline;
    run.Shadow = state.shadow;
    return run;
}

bool RtfStyledTarget::Preprocess()
{
    styled_.reset();
    runs_.clear();
    // Text without any paragraph mark is still one paragraph, so the list starts with one entry
    // and SetState can rely on back().
    alignments_.assign(1, 1);
    buffer.clear();
    currentstate = RtfState();
    return true;
}

bool RtfStyledTarget::Postprocess()
{
    // No change of state follows the last stretch of text, so it is flushed here.
    WriteBuffer();
    styled_.reset();
    return true;
}

const StyledText &RtfStyledTarget::styledText() const
{
    // The reference holds until the runs next change, which destroys the cached value.
    if (!styled_)
        styled_ = StyledText(runs_);
    return *styled_;
}

std::vector<StyleRun> RtfStyledTarget::takeRuns()
{
    styled_.reset();
    std::vector<StyleRun> runs = std::move(runs_);
    runs_.clear();
    return runs;
}

void RtfStyledTarget::SetState(const RtfState &state)
{
    if (state.sameFormat(currentstate))
        return;
    // The waiting text belongs to the old state, so it goes out before currentstate is replaced.
    WriteBuffer();
    currentstate = state;
    // The flush gave the open paragraph the old alignment; the newest state overrides it. With
    // centred "A\r" waiting and a left state arriving, the flush pushes 2 and this line makes it
    // 1.
    alignments_.back() = state.alignment < 4 ? state.alignment : 1;
}

void RtfStyledTarget::append(const StyleRun &style, const QString &text)
{
    if (text.isEmpty())
        return;
    styled_.reset();
    // Keeps neighbouring runs different in style and never empty.
    if (!runs_.empty() && runs_.back().sameStyle(style)) {
        runs_.back().Text += text;
    } else {
        StyleRun run = style;
        run.Text = text;
        runs_.push_back(std::move(run));
    }
}

void RtfStyledTarget::appendShown(const RtfState &state, const QString &text)
{
    StyleRun style = runFor(state);
    if (!state.charstyle.isEmpty()) {
        for (const QString &name : std::as_const(styleNames))
            if (name.compare(state.charstyle, Qt::CaseInsensitive) == 0) {
                style.Style = name;
                break;
            }
    }
    // Small capitals win when both capital flags are set.
    if (state.smallcapitals) {
        StyleRun small = style;
        // 12 points give 9.6, rounded up to 10.
        small.Size = static_cast<int>(std::ceil(style.Size * 0.8));
        qsizetype from = 0;
        while (from < text.size()) {
            // Lower case means having a different upper-case form, so digits and spaces keep the
            // full size: "Ab1" becomes "A" full, "B" small, "1" full.
            const bool lower = text[from].toUpper() != text[from];
            qsizetype to = from + 1;
            while (to < text.size() && (text[to].toUpper() != text[to]) == lower)
                ++to;
            const QString piece = text.mid(from, to - from);
            if (lower)
                append(small, piece.toUpper());
            else
                append(style, piece);
            from = to;
        }
    } else if (state.capitals) {
        append(style, text.toUpper());
    } else {
        append(style, text);
    }
}

void RtfStyledTarget::WriteBuffer()
{
    if (buffer.isEmpty())
        return;
    if (currentstate.oneFont()) {
        appendShown(currentstate, buffer);
    } else {
        // Each stretch of one kind of character in the font of its kind.
        using Script = RtfState::Script;
        // A space goes with the character before it (the first with the one after it), as the
        // space between two ideographs is theirs.
        auto scriptOf = [this](qsizetype i) {
            const QChar c = buffer[i];
            if (c.isHighSurrogate() && i + 1 < buffer.size() && buffer[i + 1].isLowSurrogate())
                return RtfState::scriptOf(QChar::surrogateToUcs4(c, buffer[i + 1]));
            return RtfState::scriptOf(c.unicode());
        };
        auto scriptAt = [this, &scriptOf](qsizetype i) {
            if (buffer[i] != u' ')
                return scriptOf(i);
            // Low surrogates are stepped over so that scriptOf lands on the high one and sees the
            // whole pair.
            for (qsizetype before = i - 1; before >= 0; --before)
                if (buffer[before] != u' ' && !buffer[before].isLowSurrogate())
                    return scriptOf(before);
            for (qsizetype after = i + 1; after < buffer.size(); ++after)
                if (buffer[after] != u' ')
                    return scriptOf(after);
            return RtfState::Script::Ascii;
        };
        qsizetype from = 0;
        while (from < buffer.size()) {
            const Script script = scriptAt(from);
            qsizetype to = from + (buffer[from].isHighSurrogate() ? 2 : 1);
            // A low surrogate always stays with what precedes it, so no pair is split between
            // runs.
            while (to < buffer.size() && (buffer[to].isLowSurrogate() || scriptAt(to) == script))
                ++to;
            // A lone high surrogate at the end makes `to` one too large.
            to = std::min(to, buffer.size());
            appendShown(currentstate.shownFor(script), buffer.mid(from, to - from));
            from = to;
        }
    }
    // Each paragraph mark starts a paragraph in the alignment in force.
    const int alignment = currentstate.alignment < 4 ? currentstate.alignment : 1;
    for (QChar c : std::as_const(buffer))
        if (c == u'\r')
            alignments_.push_back(alignment);
    buffer.clear();
}

void RtfStyledTarget::Export(RtfTarget &target)
{
    if (!target.Preprocess())
        return;
    RtfState st;
    target.SetState(st);
    const StyledText &styled = styledText();
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun &run = styled.StyleRun(i);
        st.font = run.Font;
        st.textsize = run.Size;
        st.foregroundcolor = run.TextColor;
        st.bold = run.Bold;
        st.italic = run.Italic;
        st.underline = run.Underline;
        st.outline = run.Outline;
        st.shadow = run.Shadow;
        st.expanded = run.Extend ? 3 : run.Condense ? -3 : 0;
        target.SetState(st);
        target.Write(run.Text);
    }
    target.Postprocess();
}

void RtfStyledTarget::copyInto(EditField &field) const
{
    field.setStyledText(styledText());
    const QString all = styledText().Text();
    qsizetype start = 0;
    for (size_t p = 0; p < alignments_.size(); ++p) {
        // The range leaves out the mark: in "ab\rcd" the paragraphs are 0 to 2 and 3 to 5.
        qsizetype end = all.indexOf(u'\r', start);
        if (end < 0)
            end = all.size();
        if (alignments_[p] == 2 || alignments_[p] == 3)
            field.setParagraphAlignment(static_cast<int>(start), static_cast<int>(end - start),
                                        alignments_[p] == 2 ? EditField::Alignment::Center
                                                            : EditField::Alignment::Right);
        start = end + 1;
        // A start equal to the size is still a paragraph, the empty one after a final mark.
        if (start > all.size())
            break;
    }
}
