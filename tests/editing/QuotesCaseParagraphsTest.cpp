#include "EditingTestSupport.h"
#include "MarkedText.h"

#include "src/editing/TextTransforms.h"
#include "src/shared/PreferenceValues.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/menus/Menus.h"

namespace {

// One run per character, each in its own size, so a test can tell whether every character kept
// its own attributes.
StyledText runPerCharacter(const QString &text)
{
    StyledText styled;
    for (int i = 0; i < text.size(); ++i) {
        StyleRun run;
        run.Text = text.mid(i, 1);
        run.Font = i % 2 ? QStringLiteral("Times") : QStringLiteral("Courier");
        run.Size = 9 + i;
        run.Bold = i % 3 == 0;
        styled.AppendStyleRun(run);
    }
    return styled;
}

// True when every character of after has the attributes of the character at its offset in before.
bool sameAttributesEach(const StyledText &before, const StyledText &after)
{
    if (before.Length() != after.Length())
        return false;
    for (int i = 0; i < before.Length(); ++i) {
        if (!before.StyleAt(i).sameStyle(after.StyleAt(i)))
            return false;
    }
    return true;
}

const QString kFive = QStringLiteral("     ");

} // namespace

// --- Quotes

TEST(QuoteConversion, WholeTextAndSelectionRules)
{
    struct Case {
        QString text;
        QString whole;     // smartQuotesWhole
        QString selection; // smartQuotesSelection of the same text
    };
    const QList<Case> cases = {
        {"He said \"it's fine\"", "He said “it’s fine”", "He said “it’s fine”"},
        {"\"Start", "“Start", "“Start"},
        {"a\"b", "a”b", "a”b"},
        // After a tab, a "<tab>" code or a parenthesis: closing.
        {"a\t\"x\"", "a\t”x”", "a\t”x”"},
        {"<tab>\"x\"", "<tab>”x”", "<tab>”x”"},
        {"('x')", "(’x’)", "(’x’)"},
        {"a\r'b'", "a\r‘b’", "a\r‘b’"},
        // The whole text also turns closing curly quotes after a blank or at the start; the
        // selection leaves curly quotes alone.
        {"” a ”b ’c", "“ a “b ‘c", "” a ”b ’c"},
        {"x “y", "x “y", "x “y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Editing::smartQuotesWhole(c.text), c.whole);
        EXPECT_EQ(Editing::smartQuotesSelection(c.text), c.selection);
    }
    EXPECT_EQ(Editing::dumbQuotes(QStringLiteral("“a” ‘b’ «c» \"d\"")), QStringLiteral("\"a\" 'b' «c» \"d\""));
}

TEST_F(EditingTest, QuoteCommandsTakeTheWholeTextOrTheSelectionAndKeepEveryCharactersStyle)
{
    const QString source = QStringLiteral("He said \"it's fine\"");
    struct Path {
        const char *item;
        int selStart;
        int selLength;
        QString expected;
    };
    const QList<Path> paths = {
        {"ConvertSmartQuotes", 0, 0, "He said “it’s fine”"},
        {"ConvertSmartQuotes", 0, int(source.size()), "He said “it’s fine”"},
        // The selection starts with the apostrophe after a letter outside it: it opens.
        {"ConvertSmartQuotes", 11, 4, "He said \"it‘s fine\""},
    };
    for (const Path &p : paths) {
        SCOPED_TRACE(std::string(p.item) + " " + std::to_string(p.selStart) + "+" + std::to_string(p.selLength));
        docWindow *w = shownDocument(QString());
        w->Show();
        const StyledText styled = runPerCharacter(source);
        w->wpText->setStyledText(styled);
        w->wpText->setSelStart(p.selStart);
        w->wpText->setSelLength(p.selLength);
        TickClock::instance().advance(1000);
        Menus::choose(QLatin1String(p.item));
        EXPECT_EQ(w->wpText->Text(), p.expected);
        EXPECT_TRUE(sameAttributesEach(styled, w->wpText->StyledText()));
        EXPECT_TRUE(w->textHasChanged());

        // And back: the curly quotes become straight again, also as one undo step.
        const StyledText curly = w->wpText->StyledText();
        w->wpText->setSelStart(0);
        Menus::choose(QStringLiteral("ConvertDumbQuotes"));
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("He said \"it's fine\""));
        EXPECT_TRUE(sameAttributesEach(styled, w->wpText->StyledText()));
        Menus::choose(QStringLiteral("EditUndo"));
        EXPECT_EQ(w->wpText->StyledText(), curly);
        w->dontSave = true;
        w->Close();
    }

    // Undo after the selection path brings back text, runs and selection.
    docWindow *w = shownDocument(QString());
    const StyledText styled = runPerCharacter(QStringLiteral("a \"b\" 'c' d"));
    w->wpText->setStyledText(styled);
    w->wpText->setSelStart(2);
    w->wpText->setSelLength(8);
    TickClock::instance().advance(1000);
    Editing::convertSmartQuotes(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("a “b” ‘c’ d"));
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->StyledText(), styled);
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->SelLength(), 8);
}

