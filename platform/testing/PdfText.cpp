/*
 * Turns PDF page content into a form that tests can compare however the text was placed. The
 * content is first split into tokens; read then gathers operands until an operator uses them, and
 * follows the pen through each text block to place its glyphs. The advance after a glyph comes
 * from the font's widths, which widthTable reads from the font dictionary. Commands outside text
 * blocks are written out again in a normal form, and sameAs compares the two results.
 */
#include "platform/testing/PdfText.h"


#include <cmath>

namespace PdfText {

namespace {

// The content's tokens: numbers, names, strings in hex, array brackets and operators.
QList<QByteArray> tokens(const QByteArray &content)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    const qsizetype n = content.size();
    auto delimiter = [](char c) { return c == '[' || c == ']' || c == '<' || c == '>' || c == '/' || c == '(' || c == ')'; };
    while (i < n) {
        const char c = content[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '[' || c == ']') {
            out.append(QByteArray(1, c));
            ++i;
        } else if (c == '<') {
            // The brackets stay in the token, since read knows a string by its "<". A string that
            // is never closed runs to the end of the content.
            const qsizetype end = content.indexOf('>', i);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.append(content.mid(i, stop - i));
            i = stop;
        } else {
            const qsizetype from = i;
            // The first character is taken untested: this keeps the slash in a name such as "/F1",
            // and moves the loop on even at a stray delimiter.
            ++i;
            while (i < n && !QByteArrayView(" \n\r\t").contains(content[i]) && !delimiter(content[i]))
                ++i;
            out.append(content.mid(from, i - from));
        }
    }
    return out;
}

bool isNumber(const QByteArray &t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

QByteArray rounded(const QByteArray &t)
{
    double v = std::round(t.toDouble() * 10000) / 10000;
    // Negative zero equals zero, so this turns it into plain zero. Otherwise -0.00001 would be
    // written "-0" and differ from "0".
    if (v == 0)
        v = 0;
    return QByteArray::number(v, 'g', 12);
}

} // namespace

bool Page::sameAs(const Page &other) const
{
    if (commands != other.commands || glyphs.size() != other.glyphs.size())
        return false;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const Glyph &a = glyphs[i];
        const Glyph &b = other.glyphs[i];
        // Font, size and number must match exactly; only the place has a tolerance, as differently
        // split moves add up to slightly different sums.
        if (a.font != b.font || a.size != b.size || a.number != b.number || std::abs(a.x - b.x) > 0.02
            || std::abs(a.y - b.y) > 0.02) {
            return false;
        }
    }
    return true;
}

// Handles both forms of /W entry: a first glyph with a list of widths, and a range with one width.
// "/W [3 [500 600] 10 12 250]" gives 3 the width 500, 4 the width 600, and 10 to 12 the width 250.
std::map<int, int> widthTable(const QByteArray &cidFont)
{
    std::map<int, int> widths;
    // A font whose glyphs are all as wide gives that width alone (for glyph -1).
    const qsizetype all = cidFont.indexOf("/DW ");
    if (all >= 0)
        widths[-1] = tokens(cidFont.mid(all + 4, 16)).value(0).toInt();
    const qsizetype start = cidFont.indexOf("/W [");
    if (start < 0)
        return widths;
    // The table's end: the bracket that closes its first.
    qsizetype end = start + 3;
    for (int depth = 0; end < cidFont.size(); ++end) {
        if (cidFont[end] == '[')
            ++depth;
        else if (cidFont[end] == ']' && --depth == 0)
            break;
    }
    const QList<QByteArray> t = tokens(cidFont.mid(start + 4, end - start - 4));
    for (qsizetype i = 0; i + 1 < t.size();) {
        const int first = t[i].toInt();
        if (t[i + 1] == "[") {
            qsizetype j = i + 2;
            for (int number = first; j < t.size() && t[j] != "]"; ++j)
                widths[number++] = t[j].toInt();
            i = j + 1;
        } else if (i + 2 < t.size()) {
            for (int number = first; number <= t[i + 1].toInt(); ++number)
                widths[number] = t[i + 2].toInt();
            i += 3;
        } else {
            break;
        }
    }
    return widths;
}

