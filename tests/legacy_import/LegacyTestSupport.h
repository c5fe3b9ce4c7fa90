#pragma once

#include "tests/appshell/AppShellTestSupport.h"
#include "tests/platform_files/ForkWriter.h"

#include "src/document/docWindow.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/ResourceFork.h"
#include "platform/ui/ListBox.h"

// A launched application with no windows open, and classic forks made from tables.
class LegacyTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        launch();
        closeEveryWindowUnsaved();
        GlobalsModule::gRecentDocs = {QString()};
    }

    static std::shared_ptr<ResourceFork> forkOf(const QList<ForkWriter::Res> &resources)
    {
        return ResourceFork::fromBytes(ForkWriter::buildFork(resources));
    }

    // A hidden window with n sections "S1".. listed and the first selected, as the conversion
    // leaves it before the document-level resources are read.
    static docWindow &windowWithSections(int n)
    {
        auto *w = newWindow<docWindow>();
        w->Hide();
        w->theText.resize(n + 1);
        for (int i = 1; i <= n; ++i) {
            w->theText[i].name = QStringLiteral("S%1").arg(i);
            w->theText[i].sText = StyledText();
            w->topicsList->AddRow(w->theText[i].name);
        }
        w->oldCategory = 0;
        w->topicsList->setListIndex(n > 0 ? 0 : -1);
        return *w;
    }
};
