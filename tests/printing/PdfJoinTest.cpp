#include "PrintTestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/print/PageContext.h"
#include "platform/print/PdfJoin.h"
#include "platform/print/PrinterSetup.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString tool(const QString &program, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    *errors += QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfJoinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        job_ = PageContext::toPdf(PrinterSetup(), folder_.filePath(QStringLiteral("job.pdf")), 1,
                                  PageContext::kAllPages, 1);
        ASSERT_TRUE(job_);
    }

    void TearDown() override
    {
        if (job_)
            job_->discard();
    }

    // A part of the job whose pages show these texts, each in a font of its own now and then; with
    // fonts, the fonts it names are noted there, and left out of it when withFonts is false.
    QByteArray part(const QStringList &pages, PdfJoin::PartFonts *fonts = nullptr, bool withFonts = true) const
    {
        std::unique_ptr<PdfPart> part = job_->newPart();
        EXPECT_TRUE(part);
        if (!part)
            return {};
        for (qsizetype i = 0; i < pages.size(); ++i) {
            part->beginPage();
            Graphics &g = part->graphics();
            g.setTextFont(i % 2 ? QStringLiteral("Times") : QStringLiteral("Geneva"));
            g.setTextSize(12 + i % 3);
            g.setBold(i % 3 == 1);
            g.DrawString(pages[i], 72, 100);
            g.DrawLine(72, 110, 300, 110);
        }
        const QByteArray pdf = part->finish(withFonts);
        if (fonts)
            *fonts = part->fonts();
        return pdf;
    }

    QString written(const QByteArray &pdf, const QString &name) const
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        return path;
    }

    // pdfinfo's lines and pdftotext's pages of a file, and what they said on their error output.
    struct Read {
        QStringList info;
        QStringList text;
        QString complaints;
    };
    Read read(const QString &path) const
    {
        Read r;
        for (const QString &line : tool(QStringLiteral("pdfinfo"), {path}, &r.complaints).split(u'\n')) {
            if (line.startsWith(QLatin1String("Pages:")) || line.startsWith(QLatin1String("Page size:"))
                || line.startsWith(QLatin1String("Producer:")) || line.startsWith(QLatin1String("Title:")))
                r.info.append(line.simplified());
        }
        QStringList pages = tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &r.complaints).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        for (const QString &page : pages)
            r.text.append(page.simplified());
        return r;
    }

    QTemporaryDir folder_;
    std::unique_ptr<PageContext> job_;
};

} // namespace

// The pages named, from one part or many, in any order and any of them more than once (the copies
// of a print), make one file the readers take without complaint: its pages those named, each with
// the text and drawing it had in its part, and the first part's document information.
TEST_F(PdfJoinTest, JoinsThePagesNamedInTheirOrder)
{
    const QList<QByteArray> parts = {part({"alpha one", "alpha two", "alpha three"}), part({"beta one"}),
                                     part({"gamma one", "gamma two"})};
    QList<QByteArray> many;
    QList<PdfJoin::Page> manyOrder;
    for (int i = 0; i < 12; ++i) {
        many.append(part({QStringLiteral("part %1 alone").arg(i + 1)}));
        manyOrder.append({i, 0});
    }
    const QStringList texts[] = {{"alpha one", "alpha two", "alpha three"}, {"beta one"}, {"gamma one", "gamma two"}};
    struct Case {
        const char *name;
        QList<QByteArray> parts;
        QList<PdfJoin::Page> order;
        // The many parts, each of one page that names its part.
        bool numbered = false;
    };
    const Case cases[] = {
        {"one part", {parts[0]}, {{0, 0}, {0, 1}, {0, 2}}},
        {"parts in turn", parts, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}}},
        {"pages mixed", parts, {{2, 1}, {0, 0}, {1, 0}, {0, 2}}},
        {"copies", parts, {{0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}}},
        {"many parts", many, manyOrder, true},
    };
    const Read first = read(written(parts[0], QStringLiteral("first.pdf")));
    for (const Case &c : cases) {
        QString error;
        const QByteArray joined = PdfJoin::join(c.parts, c.order, &error);
        ASSERT_FALSE(joined.isEmpty()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(PdfJoin::pageCount(joined), c.order.size()) << c.name;
        const QString path = written(joined, QStringLiteral("joined.pdf"));
        const Read r = read(path);
        EXPECT_EQ(r.complaints, QString()) << c.name;
        QStringList expected;
        for (const PdfJoin::Page &p : c.order)
            expected.append(c.numbered ? QStringLiteral("part %1 alone").arg(p.part + 1) : texts[p.part][p.index]);
        EXPECT_EQ(r.text, expected) << c.name;
        QStringList info = first.info;
        info.replaceInStrings(QRegularExpression(QStringLiteral("^Pages: \\d+")),
                              QStringLiteral("Pages: %1").arg(c.order.size()));
        EXPECT_EQ(r.info, info) << c.name;
        // Each page draws what it drew in its part.
        const QList<PdfPageDrawn> pages = pdfPagesDrawn(path);
        ASSERT_EQ(pages.size(), c.order.size()) << c.name;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const PdfJoin::Page p = c.order[i];
            const QList<PdfPageDrawn> own = pdfPagesDrawn(written(c.parts[p.part], QStringLiteral("own.pdf")));
            ASSERT_GT(own.size(), p.index) << c.name;
            EXPECT_FALSE(pages[i].glyphs.isEmpty()) << c.name << ", page " << i + 1;
            EXPECT_EQ(pages[i], own[p.index]) << c.name << ", page " << i + 1;
        }
    }
}

