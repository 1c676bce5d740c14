#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// A hash key over bytes kept elsewhere (a mapped list file, a stored copy), which must outlive
// it. Set names are short, so a plain FNV-1a hash costs a fraction of the general-purpose string
// hash.
struct NameKey {
    QByteArrayView View;
    NameKey() = default;
    NameKey(QByteArrayView view) : View(view) {}
    NameKey(const QByteArray &bytes) : View(bytes) {}
    NameKey(QByteArray &&bytes) = delete;   // the key would outlive its bytes
};

inline bool operator==(const NameKey &a, const NameKey &b) noexcept
{
    return a.View.size() == b.View.size() && a.View == b.View;
}

inline size_t qHash(const NameKey &key, size_t seed = 0) noexcept
{
    quint64 h = 14695981039346656037ull ^ quint64(seed);
    for (char c : key.View) {
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 32));
}
