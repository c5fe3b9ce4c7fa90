// Links and insertions between sections: inserting their codes and following them with a
// Command-click; a Command-click on any other word opens it as a web or mail address.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/document/DocumentEditing.h"
#include "src/findmarks/InsertLinkDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"

using namespace GlobalsModule;

namespace {

// Set while a link is being followed: the selections made meanwhile, with Command still held,
// must not follow a link of their own.
bool followingLink = false;

// Restores the value it found rather than false, so a guard inside another leaves the outer one's
// setting in place.
class FollowingLink {
public:
    FollowingLink() : saved_(followingLink) { followingLink = true; }
    ~FollowingLink() { followingLink = saved_; }
    FollowingLink(const FollowingLink &) = delete;
    FollowingLink &operator=(const FollowingLink &) = delete;

private:
    bool saved_;
};

bool isReturn(QChar c) { return c == QChar(13) || c == QChar(10); }

bool startsWithScheme(const QString &address, const char *scheme)
{
    return address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
}

} // namespace

namespace Findmarks {

// The answer comes back through gDialogString: "T", a TAB and "Two" put "<insert Two>" into the
// text, "F", a TAB and "Two" put "<link Two>". asInsert only presets the radio buttons.
void insertLink(docWindow &doc, bool asInsert)
{
    Editing::saveUndo(doc);
    const bool wasDoingUndo = doc.doingUndo;
    doc.doingUndo = true;
    // Events run while the dialog is modal, so the document window can be closed meanwhile. self
    // is then empty and doc must not be touched again, not even to restore doingUndo.
    WindowRef<docWindow> self(&doc);
    InsertLinkDialog &dialog = InsertLinkDialog::get();
    for (int i = 1; i < doc.theText.size(); ++i)
        dialog.listPopup->AddRow(doc.theText[i].name);
    if (dialog.listPopup->ListCount() > 0)
        dialog.listPopup->setListIndex(0);
    dialog.insertRadio->setValue(asInsert);
    dialog.linkRadio->setValue(!asInsert);
    // Emptied first, so a dialog that ends without an answer counts as Cancel and does not repeat
    // an earlier answer.
    gDialogString.clear();
    dialog.ShowModal();
    if (!self)
        return;
    if (!gDialogString.isEmpty()) {
        const QStringList fields = gDialogString.split(QChar(9));
        const QString name = fields.value(1);
        const QString code = (fields.value(0) == QLatin1String("T") ? QStringLiteral("<insert ")
                                                                      : QStringLiteral("<link "))
                             + name + QStringLiteral(">");
        // Collapses the selection first, so the code is inserted and does not replace selected
        // text.
        doc.wpText->setSelLength(0);
        doc.wpText->setSelText(code);
    }
    doc.doingUndo = wasDoingUndo;
}

// Selects from behind the last blank or return before the caret up to and including the next ">"
// or return. A blank does not end it on the right, so a click in "link" of "<link Two B>" selects
// the whole code. Without a ">" the rest of the line is taken, which addressFor cuts at its first
// blank.
bool selectCurrentWord(EditField *field)
{
    if (!field)
        return false;
    const QString text = field->Text();
    const int caret = qBound(0, field->SelStart(), int(text.size()));
    int start = caret;
    while (start > 0 && text.at(start - 1) != u' ' && !isReturn(text.at(start - 1)))
        --start;
    int end = int(text.size());
    for (int i = qMax(0, caret - 1); i < text.size(); ++i) {
        if (text.at(i) == u'>' || isReturn(text.at(i))) {
            end = i + 1;
            break;
        }
    }
    if (end <= start)
        return false;
    field->setSelStart(start);
    field->setSelLength(end - start);
    return true;
}

// Takes a whole code or its tail: "<link Two>" and "Two>" both become "Two". Sections are tried
// before bookmarks, and the first section of that name wins, letter case ignored.
bool isHotLink(docWindow &doc, const QString &text)
{
    if (followingLink)
        return false;
    FollowingLink guard;
    QString name = text;
    const QString link = QStringLiteral("<link ");
    const QString insert = QStringLiteral("<insert ");
    if (const qsizetype at = name.indexOf(link, 0, Qt::CaseInsensitive); at >= 0)
        name = name.mid(at + link.size());
    if (const qsizetype at = name.indexOf(insert, 0, Qt::CaseInsensitive); at >= 0)
        name = name.mid(at + insert.size());
    if (name.endsWith(u'>'))
        name.chop(1);
    for (int i = 1; i < doc.theText.size(); ++i) {
        if (doc.theText[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // Sections count from 1 and list rows from 0: section 3 is row 2.
            doc.topicsList->setListIndex(i - 1);
            return true;
        }
    }
    return findNamedBookmark(doc, QStringLiteral("<bookmark ") + name + QStringLiteral(">"));
}

QString addressFor(const QString &word)
{
    QString address = word;
    if (const qsizetype blank = address.indexOf(u' '); blank >= 0)
        address.truncate(blank);
    if (address.contains(u'@') && !address.contains(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("mailto:"));
    // The brackets must go before the scheme tests, which look only at the start of the text.
    address.remove(u'<');
    address.remove(u'>');
    if (startsWithScheme(address, "www."))
        address.prepend(QStringLiteral("http://"));
    // Only web and mail addresses: a clicked word must not open files or start programs.
    if (startsWithScheme(address, "http://") || startsWithScheme(address, "https://")
        || startsWithScheme(address, "mailto:"))
        return address;
    return QString();
}


bool WindowEvents::wpText_MouseDown(docWindow &doc, int x, int y)
{
    doc.OkayToDrawInfo = true;
    if (!Keyboard::AsyncCommandKey())
        return false;
    bool selected = false;
    {
        // This guard has to end with the block: isHotLink returns false while the flag is set, so
        // no link would be followed.
        FollowingLink guard;
        doc.wpText->setSelStart(doc.wpText->CharPosAtXY(x, y));
        selected = Findmarks::selectCurrentWord(doc.wpText);
    }
    if (!selected)
        return false;
    const QString word = doc.wpText->SelText();
    if (!Findmarks::isHotLink(doc, word)) {
        const QString address = Findmarks::addressFor(word);
        if (address.isEmpty() || !ShowURL(address))
            Beep();
    }
    return true;
}

} // namespace Findmarks
