// The text area's menu commands: fonts, sizes and colours, case, paragraph and text conversions
// and setting all text to the default style.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/sections/ConfirmDialog.h"
#include "src/sections/Sections.h"
#include "src/shared/ColorList.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/TextHelpers.h"
#include "src/findmarks/Findmarks.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QRegularExpression>

#include <algorithm>

using namespace GlobalsModule;

namespace {

// Turns the text area's menu and toolbar commands into changes of style or text. The text commands
// read the selection, build the new string in helpers that touch no document, and give it to
// replaceSelection, which writes it, selects it again, marks the document changed and refreshes
// the display. Paragraphs are separated by CR throughout, so the helpers split and join on it. The
// snapshot has to come before the first change; doParagraph leaves it to its caller, while the
// case, style and conversion commands take it themselves. Setting all text to the default style
// works on the section records instead of the text area and then shows the current section anew.
const QChar kCR(13);
const QChar kLF(10);

// The range a conversion works on: the selection, or the whole text when nothing (or everything)
// is selected.
void selectWorkRange(EditField &text)
{
    // The widening happens in the text area itself, so the later SelText and replaceSelection act
    // on the same range without it being passed along.
    if (text.SelLength() == 0)
        text.SelectAll();
}

// Replaces the selection by converted text and selects the result, so a second command applies
// to the same range.
void replaceSelection(docWindow &doc, const QString &converted)
{
    EditField &text = *doc.wpText;
    // The start is read before the text is set, because inserting moves the insertion point.
    const int start = text.SelStart();
    text.setSelText(converted);
    text.setSelStart(start);
    // The length comes from the new text, not the old selection: indenting two one-letter lines
    // turns 3 characters into 5.
    text.setSelLength(int(converted.size()));
    doc.textHasChanged(true);
    doc.updateDisplay();
}

// Applies a conversion to every paragraph (CR-separated line) of the text.
template <typename F>
QString eachLine(const QString &text, F convert)
{
    // Empty parts are kept, so blank lines reach the conversion too and the join puts back as many
    // CRs as there were.
    QStringList lines = text.split(kCR);
    for (QString &line : lines)
        line = convert(line);
    return lines.join(kCR);
}

// The flag stays set across blanks, digits and quotes until a letter uses it up: "hELLO. 2 be"
// becomes "Hello. 2 Be". A CR starts a sentence as well, so headings without a full stop are
// capitalised.
QString sentenceCase(const QString &text)
{
    QString out = text.toLower();
    bool startOfSentence = true;
    for (QChar &c : out) {
        if (startOfSentence && c.isLetter()) {
            c = c.toUpper();
            startOfSentence = false;
        } else if (c == u'.' || c == u'!' || c == u'?' || c == kCR) {
            startOfSentence = true;
        }
    }
    return out;
}

// Here the flag is worked out afresh after each character, so only a letter directly behind a
// separator is raised: "well-known 2nd" becomes "Well-Known 2nd". An apostrophe is no separator,
// which keeps "don't" from turning into "Don'T".
QString wordCase(const QString &text)
{
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar &c : out) {
        if (startOfWord && c.isLetter())
            c = c.toUpper();
        startOfWord = c.isSpace() || c == u'-' || c == u'(' || c == u'"';
    }
    return out;
}

// Straight quotes become curly ones: opening after white space, an opening bracket or the start,
// closing elsewhere.
QString smartQuotes(const QString &text, QChar before)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A null character stands for the start of the text and so counts as opening.
        const bool opening = before.isNull() || before.isSpace() || before == u'(' || before == u'[';
        if (c == u'"')
            out += opening ? QChar(0x201C) : QChar(0x201D);
        else if (c == u'\'')
            out += opening ? QChar(0x2018) : QChar(0x2019);
        else
            out += c;
        // In say "hi" the first quote follows a blank and opens, the second follows the i and
        // closes; an apostrophe inside a word closes for the same reason.
        before = c;
    }
    return out;
}

QString dumbQuotes(QString text)
{
    text.replace(QChar(0x201C), u'"').replace(QChar(0x201D), u'"');
    text.replace(QChar(0x2018), u'\'').replace(QChar(0x2019), u'\'');
    return text;
}

} // namespace

