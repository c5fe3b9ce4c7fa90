// What the section subsystem registers with the document window: the Section Tools commands,
// their enabling, and the events of the section list, the section buttons and the divider.

#include "src/sections/Sections.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/sections/EditWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/GlobalsModule.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

namespace Sections {

namespace {

// Read at the moment Remove Section runs; the result becomes the withoutAsking argument of
// menuDeleteSection, so a held Option key skips the question.
bool optionKey() { return Keyboard::AsyncOptionKey(); }

} // namespace

// The Sections:: qualifier is needed here and in the forwarders below: inside a member, the bare
// name would find the member itself instead of the free function.
void WindowEvents::storeShownSection(docWindow &doc) { Sections::storeShownSection(doc); }

void WindowEvents::addDroppedSection(docWindow &doc, const QString &name, const QString &text,
                                     const std::optional<StyledText> &styled)
{
    Sections::addDroppedSection(doc, name, text, styled);
}

void WindowEvents::adjustColumns(docWindow &doc, int oldColumn) { Sections::adjustColumns(doc, oldColumn); }

bool WindowEvents::closeViewWindows(docWindow &doc, const QString &prefix)
{
    return Sections::closeViewWindows(doc, prefix);
}

bool WindowEvents::viewWindowOpen(docWindow &doc, const QString &name)
{
    for (const WindowRef<EditWindow> &view : doc.viewWindows) {
        // isOpen comes first because the list can still hold references to windows that have
        // closed. Names match with letter case ignored.
        if (view.isOpen() && view->sectionName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

WindowEvents &windowEvents()
{
    // Made on the first call and shared by all later callers.
    static WindowEvents events;
    return events;
}

namespace {

// Handed to addEnablingStep below. It settles the items that depend on the list and on gAutoName,
// then calls enableMenuItems with the same document.
void enableSectionItems(docWindow &doc, const MenuPass &pass)
{
    // Element 0 of theText is no section, so it is subtracted: three elements mean two sections,
    // the least for which the item is on, and a row must be selected too.
    pass.enable("InsertTableofContents", doc.topicsList->ListIndex() >= 0 && doc.theText.size() - 1 >= 2);
    pass.enable("EditCopySections", doc.topicsList->ListCount() >= 2);
    // The ellipsis only where the command asks something: a name, unless names are automatic.
    pass.title("AddSection", GlobalsModule::gAutoName ? QStringLiteral("Add Section") : QStringLiteral("Add Section..."));
    enableMenuItems(doc);
}

} // namespace

void registerCommands(DocumentCommands &commands)
{
    // When firstRegistration answers false, neither the handlers nor the enabling step are added,
    // which keeps a repeated call from doubling them.
    if (!commands.firstRegistration(QStringLiteral("sections")))
        return;
    using C = DocumentCommands;
    commands.addMenuHandler(QStringLiteral("EditCopySections"), C::does([](docWindow &d) { copySections(d); }));
    commands.addMenuHandler(QStringLiteral("AddSection"), C::does([](docWindow &d) { menuAddSection(d); }));
    commands.addMenuHandler(QStringLiteral("RenameSection"), C::does([](docWindow &d) { doRenameSection(d); }));
    commands.addMenuHandler(QStringLiteral("DuplicateSection"), C::does([](docWindow &d) { menuDuplicateSection(d); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesMergeSections"), C::does([](docWindow &d) { menuMergeSections(d); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesRearrangeSections"),
                            C::does([](docWindow &d) { menuRearrangeSections(d); }));
    commands.addMenuHandler(QStringLiteral("RemoveSection"),
                            C::does([](docWindow &d) { menuDeleteSection(d, optionKey()); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesOpenViewWindow"), C::does([](docWindow &d) {
                                const int row = d.topicsList->ListIndex();
                                d.topicsList->setListIndex(row);
                                // List rows count from 0 and section records from 1, so row 2
                                // opens record 3. With nothing selected, ListIndex is -1 and the
                                // number passed is 0.
                                doOpenViewWindow(d, row + 1);
                            }));
    commands.addMenuHandler(QStringLiteral("InsertTableofContents"),
                            C::does([](docWindow &d) { insertTableOfContents(d); }));
    // Without this step the handlers above would still be registered, but the title of Add Section
    // would not follow gAutoName.
    commands.addEnablingStep(enableSectionItems);
}

} // namespace Sections
