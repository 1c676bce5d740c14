// Pictures, icons, picture archives and documents are read from folders the user fills (and that
// others may write to): what stands there by such a file's name may be a named pipe that nothing
// writes to. Every read refuses it at once instead of waiting on it for good, and where a file is
// shown to the user it says what it is.

#include "common/NamedPipes.h"
#include "media/MediaFixtures.h"

#include "catalogue/GamesListItems.h"
#include "core/DataPaths.h"
#include "media/documents/GameDocuments.h"
#include "media/icons/GameIcons.h"
#include "media/icons/IcoFile.h"
#include "media/icons/IconsManager.h"
#include "media/imagetools/ImageFileActions.h"
#include "media/preview/ImageZipIndex.h"
#include "media/preview/PictureDecode.h"
#include "media/preview/PreviewLoader.h"
#include "platform/RegularFiles.h"

#include <gtest/gtest.h>

#include <functional>

TEST(NotRegularMediaFiles, EveryReadRefusesANamedPipeAtOnce)
{
    QTemporaryDir tmp;
    ProgramFolderScope scope(tmp.path() + "/program/");
    const QString folder = tmp.path() + "/media/";
    QStringList pipes;
    for (const char *name : {"snap/pacman.png", "icons/pacman.ico", "snap.zip", "snap.7z", "dats/history.dat", "ui.ini"}) {
        ASSERT_TRUE(MakeNamedPipe(folder + name));
        pipes << folder + name;
    }
    // The program's own lists in their places, pipes too.
    for (const QString &own : {IconExcludeListFile(), IconHistoryFolder() + "pacman.txt"}) {
        ASSERT_TRUE(MakeNamedPipe(own));
        pipes << own;
    }
    const QString picture = folder + "snap/pacman.png", icon = folder + "icons/pacman.ico";

    PictureCache cache;
    PreviewTask task;
    task.Tables = std::make_shared<PreviewSearchTables>();
    task.PlaceholderFiles = {picture};
    GameDocumentFile document;
    const struct {
        const char *what;
        std::function<bool()> read;   // true when something was read
    } rows[] = {
        {"a picture", [&] {
             int error = 0;
             const DecodedPicture loaded = LoadPictureFile(picture, {}, &error);
             const bool read = loaded.Type != ImageTypeUnknown || !loaded.Image.isNull();
             return read || error != ErrorNamedPipe;
         }},
        {"a picture's bytes", [&] { return ReadPictureBytes(picture).has_value(); }},
        {"a preview panel's placeholder picture", [&] { return !RunPreviewTask(task, cache).Image.isNull(); }},
        {"a game's icon", [&] { return !LoadGameIconFile(icon, 32).isNull(); }},
        {"a picture ZIP archive's entries", [&] { return BuildImageZipIndex(folder + "snap.zip", false) != nullptr; }},
        {"a picture 7z archive's entries", [&] { return BuildImageZipIndex(folder + "snap.7z", true) != nullptr; }},
        {"a picture ZIP archive's entry", [&] { return ReadArchiveEntry(folder + "snap.zip", "pacman.png").has_value(); }},
        {"a picture 7z archive's entry", [&] { return ReadArchiveEntry(folder + "snap.7z", "pacman.png").has_value(); }},
        {"a document", [&] { return document.Load(folder + "dats/history.dat"); }},
        {"a document's lines", [&] { return bool(LineBuffer::Read(folder + "dats/history.dat", 0)); }},
        {"MAME's ui.ini naming the documents' folders",
         [&] { return !GameDocumentFolders("/usr/games/mame", folder + "ui.ini").contains(QDir::cleanPath("/usr/games/history") + "/"); }},
        {"an icon template", [&] { return CreateIconFromTemplate(icon, folder + "made.ico") != CreateIconResult::TemplateMissing; }},
        {"the icons' exclude list", [&] { return !LoadIconExcludeList().isEmpty(); }},
        {"an icon's history", [&] { return !LoadIconHistory("pacman.ico").isEmpty(); }},
    };
    for (const auto &row : rows)
        EXPECT_FALSE(CallBeside(row.what, pipes, row.read)) << row.what << ": read";
    EXPECT_FALSE(QFileInfo::exists(folder + "made.ico")) << "nothing made from a pipe";

    // The delete and rename confirmation of a picture says what stands there.
    const ImageFileFacts facts = CallBeside("a picture's facts", pipes, [&] { return ReadImageFileFacts(picture); });
    EXPECT_EQ(facts.TypeLine, "It is a named pipe, not a file, so the program does not open it.");
    EXPECT_TRUE(facts.Image.isNull());
}
