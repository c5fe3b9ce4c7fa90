// The Convert menu's text conversions: joining lines into paragraphs, doubling and halving
// returns, line feeds, space runs, indenting, e-mail quote markers and HTML tags.
//
// Each kind is planned on the text before the command as a list of replacements, then carried out
// as one replacement of the stretch they cover, whose runs are those of the text before with each
// inserted text in the attributes the text area would have given it. The plans follow the scan of the command exactly: every kind's search only moves
// forward and edits only where it stands, so a match found in the text as changed so far is the
// same match in the text before the command, its bound (the range end, moved by each edit) the
// same bound.

#include "src/editing/Editing.h"
#include "src/editing/TextTransforms.h"

#include "src/document/docWindow.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <algorithm>
#include <vector>

namespace {

const QChar kCR(13);
const QChar kLF(10);
const QChar kSpace(32);

// The working state of one plan: the widened selection, where the scan starts and the offset
// below which a match may begin (the range end, in the text before the command).
struct Scan {
    const QString &text;
    bool hasSelection;
    int a;     // range start (the caret when nothing is selected)
    int b;     // range end: the widened selection's end, or the text's length
    int start; // the scan's first offset: the CR before the range, or 0
};

Scan widen(const QString &text, int selStart, int selLength)
{
    const int length = int(text.size());
    int a = std::clamp(selStart, 0, length);
    if (selLength <= 0)
        return {text, false, a, length, 0};
    int b = std::clamp(selStart + selLength, a, length);
    while (a > 0 && text.at(a - 1) != kCR)
        --a;
    while (b < length && text.at(b - 1) != kCR)
        ++b;
    return {text, true, a, b, a > 0 ? a - 1 : 0};
}

// A run of c from position: the offset just after it.
int runEnd(const QString &text, int position, QChar c)
{
    const int length = int(text.size());
    while (position < length && text.at(position) == c)
        ++position;
    return position;
}

// Joins each single CR of the scan that stands between two characters that are not CR: a CR after
// a blank goes, any other becomes a blank. The text's end counts as a character that is not CR.
void planFormParagraphs(const Scan &s, QList<Editing::TextReplacement> &out)
{
    const QString &t = s.text;
    const int length = int(t.size());
    for (int p = int(t.indexOf(kCR, s.start)); p >= 0 && p <= s.b - 1; p = int(t.indexOf(kCR, p + 1))) {
        if (p == 0 || t.at(p - 1) == kCR || (p + 1 < length && t.at(p + 1) == kCR))
            continue;
        out.append({p, 1, t.at(p - 1) == kSpace ? QString() : QString(kSpace)});
    }
}

// Every find that begins in the scan, left to right and without overlap.
void planReplace(const Scan &s, const QString &find, const QString &replacement,
                 QList<Editing::TextReplacement> &out)
{
    const int size = int(find.size());
    for (int p = int(s.text.indexOf(find, s.start)); p >= 0 && p <= s.b - 1;
         p = int(s.text.indexOf(find, p + size)))
        out.append({p, size, replacement});
}

// The characters c that follow each occurrence of lead (a blank for space runs, CR for unindent)
// go, as long as each lies inside the range: a pair "lead c" is collapsed while it begins at
// most two characters before the range end, which moves back by one with each collapse.
void planCollapse(const Scan &s, const QString &lead, QChar c, QList<Editing::TextReplacement> &out)
{
    int p = s.start;
    while (true) {
        const int q = int(s.text.indexOf(lead + c, p));
        if (q < 0)
            return;
        const int first = q + int(lead.size());
        const int end = runEnd(s.text, first, c);
        const int last = std::min(end, s.b) - 1;
        if (last < first)
            return;
        out.append({first, last - first + 1, QString()});
        if (last < end - 1)
            return;
        p = end;
    }
}

void planIndent(const Scan &s, const QString &tabWidth, QList<Editing::TextReplacement> &out)
{
    if (!s.hasSelection || s.a == 0)
        out.append({0, 0, tabWidth});
    for (int p = int(s.text.indexOf(kCR, s.start)); p >= 0 && p <= s.b - 2; p = int(s.text.indexOf(kCR, p + 1)))
        out.append({p + 1, 0, tabWidth});
}

void planUnindent(const Scan &s, QList<Editing::TextReplacement> &out)
{
    if (!s.hasSelection || s.a == 0) {
        const int leading = runEnd(s.text, 0, kSpace);
        if (leading > 0)
            out.append({0, leading, QString()});
    }
    planCollapse(s, QString(kCR), kSpace, out);
}

// Every ">" at the start of the text or of a line.
void planEmailQuotes(const QString &t, QList<Editing::TextReplacement> &out)
{
    const int leading = runEnd(t, 0, u'>');
    if (leading > 0)
        out.append({0, leading, QString()});
    const QString lead = QString(kCR) + u'>';
    for (int p = int(t.indexOf(lead, leading)); p >= 0; p = int(t.indexOf(lead, p + 1))) {
        const int end = runEnd(t, p + 1, u'>');
        out.append({p + 1, end - p - 1, QString()});
        p = end - 1;
    }
}

// Every "<" through the first ">" after it. A "<" that no ">" follows ends the work: it and the
// text after it stay.
void planStripHTML(const QString &t, QList<Editing::TextReplacement> &out)
{
    for (int open = int(t.indexOf(u'<')); open >= 0; ) {
        const int close = int(t.indexOf(u'>', open));
        if (close < 0)
            return;
        out.append({open, close - open + 1, QString()});
        open = int(t.indexOf(u'<', close + 1));
    }
}

// The runs of [from, to) of styled, the text before the command, once the replacements (all inside
// it) are made, each inserted text in the attributes the text area gives it: over a selection,
// those of the selection's first character; at a caret, those of the character before it, or at
// the start of a paragraph that is not empty those of its first character.
StyledText replacedRuns(const StyledText &styled, const QString &text,
                        const QList<Editing::TextReplacement> &replacements, int from, int to)
{
    std::vector<StyleRun> runs;
    QChar before = from > 0 ? text.at(from - 1) : QChar();
    StyleRun beforeStyle = from > 0 ? styled.StyleAt(from - 1) : StyleRun();
    auto append = [&](const StyleRun &style, QStringView piece) {
        if (piece.isEmpty())
            return;
        if (!runs.empty() && runs.back().sameStyle(style)) {
            runs.back().Text += piece;
        } else {
            runs.push_back(style);
            runs.back().Text = piece.toString();
        }
        before = piece.back();
        beforeStyle = style;
    };
    int run = std::max(0, styled.StyleRunIndexAt(from));
    auto copy = [&](int start, int end) {
        while (start < end && run < styled.StyleRunCount()) {
            const StyledText::Range range = styled.StyleRunRange(run);
            if (range.EndPos() <= start) {
                ++run;
                continue;
            }
            const int stop = std::min(end, range.EndPos());
            append(styled.StyleRun(run), QStringView(styled.StyleRun(run).Text).mid(start - range.StartPos, stop - start));
            start = stop;
        }
    };
    const int length = int(text.size());
    int at = from;
    for (const Editing::TextReplacement &r : replacements) {
        copy(at, r.start);
        StyleRun style;
        if (r.length > 0)
            style = styled.StyleAt(r.start);
        else if ((before.isNull() || before == kCR) && r.start < length && text.at(r.start) != kCR)
            style = styled.StyleAt(r.start);
        else if (!before.isNull())
            style = beforeStyle;
        else
            style = styled.StyleAt(r.start);
        style.Text.clear();
        append(style, r.text);
        at = r.start + r.length;
    }
    copy(at, to);
    StyledText out;
    for (const StyleRun &piece : runs)
        out.AppendStyleRun(piece);
    return out;
}

// The length change of the replacements.
int growth(const QList<Editing::TextReplacement> &replacements)
{
    int change = 0;
    for (const Editing::TextReplacement &r : replacements)
        change += int(r.text.size()) - r.length;
    return change;
}

struct ReplaceKind {
    const char *kind;
    QString find;
    QString replacement;
};

const QList<ReplaceKind> &replaceKinds()
{
    static const QList<ReplaceKind> kinds = {
        {"return", QString(kCR), QString(kCR) + kCR},
        {"double return", QString(kCR) + kCR, QString(kCR)},
        {"line feed", QString(kLF), QString(kCR)},
        {"line feed delete", QString(kLF), QString()},
    };
    return kinds;
}

} // namespace

