#include "src/sections/Sections.h"

#include "src/document/StyleOrder.h"
#include "src/document/docWindow.h"
#include "src/interchange/DOCModule.h"
#include "src/interchange/Interchange.h"
#include "src/document/RtfEditField.h"
#include "src/interchange/rtf/RtfImport.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"
#include "src/document/canvasIconClass.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyleScrap.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/drag/DragItem.h"

using namespace GlobalsModule;

namespace {

constexpr int kDuplicateButton = 2;
constexpr int kDeleteButton = 5;

void endRowDrag(docWindow &doc)
{
    doc.dragging = false;
    for (int i : {kDuplicateButton, kDeleteButton})
        if (canvasIconClass *b = doc.sectionCanvas[i])
            b->Refresh();
}

// One dropped file as a section; false when it is an RTF file that cannot be opened, which
// ends the drop.
bool dropFile(docWindow &doc, const FolderItem &file)
{
    const QString name = file.Name();
    if (RtfImport::isRtfName(name)) {
        if (Interchange::refusedAsNotRtf(file))
            return false;
        const std::optional<StyledText> rtf =
            Interchange::readRtfStyled(file, doc.hiddenEdit->TextFont(), doc.hiddenEdit->TextSize(),
                                       Stylesheets::styleNames(doc));
        if (!rtf)
            return false;
        Sections::addDroppedSection(doc, name, rtf->Text(), rtf);
        return true;
    }
    const QString palm = DOCModule::readDocFile(file);
    if (!palm.isEmpty()) {
        Sections::addDroppedSection(doc, name, palm, std::nullopt);
        return true;
    }
    if (!Interchange::loadStyledText(file, *doc.hiddenEdit))
        doc.hiddenEdit->setText(Interchange::decodePlainText(Interchange::readFileBytes(file).value_or(QByteArray())));
    Sections::addDroppedSection(doc, name, doc.hiddenEdit->Text(), doc.hiddenEdit->StyledText());
    return true;
}

// Dropped text: the source window's selection when the drag came from its text area, else the
// drop's own text (with its style data when it carries some).
void dropText(docWindow &doc, DragItem &obj)
{
    docWindow *source = gDragClassItem.theDoc.isOpen() ? gDragClassItem.theDoc.get() : nullptr;
    if (source && obj.Source() && obj.Source() == source->wpText) {
        doc.drawInfo(QStringLiteral("Adding dropped text"));
        Sections::addDroppedText(doc);
        return;
    }
    const QString text = obj.Text();
    if (text.isEmpty())
        return;
    doc.drawInfo(QStringLiteral("Adding dropped text"));
    std::optional<StyledText> styled;
    if (obj.RawDataAvailable(QStringLiteral("styl"))) {
        StyledText read = StyleScrap::read(text, obj.RawData(QStringLiteral("styl")));
        if (read.Text() == text)
            styled = read;
    }
    Sections::addDroppedSection(doc, gDefaultSectionName, text, styled);
    gDragClassItem.theDoc = WindowRef<docWindow>();
}

} // namespace

namespace Sections {

bool WindowEvents::topicsList_DragReorderRows(docWindow &doc, int newPosition, int /*parentRow*/)
{
    // The dragged row is the selected one. The row and its record move together here, so a
    // drop that cannot move a record leaves the row where it was too.
    ListBox *list = doc.topicsList;
    const int old = list->ListIndex();
    if (old < 0 || old + 1 >= doc.theText.size() || newPosition < 0 || newPosition + 1 > doc.theText.size() - 1)
        return true;
    UndoHistory::Step step(doc, QStringLiteral("Move Section"));
    // With no row selected the text area is stored into its section while the records move.
    list->setListIndex(-1);
    const TextClass moved = doc.theText[old + 1].duplicate();
    doc.theText.removeAt(old + 1);
    doc.theText.insert(newPosition + 1, moved);
    list->moveRow(old, newPosition);
    if (newPosition != old)
        doc.textHasChanged(true);
    Statistics::loadInfo(doc, newPosition + 1);
    endRowDrag(doc);
    // The dragged section stays the current one, shown in the text area.
    list->setListIndex(newPosition);
    return true;
}


bool WindowEvents::topicsList_DragRow(docWindow &doc, DragItem &drag, int row)
{
    gDragClassItem.theDoc = WindowRef<docWindow>(&doc);
    gDragClassItem.theItem = doc.topicsList->ListIndex() + 1;
    const QString name = row >= 0 && row + 1 < doc.theText.size() ? doc.theText[row + 1].name : QString();
    drag.setRawData(name.toUtf8(), QStringLiteral("dragSection"));
    drag.setPrivateRawData(name.toUtf8(), QStringLiteral("SCTN"));
    doc.dragging = true;
    for (int i : {kDuplicateButton, kDeleteButton})
        if (canvasIconClass *b = doc.sectionCanvas[i])
            b->Refresh();
    const QString code = Keyboard::AsyncOptionKey() ? QStringLiteral("<insert ") : QStringLiteral("<link ");
    drag.setText(code + name + u'>');
    return true;
}


void WindowEvents::topicsList_DropObject(docWindow &doc, DragItem &obj, int /*action*/)
{
    // The sections a drop adds are one step.
    UndoHistory::Step step(doc, QStringLiteral("Drop"));
    obj.rewind();
    do {
        if (obj.PrivateRawData(QStringLiteral("SCTN")).size() > 0 || obj.DataAvailable(QStringLiteral("SCTN"))) {
            docWindow *source = gDragClassItem.theDoc.isOpen() ? gDragClassItem.theDoc.get() : nullptr;
            if (source && source != &doc) {
                const int item = gDragClassItem.theItem;
                if (item >= 1 && item < source->theText.size()) {
                    const TextClass &section = source->theText[item];
                    Sections::addDroppedSection(doc, section.name, section.text,
                                                styledTextModule::copyStyledText(section.sText));
                }
                endRowDrag(*source);
                gDragClassItem.theDoc = WindowRef<docWindow>();
            }
        } else if (obj.FolderItemAvailable()) {
            if (!dropFile(doc, obj.FolderItem()))
                return;
        } else if (obj.TextAvailable()) {
            dropText(doc, obj);
        }
    } while (obj.NextItem());
}

} // namespace Sections
