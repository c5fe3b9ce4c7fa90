// Documents saved and opened again: fonts the classic numbers cannot tell apart, a section of
// 40,000 runs and random sections, read back by a fresh process so nothing lives on in memory.

#include "tests/storage/StorageTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <random>

namespace {

const char *kCheckVariable = "ORVELLA_STORAGE_CHECK";

const QStringList kFonts{QStringLiteral("DejaVu Serif"), QStringLiteral("Palatino Linotype"),
                         QStringLiteral("Geneva"),       QStringLiteral("Monaco"),
                         QString(),                      // the field's default font
                         QStringLiteral("Family 149"),   // these two share one classic number
                         QStringLiteral("Family 466"),   QStringLiteral("Times"),
                         QStringLiteral("Noto Sans \u65e5\u672c")};

// Fonts outside the classic eight, two whose classic numbers collide, and 40,000 runs that go
// through every font, size, style and colour in turn. The same on every call and in every process.
QList<StyledText> fontSections()
{
    QList<StyledText> sections;
    sections.append(styled({run(QStringLiteral("Serif "), QStringLiteral("DejaVu Serif"), 13, true),
                            run(QStringLiteral("Palatino "), QStringLiteral("Palatino Linotype"), 15, false, true),
                            run(QStringLiteral("one "), QStringLiteral("Family 149"), 10, false, false, true),
                            run(QStringLiteral("other"), QStringLiteral("Family 466"), 11, false, false, false,
                                Color(1, 2, 3))}));
    StyledText many;
    for (int i = 0; i < 40000; ++i) {
        many.AppendStyleRun(run(QString::number(i) + (i % 7 == 0 ? QStringLiteral("\r") : QStringLiteral(" ")),
                                kFonts[i % kFonts.size()], 6 + i % 61, i % 2, (i / 2) % 2, (i / 4) % 2,
                                Color(i % 256, (i * 7) % 256, (i * 13) % 256)));
    }
    sections.append(many);
    return sections;
}

QString randomText(std::mt19937 &random, int maxLength)
{
    static const QString pool = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 \r\r\t.,;:!?\"'&<>"
        "\u00e9\u00df\u00fc\u00f1\u00e6\u2013\u2014\u201c\u201d\u65e5\u672c\u8a9e\u0416\u03a9");
    const int length = int(random() % unsigned(maxLength + 1));
    QString text;
    for (int i = 0; i < length; ++i) {
        if (random() % 50 == 0)
            text += QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the BMP: a surrogate pair
        else
            text += pool[int(random() % unsigned(pool.size()))];
    }
    return text;
}

// 100 sections with non-ASCII names and texts, empty runs, CR line ends and runs of blanks only.
QList<TextClass> randomSections()
{
    std::mt19937 random(20261226);
    QList<TextClass> sections;
    for (int i = 0; i < 100; ++i) {
        TextClass section;
        section.name = randomText(random, 12) + QStringLiteral(" \u00a7") + QString::number(i);
        StyledText st;
        const int runs = int(random() % 6);
        for (int k = 0; k < runs; ++k) {
            QString text;
            switch (random() % 5) {
            case 0: text = QString(); break;
            case 1: text = QString(int(1 + random() % 5), QLatin1Char(' ')); break;
            default: text = randomText(random, 40); break;
            }
            st.AppendStyleRun(run(text, kFonts[int(random() % unsigned(kFonts.size()))], int(random() % 73),
                                  random() % 2, random() % 2, random() % 2,
                                  Color(int(random() % 256), int(random() % 256), int(random() % 256))));
        }
        section.text = st.Text();
        section.sText = st;
        section.selStart = section.text.isEmpty() ? 0 : int(random() % unsigned(section.text.size()));
        section.selLength = int(random() % unsigned(section.text.size() - section.selStart + 1));
        section.scrollPosition = int(random() % unsigned(section.text.size() + 1));
        section.bgColor = Color(int(random() % 256), int(random() % 256), int(random() % 256));
        if (i % 3 == 0) {
            infoClass info;
            info.characterQuantity = int(section.text.size()) + 1;
            info.wordQuantity = int(random() % 1000);
            info.paragraphQuantity = int(random() % 100);
            info.sentenceQuantity = int(random() % 100);
            info.pageQuantity = int(random() % 10);
            section.info = info;
        }
        sections.append(section);
    }
    return sections;
}

