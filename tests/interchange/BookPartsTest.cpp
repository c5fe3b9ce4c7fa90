// The parts of a book export that every format shares: the header's codes, the headings made
// of section names, the scene breaks and the manuscript's word count.

#include "src/interchange/Manuscript.h"

#include <gtest/gtest.h>

using namespace Manuscript;

namespace {

// The pieces as text: fields as [page] and [pages], tabs as |.
QString shown(const std::vector<PagePiece> &pieces)
{
    QString out;
    for (const PagePiece &p : pieces) {
        switch (p.kind) {
        case PagePiece::Kind::Text: out += p.text; break;
        case PagePiece::Kind::Tab: out += u'|'; break;
        case PagePiece::Kind::PageNumber: out += QStringLiteral("[page]"); break;
        case PagePiece::Kind::PageCount: out += QStringLiteral("[pages]"); break;
        }
    }
    return out;
}

Paragraph paragraphOf(const QString &text)
{
    Paragraph p;
    if (!text.isEmpty())
        p.pieces.push_back({Piece::Kind::Text, text, 0});
    return p;
}

} // namespace

// The codes as printing replaces them: the date and time, the page number before the page count,
// the section's name last (its own codes then replaced once more, in upper case); no fourth part.
TEST(BookParts, TheHeaderCodesAreReplacedAsPrintingReplacesThem)
{
    Book book;
    book.date = QStringLiteral("29 December 2026");
    book.time = QStringLiteral("14:05");
    const struct {
        const char *text, *section, *expected;
    } cases[] = {
        {"An Orvella Document\tSection: #s\t#d at #t", "Chapter 3", "An Orvella Document|Section: Chapter 3|29 December 2026 at 14:05"},
        {"\t\tPage #p of ##", "x", "||Page [page] of [pages]"},
        {"#P / #S / #D / #T", "Two", "[page] / Two / 29 December 2026 / 14:05"},
        {"No. ##p", "x", "No. #[page]"},
        {"###", "x", "[pages]#"},
        {"#s", "Name #p and #s", "Name #p and Name #p and #s"},
        {"# alone #x #", "x", "# alone #x #"},
        {"a\tb\tc\td\te", "x", "a|b|c"},
        {"", "x", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(book.pagePieces({QString::fromUtf8(c.text), {}}, QString::fromUtf8(c.section))), QString::fromUtf8(c.expected))
            << c.text;
}

// A section's name is its heading, without the extension an imported file's name brings, and only
// where the text does not open with it (whole words, letter case aside).
TEST(BookParts, HeadingsFromSectionNames)
{
    const struct {
        const char *name, *heading;
    } names[] = {{"Letter from Lyon.rtf", "Letter from Lyon"}, {"Notes.TXT", "Notes"}, {"draft.docx", "draft"},
                 {"Chapter 1. The Harbour", "Chapter 1. The Harbour"}, {"v2.0", "v2.0"}, {".rtf", ".rtf"},
                 {"Mr. Smith", "Mr. Smith"}};
    for (const auto &n : names)
        EXPECT_EQ(headingOfName(QString::fromUtf8(n.name)), QString::fromUtf8(n.heading)) << n.name;

    const struct {
        const char *name, *text, *heading;
    } sections[] = {{"Chapter 1", "Chapter 1: The Harbour\rwords", ""},
                    {"Chapter 1", "chapter 1 the harbour", ""},
                    {"Chapter 1", "Chapter 10 begins", "Chapter 1"},
                    {"Letter from Lyon.rtf", "Letter from Lyon\rDear sister", ""},
                    {"Letter from Lyon.rtf", "Dear sister", "Letter from Lyon"},
                    {"Empty", "", "Empty"}};
    for (const auto &s : sections) {
        Book book;
        StyledText text;
        StyleRun run;
        run.Text = QString::fromUtf8(s.text);
        text.AppendStyleRun(run);
        book.addSection(QString::fromUtf8(s.name), text);
        EXPECT_EQ(book.sections.back().heading, QString::fromUtf8(s.heading)) << s.name << " / " << s.text;
        book.sectionHeadings = false;
        book.addSection(QString::fromUtf8(s.name), text);
        EXPECT_EQ(book.sections.back().heading, QString()) << "no headings: " << s.name;
    }
}

// Scene breaks are empty paragraphs and the usual marks; in a manuscript one between two
// paragraphs stays, those at a section's start or end and one right after another do not.
TEST(BookParts, SceneBreaksInAManuscript)
{
    for (const char *mark : {"", "*", "* * *", "#", "  *  "})
        EXPECT_TRUE(isSceneBreak(paragraphOf(QString::fromUtf8(mark)))) << mark;
    for (const char *text : {"**", "* *", "# 1", "words"})
        EXPECT_FALSE(isSceneBreak(paragraphOf(QString::fromUtf8(text)))) << text;

    Section section;
    for (const char *text : {"", "one", "two", "#", "", "three", "*"})
        section.paragraphs.push_back(paragraphOf(QString::fromUtf8(text)));
    EXPECT_EQ(manuscriptRoles(section), (std::vector<Role>{Role::Left, Role::First, Role::Indented, Role::SceneBreak, Role::Left,
                                                           Role::Indented, Role::Left}));
}

TEST(BookParts, TheManuscriptsWordCountAndSurname)
{
    const struct {
        qint64 words;
        const char *shown;
    } counts[] = {{0, "about 100 words"}, {149, "about 100 words"}, {150, "about 200 words"}, {95049, "about 95,000 words"},
                  {1000050, "about 1,000,100 words"}};
    for (const auto &c : counts)
        EXPECT_EQ(approximateWords(c.words), QString::fromUtf8(c.shown)) << c.words;
    EXPECT_EQ(surnameOf(QStringLiteral("  Ana  Lúcia Reis ")), "Reis");
    EXPECT_EQ(surnameOf(QString()), "");
}
