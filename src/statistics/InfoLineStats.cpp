// The counts of the info line and the timer that refreshes them.

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/ui/ListBox.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

int countWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[^\\s]+"));
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

// The counts part only: the style description of the selection comes with the full statistics.
void docWindow::updateStats()
{
    using namespace GlobalsModule;
    if (topicsList->ListIndex() < 0 || !gInfoDisplay || !OkayToDrawInfo)
        return;
    const QLocale locale;
    const QString selection = wpText->SelText();
    const QString section = wpText->Text();
    QString counts = QStringLiteral("     Chars: ") + locale.toString(selection.isEmpty() ? section.size() : selection.size())
                     + QStringLiteral("  Words: ") + locale.toString(countWords(selection.isEmpty() ? section : selection));
    bufferedInfo = counts;
    if (!counts.isEmpty())
        drawInfo(counts);
    OkayToDrawInfo = false;
    wpText->changed = false;
}

void docWindow::statsTimer_Action()
{
    if (Ticks() - typingTime > 120 && wpText->changed) {
        bufferedInfo.clear();
        OkayToDrawInfo = true;
        updateStats();
    }
}
