#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/Control.h"

class QTextBrowser;

// A viewer of local HTML pages, enough for the manuals: it loads a page from a file, follows
// links between local pages (links to other addresses open in the system's browser), and finds
// text in the page. StatusChanged reports the address under the pointer ("" when it leaves a
// link); TitleChanged the title of each page shown; DocumentComplete runs when a page is in.
class HTMLViewer : public Control {
public:
    HTMLViewer();

    // Loads the file; false (and nothing changes) when it is none, missing or a folder.
    bool LoadPage(const FolderItem &file);
    // Shows the HTML text; relative links and images resolve against base (a file or folder).
    void LoadPage(const QString &html, const FolderItem &base);
    // The path of the page shown; "" for none or a page given as text.
    QString PagePath() const { return pagePath_; }
    QString Title() const;
    // The page's text without markup.
    QString PlainText() const;

    // Finds the next occurrence after the selection (from the top when wrap is set and nothing
    // follows), selects it and scrolls to it. Case is ignored unless caseSensitive.
    bool Find(const QString &text, bool caseSensitive = false, bool wrap = true);
    // Marks every occurrence of text in the page (case ignored), selects the first and scrolls to
    // it; the number marked. An empty text, or another page, clears the marks.
    int MarkAll(const QString &text);
    // The places marked, as (start, length) in the page's plain text.
    QList<QPair<int, int>> Marks() const;
    QString SelectedText() const;
    void SelectAll();
    void Copy();
    bool CanGoBack() const;
    void GoBack();

    virtual void Event_StatusChanged(const QString &text);
    virtual void Event_TitleChanged(const QString &title);
    virtual void Event_DocumentComplete(const QString &path);
    std::function<void(const QString &)> onStatusChanged;
    std::function<void(const QString &)> onTitleChanged;
    std::function<void(const QString &)> onDocumentComplete;

private:
    QTextBrowser *browser() const;
    void sourceChanged(const class QUrl &source);

    QString pagePath_;
};
