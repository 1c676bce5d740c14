#pragma once

// Pictures and archives made on the fly for the media tests.

#include "common/TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <utility>
#include <vector>
#include <zip.h>

// A small PNG (or JPEG with format "JPG") of one colour.
inline QByteArray MakePicture(int width, int height, QColor colour = Qt::red, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A ZIP archive holding the entries as named (folders with "/").
inline void MakeStoredZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &entries)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    int error = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << path.toStdString();
    std::vector<QByteArray> keep;   // the buffers must live until zip_close
    keep.reserve(entries.size());
    for (const auto &[name, data] : entries) {
        keep.push_back(data);
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // Stored, so a test can damage an entry's bytes where it sees them.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}
