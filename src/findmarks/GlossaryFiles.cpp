// The global glossary read from the support folder's glossary files, and the glossary menus of a
// document window.

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/findmarks/editGlossaryWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"

#include <QStringDecoder>

#include <algorithm>

using namespace GlobalsModule;

namespace {

// UTF-8 when the bytes are valid UTF-8, else the classic Macintosh character set.
QString decodeGlossaryBytes(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs as the result becomes a QString, so hasError() has its answer only after
    // this line.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return TextEncoding(TextEncoding::MacRoman).decode(bytes);
}

} // namespace

namespace Findmarks {

void readDirectiveLines(const QString &text, QList<directiveClass> &into)
{
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QString line = text.mid(at, end - at);
        // CR LF is stepped over as one line end. Taken as two, the LF would leave an empty line
        // behind it, and that would end the directives after the first line.
        if (end < text.size() && text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n')
            ++end;
        at = end + 1;
        if (line.startsWith(u'#')) {
            // Only the first blank separates. "#glossaryitem abc def" has it at 13, so the key is
            // the 12 characters "glossaryitem" and the value "abc def", later blanks included.
            const qsizetype blank = line.indexOf(u' ');
            if (blank > 0)
                into.append({line.mid(1, blank - 1).toLower(), line.mid(blank + 1)});
        } else if (!line.startsWith(u'!')) {
            return; // any other line, an empty one too, ends the directives
        }
    }
}

bool readDirectives(const FolderItem &file, QList<directiveClass> &into, QString *refusal)
{
    // These cases return with refusal untouched, so loadGlobalGlossary passes over such a file
    // without naming it.
    if (!file || !file.Exists() || file.Directory() || file.MacType() != QLatin1String("TEXT"))
        return false;
    QByteArray bytes;
    if (file.IsVirtual()) {
        FolderItem readable = file;
        const auto stream = readable.OpenAsBinaryFile(false);
        if (!stream)
            return false;
        bytes = stream->Read(file.Length());
        stream->Close();
    } else {
        // A FIFO or a device, which would hold the launch in open() or fill the memory, is named
        // and passed over, as is a file larger than any glossary.
        FileCheck::WholeFile whole = FileCheck::readWhole(file.NativePath(), FileCheck::kGlossaryLimit);
        if (whole.outcome != FileCheck::Outcome::Read) {
            // A file that is gone by now is no refusal: the caller gets false but no text to show.
            if (refusal && whole.outcome != FileCheck::Outcome::Missing)
                *refusal = whole.refusal;
            return false;
        }
        bytes = std::move(whole.bytes);
    }
    readDirectiveLines(decodeGlossaryBytes(bytes), into);
    return true;
}

void loadGlobalGlossary(const FolderItem &folder, QList<directiveClass> &directives)
{
    // Cleared before the folder is tested, so a missing folder leaves an empty glossary and not
    // the items of an earlier load.
    gGlobalGlossaryDictionary.Clear();
    // Element 0 is a filler that keeps the list 1-based; readDirectives appends after it, and the
    // loop over the directives below starts at 1.
    directives = {directiveClass()};
    if (!folder || !folder.Exists() || !folder.Directory())
        return;
    // Read in name order, so that of two files naming one abbreviation the later name wins.
    QList<FolderItem> files;
    const int count = folder.Count();
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = folder.Item(i);
        if (item && !item.Directory())
            files.append(item);
    }
    // Names that differ only in letter case compare equal at first; the exact comparison then puts
    // "Alpha" before "alpha", so which file wins does not hang on the order the folder lists them
    // in.
    std::stable_sort(files.begin(), files.end(), [](const FolderItem &a, const FolderItem &b) {
        const int folded = a.Name().compare(b.Name(), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.Name() < b.Name();
    });
    QStringList refused;
    for (const FolderItem &file : files) {
        // Fresh for each file, so a refusal is not reported again for the files after it.
        QString why;
        readDirectives(file, directives, &why);
        if (!why.isEmpty())
            refused.append(why);
    }
    if (!refused.isEmpty())
        MsgBox(QStringLiteral("Some glossary files were not read: ") + refused.join(QLatin1Char(' ')));
    // The dictionary is filled only after every file is read. The directives stand in reading
    // order, so a later setValue for the same name overrides the earlier one.
    for (int i = 1; i < directives.size(); ++i) {
        const directiveClass &d = directives.at(i);
        if (d.name.compare(QLatin1String("glossaryitem"), Qt::CaseInsensitive) != 0)
            continue;
        // "abc", tab, "one", tab, "two" gives the name "abc" and the expansion "one". Without a
        // tab, value(1) is an empty string and the item expands to nothing.
        const QStringList fields = d.text.split(QChar(9));
        gGlobalGlossaryDictionary.setValue(fields.value(0), fields.value(1));
    }
}

void buildGlossaryMenu(docWindow &doc)
{
    if (doc.glossaryButton->menu) {
        doc.glossaryButton->menu->removeAll();
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            doc.glossaryButton->menu->Append(std::make_shared<MenuItem>(gGlossaryItems[i].name));
    }
    // Element 0 is no item, so a size of 1 means an empty glossary. This is set even when the
    // button has no menu yet.
    doc.glossaryButton->setEnabled(gGlossaryItems.size() > 1);
}

void editGlossary(docWindow &doc)
{
    // Events run while the editor is open and may close this window; the reference tells
    // afterwards whether doc may still be used.
    WindowRef<docWindow> self(&doc);
    editGlossaryWindow::get().ShowModal();
    if (self)
        buildGlossaryMenu(doc);
}


void WindowEvents::glossaryButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    // The item is looked up by its name, not by the menu index. A name no longer in the glossary
    // gives 0, which doGlossaryItem ignores; of two items with the same name the first is
    // expanded.
    if (!text.isEmpty())
        Findmarks::doGlossaryItem(doc, Findmarks::returnGlossaryItem(doc, text));
}

} // namespace Findmarks
