#include "GlossaryTestSupport.h"

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/FolderItem.h"

#include <QRegularExpression>
#include <QSet>

using namespace GlobalsModule;

namespace {

const QString kShipped = QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Glossaries");
const QString kWordList = QStringLiteral("/usr/share/dict/american-english");

// Abbreviations a writer of English prose types as themselves, most of them missing from the word
// list: shortened words, units and manuscript shorthand.
const char *const kProseAbbreviations[] = {
    "abt", "acc", "antag", "approx", "bc", "btw", "ch", "char", "chars", "chs", "conv", "def", "deg", "desc",
    "dept", "dia", "dr", "dtd", "ed", "eg", "epil", "esp", "etc", "flbk", "govt", "ie", "imo", "incl", "info",
    "jr", "mgmt", "misc", "mr", "mrs", "ms", "mss", "narr", "nec", "no", "occ", "para", "pov", "pp", "prob",
    "prol", "prot", "sc", "scs", "sect", "sep", "signoff", "sr", "st", "tk", "tmrw", "vol", "vs", "wc", "wrt", "yr",
};

void loadShipped()
{
    QList<directiveClass> directives;
    Findmarks::loadGlobalGlossary(GetFolderItem(kShipped), directives);
}

} // namespace

// Ordinary typing never expands a shipped abbreviation: none is a word of the system's word list or
// a common abbreviation, unless it carries the trailing ";" marker no word carries.
TEST_F(GlossaryTest, ShippedAbbreviationsAreNoWordsOfEnglishProse)
{
    QFile list(kWordList);
    if (!list.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no word list at " << kWordList.toStdString() << " (Debian package wamerican)";
    QSet<QString> words;
    for (const QByteArray &line : list.readAll().split('\n'))
        words.insert(QString::fromUtf8(line).trimmed().toLower());
    for (const char *a : kProseAbbreviations)
        words.insert(QString::fromLatin1(a));

    loadShipped();
    ASSERT_GT(gGlobalGlossaryDictionary.Count(), 50);
    QStringList collisions;
    for (int i = 0; i < gGlobalGlossaryDictionary.Count(); ++i) {
        const QString name = gGlobalGlossaryDictionary.Key(i);
        if (!name.endsWith(u';') && words.contains(name.toLower()))
            collisions << name;
    }
    EXPECT_TRUE(collisions.isEmpty()) << collisions.join(", ").toStdString();
    // The marked forms are there for the writer who wants them.
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("def;", QString()), "definitely");
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("ms;", QString()), "manuscript");
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("teh", QString()), "the");
}

TEST_F(GlossaryTest, ANovelistsOrdinaryWordsStayAsTyped)
{
    loadShipped();
    const std::pair<const char *, const char *> cases[] = {
        {"the ms", "the ms"},           {"a para", "a para"},     {"ninety deg", "ninety deg"},
        {"one ch", "one ch"},           {"def", "def"},           {"the char", "the char"},
        {"the ms;", "the manuscript"},  {"a para;", "a \u00B6"},  {"teh", "the"},
    };
    for (const auto &[typed, after] : cases) {
        docWindow *w = showing(QString::fromUtf8(typed));
        Findmarks::processGlossaryItem(*w);
        EXPECT_EQ(w->wpText->Text(), QString::fromUtf8(after)) << typed;
    }
}

// Each file tells how to add one's own abbreviation.
TEST(ShippedGlossaries, EachFileTellsHowToAddOnesOwn)
{
    const QStringList files = QDir(kShipped).entryList({"*.txt"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(kShipped + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("To add your own")) << name.toStdString();
        EXPECT_TRUE(text.contains("ends in \";\"")) << name.toStdString();
    }
}
