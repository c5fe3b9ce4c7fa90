#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/ui/Application.h"

#include <QChar>

CodeEditField *CodeEditField::CurrentFocusedField = nullptr;

void CodeEditField::Event_GotFocus()
{
    CurrentFocusedField = this;
    Canvas::Event_GotFocus();
}

int CodeEditField::findOffset(const std::u32string &text, bool ignoreCase, int from) const
{
    // A plain scan over the buffer, without copying the text out: Replace All calls this once per
    // occurrence. Case is folded one code point at a time, so offsets need no mapping.
    const int n = TextStorage.Length();
    const int m = int(text.size());
    if (m == 0 || from < 0 || from > n - m)
        return -1;
    auto fold = [ignoreCase](char32_t c) { return ignoreCase ? char32_t(QChar::toCaseFolded(c)) : c; };
    std::u32string pattern(text);
    for (char32_t &c : pattern)
        c = fold(c);
    const char32_t first = pattern[0];
    for (int i = from; i <= n - m; ++i) {
        if (fold(TextStorage.charAt(i)) != first)
            continue;
        int k = 1;
        while (k < m && fold(TextStorage.charAt(i + k)) == pattern[size_t(k)])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

int CodeEditField::Find(const QString &text, bool ignoreCase, bool wrapAround, bool redraw, int startOffset)
{
    if (text.isEmpty())
        return -1;
    if (startOffset < 0)
        startOffset = mSelStart + mSelLength;
    const std::u32string pattern = CodePoints::fromQString(text);
    const int found = findOffset(pattern, ignoreCase, startOffset);
    if (found < 0) {
        if (!wrapAround)
            return -1;
        Beep();
        return Find(text, ignoreCase, false, redraw, 0);
    }
    const int line = lines.getLineNumberForOffset(found, 0);
    if (const TextLinePtr tl = lines.getLine(line); tl && !tl->visible)
        lines.revealLine(line);
    changeSelection(found, int(pattern.size()));
    if (redraw)
        Redraw(false);
    return mSelStart;
}

QString CodeEditField::Reverse(const QString &text)
{
    std::u32string chars = CodePoints::fromQString(text);
    std::reverse(chars.begin(), chars.end());
    return CodePoints::toQString(chars);
}

QString CodeEditField::literalPattern(const QString &text)
{
    QString pattern = text;
    for (const QChar c : QStringLiteral("\\()[]{}?*+|^$."))
        pattern.replace(c, QStringLiteral("\\") + c);
    return pattern;
}
