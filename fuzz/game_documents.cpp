// The game documents (history.xml, history.dat, mameinfo.dat, messinfo.dat, story.dat,
// marp.dat, scores3.htm, gameinit.dat): the first byte picks the file, the rest is its content.
// The file is loaded and the documents of the games it names (and a few others) are written.
#include "FuzzSupport.h"

#include "core/ExtrasSettings.h"
#include "media/documents/GameDocuments.h"

namespace {

// Set names the file itself mentions: after "=" (up to a comma) and in name="...".
QStringList NamesIn(const QByteArray &content)
{
    QStringList names{QStringLiteral("pacman"), QStringLiteral("puckman")};
    for (const QByteArray &line : content.split('\n')) {
        if (names.size() >= 10)
            break;
        qsizetype at = line.indexOf("name=\"");
        if (at >= 0) {
            const qsizetype end = line.indexOf('"', at + 6);
            names << QString::fromUtf8(line.mid(at + 6, end < 0 ? -1 : end - at - 6));
            continue;
        }
        at = line.indexOf('=');
        if (at >= 0)
            names << QString::fromUtf8(line.mid(at + 1).split(',').value(0)).trimmed();
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const files[] = {"history.xml", "history.dat", "mameinfo.dat", "messinfo.dat",
                                        "story.dat",   "marp.dat",    "scores3.htm",  "gameinit.dat"};
    const QByteArray content(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("dats/");
    QDir(folder).removeRecursively();
    fuzz::WriteScratchFile(QStringLiteral("dats/") + QLatin1String(files[data[0] % std::size(files)]), content);

    GameDocumentFiles documents;
    LoadGameDocumentFiles(documents, {folder}, QString());
    QList<GameDocumentEntry> kinds;
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind)
        kinds << GameDocumentEntry{kind, true};
    for (const QString &name : NamesIn(content)) {
        GameDocumentQuery game;
        game.SetName = name;
        game.Parent = QStringLiteral("puckman");
        game.Driver = QStringLiteral("pacman.cpp");
        game.SoftwareList = data[0] & 8 ? QStringLiteral("nes") : QString();
        const GameDocumentText text = BuildGameDocuments(documents, kinds, game);
        (void)text.PlainText();
    }
    for (const QByteArray &line : content.split('\n')) {
        QString text, address;
        (void)ParseHistoryLinkLine(QString::fromUtf8(line), text, address);
    }
    return 0;
}