// A run with no text leaves nothing in the file to carry its style, so it comes back only as the
// last run of its section; every other run, and every other field, comes back as it was.
TextClass asReadBack(TextClass section)
{
    StyledText kept;
    const int count = section.sText->StyleRunCount();
    for (int k = 0; k < count; ++k) {
        const StyleRun &r = section.sText->StyleRun(k);
        if (!r.Text.isEmpty() || k == count - 1)
            kept.AppendStyleRun(r);
    }
    section.sText = kept;
    return section;
}

QList<TextClass> expectedSections(const QString &kind)
{
    QList<TextClass> expected;
    if (kind == QLatin1String("fonts")) {
        int n = 0;
        for (const StyledText &st : fontSections()) {
            TextClass section;
            section.name = QStringLiteral("Section %1").arg(++n);
            section.text = st.Text();
            section.sText = st;
            expected.append(section);
        }
    } else {
        for (const TextClass &section : randomSections())
            expected.append(asReadBack(section));
    }
    return expected;
}

// Saves the document, then has a new run of this test program open the file and compare it
// with what it builds itself for kind.
void expectAFreshProcessReadsBack(docWindow *w, const QString &file, const QString &kind)
{
    ASSERT_EQ(fileModule::saveTheDocumentXML(w, GetFolderItem(file), QString()), QString());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCheckVariable), kind + QLatin1Char(':') + file);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FreshProcess.DISABLED_OpensTheFileItIsGiven")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.right(4000).toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(4000).toStdString();
}

} // namespace

TEST_F(StorageTest, FontsOutsideTheClassicTableAndFortyThousandRunsComeBackInAFreshProcess)
{
    docWindow *w = documentWith(fontSections());
    expectAFreshProcessReadsBack(w, path(QStringLiteral("Fonts.ovx")), QStringLiteral("fonts"));
}

TEST_F(StorageTest, AHundredRandomSectionsComeBackInAFreshProcess)
{
    docWindow *w = freshWindow();
    for (const TextClass &section : randomSections()) {
        w->theText.append(section);
        w->topicsList->AddRow(section.name);
    }
    w->theStylesheet.append(newNormalStyle());
    expectAFreshProcessReadsBack(w, path(QStringLiteral("Random.ovx")), QStringLiteral("random"));
}

// Run only by the tests above, in a process of its own.
class FreshProcess : public StorageTest {};

TEST_F(FreshProcess, DISABLED_OpensTheFileItIsGiven)
{
    const QString check = qEnvironmentVariable(kCheckVariable);
    const qsizetype colon = check.indexOf(QLatin1Char(':'));
    ASSERT_GT(colon, 0) << "run by the round-trip tests only";
    docWindow *w = freshWindow();
    ASSERT_EQ(fileModule::loadTheDocumentXML(w, GetFolderItem(check.mid(colon + 1)), false), QString());
    const QList<TextClass> expected = expectedSections(check.left(colon));
    ASSERT_EQ(w->theText.size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const TextClass &got = w->theText[i + 1];
        const TextClass &want = expected[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.text, want.text);
        ASSERT_TRUE(got.sText);
        ASSERT_EQ(got.sText->StyleRunCount(), want.sText->StyleRunCount());
        for (int k = 0; k < want.sText->StyleRunCount(); ++k) {
            const StyleRun &a = got.sText->StyleRun(k);
            const StyleRun &b = want.sText->StyleRun(k);
            ASSERT_TRUE(a == b) << "run " << k << ": " << a.Font.toStdString() << " " << a.Size << " / "
                                << b.Font.toStdString() << " " << b.Size;
        }
        EXPECT_EQ(got, want);
    }
}
