// The bookmark and glossary menus of a document window's toolbar.

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

namespace {

const QString kBookmarkCode = QStringLiteral("<bookmark ");

} // namespace

void docWindow::buildNamedBookmarks()
{
    // Store the shown section first, so its latest text is scanned.
    if (topicsList->ListIndex() >= 0)
        topicsList->setListIndex(topicsList->ListIndex());
    namedBookmarks = QStringList{QString()};
    if (bookmarkButton->menu)
        bookmarkButton->menu->removeAll();
    for (int i = 1; i < theText.size(); ++i) {
        const QString &text = theText[i].text;
        for (qsizetype at = text.indexOf(kBookmarkCode, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(kBookmarkCode, at + 1, Qt::CaseInsensitive)) {
            const qsizetype start = at + kBookmarkCode.size();
            const qsizetype end = text.indexOf(u'>', start);
            if (end < 0)
                break;
            const QString name = text.mid(start, end - start);
            namedBookmarks.append(name);
            if (bookmarkButton->menu)
                bookmarkButton->menu->Append(std::make_shared<MenuItem>(name));
        }
    }
    bookmarkButton->setEnabled(namedBookmarks.size() > 1);
}

void docWindow::buildGlossaryMenu()
{
    if (glossaryButton->menu)
        glossaryButton->menu->removeAll();
    const auto &items = GlobalsModule::gGlossaryItems;
    for (int i = 1; i < items.size(); ++i) {
        if (glossaryButton->menu)
            glossaryButton->menu->Append(std::make_shared<MenuItem>(items[i].name));
    }
    glossaryButton->setEnabled(items.size() > 1);
}

int docWindow::returnGlossaryItem(const QString &name)
{
    const auto &items = GlobalsModule::gGlossaryItems;
    for (int i = 1; i < items.size(); ++i) {
        if (items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

void docWindow::doGlossaryItem(int index)
{
    const auto &items = GlobalsModule::gGlossaryItems;
    if (index < 1 || index >= items.size())
        return;
    saveUndo();
    // Glossary texts keep their line ends as character 7.
    QString text = items[index].text;
    text.replace(QChar(7), QChar(13));
    wpText->setSelText(text);
}

void docWindow::glossaryButton_Change(const QString &text, int /*index*/)
{
    if (!text.isEmpty())
        doGlossaryItem(returnGlossaryItem(text));
}

bool docWindow::findNamedBookmark(const QString &code)
{
    const int count = int(theText.size()) - 1;
    if (count < 1)
        return false;
    // Store the shown section, then search from the selected section on, wrapping to the first.
    const int first = qMax(0, topicsList->ListIndex());
    if (topicsList->ListIndex() >= 0)
        topicsList->setListIndex(topicsList->ListIndex());
    for (int step = 0; step < count; ++step) {
        const int row = (first + step) % count;
        const int at = int(theText[row + 1].text.indexOf(code, 0, Qt::CaseInsensitive));
        if (at < 0)
            continue;
        if (topicsList->ListIndex() != row)
            topicsList->setListIndex(row);
        wpText->setSelStart(at);
        wpText->setSelLength(int(code.size()));
        wpText->setScrollPosition(wpText->LineNumAtCharPos(at));
        return true;
    }
    return false;
}

void docWindow::bookmarkButton_Change(const QString &text, int /*index*/)
{
    if (Keyboard::AsyncOptionKey()) {
        wpText->setSelText(QStringLiteral("<link ") + text + QStringLiteral(">"));
        return;
    }
    if (!findNamedBookmark(kBookmarkCode + text + QStringLiteral(">"))) {
        Beep();
        buildNamedBookmarks();
    }
}
