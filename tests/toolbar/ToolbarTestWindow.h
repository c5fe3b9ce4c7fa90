/*
 * Gives the toolbar tests a window whose bar, items and owner's handlers are ready, and records
 * what those handlers are told. The constructor creates the controls and hooks up the handlers;
 * open() then runs each item's onOpen, which sets its number and, for buttons, icon and caption,
 * and Event_Open, which starts the bar in the wanted view. Until open() has run, the items hold
 * none of that. Tests read the results from public lists and counters, and reach the items through
 * byIndex or item().
 */
#pragma once

#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarEndcap.h"
#include "src/toolbar/OVToolbarFlexibleSpace.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// A window with a toolbar of numbered items, as a document window lays it out: the bar first, then
// the items in the given control order, the endcap (when wanted) and a text field below the bar.
struct ItemSpec {
    enum Kind { Button, MenuButton, Separator, Space };
    Kind kind = Button;
    int itemIndex = 0;
    QString caption;
    QStringList entries; // menu buttons
};

class ToolbarTestWindow : public Window {
public:
    ToolbarTestWindow(const QList<ItemSpec> &items, bool withEndcap, int barWidth = 700,
                      int initialView = 0)
        : initialView_(initialView)
    {
        applyLayout({.Title = "Toolbar", .Width = barWidth + 20, .Height = 300, .Visible = false});
        ToolbarCanvas = add<OVToolbarController>(
            {.Name = "ToolbarCanvas", .Left = 0, .Top = 0, .Width = barWidth, .Height = 57});
        ToolbarCanvas->onViewChanged = [this](int h) { viewChanges.append(h); };
        ToolbarCanvas->onToolbarHidden = [this](bool hidden, int h) { hiddenEvents.append({hidden, h}); };
        int k = 0;
        for (const ItemSpec &entry : items) {
            const QString name = QStringLiteral("item%1").arg(k++);
            // Every item starts at the same place and size; the bar lays them out later.
            const ControlSpec cs {.Name = name, .Left = 0, .Top = 0, .Width = 40, .Height = 55};
            switch (entry.kind) {
            case ItemSpec::Button: {
                auto *b = add<OVToolbarButton>(cs);
                // The handler runs only at open(), after this loop has ended, so it keeps its own
                // copy of entry. A test can still replace it before open().
                b->onOpen = [b, entry] {
                    b->icon = NewPicture(32, 32, 32);
                    b->caption = entry.caption;
                    b->itemIndex = entry.itemIndex;
                };
                b->onAction = [this, b] { actions.append(b); };
                b->onMouseUp = [this](int, int) { ++mouseUps; };
                // Filled here, before the item itself knows its number, so a test can fetch an
                // item before open(). Numbers must differ within a list: a repeated one would
                // replace the earlier item.
                byIndex[entry.itemIndex] = b;
                break;
            }
            case ItemSpec::MenuButton: {
                auto *m = add<OVToolbarMenuButton>(cs);
                m->onOpen = [m, entry] {
                    m->icon = NewPicture(32, 32, 32);
                    m->caption = entry.caption;
                    m->itemIndex = entry.itemIndex;
                    for (const QString &e : entry.entries)
                        m->menu->Append(std::make_shared<MenuItem>(e));
                };
                m->onChange = [this, m](const QString &text, int index) {
                    changes.append({m, {text, index}});
                };
                m->onMouseDown = [this](int, int) { ++menuMouseDowns; return true; };
                byIndex[entry.itemIndex] = m;
                break;
            }
            case ItemSpec::Separator: {
                auto *s = add<OVToolbarSeparator>(cs);
                s->onOpen = [s, entry] { s->itemIndex = entry.itemIndex; };
                byIndex[entry.itemIndex] = s;
                break;
            }
            case ItemSpec::Space: {
                auto *f = add<OVToolbarFlexibleSpace>(cs);
                f->onOpen = [f, entry] { f->itemIndex = entry.itemIndex; };
                byIndex[entry.itemIndex] = f;
                break;
            }
            }
        }
        // Without the endcap, endCap stays null.
        if (withEndcap)
            endCap = add<OVToolbarEndcap>(
                {.Name = "endCap", .Left = 0, .Top = 0, .Width = 19, .Height = 55});
        textArea = add<EditField>({.Name = "wpText", .Left = 0, .Top = 70, .Width = 200, .Height = 100});
    }

    void Event_Open() override { ToolbarCanvas->InitWithView(initialView_); }

    // Null both for an unknown number and for an item of another type, so a test can catch either
    // mistake with one ASSERT_TRUE.
    template <class T> T *item(int index) const { return dynamic_cast<T *>(byIndex.value(index)); }

    OVToolbarController *ToolbarCanvas = nullptr;
    OVToolbarEndcap *endCap = nullptr;
    EditField *textArea = nullptr;
    QHash<int, OVToolbarItem *> byIndex;

    QList<int> viewChanges;
    QList<QPair<bool, int>> hiddenEvents;
    QList<OVToolbarButton *> actions;
    // Each Change as its sender, the text of the entry and its index, in the order of arrival.
    QList<QPair<OVToolbarMenuButton *, QPair<QString, int>>> changes;
    int mouseUps = 0;
    int menuMouseDowns = 0;

private:
    int initialView_ = 0;
};
