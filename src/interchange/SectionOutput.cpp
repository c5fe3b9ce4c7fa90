#include "src/interchange/SectionOutput.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/document/DocumentEditing.h"
#include "src/interchange/RangeDialog.h"
#include "src/document/SectionLookups.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/progressWindow.h"
#include "src/shared/styledTextModule.h"

#include <QSet>

using namespace GlobalsModule;

namespace {

const QString kTab(QChar(9));
const QChar kLineEnd(13);
const QChar kNul(0);
// Reading the previous choice stops once more than this many names have been read.
constexpr int kMostRemembered = 10000;
// More names than this show the progress window.
constexpr int kProgressAbove = 25;

// The section's styled text; a section stored before it had styled text gives its plain text.
StyledText sectionText(const TextClass &section)
{
    if (section.sText)
        return *section.sText;
    StyledText plain;
    if (!section.text.isEmpty()) {
        StyleRun run;
        run.Text = section.text;
        plain.AppendStyleRun(run);
    }
    return plain;
}

} // namespace

namespace Interchange {

void loadSelectionRange(docWindow &doc)
{
    QSet<QString> previous;
    QString rest = doc.theSectionRange;
    int read = 0;
    while (!rest.isEmpty() && read <= kMostRemembered) {
        previous.insert(nthFieldFast(rest, kTab).toCaseFolded());
        ++read;
    }
    RangeDialog &dialog = RangeDialog::get();
    dialog.originalList.clear();
    for (int i = 1; i < doc.theText.size(); ++i) {
        const QString &name = doc.theText[i].name;
        dialog.addSection(name, previous.contains(name.toCaseFolded()));
    }
    gDialogReturn = false;
    dialog.ShowModal();
    if (gDialogReturn)
        gSectionRange.clear(); // the range dialog reports Cancel as true
    else
        doc.theSectionRange = gSectionRange;
}

StyleRun createSectionDividerStyleRun(const docWindow &doc, const QString &text)
{
    StyleRun run;
    if (gDefaultDividerStyle.compare(QLatin1String("<None>"), Qt::CaseInsensitive) != 0) {
        QString name = doc.defaultStyle;
        if (!gDefaultDividerStyle.isEmpty() && Editing::returnStyleIndex(doc, gDefaultDividerStyle) >= 1)
            name = gDefaultDividerStyle;
        const int index = Editing::returnStyleIndex(doc, name);
        // With neither style in the stylesheet the divider stays unstyled.
        if (index >= 1) {
            const styleClass &style = doc.theStylesheet[index];
            run.Bold = style.bold;
            run.Italic = style.italic;
            run.Underline = style.underline;
            run.Size = style.textSize;
            run.Font = style.textFont;
            run.TextColor = style.textColor;
        }
    }
    run.Text = text;
    return run;
}

void combineSections(docWindow &doc)
{
    const QString kind = doc.exportKind;
    QString rest = gSectionRange;
    const int count = int(gSectionRange.count(kTab)) + 1;
    StyledText joined;
    const int first = Sections::returnSectionNumber(doc, nthFieldFast(rest, kTab));
    if (first < 1 || first >= doc.theText.size()) {
        styledTextModule::assignStyledText(*doc.hiddenEdit4, joined);
        return;
    }
    const bool showProgress = count > kProgressAbove;
    if (showProgress) {
        progressWindow::get().startProgress(QStringLiteral("Combining Sections..."), QString(), count);
        progressWindow::get().setBlocksOtherWindows(true);
    }

    auto dividerText = [&](const TextClass &section) { return returnSectionDivider(section.name); };
    QString firstSeparator;
    if (kind == QLatin1String("COMBINE"))
        firstSeparator.clear();
    else if (kind == QLatin1String("PRINT"))
        firstSeparator = QString(kNul);
    else
        firstSeparator = dividerText(doc.theText[first]);
    const StyleRun firstDivider = createSectionDividerStyleRun(doc, firstSeparator);
    styledTextModule::appendStyledText(joined, sectionText(doc.theText[first]), firstDivider);
    if (showProgress)
        progressWindow::get().updateProgress(doc.theText[first].name, 1);

    for (int i = 2; i <= count; ++i) {
        const int index = Sections::returnSectionNumber(doc, nthFieldFast(rest, kTab));
        if (showProgress && i % 5 == 0) {
            progressWindow::get().updateProgress(doc.theText[index].name + QStringLiteral("..."), 5);
            if (index >= doc.theText.size())
                break; // sections went while events ran
        }
        if (index == 1)
            break; // a name no section has, or section 1 named again
        const TextClass &section = doc.theText[index];
        if (section.text.isEmpty())
            continue;
        QString separator;
        if (kind == QLatin1String("COMBINE")) {
            separator = QString(kLineEnd);
        } else if (kind == QLatin1String("PRINT")) {
            separator = QString(kLineEnd) + kNul;
            if (gNewPageForSection)
                separator += QStringLiteral("<N>");
        } else {
            separator = dividerText(section);
        }
        styledTextModule::appendStyledText(joined, sectionText(section), createSectionDividerStyleRun(doc, separator));
    }

    if (showProgress) {
        progressWindow::get().updateProgress(QStringLiteral("Merging Sections..."), 0);
        progressWindow::get().resetMax(0);
    }
    styledTextModule::assignStyledText(*doc.hiddenEdit4, joined);
    if (showProgress)
        progressWindow::get().stopProgress();
}

qint64 returnTotalBytes(const docWindow &doc)
{
    qint64 total = 0;
    for (int i = 1; i < doc.theText.size(); ++i)
        total += doc.theText[i].text.size();
    return total;
}

} // namespace Interchange
