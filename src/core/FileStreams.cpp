/*
 * Opens regular files and reads them whole into memory, turning a failure into a sentence that can
 * be shown. A load runs from LoadFromFile through LoadStreamFromFileW, which opens a
 * TWideFileStream and hands it to ReadWholeFile. Each step reports by its result and an error
 * text, so callers test the result before they use the data.
 */
#include "core/FileStreams.h"

#include "platform/RegularFiles.h"

#include <QFileInfo>

#include <cstring>

namespace {
constexpr qint64 kReadBlock = 1 << 20;

QString FullPath(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}
}   // namespace

TWideFileStream::TWideFileStream(const QString &fileName, quint16 mode) : RegularFile(fileName)
{
    QString reason;
    // Tested before the access bits: fmCreate is 0xFFFF, and 0xFFFF & 3 is 3, which would fall
    // through to a read-only open below.
    if (mode == fmCreate) {
        if (!OpenRegularFile(*this, QIODevice::ReadWrite | QIODevice::Truncate, &reason))
            errorText_ = QStringLiteral("Cannot create file \"%1\". %2").arg(FullPath(fileName), AsSentence(reason));
        return;
    }
    QIODevice::OpenMode access = QIODevice::ReadOnly;
    // With fmOpenRead | fmShareDenyWrite the mode is 0x0020, and 0x0020 & 3 is 0, so the access
    // stays ReadOnly.
    if ((mode & 3) == fmOpenWrite)
        access = QIODevice::WriteOnly;
    else if ((mode & 3) == fmOpenReadWrite)
        access = QIODevice::ReadWrite;
    if (!OpenRegularFile(*this, access | QIODevice::ExistingOnly, &reason))
        errorText_ = QStringLiteral("Cannot open file \"%1\". %2").arg(FullPath(fileName), AsSentence(reason));
}

TWideMemoryStream::TWideMemoryStream()
{
    setBuffer(&data_);
}

bool TWideMemoryStream::LoadFromFile(const QString &fileName)
{
    std::optional<QByteArray> content = LoadStreamFromFileW(fileName, &errorText_);
    if (!content)
        return false;
    // Reached only after a full read, so a failed load keeps the old contents. The buffer is
    // closed while the array it works on is replaced.
    close();
    data_ = std::move(*content);
    open(QIODevice::ReadWrite);
    seek(0);
    return true;
}

std::optional<QByteArray> LoadStreamFromFileW(const QString &fileName, QString *errorText)
{
    TWideFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    if (!file.IsValid()) {
        if (errorText)
            *errorText = file.ErrorText();
        return std::nullopt;
    }
    return ReadWholeFile(file, fileName, errorText);
}

std::optional<QByteArray> ReadWholeFile(QFile &file, const QString &fileName, QString *errorText)
{
    QByteArray data;
    // The size only reserves memory; the loop goes on until read() gives 0, so a file that reports
    // 0 or grows is still read to its end.
    const qint64 expected = file.size();
    if (expected > 0)
        data.reserve(qsizetype(expected));
    QByteArray block(kReadBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0) {
            if (errorText)
                *errorText = QStringLiteral("Cannot read file \"%1\". %2").arg(FullPath(fileName), AsSentence(file.errorString()));
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(block.constData(), qsizetype(n));
    }
    return data;
}

QString SysErrorMessageW(int code)
{
    // Own numbers come first, as strerror knows only the system's.
    if (QString own = OwnErrorNumberText(code); !own.isEmpty())
        return own;
    const char *text = std::strerror(code);
    const QString message = text ? QString::fromLocal8Bit(text).trimmed() : QString();
    if (message.isEmpty())
        return QStringLiteral("Unspecified error (%1) from %2.").arg(code).arg(QLatin1String("system"));
    return AsSentence(message);
}

QString AsSentence(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!'))
        || trimmed.endsWith(QLatin1Char('?')))
        return trimmed;
    return trimmed + QLatin1Char('.');
}
