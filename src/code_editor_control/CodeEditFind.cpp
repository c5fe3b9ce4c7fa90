/*
 * Searches the text buffer and replaces every occurrence of a term. Find and ReplaceAllOccurrences
 * both rest on findOffset, convert their terms to code points so that lengths match buffer
 * offsets, and reveal folded lines that hold a hit before they select or edit.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/ui/Application.h"

#include <QChar>

#include <vector>

int CodeEditField::findOffset(const std::u32string &text, bool ignoreCase, int from) const
{
    // A plain scan over the buffer, without copying the text out: Replace All calls this once per
    // occurrence. Case is folded one code point at a time, so offsets need no mapping.
    const int n = TextStorage.Length();
    const int m = int(text.size());
    // A pattern longer than the text makes n - m negative, so the last test covers that too. In 10
    // characters a pattern of 4 can start at 6 at the latest.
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
        // The second pass runs with wrapAround off, so it cannot recurse again. It covers the text
        // from 0 to its end, so it also finds a hit that spans the old start offset.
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
    // The backslash has to come first in this list, or it would double the ones put before the
    // other characters. "a.b" becomes "a\.b".
    for (const QChar c : QStringLiteral("\\()[]{}?*+|^$."))
        pattern.replace(c, QStringLiteral("\\") + c);
    return pattern;
}

int CodeEditField::ReplaceAllOccurrences(const QString &term, const QString &replacement, bool ignoreCase, int eventID)
{
    const std::u32string pattern = CodePoints::fromQString(term);
    const std::u32string with = CodePoints::fromQString(replacement);
    std::vector<int> hits;
    // Each search resumes behind the last hit, so hits never overlap: "aa" in "aaaa" gives 0 and
    // 2. An empty term yields no hit, which also keeps this loop from running forever.
    for (int at = findOffset(pattern, ignoreCase, 0); at >= 0; at = findOffset(pattern, ignoreCase, at + int(pattern.size())))
        hits.push_back(at);
    if (hits.empty())
        return 0;
    for (const int at : hits) {
        const int line = lines.getLineNumberForOffset(at, 0);
        if (const TextLinePtr tl = lines.getLine(line); tl && !tl->visible)
            lines.revealLine(line);
    }
    const int first = hits.front();
    const int end = hits.back() + int(pattern.size());
    // One edit covers the stretch from the first hit to the end of the last. Replacing "-" by "+"
    // in "a-b-c" has hits 1 and 3, so the 3 characters from 1 become "+b+". The offsets stay valid
    // because the buffer changes only after the span is built.
    std::u32string span;
    span.reserve(size_t(end - first) + hits.size() * with.size());
    int from = first;
    for (const int at : hits) {
        span += TextStorage.getText(from, at - from);
        span += with;
        from = at + int(pattern.size());
    }
    Replace(first, end - first, span, eventID);
    return int(hits.size());
}
