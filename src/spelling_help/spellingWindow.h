#pragma once

#include "platform/ui/Window.h"

#include <QPointer>
#include <QString>

class CheckBox;
class EditField;
class GroupBox;
class ListBox;
class ProgressBar;
class PushButton;
class StaticText;
class QWidget;

// The Check Spelling window: walks the linked text area word by word from the insertion point,
// to the end and then once more from the top, and stops at the first word that fails the check;
// shows it with its suggestions and offers Ignore All, Learn and Change. A text longer than 3,000
// characters shows a progress bar during the search; Escape or Command-period cancels it. Opened
// by the command it takes the keyboard; Escape and Ctrl+W close it between searches.
class spellingWindow : public Window {
public:
    // The single window, made on first use.
    static spellingWindow &get();
    static spellingWindow *existing();

    spellingWindow();

    GroupBox *GroupBox1 = nullptr;
    StaticText *stBadWord = nullptr;
    ListBox *lbSuggestions = nullptr;
    PushButton *pbIgnore = nullptr;
    PushButton *pbLearn = nullptr;
    PushButton *pbFindNext = nullptr;
    StaticText *stProgressLabel = nullptr;
    ProgressBar *pBar = nullptr;
    PushButton *pbChange = nullptr;
    CheckBox *ckSkipCaps = nullptr;
    CheckBox *ckSkipCapitalized = nullptr;

    // What the last search did with the progress bar: shown with which maximum, advanced how often.
    struct ScanReport {
        bool barShown = false;
        int barMaximum = 0;
        int barSteps = 0;
        bool cancelled = false;
    };
    ScanReport lastScan;

    // Links the field to check; it stays linked while it exists.
    void init(EditField &field);
    EditField *linkedEF() const;

    void findNext();
    // The suggestions for the word found, which starts a sentence or not.
    void displaySuggestions(const QString &word, bool sentenceStart);
    void updateButtons();

    void pbIgnore_Action();
    void pbLearn_Action();
    void pbFindNext_Action();
    void pbChange_Action();
    void lbSuggestions_Change();
    void lbSuggestions_DoubleClick();
    void ckSkipCaps_Action();
    void ckSkipCapitalized_Action();

    bool Event_KeyDown(const QString &key) override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_Resized() override;
    void Event_MouseMove(int x, int y) override;

private:
    // The field's selection is the word shown (ignoring case).
    bool selectionIsShownWord() const;
    void updateChange();
    void endScan();
    // Asked at the end of the text when the search began further on: whether to go on from the start.
    static bool goOnFromTheStart();

    bool scanning_ = false; // a search runs (it lets events run while it polls the cancel keys)
    EditField *linked_ = nullptr;
    QPointer<QWidget> linkedWidget_; // gone with the field
};
