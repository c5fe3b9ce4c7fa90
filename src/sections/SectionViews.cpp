// The view-only windows of sections.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"
#include "src/sections/EditWindow.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <new>

namespace {

// Stands between the document title and the section name in a view window's title;
// closeViewWindows relies on the same form when it compares prefixes.
const QString kColon = QStringLiteral(":");

// Lets other events run between windows; false when one of them ended doc. A document that is
// closing (its own close runs this) still counts.
bool yieldFor(docWindow &doc)
{
    // Taken before the events run, because one of them may delete doc. Afterwards only this
    // reference is asked, never doc itself.
    WindowRef<docWindow> self(&doc);
    if (app())
        app()->DoEvents();
    return bool(self);
}

void forgetClosedViews(docWindow &doc)
{
    doc.viewWindows.removeIf([](const WindowRef<EditWindow> &view) { return !view.isOpen(); });
}

} // namespace

namespace Sections {

void doOpenViewWindow(docWindow &doc, int index)
{
    // Records count from 1, so index 0 is no section.
    if (index < 1 || index >= doc.theText.size())
        return;
    // The record of the shown section can lag behind what was typed, so it is brought up to date
    // before the view reads it.
    if (index == doc.oldCategory)
        storeShownSection(doc);
    EditWindow *view = nullptr;
    try {
        view = newWindow<EditWindow>();
    } catch (const std::bad_alloc &) {
        Beep();
        MsgBox(QStringLiteral("Sorry, there is not enough memory to open another window."));
        return;
    }
    view->setWidth(doc.wpText->Width());
    view->setHeight(doc.wpText->Height());
    view->setLeft(doc.Left() + doc.wpText->Left() + 40);
    view->setTop(doc.Top() + doc.wpText->Top() + 40);
    const QString name = doc.theText[index].name;
    view->sectionName = name;
    view->setTitle(doc.Title() + kColon + name);
    view->w = WindowRef<docWindow>(&doc);
    view->showSection(index);
    forgetClosedViews(doc);
    doc.viewWindows.append(WindowRef<EditWindow>(view));
    view->Show();
    GlobalsModule::addWindowMenu(view);
    // Rows count from 0 and records from 1: section 3 is row 2.
    if (index - 1 < doc.topicsList->ListCount())
        doc.topicsList->setCellItalic(index - 1, 0, true);
}

void renameWindow(docWindow &doc, int index, const QString &name)
{
    if (index < 1 || index >= doc.theText.size())
        return;
    // Views are matched by the name still in the record, so this must run before the record gets
    // its new name.
    const QString oldName = doc.theText[index].name;
    // A copy, because events run between the windows and may change doc.viewWindows.
    const QList<WindowRef<EditWindow>> views = doc.viewWindows;
    for (const WindowRef<EditWindow> &view : views) {
        if (view.isOpen() && view->sectionName.compare(oldName, Qt::CaseInsensitive) == 0) {
            view->sectionName = name;
            view->setTitle(doc.Title() + kColon + name);
        }
        if (!yieldFor(doc))
            return;
    }
}

bool closeViewWindows(docWindow &doc, const QString &prefix)
{
    // With the title "Novel", the prefix "novel:" means the whole document, while "Novel:Chapter
    // 1" goes by window title.
    const bool wholeDocument = prefix.compare(doc.Title() + kColon, Qt::CaseInsensitive) == 0;
    const QList<WindowRef<EditWindow>> views = doc.viewWindows;
    for (const WindowRef<EditWindow> &view : views) {
        // One window is closed per call, so a caller repeats the call until it returns false.
        if (view.isOpen() && (wholeDocument || view->Title().startsWith(prefix, Qt::CaseInsensitive))) {
            view->Close();
            forgetClosedViews(doc);
            return true;
        }
        // When doc has ended, its list must not be touched any more.
        if (!yieldFor(doc))
            return false;
    }
    forgetClosedViews(doc);
    return false;
}

} // namespace Sections
