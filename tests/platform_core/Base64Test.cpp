/*
 * Checks Base64 in both directions, with and without line wrapping. All 256 byte values go through
 * the encoder and back, first wrapped as encoded and then with foreign characters mixed in.
 */
#include "platform/core/Base64.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesOnOneLineOrWrapped)
{
    EXPECT_EQ(EncodeBase64(QByteArray("Man")), "TWFu");
    EXPECT_EQ(EncodeBase64(QByteArray("Ma")), "TWE=");
    EXPECT_EQ(EncodeBase64(QByteArray()), "");
    // Text is encoded as its UTF-8 bytes: U+00E9 becomes C3 A9, hence one padding sign.
    EXPECT_EQ(EncodeBase64(QString(u"\u00E9"_qs)), "w6k=");

    // 200 bytes make 67 groups of three, the last one padded, so 67 * 4 = 268 characters.
    const QByteArray data(200, 'x');
    const QString one = EncodeBase64(data, 0);
    EXPECT_FALSE(one.contains(u'\n'));
    const QString wrapped = EncodeBase64(data, 76);
    const QStringList lines = wrapped.split(u'\n');
    ASSERT_EQ(lines.size(), 4); // 268 characters
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[2].size(), 76);
    EXPECT_EQ(lines[3].size(), 268 - 3 * 76);
    EXPECT_EQ(lines.join(QString()), one);
    // A line that is exactly full gets no break after it.
    EXPECT_EQ(EncodeBase64(QByteArray("Man"), 4), "TWFu");
}

TEST(Base64, DecodeSkipsLineEndsBlanksAndStrangers)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString wrapped = EncodeBase64(all, 76);
    EXPECT_EQ(DecodeBase64(wrapped), all);
    QString messy = wrapped;
    messy.replace(u'\n', QStringLiteral("\r\n \t*"));
    EXPECT_EQ(DecodeBase64(messy), all);
    EXPECT_EQ(DecodeBase64(QStringLiteral(" TW\rFu\n")), "Man");
    EXPECT_EQ(DecodeBase64(QByteArray("TWE=")), "Ma");
    // Padding ends the data, so the valid letters behind it are not decoded.
    EXPECT_EQ(DecodeBase64(QStringLiteral("TWE=junk")), "Ma");
    EXPECT_EQ(DecodeBase64(QStringLiteral("")), "");
    EXPECT_EQ(DecodeBase64(QStringLiteral("T")), ""); // a lone character spells no byte
    EXPECT_EQ(DecodeBase64(QString(u"T\u00E9WFu"_qs)), "Man");
}

} // namespace