namespace Editing {

void setSelectionFont(docWindow &doc, const QString &font)
{
    // Leaving before the snapshot keeps a call without effect from adding an undo step; the size
    // and colour setters do the same.
    if (font.isEmpty())
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextFont(font);
    doc.updateDisplay();
}

void setSelectionSize(docWindow &doc, int size)
{
    if (size <= 0)
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextSize(size);
    doc.updateDisplay();
}

void setSelectionColor(docWindow &doc, const QString &colourName)
{
    if (colourName.isEmpty())
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextColor(chooseColor(colourName, doc.wpText->SelTextColor()));
    doc.updateDisplay();
}

void doCase(docWindow &doc, int kind)
{
    // Both refusals, a wrong kind and an empty selection, come before saveUndo, so neither leaves
    // an undo step behind.
    if (kind < 0 || kind > 3)
        return;
    EditField &text = *doc.wpText;
    if (text.SelLength() == 0)
        return;
    saveUndo(doc);
    const QString selected = text.SelText();
    QString converted;
    switch (kind) {
    case 0:
        converted = selected.toUpper();
        break;
    case 1:
        converted = selected.toLower();
        break;
    case 2:
        converted = wordCase(selected);
        break;
    // The range check above leaves only 3 for this branch.
    default:
        converted = sentenceCase(selected);
        break;
    }
    replaceSelection(doc, converted);
}

void doCase(docWindow &doc, const QString &rowText)
{
    // The position in this array is the kind passed on, so its order must match the switch in the
    // other doCase. A text that matches no entry changes nothing.
    static const char *const kinds[] = {"uppercase", "lowercase", "wordcase", "sentencecase"};
    for (int i = 0; i < 4; ++i) {
        if (rowText.compare(QLatin1String(kinds[i]), Qt::CaseInsensitive) == 0)
            doCase(doc, i);
    }
}

void doParagraph(docWindow &doc, int kind)
{
    if (kind < 0 || kind > 3)
        return;
    EditField &text = *doc.wpText;
    // Whole paragraphs: from the start of the first selected one to the end of the last.
    const QString all = text.Text();
    const int selStart = text.SelStart();
    const int selEnd = selStart + text.SelLength();
    // The search begins one before the selection, so a CR just before it ends the previous
    // paragraph. Position 0 is kept apart because a start of -1 would make lastIndexOf search from
    // the end of the text.
    const int start = selStart > 0 ? int(all.lastIndexOf(kCR, selStart - 1)) + 1 : 0;
    // Searching from the last selected character keeps a selected closing CR from drawing in the
    // next paragraph: in "ab CR cd CR ef", selecting "d CR" (4 to 6) finds the CR at 5 and takes
    // only "cd". With an empty selection qMax stops the search from beginning before the caret,
    // where it could find the CR in front of the paragraph.
    int end = int(all.indexOf(kCR, qMax(selStart, selEnd - 1)));
    if (end < 0)
        end = int(all.size());
    QStringList paragraphs = all.mid(start, end - start).split(kCR);
    switch (kind) {
    case 0:
        for (QString &p : paragraphs)
            p = QStringLiteral("\u2022 ") + p;
        break;
    case 1:
        for (int i = 0; i < paragraphs.size(); ++i)
            paragraphs[i] = QString::number(i + 1) + QStringLiteral(". ") + paragraphs[i];
        break;
    case 2:
    case 3:
        // Paragraphs that differ only in letter case compare equal, and the stable sort keeps them
        // in their present order.
        std::stable_sort(paragraphs.begin(), paragraphs.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        // Reversing the sorted list also turns equal entries around: b, A, a sorts to A, a, b and
        // reverses to b, a, A.
        if (kind == 3)
            std::reverse(paragraphs.begin(), paragraphs.end());
        break;
    }
    // The selection is widened to the whole paragraphs first, since replaceSelection overwrites
    // whatever is selected. The CR at end lies outside the range and stays.
    text.setSelStart(start);
    text.setSelLength(end - start);
    replaceSelection(doc, paragraphs.join(kCR));
}

void doParagraph(docWindow &doc, const QString &rowText)
{
    static const char *const kinds[] = {"Bullet Paragraphs", "Number Paragraphs", "Sort Paragraphs",
                                        "Reverse Sort Paragraphs"};
    for (int i = 0; i < 4; ++i) {
        if (rowText.compare(QLatin1String(kinds[i]), Qt::CaseInsensitive) == 0)
            doParagraph(doc, i);
    }
}

void conversionFunctions(docWindow &doc, const QString &kind)
{
    EditField &text = *doc.wpText;
    // The snapshot precedes selectWorkRange, so it is taken while the user's own selection still
    // stands.
    saveUndo(doc);
    selectWorkRange(text);
    const QString selected = text.SelText();
    QString converted;
    if (kind == QLatin1String("indent")) {
        converted = eachLine(selected, [](const QString &line) { return QChar(9) + line; });
    } else if (kind == QLatin1String("unindent")) {
        // One leading tab or blank goes per call, so a line with two tabs keeps one.
        converted = eachLine(selected, [](const QString &line) {
            return line.startsWith(QChar(9)) || line.startsWith(u' ') ? line.mid(1) : line;
        });
    } else if (kind == QLatin1String("form paragraphs")) {
        // Single line ends inside a paragraph become blanks; blank lines stay paragraph ends.
        QStringList paragraphs = selected.split(QString(kCR) + kCR);
        for (QString &p : paragraphs)
            p.replace(kCR, u' ');
        converted = paragraphs.join(QString(kCR) + kCR);
    } else if (kind == QLatin1String("return")) {
        converted = selected;
        converted.replace(kCR, QString(kCR) + kCR);
    } else if (kind == QLatin1String("double return")) {
        converted = selected;
        // Pairs are taken from left to right in a single pass: four CRs become two, and three also
        // become two.
        converted.replace(QString(kCR) + kCR, QString(kCR));
    } else if (kind == QLatin1String("line feed")) {
        converted = selected;
        // CR LF pairs must go first; otherwise the LF of each pair would become a second CR and
        // add a blank line.
        converted.replace(QString(kCR) + kLF, QString(kCR));
        converted.replace(kLF, kCR);
    } else if (kind == QLatin1String("line feed delete")) {
        converted = selected;
        converted.remove(kLF);
    } else if (kind == QLatin1String("space runs")) {
        converted = selected;
        converted.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
    } else if (kind == QLatin1String("email quotes")) {
        converted = eachLine(selected, [](const QString &line) {
            QString out = line;
            // The marks may be spaced, so "> > hi" gives "hi". One blank after the last mark goes
            // with them, and further indentation stays: ">   hi" keeps two blanks.
            out.remove(QRegularExpression(QStringLiteral("^(\\s*>)+\\s?")));
            return out;
        });
    } else if (kind == QLatin1String("strip HTML")) {
        converted = selected;
        // A match needs both brackets with none between them, so a lone "<" stays. The class also
        // matches CR, so a tag spread over two lines is removed.
        converted.remove(QRegularExpression(QStringLiteral("<[^<>]*>")));
    } else {
        return;
    }
    // An unchanged result is not written back, so it does not mark the document changed.
    if (converted != selected)
        replaceSelection(doc, converted);
}

void convertSmartQuotes(docWindow &doc)
{
    EditField &text = *doc.wpText;
    saveUndo(doc);
    selectWorkRange(text);
    const int start = text.SelStart();
    // The character in front of the range decides which way a quote at its very start turns.
    const QChar before = start > 0 ? text.Text().at(start - 1) : QChar();
    const QString selected = text.SelText();
    const QString converted = smartQuotes(selected, before);
    if (converted != selected)
        replaceSelection(doc, converted);
}

void convertDumbQuotes(docWindow &doc)
{
    EditField &text = *doc.wpText;
    saveUndo(doc);
    selectWorkRange(text);
    const QString selected = text.SelText();
    const QString converted = dumbQuotes(selected);
    if (converted != selected)
        replaceSelection(doc, converted);
}

bool setAllTextToDefault(docWindow &doc)
{
    const int index = returnDefaultStyle(doc);
    if (!Keyboard::AsyncOptionKey()) {
        hidePalettes();
        ConfirmDialog &dialog = ConfirmDialog::get();
        dialog.question->setText(
            QStringLiteral("This will set all the text of every section to the font and style settings of your "
                           "Default Style. This cannot be undone.")
            + kCR + kCR + QStringLiteral("Are you sure you want to do this?"));
        // The window is tracked over the modal dialog, and doc is used again only once it is known
        // to be still open.
        WindowRef<docWindow> self(&doc);
        dialog.ShowModalWithin(doc);
        // This comes before the test of the answer, so the palettes return on a refusal as well.
        showPalettes();
        if (!self.isOpen() || gTheResult != QLatin1String("OK"))
            return false;
    }
    if (index < 1) {
        Beep();
        MsgBox(QStringLiteral("You must have a Default Style specified to use this feature. Set the Default Style "
                              "in the Stylesheet Palette when you edit a style."));
        return true;
    }
    const styleClass &style = doc.theStylesheet[index];
    // The loop reads the records, so the text area's current content has to be in its record
    // first.
    Sections::storeShownSection(doc);
    for (int i = 1; i < doc.theText.size(); ++i) {
        TextClass &section = doc.theText[i];
        ::StyledText styled;
        // A new styled text is built from the plain characters, so none of the section's earlier
        // styling carries over.
        styled.setText(section.text);
        const int length = int(section.text.size());
        styled.setFont(0, length, style.textFont);
        styled.setSize(0, length, style.textSize);
        styled.setTextColor(0, length, style.textColor);
        styled.setBold(0, length, style.bold);
        styled.setItalic(0, length, style.italic);
        styled.setUnderline(0, length, style.underline);
        section.sText = styled;
    }
    // Show the shown section again from its record.
    const int row = doc.topicsList->ListIndex();
    // Going through -1 makes the second call a real change of row.
    doc.topicsList->setListIndex(-1);
    doc.topicsList->setListIndex(row);
    doc.textHasChanged(true);
    return true;
}

} // namespace Editing

void docWindow::CaseButton_Change(const QString &text, int /*index*/)
{
    // doCase takes its own snapshot, unlike doParagraph below.
    Editing::doCase(*this, text);
}

void docWindow::bulletButton_Change(const QString &text, int /*index*/)
{
    Editing::saveUndo(*this);
    Editing::doParagraph(*this, text);
}
