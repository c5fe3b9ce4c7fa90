// Importing the stylesheet of another document file, and the palette operations offered to the
// older formats' style readers.

#include "tests/storage/StorageTestSupport.h"

#include "src/storage/compatibilityModule.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"

namespace {

// Flattens the default style and the stylesheet into one string, so a single comparison covers
// names, fonts, sizes, keys and order. Index 0 is skipped because it holds a blank entry. Each
// style adds one semicolon: "default=X; X|Geneva|12|-1" has one style.
QString describeStyles(const docWindow &doc)
{
    QStringList parts{QStringLiteral("default=") + doc.defaultStyle};
    for (int i = 1; i < doc.theStylesheet.size(); ++i) {
        const styleClass &s = doc.theStylesheet[i];
        parts << QStringLiteral("%1|%2|%3|%4").arg(s.name, s.textFont).arg(s.textSize).arg(s.fkey);
    }
    return parts.join(QStringLiteral("; "));
}

// Only the name varies, so a style called Body is described as "Body|Geneva|12|-1".
styleClass named(const QString &name)
{
    styleClass s;
    s.name = name;
    s.textFont = QStringLiteral("Geneva");
    s.textSize = 12;
    s.fkey = -1;
    return s;
}

} // namespace

TEST_F(StorageTest, AnImportReplacesTheStylesheetFromAcceptedVersionsAndRefusesTheRest)
{
    const QByteArray styles = contentsOf(fixturePath(QStringLiteral("styles-b-a-1.3.ovx")));
    const QByteArray version = "<Version platform=\"Mac\" version=\"1.3\" product=\"Orvella\"/>";
    // replace() leaves the bytes alone when it finds no match, so without this check a changed
    // fixture would turn the version cases into plain 1.3 imports.
    ASSERT_TRUE(styles.contains(version));
    auto withVersion = [&](const QByteArray &replacement) { return QByteArray(styles).replace(version, replacement); };

    const QString refused = QStringLiteral("Couldn't import stylesheets.");
    const QString before = QStringLiteral("default=X; X|Geneva|12|-1; Y|Geneva|12|-1; Z|Geneva|12|-1");
    // A and B both have fkey 2, so the expected stylesheet includes two styles that share a key.
    const QString imported = QStringLiteral("default=B; A|Times|11|2; a|Courier|9|-1; B|Geneva|14|2");
    // Built from the globals that SetUp has just reset, so the expectation follows the default
    // font and size. The light document is accepted but leaves this single style in place of X, Y
    // and Z.
    const QString normal = QStringLiteral("default=Normal; Normal|") + GlobalsModule::gDefaultFont + QLatin1Char('|')
        + QString::number(GlobalsModule::gDefaultSize) + QStringLiteral("|-1");
    // An empty result means the import was accepted. Refused cases expect the styles from before,
    // so a failed import must leave the target's stylesheet and default as they were.
    struct Case {
        const char *what;
        QByteArray bytes;
        QString result;
        QString styles;
    } cases[] = {
        {"version 1.3", styles, QString(), imported},
        {"version 1.2", withVersion("<Version version=\"1.2\" product=\"Orvella\"/>"), QString(), imported},
        {"version 1.0", withVersion("<Version version=\"1.0\" product=\"Orvella\"/>"), QString(), imported},
        {"product in other letter case", withVersion("<Version version=\"1.3\" product=\"orvella\"/>"), QString(), imported},
        {"version 1.4", withVersion("<Version version=\"1.4\" product=\"Orvella\"/>"), refused, before},
        {"no Version", withVersion(""), refused, before},
        {"another product", withVersion("<Version version=\"1.3\" product=\"Writer\"/>"), refused, before},
        {"light version 2.0", withVersion("<Version version=\"2.0\" product=\"Orvella Light\"/>"), refused, before},
        {"light document", contentsOf(fixturePath(QStringLiteral("light-1.0.ovl"))), QString(), normal},
        {"empty file", "", refused, before},
        {"not XML", "{\\rtf1 an RTF file}", refused, before},
        {"broken XML", styles.left(styles.size() / 2), refused, before},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The current document and the target differ, so an import that wrote to gCurrentDoc
        // instead of its argument would show.
        docWindow *current = documentWith({styled({run("Text stays")})});
        docWindow *target = documentWith({styled({run("Own text")})});
        target->theStylesheet = {styleClass(), named("X"), named("Y"), named("Z")};
        target->defaultStyle = QStringLiteral("X");
        // Cleared here so that the check after the import tells whether importing marked the
        // document as changed.
        target->textHasChanged(false);
        GlobalsModule::gCurrentDoc = current;
        // The palette is open while its import command runs.
        GlobalsModule::gStylePaletteOpen = true;
        const QString file = path(QStringLiteral("source.ovx"));
        ASSERT_TRUE(writeBytes(file, c.bytes));
        EXPECT_EQ(fileModule::importStylesheetsXML(*target, GetFolderItem(file)), c.result);
        GlobalsModule::gStylePaletteOpen = false;
        EXPECT_EQ(describeStyles(*target), c.styles);
        // The blank entry and one section make 2; an import that also brought in the source's
        // sections would raise it.
        EXPECT_EQ(target->theText.size(), 2);
        EXPECT_EQ(target->theText[1].text, "Own text");
        EXPECT_FALSE(target->textHasChanged());
        EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), current);
        // One semicolon means one style, so the current document still has just the one
        // documentWith gave it.
        EXPECT_EQ(describeStyles(*current).count(QLatin1Char(';')), 1);
    }

    // Nothing in this test writes missing.ovx, so an absent file must give the same message as a
    // refused one.
    docWindow *w = documentWith({});
    EXPECT_EQ(fileModule::importStylesheetsXML(*w, GetFolderItem(path(QStringLiteral("missing.ovx")))), refused);
}

TEST_F(StorageTest, ThePaletteOperationsForTheOlderFormatsActOnTheCurrentDocument)
{
    docWindow *w = documentWith({});
    // Neither palette operation takes a document, so this global is how they find the one to work
    // on.
    GlobalsModule::gCurrentDoc = w;
    struct Case {
        QStringList styles;
        QString name;
        QString valid;
    } cases[] = {
        {{"Body", "Body 1"}, "Body", "Body 2"},
        {{"body"}, "Body", "Body 1"},
        {{"Heading"}, "Body", "Body"},
        {{"Body 1", "Body"}, "Body", "Body 2"},
    };
    // A free name comes back as it is; a taken one gets the first free number. With Body and Body
    // 1 present, Body becomes Body 2, whatever their order, and "body" counts as taking "Body".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        w->theStylesheet = {styleClass()};
        for (const QString &name : c.styles)
            w->theStylesheet.append(named(name));
        EXPECT_EQ(compatibilityModule::styleDialogReturnValidName(c.name), c.valid);
    }

    // Sorting ignores letter case: in plain character order Gamma would come before alpha. The
    // blank entry must stay at index 0, since describeStyles skips that place and a style moved
    // there would vanish from the result.
    w->theStylesheet = {styleClass(), named("beta"), named("Alpha"), named("alpha"), named("Gamma")};
    compatibilityModule::styleDialogSortStyles();
    EXPECT_EQ(describeStyles(*w), "default=; Alpha|Geneva|12|-1; alpha|Geneva|12|-1; beta|Geneva|12|-1; Gamma|Geneva|12|-1");
}
