// The Misc element: the text area's background colour, the HTML export settings, the toolbar, the
// window's bounds with the list divider and the selected row, the stored section range, and the
// author and identifier of the book exports, all as attributes of one empty element.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/Screen.h"

#include <algorithm>

using namespace FormatValues;

namespace {

// Toolbar view modes: 0 icon and text, 1 icon only, 2 text only.
constexpr int kIconAndText = 0;
constexpr int kTextOnly = 2;
constexpr int kMinColumn = 122;

// The member order matters: readMiscElement fills this by position from the first four windowinfo
// fields.
struct Bounds {
    int left, top, width, height;
};

// The stored bounds made to fit: no smaller than the window's minimum, no larger than the screen
// that holds the stored top-left corner (the main screen when none does), and lying on it.
Bounds fitted(const docWindow &doc, Bounds b)
{
    // Stays the choice when no screen holds the corner.
    Screen screen(0);
    for (int i = 0; i < ScreenCount(); ++i) {
        const Screen s(i);
        // The right and bottom edges are excluded, so a corner on the border of two adjoining
        // screens belongs to one of them: with a screen 1920 wide at left 0, a left of 1920 falls
        // on its neighbour.
        if (b.left >= s.Left() && b.left < s.Left() + s.Width() && b.top >= s.Top() && b.top < s.Top() + s.Height()) {
            screen = s;
            break;
        }
    }
    // std::clamp needs a lower bound no greater than its upper one. Raising the available size to
    // the window's minimum keeps the order on a small screen: a minimum of 600 on 500 available
    // gives the range 600 to 600, not 600 to 500.
    const int availableWidth = std::max(screen.AvailableWidth(), doc.MinWidth());
    const int availableHeight = std::max(screen.AvailableHeight(), doc.MinHeight());
    b.width = std::clamp(b.width, doc.MinWidth(), std::min(availableWidth, doc.MaxWidth()));
    b.height = std::clamp(b.height, doc.MinHeight(), std::min(availableHeight, doc.MaxHeight()));
    // The position comes after the size because the furthest allowed left depends on the final
    // width. With 1440 available from 0 and a width of 800, a stored left of 1000 becomes 640.
    b.left = std::clamp(b.left, screen.AvailableLeft(), std::max(screen.AvailableLeft(), screen.AvailableLeft() + availableWidth - b.width));
    b.top = std::clamp(b.top, screen.AvailableTop(), std::max(screen.AvailableTop(), screen.AvailableTop() + availableHeight - b.height));
    return b;
}

} // namespace

void ovFileFormatXMLSuper::saveMisc(XmlNode element)
{
    saveMiscElement(element, true);
}

void ovFileFormatXMLSuper::readMisc(const NodeList &nodes)
{
    readMiscElement(nodes, true);
}

void ovFileFormatXMLSuper::saveMiscElement(XmlNode element, bool withToolbar)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    // Without a text area the colour is written as white.
    element.SetAttribute(QStringLiteral("backgroundcolor"), hex(doc->wpText ? doc->wpText->BackColor() : Color(255, 255, 255)));
    // Without settings the attribute is left out, and readMiscElement then gives the document
    // those of a new one.
    if (doc->HTMLPrefs) {
        const HTMLPrefsClass &p = *doc->HTMLPrefs;
        element.SetAttribute(QStringLiteral("HTMLprefs"), QStringList{bstr(p.oneFile), bstr(p.generateTOC), bstr(p.lcase),
                                                                       bstr(p.keepFonts), p.templateName}
                                                               .join(kTab));
    }
    // A caller that passes withToolbar as false still gets the attribute, with OFF and view 0.
    const bool shown = withToolbar && doc->gToolbar;
    const int view = withToolbar && doc->ToolbarCanvas ? doc->ToolbarCanvas->view : 0;
    element.SetAttribute(QStringLiteral("toolbar"),
                         (shown ? QStringLiteral("ON") : QStringLiteral("OFF")) + kTab + QString::number(view));
    const int row = doc->topicsList ? doc->topicsList->ListIndex() : -1;
    // Six fields in the order the reader expects: left, top, width, height, divider and selected
    // row, the last being -1 when there is no list.
    element.SetAttribute(QStringLiteral("windowinfo"),
                         QStringList{QString::number(doc->Left()), QString::number(doc->Top()), QString::number(doc->Width()),
                                     QString::number(doc->Height()), QString::number(doc->oldColumn), QString::number(row)}
                             .join(kTab));
    element.SetAttribute(QStringLiteral("savesectionrange"), fileModule::returnSectionRange());
    // Readers that do not know these attributes pass over them.
    const std::pair<const char *, const QString *> details[] = {
        {"exporttitle", &doc->exportTitle},     {"exportauthor", &doc->exportAuthor},
        {"exportlanguage", &doc->exportLanguage}, {"exportcover", &doc->exportCover},
        {"exportcontact", &doc->exportContact}, {"exportidentifier", &doc->exportIdentifier}};
    // Empty values are left out; the reader turns a missing attribute back into an empty value.
    for (const auto &[name, value] : details)
        if (!value->isEmpty())
            element.SetAttribute(QString::fromLatin1(name), *value);
}

