// Reading and writing syntax definitions as XML.

#include "SyntaxSupport.h"

#include <QFile>

namespace {

// Builds a whole document around the given contexts. The multi-argument form of arg replaces all
// places in one pass, so a percent sign in an inserted text is not taken for a place marker. The
// root name fills both the opening and the closing tag, which keeps the text well formed for any
// name.
QString wrap(const QString &contexts, const QString &rootAttributes = QStringLiteral("version=\"1.2\""),
             const QString &root = QStringLiteral("highlightDefinition"))
{
    return QStringLiteral("<?xml version=\"1.0\"?><%1 %2><name>T</name>%3</%1>").arg(root, rootAttributes, contexts);
}

// The default body is a valid pattern, so a test of attributes cannot fail because of the
// expression.
QString oneContext(const QString &attributes, const QString &body = QStringLiteral("<entryRegEx>x</entryRegEx>"))
{
    return QStringLiteral("<contexts><highlightContext %1>%2</highlightContext></contexts>").arg(attributes, body);
}

// Returns null when the document has no contexts. The shared pointer keeps the context alive after
// the local definition is gone.
std::shared_ptr<HighlightContext> firstContext(const QString &xml)
{
    HighlightDefinition d;
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(d.loadFromXml(xml)) << d.lastError().toStdString();
    const auto all = d.Contexts();
    return all.empty() ? nullptr : all.front();
}

} // namespace

TEST(SyntaxXml, ColourForms)
{
    struct Case {
        const char *value;
        Color color;
    };
    // "#", "&h", "0x" or no prefix are all read, in either letter case. Short values fill from the
    // right: "&hFF" is 0000FF, pure blue. Colour words, seven digits and a prefix without digits
    // all give the default Color.
    const Case cases[] = {{"FF0000", Color(255, 0, 0)}, {"#FF0000", Color(255, 0, 0)}, {"&hFF", Color(0, 0, 255)},
                          {"&H00ff00", Color(0, 255, 0)}, {"0x102030", Color(16, 32, 48)}, {"#0", Color()},
                          {"", Color()}, {"red", Color()}, {"#1234567", Color()}, {"&h", Color()}};
    for (const Case &c : cases)
        EXPECT_EQ(ColorFromXml(QLatin1String(c.value)), c.color) << c.value;
    EXPECT_EQ(ColorToXml(Color(255, 0, 0)), QStringLiteral("#FF0000"));
    // Leading zeros are not written, so blue becomes "#FF", which the reader turns back into the
    // same colour.
    EXPECT_EQ(ColorToXml(Color(0, 0, 255)), QStringLiteral("#FF"));
    EXPECT_EQ(ColorToXml(Color()), QStringLiteral("#0"));
}

TEST(SyntaxXml, FlagWords)
{
    struct Case {
        const char *attributes;
        bool bold;
    };
    // Style flags accept only the word "true", in any letter case; "yes" and "1" count as off.
    for (const Case &c : {Case{"bold=\"TRUE\"", true}, Case{"bold=\"yes\"", false}, Case{"bold=\"1\"", false},
                          Case{"", false}, Case{"bold=\"\"", false}}) {
        const auto ctx = firstContext(wrap(oneContext(QLatin1String(c.attributes))));
        ASSERT_TRUE(ctx);
        EXPECT_EQ(ctx->Bold(), c.bold) << c.attributes;
    }
    // caseSensitive has the opposite rule: "yes" turns it on and "true" does not. The two flag
    // readers must not be merged.
    for (const char *yes : {"yes", "YES"}) {
        HighlightDefinition d;
        ASSERT_TRUE(d.loadFromXml(wrap(QStringLiteral("<contexts caseSensitive=\"%1\">"
                                                      "<highlightContext><highlightContext/></highlightContext></contexts>")
                                           .arg(QLatin1String(yes)))));
        EXPECT_TRUE(d.CaseSensitive());
        EXPECT_TRUE(d.Contexts().front()->isCaseSensitive());
        // The setting on the contexts element reaches every level, here also the nested context.
        EXPECT_TRUE(d.Contexts().front()->Contexts().front()->isCaseSensitive());
    }
    for (const char *no : {"true", "1", ""}) {
        HighlightDefinition d;
        ASSERT_TRUE(d.loadFromXml(wrap(QStringLiteral("<contexts caseSensitive=\"%1\"/>").arg(QLatin1String(no)))));
        EXPECT_FALSE(d.CaseSensitive()) << no;
    }
    // Black equals the default Color, so a black background reads as none.
    const auto black = firstContext(wrap(oneContext(QStringLiteral("backgroundColor=\"000000\""))));
    EXPECT_FALSE(black->HasBackgroundColor());
}

