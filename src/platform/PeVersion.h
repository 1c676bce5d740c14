#pragma once

#include <QList>
#include <QString>

#include <optional>

// The version resource of a Windows executable (".exe", ".dll"), read by our own small reader:
// emulators that only exist as Windows programs (run through the user's wrapper script) still
// carry their version there. ELF programs have none.
struct PeVersionInfo {
    bool hasFixedInfo = false;
    quint16 major = 0, minor = 0, release = 0, build = 0;   // the fixed file version
    // Translations listed under VarFileInfo, each as language << 16 | code page.
    QList<quint32> translations;
    struct StringTable {
        QString key;   // language and code page as eight hexadecimal digits, e.g. "040904b0"
        QList<std::pair<QString, QString>> strings;
    };
    QList<StringTable> stringTables;

    // The string of key in the first translation ("\StringFileInfo\<lang><cp>\<key>"); empty when
    // absent. Keys compare without regard to case, as the system does.
    QString FirstTranslationString(const QString &key) const;
};

// std::nullopt when the file is missing, is not a PE file, or has no version resource.
std::optional<PeVersionInfo> ReadPeVersionInfo(const QString &path);
