#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

struct nettle_hash;

// The published message digests (MD2, MD4, MD5, SHA-1, RIPEMD-160) over a byte stream, and the
// CRC-32 of zlib. Digests are written as lowercase hexadecimal text, a CRC-32 always as eight
// digits. Files and streams are read in blocks, never whole. A failure (missing file, read
// error, bad algorithm number) is std::nullopt, never a digest-looking text.

class TMessageDigest {
public:
    virtual ~TMessageDigest();
    TMessageDigest(const TMessageDigest &) = delete;
    TMessageDigest &operator=(const TMessageDigest &) = delete;

    int BlockSize() const;
    int DigestSize() const;
    QString AlgorithmName() const;   // "MD2", "MD4", "MD5", "SHA-1", "RIPEMD-160"

    void Initialize();   // starts a new message
    // Feeds bytes; false (and nothing fed) once the digest is complete.
    bool Transform(const void *data, qsizetype length);
    // Feeds the stream from its current position to its end; false on a read error or when the
    // digest is already complete.
    bool TransformStream(QIODevice &stream);
    void Complete();
    bool IsComplete() const { return complete_; }
    QByteArray Digest() const;   // empty before Complete
    QString DigestAsHex() const;   // empty before Complete

protected:
    explicit TMessageDigest(const nettle_hash &algorithm, const char *name);

private:
    const nettle_hash &algorithm_;
    const char *name_;
    std::unique_ptr<unsigned char[]> context_;
    QByteArray digest_;
    bool complete_ = false;
};

class TMD2 : public TMessageDigest { public: TMD2(); };
class TMD4 : public TMessageDigest { public: TMD4(); };
class TMD5 : public TMessageDigest { public: TMD5(); };
class TSHA1 : public TMessageDigest { public: TSHA1(); };
class TRIPEMD160 : public TMessageDigest { public: TRIPEMD160(); };

// Algorithm numbers of the file and stream functions.
enum DigestAlgorithm { daMD2 = 0, daMD4 = 1, daMD5 = 2, daSHA1 = 3, daRIPEMD160 = 4 };

// nullptr for a number outside 0..4.
std::unique_ptr<TMessageDigest> CreateMessageDigest(int algorithm);

// The digest of the stream's whole content (read from its beginning when it can seek).
std::optional<QString> StreamDigest(int algorithm, QIODevice *stream);
std::optional<QString> FileDigest(int algorithm, const QString &path, QString *errorText = nullptr);
std::optional<QString> StreamSHA1(QIODevice *stream);
std::optional<QString> FileSHA1(const QString &path, QString *errorText = nullptr);
std::optional<QString> FileMD5(const QString &path, QString *errorText = nullptr);

// CRC-32 (IEEE 802.3, as zlib computes it).
// Runs the CRC register over the bytes: value starts at 0xFFFFFFFF and is complemented at the end.
void UpdateCrc32(const void *data, qsizetype count, quint32 &value);
quint32 Crc32Of(QByteArrayView data);
std::optional<quint32> FileCrc32Value(const QString &path, QString *errorText = nullptr);
// Exactly eight lowercase hexadecimal digits.
QString Crc32Text(quint32 crc);
std::optional<QString> FileCRC32(const QString &path, QString *errorText = nullptr);
