// The style each run is in, kept in the document file beside its look.

#include "StorageTestSupport.h"

#include <QRegularExpression>

namespace {

StyleRun inStyle(StyleRun run, const QString &style)
{
    run.Style = style;
    return run;
}

// The stylerun elements of a written document, as they stand in the file.
QStringList runElements(const QByteArray &file)
{
    QStringList elements;
    const QRegularExpression element(QStringLiteral("<stylerun[^>]*>"));
    for (const QRegularExpressionMatch &m : element.globalMatch(QString::fromUtf8(file)))
        elements << m.captured(0);
    return elements;
}

} // namespace

// A run in a style carries its name as an attribute, a run in none has no such attribute; opened
// again, each run is in the style it was in, in every section.
TEST_F(StorageTest, EachRunKeepsItsStyleThroughSaveAndOpen)
{
    const StyledText first = styled({run(QStringLiteral("The "), QStringLiteral("Times")),
                                     inStyle(run(QStringLiteral("Aurora"), QStringLiteral("Times"), 12, false, true),
                                             QStringLiteral("Ship Name")),
                                     run(QStringLiteral(" and "), QStringLiteral("Times")),
                                     run(QStringLiteral("Aurora"), QStringLiteral("Times"), 12, false, true)});
    const StyledText second = styled({inStyle(run(QStringLiteral("Chapter <one> & \"two\""), QStringLiteral("Geneva"), 18, true),
                                              QStringLiteral("Heading & <Title>"))});
    docWindow *w = documentWith({first, second});
    ASSERT_EQ(save(w, path(QStringLiteral("ties.ovx"))), QString());

    const QStringList elements = runElements(contentsOf(path(QStringLiteral("ties.ovx"))));
    ASSERT_EQ(elements.size(), 5);
    EXPECT_TRUE(elements[1].contains(QStringLiteral("style=\"Ship Name\""))) << elements[1].toStdString();
    for (int i : {0, 2, 3})
        EXPECT_FALSE(elements[i].contains(QStringLiteral("style="))) << elements[i].toStdString();

    docWindow *back = open(path(QStringLiteral("ties.ovx")));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->theText.size(), 3);
    EXPECT_EQ(*back->theText[1].sText, first);
    EXPECT_EQ(*back->theText[2].sText, second);
    EXPECT_EQ(back->theText[2].sText->StyleRun(0).Style, QStringLiteral("Heading & <Title>"));
}

// Documents written before runs knew their styles open as they did: every run in no style.
TEST_F(StorageTest, AnOlderDocumentOpensWithItsTextInNoStyle)
{
    for (const char *name : {"every-field-1.3.ovx", "runs-1.2.ovx", "runs-1.0.ovx"}) {
        SCOPED_TRACE(name);
        docWindow *w = open(fixturePath(QString::fromLatin1(name)));
        ASSERT_TRUE(w);
        int runs = 0;
        for (int s = 1; s < w->theText.size(); ++s) {
            ASSERT_TRUE(w->theText[s].sText);
            EXPECT_EQ(w->theText[s].sText->Text(), w->theText[s].text);
            for (int k = 0; k < w->theText[s].sText->StyleRunCount(); ++k, ++runs)
                EXPECT_EQ(w->theText[s].sText->StyleRun(k).Style, QString()) << s << " " << k;
        }
        EXPECT_GT(runs, 0);
    }
}

// The file the reader of before is given (tests/storage_before) stands as the writer writes it
// now: opened and saved again, its runs come out the same, each in its style.
TEST_F(StorageTest, TheFileForTheReaderOfBeforeIsWhatIsWrittenNow)
{
    docWindow *w = open(fixturePath(QStringLiteral("style-ties-1.3.ovx")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->theText.size(), 3);
    EXPECT_EQ(w->theText[1].sText->StyleRun(1).Style, QStringLiteral("Ship Name"));
    EXPECT_EQ(w->theText[2].sText->StyleRun(0).Style, QStringLiteral("Heading & <Title>"));
    ASSERT_EQ(save(w, path(QStringLiteral("again.ovx"))), QString());
    EXPECT_EQ(runElements(contentsOf(path(QStringLiteral("again.ovx")))).join(u'\n').toStdString(),
              runElements(contentsOf(fixturePath(QStringLiteral("style-ties-1.3.ovx")))).join(u'\n').toStdString());
}