// A part none of whose pages is named adds nothing to the file.
TEST_F(PdfJoinTest, APartWithNoPageNamedAddsNothing)
{
    const QByteArray used = part({"kept one", "kept two"});
    const QByteArray unused = part({"left out"});
    const QList<PdfJoin::Page> order = {{0, 1}, {0, 0}};
    const QByteArray alone = PdfJoin::join({used}, order);
    ASSERT_FALSE(alone.isEmpty());
    EXPECT_EQ(PdfJoin::join({used, unused}, order), alone);
    EXPECT_FALSE(alone.contains(unused.mid(unused.indexOf("stream\n"), 64)));
}

// A part that leaves its fonts out draws with those of a part that drew its text first: the joined
// file holds each font once and reads as the parts' pages do.
TEST_F(PdfJoinTest, APartWithoutItsFontsDrawsWithThoseOfAnother)
{
    const QStringList pages = {"lent one", "lent two", "lent three"};
    QList<PdfJoin::PartFonts> fonts(2);
    const QByteArray without = part(pages, &fonts[0], false);
    const QByteArray holder = part(pages + QStringList{"holder"}, &fonts[1]);
    EXPECT_EQ(fonts[0].size(), 2);
    const QList<PdfJoin::Page> order = {{0, 0}, {0, 1}, {1, 3}, {0, 2}};
    QString error;
    const QByteArray joined = PdfJoin::join({without, holder}, order, &error, fonts);
    ASSERT_FALSE(joined.isEmpty()) << error.toStdString();
    const QString path = written(joined, QStringLiteral("lent.pdf"));
    const Read r = read(path);
    EXPECT_EQ(r.complaints, QString());
    EXPECT_EQ(r.text, QStringList({"lent one", "lent two", "holder", "lent three"}));
    EXPECT_EQ(pdfFontsEmbedded(path), pdfFontsEmbedded(written(holder, QStringLiteral("holder.pdf"))));
    // Without the other part's fonts, or without knowing which they are, nothing is joined.
    EXPECT_TRUE(PdfJoin::join({without}, {{0, 0}}, &error, {fonts[0]}).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(PdfJoin::join({without, holder}, order).isEmpty());
}

// What cannot be joined is refused with a reason, never written as a damaged file: no page named,
// a page a part does not have, a part that is no PDF file, cut short, or whose table points
// astray.
TEST_F(PdfJoinTest, RefusesWhatItCannotJoin)
{
    const QByteArray good = part({"one", "two"});
    QByteArray astray = good;
    const qsizetype table = astray.indexOf("\nxref\n");
    ASSERT_GT(table, 0);
    // The second object's offset, one digit changed.
    const qsizetype entry = astray.indexOf(" n \n", table) + 4;
    astray[entry + 9] = astray[entry + 9] == '9' ? '0' : char(astray[entry + 9] + 1);
    struct Case {
        const char *name;
        QList<QByteArray> parts;
        QList<PdfJoin::Page> order;
    };
    const Case cases[] = {
        {"no page named", {good}, {}},
        {"no part", {}, {{0, 0}}},
        {"a page the part lacks", {good}, {{0, 0}, {0, 2}}},
        {"a part that is missing", {good}, {{1, 0}}},
        {"not a PDF file", {good, QByteArray("hello, world")}, {{0, 0}, {1, 0}}},
        {"cut short", {good.left(good.size() / 2)}, {{0, 0}}},
        {"table points astray", {astray}, {{0, 0}, {0, 1}}},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(PdfJoin::join(c.parts, c.order, &error).isEmpty()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_EQ(PdfJoin::pageCount(good), 2);
    EXPECT_EQ(PdfJoin::pageCount(good.left(good.size() / 2)), -1);
}
