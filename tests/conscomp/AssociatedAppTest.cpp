#include "conscomp/AssociatedApp.h"

#include "common/ChildProcessChecks.h"
#include "common/RealInput.h"
#include "common/TestFiles.h"
#include "common/XvfbRun.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Answers the confirmation as told and records what would run.
class AnswerHost : public ConsoleLaunchHost {
public:
    int answer = 6;
    QList<ProcessCommand> ran;
    QList<ArcadeMessage> messages;
    int plays = 0;
    int ShowMessage(const ArcadeMessage &m) override
    {
        messages.append(m);
        return answer;
    }
    int RunProcess(const ProcessCommand &command, bool) override
    {
        ran.append(command);
        return 0;
    }
    void RecordPlay(const ConsoleRunGame &, quint64) override { ++plays; }
};

} // namespace

TEST(AssociatedApp, DesktopEntriesBecomeArgumentVectorsWithTheFileUnchanged)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("data/applications/vendor/player.desktop"),
              "[Desktop Entry]\nName=Game Player\nExec=\"/opt/my player/run\" --title=%c \"%f\" %i\n[Desktop Action x]\nExec=other\n");
    DesktopEntry entry;
    ASSERT_TRUE(ReadDesktopEntry("vendor-player.desktop", {dir.filePath("none"), dir.filePath("data")}, entry));
    EXPECT_EQ(entry.Name, "Game Player");
    EXPECT_FALSE(ReadDesktopEntry("../x.desktop", {dir.filePath("data")}, entry));

    const QString odd = "/games/Ünïcödé \"quoted\" $HOME; (Disk 1).adf";
    DesktopEntry player{"Game Player", "\"/opt/my player/run\" --title=%c \"%f\" %i", "/x.desktop"};
    EXPECT_EQ(ExpandDesktopExec(player, odd), (QStringList{"/opt/my player/run", "--title=Game Player", odd}));
    EXPECT_EQ(ExpandDesktopExec({"A", "app %U", ""}, odd), (QStringList{"app", QUrl::fromLocalFile(odd).toString()}));
    EXPECT_EQ(ExpandDesktopExec({"A", "app --no-file", ""}, odd), (QStringList{"app", "--no-file"}));
    EXPECT_EQ(ExpandDesktopExec({"A", "app 100%% %k", "/k.desktop"}, odd), (QStringList{"app", "100%", "/k.desktop"}));
}

TEST(AssociatedApp, OnlyAnExplicitYesRunsTheGameAndAMissingAssociationOrAnswerIsReported)
{
    QTemporaryDir dir;
    const QString game = dir.filePath("games/Spiel Ä.d64");
    WriteFile(game, "disk");
    ConsoleSystemSettings settings;
    ResetSystemSettings(settings);
    settings.GameFolders[39][3] = QStringList{dir.filePath("games")};
    ConsoleRunSettings runSettings;
    ConsoleRunRequest request;
    request.game.ConsoleSystem = 39;
    request.game.MediaKind = 3;
    request.game.FileName = "Spiel Ä.d64";
    const auto lookup = [](const QString &) { return DesktopEntry{"Vice", "x64sc -autostart %f", ""}; };
    for (int answer : {7, 0, 2}) {
        AnswerHost host;
        host.answer = answer;
        EXPECT_FALSE(RunWithAssociatedApp(request, settings, runSettings, host, lookup).ran) << answer;
        EXPECT_TRUE(host.ran.isEmpty());
    }
    AnswerHost host;
    const ConsoleRunResult r = RunWithAssociatedApp(request, settings, runSettings, host, lookup);
    ASSERT_TRUE(r.ran);
    ASSERT_EQ(host.ran.size(), 1);
    EXPECT_EQ(host.ran[0].Program, "x64sc");
    EXPECT_EQ(host.ran[0].Arguments, (QStringList{"-autostart", game}));
    EXPECT_EQ(host.plays, 1);

    AnswerHost none;
    const ConsoleRunResult missing =
        RunWithAssociatedApp(request, settings, runSettings, none, [](const QString &) { return DesktopEntry{}; });
    EXPECT_FALSE(missing.ran);
    EXPECT_TRUE(missing.stopText.contains("is not associated with any application"));

    // No answer in time is not an answer: the user is told the desktop gave none.
    AnswerHost late;
    const ConsoleRunResult noAnswer = RunWithAssociatedApp(request, settings, runSettings, late,
                                                           [](const QString &) { return std::optional<DesktopEntry>(); });
    EXPECT_FALSE(noAnswer.ran);
    EXPECT_TRUE(late.ran.isEmpty());
    EXPECT_TRUE(noAnswer.stopText.contains("The desktop gave no answer in time")) << noAnswer.stopText.toStdString();
    EXPECT_FALSE(noAnswer.stopText.contains("is not associated")) << noAnswer.stopText.toStdString();
}

