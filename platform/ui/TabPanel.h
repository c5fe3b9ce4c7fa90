#pragma once

#include "platform/ui/TextControl.h"

#include <QStringList>

class QTabBar;
class TabPanelWidget;

// Tabs over a framed area. Controls whose layout names the panel as Parent with a PanelIndex lie
// on that page and are shown only while it is in front (PanelIndex -1: on every page). Value is
// the page in front, 0-based; Change runs whenever it changes, by a click or by code.
class TabPanel : public TextControl {
public:
    TabPanel();

    int PanelCount() const;
    void Append(const QString &caption);
    void Insert(int index, const QString &caption);
    void Remove(int index);
    QString Caption(int index) const;
    void setCaption(int index, const QString &caption);
    // All captions at once, replacing the tabs.
    void setCaptions(const QStringList &captions);
    // The letter that Alt brings a tab's page to the front with, underlined in its caption; the
    // window chooses it with its controls' letters (WindowMnemonics.h).
    QChar TabMnemonic(int index) const { return index >= 0 && index < mnemonics_.size() ? mnemonics_[index] : QChar(); }
    // Platform-internal: the letter the window chose for a tab (null: none).
    void showTabMnemonic(int index, QChar letter);

    int Value() const { return value_; }
    void setValue(int page);
    bool SmallTabs() const { return small_; }
    void setSmallTabs(bool b);

    virtual void Event_Change();
    std::function<void()> onChange;

protected:
    QWidget *childContainer() const override;
    bool showsPanel(int panelIndex) const override { return panelIndex == value_; }
    void geometryChanged() override;

private:
    QTabBar *bar() const;
    void current(int page);
    // The captions changed: the window chooses the letters again.
    void tabsChanged();

    QStringList captions_;
    QList<QChar> mnemonics_;

    QTabBar *bar_ = nullptr;
    int value_ = 0;
    bool small_ = false;
    bool settingUp_ = false;
};
