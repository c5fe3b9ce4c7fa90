#pragma once

#include "../interchange/InterchangeTestSupport.h"

#include "src/document/records/PrintGlobals.h"
#include "src/printing/PrintDialog.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Date.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/testing/PdfText.h"
#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StaticText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <utility>

#include <zlib.h>

// data inflated, empty when it is not a whole zlib stream.
inline QByteArray inflated(const QByteArray &data)
{
    z_stream s {};
    if (inflateInit(&s) != Z_OK)
        return {};
    QByteArray out;
    char chunk[65536];
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        s.next_out = reinterpret_cast<Bytef *>(chunk);
        s.avail_out = sizeof chunk;
        result = inflate(&s, Z_NO_FLUSH);
        out.append(chunk, int(sizeof chunk - s.avail_out));
    }
    inflateEnd(&s);
    return result == Z_STREAM_END ? out : QByteArray();
}

// A page of a PDF file as it is drawn: its box, its drawing commands (inflated) with each text
// block reduced to its font and size, and the glyphs those blocks place, each font named by its
// face rather than by the name the page gives it. Pages are the same where their glyphs land
// within 0.02 points of each other, whichever commands place them.
struct PdfPageDrawn {
    QByteArray box;
    QByteArray content;
    QList<PdfText::Glyph> glyphs;
    bool operator==(const PdfPageDrawn &other) const
    {
        return box == other.box && PdfText::Page{content, glyphs}.sameAs(PdfText::Page{other.content, other.glyphs});
    }
};

inline void PrintTo(const PdfPageDrawn &page, std::ostream *out)
{
    *out << page.box.toStdString() << ", " << page.glyphs.size() << " glyphs, commands:\n" << page.content.toStdString();
}

// The objects of a PDF file by number, each its text from after "obj" to its "endobj" (a stream's
// bytes skipped by its length), and their streams inflated.
struct PdfObjects {
    QHash<int, QByteArray> objects;

    // The object the entry key of text refers to; 0 when it refers to none.
    static int refTo(const QByteArray &text, const char *key)
    {
        const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+) 0 R").arg(QLatin1String(key)));
        const auto m = re.match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    QByteArray stream(int number) const
    {
        const QByteArray o = objects.value(number);
        const qsizetype s = o.indexOf("stream");
        if (s < 0)
            return QByteArray();
        qsizetype data = s + 6;
        if (o.mid(data, 2) == "\r\n")
            data += 2;
        else if (o.mid(data, 1) == "\n")
            data += 1;
        const int lengthObject = refTo(o.left(s), "Length");
        static const QRegularExpression direct(QStringLiteral("/Length\\s+(\\d+)"));
        const int length = lengthObject ? objects.value(lengthObject).trimmed().toInt()
                                        : direct.match(QString::fromLatin1(o.left(s))).captured(1).toInt();
        return inflated(o.mid(data, length));
    }
};

inline PdfObjects pdfObjects(const QString &path)
{
    PdfObjects read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return read;
    const QByteArray pdf = file.readAll();
    const QRegularExpression start(QStringLiteral("(?:^|[\\r\\n])(\\d+) 0 obj\\s"));
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = start.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        qsizetype at = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", at);
        if (end < 0)
            break;
        read.objects.insert(m.captured(1).toInt(), pdf.mid(at, end - at));
    }
    return read;
}

// The fonts a PDF file embeds: each font program (inflated) with the name of its face (its
// subset tag left out), in the order of the names.
inline QList<std::pair<QByteArray, QByteArray>> pdfFontsEmbedded(const QString &path)
{
    const PdfObjects read = pdfObjects(path);
    static const QRegularExpression name(QStringLiteral("/FontName\\s*/(?:[A-Z]{6}\\+)?(\\S+)"));
    QList<std::pair<QByteArray, QByteArray>> fonts;
    for (auto it = read.objects.cbegin(); it != read.objects.cend(); ++it) {
        if (!it.value().contains("/Type /FontDescriptor"))
            continue;
        const int program = PdfObjects::refTo(it.value(), "FontFile2");
        if (program)
            fonts.append({name.match(QString::fromLatin1(it.value())).captured(1).toLatin1(), read.stream(program)});
    }
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

// The pages of a PDF file in the order of its page tree; empty when the file cannot be read so.
inline QList<PdfPageDrawn> pdfPagesDrawn(const QString &path)
{
    const PdfObjects read = pdfObjects(path);
    const QHash<int, QByteArray> &objects = read.objects;
    auto refTo = &PdfObjects::refTo;
    auto stream = [&](int number) { return read.stream(number); };
    QList<int> pageObjects;
    std::function<void(int, int)> walk = [&](int node, int depth) {
        const QByteArray o = objects.value(node);
        if (depth > 20 || o.isEmpty())
            return;
        if (!o.contains("/Type /Pages")) {
            pageObjects.append(node);
            return;
        }
        const qsizetype kids = o.indexOf("/Kids");
        const QByteArray list = o.mid(kids, o.indexOf(']', kids) - kids);
        static const QRegularExpression ref(QStringLiteral("(\\d+) 0 R"));
        for (auto it = ref.globalMatch(QString::fromLatin1(list)); it.hasNext();)
            walk(it.next().captured(1).toInt(), depth + 1);
    };
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (it.value().contains("/Type /Catalog"))
            walk(refTo(it.value(), "Pages"), 0);
    }
    QList<PdfPageDrawn> pages;
    for (const int page : std::as_const(pageObjects)) {
        const QByteArray o = objects.value(page);
        PdfPageDrawn drawn;
        const qsizetype box = o.indexOf("/MediaBox");
        drawn.box = o.mid(box, o.indexOf(']', box) - box + 1);
        const QByteArray resources = objects.value(refTo(o, "Resources"));
        static const QRegularExpression font(QStringLiteral("/(F\\d+)\\s+(\\d+) 0 R"));
        static const QRegularExpression face(QStringLiteral("/BaseFont\\s*/(\\S+)"));
        static const QRegularExpression descendant(QStringLiteral("/DescendantFonts\\s*\\[\\s*(\\d+) 0 R"));
        QHash<QByteArray, QByteArray> faces;
        std::map<QByteArray, std::map<int, int>> widths;
        for (auto it = font.globalMatch(QString::fromLatin1(resources)); it.hasNext();) {
            const auto m = it.next();
            const QByteArray name = '/' + m.captured(1).toLatin1();
            const QString type0 = QString::fromLatin1(objects.value(m.captured(2).toInt()));
            faces.insert(name, '/' + face.match(type0).captured(1).toLatin1());
            widths[name] = PdfText::widthTable(objects.value(descendant.match(type0).captured(1).toInt()));
        }
        const PdfText::Page read = PdfText::read(stream(refTo(o, "Contents")), [&](const QByteArray &name) {
            const auto w = widths.find(name);
            return w == widths.end() ? nullptr : &w->second;
        });
        drawn.glyphs = read.glyphs;
        for (PdfText::Glyph &g : drawn.glyphs)
            g.font = faces.value(g.font, "?");
        drawn.content = read.commands;
        for (auto f = faces.cbegin(); f != faces.cend(); ++f)
            drawn.content.replace("BT " + f.key() + ' ', "BT " + f.value() + ' ');
        pages.append(drawn);
    }
    return pages;
}

