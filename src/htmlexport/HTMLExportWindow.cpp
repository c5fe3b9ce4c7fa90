/*
 * Builds the HTML export dialog, fills its controls from the options string gHTMLExport when it
 * opens, and packs them into that string again when the export is confirmed. The outcome travels
 * through globals: gHTMLExport carries the choices and gDialogReturn says whether to go on.
 * updateButtons works out which file options are enabled from severalSections_ and the radio
 * buttons, so it runs after either changes. Pointing at a described control puts its sentence into
 * helpText, which the hotHelp canvas paints.
 */
#include "src/htmlexport/HTMLExportWindow.h"

#include "src/htmlexport/HtmlExportGlobals.h"
#include "src/htmlexport/HtmlText.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/HoverHelp.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

using namespace GlobalsModule;

namespace {

const HoverHelp::Look kHelpLook{.font = QStringLiteral("Geneva"), .size = 9};

// The handlers keep references to the dialog and to helpText, so both must outlive the control's
// events; here helpText is a member of the dialog itself. The sentence is converted once and held
// by value in the enter handler, since the local string ends with this call.
void describe(Window &dialog, QString &helpText, Control &control, const char *sentence)
{
    const QString text = QString::fromUtf8(sentence);
    control.onMouseEnter = [&dialog, &helpText, text] { HoverHelp::show(dialog, helpText, text); };
    control.onMouseExit = [&dialog, &helpText] { HoverHelp::blank(dialog, helpText); };
}

// A template, so it takes each control by its own type and asks only that it has setTextFont.
template <class T>
void small(T *control)
{
    control->setTextFont(QStringLiteral("SmallSystem"));
}

} // namespace

HTMLExportWindow &HTMLExportWindow::get() { return singleWindow<HTMLExportWindow>(); }

HTMLExportWindow::HTMLExportWindow()
{
    applyLayout({.Title = QStringLiteral("HTML Export"), .Width = 460, .Height = 200, .MinWidth = 64,
                 .MinHeight = 64, .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = true});
    // Made before the controls inside it, which name it as their Parent.
    fileGroup = add<GroupBox>({.Name = QStringLiteral("fileGroup"), .Left = 13, .Top = 13, .Width = 203, .Height = 125});
    fileGroup->setCaption(QStringLiteral("File Options"));
    fileGroup->setBold(true);
    describe(*this, helpText, *fileGroup, "Specify if you want one or more files.");
    onefileRadio = add<RadioButton>({.Name = QStringLiteral("onefileRadio"), .Left = 22, .Top = 33, .Width = 70,
                                     .Height = 20, .Parent = fileGroup});
    onefileRadio->setCaption(QStringLiteral("One File"));
    small(onefileRadio);
    // The starting choice, which stands when gHTMLExport is empty and Event_Open therefore sets no
    // values.
    onefileRadio->setValue(true);
    ON_EVENT(onefileRadio, Action);
    describe(*this, helpText, *onefileRadio,
             "This will combine all your Sections into one large HTML file. Sections will be divided by "
             "horizontal rules with Section names as <H1> codes.");
    separateRadio = add<RadioButton>({.Name = QStringLiteral("separateRadio"), .Left = 22, .Top = 55, .Width = 111,
                                      .Height = 20, .Parent = fileGroup});
    separateRadio->setCaption(QStringLiteral("Separate Files"));
    small(separateRadio);
    ON_EVENT(separateRadio, Action);
    describe(*this, helpText, *separateRadio,
             "This will generate each Section as a separate HTML file. The title and names of the files "
             "generate will be the Section names.");
    GenerateCheck = add<CheckBox>({.Name = QStringLiteral("GenerateCheck"), .Left = 40, .Top = 76, .Width = 168,
                                   .Height = 18, .Parent = fileGroup});
    GenerateCheck->setCaption(QStringLiteral("Generate Linked TOC"));
    small(GenerateCheck);
    describe(*this, helpText, *GenerateCheck,
             "This option will generate a Table-Of-Contents HTML file, with hot-links to each Section of "
             "your document.");
    Label = add<StaticText>({.Name = QStringLiteral("Label"), .Left = 22, .Top = 108, .Width = 60,
                             .Height = 13, .Parent = fileGroup});
    Label->setText(QStringLiteral("Template:"));
    small(Label);
    templatePopup = add<PopupMenu>({.Name = QStringLiteral("templatePopup"), .Left = 90, .Top = 106, .Width = 110,
                                    .Height = 22, .Parent = fileGroup});
    small(templatePopup);
    // The list is read from the folder again at each opening, so templates added while the dialog
    // is up appear in it.
    templatePopup->onOpen = [this] { templatePopup_Open(); };
    HTMLPrefsGroup = add<GroupBox>({.Name = QStringLiteral("HTMLPrefsGroup"), .Left = 225, .Top = 13, .Width = 215,
                                    .Height = 90});
    HTMLPrefsGroup->setCaption(QStringLiteral("HTML Preferences"));
    HTMLPrefsGroup->setBold(true);
    describe(*this, helpText, *HTMLPrefsGroup, "Control the appearance of the HTML generated.");
    fontCheck = add<CheckBox>({.Name = QStringLiteral("fontCheck"), .Left = 238, .Top = 40, .Width = 180,
                               .Height = 20, .Parent = HTMLPrefsGroup});
    fontCheck->setCaption(QStringLiteral("Preserve Fonts and Sizes"));
    small(fontCheck);
    describe(*this, helpText, *fontCheck,
             "If you want Orvella to include font tags in the HTML markup, check this option.");
    caseCheck = add<CheckBox>({.Name = QStringLiteral("caseCheck"), .Left = 238, .Top = 64, .Width = 190,
                               .Height = 20, .Parent = HTMLPrefsGroup});
    caseCheck->setCaption(QStringLiteral("Use lowercase HTML (i.e. <b>)"));
    small(caseCheck);
    describe(*this, helpText, *caseCheck,
             "The exported HTML codes can be either uppercase or lowercase, as you prefer. This only "
             "affects readability of the HTML, not the performance.");
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 257, .Top = 120, .Width = 80,
                                    .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    ON_EVENT(cancelButton, Action);
    okButton = add<PushButton>({.Name = QStringLiteral("okButton"), .Left = 361, .Top = 120, .Width = 80,
                                .Height = 20});
    okButton->setCaption(QStringLiteral("Export..."));
    okButton->setDefault(true);
    ON_EVENT(okButton, Action);
    describe(*this, helpText, *okButton,
             "This button will export the text as HTML according to the options you've set.");
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 14, .Top = 151, .Width = 430, .Height = 36});
    describe(*this, helpText, *hotHelp, "Point at items to learn about what they do.");
    ON_EVENT(hotHelp, Paint);
}

