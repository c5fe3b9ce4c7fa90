// Every RTF file of the corpus other projects wrote to test their own readers, opened as the user
// opens it (File > Open, the file chosen in the dialog), its section's words against LibreOffice's
// text of the same file (of a fragment without the header, which LibreOffice would take for plain
// text, read inside a header). The references are made once into the build folder by
// tools/rtf_corpus_text.sh, which the test runs itself; the corpus stays where it is, beside the
// project, and is never copied. A clone without the corpus beside it skips these tests, saying
// so, except in CI (CI=true), where the corpus must be there. ORVELLA_RTF_CORPUS names another
// folder to read.
#include "CorpusSupport.h"

#include "src/shared/PreferenceValues.h"
#include "../appshell/AppShellTestSupport.h"

#include "platform/ui/menus/Menus.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace GlobalsModule;

namespace {

const QString kProjectRoot = corpus::kProjectRoot;

QString corpusFolder() { return corpus::folder(); }

bool corpusPresent() { return corpus::present(); }

QString referenceFolder() { return corpus::referenceFolder(QStringLiteral("rtf-corpus-text")); }

// Whether a file is RTF by its first bytes, as a reader takes it: after a UTF-8 byte-order mark
// and blanks, "{", blanks, then a control word (a backslash and a letter).
bool looksLikeRtf(QByteArray head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    static const QRegularExpression rtf(QStringLiteral("^[ \\t\\r\\n]*\\{[ \\t\\r\\n]*\\\\[A-Za-z]"));
    return rtf.match(QString::fromLatin1(head)).hasMatch();
}


// Ends the whole run, naming the file, when one open takes longer than its limit: a hang must not
// hide behind the test's overall timeout.
class Watchdog {
public:
    Watchdog(const QString &what, std::chrono::seconds limit)
        : what_(what.toStdString()), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!woken_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "\n%s did not open within %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

// The words of a text, each with its count. Letter case does not count: capitals and small
// capitals show in the section as capital letters.
QHash<QString, int> wordCounts(const QString &text)
{
    QHash<QString, int> counts;
    qsizetype from = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text[i].isSpace() || text[i] == QChar(0xFEFF);
        if (blank && from >= 0) {
            ++counts[text.mid(from, i - from).toCaseFolded()];
            from = -1;
        } else if (!blank && from < 0) {
            from = i;
        }
    }
    return counts;
}

struct Comparison {
    int referenceWords = 0;
    int lost = 0;
    QStringList lostWords; // a few, for the report
};

Comparison compareWords(const QString &reference, const QString &ours)
{
    Comparison c;
    const QHash<QString, int> want = wordCounts(reference);
    const QHash<QString, int> have = wordCounts(ours);
    for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
        c.referenceWords += it.value();
        const int missing = it.value() - have.value(it.key());
        if (missing > 0) {
            c.lost += missing;
            if (c.lostWords.size() < 6)
                c.lostWords << it.key();
        }
    }
    return c;
}

// The control characters a section must never hold: all of C0 but TAB and the line ends.
int controlCharacterAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return int(i);
    }
    return -1;
}

class RtfCorpusTest : public AppShellTest {
protected:
    static void SetUpTestSuite()
    {
        if (!corpusPresent())
            return;
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start(QStringLiteral("sh"), {kProjectRoot + QStringLiteral("/tools/rtf_corpus_text.sh"),
                                            corpusFolder(), referenceFolder()});
        const bool finished = script.waitForFinished(900000);
        scriptRan = finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    void SetUp() override
    {
        SKIP_WITHOUT_CORPUS();
        keepSupportFolder = true;
        AppShellTest::SetUp();
        launch();
        closeEveryWindowUnsaved();
        gTemplate.clear();
    }

    static inline bool scriptRan = false;
};

} // namespace

TEST_F(RtfCorpusTest, EveryFileOpensWithLibreOfficesWordsAndNoControlCharacter)
{
    ASSERT_TRUE(scriptRan) << "tools/rtf_corpus_text.sh did not make the reference texts";
    QStringList files;
    for (QDirIterator it(corpusFolder(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    ASSERT_GE(files.size(), 150) << "the corpus at " << corpusFolder().toStdString();

    int compared = 0;
    QStringList over;
    for (const QString &file : files) {
        const QString relative = QDir(corpusFolder()).relativeFilePath(file);
        SCOPED_TRACE(relative.toStdString());
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray head = in.read(256);
        const bool isRtf = looksLikeRtf(head);
        in.close();

        closeEveryWindowUnsaved();
        {
            Watchdog watchdog(relative, std::chrono::seconds(60));
            TestResponder responder;
            responder.choosePath(file);
            if (!isRtf)
                responder.press(QStringLiteral("OK"));
            Menus::choose("FileOpen");
            if (!isRtf) {
                // Refused, by name, and nothing opened.
                EXPECT_TRUE(documents().isEmpty());
                const QStringList messages = responder.messages();
                EXPECT_TRUE(messages.value(1).contains(QFileInfo(file).fileName())) << messages.join(u'|').toStdString();
                continue;
            }
            EXPECT_EQ(responder.shown().size(), 1) << "refused: " << responder.messages().join(u'|').toStdString();
        }
        if (documents().size() != 1 || documents().first()->theText.size() != 2) {
            ADD_FAILURE() << "no document of one section";
            continue;
        }
        const docWindow *doc = documents().first();
        const QString ours = doc->theText[1].text;
        const int control = controlCharacterAt(ours);
        EXPECT_LT(control, 0) << "U+" << QString::number(control >= 0 ? ours[control].unicode() : 0, 16).toStdString()
                              << " at " << control;

        const QString base = referenceFolder() + u'/' + relative.chopped(4);
        if (QFile::exists(base + QStringLiteral(".unreadable")))
            continue; // LibreOffice cannot load it either: nothing to compare with
        QFile referenceFile(base + QStringLiteral(".txt"));
        ASSERT_TRUE(referenceFile.open(QIODevice::ReadOnly)) << referenceFile.fileName().toStdString();
        const QString reference = QString::fromUtf8(referenceFile.readAll());
        const Comparison c = compareWords(reference, ours);
        ++compared;
        if (c.lost > std::max(2, c.referenceWords / 100))
            over << QStringLiteral("%1: %2 of %3 words lost (%4)")
                        .arg(relative)
                        .arg(c.lost)
                        .arg(c.referenceWords)
                        .arg(c.lostWords.join(u' '));
    }
    std::printf("[ figures ] %d files compared with LibreOffice's text, %lld lose more than 1%% of its words\n",
                compared, static_cast<long long>(over.size()));
    for (const QString &line : std::as_const(over))
        std::printf("  %s\n", line.toUtf8().constData());
    EXPECT_GE(compared, 150);
    EXPECT_LE(over.size() * 100, compared) << "more than 1% of the files lose words";
}
