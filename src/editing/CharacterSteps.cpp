/*
 * Finds the neighbouring character boundaries with Qt's grapheme finder, clamping positions
 * outside the text to its nearest end.
 */
#include "src/editing/CharacterSteps.h"

#include <QTextBoundaryFinder>

namespace Editing {

int nextCharacter(const QString &text, int position)
{
    const int length = int(text.size());
    if (position >= length)
        return length;
    if (position < 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    // For "e" followed by a combining accent, stepping from 0 gives 2, not 1.
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? length : int(next);
}

int previousCharacter(const QString &text, int position)
{
    if (position <= 0)
        return 0;
    const int length = int(text.size());
    if (position > length)
        return length;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    // Stepping back from 2 over an emoji stored as a surrogate pair gives 0.
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

} // namespace Editing