Page read(const QByteArray &content, const std::function<const std::map<int, int> *(const QByteArray &font)> &widthsOf)
{
    Page page;
    const QList<QByteArray> t = tokens(content);
    QList<QByteArray> operands;
    bool inText = false;
    QByteArray font;
    double size = 0;
    const std::map<int, int> *widths = nullptr;
    double lineX = 0, lineY = 0, x = 0, y = 0;
    auto show = [&](const QByteArray &hex) {
        // Each glyph is four hex digits between the angle brackets: "<00030004>" draws glyphs 3
        // and 4. Fewer than four digits left over are ignored.
        for (qsizetype k = 1; k + 4 <= hex.size() - 1; k += 4) {
            const int number = hex.mid(k, 4).toInt(nullptr, 16);
            page.glyphs.append({font, size, number, x, y});
            int width = 0;
            if (widths) {
                auto w = widths->find(number);
                if (w == widths->end())
                    w = widths->find(-1);
                width = w == widths->end() ? 0 : w->second;
            }
            // Widths are in thousandths of the size: a width of 500 at size 12 moves the pen by 6.
            x += width * size / 1000;
        }
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QByteArray &token = t[i];
        if (token == "[") {
            // An array of a show: its strings and corrections, to the operator after it.
            QList<QByteArray> items;
            for (++i; i < t.size() && t[i] != "]"; ++i)
                items.append(t[i]);
            if (i + 1 < t.size() && t[i + 1] == "TJ" && inText) {
                for (const QByteArray &item : std::as_const(items)) {
                    if (item.startsWith('<'))
                        show(item);
                    else
                        x -= item.toDouble() * size / 1000;
                }
                ++i;
                operands.clear();
            } else {
                // Any other array, such as the dash pattern in "[3 2] 0 d", becomes a single
                // operand and keeps its numbers unrounded.
                operands.append("[" + items.join(' ') + "]");
            }
            continue;
        }
        const bool operand = isNumber(token) || token.startsWith('/') || token.startsWith('<');
        if (operand) {
            operands.append(token);
            continue;
        }
        if (token == "BT") {
            inText = true;
            lineX = lineY = x = y = 0;
        } else if (token == "ET") {
            inText = false;
            // Font and size are those in force at the end of the block. BT does not reset them, so
            // a block without a Tf carries on with the earlier ones.
            page.commands += "BT " + font + ' ' + QByteArray::number(size) + " ET\n";
        } else if (inText && token == "Tf" && operands.size() == 2) {
            font = operands[0];
            size = operands[1].toDouble();
            // The table is kept by pointer, so it must stay valid until the next Tf or the end of
            // read.
            widths = widthsOf(font);
        } else if (inText && token == "Tm" && operands.size() == 6) {
            lineX = x = operands[4].toDouble();
            lineY = y = operands[5].toDouble();
        } else if (inText && token == "Td" && operands.size() == 2) {
            // Td counts from the start of the line, not from the pen: with the line at 100 and the
            // pen at 130, a move of 20 leads to 120.
            lineX += operands[0].toDouble();
            lineY += operands[1].toDouble();
            x = lineX;
            y = lineY;
        } else if (inText && token == "Tj" && operands.size() == 1) {
            show(operands[0]);
        } else if (!inText) {
            // A restore right after its save cancels it. The size and newline tests make sure that
            // "q" is the whole last command and not the end of a longer one. Nested empty pairs
            // vanish too, from the inside out.
            if (token == "Q" && page.commands.endsWith("q\n") && operands.isEmpty()
                && (page.commands.size() == 2 || page.commands.endsWith("\nq\n")))
                page.commands.chop(2);
            else {
                for (const QByteArray &o : std::as_const(operands))
                    page.commands += (isNumber(o) ? rounded(o) : o) + ' ';
                page.commands += token + '\n';
            }
        }
        operands.clear();
    }
    return page;
}

} // namespace PdfText
