#pragma once

#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/code_editor_engine/messages/MessageReceiver.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

Q_DECLARE_METATYPE(AutocompleteOptions)

// The completion popup: a frameless box with a one-column list of options, opened below the
// caret of a code editor field. It never calls the field: every exchange is a message sent
// through the hub with the popup as type and sender (the kinds are in MessageKinds.h), and the
// field answers a request for options by writing an AutocompleteOptions into entry 3 of the same
// message before sendMessage returns.
//
// One popup serves one completion: its first submit or cancel sends the final message and starts
// Timer1, whose action closes the window 10 ms later; anything after that sends nothing.
class SuggestionWindow : public Window, public MessageSender {
public:
    SuggestionWindow();

    QString messageTypeName() const override { return QStringLiteral("SuggestionWindow"); }

    // Asks for the options and, when there are any, shows the list with its top-left corner at
    // (x, y) on the screen, moved up when its bottom would pass the main screen's bottom, and
    // gives the list the keyboard focus.
    void show(int x, int y);

    bool optionSubmitted = false;

    ListBox *optionList = nullptr;
    Timer *Timer1 = nullptr;

    bool optionList_KeyDown(const QString &key);
    bool optionList_CellClick(int row, int column, int x, int y);
    void optionList_LostFocus();
    void Timer1_Action();

private:
    // Asks the field for its current options; false when it gave none.
    bool requestOptions(AutocompleteOptions &options);
    void loadSuggestions(const QStringList &options);
    void submit(const QString &option);
    void cancel(bool focus);
    void StartTimer();
};
