#include "src/sections/EditWindow.h"

#include "src/document/docWindow.h"
#include "src/shared/RecentAndWindows.h"

#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"

EditWindow::EditWindow()
{
    applyLayout({.Title = QStringLiteral("View"), .Width = 500, .Height = 400, .MinWidth = 200,
                 .MinHeight = 100, .Kind = WindowKind::Document, .Visible = false});
    viewText = add<EditField>({.Name = QStringLiteral("viewText"), .Left = 0, .Top = 0, .Width = 500,
                               .Height = 400, .LockLeft = true, .LockTop = true, .LockRight = true,
                               .LockBottom = true});
    viewText->setMultiLine(true);
    viewText->setStyled(true);
    viewText->setReadOnly(true);
}

void EditWindow::Event_Close()
{
    GlobalsModule::removeWindowMenu(this);
    docWindow *owner = w.get();
    if (!owner || owner->isClosed())
        return;
    for (int r = 0; r < owner->topicsList->ListCount(); ++r) {
        if (owner->topicsList->List(r).compare(sectionName, Qt::CaseInsensitive) == 0)
            owner->topicsList->setCellItalic(r, 0, false);
    }
}
