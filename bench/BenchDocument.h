#pragma once

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QList>

// A section record holding `styled` and its plain text.
inline TextClass sectionRecord(const QString &name, const StyledText &styled)
{
    TextClass record;
    record.name = name;
    record.sText = styled;
    record.text = styled.Text();
    return record;
}

// A document window holding `sections` in its section list, the first one chosen, with the normal
// style; shown when `show`.
inline docWindow *benchDocument(const QList<TextClass> &sections, bool show = false)
{
    GlobalsModule::setLaunchValues();
    auto *doc = newWindow<docWindow>();
    for (const TextClass &record : sections) {
        doc->theText.append(record);
        doc->topicsList->AddRow(record.name);
    }
    doc->theStylesheet.append(newNormalStyle());
    doc->topicsList->setListIndex(0);
    if (show)
        doc->Show();
    QApplication::processEvents();
    return doc;
}
