// Adding and removing sections and choosing their names.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/sections/NameSectionDialog.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

using namespace GlobalsModule;

namespace Sections {

int addTopic(docWindow &doc, const QString &name)
{
    if (name.isEmpty())
        return 0;
    ListBox *list = doc.topicsList;
    const int selected = list->ListIndex();
    const bool atEnd = gAlwaysAddAtEnd || selected < 0 || selected == list->ListCount() - 1;

    TextClass record;
    record.name = name;
    // Empty; the switch gives an empty section the default style as its typing style.
    record.sText = StyledText();
    doc.textHasChanged(true);

    if (atEnd) {
        doc.theText.append(record);
        list->AddRow(name);
        list->setListIndex(list->ListCount() - 1);
        return int(doc.theText.size()) - 1;
    }
    doc.theText.insert(selected + 2, record);
    list->AddRow(QString());
    for (int r = selected + 1; r < list->ListCount(); ++r)
        list->setList(r, doc.theText[r + 1].name);
    list->setListIndex(selected + 1);
    return selected + 2;
}

void delTopic(docWindow &doc)
{
    ListBox *list = doc.topicsList;
    const int r = list->ListIndex();
    if (r < 0 || r + 1 >= doc.theText.size())
        return;
    doc.oldCategory = 0;
    const bool hadBookmark = doc.theText[r + 1].text.contains(QStringLiteral("<bookmark "), Qt::CaseInsensitive);
    doc.theText.removeAt(r + 1);
    list->RemoveRow(r);
    doc.textHasChanged(true);
    // The section that followed is shown in its place (the new last one when the last went), so
    // that the writer goes on reading, printing and finding without choosing one first.
    list->setListIndex(std::min(r, list->ListCount() - 1));
    if (hadBookmark)
        Findmarks::buildNamedBookmarks(doc);
}


QString askSectionName(docWindow &doc, const QString &name)
{
    gSectionName = returnValidName(doc, name + QStringLiteral(" copy"));
    NameSectionDialog &dialog = NameSectionDialog::get();
    dialog.theSections = QStringList{QString()};
    for (int i = 1; i < doc.theText.size(); ++i)
        dialog.theSections.append(doc.theText[i].name);
    dialog.init();
    dialog.ShowModal();
    return gSectionName;
}

void addDroppedSection(docWindow &doc, const QString &name, const QString &text,
                       const std::optional<StyledText> &styled)
{
    QString unique = returnValidName(doc, name);
    if (unique.isEmpty())
        unique = returnValidName(doc, gDefaultSectionName);
    if (!gAutoName) {
        unique = askSectionName(doc, unique);
        if (unique.isEmpty())
            return;
    }
    const int i = addTopic(doc, unique);
    if (i == 0)
        return;
    doc.topicsList->setListIndex(-1);
    doc.theText[i].text = text;
    doc.theText[i].sText = styledTextModule::copyStyledText(styled);
    doc.topicsList->setListIndex(i - 1);
}

void addDroppedText(docWindow &doc)
{
    docWindow *source = gDragClassItem.theDoc.isOpen() ? gDragClassItem.theDoc.get() : nullptr;
    if (!source) {
        Beep();
        return;
    }
    // The selection with its runs, taken before adding a section can change the source's text area.
    const StyledText selected = source->wpText->SelStyledText();
    addDroppedSection(doc, gDefaultSectionName, selected.Text(), selected);
    gDragClassItem.theDoc = WindowRef<docWindow>();
}

} // namespace Sections
