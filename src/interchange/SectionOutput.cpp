#include "src/interchange/SectionOutput.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/document/DocumentEditing.h"
#include "src/interchange/RangeDialog.h"
#include "src/document/SectionLookups.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/progressWindow.h"
#include "src/shared/styledTextModule.h"

#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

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

// The buffer ends a paragraph at each paragraph separator and frame mark (U+FDD0, U+FDD1, which
// mark frames in its document), and a line at each line separator: those become CR and LF. One
// pass finds whether there is any: a text without them is not copied.
void toBufferLineEnds(QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype first = 0;
    auto isMark = [](char16_t c) {
        return c >= 0x2028 && (c <= 0x2029 || c == 0xFDD0 || c == 0xFDD1);
    };
    // Sixteen units at a time, looked at one by one only when one of them is U+2000 or above.
    for (quint64 w[4]; first + 16 <= size; first += 16) {
        std::memcpy(w, units + first, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & 0xE000E000E000E000ULL) && std::any_of(units + first, units + first + 16, isMark))
            break;
    }
    while (first < size && !isMark(units[first]))
        ++first;
    if (first == size)
        return;
    QChar *chars = text.data();
    for (qsizetype i = first; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == QChar::LineSeparator)
            chars[i] = QChar(10);
        else if (isMark(c))
            chars[i] = kLineEnd;
    }
}

// Takes runs one by one and gives the styled text the buffer would hold after setStyledText of
// them all (see inBufferForm).
class BufferFormRuns {
public:
    explicit BufferFormRuns(const EditField &buffer) : font_(buffer.TextFont()), size_(buffer.TextSize()) {}

    void add(const StyleRun &source)
    {
        if (source.Text.isEmpty())
            return;
        StyleRun run = source;
        if (run.Font.isEmpty())
            run.Font = font_;
        if (run.Size <= 0)
            run.Size = size_;
        toBufferLineEnds(run.Text);
        if (havePending_ && pending_.sameStyle(run)) {
            pending_.Text += run.Text;
            return;
        }
        if (havePending_)
            runs_.push_back(std::move(pending_));
        pending_ = std::move(run);
        havePending_ = true;
    }

    StyledText take()
    {
        if (havePending_)
            runs_.push_back(std::move(pending_));
        havePending_ = false;
        return StyledText(std::move(runs_));
    }

private:
    const QString font_;
    const int size_;
    // Moved into the styled text whole at the end, not copied in one by one.
    std::vector<StyleRun> runs_;
    StyleRun pending_;
    bool havePending_ = false;
};

} // namespace

namespace Interchange {

QStringList chooseSections(docWindow &doc, const QString &action, bool tickShownSection)
{
    QSet<QString> previous;
    const QString &remembered = doc.theSectionRange;
    qsizetype from = 0;
    int read = 0;
    while (from < remembered.size() && read <= kMostRemembered) {
        qsizetype tab = remembered.indexOf(kTab, from);
        if (tab < 0)
            tab = remembered.size();
        previous.insert(remembered.mid(from, tab - from).toCaseFolded());
        from = tab + 1;
        ++read;
    }
    RangeDialog &dialog = RangeDialog::get();
    dialog.setAction(action);
    dialog.originalList.clear();
    QList<QPair<QString, bool>> sections;
    sections.reserve(doc.theText.size() - 1);
    bool anyTicked = false;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const QString &name = doc.theText[i].name;
        const bool ticked = previous.contains(name.toCaseFolded());
        anyTicked |= ticked;
        sections.append({name, ticked});
    }
    // Nothing remembered (a first export): the section being read is the one ticked.
    const int current = doc.topicsList->ListIndex();
    if (tickShownSection && !anyTicked && current >= 0 && current < sections.size())
        sections[current].second = true;
    dialog.addSections(sections);
    QStringList chosen;
    dialog.answerInto(chosen);
    gDialogReturn = false;
    dialog.ShowModal();
    if (!chosen.isEmpty())
        doc.theSectionRange = chosen.join(kTab);
    return chosen;
}

QStringList chooseSectionsToMerge(docWindow &doc)
{
    RangeDialog &dialog = RangeDialog::get();
    dialog.setAction(QStringLiteral("Merge Sections"));
    dialog.originalList.clear();
    dialog.fewestChosen = 2;
    QList<QPair<QString, bool>> sections;
    sections.reserve(doc.theText.size() - 1);
    for (int i = 1; i < doc.theText.size(); ++i)
        sections.append({doc.theText[i].name, false});
    dialog.addSections(sections);
    QStringList chosen;
    dialog.answerInto(chosen);
    gDialogReturn = false;
    dialog.ShowModal();
    return chosen;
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
        if (index >= 1)
            run = Editing::styleRunOf(doc.theStylesheet[index]);
    }
    run.Text = text;
    return run;
}