TEST(SyntaxXml, VersionsAndRootNames)
{
    struct Case {
        const char *attributes;
        const char *root;
        bool loads;
    };
    // Versions up to 1.2 load, and so do a missing version and one that is not a number; 1.3 and 2
    // are refused. The root name may differ in letter case but not in wording.
    const Case cases[] = {{"version=\"1.2\"", "highlightDefinition", true}, {"version=\"1.0\"", "highlightDefinition", true},
                          {"", "highlightDefinition", true},              {"version=\"new\"", "highlightDefinition", true},
                          {"version=\"1.3\"", "highlightDefinition", false}, {"version=\"2\"", "highlightDefinition", false},
                          {"version=\"1.2\"", "HighlightDefinition", true}, {"version=\"1.2\"", "definition", false}};
    for (const Case &c : cases) {
        HighlightDefinition d;
        EXPECT_EQ(d.loadFromXml(wrap(oneContext({}), QLatin1String(c.attributes), QLatin1String(c.root))), c.loads)
            << c.attributes << " " << c.root;
        if (!c.loads) {
            // A refused document leaves the definition without contexts, so the version and root
            // are judged before any content is added.
            EXPECT_TRUE(d.Contexts().empty()); // nothing was read
            EXPECT_FALSE(d.lastError().isEmpty());
        }
    }
}

TEST(SyntaxXml, MalformedTextAndBadPatternsGiveFalse)
{
    // Two kinds of failure give the same result: text that is not well-formed XML, and well-formed
    // XML whose entry, marker or symbol pattern does not compile. Both must leave an error text.
    for (const QString &bad : {QStringLiteral("<highlightDefinition><name>x</highlightDefinition>"), QStringLiteral(""),
                               QStringLiteral("not xml"), wrap(oneContext({}, QStringLiteral("<entryRegEx>(</entryRegEx>"))),
                               wrap(QStringLiteral("<blockStartMarker indent=\"1\">[</blockStartMarker>")),
                               wrap(QStringLiteral("<symbols><symbol type=\"t\"><entryRegEx>a{3,1}</entryRegEx></symbol></symbols>"))}) {
        HighlightDefinition d;
        EXPECT_FALSE(d.loadFromXml(bad)) << bad.toStdString();
        EXPECT_FALSE(d.lastError().isEmpty());
    }
}

TEST(SyntaxXml, ReadingDetails)
{
    HighlightDefinition d;
    // One document for several lenient rules: an indent with trailing letters, a capitalised
    // Symbols element, a context element called "item", a comment among the keywords, and two
    // entry patterns in one symbol.
    ASSERT_TRUE(d.loadFromXml(wrap(QStringLiteral(
        "<blockStartMarker indent=\"2x\">^If</blockStartMarker><blockStartMarker>^While</blockStartMarker>"
        "<blockEndMarker>^End</blockEndMarker><Symbols><symbol type=\"m\"><entryRegEx>a</entryRegEx>"
        "<entryRegEx>(?&lt;=Sub )\\w+</entryRegEx></symbol></Symbols>"
        "<contexts defaultColor=\"&amp;h0000FF\"><item name=\"k\"><keywords><string>Dim</string><!-- c -->"
        "<string>As</string></keywords><regExes><string>[0-9]+</string></regExes></item>"
        "<highlightContext name=\"e\"><entryRegEx/></highlightContext></contexts>"))));
    EXPECT_EQ(d.Name(), QStringLiteral("T"));
    EXPECT_EQ(d.DefaultColor(), Color(0, 0, 255));
    // Both start markers are kept in the table, though only the first is used for matching.
    EXPECT_EQ(d.blockStartMarkers().Count(), 2);
    // Only the leading digits of "2x" count, giving an indent of 2.
    EXPECT_EQ(d.isBlockStart(QStringLiteral("If x")), 2);
    ASSERT_EQ(d.Symbols().size(), 1u);
    // The second entryRegEx replaces the first, and "&lt;" arrives decoded.
    EXPECT_EQ(d.Symbols()[0]->EntryRegex(), QStringLiteral("(?<=Sub )\\w+"));
    const auto contexts = d.Contexts();
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0]->keywords(), QStringList({QStringLiteral("Dim"), QStringLiteral("As")}));
    EXPECT_EQ(contexts[0]->regexes(), QStringList({QStringLiteral("[0-9]+")}));
    EXPECT_EQ(contexts[1]->EntryRegEx(), QString()); // an element without text reads as ""
}

TEST(SyntaxXml, LoadingAddsAfterWhatIsThere)
{
    HighlightDefinition d;
    d.addContext(keywordContext(QStringLiteral("first"), {QStringLiteral("a")}, kRed));
    // Loading does not clear the definition: the context added by hand stays at index 0 and the
    // loaded one follows it.
    ASSERT_TRUE(d.loadFromXml(wrap(oneContext(QStringLiteral("name=\"second\"")))));
    const auto all = d.Contexts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->Name(), QStringLiteral("second"));
}

