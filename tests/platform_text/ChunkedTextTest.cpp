#include "platform/text/ChunkedText.h"

#include <QList>
#include <QString>

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

// The bytes the process has taken from the allocator and not given back.
size_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QString lettersOf(std::mt19937 &random, qsizetype n)
{
    QString text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = QChar(char16_t(u'a' + random() % 26));
    return text;
}

// Random edits, each checked against the same edits on a plain string, while the strings the
// text was made from are changed and let go by their callers.
void expectFollowsEdits(ChunkedText &text, QString model, std::mt19937 &random, int edits)
{
    ASSERT_EQ(text.size(), model.size());
    ASSERT_EQ(text.String(), model);
    for (int e = 0; e < edits; ++e) {
        const int at = int(random() % (model.size() + 1));
        const int removed = std::min(int(random() % 9000), int(model.size()) - at);
        const QString added = lettersOf(random, qsizetype(random() % 40));
        text.replace(at, removed, added);
        model.replace(at, removed, added);
        ASSERT_EQ(text.size(), model.size()) << e;
        const int from = int(random() % (model.size() + 1));
        const int length = int(random() % 20000);
        ASSERT_EQ(text.mid(from, length), model.mid(from, length)) << e;
        if (e % 10 == 0) {
            ASSERT_EQ(text.String(), model) << e;
        }
    }
    EXPECT_EQ(text.String(), model);
}

} // namespace

// A long text put in is not copied again: its pieces refer to its characters, which the caller
// keeps sharing. Changing or dropping the caller's string leaves the text as it was put in, and
// edits through every piece read back as the same edits on a plain string.
TEST(ChunkedText, ALongTextPutInIsNotCopiedAndKeepsItsCharactersThroughEdits)
{
    std::mt19937 random(89);
    const qsizetype length = 8000000; // 16 MB
    QString given = lettersOf(random, length);
    const QString model = given;
    ChunkedText text;
    const size_t before = allocatedBytes();
    text.assign(given);
    EXPECT_LT(allocatedBytes() - before, size_t(length) / 4) << "the characters were copied";
    // The caller changes its string (it detaches) and lets it go.
    given[0] = QChar('#');
    given.clear();
    EXPECT_EQ(text.mid(0, 5), model.left(5));
    expectFollowsEdits(text, model, random, 400);
}

// The same for a text put in as parts: the long ones referred to, the short ones between them
// copied together; a snapshot keeps the characters after the text it was taken from goes.
TEST(ChunkedText, PartsPutInAreReferredToAndSnapshotsKeepThem)
{
    std::mt19937 random(2026);
    QList<QString> parts;
    QString model;
    for (const qsizetype n : {3, 5000, 2000000, 17, 4096, 1, 3000000, 8191, 40}) {
        parts.append(lettersOf(random, n));
        model += parts.back();
    }
    const size_t before = allocatedBytes();
    ChunkedText text;
    text.assign(parts);
    EXPECT_LT(allocatedBytes() - before, size_t(model.size()) / 4) << "the long parts were copied";
    ChunkedText snapshot = text.Pieces();
    for (QString &part : parts)
        part.fill(QChar('#'));
    parts.clear();
    expectFollowsEdits(text, model, random, 300);
    text = ChunkedText();
    EXPECT_EQ(snapshot.String(), model);
}

// A string whose characters it does not own (raw data) is copied: the buffer it refers to can be
// overwritten or freed once assign returns.
TEST(ChunkedText, RawDataIsCopiedWhenPutIn)
{
    std::mt19937 random(7);
    const QString model = lettersOf(random, 100000);
    std::vector<QChar> buffer(model.begin(), model.end());
    ChunkedText text;
    text.assign(QString::fromRawData(buffer.data(), qsizetype(buffer.size())));
    ChunkedText fromParts;
    fromParts.assign(QList<QString> {QString::fromRawData(buffer.data(), qsizetype(buffer.size()))});
    std::fill(buffer.begin(), buffer.end(), QChar('#'));
    buffer.clear();
    buffer.shrink_to_fit();
    EXPECT_EQ(text.String(), model);
    EXPECT_EQ(fromParts.String(), model);
}
