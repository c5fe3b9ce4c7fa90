/*
 * Chooses menu items by name and checks that each one acts on the document window in front, and
 * that the text edits can be undone and redone from the menu as well.
 */
#include "EditingTestSupport.h"

#include "platform/ui/menus/Menus.h"

// The Edit and Utilities items reach the commands of the front document window.
TEST_F(EditingTest, MenuItemsReachTheTextCommands)
{
    const QString CR(QChar(13));
    struct Row {
        const char *item;
        QString text;
        int selStart;
        int selLength;
        QString expected;
    };
    // Twiddle swaps the characters on either side of the caret: at 1 in "abc" these are "a" and
    // "b", giving "bac".
    const QList<Row> rows = {
        {"EditTwiddle", "abc", 1, 0, "bac"},
        {"InsertPageBreak", "ab", 0, 0, "<N>ab"},
        {"InsertCenterTag", "ab", 0, 0, "<C>ab"},
        {"UtilitiesMarkasHTML", "ab", 0, 2, "<h>" + CR + "ab" + CR + "</h>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        docWindow *w = shownDocument(row.text, row.selStart, row.selLength);
        w->Show();
        ASSERT_EQ(Menus::frontWindow(), w);
        Menus::choose(QLatin1String(row.item));
        EXPECT_EQ(w->wpText->Text(), row.expected);
        Menus::choose(QStringLiteral("EditUndo"));
        EXPECT_EQ(w->wpText->Text(), row.text);
        Menus::choose(QStringLiteral("EditRedo"));
        EXPECT_EQ(w->wpText->Text(), row.expected);
        w->dontSave = true;
        w->Close();
    }

    // One window serves the last three items in turn, so speaking and copying must leave it usable
    // for the next. Select All then widens the selection from 3 characters to all 7.
    docWindow *w = shownDocument(QStringLiteral("one two"), 4, 3);
    w->Show();
    Menus::choose(QStringLiteral("UtilitiesSpeakText"));
    EXPECT_EQ(spoken, QStringList({"two"}));
    Menus::choose(QStringLiteral("EditCopyAttributes"));
    EXPECT_FALSE(w->theAttributes.textfont.isEmpty());
    Menus::choose(QStringLiteral("EditSelectAll"));
    EXPECT_EQ(w->wpText->SelLength(), 7);
}