// The print window's engine on a recording context: every character 10 points wide, so widths
// are character counts times ten. Margins 72, text column 100 wide and 648 high unless a test
// changes them; line spacing 1; the clock stopped.
class PrintTest : public InterchangeTest {
protected:
    void SetUp() override
    {
        InterchangeTest::SetUp();
        PrintGlobals::setLaunchValues();
        for (auto &record : PrintGlobals::gPrintHeadFoot)
            record = pSnippetClass();
        PrintGlobals::gTheLeading = 1;
        GlobalsModule::gAutoReduce = 0;
        GlobalsModule::gPrintPreview = true;
        GlobalsModule::gUseHeader = true;
        GlobalsModule::gUseFooter = true;
        GlobalsModule::gDefaultDateFormats = QStringLiteral("1,2,4,3");
        DateClock::instance().set(Date(2026, 3, 4, 5, 6, 7));
    }

    void TearDown() override
    {
        DateClock::instance().resume();
        Screen::setTestScreens(std::nullopt);
        InterchangeTest::TearDown();
    }

    // The names of the sections the windows engine() makes print, in order.
    QStringList sectionNames;

    // A print window for sectionNames that is made but not opened, with the geometry above.
    std::unique_ptr<PrintDialog> engine(int pageWidth = 100, int pageHeight = 648)
    {
        auto w = std::make_unique<PrintDialog>(sectionNames);
        w->leftMargin = w->topMargin = w->rightMargin = w->bottomMargin = 72;
        w->pageWidth = pageWidth;
        w->pageHeight = pageHeight;
        return w;
    }

    // Prints the runs into the PDF file `pdf` from a 300 by 400 window showing section "First",
    // its threads set by `set`: from the pages laid out, or with `onePass` in the direct road's
    // one pass over the text. Returns the file's path.
    QString printToPdf(const QList<StyleRun> &runs, const QString &pdf, const std::function<void(PrintDialog &)> &set,
                       bool onePass = false)
    {
        setPrintText(runs);
        auto w = engine(300, 400);
        w->defaultSection = QStringLiteral("First");
        set(*w);
        auto job = PageContext::toPdf(PrinterSetup(), pdf, 1, PageContext::kAllPages, 1);
        EXPECT_TRUE(job);
        if (job && onePass)
            w->printDoc(*job, true);
        else if (job)
            w->printFromPages(*job);
        return pdf;
    }

public:
    // The print text as the window's opening leaves it: the runs, then a carriage return.
    static void setPrintText(const QList<StyleRun> &runs)
    {
        QList<StyleRun> ended = runs;
        if (!ended.isEmpty())
            ended.last().Text += QChar(13);
        PrintGlobals::gTheStyledText = styled(ended);
    }

protected:

    // The text of each line of page n, runs joined, carriage returns shown as "|".
    static QStringList pageLines(const PrintDialog &w, int n)
    {
        QStringList lines;
        const pLineClass &page = *w.pages[n];
        for (int i = 1; i <= page.lineCount(); ++i) {
            QString text;
            for (int k = 1; k <= page.lines[i]->runCount(); ++k)
                text += page.lines[i]->s[k];
            lines.append(text.replace(QChar(13), u'|'));
        }
        return lines;
    }

    static pSnippetClass headFoot(const QString &text, int size, int lineWeight)
    {
        pSnippetClass r;
        r.s[0] = text;
        r.fontName[0] = QStringLiteral("Geneva");
        r.fontSize[0] = size;
        r.line = lineWeight > 0;
        r.lineWeight = lineWeight;
        return r;
    }

    RecordingGraphics g{612, 792, 10};
};
