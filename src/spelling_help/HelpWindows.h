#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

class HTMLViewer;
class ListBox;

// A help browser of one manual: the manual's HTML pages listed by name beside a viewer. This
// build lists and shows the pages; searching the manual is not part of it.
class helpWindowWeb : public Window {
public:
    explicit helpWindowWeb(const QString &title);

    ListBox *topicsList = nullptr;
    HTMLViewer *hViewer = nullptr;

    // On the first call, when folder exists and is a folder, lists its HTML files, shows the
    // first and shows the window; once filled, later calls only show the window; otherwise it
    // does nothing.
    void helpShow(const FolderItem &folder);
    bool filled() const { return filled_; }
    // The listed pages, in list order.
    const QList<FolderItem> &pages() const { return pages_; }

    void topicsList_Change();

private:
    QList<FolderItem> pages_;
    bool filled_ = false;
};

// The user manual's browser, one instance.
class helpWindowWebOVHelp : public helpWindowWeb {
public:
    static helpWindowWebOVHelp &get();
    static helpWindowWebOVHelp *existing();
    helpWindowWebOVHelp();
};

// The scripting manual's browser, one instance.
class helpWindowWebScriptHelp : public helpWindowWeb {
public:
    static helpWindowWebScriptHelp &get();
    static helpWindowWebScriptHelp *existing();
    helpWindowWebScriptHelp();
};
