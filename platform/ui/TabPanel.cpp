/*
 * Shows a centred tab bar above a painted frame and keeps track of the page in front. Clicks,
 * shortcuts and setValue() all act on the QTabBar, whose currentChanged signal leads to current(),
 * where value_ is updated, the children are shown or hidden and Event_Change() runs. captions_ and
 * mnemonics_ run parallel to the bar's tabs and must change together with them. While settingUp_
 * is set, current() ignores the signals that building the tabs sends.
 */
#include "platform/ui/TabPanel.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMnemonics.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWidget>

class TabPanelWidget : public QWidget {
public:
    QTabBar *bar = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        const int top = bar ? bar->height() : 0;
        // The frame starts one pixel up, under the bar's lower edge: a bar 28 high in a widget 200
        // high gives y 27 and height 173.
        option.rect = QRect(0, top - 1, width(), height() - top + 1);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }
};

TabPanel::TabPanel() : TextControl(new TabPanelWidget)
{
    auto *w = static_cast<TabPanelWidget *>(qtWidget());
    bar_ = new QTabBar(w);
    w->bar = bar_;
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    watchWidget(bar_);
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int page) { current(page); });
    // The keys that turn the pages of a tabbed window wherever its keyboard focus is, round from
    // the last page to the first and back.
    const struct {
        QKeyCombination keys;
        int step;
    } turns[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto &turn : turns) {
        auto *shortcut = new QShortcut(QKeySequence(turn.keys), w);
        shortcut->setContext(Qt::WindowShortcut);
        const int step = turn.step;
        QObject::connect(shortcut, &QShortcut::activated, bar_, [this, step] {
            const int count = PanelCount();
            // Adding count keeps the sum from going negative: from page 0 of 3, a step of -1 gives
            // (0 - 1 + 3) % 3 = 2.
            if (count > 1 && Enabled())
                bar_->setCurrentIndex((bar_->currentIndex() + step + count) % count);
        });
    }
}

// The bar is a child of the control's widget and goes with it, so bar_ must not be used once
// qtWidget() is null.
QTabBar *TabPanel::bar() const { return qtWidget() ? bar_ : nullptr; }

int TabPanel::PanelCount() const { return bar() ? bar()->count() : 0; }

void TabPanel::Append(const QString &caption) { Insert(PanelCount(), caption); }

void TabPanel::Insert(int index, const QString &caption)
{
    if (!bar())
        return;
    index = qBound(0, index, int(captions_.size()));
    captions_.insert(index, caption);
    mnemonics_.insert(index, QChar());
    settingUp_ = true;
    bar()->insertTab(index, Mnemonics::marked(caption, QChar()));
    settingUp_ = false;
    // value_ is a page number and does not move with its tab: with page 1 in front, a tab inserted
    // at 0 leaves page 1 in front, now the tab that was page 0.
    bar()->setCurrentIndex(value_);
    geometryChanged();
    tabsChanged();
}

void TabPanel::Remove(int index)
{
    if (bar() && index >= 0 && index < PanelCount()) {
        // The lists shrink first, because removeTab() can emit currentChanged at once and a Change
        // handler may ask for captions.
        captions_.removeAt(index);
        mnemonics_.removeAt(index);
        bar()->removeTab(index);
        tabsChanged();
    }
}

QString TabPanel::Caption(int index) const { return index >= 0 && index < captions_.size() ? captions_[index] : QString(); }

void TabPanel::setCaption(int index, const QString &caption)
{
    if (bar() && index >= 0 && index < PanelCount()) {
        captions_[index] = caption;
        bar()->setTabText(index, Mnemonics::marked(caption, mnemonics_[index]));
        tabsChanged();
    }
}

void TabPanel::setCaptions(const QStringList &captions)
{
    if (!bar())
        return;
    settingUp_ = true;
    while (bar()->count() > 0)
        bar()->removeTab(0);
    captions_ = captions;
    // One null letter for each caption; letters are chosen again through tabsChanged() once the
    // window is open.
    mnemonics_ = QList<QChar>(captions.size());
    for (const QString &c : captions)
        bar()->addTab(Mnemonics::marked(c, QChar()));
    settingUp_ = false;
    bar()->setCurrentIndex(qBound(0, value_, qMax(0, PanelCount() - 1)));
    geometryChanged();
    tabsChanged();
}

void TabPanel::showTabMnemonic(int index, QChar letter)
{
    // Changes only the shown text and does not call tabsChanged(), so giving out letters does not
    // start another round.
    if (!bar() || index < 0 || index >= mnemonics_.size() || mnemonics_[index] == letter)
        return;
    mnemonics_[index] = letter;
    bar()->setTabText(index, Mnemonics::marked(captions_[index], letter));
}

void TabPanel::tabsChanged()
{
    ::Window *w = Window();
    if (w && w->isOpened())
        WindowMnemonics::assign(*w);
}

void TabPanel::setValue(int page)
{
    // The range check also covers a missing bar, for which PanelCount() is 0.
    if (page < 0 || page >= PanelCount() || page == value_)
        return;
    bar()->setCurrentIndex(page);
}

void TabPanel::current(int page)
{
    // The bar reports -1 when its last tab goes; value_ then stays as it was.
    if (settingUp_ || page < 0 || page == value_)
        return;
    // Set before the children are updated, since showsPanel() compares with it, and before the
    // event, so that a handler reads the new page.
    value_ = page;
    updateChildrenShown();
    runGuarded([this] { Event_Change(); });
}

void TabPanel::setSmallTabs(bool b)
{
    small_ = b;
    if (bar()) {
        QFont f = bar()->font();
        f.setPixelSize(b ? 10 : 12);
        bar()->setFont(f);
        // The font size changes the bar's size hint, so the bar has to be centred again.
        geometryChanged();
    }
}

void TabPanel::geometryChanged()
{
    if (!bar())
        return;
    const QSize hint = bar()->sizeHint();
    // In a width of 400, a hint of 300 puts the bar at 50; a hint of 500 puts it at 0, cut to 400.
    bar()->setGeometry(qMax(0, (Width() - hint.width()) / 2), 0, qMin(hint.width(), Width()), hint.height());
}

QWidget *TabPanel::childContainer() const { return qtWidget(); }

void TabPanel::Event_Change()
{
    if (onChange)
        onChange();
}
