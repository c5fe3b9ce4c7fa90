// The find dialog on a real X server, at scales 1 and 2: each caption and each result line fits
// its control whole, as the fonts of the screen measure it.

#include "../support/RealWindowRun.h"

#include "src/findmarks/FindDialog.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/shared/FindState.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"

#include <QPushButton>
#include <QLabel>

#include <cstdlib>

namespace {

constexpr const char *kChildVariable = "ORVELLA_FIND_DIALOG_CHILD";

QString scaleNote() { return QStringLiteral(" at scale ") + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")); }

// The widget's text, and whether the widget shows it whole: a button or tick as wide as its text
// needs, a label as wide and, wrapping, as high.
struct Fit {
    QString text;
    bool whole = false;
    int needed = 0;
    int has = 0;
};

// The text as it shows: the mnemonic's marker is drawn as the letter's underline.
QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

Fit fitOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap())
            return {label->text(), label->heightForWidth(label->width()) <= label->height(),
                    label->heightForWidth(label->width()), label->height()};
        return {label->text(), label->sizeHint().width() <= label->width(), label->sizeHint().width(), label->width()};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        const int needed = qobject_cast<QPushButton *>(w)
                               ? button->fontMetrics().horizontalAdvance(shownText(button->text())) + 8
                               : button->sizeHint().width();
        return {button->text(), needed <= button->width(), needed, button->width()};
    }
    return {};
}

void dialogChild()
{
    FindDialog &d = FindDialog::get();
    d.Show();
    RealWindowRun::pump(500);
    for (Control *c : std::initializer_list<Control *>{d.caseCheck, d.regexCheck, d.RadioLimit, d.RadioAll, d.ButtonOK,
                                                       d.ButtonCancel, d.ButtonReplace, d.ButtonReplaceAll,
                                                       d.Label[0], d.Label[1]}) {
        const Fit fit = fitOf(c->qtWidget());
        EXPECT_TRUE(fit.whole) << '"' << fit.text.toStdString() << "\" needs " << fit.needed << " and has " << fit.has
                               << scaleNote().toStdString();
    }
    // The longest lines the dialog shows: an invalid pattern with its position, a pattern too
    // costly to search, a count over every section.
    const QStringList results = {
        FindReplaceModule::patternError(QStringLiteral("(((a|b)[x-")),
        FindReplaceModule::patternError(QStringLiteral("(cat")),
        FindReplaceModule::SearchFailed(QStringLiteral("JIT stack limit reached")).message(),
        FindReplaceModule::SearchFailed(QStringLiteral("match limit exceeded")).message(),
        Findmarks::FindOutcome{Findmarks::FindOutcome::Replaced, 1234567, 27}.text(),
    };
    for (const QString &result : results) {
        d.resultText->setText(result);
        RealWindowRun::pump(100);
        const Fit fit = fitOf(d.resultText->qtWidget());
        EXPECT_EQ(fit.text, result);
        EXPECT_TRUE(fit.whole) << '"' << result.toStdString() << "\" needs " << fit.needed << " and has " << fit.has
                               << scaleNote().toStdString();
    }
    d.Close();
    RealWindowRun::pump(100);
}

} // namespace

TEST(FindDialogRealWindowTest, TheWordsAreWholeAtScalesOneAndTwo)
{
    if (std::getenv(kChildVariable)) {
        dialogChild();
        return;
    }
    for (const char *scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        RealWindowRun::inChild({.screen = QStringLiteral("1280x1024x24"), .childVariable = kChildVariable,
                                .testFilter = QStringLiteral("FindDialogRealWindowTest.TheWordsAreWholeAtScalesOneAndTwo"),
                                .limitMs = 60000,
                                .environment = {QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(scale)}});
    }
}
