/*
 * Computes message digests with Nettle and CRC-32 values with zlib, over memory, devices and
 * files. A TMessageDigest starts ready for input, takes any number of Transform or TransformStream
 * calls, and yields its result only after Complete; from then on it refuses input until
 * Initialize. The stream and file functions wrap that sequence, and both the digests and the file
 * CRC draw their data through ReadBlocks.
 */
#include "core/MessageDigests.h"

#include "core/FileStreams.h"

#include <nettle/nettle-meta.h>
#include <zlib.h>


namespace {
constexpr qint64 kDigestReadBlock = 64 * 1024;

// Reads device to its end in blocks, handing each to feed; false on a read error.
template <typename Feed>
bool ReadBlocks(QIODevice &device, Feed feed)
{
    // One buffer serves all reads, so feed must use the bytes before it returns. It can stay
    // uninitialised because feed is told just the n bytes that were read.
    QByteArray block(kDigestReadBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0) {
            // A pipe or socket may simply have nothing yet; a file or buffer is at its end.
            if (device.isSequential() && device.waitForReadyRead(30000))
                continue;
            // A sequential device also ends up here when nothing arrives within 30 seconds; what
            // came until then counts as the whole content.
            return true;
        }
        feed(block.constData(), n);
    }
}
}

// The algorithm and the name are kept by reference and pointer, not copied, so both must outlive
// the object; the subclasses below pass Nettle's global descriptions and string literals.
TMessageDigest::TMessageDigest(const nettle_hash &algorithm, const char *name)
    : algorithm_(algorithm), name_(name), context_(new unsigned char[algorithm.context_size])
{
    Initialize();
}

TMessageDigest::~TMessageDigest() = default;

int TMessageDigest::BlockSize() const { return int(algorithm_.block_size); }
int TMessageDigest::DigestSize() const { return int(algorithm_.digest_size); }
QString TMessageDigest::AlgorithmName() const { return QString::fromLatin1(name_); }

// May be called in the middle of a message too: what was fed so far is dropped.
void TMessageDigest::Initialize()
{
    algorithm_.init(context_.get());
    digest_.clear();
    complete_ = false;
}

bool TMessageDigest::Transform(const void *data, qsizetype length)
{
    // A null pointer is accepted together with length 0, which feeds nothing and succeeds.
    if (complete_ || length < 0 || (!data && length > 0))
        return false;
    algorithm_.update(context_.get(), size_t(length), static_cast<const uint8_t *>(data));
    return true;
}

bool TMessageDigest::TransformStream(QIODevice &stream)
{
    if (complete_)
        return false;
    // Transform's answer can be ignored here: complete_ was checked above, and ReadBlocks hands
    // over only non-empty blocks.
    return ReadBlocks(stream, [this](const char *data, qint64 n) { Transform(data, qsizetype(n)); });
}

void TMessageDigest::Complete()
{
    // Nettle's digest call resets the context, so a second run would overwrite the result with the
    // digest of an empty message.
    if (complete_)
        return;
    digest_.resize(DigestSize());
    algorithm_.digest(context_.get(), size_t(digest_.size()), reinterpret_cast<uint8_t *>(digest_.data()));
    complete_ = true;
}

QByteArray TMessageDigest::Digest() const
{
    return complete_ ? digest_ : QByteArray();
}

QString TMessageDigest::DigestAsHex() const
{
    return complete_ ? QString::fromLatin1(digest_.toHex()) : QString();
}

TMD2::TMD2() : TMessageDigest(nettle_md2, "MD2") {}
TMD4::TMD4() : TMessageDigest(nettle_md4, "MD4") {}
TMD5::TMD5() : TMessageDigest(nettle_md5, "MD5") {}
TSHA1::TSHA1() : TMessageDigest(nettle_sha1, "SHA-1") {}
TRIPEMD160::TRIPEMD160() : TMessageDigest(nettle_ripemd160, "RIPEMD-160") {}