// --- Case

TEST(CaseConversion, EachIndexAndSentenceCase)
{
    struct Case {
        int index;
        QString text;
        QString expected;
    };
    const QList<Case> cases = {
        {0, "Hello World", "HELLO WORLD"},
        {1, "Hello World", "hello world"},
        {2, "the quick fox", "The Quick Fox"},
        {2, "tHE qUICK\rfox", "The Quick\rFox"},
        {3, "HELLO WORLD. THIS IS IT! ok? yes", "Hello world. This is it! Ok? Yes"},
        {3, "(first) second. “third”", "(First) second. “Third”"},
        // A sentence end followed by a closing mark starts no sentence.
        {3, "end.) next. “x.” y", "End.) next. “X.” y"},
        // An empty field (two blanks) clears a pending sentence start.
        {3, "one.  two", "One.  two"},
        // A return inside a field: the field that starts a sentence is title-cased across it.
        {3, "A.\rb c", "A.\rB c"},
        {4, "Keep Me", "Keep Me"},
        {-1, "Keep Me", "Keep Me"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.text.toStdString());
        EXPECT_EQ(Editing::caseConverted(c.index, c.text), c.expected);
    }
}

TEST_F(EditingTest, CaseFromTheMenuAndTheToolbarIsOneUndoStep)
{
    const QString source = QStringLiteral("x HELLO WORLD. THIS IS IT y");
    const StyledText styled = runPerCharacter(source);
    const QString sentence = QStringLiteral("x Hello world. This is it y");
    struct Route {
        QString name;
        std::function<void(docWindow &)> run;
        QString expected;
    };
    const QList<Route> routes = {
        {"submenu 3", [](docWindow &) { Menus::choose(QStringLiteral("CaseItem"), 3); }, sentence},
        {"toolbar Sentencecase", [](docWindow &d) { d.CaseButton->onChange(QStringLiteral("Sentencecase"), 3); }, sentence},
        {"toolbar lowercase", [](docWindow &d) { d.CaseButton->onChange(QStringLiteral("lowercase"), 1); },
         "x hello world. this is it y"},
        // A text that names no command counts as the first.
        {"toolbar Help", [](docWindow &d) { d.CaseButton->onChange(QStringLiteral("Help"), -1); }, source},
    };
    for (const Route &r : routes) {
        SCOPED_TRACE(r.name.toStdString());
        docWindow *w = shownDocument(QString());
        w->Show();
        w->wpText->setStyledText(styled);
        w->wpText->setSelStart(2);
        w->wpText->setSelLength(int(source.size()) - 4);
        TickClock::instance().advance(1000);
        r.run(*w);
        EXPECT_EQ(w->wpText->Text(), r.expected);
        EXPECT_TRUE(sameAttributesEach(styled, w->wpText->StyledText()));
        EXPECT_EQ(w->wpText->SelStart(), 2) << "the converted text stays selected";
        EXPECT_EQ(w->wpText->SelLength(), source.size() - 4);
        EXPECT_TRUE(w->textHasChanged() || r.expected == source);
        if (r.expected != source) { // a conversion that changed nothing is no step
            Editing::doUndo(*w);
            EXPECT_EQ(w->wpText->StyledText(), styled);
        }
        w->dontSave = true;
        w->Close();
    }
}

// --- Paragraphs

