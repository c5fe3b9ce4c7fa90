#include "platform/ui/KeyNames.h"
#include "platform/ui/menus/KeyShortcut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kSourceRoot = QDir::cleanPath(QStringLiteral(ORVELLA_FIXTURES "/../.."));

// What a text must not say any more: the classic key words joined to a key, and the keycap glyphs.
const QRegularExpression kClassic(QStringLiteral("\\b(?i:command|option)-|[\u2318\u2325\u2303]|\\b[Dd]oubleclick\\b"));

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A stored document's section texts are base64 runs between its style runs.
QString documentText(const QString &xml)
{
    static const QRegularExpression run(QStringLiteral(">([A-Za-z0-9+/=]{4,})\\s*<"));
    QString text;
    for (auto it = run.globalMatch(xml); it.hasNext();)
        text += QString::fromLatin1(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    return text;
}

// The string literals of a C++ source, comments left out.
QStringList stringLiterals(const QString &source)
{
    QStringList out;
    QString current;
    enum { Code, Literal, LineComment, BlockComment } state = Code;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/')
                state = LineComment;
            else if (c == u'/' && next == u'*')
                state = BlockComment;
            else if (c == u'"' && (i == 0 || source.at(i - 1) != u'\''))
                state = Literal, current.clear();
            break;
        case Literal:
            if (c == u'\\')
                current += c, current += next, ++i;
            else if (c == u'"')
                state = Code, out << current;
            else
                current += c;
            break;
        case LineComment:
            if (c == u'\n')
                state = Code;
            break;
        case BlockComment:
            if (c == u'*' && next == u'/')
                state = Code, ++i;
            break;
        }
    }
    return out;
}

} // namespace

TEST(KeyNames, TableNamesTheKeysAsTheMenusShowThem)
{
    EXPECT_EQ(KeyNames::name(KeyNames::Modifier::Command), "Ctrl");
    EXPECT_EQ(KeyNames::name(KeyNames::Modifier::Option), "Alt");
    EXPECT_EQ(KeyNames::name(KeyNames::Modifier::Shift), "Shift");
    EXPECT_EQ(KeyNames::name(KeyNames::Modifier::Control), "Meta");
    // The menus' shortcut texts come from the same table.
    EXPECT_EQ(KeyShortcut::parse("Cmd+T").displayText(), "Ctrl+T");
    EXPECT_EQ(KeyShortcut::parse("Cmd+Alt+Shift+S").displayText(), "Ctrl+Shift+Alt+S");
    EXPECT_EQ(KeyShortcut::parse("Ctrl+1").displayText(), "Meta+1");
}

TEST(KeyNames, PlaceholdersAndClassicTextsBecomeTheKeyNames)
{
    EXPECT_EQ(KeyNames::text("{Option}+click to print. Hold down {Shift} or {Command}. {Control}+number key. {Other}"),
              "Alt+click to print. Hold down Shift or Ctrl. Meta+number key. {Other}");
    // The click that reaches an Option variant on every desktop.
    EXPECT_EQ(KeyNames::text("{OptionClick} for reverse sort."), "Shift+click for reverse sort.");
    const std::pair<const char *, const char *> cases[] = {
        {"Add Section... (Command-T)", "Add Section... (Ctrl+T)"},
        {"Option-click for reverse sort", "Alt+click for reverse sort"},
        {"Option-doubleclick to open", "Alt+double-click to open"},
        {"Doubleclick name to rename", "Double-click name to rename"},
        {"Hold down Shift or Command to select", "Hold down Shift or Ctrl to select"},
        {"Press command-period to stop", "Press Ctrl+. to stop"},
        {"via Control + number key", "via Meta + number key"},
        {"\u2325\u2318T and \u21E71", "Alt+Ctrl+T and Shift+1"},
        // Ordinary words stay.
        {"The Command of the river; an Option on the house.", "The Command of the river; an Option on the house."},
    };
    for (const auto &[classic, expected] : cases)
        EXPECT_EQ(KeyNames::fromClassic(QString::fromUtf8(classic)), QString::fromUtf8(expected)) << classic;
}

// Every text the user reads: the text resources, the support folder (sample, template, glossaries,
// HTML templates), the desktop entry, and the string literals of the application and the layer.
TEST(KeyNames, NoUserFacingTextNamesTheClassicKeys)
{
    QStringList offenders;
    int looked = 0;
    auto check = [&](const QString &where, const QString &text) {
        ++looked;
        const auto m = kClassic.match(text);
        if (m.hasMatch())
            offenders << where + ": " + text.mid(qMax<qsizetype>(0, m.capturedStart() - 30), 60);
    };
    for (const char *folder : {"resources/text", "resources/support", "resources/desktop"}) {
        QDirIterator it(kSourceRoot + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString content = readAll(path);
            check(path, path.endsWith(".ovx") ? documentText(content) : content);
        }
    }
    for (const char *folder : {"src", "platform"}) {
        QDirIterator it(kSourceRoot + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (const QString &literal : stringLiterals(readAll(path)))
                check(path, literal);
        }
    }
    EXPECT_GT(looked, 100); // the folders were found
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join("\n").toStdString();
    // The sample names the keys as the menus do.
    const QString sample = documentText(
        readAll(kSourceRoot + "/resources/support/Extras/The Great American Novel (Sample Document).ovx"));
    EXPECT_TRUE(sample.contains("(Ctrl+T)"));
    EXPECT_TRUE(sample.contains("Ctrl+1 is"));
}
