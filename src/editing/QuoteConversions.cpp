// Straight quotes to curly ones and back. Every change is one character for one, so a text keeps
// its length and every character its offset: the whole-text routines put the converted text back
// over the runs it had.

#include "src/editing/Editing.h"
#include "src/editing/TextTransforms.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace {

const QChar kOpenDouble(0x201C);
const QChar kCloseDouble(0x201D);
const QChar kOpenSingle(0x2018);
const QChar kCloseSingle(0x2019);

bool opensAfter(QChar before) { return before == QChar(32) || before == QChar(13); }

// The whole text converted in place of itself, with every character's attributes kept.
void convertWhole(EditField &field, QString (*convert)(const QString &))
{
    const StyledText styled = field.StyledText();
    const QString text = styled.Text();
    const QString converted = convert(text);
    if (converted != text)
        field.setStyledText(Editing::retexted(styled, converted));
}

// The selection converted one changed character at a time; each keeps its own attributes.
void convertSelection(EditField &field, const QString &converted)
{
    const int start = field.SelStart();
    const QString selected = field.SelText();
    for (int i = 0; i < selected.size(); ++i) {
        if (selected.at(i) == converted.at(i))
            continue;
        field.setSelStart(start + i);
        field.setSelLength(1);
        field.setSelText(converted.at(i));
    }
}

// The two commands' common steps: one undo snapshot, then the whole text when nothing or all of
// it is selected, else the selection. The change events take no second snapshot meanwhile, so
// one Undo brings back the text as it was whatever the conversion takes.
void convertQuotes(docWindow &doc, QString (*whole)(const QString &), QString (*selection)(const QString &))
{
    EditField &field = *doc.wpText;
    Editing::saveUndo(doc);
    doc.doingUndo = true;
    if (field.SelLength() == 0 || field.SelLength() == field.Text().size())
        convertWhole(field, whole);
    else
        convertSelection(field, selection(field.SelText()));
    doc.doingUndo = false;
}

} // namespace

namespace Editing {

QString smartQuotesWhole(const QString &text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const bool opening = i == 0 || opensAfter(out.at(i - 1));
        if (c == u'"' || c == kCloseDouble)
            out[i] = opening ? kOpenDouble : kCloseDouble;
        else if (c == u'\'' || c == kCloseSingle)
            out[i] = opening ? kOpenSingle : kCloseSingle;
    }
    return out;
}

QString smartQuotesSelection(const QString &selected)
{
    QString out = selected;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const bool opening = i == 0 || opensAfter(selected.at(i - 1));
        if (c == u'"')
            out[i] = opening ? kOpenDouble : kCloseDouble;
        else if (c == u'\'')
            out[i] = opening ? kOpenSingle : kCloseSingle;
    }
    return out;
}

QString dumbQuotes(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == kOpenDouble || c == kCloseDouble)
            c = u'"';
        else if (c == kOpenSingle || c == kCloseSingle)
            c = u'\'';
    }
    return out;
}

void convertSmartQuotes(docWindow &doc) { convertQuotes(doc, smartQuotesWhole, smartQuotesSelection); }

void convertDumbQuotes(docWindow &doc) { convertQuotes(doc, dumbQuotes, dumbQuotes); }

StyledText retexted(const StyledText &styled, const QString &text)
{
    StyledText out;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        StyleRun run = styled.StyleRun(i);
        const StyledText::Range range = styled.StyleRunRange(i);
        run.Text = text.mid(range.StartPos, range.Length);
        out.AppendStyleRun(run);
    }
    return out;
}

} // namespace Editing
