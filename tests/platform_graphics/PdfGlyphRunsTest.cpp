#include "platform/graphics/PdfGlyphRuns.h"
#include "platform/testing/PdfText.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A run of text in one face, drawn from `at` (points) with the face's own advances; the glyphs
// from `riseFrom` to `riseTo` sit `rise` points off the baseline.
struct TextRun {
    // The face's file, under the system's fonts.
    QString file;
    double size;
    QColor colour;
    QString text;
    QPointF at;
    int riseFrom = -1;
    int riseTo = -1;
    double rise = 0;
};

// The face of the file as the desktop's fonts offer it (a face read from bytes has no file, and
// the writer draws it as outlines).
QRawFont faceOf(const TextRun &run)
{
    static QHash<QString, QFont> fonts;
    if (!fonts.contains(run.file)) {
        const QString path = QStringLiteral("/usr/share/fonts/") + run.file;
        const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        QFont font(families.value(0));
        const QString name = QFileInfo(path).baseName();
        font.setBold(name.contains(QStringLiteral("Bold")));
        font.setItalic(name.contains(QStringLiteral("Italic")));
        fonts.insert(run.file, font);
    }
    QRawFont face = QRawFont::fromFont(fonts.value(run.file));
    face.setPixelSize(run.size);
    return face;
}

const QString kSans = QStringLiteral("truetype/dejavu/DejaVuSans.ttf");
const QString kSerifBold = QStringLiteral("truetype/dejavu/DejaVuSerif-Bold.ttf");
const QString kLiberation = QStringLiteral("truetype/liberation/LiberationSerif-Regular.ttf");
// Faces whose em is 1000 units, where the others' is 2048.
const QString kNimbus = QStringLiteral("opentype/urw-base35/NimbusRoman-Regular.otf");
const QString kNimbusBoldItalic = QStringLiteral("opentype/urw-base35/NimbusRoman-BoldItalic.otf");

struct Glyphs {
    QList<quint32> indexes;
    QList<QPointF> positions;
};

Glyphs glyphsOf(const TextRun &run, const QRawFont &face)
{
    Glyphs g;
    g.indexes = face.glyphIndexesForString(run.text);
    const QList<QPointF> advances = face.advancesForGlyphIndexes(g.indexes, QRawFont::KernedAdvances);
    QPointF pen;
    for (qsizetype i = 0; i < g.indexes.size(); ++i) {
        const bool risen = i >= run.riseFrom && i < run.riseTo;
        g.positions.append(pen + QPointF(0, risen ? -run.rise : 0));
        pen += advances[i];
    }
    return g;
}

// A PDF of the runs, drawn by the framework's writer alone or, where `straight`, by
// PdfGlyphRuns wherever it takes them. Returns how many it took.
int writePdf(const QString &path, const QList<TextRun> &runs, bool straight)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 72.0, writer.logicalDpiY() / 72.0);
    int taken = 0;
    for (const TextRun &run : runs) {
        const QRawFont face = faceOf(run);
        const Glyphs g = glyphsOf(run, face);
        painter.setPen(run.colour);
        if (straight
            && PdfGlyphRuns::draw(painter, run.at, face, g.indexes.constData(), g.positions.constData(),
                                  g.indexes.size())) {
            ++taken;
            continue;
        }
        QGlyphRun glyphRun;
        glyphRun.setRawFont(face);
        glyphRun.setGlyphIndexes(g.indexes);
        glyphRun.setPositions(g.positions);
        painter.drawGlyphRun(run.at, glyphRun);
    }
    return taken;
}

QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QImage rendered(const QString &pdf, const QString &stem)
{
    output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".pgm"));
}

