#pragma once

// The keys every tabbed window turns its pages with, pressed where the keyboard is.

#include "platform/testing/KeyPress.h"
#include "platform/ui/TabPanel.h"

#include <gtest/gtest.h>

// Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the one
// before, round from the last to the first; each key is pressed once per page.
inline void expectTheTabKeysTurnThePages(const TabPanel &panel)
{
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    const int count = panel.PanelCount();
    ASSERT_GE(count, 2);
    ASSERT_NE(keyboardTarget(), nullptr);
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        for (int turn = 0; turn < count; ++turn) {
            const int before = panel.Value();
            pressKey(keyboardTarget(), k.key, QString(), k.modifiers);
            EXPECT_EQ(panel.Value(), (before + k.step + count) % count);
        }
    }
}