SectionSnapshot::SectionSnapshot(const docWindow &doc)
{
    const int count = int(doc.theText.size());
    texts_.reserve(count);
    names_.reserve(count);
    empty_.reserve(count);
    firstOfName_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const TextClass &section = doc.theText[i];
        texts_.append(i == 0 ? StyledText() : sectionText(section));
        names_.append(section.name);
        empty_.append(section.text.isEmpty());
        if (i >= 1) {
            const QString key = section.name.toCaseFolded();
            if (!firstOfName_.contains(key))
                firstOfName_.insert(key, i);
        }
    }
}

StyledText inBufferForm(const StyledText &styled, const EditField &buffer)
{
    BufferFormRuns out(buffer);
    for (int i = 0; i < styled.StyleRunCount(); ++i)
        out.add(styled.StyleRun(i));
    return out.take();
}

StyledText plainInBufferForm(const QString &text, const EditField &buffer)
{
    StyleRun run;
    run.Text = text;
    run.Bold = buffer.Bold();
    run.Italic = buffer.Italic();
    run.Underline = buffer.Underline();
    run.TextColor = buffer.TextColor();
    StyledText plain;
    plain.AppendStyleRun(run);
    return inBufferForm(plain, buffer);
}

namespace {

JoinClock gJoinClock = nullptr;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The join of combinedSections, each run handed to add in turn: the divider before each section,
// then the section's runs.
template <class Add>
void joinSections(docWindow &doc, const SectionSnapshot &sections, const QStringList &names, Add &&add)
{
    const QString kind = doc.exportKind;
    if (names.isEmpty())
        return;
    const int count = int(names.size());
    const int first = sections.number(names[0]);
    if (first >= sections.count())
        return;
    const bool showProgress = count > kProgressAbove;
    const JoinClock clock = gJoinClock ? gJoinClock : steadyMs;
    qint64 lastUpdate = 0;
    if (showProgress) {
        progressWindow::get().startProgress(QStringLiteral("Combining Sections..."), QString(), count);
        progressWindow::get().setBlocksOtherWindows(true);
    }

    // The divider's style does not change during the join: looked up once, its text set for each.
    StyleRun divider = createSectionDividerStyleRun(doc, QString());
    auto addSection = [&](int index, const QString &separator) {
        divider.Text = separator;
        add(divider);
        const StyledText &text = sections.text(index);
        for (int r = 0; r < text.StyleRunCount(); ++r)
            add(text.StyleRun(r));
    };

    QString firstSeparator;
    if (kind == QLatin1String("PRINT"))
        firstSeparator = QString(kNul);
    else if (kind != QLatin1String("COMBINE"))
        firstSeparator = returnSectionDivider(sections.name(first));
    addSection(first, firstSeparator);
    if (showProgress) {
        lastUpdate = clock();
        progressWindow::get().updateProgress(sections.name(first), 1);
    }

    for (int i = 2; i <= count; ++i) {
        const int index = sections.number(names[i - 1]);
        if (showProgress) {
            const qint64 now = clock();
            if (now - lastUpdate >= kJoinProgressEveryMs) {
                lastUpdate = now;
                progressWindow::get().updateProgressDirect(sections.name(index) + QStringLiteral("..."), i);
            }
        }
        if (index == 1)
            break; // a name no section has, or section 1 named again
        if (sections.isEmpty(index))
            continue;
        QString separator;
        if (kind == QLatin1String("COMBINE")) {
            separator = QString(kLineEnd);
        } else if (kind == QLatin1String("PRINT")) {
            separator = QString(kLineEnd) + kNul;
            if (gNewPageForSection)
                separator += QStringLiteral("<N>");
        } else {
            separator = returnSectionDivider(sections.name(index));
        }
        addSection(index, separator);
    }

    if (showProgress) {
        progressWindow::get().updateProgress(QStringLiteral("Merging Sections..."), 0);
        progressWindow::get().resetMax(0);
        progressWindow::get().stopProgress();
    }
}

} // namespace

void setJoinClock(JoinClock clock) { gJoinClock = clock; }

StyledText combinedSections(docWindow &doc, const SectionSnapshot &sections, const QStringList &names)
{
    StyledText joined;
    joinSections(doc, sections, names, [&joined](const StyleRun &run) { joined.AppendStyleRun(run); });
    return joined;
}

StyledText combinedInBufferForm(docWindow &doc, const SectionSnapshot &sections, const QStringList &names,
                                const EditField &buffer)
{
    BufferFormRuns joined(buffer);
    joinSections(doc, sections, names, [&joined](const StyleRun &run) { joined.add(run); });
    return joined.take();
}

void combineSections(docWindow &doc, const QStringList &names)
{
    const StyledText joined = combinedSections(doc, SectionSnapshot(doc), names);
    styledTextModule::assignStyledText(*doc.hiddenEdit4, joined);
}

qint64 returnTotalBytes(const docWindow &doc)
{
    qint64 total = 0;
    for (int i = 1; i < doc.theText.size(); ++i)
        total += doc.theText[i].text.size();
    return total;
}

} // namespace Interchange
