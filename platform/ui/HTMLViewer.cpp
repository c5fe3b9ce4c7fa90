/*
 * Shows local HTML in a QTextBrowser and reports what happens to the page through virtual Event_
 * methods, which by default call the matching callbacks. A page from a file and a followed local
 * link both go through setSource, whose signal leads to sourceChanged; there the path, the marks
 * and the events are brought up to date. A page given as text has no such signal, so that LoadPage
 * raises the events itself. Events run inside runGuarded, because they are raised from Qt's
 * signals.
 */
#include "platform/ui/HTMLViewer.h"

#include "platform/ui/EventGuard.h"

#include <QColor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

HTMLViewer::HTMLViewer() : Control(new QTextBrowser)
{
    QTextBrowser *b = browser();
    // The browser must not follow links itself, or the choice below between a local page and the
    // system's browser would never be made.
    b->setOpenLinks(false);
    b->setReadOnly(true);
    watchWidget(b->viewport());
    QObject::connect(b, &QTextBrowser::anchorClicked, b, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative()) {
            // A relative link is taken from the page shown: on /manual/a.html, "b.html" becomes
            // /manual/b.html. One that does not resolve to a file goes on to the desktop like any
            // other address.
            const QUrl resolved = browser()->source().resolved(url);
            if (resolved.isLocalFile()) {
                browser()->setSource(resolved);
                return;
            }
        }
        QDesktopServices::openUrl(url);
    });
    QObject::connect(b, &QTextBrowser::highlighted, b, [this](const QUrl &url) {
        const QString text = url.isEmpty() ? QString() : url.toString();
        runGuarded([&] { Event_StatusChanged(text); });
    });
    QObject::connect(b, &QTextBrowser::sourceChanged, b, [this](const QUrl &url) { sourceChanged(url); });
}

QTextBrowser *HTMLViewer::browser() const { return static_cast<QTextBrowser *>(qtWidget()); }

bool HTMLViewer::LoadPage(const FolderItem &file)
{
    if (!file || !browser())
        return false;
    const QFileInfo info(file.NativePath());
    if (!info.exists() || info.isDir())
        return false;
    // The type is given so that the file is read as HTML whatever its suffix. pagePath_ and the
    // events follow from the sourceChanged signal.
    browser()->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
    return true;
}

void HTMLViewer::LoadPage(const QString &html, const FolderItem &base)
{
    if (!browser())
        return;
    if (base) {
        // Resolving a relative address replaces what follows the last slash of the base. For a
        // folder /help, "a.png" would give /a.png; with the slash added it gives /help/a.png.
        QFileInfo info(base.NativePath());
        QString path = info.absoluteFilePath();
        if (info.isDir())
            path += QLatin1Char('/');
        browser()->document()->setBaseUrl(QUrl::fromLocalFile(path));
        browser()->setSearchPaths({info.isDir() ? info.absoluteFilePath() : info.absolutePath()});
    }
    browser()->setHtml(html);
    pagePath_.clear();
    runGuarded([&] {
        Event_TitleChanged(Title());
        Event_DocumentComplete(QString());
    });
}

void HTMLViewer::sourceChanged(const QUrl &source)
{
    pagePath_ = source.isLocalFile() ? source.toLocalFile() : QString();
    // The marks' cursors belong to the previous page's text.
    browser()->setExtraSelections({});
    runGuarded([&] {
        Event_TitleChanged(Title());
        Event_DocumentComplete(pagePath_);
    });
}

QString HTMLViewer::Title() const
{
    return browser() ? browser()->documentTitle() : QString();
}

QString HTMLViewer::PlainText() const { return browser() ? browser()->toPlainText() : QString(); }

bool HTMLViewer::Find(const QString &text, bool caseSensitive, bool wrap)
{
    if (!browser() || text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (browser()->find(text, flags))
        return true;
    if (!wrap)
        return false;
    // The search starts again from the top of the page. When that fails too, the cursor stays at
    // the top and the former selection is gone.
    QTextCursor top(browser()->document());
    browser()->setTextCursor(top);
    return browser()->find(text, flags);
}

int HTMLViewer::MarkAll(const QString &text)
{
    if (!browser())
        return 0;
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument *document = browser()->document();
    QTextCursor first;
    if (!text.isEmpty()) {
        QTextCharFormat look;
        look.setBackground(QColor(255, 230, 90));
        look.setForeground(Qt::black);
        // Each search starts at the end of the previous hit, so hits do not overlap: "aa" in
        // "aaaa" is marked at (0, 2) and (2, 2), and the result is 2. Without flags the search
        // ignores case.
        for (QTextCursor hit = document->find(text); !hit.isNull(); hit = document->find(text, hit)) {
            if (first.isNull())
                first = hit;
            marks.append({hit, look});
        }
    }
    // Set even when the list is empty, which is how an empty or unfound text clears earlier marks.
    browser()->setExtraSelections(marks);
    if (!first.isNull()) {
        browser()->setTextCursor(first);
        browser()->ensureCursorVisible();
    }
    return int(marks.size());
}

QList<QPair<int, int>> HTMLViewer::Marks() const
{
    QList<QPair<int, int>> places;
    if (browser())
        for (const QTextEdit::ExtraSelection &mark : browser()->extraSelections())
            places.append({mark.cursor.selectionStart(), mark.cursor.selectionEnd() - mark.cursor.selectionStart()});
    return places;
}

QString HTMLViewer::SelectedText() const
{
    return browser() ? browser()->textCursor().selectedText() : QString();
}

void HTMLViewer::SelectAll()
{
    if (browser())
        browser()->selectAll();
}

void HTMLViewer::Copy()
{
    if (browser())
        browser()->copy();
}

bool HTMLViewer::CanGoBack() const { return browser() && browser()->isBackwardAvailable(); }

void HTMLViewer::GoBack()
{
    if (browser())
        browser()->backward();
}

// A subclass that overrides one of these Event_ methods without calling the base version silences
// the callback.
void HTMLViewer::Event_StatusChanged(const QString &text)
{
    if (onStatusChanged)
        onStatusChanged(text);
}

void HTMLViewer::Event_TitleChanged(const QString &title)
{
    if (onTitleChanged)
        onTitleChanged(title);
}

void HTMLViewer::Event_DocumentComplete(const QString &path)
{
    if (onDocumentComplete)
        onDocumentComplete(path);
}
