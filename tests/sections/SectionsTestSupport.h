#pragma once

#include "../document/DocumentTestSupport.h"
#include "../shared/QtPrinters.h"

#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/ColorList.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/text/StyledText.h"
#include "platform/ui/ListBox.h"

// A document of named sections, each with styled text, for driving the section list as the user
// does.
class SectionsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        GlobalsModule::gAutoName = true;
        GlobalsModule::gAlwaysAddAtEnd = false;
        GlobalsModule::gDefaultSectionName = QStringLiteral("Untitled");
        GlobalsModule::buildColorList(QString());
        GlobalsModule::gDragClassItem = dragClass();
    }

    // runs style runs that alternate plain and bold, each "<word> <i> " long.
    static StyledText styledRuns(const QString &word, int runs)
    {
        StyledText styled;
        for (int i = 0; i < runs; ++i) {
            StyleRun run;
            run.Text = word + QStringLiteral(" ") + QString::number(i) + QStringLiteral(" ");
            run.Font = QStringLiteral("Monaco");
            run.Size = 12;
            run.Bold = i % 2 == 1;
            styled.AppendStyleRun(run);
        }
        return styled;
    }

    // Sections named as given, each holding styledRuns(name, runs); no row is selected.
    static docWindow *documentOf(const QStringList &names, int runs = 3)
    {
        docWindow *w = newDocument(names);
        for (int i = 1; i < w->theText.size(); ++i) {
            w->theText[i].sText = styledRuns(w->theText[i].name, runs);
            w->theText[i].text = w->theText[i].sText->Text();
        }
        w->history.clear(*w);
        return w;
    }

    // A shown document window of two sections, "Short" and "Long", the second holding text in
    // Monaco 12; no row is selected.
    static docWindow *shownDocumentHolding(const QString &text)
    {
        docWindow *w = documentOf({QStringLiteral("Short"), QStringLiteral("Long")});
        StyledText styled;
        StyleRun run;
        run.Text = text;
        run.Font = QStringLiteral("Monaco");
        run.Size = 12;
        styled.AppendStyleRun(run);
        w->theText[2].sText = styled;
        w->theText[2].text = text;
        w->Show();
        return w;
    }

    static QStringList rowNames(const docWindow *w)
    {
        QStringList rows;
        for (int r = 0; r < w->topicsList->ListCount(); ++r)
            rows.append(w->topicsList->List(r));
        return rows;
    }

    static QStringList recordNames(const docWindow *w)
    {
        QStringList names;
        for (int i = 1; i < w->theText.size(); ++i)
            names.append(w->theText[i].name);
        return names;
    }
};
