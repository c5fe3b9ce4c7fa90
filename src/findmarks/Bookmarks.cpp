// Named bookmarks: the document's list of "<bookmark name>" codes, jumping to them, inserting and
// clearing them, and the bookmark menus.

#include "src/findmarks/Findmarks.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/document/DocumentEditing.h"
#include "src/findmarks/FindSupport.h"
#include "src/findmarks/NameBookmarkDialog.h"
#include "src/shared/ConfirmDialog.h"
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

using Cuts = std::vector<std::pair<qsizetype, qsizetype>>; // [from, to), in order

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Whether the code [at, end] stands as a word of its own: no letter or digit touches it on either
// side. Such a code replaced the word it marks, as older documents hold them; any other is glued
// to the word it marks, which stands in the text beside it.
bool standsAlone(const QString &text, qsizetype at, qsizetype end)
{
    return (at == 0 || !isWordCharacter(text.at(at - 1))) && (end + 1 >= text.size() || !isWordCharacter(text.at(end + 1)));
}

// What clearing the code [at, end] cuts: the whole code when it is glued to a word, otherwise its
// markup alone, so that its name comes back as the word.
void addCuts(const QString &text, qsizetype at, qsizetype end, Cuts &cuts)
{
    if (standsAlone(text, at, end)) {
        cuts.emplace_back(at, at + kBookmark.size());
        cuts.emplace_back(end, end + 1);
    } else {
        cuts.emplace_back(at, end + 1);
    }
}

// The cuts of every bookmark code of text, each looked for after the one before it.
Cuts bookmarkCuts(const QString &text)
{
    Cuts cuts;
    qsizetype end = 0;
    for (qsizetype at = Findmarks::findBookmarkCode(text, 0, end); at >= 0;
         at = Findmarks::findBookmarkCode(text, end + 1, end))
        addCuts(text, at, end, cuts);
    return cuts;
}

// Makes the cuts in the field, last first, so that the earlier places still hold; the text around
// keeps its style runs.
void cutInField(EditField &field, const Cuts &cuts)
{
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        field.setSelStart(int(cut->first));
        field.setSelLength(int(cut->second - cut->first));
        field.setSelText(QString());
    }
}

// Clears every bookmark code of the field. Returns whether there was any.
bool removeBookmarkCodes(EditField &field)
{
    const Cuts cuts = bookmarkCuts(field.Text());
    cutInField(field, cuts);
    return !cuts.empty();
}

// What removeBookmarkCodes does to a field holding styled, on the value: the same cuts, and runs
// that come to touch with the same attributes joined as the text area joins them. False, and out
// untouched, when there is no code.
bool cutBookmarkCodes(const StyledText &styled, StyledText &out)
{
    const Cuts cuts = bookmarkCuts(styled.Text());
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
        // The code goes before the selected words, which stay in the text as they were.
        const int start = text.SelStart();
        const int length = text.SelLength();
        const QString code = kBookmark + text.SelText() + QStringLiteral(">");
        text.setSelLength(0);
        text.setSelText(code);
        text.setSelStart(start + int(code.size()));
        text.setSelLength(length);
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
    Cuts cuts;
    addCuts(text.Text(), at, end, cuts);
    cutInField(text, cuts);
    // A name given back as a word is selected.
    text.setSelStart(int(at));
    text.setSelLength(cuts.size() == 2 ? int(end - at - kBookmark.size()) : 0);
    doc.doingUndo = wasDoingUndo;
    buildNamedBookmarks(doc);
    return true;
}

void clearAllBookmarks(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    int codes = 0;
    int sections = 0;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const QString &text = doc.theText[i].text;
        int inSection = 0;
        qsizetype end = 0;
        for (qsizetype at = findBookmarkCode(text, 0, end); at >= 0; at = findBookmarkCode(text, end + 1, end))
            ++inSection;
        codes += inSection;
        sections += inSection > 0 ? 1 : 0;
    }
    // Over several sections the change cannot be taken back: it asks first, Cancel the default.
    if (sections > 1) {
        WindowRef<docWindow> self(&doc);
        const bool go = ConfirmDialog::askCancelFirst(doc, clearAllBookmarksQuestion(codes, sections), QStringLiteral("Remove"));
        if (!go || !self.isOpen())
            return;
    }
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


QString clearAllBookmarksQuestion(int bookmarks, int sections)
{
    return support::acrossSectionsQuestion(QStringLiteral("Remove"), bookmarks, QStringLiteral("bookmark"),
                                           QStringLiteral("bookmarks"), QStringLiteral("from"), sections);
}

void WindowEvents::bookmarkButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    Findmarks::chooseBookmark(doc, text, Keyboard::AsyncOptionClick());
}

} // namespace Findmarks