// Each word pdftotext finds, with its box (points).
QList<std::pair<QString, QRectF>> wordBoxes(const QString &pdf)
{
    const QString html = QString::fromUtf8(output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<std::pair<QString, QRectF>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The /W table of each font a PDF embeds, by its face's name: each glyph number's width.
std::map<QString, std::map<int, int>> widthTables(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    static const QRegularExpression font(QStringLiteral(R"re(/Subtype /CIDFontType2\s*/BaseFont /(?:[A-Z]{6}\+)?(\S+))re"));
    std::map<QString, std::map<int, int>> tables;
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = font.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype end = pdf.indexOf("endobj", m.capturedStart());
        tables[m.captured(1)] = PdfText::widthTable(pdf.mid(m.capturedStart(), end - m.capturedStart()));
    }
    return tables;
}

const QList<TextRun> &sampleRuns()
{
    static const QList<TextRun> runs = {
        {kSans, 10, Qt::black,
         QStringLiteral("\"Execution, you would say, Sir,\" added Mrs. Sheppard, with a deep sigh;"), {72, 90}},
        {kSans, 10, Qt::black,
         QStringLiteral("perceiving that her benefactor hesitated to pronounce the word."), {72, 102}},
        {kNimbus, 11.5, QColor(16, 0, 0),
         QStringLiteral("My comfort. And such slight relief as I can afford should have been offered"), {72, 120}},
        {kNimbus, 11.5, QColor(16, 0, 0),
         QStringLiteral("earlier, if I'd known where you'd taken refuge (AVAT, To, Wa, 1,234.56)."), {72, 134}},
        {kNimbusBoldItalic, 11.5, QColor(0, 64, 128),
         QStringLiteral("The Leads, Dollis Hill, and the Condemned Hold: caf\u00e9, na\u00efve, \u00c6sop."), {72, 150}},
        {kNimbusBoldItalic, 11.5, QColor(0, 64, 128),
         QStringLiteral("Mrs. Sheppard's sigh: the square-root of two is 1.4142."), {72, 165}, 36, 43, 3.5},
        {kSerifBold, 7.25, Qt::darkGreen,
         QStringLiteral("Page 3 of 1856 \u2014 the Denunciation, 42; the Storm, 57."), {300, 700}},
        {kSerifBold, 7.25, Qt::darkGreen,
         QStringLiteral("grotesque designs, the chief of which represented the punishment of"), {72, 712}},
        {kLiberation, 24, Qt::black, QStringLiteral("Jack Sheppard"), {72, 300}},
        {kLiberation, 24, Qt::black, QStringLiteral("VOLUME THE FIRST"), {72, 330}},
    };
    return runs;
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

// Glyph runs written straight land where the framework's writer puts them: the same words, in the
// same boxes, the same pixels once drawn, in a file a fraction of the size.
TEST(PdfGlyphRuns, RunsLandWhereTheWritersOwnDrawingPutsThem)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    const QString straight = dir.filePath(QStringLiteral("straight.pdf"));
    ASSERT_EQ(writePdf(own, sampleRuns(), false), 0);
    // The first run of each of the five faces is the writer's: it embeds the face.
    EXPECT_EQ(writePdf(straight, sampleRuns(), true), sampleRuns().size() - 5);

    const auto ownWords = wordBoxes(own);
    const auto straightWords = wordBoxes(straight);
    ASSERT_GT(ownWords.size(), 80);
    ASSERT_EQ(straightWords.size(), ownWords.size());
    for (qsizetype i = 0; i < ownWords.size(); ++i) {
        EXPECT_EQ(straightWords[i].first, ownWords[i].first);
        const QRectF a = straightWords[i].second;
        const QRectF b = ownWords[i].second;
        const double off = std::max({std::abs(a.left() - b.left()), std::abs(a.right() - b.right()),
                                     std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom())});
        EXPECT_LT(off, 0.02) << ownWords[i].first.toStdString();
    }

    const QImage a = rendered(own, dir.filePath(QStringLiteral("own")));
    const QImage b = rendered(straight, dir.filePath(QStringLiteral("straight")));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // The renderer puts glyphs to a quarter of a pixel: a glyph a hair's breadth away may take the
    // next quarter. A pixel counts as apart only where it is not within the shades of the pixels
    // about it in the other drawing.
    int inked = 0;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *ra = a.constScanLine(y);
        const uchar *rb = b.constScanLine(y);
        for (int x = 1; x + 1 < a.width(); ++x) {
            inked += ra[x] < 128;
            const int low = std::min({rb[x - 1], rb[x], rb[x + 1]});
            const int high = std::max({rb[x - 1], rb[x], rb[x + 1]});
            apart += ra[x] < low - 32 || ra[x] > high + 32;
        }
    }
    ASSERT_GT(inked, 20000);
    EXPECT_LT(apart, inked / 2000) << apart << " of " << inked << " inked pixels differ";
}

