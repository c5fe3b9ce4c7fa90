// Named bookmarks: the document's list of "<bookmark name>" codes, jumping to them, inserting and
// clearing them, and the bookmark menus.

#include "src/findmarks/Findmarks.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/document/DocumentEditing.h"
#include "src/findmarks/NameBookmarkDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace GlobalsModule;

namespace {

const QString kBookmark = QStringLiteral("<bookmark ");

// Shows section row's text with [start, start + length) selected and its first line at the top.
void showFound(docWindow &doc, int row, int start, int length)
{
    doc.topicsList->setListIndex(row);
    doc.wpText->setSelStart(start);
    doc.wpText->setSelLength(length);
    doc.wpText->setScrollPosition(doc.wpText->LineNumAtCharPos(start));
}

// Takes the code markup of the bookmark [at, end] out of the field: "<bookmark " and ">" go, the
// name stays as the text it marked, with its style runs. Returns where the name now ends.
qsizetype unwrapBookmarkCode(EditField &field, qsizetype at, qsizetype end)
{
    field.setSelStart(int(end));
    field.setSelLength(1);
    field.setSelText(QString());
    field.setSelStart(int(at));
    field.setSelLength(int(kBookmark.size()));
    field.setSelText(QString());
    return end - kBookmark.size();
}

// Unwraps every bookmark code of the field. Returns whether there was any.
bool removeBookmarkCodes(EditField &field)
{
    bool removed = false;
    qsizetype end = 0;
    for (qsizetype at = Findmarks::findBookmarkCode(field.Text(), 0, end); at >= 0;
         at = Findmarks::findBookmarkCode(field.Text(), at, end)) {
        at = unwrapBookmarkCode(field, at, end);
        removed = true;
    }
    return removed;
}

// What removeBookmarkCodes does to a field holding styled, on the value: the markup of each code,
// looked for after the one before it, cut out, and runs that come to touch with the same attributes
// joined as the text area joins them. False, and out untouched, when there is no code.
bool cutBookmarkCodes(const StyledText &styled, StyledText &out)
{
    const QString text = styled.Text();
    std::vector<std::pair<qsizetype, qsizetype>> cuts; // [from, to)
    qsizetype end = 0;
    for (qsizetype at = Findmarks::findBookmarkCode(text, 0, end); at >= 0;
         at = Findmarks::findBookmarkCode(text, end + 1, end)) {
        cuts.emplace_back(at, at + kBookmark.size());
        cuts.emplace_back(end, end + 1);
    }
    if (cuts.empty())
        return false;
    std::vector<StyleRun> runs;
    auto append = [&runs](const StyleRun &style, const QString &piece) {
        if (piece.isEmpty())
            return;
        if (!runs.empty() && runs.back().sameStyle(style)) {
            runs.back().Text += piece;
            return;
        }
        runs.push_back(style);
        runs.back().Text = piece;
    };
    size_t cut = 0;
    for (int r = 0; r < styled.StyleRunCount(); ++r) {
        const StyleRun &run = styled.StyleRun(r);
        const StyledText::Range range = styled.StyleRunRange(r);
        qsizetype from = range.StartPos;
        while (from < range.EndPos()) {
            while (cut < cuts.size() && cuts[cut].second <= from)
                ++cut;
            const qsizetype keepTo =
                cut < cuts.size() ? std::clamp(cuts[cut].first, from, qsizetype(range.EndPos())) : range.EndPos();
            append(run, run.Text.mid(from - range.StartPos, keepTo - from));
            from = keepTo;
            if (cut < cuts.size() && from >= cuts[cut].first)
                from = std::min(cuts[cut].second, qsizetype(range.EndPos()));
        }
    }
    out = StyledText();
    for (const StyleRun &run : runs)
        out.AppendStyleRun(run);
    return true;
}

} // namespace

