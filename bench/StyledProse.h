#pragma once

#include "platform/text/StyledText.h"

#include <QString>

// Style runs that differ from one to the next: the font every third run, the size in steps of
// five, bold every other run, the red of the colour; italic every `italicEvery`-th run when set.
inline StyleRun variedRun(int i, const QString &text, int italicEvery = 0)
{
    StyleRun run;
    run.Text = text;
    run.Font = i % 3 ? QStringLiteral("Times") : QStringLiteral("Geneva");
    run.Size = 10 + i % 5;
    run.Bold = i % 2;
    if (italicEvery > 0)
        run.Italic = i % italicEvery == 0;
    run.TextColor = Color(i % 256, 0, 0);
    return run;
}

// `text` cut into `runs` runs of equal length, the last taking what is left, each the run
// `style(i, its text)` makes, appended to `styled`.
template <class Style>
void appendRunsOf(StyledText &styled, const QString &text, int runs, Style &&style)
{
    const qsizetype step = text.size() / runs;
    for (int i = 0; i < runs; ++i)
        styled.AppendStyleRun(style(i, text.mid(i * step, i == runs - 1 ? -1 : step)));
}

// The same in a styled text of their own.
template <class Style>
StyledText inRunsOf(const QString &text, int runs, Style &&style)
{
    StyledText styled;
    appendRunsOf(styled, text, runs, style);
    return styled;
}

// `text` cut into `runs` varied runs of equal length, the last taking what is left.
inline StyledText inVariedRuns(const QString &text, int runs, int italicEvery = 0)
{
    return inRunsOf(text, runs, [italicEvery](int i, const QString &piece) { return variedRun(i, piece, italicEvery); });
}
