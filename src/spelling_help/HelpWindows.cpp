#include "src/spelling_help/HelpWindows.h"

#include "platform/ui/HTMLViewer.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/Menus.h"

#include <algorithm>

namespace {

bool isPage(const FolderItem &item)
{
    const QString name = item.Name();
    return !item.Directory()
           && (name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
               || name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive));
}

template <class T> WindowRef<T> &instanceOf()
{
    static WindowRef<T> window;
    return window;
}

template <class T> T &getOrMake()
{
    if (!instanceOf<T>().isOpen())
        instanceOf<T>() = WindowRef<T>(newWindow<T>());
    return *instanceOf<T>().get();
}

template <class T> T *existingOf()
{
    return instanceOf<T>().isOpen() ? instanceOf<T>().get() : nullptr;
}

} // namespace

helpWindowWeb::helpWindowWeb(const QString &title)
{
    applyLayout({.Title = title, .Width = 720, .Height = 520, .MinWidth = 400, .MinHeight = 300,
                 .Kind = WindowKind::Document, .Visible = false});
    topicsList = add<ListBox>({.Name = QStringLiteral("topicsList"), .Left = 0, .Top = 0, .Width = 200,
                               .Height = 520, .LockLeft = true, .LockTop = true, .LockBottom = true});
    ON_EVENT(topicsList, Change);
    hViewer = add<HTMLViewer>({.Name = QStringLiteral("hViewer"), .Left = 201, .Top = 0, .Width = 519,
                               .Height = 520, .LockLeft = true, .LockTop = true, .LockRight = true,
                               .LockBottom = true});
    Menus::addMenuHandler(*hViewer, QStringLiteral("EditCopy"), [this] {
        hViewer->Copy();
        return true;
    });
    Menus::addMenuHandler(*hViewer, QStringLiteral("EditSelectAll"), [this] {
        hViewer->SelectAll();
        return true;
    });
    // The pages cannot be changed: these are taken and do nothing.
    for (const char *name : {"EditPaste", "EditCut", "EditClear"})
        Menus::addMenuHandler(*hViewer, QString::fromLatin1(name), [] { return true; });
}

void helpWindowWeb::helpShow(const FolderItem &folder)
{
    if (!filled_) {
        if (!folder || !folder.Exists() || !folder.Directory())
            return;
        pages_.clear();
        const int count = folder.Count();
        for (int i = 1; i <= count; ++i) {
            const FolderItem item = folder.Item(i);
            if (item && isPage(item))
                pages_.append(item);
        }
        std::sort(pages_.begin(), pages_.end(), [](const FolderItem &a, const FolderItem &b) {
            return a.Name().compare(b.Name(), Qt::CaseInsensitive) < 0;
        });
        topicsList->DeleteAllRows();
        for (const FolderItem &page : pages_)
            topicsList->AddRow(page.Name().left(page.Name().lastIndexOf(QLatin1Char('.'))));
        filled_ = true;
        if (!pages_.isEmpty())
            topicsList->setListIndex(0);
    }
    Show();
}

void helpWindowWeb::topicsList_Change()
{
    const int row = topicsList->ListIndex();
    if (row >= 0 && row < pages_.size())
        hViewer->LoadPage(pages_.at(row));
}

helpWindowWebOVHelp &helpWindowWebOVHelp::get() { return getOrMake<helpWindowWebOVHelp>(); }
helpWindowWebOVHelp *helpWindowWebOVHelp::existing() { return existingOf<helpWindowWebOVHelp>(); }
helpWindowWebOVHelp::helpWindowWebOVHelp() : helpWindowWeb(QStringLiteral("Orvella Manual")) {}

helpWindowWebScriptHelp &helpWindowWebScriptHelp::get() { return getOrMake<helpWindowWebScriptHelp>(); }
helpWindowWebScriptHelp *helpWindowWebScriptHelp::existing() { return existingOf<helpWindowWebScriptHelp>(); }
helpWindowWebScriptHelp::helpWindowWebScriptHelp() : helpWindowWeb(QStringLiteral("OVScripting Manual")) {}
