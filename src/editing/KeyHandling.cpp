// The text area's keys and the word and line moves they use.

#include "src/editing/CharacterSteps.h"
#include "src/editing/Editing.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/sections/Sections.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

#include <QFile>

using namespace GlobalsModule;

namespace {

// Turns keys pressed in the text area into edits, moves and section changes. wpText_KeyDown first
// lets noteTypingKey decide on an undo snapshot, then tries its cases in order, so an earlier case
// wins over a later one. It returns true for a key it has dealt with and false for one left to the
// text area. moveCursor only computes positions; deleteWord and the line moves turn them into
// selections. The run of typing lives in the document's typingRun and typingTime, which carry it
// from one key to the next.
const QChar kCR(13);
const QChar kOpenDouble(0x201C);
const QChar kCloseDouble(0x201D);
const QChar kOpenSingle(0x2018);
const QChar kCloseSingle(0x2019);

// Takes a whole character as a string, which may be two code units long. The empty string is no
// delimiter, so loops that rely on this need their own bounds test.
bool isDelimiter(const QString &c)
{
    return c == QLatin1String(" ") || c == QLatin1String(".") || c == QLatin1String("?")
        || c == QLatin1String("!") || c == QString(kCR);
}

bool isBlank(const QString &c) { return c == QLatin1String(" "); }

// The whole character that ends at position; empty at the start.
QString characterBefore(const QString &text, int position)
{
    if (position <= 0)
        return {};
    const int start = Editing::previousCharacter(text, position);
    return text.mid(start, position - start);
}

void select(EditField &text, int start, int length)
{
    text.setSelStart(start);
    text.setSelLength(length);
}

// Relies on the arrow codes lying together, with Left the lowest and Down the highest.
bool isArrow(char16_t code) { return code >= ::KeyCode::Left && code <= ::KeyCode::Down; }

// Keys that only move or ask; every other key that reaches the text area types or deletes.
bool movesOnly(char16_t code)
{
    return isArrow(code) || code == ::KeyCode::Home || code == ::KeyCode::End || code == ::KeyCode::PageUp
           || code == ::KeyCode::PageDown || code == ::KeyCode::Escape || code == ::KeyCode::Help;
}

// Deletes the selection, or with none the word before the insertion point (after it, forward).
void deleteWord(docWindow &doc, bool forward)
{
    EditField &text = *doc.wpText;
    if (text.SelLength() == 0) {
        const int s = text.SelStart();
        if (forward)
            select(text, s, Editing::moveCursor(doc, QStringLiteral("wordforward"), s) - s);
        else {
            const int b = Editing::moveCursor(doc, QStringLiteral("wordbackward"), s);
            select(text, b, s - b);
        }
    }
    // At the end of the text, or the start when going back, moveCursor returns the same position;
    // the selection stays empty and nothing is written.
    if (text.SelLength() > 0)
        text.setSelText(QString());
}

// A run of typing keeps one snapshot, taken before its first key: keys that follow one another
// within the typing wait belong to the run, and a move of the insertion point ends it.
void noteTypingKey(docWindow &doc, char16_t code)
{
    if (doc.doingUndo)
        return;
    if (movesOnly(code)) {
        doc.typingRun = false;
        return;
    }
    // Backspace and Delete are let through because deleteWord takes no snapshot of its own.
    if (Keyboard::AsyncCommandKey() && code != ::KeyCode::Backspace && code != ::KeyCode::ForwardDelete)
        return; // a shortcut, or a command that takes its own snapshot
    // The wait is measured from the previous key, not from the start of the run, so steady typing
    // of any length keeps its one snapshot.
    if (!doc.typingRun || Ticks() - doc.typingTime > Editing::kTypingWait)
        Editing::saveUndo(doc, QStringLiteral("Typing"));
    doc.typingRun = true;
    doc.typingTime = int(Ticks());
}

} // namespace

