// Putting the sections of a document into a new order.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"
#include "src/sections/MoveSectionsDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/ListBox.h"

using namespace GlobalsModule;

namespace {

const QChar kTab(9);

// The first row whose text is name, letter case ignored; -1 when none.
int rowNamed(const ListBox &list, const QString &name)
{
    for (int r = 0; r < list.ListCount(); ++r) {
        if (list.List(r).compare(name, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

} // namespace

namespace Sections {

void menuRearrangeSections(docWindow &doc)
{
    ListBox *list = doc.topicsList;
    const int selected = list->ListIndex();
    const QString current = selected >= 0 ? list->List(selected) : QString();
    // With no row selected the text area is stored into its section and no record is tied to it
    // while records move.
    list->setListIndex(-1);

    MoveSectionsDialog &dialog = MoveSectionsDialog::get();
    dialog.ListBox1->DeleteAllRows();
    QStringList names;
    for (int r = 0; r < list->ListCount(); ++r) {
        dialog.ListBox1->AddRow(list->List(r));
        names.append(list->List(r));
    }
    gMoveSectionList = names.join(kTab);
    QHash<QString, Color> colours;
    for (int i = 1; i < doc.theText.size(); ++i)
        colours.insert(doc.theText[i].name, doc.theText[i].bgColor);
    dialog.bgColorList = colours;
    dialog.ListBox1->setGridLinesHorizontal(gDisplayLines);
    if (!gSectionListFont.isEmpty())
        dialog.ListBox1->setTextFont(gSectionListFont);
    if (gSectionListFontSize > 0)
        dialog.ListBox1->setTextSize(gSectionListFontSize);

    WindowRef<docWindow> self(&doc);
    dialog.ShowModal();
    // Another window's event may have closed the document while the dialog was up.
    if (self.isOpen())
        menuRearrangeSections2(doc, current);
}

void menuRearrangeSections2(docWindow &doc, const QString &name)
{
    ListBox *list = doc.topicsList;
    if (list->ListIndex() >= 0)
        list->setListIndex(-1);
    const QStringList wanted = gMoveSectionList.split(kTab);
    for (int i = 0; i < list->ListCount(); ++i) {
        const QString want = i < wanted.size() ? wanted[i] : QString();
        if (list->List(i).compare(want, Qt::CaseInsensitive) == 0)
            continue;
        const int j = rowNamed(*list, want);
        if (j < 0)
            continue;
        swap(doc, i + 1, j + 1);
        list->setList(i, doc.theText[i + 1].name);
        list->setList(j, doc.theText[j + 1].name);
        // The order of the sections is stored in the document.
        doc.textHasChanged(true);
    }
    list->setListIndex(rowNamed(*list, name));
}

} // namespace Sections
