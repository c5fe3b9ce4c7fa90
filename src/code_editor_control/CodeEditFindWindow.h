#pragma once

#include "platform/ui/Window.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class CheckBox;
class ComboBox;
class PushButton;
class StaticText;

// The one find-and-replace window of all code editor fields. It acts on the field that last had
// the focus (CodeEditField::CurrentFocusedField). Its operations are class-wide and read the terms
// and options from class-wide state, so a host's Find Next and Replace commands work whether or
// not the window is open; that state lasts for the program's run and is never saved.
class FindWindow : public Window {
public:
    // The window, made (and opened) when none exists.
    static FindWindow &get();

    FindWindow();

    // Histories: each term once, compared exactly, in the order first used.
    static QStringList findTerms;
    static QStringList replaceTerms;
    static QString lastSearchTerm;
    static FindWindow *CurrentFindWindow;
    static bool lastIgnoreCaseValue;
    static QString lastReplaceTerm;
    static bool lastWrapAroundValue;
    static int lastLeft;
    static int lastTop;

    static bool findNext();
    static bool findNext(bool ignoreCase, bool wrapAround, bool redraw, int startOffset);
    static void replace();
    static void replaceAndFind();
    static void replaceAll();
    static void addFindTerm();
    static void addReplaceTerm();

    void Event_Open() override;
    void Event_Close() override;
    // Escape closes the window.
    bool Event_KeyDown(const QString &key) override;

    // Where a window of that content size goes beside the text's window (content rectangles on
    // the screen) within the screen's available area: the stored place while it stays clear of
    // the text, else right of the text, left, below, above, the first that fits; when none does,
    // the screen edge away from the caret.
    static QPoint placeBeside(const QRect &text, const QSize &size, const QRect &area, std::optional<QPoint> caret,
                              std::optional<QPoint> stored);

    StaticText *StaticText1 = nullptr;
    StaticText *StaticText2 = nullptr;
    ComboBox *txtToFind = nullptr;
    ComboBox *txtToReplace = nullptr;
    CheckBox *ignoreCase = nullptr;
    CheckBox *wrapAround = nullptr;
    StaticText *results = nullptr;
    PushButton *btnReplaceAll = nullptr;
    PushButton *btnReplace = nullptr;
    PushButton *btnReplaceAndFind = nullptr;
    PushButton *btnNext = nullptr;

    void txtToFind_TextChanged();
    void txtToReplace_TextChanged();
    void ignoreCase_Action();
    void wrapAround_Action();
    void btnNext_Action() { findNext(); }
    void btnReplace_Action() { replace(); }
    void btnReplaceAndFind_Action() { replaceAndFind(); }
    void btnReplaceAll_Action() { replaceAll(); }

private:
    void placeBesideText();
    // With the window open: the label cleared and the check boxes read into the options.
    static void takeOptions();
};