namespace Editing {

QString laughText()
{
    // The resource is read on the first call only; if it can't be opened, the text stays empty for
    // the rest of the run.
    static const QString text = [] {
        QFile file(QStringLiteral(":/text/laugh.txt"));
        QString t;
        if (file.open(QIODevice::ReadOnly))
            t = QString::fromUtf8(file.readAll()).trimmed();
        t.replace(QChar(10), kCR);
        return t;
    }();
    return text;
}

int moveCursor(const docWindow &doc, const QString &direction, int position)
{
    const QString text = doc.wpText->Text();
    const int length = int(text.size());
    // Positions outside the text are allowed and clipped to its ends.
    position = qBound(0, position, length);
    // At 0 the search would start from -1, which means the last character, hence the separate
    // case. In "ab CR cd", position 4 finds the CR at 2 and gives 3.
    if (direction.compare(QLatin1String("startline"), Qt::CaseInsensitive) == 0)
        return position == 0 ? 0 : int(text.lastIndexOf(kCR, position - 1)) + 1;
    if (direction.compare(QLatin1String("endline"), Qt::CaseInsensitive) == 0) {
        const qsizetype end = text.indexOf(kCR, position);
        return end < 0 ? length : int(end);
    }
    if (direction.compare(QLatin1String("wordforward"), Qt::CaseInsensitive) == 0) {
        if (position >= length)
            return length;
        // q stands after c, the character just passed.
        int q = nextCharacter(text, position);
        QString c = text.mid(position, q - position);
        auto step = [&] {
            // Clearing c at the end of the text also ends the loop over blanks, since the empty
            // string is not blank.
            if (q >= length) {
                c.clear();
                return;
            }
            const int next = nextCharacter(text, q);
            c = text.mid(q, next - q);
            q = next;
        };
        while (isBlank(c))
            step();
        // The delimiter that ends the word is passed too: in "one two. x", position 3 skips the
        // blank, runs through "two" and stops at 8, behind the full stop.
        while (q < length && !isDelimiter(c))
            step();
        return qMin(q, length);
    }
    if (direction.compare(QLatin1String("wordbackward"), Qt::CaseInsensitive) == 0) {
        if (position <= 0)
            return 0;
        // The character just before the position is always passed; c is the one before q.
        int q = previousCharacter(text, position);
        QString c = characterBefore(text, q);
        auto step = [&] {
            q = previousCharacter(text, q);
            c = characterBefore(text, q);
        };
        while (isBlank(c))
            step();
        // The delimiter before the word is not passed: in "one two", position 7 goes back to 4,
        // and from 4 on to 0. At the start c is empty, so the test of q ends the loop.
        while (q >= 1 && !isDelimiter(c))
            step();
        return qMax(q, 0);
    }
    return doc.wpText->SelStart();
}


bool WindowEvents::wpText_KeyDown(docWindow &doc, const QString &key)
{
    using namespace Keyboard;
    EFSpellingClass &text = *doc.wpText;
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    // Quotes are ordinary characters by code but must get past the early return below to reach the
    // smart quote step.
    const bool isQuote = code == u'"' || code == u'\'';
    noteTypingKey(doc, code);
    // Ctrl+Backspace and Ctrl+Delete delete a word, as in every editor of the desktop.
    if (AsyncCommandKey() && (code == ::KeyCode::Backspace || code == ::KeyCode::ForwardDelete)) {
        deleteWord(doc, code == ::KeyCode::ForwardDelete);
        text.changed = false;
        return true;
    }

    // Ordinary characters leave here for the text area. The blank, code 32, goes on because it can
    // expand a glossary item.
    if (code > 32 && !AsyncControlKey() && !isQuote) {
        text.changed = true;
        return false;
    }
    if (code == ::KeyCode::Return && text.Text().compare(QLatin1String("Plum fable"), Qt::CaseInsensitive) == 0) {
        // The range setters clip, so a shorter story would only lose the styles past its end.
        text.setVisible(false);
        // The area is hidden while text and styles are set and shown again once all are in place.
        // The last range ends at 60 + 28 = 88, the length laughText has to reach.
        text.setText(Editing::laughText());
        text.setSize(0, 59, 18);
        text.setBold(0, 59, true);
        text.setItalic(1, 59, true);
        text.setItalic(60, 28, true);
        text.setVisible(true);
        return true;
    }
    // Cleared here and set again only at the bottom, so a key handled in between leaves it false.
    text.changed = false;
    // Alt+Left goes back to the section shown before, as Back does in a browser.
    if (AsyncOptionKey() && !AsyncCommandKey() && code == ::KeyCode::Left && doc.previousSection != -1) {
        Sections::showPreviousSection(doc);
        return true;
    }
    if (code == ::KeyCode::Help) {
        if (ApplicationServices *application = ApplicationServices::current())
            application->showHelp(false);
        return true;
    }
    // There is no return after the expansion: the blank or Return goes on through the cases below.
    if (gAutoExpandGlossary && (code == ::KeyCode::Return || code == u' ') && !AsyncShiftKey())
        Findmarks::processGlossaryItem(doc);
    if (isArrow(code))
        doc.OkayToDrawInfo = true;

    if (AsyncOptionKey()) {
        // Shift turns the deletion forward. With a selection the key falls through to the later
        // cases.
        if (code == ::KeyCode::Backspace && text.SelLength() == 0) {
            deleteWord(doc, AsyncShiftKey());
            return true;
        }
        if (code == ::KeyCode::Up || code == ::KeyCode::Down) {
            const int rows = doc.topicsList->ListCount();
            int row = doc.topicsList->ListIndex() + (code == ::KeyCode::Up ? -1 : 1);
            // The rows wrap around: with five, Up from row 0 goes to 4 and Down from row 4 goes to
            // 0.
            if (row < 0)
                row = rows - 1;
            else if (row >= rows)
                row = 0;
            doc.topicsList->setListIndex(row);
            return true;
        }
        // Must come before the plain Tab case, which would insert the tab text.
        if (code == ::KeyCode::Tab) {
            Findmarks::processGlossaryItem(doc);
            return true;
        }
    }

    if (AsyncShiftKey() && text.SelLength() == 0 && code == ::KeyCode::Backspace) {
        const int s = text.SelStart();
        // Shift+Backspace deletes forward, and nextCharacter gives the end of the whole character
        // after the caret.
        select(text, s, Editing::nextCharacter(text.Text(), s) - s);
        text.setSelText(QString());
        return true;
    }

    // Comes before the Control moves and digits, so a curly quote just before the caret is made
    // straight first and the key does nothing else.
    if (gSmartQuotes && AsyncControlKey()) {
        const int s = text.SelStart();
        const QString before = characterBefore(text.Text(), s);
        if (before == kOpenDouble || before == kCloseDouble || before == kOpenSingle || before == kCloseSingle) {
            const bool isDouble = before == kOpenDouble || before == kCloseDouble;
            select(text, s - 1, 1);
            text.setSelText(isDouble ? QStringLiteral("\"") : QStringLiteral("'"));
            return true;
        }
    }

    if (AsyncControlKey()) {
        const int start = text.SelStart();
        const int length = text.SelLength();
        const int end = start + length;
        const int textLength = int(text.Text().size());
        switch (code) {
        case ::KeyCode::Left: {
            // The far end of the selection stays put while Shift extends it to the left: 10 to 14
            // on a line starting at 6 becomes 6 to 14.
            const int anchor = length > 0 ? end : start;
            const int lineStart = Editing::moveCursor(doc, QStringLiteral("startline"), start);
            if (AsyncShiftKey())
                select(text, lineStart, anchor - lineStart);
            else
                text.setSelStart(lineStart);
            return true;
        }
        case ::KeyCode::Right: {
            int p = start;
            // The line end is sought from the selection's end, so a selection over several lines
            // goes to the end of its last one. With Shift the old start is kept: 10 to 14 with the
            // line end at 20 becomes 10 to 20.
            if (length > 0) {
                p = end;
                text.setSelLength(0);
            }
            const int lineEnd = Editing::moveCursor(doc, QStringLiteral("endline"), p);
            if (AsyncShiftKey())
                select(text, start, lineEnd - start);
            else
                text.setSelStart(lineEnd);
            return true;
        }
        case ::KeyCode::Up:
            if (AsyncShiftKey())
                select(text, 0, start);
            else
                text.setSelStart(0);
            return true;
        case ::KeyCode::Down:
            if (AsyncShiftKey())
                select(text, start, textLength - start);
            else
                text.setSelStart(textLength);
            return true;
        default:
            if (code >= u'0' && code <= u'9') {
                // Digits 1 to 9 choose the items of those numbers, and 0 chooses item 10.
                Findmarks::doGlossaryItem(doc, code == u'0' ? 10 : code - u'0');
                return true;
            }
            break;
        }
    }

    // Shift+Tab gives the keyboard back to the control before the text area.
    if (code == ::KeyCode::Tab && !Keyboard::AsyncShiftKey()) {
        text.setSelText(gTabWidth);
        return true;
    }
    // The arrow itself is not used up here; it goes on to the end and is left to the text area.
    if (isArrow(code))
        doc.updateDisplay();

    if (gSmartQuotes && isQuote) {
        const int s = text.SelStart();
        const QString before = characterBefore(text.Text(), s);
        const bool isDouble = code == u'"';
        const QChar opening = isDouble ? kOpenDouble : kOpenSingle;
        const QChar closing = isDouble ? kCloseDouble : kCloseSingle;
        const QString straight = isDouble ? QStringLiteral("\"") : QStringLiteral("'");
        // A quote typed right after one of its own kind replaces it instead of adding another, so
        // repeated presses at the start of a line give opening, closing, opening. before is not
        // empty here, so s - 1 is a valid position.
        if (before == opening || before == straight) {
            select(text, s - 1, 1);
            text.setSelText(closing);
        } else if (before == closing) {
            select(text, s - 1, 1);
            text.setSelText(opening);
        } else if (before.isEmpty() || before == QLatin1String(" ") || before == kCR) {
            text.setSelText(opening);
        } else {
            text.setSelText(closing);
        }
        return true;
    }

    // Keys no case has claimed, such as a plain Backspace or Return, are left to the text area.
    text.changed = true;
    return false;
}

} // namespace Editing