namespace Findmarks {

qsizetype findBookmarkCode(const QString &text, qsizetype from, qsizetype &end)
{
    const qsizetype at = text.indexOf(kBookmark, from, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    // A "<bookmark " with no ">" after it is no code, and neither is any later one.
    end = text.indexOf(u'>', at + kBookmark.size());
    return end >= 0 ? at : -1;
}

void buildNamedBookmarks(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    doc.namedBookmarks = QStringList{QString()};
    if (doc.bookmarkButton->menu)
        doc.bookmarkButton->menu->removeAll();
    for (int i = 1; i < doc.theText.size(); ++i) {
        const QString &text = doc.theText[i].text;
        qsizetype end = 0;
        for (qsizetype at = findBookmarkCode(text, 0, end); at >= 0; at = findBookmarkCode(text, at + 1, end)) {
            const qsizetype start = at + kBookmark.size();
            const QString name = text.mid(start, end - start);
            doc.namedBookmarks.append(name);
            if (doc.bookmarkButton->menu)
                doc.bookmarkButton->menu->Append(std::make_shared<MenuItem>(name));
        }
    }
    doc.bookmarkButton->setEnabled(doc.namedBookmarks.size() > 1);
}

bool findNamedBookmark(docWindow &doc, const QString &code)
{
    const int count = int(doc.theText.size()) - 1;
    if (count < 1 || code.isEmpty())
        return false;
    documentCommands().sections().storeShownSection(doc);
    const int first = qMax(0, doc.topicsList->ListIndex());
    for (int step = 0; step < count; ++step) {
        const int row = (first + step) % count;
        const qsizetype at = doc.theText[row + 1].text.indexOf(code, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        showFound(doc, row, int(at), int(code.size()));
        return true;
    }
    return false;
}

bool findNextBookmark(docWindow &doc)
{
    const int count = int(doc.theText.size()) - 1;
    if (count < 1)
        return false;
    documentCommands().sections().storeShownSection(doc);
    const bool rowShown = doc.topicsList->ListIndex() >= 0;
    const int first = qMax(0, doc.topicsList->ListIndex());
    const int caret = rowShown ? doc.wpText->SelStart() + doc.wpText->SelLength() : 0;
    // The starting section from the caret, the others from their beginnings, and last the
    // starting section again from its beginning.
    for (int step = 0; step <= count; ++step) {
        const int row = (first + step) % count;
        const QString &text = doc.theText[row + 1].text;
        qsizetype end = 0;
        const qsizetype at = findBookmarkCode(text, step == 0 ? caret : 0, end);
        if (at < 0)
            continue;
        showFound(doc, row, int(at), int(end - at + 1));
        return true;
    }
    return false;
}

void menuJumpToBookmark(docWindow &doc)
{
    if (!findNextBookmark(doc))
        Beep();
}

void chooseBookmark(docWindow &doc, const QString &name, bool insertLink)
{
    if (insertLink) {
        doc.wpText->setSelText(QStringLiteral("<link ") + name + QStringLiteral(">"));
        return;
    }
    if (!findNamedBookmark(doc, kBookmark + name + QStringLiteral(">"))) {
        Beep();
        buildNamedBookmarks(doc);
    }
}

void insertBookmark(docWindow &doc)
{
    EditField &text = *doc.wpText;
    // A ">" in the name would end the code inside it, as the name dialog knows.
    if (text.SelLength() > 0 && text.SelText().contains(u'>')) {
        Beep();
        return;
    }
    Editing::saveUndo(doc);
    if (text.SelLength() > 0) {
        text.setSelText(kBookmark + text.SelText() + QStringLiteral(">"));
    } else {
        QString names;
        for (int i = 1; i < doc.namedBookmarks.size(); ++i)
            names += doc.namedBookmarks[i] + QChar(9);
        gSectionName = names;
        WindowRef<docWindow> self(&doc);
        NameBookmarkDialog::get().ShowModal();
        if (!self || gSectionName.isEmpty())
            return;
        text.setSelText(kBookmark + gSectionName + QStringLiteral(">"));
    }
    buildNamedBookmarks(doc); // stores the text area first
}

void clearSectionBookmarks(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    Editing::saveUndo(doc);
    const bool wasDoingUndo = doc.doingUndo;
    doc.doingUndo = true;
    removeBookmarkCodes(*doc.wpText);
    doc.doingUndo = wasDoingUndo;
    buildNamedBookmarks(doc);
}

qsizetype bookmarkCodeAround(const QString &text, int position, qsizetype &end)
{
    if (position < 0 || position > text.size())
        return -1;
    // The last "<" at or before the position that opens a code reaching to it or past it.
    const qsizetype at = text.lastIndexOf(kBookmark, qMin<qsizetype>(position, text.size() - 1), Qt::CaseInsensitive);
    if (at < 0 || findBookmarkCode(text, at, end) != at || end < position)
        return -1;
    return at;
}

bool removeBookmarkAt(docWindow &doc, int position)
{
    EditField &text = *doc.wpText;
    qsizetype end = 0;
    const qsizetype at = bookmarkCodeAround(text.Text(), position, end);
    if (at < 0)
        return false;
    Editing::saveUndo(doc);
    const bool wasDoingUndo = doc.doingUndo;
    doc.doingUndo = true;
    const qsizetype nameEnd = unwrapBookmarkCode(text, at, end);
    text.setSelStart(int(at));
    text.setSelLength(int(nameEnd - at));
    doc.doingUndo = wasDoingUndo;
    buildNamedBookmarks(doc);
    return true;
}

void clearAllBookmarks(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    const int row = doc.topicsList->ListIndex();
    doc.topicsList->setListIndex(-1);
    EditField &buffer = *doc.hiddenEdit4;
    for (int i = 1; i < doc.theText.size(); ++i) {
        TextClass &section = doc.theText[i];
        if (!section.text.contains(kBookmark, Qt::CaseInsensitive))
            continue;
        if (section.sText) {
            // The stored runs are cut directly, as the hidden field would cut them.
            StyledText cut;
            if (!cutBookmarkCodes(*section.sText, cut))
                continue;
            section.text = cut.Text();
            section.sText = std::move(cut);
        } else {
            // Plain text takes the field's own style, so it goes through the field.
            buffer.setText(section.text);
            if (!removeBookmarkCodes(buffer))
                continue;
            section.text = buffer.Text();
            section.sText = styledTextModule::copyStyledText(buffer.StyledText());
        }
        doc.textHasChanged(true);
    }
    doc.topicsList->setListIndex(row);
    buildNamedBookmarks(doc);
}


void WindowEvents::bookmarkButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    Findmarks::chooseBookmark(doc, text, Keyboard::AsyncOptionClick());
}

} // namespace Findmarks
