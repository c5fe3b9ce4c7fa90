#pragma once

#include "src/interchange/rtf/RtfState.h"
#include "src/interchange/rtf/RtfTarget.h"

#include "platform/text/StyledText.h"

#include <QStringList>

#include <optional>
#include <vector>

class EditField;

// A target that collects what the reader hands over as styled text: text waits in a buffer and
// becomes a run at each change of state and at the end, so text goes in once per run; each kind of
// character takes its own font (RtfState::scriptOf). Capitals
// and small capitals are applied to the text (small capitals: lower-case letters upper-cased at
// 80 % of the size, rounded up).
class RtfStyledTarget : public RtfTarget {
public:
    void SetState(const RtfState &state) override;
    void Write(const QString &text) override { buffer += text; }
    void Write(QChar c) override { buffer += c; }
    void WriteLatin1(QLatin1StringView text) override { buffer += text; }
    bool Preprocess() override;
    bool Postprocess() override;
    // One SetState per run, then the run's text.
    void Export(RtfTarget &target) override;

    // Made from the runs when first asked for: a caller that takes the runs needs no copy of them.
    const StyledText &styledText() const;
    // The runs read, taken out of the target (whose styled text is then empty).
    std::vector<StyleRun> takeRuns();
    QString text() const { return styledText().Text(); }
    // The alignment of each paragraph (1 left, 2 centred, 3 right; justified shows as left).
    const std::vector<int> &paragraphAlignments() const { return alignments_; }
    // Puts the text, its runs and its paragraph alignments into an edit field.
    void copyInto(EditField &field) const;

    // The run attributes a state gives.
    static StyleRun runFor(const RtfState &state);

    RtfState currentstate;
    QString buffer;
    // The styles of the document the text goes to: a run in a character style (\cs) of one of
    // these names, letter case ignored, is in that style (StyleRun::Style, spelt as here). No
    // other run is in a style.
    QStringList styleNames;

private:
    void WriteBuffer();
    // The text in the state's formatting, capitals and small capitals applied.
    void appendShown(const RtfState &state, const QString &text);
    void append(const StyleRun &style, const QString &text);

    mutable std::optional<StyledText> styled_;
    std::vector<StyleRun> runs_;
    std::vector<int> alignments_{1};
};