void ovFileFormatXMLSuper::readMiscElement(const NodeList &nodes, bool withToolbar)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    for (const XmlNode &node : nodes) {
        if (!sameName(node.Name(), QStringLiteral("Misc")))
            continue;
        // Blanks become commas before the colour is parsed, so "255 255 255" is read as
        // "255,255,255". Without the attribute the text area keeps its colour.
        QString background = node.GetAttribute(QStringLiteral("backgroundcolor"));
        if (!background.isEmpty() && doc->wpText)
            doc->wpText->setBackColor(color(background.replace(u' ', u',')));

        // Makes sure there is a record for the reference p to refer to in the branch that reads
        // the fields.
        if (!doc->HTMLPrefs)
            doc->HTMLPrefs = HTMLPrefsClass();
        const QString html = node.GetAttribute(QStringLiteral("HTMLprefs"));
        if (html.isEmpty()) {
            doc->HTMLPrefs = newDocumentHTMLPrefs();
        } else {
            const QStringList fields = html.split(kTab);
            HTMLPrefsClass &p = *doc->HTMLPrefs;
            // field() counts from 1, so 1 to 5 follow the order in which saveMiscElement joins
            // them.
            p.oneFile = flag(field(fields, 1));
            p.generateTOC = flag(field(fields, 2));
            p.lcase = flag(field(fields, 3));
            p.keepFonts = flag(field(fields, 4));
            p.templateName = field(fields, 5);
        }

        const QString toolbar = node.GetAttribute(QStringLiteral("toolbar"));
        // When the toolbar is not wanted, or the attribute is missing, the document's toolbar
        // state is left alone.
        if (withToolbar && !toolbar.isEmpty()) {
            const QStringList fields = toolbar.split(kTab);
            // Any word other than ON hides the toolbar. The view is then clamped to the known
            // modes, so a stored 7 becomes 2.
            doc->gToolbar = sameName(field(fields, 1), QStringLiteral("ON"));
            if (doc->ToolbarCanvas)
                doc->ToolbarCanvas->view = std::clamp(number(field(fields, 2)), kIconAndText, kTextOnly);
        }

        const QString windowInfo = node.GetAttribute(QStringLiteral("windowinfo"));
        if (!windowInfo.isEmpty()) {
            const QStringList fields = windowInfo.split(kTab);
            Bounds stored{number(field(fields, 1)), number(field(fields, 2)), number(field(fields, 3)),
                          number(field(fields, 4))};
            // With newFile set, the window keeps its present corner and takes only its size from
            // the element. The corner is put in before fitted() runs, because it decides which
            // screen limits that size.
            if (fileModule::newFile) {
                stored.left = doc->Left();
                stored.top = doc->Top();
            }
            const Bounds b = fitted(*doc, stored);
            // fitted() may have moved the corner, so it is applied only when the stored position
            // counts.
            if (!fileModule::newFile) {
                doc->setLeft(b.left);
                doc->setTop(b.top);
            }
            doc->setWidth(b.width);
            doc->setHeight(b.height);
            // The column layout keeps the divider at kMinColumn or more, inside the window.
            doc->oldColumn = std::clamp(number(field(fields, 5)), kMinColumn, std::max(kMinColumn, b.width));
            // Only noted here; this method does not select the row.
            fileModule::defaultListIndex = number(field(fields, 6));
        }

        const QString range = node.GetAttribute(QStringLiteral("savesectionrange"));
        // An empty range keeps the one the document has.
        if (!range.isEmpty())
            doc->theSectionRange = range;
        // Unlike the range, these six are assigned without a test, so values from an earlier state
        // of the document do not survive when the element lacks them.
        doc->exportTitle = node.GetAttribute(QStringLiteral("exporttitle"));
        doc->exportAuthor = node.GetAttribute(QStringLiteral("exportauthor"));
        doc->exportLanguage = node.GetAttribute(QStringLiteral("exportlanguage"));
        doc->exportCover = node.GetAttribute(QStringLiteral("exportcover"));
        doc->exportContact = node.GetAttribute(QStringLiteral("exportcontact"));
        doc->exportIdentifier = node.GetAttribute(QStringLiteral("exportidentifier"));
    }
}

void ovFileFormatXMLSuper::readSectionRange(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    for (const XmlNode &node : nodes) {
        // Here the nodes themselves are the text, not elements with attributes. Line feeds become
        // tabs, so "2", a line feed and "5" are stored as "2", a tab and "5". With several text
        // nodes the last one counts.
        if (node.Type() == XmlNode::TextNode)
            doc->theSectionRange = node.Value().replace(u'\n', u'\t');
    }
}