void HTMLExportWindow::Event_Open()
{
    // The box shows the stored template as it opens, before its list is ever opened.
    templatePopup_Open();
    // With no stored options the controls keep the state the constructor gave them.
    if (!gHTMLExport.isEmpty()) {
        const HtmlExport::HtmlOptions o = HtmlExport::parseOptions(gHTMLExport);
        onefileRadio->setValue(o.oneFile);
        // Both radio buttons are set from the one flag, so they cannot disagree with the stored
        // options.
        separateRadio->setValue(!o.oneFile);
        GenerateCheck->setValue(o.generateTOC);
        fontCheck->setValue(o.keepFonts);
        caseCheck->setValue(o.lcase);
        // The stored name replaces any tName set before opening. The list above may have been
        // filled and selected by that earlier name, so the row is looked up again below.
        tName = o.templateName;
        for (int r = 0; r < templatePopup->ListCount(); ++r) {
            // Letter case is ignored, and the first match wins. If the stored template is no
            // longer in the list, the selection stays as templatePopup_Open left it.
            if (templatePopup->List(r).compare(tName, Qt::CaseInsensitive) == 0) {
                templatePopup->setListIndex(r);
                break;
            }
        }
    }
    // Comes last because it reads separateRadio, which has only now received its stored value.
    updateButtons();
}

void HTMLExportWindow::templatePopup_Open()
{
    templatePopup->DeleteAllRows();
    const QStringList names = HtmlExport::templateNames(templatesFolderForTests);
    templatePopup->AddRows(names);
    // tName has priority; while it is empty, the name is taken straight from the options string.
    // That is the case when Event_Open makes its first call and nobody has set tName.
    const QString wanted = tName.isEmpty() ? HtmlExport::parseOptions(gHTMLExport).templateName : tName;
    for (int r = 0; r < names.size(); ++r) {
        if (names[r].compare(wanted, Qt::CaseInsensitive) == 0) {
            templatePopup->setListIndex(r);
            return;
        }
    }
}

// With one section all five controls are disabled. With several, the group and both radio buttons
// are enabled, and the contents check box and template pop-up only when Separate Files is on.
// Values are left alone, so a disabled control keeps its setting and okButton_Action still stores
// it. The result is computed afresh each time, so setSeveralSections may be called before or after
// the window opens.
void HTMLExportWindow::updateButtons()
{
    const bool single = !severalSections_;
    fileGroup->setEnabled(!single);
    onefileRadio->setEnabled(!single);
    separateRadio->setEnabled(!single);
    // The radio button can be on while disabled, so its value alone does not decide.
    const bool separate = !single && separateRadio->Value();
    GenerateCheck->setEnabled(separate);
    templatePopup->setEnabled(separate);
}

// Looks at the rows from the last fill, not at the folder, so the answer is false until
// templatePopup_Open has run.
bool HTMLExportWindow::doesExist(const QString &name) const
{
    for (int r = 0; r < templatePopup->ListCount(); ++r) {
        if (templatePopup->List(r).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void HTMLExportWindow::okButton_Action()
{
    HtmlExport::HtmlOptions o;
    o.oneFile = onefileRadio->Value();
    o.generateTOC = GenerateCheck->Value();
    o.keepFonts = fontCheck->Value();
    o.lcase = caseCheck->Value();
    // A negative index means no row is selected, and an empty name is stored then.
    o.templateName = templatePopup->ListIndex() >= 0 ? templatePopup->Text() : QString();
    // The controls are read and both globals set before Close, because closing ends this window
    // and the caller reads the result from the globals.
    gHTMLExport = HtmlExport::optionsString(o);
    gDialogReturn = true;
    Close();
}

// gHTMLExport is not touched, so changes made in the dialog are dropped and the next opening shows
// the earlier options.
void HTMLExportWindow::cancelButton_Action()
{
    gDialogReturn = false;
    Close();
}

void HTMLExportWindow::hotHelp_Paint(Graphics &g)
{
    // The panel goes first; painted after the text, it would cover it.
    HoverHelp::paintPanel(g, Color(128, 128, 128), Color(255, 255, 255));
    HoverHelp::paint(g, helpText, kHelpLook);
}
