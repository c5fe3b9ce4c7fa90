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

// `text` cut into `runs` varied runs of equal length, the last taking what is left.
inline StyledText inVariedRuns(const QString &text, int runs, int italicEvery = 0)
{
    StyledText styled;
    const qsizetype step = text.size() / runs;
    for (int i = 0; i < runs; ++i)
        styled.AppendStyleRun(variedRun(i, text.mid(i * step, i == runs - 1 ? -1 : step), italicEvery));
    return styled;
}