// A kind of file the desktop gave no answer for (xdg-mime outlasted its time limit) is not taken
// for one without an application: it is asked again the next time it is wanted, a few seconds
// later, and not at once over and over.
TEST(AssociatedApp, AKindTheDesktopGaveNoAnswerForIsAskedAgainSoon)
{
    using namespace ChildProcessChecks;
    AssociatedAppLookup lookup;
    std::atomic<int> asked{0};
    std::atomic<bool> answers{false};
    lookup.SetLookup([&](const QString &, const std::atomic<bool> &) -> std::optional<DesktopEntry> {
        ++asked;
        if (!answers)
            return std::nullopt;
        return DesktopEntry{"Viewer", "viewer %f", "", ""};
    });
    int ended = 0;
    QObject::connect(&lookup, &AssociatedAppLookup::Answered, [&ended](const QString &) { ++ended; });
    EXPECT_FALSE(lookup.Known("Combat.a26").has_value());
    ASSERT_TRUE(WaitFor([&] { return ended == 1; })) << "the question ended";
    EXPECT_FALSE(lookup.Known("Combat.a26").has_value()) << "no answer is not an answer";
    EXPECT_EQ(asked, 1) << "not asked again at once";
    answers = true;
    ASSERT_TRUE(WaitFor([&] {
        lookup.Known("Outlaw.a26");
        return ended == 2;
    })) << "asked again when wanted later";
    ASSERT_TRUE(lookup.Known("Combat.a26").has_value());
    EXPECT_EQ(lookup.Known("Combat.a26")->Entry.Name, "Viewer");
    EXPECT_EQ(asked, 2);
}

namespace {

constexpr const char *LookupWaitChild = "ZV_ASSOCIATED_WAIT_CHILD";

// A game about to run waits for the desktop's answer as every wait does: real X input (xdotool)
// made while the answer comes within a second is answered after it, input of a longer wait never
// is.
void CheckTheWaitForTheDesktopsAnswerTypesAheadOnlyWhenShort()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    InputCountingWindow window;
    ASSERT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";
    AssociatedAppLookup lookup;
    std::atomic<bool> answer{false};
    lookup.SetLookup([&answer](const QString &, const std::atomic<bool> &cancelled) -> std::optional<DesktopEntry> {
        while (!answer && !cancelled)
            QThread::msleep(5);
        return DesktopEntry{"Player", "player %f", "/player.desktop"};
    });
    // A short wait: the answer comes at once.
    answer = true;
    int kind = 0;   // each wait for a kind not asked yet
    ASSERT_TRUE(ShortWaitWithInput(window, [&] { EXPECT_EQ(lookup.Wait(QStringLiteral("/games/a.k%1").arg(++kind)).value_or(AssociatedAppAnswer()).Entry.Name, "Player"); }));
    EXPECT_EQ(window.Presses, 1) << "a click during a short wait is answered after it";
    EXPECT_EQ(window.Keys, 1) << "a key during a short wait is answered after it";

    // A long wait: the click and the key are made once it has lasted more than a second, then the
    // answer comes.
    window.Presses = window.Keys = 0;
    answer = false;
    ClickAndKeyOnceTheWaitIsLong(&window, [&answer] { answer = true; });
    EXPECT_EQ(lookup.Wait(QStringLiteral("/games/b.a26")).value_or(AssociatedAppAnswer()).Entry.Name, "Player");
    ASSERT_TRUE(AllHandedOn(window));
    EXPECT_EQ(window.Presses, 0) << "a click during a long wait";
    EXPECT_EQ(window.Keys, 0) << "a key during a long wait";
}

} // namespace

TEST(AssociatedApp, TheWaitForTheDesktopsAnswerTypesAheadOnlyWhenShort)
{
    RunOnPrivateDesktop("AssociatedApp.TheWaitForTheDesktopsAnswerTypesAheadOnlyWhenShort", LookupWaitChild, XvfbOptions{},
                        CheckTheWaitForTheDesktopsAnswerTypesAheadOnlyWhenShort);
}
