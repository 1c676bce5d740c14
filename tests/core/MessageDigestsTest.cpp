/*
 * Checks the streaming digests and CRC-32 against known answers and against each other. Messages
 * go in through three routes that must agree: whole through a device, in pieces through a digest
 * object, or from a file on disk. A digest object has an order of calls: Transform any number of
 * times, then Complete, then DigestAsHex, with Initialize to begin again. Failures must come back
 * as an empty optional, since a digest of partly read data would look like a real one.
 */
#include "core/MessageDigests.h"
#include "common/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A device that fails after handing out some bytes, as a disk with a bad sector does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 goodBytes) : good_(goodBytes) { open(QIODevice::ReadOnly); }
    // A sequential device offers no size or seeking, so its reader meets the failure only through
    // the read itself.
    bool isSequential() const override { return true; }

protected:
    // Hands out at most what is left of good_, then reports an error with -1 rather than an end of
    // data. With 10 good bytes and reads of 4, the calls return 4, 4, 2 and then -1.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (good_ <= 0)
            return -1;
        const qint64 n = std::min(maxSize, good_);
        std::fill(data, data + n, 'x');
        good_ -= n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 good_;
};

QString HexOf(int algorithm, const QByteArray &message)
{
    // QBuffer wants a pointer to a non-const array, and the copy must outlive the buffer that
    // reads it.
    QByteArray copy = message;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The fallback text can't equal a hex digest, so a failed stream shows up as a mismatch in the
    // caller's comparison.
    return StreamDigest(algorithm, &buffer).value_or("<failed>");
}
}

TEST(MessageDigests, PublishedTestVectors)
{
    const QByteArray million(1000000, 'a');
    const QByteArray alphabet = "abcdefghijklmnopqrstuvwxyz";
    struct Case { int algorithm; QByteArray message; const char *expected; };
    const Case cases[] = {
        {daMD2, "", "8350e5a3e24c153df2275c9f80692773"},
        {daMD2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {daMD2, alphabet, "4e8ddff3650292ab5a4108c3aa47940b"},
        {daMD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {daMD4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {daMD4, alphabet, "d79e1c308aa5bbcdeea8ed63df412da9"},
        {daMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {daMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {daMD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {daSHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {daSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {daSHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",   // 56 bytes: two padding blocks
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {daSHA1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {daRIPEMD160, "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {daRIPEMD160, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {daRIPEMD160, million, "52783243c1697bdbe16d37f97f68f08325dc1528"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HexOf(c.algorithm, c.message), QString(c.expected))
            << "algorithm " << c.algorithm << ", " << c.message.size() << " bytes";

    EXPECT_FALSE(StreamDigest(5, nullptr).has_value());
    QByteArray data = "abc";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(StreamDigest(-1, &buffer).has_value());
    EXPECT_FALSE(StreamDigest(5, &buffer).has_value());
    // From position 2 only "c" is left to read, yet the digest of all of "abc" is expected.
    buffer.seek(2);
    EXPECT_EQ(StreamSHA1(&buffer), QString("a9993e364706816aba3e25717850c26c9cd0d89d")) << "read from the beginning";
}

TEST(MessageDigests, CompleteIsFinal)
{
    TSHA1 sha;
    EXPECT_EQ(sha.AlgorithmName(), "SHA-1");
    EXPECT_EQ(sha.BlockSize(), 64);
    EXPECT_EQ(sha.DigestSize(), 20);
    EXPECT_EQ(sha.DigestAsHex(), QString()) << "no digest before Complete";
    ASSERT_TRUE(sha.Transform("ab", 2));
    ASSERT_TRUE(sha.Transform("c", 1));
    sha.Complete();
    EXPECT_EQ(sha.DigestAsHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Once complete, the object refuses more data and its digest stays as it was.
    EXPECT_FALSE(sha.Transform("x", 1));
    EXPECT_EQ(sha.DigestAsHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Initialize must drop all of "abc": completing at once gives the digest of the empty message.
    sha.Initialize();
    sha.Complete();
    EXPECT_EQ(sha.DigestAsHex(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // Padding boundaries: fed in uneven pieces, the digest of 55..65 bytes equals the one-piece digest.
    for (int length : {55, 56, 63, 64, 65, 129}) {
        // MD5 pads with at least one marker byte and eight length bytes in 64-byte blocks: 55 + 1
        // + 8 fills one block exactly, while 56 needs a second.
        const QByteArray message(length, 'q');
        TMD5 pieces;
        // 7 does not divide 64, so for 65 bytes the last piece starts at 63, holds 2 bytes and
        // crosses the block edge.
        for (int i = 0; i < length; i += 7)
            pieces.Transform(message.constData() + i, std::min(7, length - i));
        pieces.Complete();
        EXPECT_EQ(pieces.DigestAsHex(), HexOf(daMD5, message)) << length;
    }
}

TEST(MessageDigests, FilesAndCrc32)
{
    QTemporaryDir tmp;
    const QString empty = tmp.path() + "/empty.bin", text = tmp.path() + "/text.bin", big = tmp.path() + "/big.bin";
    // The temporary QFile creates the file and closes it at the end of this statement.
    QFile(empty).open(QIODevice::WriteOnly);
    {
        // Both files are flushed and closed when this block ends, before the checks below read
        // them.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("The quick brown fox jumps over the lazy dog");
        QFile g(big);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(200000, '\x5a'));   // several read blocks
    }
    EXPECT_EQ(FileCRC32(empty), QString("00000000"));
    EXPECT_EQ(FileCRC32(text), QString("414fa339"));
    EXPECT_EQ(FileMD5(empty), QString("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(FileSHA1(text), QString("2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"));
    EXPECT_EQ(FileCrc32Value(big), Crc32Of(QByteArray(200000, '\x5a')));
    EXPECT_EQ(Crc32Text(0x1234), "00001234");
    EXPECT_EQ(Crc32Of("123456789"), 0xCBF43926u);

    // UpdateCrc32 carries the raw register between calls: the caller starts it at all ones and
    // inverts it at the end.
    quint32 running = 0xFFFFFFFFu;
    UpdateCrc32("1234", 4, running);
    UpdateCrc32("56789", 5, running);
    EXPECT_EQ(~running, 0xCBF43926u);

    QString error;
    EXPECT_FALSE(FileCRC32(tmp.path() + "/missing.bin", &error).has_value()) << "never 00000000 for a missing file";
    EXPECT_TRUE(error.startsWith("Cannot open file")) << error.toStdString();
    EXPECT_FALSE(FileDigest(daSHA1, tmp.path() + "/missing.bin").has_value());
    // The file exists here, so it is the algorithm number that is refused.
    EXPECT_FALSE(FileDigest(7, text).has_value());
}

TEST(MessageDigests, ReadErrorIsNoDigest)
{
    // The error comes only after 100000 bytes were readable, so data already hashed must be given
    // up.
    FailingDevice device(100000);
    EXPECT_FALSE(StreamDigest(daSHA1, &device).has_value());
    // A real read error from the system: reading this process's memory at address 0 fails.
    if (QFile::exists("/proc/self/mem")) {
        QString error;
        EXPECT_FALSE(FileCRC32("/proc/self/mem", &error).has_value());
        EXPECT_FALSE(FileSHA1("/proc/self/mem").has_value());
    }
}
