#pragma once

#include "../interchange/InterchangeTestSupport.h"

#include "src/document/records/PrintGlobals.h"
#include "src/printing/PrintDialog.h"

#include "platform/core/Date.h"
#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StaticText.h"

#include <QFile>

#include <memory>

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

// The drawing commands of each page of a PDF file the framework wrote, in the file's order: its
// streams that draw text, inflated.
inline QList<QByteArray> pdfPageContents(const QString &path)
{
    QList<QByteArray> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QByteArray pdf = file.readAll();
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < start)
            break;
        const QByteArray content = inflated(pdf.mid(start, end - start));
        if (content.contains(" Tj"))
            pages.append(content);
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
        GlobalsModule::gSectionRange.clear();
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

    // A print window that is made but not opened, with the geometry above.
    std::unique_ptr<PrintDialog> engine(int pageWidth = 100, int pageHeight = 648)
    {
        auto w = std::make_unique<PrintDialog>();
        w->leftMargin = w->topMargin = w->rightMargin = w->bottomMargin = 72;
        w->pageWidth = pageWidth;
        w->pageHeight = pageHeight;
        return w;
    }

    // The print text as the window's opening leaves it: the runs, then a carriage return.
    static void setPrintText(const QList<StyleRun> &runs)
    {
        PrintGlobals::gTheStyledText = styled(runs);
        PrintGlobals::gTheText = PrintGlobals::gTheStyledText->Text() + QChar(13);
    }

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
