#pragma once

#include "platform/ui/Application.h"

#include <QStringList>

// An application object for tests: records what reaches it and keeps running after an exception
// unless told otherwise.
class TestApplication : public Application {
public:
    bool Event_UnhandledException(const RuntimeException &error) override
    {
        errors << error.typeName() + ": " + error.Message();
        return keepRunning;
    }
    void Event_OpenDocument(FolderItem item) override { documents << item.NativePath(); }
    void Event_Close() override { ++closes; }

    QStringList errors;
    QStringList documents;
    bool keepRunning = true;
    int closes = 0;
};