std::unique_ptr<TMessageDigest> CreateMessageDigest(int algorithm)
{
    switch (algorithm) {
    case daMD2: return std::make_unique<TMD2>();
    case daMD4: return std::make_unique<TMD4>();
    case daMD5: return std::make_unique<TMD5>();
    case daSHA1: return std::make_unique<TSHA1>();
    case daRIPEMD160: return std::make_unique<TRIPEMD160>();
    default: return nullptr;
    }
}

std::optional<QString> StreamDigest(int algorithm, QIODevice *stream)
{
    std::unique_ptr<TMessageDigest> digest = CreateMessageDigest(algorithm);
    if (!digest || !stream || !stream->isReadable())
        return std::nullopt;
    // A device that can seek is rewound, so its earlier position does not matter, and it is left
    // at its end. A sequential one is digested from wherever it stands.
    if (!stream->isSequential() && !stream->seek(0))
        return std::nullopt;
    if (!digest->TransformStream(*stream))
        return std::nullopt;
    digest->Complete();
    return digest->DigestAsHex();
}

// errorText is filled when the file cannot be opened or read; an unknown algorithm number returns
// without touching it.
std::optional<QString> FileDigest(int algorithm, const QString &path, QString *errorText)
{
    std::unique_ptr<TMessageDigest> digest = CreateMessageDigest(algorithm);
    if (!digest)
        return std::nullopt;
    TWideFileStream file(path, fmOpenRead | fmShareDenyNone);
    if (!file.IsValid()) {
        if (errorText)
            *errorText = file.ErrorText();
        return std::nullopt;
    }
    if (!digest->TransformStream(file)) {
        if (errorText)
            *errorText = QStringLiteral("Cannot read file \"%1\". %2").arg(path, AsSentence(file.errorString()));
        return std::nullopt;
    }
    digest->Complete();
    return digest->DigestAsHex();
}

std::optional<QString> StreamSHA1(QIODevice *stream) { return StreamDigest(daSHA1, stream); }
std::optional<QString> FileSHA1(const QString &path, QString *errorText) { return FileDigest(daSHA1, path, errorText); }
std::optional<QString> FileMD5(const QString &path, QString *errorText) { return FileDigest(daMD5, path, errorText); }

void UpdateCrc32(const void *data, qsizetype count, quint32 &value)
{
    // Empty input must leave the register alone: for a null buffer zlib returns its start value,
    // which would discard the CRC so far.
    if (!data || count <= 0)
        return;
    // zlib keeps the register complemented between calls; this one keeps it plain.
    value = ~quint32(crc32_z(~value & 0xFFFFFFFFu, static_cast<const Bytef *>(data), size_t(count)));
}

// No bytes give ~0xFFFFFFFF, which is 0; the text "123456789" gives 0xCBF43926.
quint32 Crc32Of(QByteArrayView data)
{
    quint32 value = 0xFFFFFFFFu;
    UpdateCrc32(data.data(), data.size(), value);
    return ~value;
}

std::optional<quint32> FileCrc32Value(const QString &path, QString *errorText)
{
    TWideFileStream file(path, fmOpenRead | fmShareDenyWrite);
    if (!file.IsValid()) {
        if (errorText)
            *errorText = file.ErrorText();
        return std::nullopt;
    }
    quint32 value = 0xFFFFFFFFu;
    // The register carries over from block to block, so the result does not depend on where the
    // blocks are cut. The complement is taken once, after the last block.
    if (!ReadBlocks(file, [&value](const char *data, qint64 n) { UpdateCrc32(data, qsizetype(n), value); })) {
        if (errorText)
            *errorText = QStringLiteral("Cannot read file \"%1\". %2").arg(path, AsSentence(file.errorString()));
        return std::nullopt;
    }
    return ~value;
}

QString Crc32Text(quint32 crc)
{
    // Padding keeps leading zeros: 0x1A2B becomes "00001a2b".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

std::optional<QString> FileCRC32(const QString &path, QString *errorText)
{
    const std::optional<quint32> crc = FileCrc32Value(path, errorText);
    // This tests whether there is a value, not whether it is zero: an empty file has CRC 0 and
    // gives "00000000".
    if (!crc)
        return std::nullopt;
    return Crc32Text(*crc);
}