TEST(SyntaxXml, RoundTripIsExactAndWellFormed)
{
    HighlightDefinition d;
    // These characters have to be escaped on writing, or the result would not parse.
    d.setName(QStringLiteral("Round <&> trip"));
    d.setDefaultColor(Color(1, 2, 3));
    d.setCaseSensitive(true);
    d.addBlockStartMarker(QStringLiteral("^\\s*(If|While)\\b"), 1);
    d.addBlockEndMarker(QStringLiteral("^\\s*End\\b"));
    auto sym = std::make_shared<SymbolsDefinition>();
    sym->setType(QStringLiteral("method"));
    sym->setEntryRegex(QStringLiteral("(?<=Sub )\\w+"));
    d.addSymbol(sym);
    auto outer = std::make_shared<HighlightContext>(true, true);
    outer->setName(QStringLiteral("comment"));
    outer->setStartRegEx(QStringLiteral("/\\*"));
    outer->setEndRegEx(QStringLiteral("\\*/"));
    outer->setHighlightColor(Color(255, 0, 0));
    outer->setBackgroundColor(Color(0xFF, 0xFF, 0xCC));
    outer->setItalic(true);
    // The accented keyword also checks that letters outside ASCII survive both the string and the
    // file.
    outer->addSubContext(keywordContext(QStringLiteral("todo"), {QStringLiteral("TODO"), QStringLiteral("\u00e9t\u00e9")}, kBlue));
    d.addContext(outer);
    auto pats = std::make_shared<HighlightContext>(true, true);
    pats->setName(QStringLiteral("num"));
    pats->addRegEx(QStringLiteral("&h[0-9A-F]+"));
    pats->addRegEx(QStringLiteral("\"[^\"]*\""));
    pats->setBold(true);
    pats->setUnderline(true);
    d.addContext(pats);

    const QString xml = d.toXml();
    // The built-in whitespace context must not be written. Each context creates its own when it is
    // loaded, so a written one would come back twice.
    EXPECT_FALSE(xml.contains(QLatin1String(HighlightContext::WhitespaceName)));
    HighlightDefinition back;
    ASSERT_TRUE(back.loadFromXml(xml)) << back.lastError().toStdString();
    // Equal texts prove only what the writer puts out. A property it left out would be missing
    // from both, so the values below are compared one by one.
    EXPECT_EQ(back.toXml(), xml);
    EXPECT_EQ(back.Name(), d.Name());
    EXPECT_TRUE(back.CaseSensitive());
    // The patterns depend on the order of contexts and on their groups, so equality here means
    // that loaded text is highlighted by the same search.
    EXPECT_EQ(back.searchPattern(), d.searchPattern());
    EXPECT_EQ(back.Contexts()[0]->searchPattern(), outer->searchPattern());
    EXPECT_EQ(back.Contexts()[0]->subContexts().size(), 2u); // its own whitespace context, and todo
    EXPECT_TRUE(back.Contexts()[0]->Italic());
    EXPECT_EQ(back.Contexts()[0]->BackgroundColor(), Color(0xFF, 0xFF, 0xCC));
    EXPECT_TRUE(back.Contexts()[1]->Bold());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("def.xml"));
    ASSERT_TRUE(d.saveAsXml(path));
    EXPECT_FALSE(d.saveAsXml(QString()));
    // A fresh object is needed because loading adds to what is already there.
    HighlightDefinition fromFile;
    EXPECT_TRUE(fromFile.loadFromXmlFile(path));
    EXPECT_FALSE(fromFile.loadFromXmlFile(dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_EQ(fromFile.toXml(), xml);

    // Left to the end because the skip below leaves the test at once; by then all checks of the
    // class itself have run.
    const QString xmllint = peer("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), path});
    // The exit code means something only once the process has finished, hence the fatal assertion.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(SyntaxXml, EmptySymbolsStandOnTwoLines)
{
    HighlightDefinition d;
    const QString xml = d.toXml();
    // The symbols element is written even when there are none, while an absent block marker leaves
    // no element at all.
    EXPECT_TRUE(xml.contains(QStringLiteral("\n\t<symbols>\n\t</symbols>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("blockStartMarker")));
}

TEST(SyntaxXml, DeepNestingIsRefused)
{
    QString open, close;
    // As many closing tags as opening ones keep the XML well formed, so the refusal comes from the
    // depth of 100 and not from a syntax error.
    for (int i = 0; i < 100; ++i) {
        open += QStringLiteral("<highlightContext>");
        close += QStringLiteral("</highlightContext>");
    }
    HighlightDefinition d;
    EXPECT_FALSE(d.loadFromXml(wrap(QStringLiteral("<contexts>") + open + close + QStringLiteral("</contexts>"))));
}
