/*
 * Sets up a printer over a field's text and draws runs of its lines onto a page. The field passes
 * its font, colour and line table to the printer, and DrawBlock then stacks the lines downwards
 * until the block or the page is full. Its return value lets a caller resume on the next page from
 * the following line.
 */
#include "src/code_editor_control/CodeEditPrinting.h"

#include "src/code_editor_control/CodeEditField.h"

#include "platform/graphics/Graphics.h"

std::unique_ptr<CodeEditFieldPrinter> CodeEditField::makePrinter(Graphics *g)
{
    if (g) {
        g->setTextFont(mTextFont);
        g->setTextSize(mTextSize);
        g->setBold(false);
        g->setItalic(false);
        g->setUnderline(false);
    }
    // The printer keeps references to this field's buffer and line table, so it must not outlive
    // the field.
    return std::make_unique<CodeEditFieldPrinter>(g, TextStorage, lines, mTextColor, mDisplayInvisibleCharacters);
}

CodeEditFieldPrinter::CodeEditFieldPrinter(Graphics *graphics, const GapBuffer &storage, LineManager &lineTable,
                                           Color colour, bool invisible)
    : TextStorage(storage), lines(lineTable), g(graphics), defaultColor(colour), displayInvisible(invisible)
{
}

int CodeEditFieldPrinter::DrawBlock(int x, int y, int width, int height, std::optional<DataRange> range, bool wrap,
                                    bool lineNumbers)
{
    if (!g)
        return -1;
    const int first = range ? range->offset : 0;
    const int last = range ? range->offset + range->length() : lines.Count() - 1;
    int baseline = y + g->TextAscent();
    int column = 0;
    // Sized for the block's highest number: with last = 99 the column is the width of "100." plus
    // 4.
    if (lineNumbers)
        column = int(g->StringWidth(QString::number(last + 1) + QStringLiteral(".")) + 4);
    const double dotWidth = g->StringWidth(QStringLiteral("."));
    for (int i = first; i <= last; ++i) {
        const TextLinePtr line = lines.getLine(i);
        if (!line)
            continue;
        // With wrap on, a line can take several rows; the rule beside it and the next baseline
        // both depend on this count.
        const int rows = line->PrinterPaint(TextStorage, *g, x + column, baseline, width - column, defaultColor,
                                            displayInvisible, wrap);
        if (lineNumbers) {
            const QString number = QString::number(i + 1);
            g->setForeColor(Color(136, 136, 136));
            g->DrawString(number, x + column - 2 - dotWidth - g->StringWidth(number), baseline);
            g->setForeColor(Color(204, 204, 204));
            g->DrawLine(x + column - 2, baseline - g->TextAscent(), x + column - 2,
                        baseline - g->TextAscent() + g->TextHeight() * rows);
        }
        baseline += g->TextHeight() * rows;
        if (y + height < baseline || g->Height() < baseline)
            return i;
    }
    return last;
}