TEST(ParagraphText, BulletsNumbersAndSorting)
{
    using Editing::bulletedParagraphs;
    using Editing::sortedParagraphs;
    const QString bullet = QStringLiteral("•");
    const QString CR(QChar(13));
    EXPECT_EQ(bulletedParagraphs("one\rtwo\rthree", bullet, kFive),
              "•     one\r•     two\r•     three");
    EXPECT_EQ(bulletedParagraphs("a\r\rb", "#", kFive), "1     a\r\r2     b");
    EXPECT_EQ(bulletedParagraphs("a\r", bullet, "<tab>"), "•<tab>a\r");
    EXPECT_EQ(bulletedParagraphs("\ra\r\rb\r", "#", "-"), "\r1-a\r\r2-b\r");
    // A prefix already there is kept and another put before it.
    EXPECT_EQ(bulletedParagraphs("•-a", bullet, "-"), "•-•-a");
    // Paragraphs that are all empty keep their returns, no more.
    EXPECT_EQ(bulletedParagraphs("\r\r", bullet, "-"), "\r\r");

    EXPECT_EQ(sortedParagraphs("pear\rapple\rfig", false), "apple\rfig\rpear\r");
    EXPECT_EQ(sortedParagraphs("pear\rapple\rfig", true), "pear\rfig\rapple\r");
    // The empty last paragraph of a range ending with a return is sorted with the others.
    EXPECT_EQ(sortedParagraphs("b\ra\r", false), "\ra\rb\r");
    EXPECT_EQ(sortedParagraphs("b\ra\r", true), "b\ra\r\r");
    // Letter case does not count, except to order two paragraphs that differ only in it.
    EXPECT_EQ(sortedParagraphs("b\rB\ra\rA", false), "A\ra\rB\rb\r");

    EXPECT_EQ(Editing::paragraphStart("ab\rcd", 4), 3);
    EXPECT_EQ(Editing::paragraphStart("ab\rcd", 3), 3);
    EXPECT_EQ(Editing::paragraphStart("ab\rcd", 1), 0);
}

TEST_F(EditingTest, ParagraphCommandsTakeTheRangeFromTheFirstParagraphsStart)
{
    struct Case {
        QString name;
        QString before; // marked selection
        std::function<void(docWindow &)> run;
        QString after;
    };
    const QList<Case> cases = {
        // Starts inside "two", ends inside "four": the rest of "four" follows the result.
        {"bullets", "one⏎t«wo⏎three⏎fo»ur", [](docWindow &d) { d.bulletButton->onChange("Bullet Paragraphs", 0); },
         "one⏎«•-two⏎•-three⏎•-fo»ur"},
        // Inside the first paragraph, not at its start: the range starts with the text.
        {"numbers", "ab«c»d⏎e", [](docWindow &) { Menus::choose(QStringLiteral("ParagraphItem"), 1); },
         "«1-abc»d⏎e"},
        {"sort", "x⏎«pear⏎apple⏎fig»", [](docWindow &) { Menus::choose(QStringLiteral("ParagraphItem"), 2); },
         "x⏎«apple⏎fig⏎pear⏎»"},
        {"reverse sort", "«pear⏎apple⏎fig»", [](docWindow &d) { d.bulletButton->onChange("reverse sort paragraphs", 3); },
         "«pear⏎fig⏎apple⏎»"},
        {"unknown name bullets", "«a»", [](docWindow &d) { d.bulletButton->onChange("Help", -1); }, "«•-a»"},
    };
    GlobalsModule::gTabWidth = QStringLiteral("-");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Editing::EditedText before = marked::parse(c.before);
        docWindow *w = shownDocument(before.text, before.selStart, before.selLength);
        w->Show();
        const StyledText styled = w->wpText->StyledText();
        TickClock::instance().advance(1000);
        c.run(*w);
        EXPECT_EQ(marked::show({w->wpText->Text(), w->wpText->SelStart(), w->wpText->SelLength()}), c.after);
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_FALSE(w->doingUndo);
        Editing::doUndo(*w);
        EXPECT_EQ(w->wpText->StyledText(), styled);
        EXPECT_EQ(w->wpText->SelStart(), before.selStart);
        w->dontSave = true;
        w->Close();
    }
}