namespace Editing {

ConversionPlan planConversion(const QString &kind, const QString &text, int selStart, int selLength,
                              const QString &tabWidth)
{
    const Scan s = widen(text, selStart, selLength);
    ConversionPlan plan;
    plan.rangeStart = s.a;
    plan.rangeLength = s.hasSelection ? s.b - s.a : 0;
    bool selectRange = false;
    if (kind == QLatin1String("form paragraphs")) {
        planFormParagraphs(s, plan.replacements);
    } else if (kind == QLatin1String("space runs")) {
        planCollapse(s, QString(kSpace), kSpace, plan.replacements);
        selectRange = true;
    } else if (kind == QLatin1String("indent")) {
        planIndent(s, tabWidth, plan.replacements);
        selectRange = true;
    } else if (kind == QLatin1String("unindent")) {
        planUnindent(s, plan.replacements);
        selectRange = true;
    } else if (kind == QLatin1String("email quotes")) {
        planEmailQuotes(text, plan.replacements);
    } else if (kind == QLatin1String("strip HTML")) {
        planStripHTML(text, plan.replacements);
    } else {
        for (const ReplaceKind &r : replaceKinds()) {
            if (kind != QLatin1String(r.kind))
                continue;
            if (s.hasSelection) {
                planReplace(s, r.find, r.replacement, plan.replacements);
            } else {
                plan.replaceAll = true;
                plan.find = r.find;
                plan.replacement = r.replacement;
            }
        }
    }
    if (selectRange) {
        // The range end moved by every edit; with nothing selected the range starts at the caret,
        // which the edits before it may have moved past the end of the shorter text.
        const int newLength = int(text.size()) + growth(plan.replacements);
        const int end = s.b + growth(plan.replacements);
        plan.selStart = std::min(s.a, newLength);
        plan.selLength = std::max(0, end - plan.selStart);
    }
    return plan;
}

EditedText applyConversion(const QString &text, const ConversionPlan &plan)
{
    EditedText result{text, plan.rangeStart, plan.rangeLength};
    if (plan.replaceAll) {
        if (text.contains(plan.find)) {
            result.text.replace(plan.find, plan.replacement);
            result.selStart = int(result.text.size());
            result.selLength = 0;
        }
        return result;
    }
    QString out;
    out.reserve(text.size() + std::max(0, growth(plan.replacements)));
    int from = 0;
    for (const TextReplacement &r : plan.replacements) {
        out += QStringView(text).mid(from, r.start - from);
        out += r.text;
        from = r.start + r.length;
        result.selStart = int(out.size());
        result.selLength = 0;
    }
    out += QStringView(text).mid(from);
    result.text = out;
    if (plan.selStart >= 0) {
        result.selStart = plan.selStart;
        result.selLength = plan.selLength;
    }
    return result;
}

void conversionFunctions(docWindow &doc, const QString &kind)
{
    EditField &field = *doc.wpText;
    saveUndo(doc);
    StyledText shown = field.StyledText();
    doc.doingUndo = true;
    const ConversionPlan plan =
        planConversion(kind, field.Text(), field.SelStart(), field.SelLength(), GlobalsModule::gTabWidth);
    if (plan.rangeLength > 0) {
        field.setSelStart(plan.rangeStart);
        field.setSelLength(plan.rangeLength);
    }
    if (plan.replaceAll) {
        StyledText styled = std::move(shown);
        const int replaced = FindReplaceModule::fastFindReplace(styled, plan.find, plan.replacement, false);
        if (replaced > 0)
            field.setStyledText(styled);
        else if (replaced < 0)
            progressWindow::get().stopProgress();
    }
    QList<TextReplacement> edits = plan.replacements;
    if (!edits.isEmpty() && edits.constFirst().start == 0 && edits.constFirst().length == 0) {
        const QString text = field.Text();
        if (text.isEmpty() || text.at(0) == kCR) {
            // Text put at the start of an empty first paragraph takes the text area's own typing
            // attributes, which only the text area knows: that one goes in through it.
            field.setSelStart(0);
            field.setSelLength(0);
            field.setSelText(edits.constFirst().text);
            const int shift = int(edits.constFirst().text.size());
            edits.removeFirst();
            for (TextReplacement &r : edits)
                r.start += shift;
            shown = field.StyledText();
        }
    }
    if (!edits.isEmpty()) {
        // One replacement of the stretch from the first edit to the end of the last, runs kept.
        const int from = edits.constFirst().start;
        const int to = edits.constLast().start + edits.constLast().length;
        const StyledText replaced = replacedRuns(shown, field.Text(), edits, from, to);
        field.setSelStart(from);
        field.setSelLength(to - from);
        field.InsertStyledText(replaced);
        // The caret stands after the last replacement's text, as typing it would leave it.
        field.setSelStart(from + replaced.Length());
        field.setSelLength(0);
    }
    if (plan.selStart >= 0) {
        field.setSelStart(plan.selStart);
        field.setSelLength(plan.selLength);
    }
    doc.doingUndo = false;
}

} // namespace Editing
