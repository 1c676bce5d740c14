// The theme's pictures (check box and radio button icons), the Night Mode profiles and the control
// gallery's pictures are files in folders the user fills: a named pipe in a picture's or a profile's
// place is refused at once, never waited on.

#include "common/NamedPipes.h"

#include "appearance/CheckRadioIcons.h"
#include "appearance/ControlGallery.h"
#include "appearance/NightModeProfiles.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NotRegularThemeFiles, PicturesAndProfilesThatArePipesAreRefusedAtOnce)
{
    QTemporaryDir tmp;
    const QString icons = tmp.path() + "/icons/";
    QStringList pipes;
    for (int slot = 0; slot < CheckRadioIconCount; ++slot) {
        ASSERT_TRUE(MakeNamedPipe(icons + CheckRadioIconFiles[size_t(slot)]));
        pipes << icons + CheckRadioIconFiles[size_t(slot)];
    }
    const QString profile = tmp.path() + "/nightmode/Mine.ini";
    ASSERT_TRUE(MakeNamedPipe(profile));
    pipes << profile;

    EXPECT_TRUE(CallOnThisThread("an icon at a size", pipes, [&] { return LoadSizedIcon(pipes[0], 13); }).isNull());
    const CheckRadioIconImages loaded = CallOnThisThread("a set of check box icons", pipes, [&] { return LoadCheckIcons(icons); });
    EXPECT_EQ(loaded.missingFiles.size(), CheckRadioIconCount) << "each pipe is a missing picture";

    const int pictures = CallOnThisThread("an office check box's icons", pipes, [&] {
        TAdvOfficeCheckBoxEx box;
        box.SetThemed(true);
        box.SetCustomIconsDirectory(icons);
        box.SetCustomIconsEnabled(true);
        return box.IconSet().LoadedCount();
    });
    EXPECT_EQ(pictures, 0);

    const ProfileCreateResult copied = CallBeside("a profile copied from a pipe", pipes, [&] {
        return CreateNightModeProfile(tmp.path() + "/nightmode", "Copy", profile, {"Mine"});
    });
    EXPECT_EQ(copied.outcome, ProfileCreateResult::CopyFailed);
    EXPECT_TRUE(copied.errorText.contains("named pipe")) << copied.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/nightmode/Copy.ini"));

    // The gallery writes its pictures through the program's writer: a pipe in one's place is not
    // written through, and the rest are written.
    const QString gallery = tmp.path() + "/gallery";
    ASSERT_TRUE(MakeNamedPipe(gallery + "/light.png"));
    const QStringList written = CallOnThisThread("the gallery's pictures", {gallery + "/light.png"},
                                           [&] { return ControlGallery::WritePictures(gallery, QString()); });
    EXPECT_FALSE(written.contains(gallery + "/light.png"));
    EXPECT_TRUE(written.contains(gallery + "/night.png"));
}