// The widths the runs are placed by are those the writer puts into the file for each glyph: in
// faces whose em is 2048 units and in those whose em is 1000.
TEST(PdfGlyphRuns, WidthsAreThoseTheFileGivesEveryGlyph)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("widths.pdf"));
    QString all;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        all += QChar(c);
    all += QStringLiteral("\u00e0\u00e9\u00ef\u00f1\u00fc\u00c6\u00df\u2014\u2019\u201c");
    const QList<TextRun> runs = {
        {kSans, 10, Qt::black, all, {20, 100}},
        {kNimbus, 11, Qt::black, all, {20, 200}},
        {kNimbusBoldItalic, 11, Qt::black, all, {20, 300}},
        {kLiberation, 9, Qt::black, all, {20, 400}},
    };
    writePdf(path, runs, false);
    const auto tables = widthTables(path);
    ASSERT_EQ(tables.size(), runs.size());
    for (const TextRun &run : runs) {
        const QRawFont face = faceOf(run);
        ASSERT_TRUE(face.isValid()) << run.file.toStdString();
        const QString name = QFileInfo(run.file).baseName();
        const auto table = std::find_if(tables.begin(), tables.end(), [&](const auto &t) {
            return t.first == name || t.first + QStringLiteral("-Regular") == name;
        });
        ASSERT_NE(table, tables.end()) << name.toStdString();
        // The writer numbers a face's glyphs in the order it first draws them, after glyph 0.
        QList<quint32> order = {0};
        for (const quint32 g : glyphsOf(run, face).indexes) {
            if (!order.contains(g))
                order.append(g);
        }
        ASSERT_EQ(qsizetype(table->second.size()), order.size()) << name.toStdString();
        for (qsizetype cid = 0; cid < order.size(); ++cid)
            EXPECT_EQ(PdfGlyphRuns::widthInFile(face, order[cid]), table->second.at(int(cid)))
                << name.toStdString() << ", glyph " << order[cid];
    }
}

// Where the painter does not paint on the PDF writer, or paints text in a way the writer does
// differently, nothing is written and the caller draws the run itself.
TEST(PdfGlyphRuns, LeavesToTheCallerWhatItDoesNotWrite)
{
    const TextRun &run = sampleRuns().front();
    const QRawFont face = faceOf(run);
    const Glyphs g = glyphsOf(run, face);
    auto straight = [&](QPainter &p) {
        return PdfGlyphRuns::draw(p, run.at, face, g.indexes.constData(), g.positions.constData(), g.indexes.size());
    };
    {
        QImage image(200, 50, QImage::Format_ARGB32);
        QPainter p(&image);
        EXPECT_FALSE(straight(p)) << "an image";
    }
    struct Case {
        const char *name;
        std::function<void(QPainter &)> set;
        bool taken;
    };
    const QList<Case> cases = {
        {"a plain run", [](QPainter &) {}, true},
        {"a clip", [](QPainter &p) { p.setClipRect(QRectF(0, 0, 100, 100)); }, false},
        {"a translucent pen", [](QPainter &p) { p.setPen(QColor(0, 0, 0, 128)); }, false},
        {"opacity", [](QPainter &p) { p.setOpacity(0.5); }, false},
        {"a gradient pen", [](QPainter &p) { p.setPen(QPen(QBrush(QLinearGradient(0, 0, 10, 10)), 1)); }, false},
        {"no pen", [](QPainter &p) { p.setPen(Qt::NoPen); }, false},
        {"a perspective", [](QPainter &p) { p.setTransform(QTransform(1, 0, 0.001, 0, 1, 0.001, 0, 0, 1)); }, false},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        QPdfWriter writer(dir.filePath(QStringLiteral("case.pdf")));
        QPainter p(&writer);
        EXPECT_FALSE(straight(p)) << c.name << ": a face not embedded yet";
        QGlyphRun glyphRun;
        glyphRun.setRawFont(face);
        glyphRun.setGlyphIndexes(g.indexes);
        glyphRun.setPositions(g.positions);
        p.drawGlyphRun(run.at, glyphRun);
        c.set(p);
        EXPECT_EQ(straight(p), c.taken) << c.name;
    }
}
