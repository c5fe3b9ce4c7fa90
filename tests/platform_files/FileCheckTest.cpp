#include "platform/files/FileCheck.h"

#include "tests/support/FifoRelease.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class FileCheckTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    QString path(const QString &name) const { return tmp.path() + QLatin1Char('/') + name; }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

// Whatever stands at the name, the whole read never waits and never reads past its limit: only a
// regular file within the limit gives its bytes, anything else the sentence that names it.
TEST_F(FileCheckTest, OnlyARegularFileWithinTheLimitIsReadWhole)
{
    put("plain.txt", "four");
    put("limit.txt", QByteArray(16, 'x'));
    put("over.txt", QByteArray(17, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    ASSERT_TRUE(QFile::link("/dev/null", path("null.txt")));
    ASSERT_TRUE(QFile::link(path("plain.txt"), path("link.txt")));
    ASSERT_TRUE(QFile::link(path("gone.txt"), path("dangling.txt")));
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    using FileCheck::Outcome;
    const QString notAFile = "\u201c%1\u201d cannot be opened: it is not a file (a pipe, a device or a socket).";
    const struct {
        const char *name;
        Outcome outcome;
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {"plain.txt", Outcome::Read, "four", ""},
        {"link.txt", Outcome::Read, "four", ""},
        {"limit.txt", Outcome::Read, QByteArray(16, 'x'), ""},
        {"over.txt", Outcome::TooLarge, "", "\u201cover.txt\u201d is too large to read (17 bytes; at most 16 bytes)."},
        {"missing.txt", Outcome::Missing, "", "\u201cmissing.txt\u201d does not exist."},
        {"dangling.txt", Outcome::Missing, "", "\u201cdangling.txt\u201d does not exist."},
        {"pipe.txt", Outcome::NotAFile, "", notAFile.arg("pipe.txt")},
        {"zero.txt", Outcome::NotAFile, "", notAFile.arg("zero.txt")},
        {"null.txt", Outcome::NotAFile, "", notAFile.arg("null.txt")},
        {"folder", Outcome::NotAFile, "", notAFile.arg("folder")},
        {"socket", Outcome::NotAFile, "", notAFile.arg("socket")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Had the open waited on the FIFO, a writer comes after a while and the outcome is wrong.
        const FifoRelease release(path("pipe.txt"), 2000);
        const FileCheck::WholeFile whole = FileCheck::readWhole(path(c.name), 16);
        EXPECT_EQ(whole.outcome, c.outcome);
        EXPECT_EQ(whole.bytes, c.bytes);
        EXPECT_EQ(whole.refusal, c.refusal);
    }
    ::close(sock);
}

// The bound is the count of bytes read, not the size a file claims: a device claims none.
TEST_F(FileCheckTest, TheReadStopsAtTheLimitOfBytesRead)
{
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    for (const qint64 limit : {qint64(0), qint64(1), qint64(3 << 20)}) {
        QByteArray bytes("before");
        bool tooLarge = false;
        EXPECT_FALSE(FileCheck::readAtMost(zero, limit, &bytes, &tooLarge)) << limit;
        EXPECT_TRUE(tooLarge);
        EXPECT_TRUE(bytes.isEmpty());
    }
    // A regular file reads to its end within the limit.
    put("plain.txt", "four");
    QFile plain(path("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QByteArray bytes;
    EXPECT_TRUE(FileCheck::readAtMost(plain, 4, &bytes));
    EXPECT_EQ(bytes, "four");
}

} // namespace
