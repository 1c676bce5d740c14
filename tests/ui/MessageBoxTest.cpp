/*
 * Drives the program's message box as a user would and checks what it returns, shows and changes.
 * Showing a box blocks in an event loop, so the tests first queue a zero-delay timer; it fires
 * inside that loop, finds the active modal box, reads or presses something and closes it, and the
 * show call then returns. Text is gathered beforehand in one shared prepared box, which the next
 * ShowMessageBox uses up. The hooks, the night mode flag and the palette are global too, so a
 * change outlives its test unless it is undone. Formatting, height, link and header checks call
 * their code directly.
 */
#include "ui/common/uMessageBox.h"

#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "appearance/ThemeState.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs action on the box once it is shown modally, and returns ShowMessageBox's result.
int ShowAndAct(int mode, int defaultButton, const std::function<void(TFormMessageBox *)> &action)
{
    // The timer is queued before the blocking call below and runs once the box's event loop is
    // turning. ASSERT_NE leaves just this lambda, not the test, so the action is skipped when no
    // box is found.
    QTimer::singleShot(0, [action] {
        auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is showing";
        action(box);
        // A safety net so a failing action cannot leave the test hanging.
        QTimer::singleShot(0, box, [box] {
            // With box as its context the timer is dropped if the box has been destroyed by then.
            // -99 matches no expected result, so a box that its action left open shows up as a
            // failed comparison.
            if (box->isVisible())
                box->done(-99);
        });
    });
    return ShowMessageBox("Caption", "Title", -1, 0, defaultButton, mode);
}

// Delivers the press to the box itself, synchronously and whatever child has the focus, so the
// box's own key handling is what gets tested. No release event follows.
void Key(TFormMessageBox *box, Qt::Key key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

// What the user sees of a box: its header, its buttons and each run of its body with its colour
// and weight. The box is closed with its Yes (or Close) button.
struct SeenBox {
    QString caption, title;
    int iconKind = -2;
    bool noShown = false;
    QString text;
    // A run is a stretch of text in one character format. A bold red "nes" would be stored as
    // "nes|#ff0000|bold"; any weight other than bold leaves the last part empty.
    QStringList runs;   // "text|colour|bold"

    // Compares member by member, runs included, so two boxes with the same words but another
    // colour or weight are unequal.
    bool operator==(const SeenBox &) const = default;
};

// show must block until its box closes, because the timer's lambda writes to seen by reference
// while show is still running. result, when given, receives what show returned.
SeenBox ShowAndRead(const std::function<int()> &show, int *result = nullptr)
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is showing";
        seen.caption = box->windowTitle();
        seen.title = box->TitleText;
        seen.iconKind = box->IconKind;
        // isHidden tells whether the button itself was hidden, whereas isVisible would also depend
        // on the widgets around it.
        seen.noShown = !box->ButtonNo->isHidden();
        seen.text = box->LabelMessageW->toPlainText();
        // The outer loop takes the paragraphs and the inner one their fragments, so a line break
        // starts a new run even where the format stays the same.
        for (QTextBlock block = box->LabelMessageW->document()->firstBlock(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                seen.runs << it.fragment().text() + "|" + format.foreground().color().name() + "|"
                                 + (format.fontWeight() == QFont::Bold ? "bold" : "");
            }
        }
        // Clicked last, after everything has been read, since it ends the event loop that show is
        // waiting in.
        box->ButtonYes->click();
    });
    const int answer = show();
    if (result)
        *result = answer;
    return seen;
}

// The flag is set before the palette is refreshed, so that ThemePalette holds the colours of the
// mode just chosen; the tests compare them with ThemePaletteSets of that mode.
void SetNightMode(int on)
{
    NightModeEnabled = quint8(on);
    UpdateThemePalette();
}

// Copies the hooks when made and writes them back when destroyed, so they are restored even if an
// ASSERT leaves the test early.
struct HookScope {
    MessageBoxEnvironment saved = MessageBoxHooks();
    ~HookScope() { MessageBoxHooks() = saved; }
};

}   // namespace

// The same gesture can answer differently by mode: the title bar gives 2 in Close mode but 7 with
// Yes/No, and Esc in Close mode gives 7, not 2. Callers that test for one code depend on these
// differences.
TEST(MessageBox, ResultOfEachWayOut)
{
    HookScope hooks;
    bool arcade = false;
    // Reads arcade by reference, so the loop can switch browsing per row without installing
    // another hook.
    MessageBoxHooks().ArcadeControlBrowsing = [&arcade] { return arcade; };
    const struct {
        const char *what;
        // 1 is the Yes/No box and 2 the one with a single Close button. That button is the
        // ButtonYes widget, which is why clicking Close answers 6.
        int mode;
        // 1 puts the focus on No, so Enter answers 7 there.
        int defaultButton;
        bool arcadeBrowsing;
        std::function<void(TFormMessageBox *)> action;
        int expected;
    } cases[] = {
        {"Close mode: Enter", 2, 0, false, [](TFormMessageBox *b) { Key(b, Qt::Key_Return); }, 6},
        {"Close mode: Esc", 2, 0, false, [](TFormMessageBox *b) { Key(b, Qt::Key_Escape); }, 7},
        {"Close mode: title bar", 2, 0, false, [](TFormMessageBox *b) { b->close(); }, 2},
        {"Close mode: click Close", 2, 0, false, [](TFormMessageBox *b) { b->ButtonYes->click(); }, 6},
        {"Yes/No: title bar", 1, 0, false, [](TFormMessageBox *b) { b->close(); }, 7},
        {"Yes/No: No", 1, 0, false, [](TFormMessageBox *b) { b->ButtonNo->click(); }, 7},
        {"Yes/No: Enter on the focused No", 1, 1, false,
         [](TFormMessageBox *b) { Key(b, Qt::Key_Enter); }, 7},
        {"Yes to All", 1, 0, false,
         [](TFormMessageBox *b) { b->ButtonYestoAll->show(); b->ButtonYestoAll->click(); }, 10},
        {"Abort", 1, 0, false, [](TFormMessageBox *b) { b->ButtonAbort->show(); b->ButtonAbort->click(); }, 3},
        {"arcade browsing: Enter does nothing, s confirms", 1, 0, true,
         [](TFormMessageBox *b) { Key(b, Qt::Key_Return); Key(b, Qt::Key_Escape); Key(b, Qt::Key_S, "s"); }, 6},
        {"arcade browsing: Q says no", 1, 0, true, [](TFormMessageBox *b) { Key(b, Qt::Key_Q, "Q"); }, 7},
    };
    for (const auto &c : cases) {
        arcade = c.arcadeBrowsing;
        // Showing uses the prepared box up, so each row has to prepare its own.
        PrepareMessageBox(false);
        AddMessageBoxText("Body\r\n");
        EXPECT_EQ(ShowAndAct(c.mode, c.defaultButton, c.action), c.expected) << c.what;
        EXPECT_EQ(PreparedMessageBox(), nullptr) << c.what << ": the box is gone after showing";
    }
}

// Ends the box with done() instead of a button, which ties the effect to the result code alone:
// with the option ticked, 6 and 10 call the hook once, while 3 and 7 leave the counter at 0.
TEST(MessageBox, DontShowAgainSwitchesConfirmationsOffOnlyOnYes)
{
    HookScope hooks;
    int disabled = 0;
    MessageBoxHooks().RunConfirmationEnabled = [] { return true; };
    MessageBoxHooks().DisableRunConfirmation = [&disabled] { ++disabled; };
    const struct {
        int result;
        bool switchesOff;
    } cases[] = {{6, true}, {10, true}, {3, false}, {7, false}};
    for (const auto &c : cases) {
        disabled = 0;
        PrepareMessageBox(true);
        // isHidden can be asked before the box is on screen. The option is offered here because
        // the hook above reports that confirmations are on.
        ASSERT_TRUE(!PreparedMessageBox()->HideCommandLineRunConfirm->isHidden());
        const int result = ShowAndAct(1, 0, [&c](TFormMessageBox *b) {
            b->HideCommandLineRunConfirm->setChecked(true);
            b->done(c.result);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(disabled, c.switchesOff ? 1 : 0) << "result " << c.result;
    }

    MessageBoxHooks().RunConfirmationEnabled = [] { return false; };
    PrepareMessageBox(true);
    EXPECT_TRUE(PreparedMessageBox()->HideCommandLineRunConfirm->isHidden())
        << "not offered while confirmations are already off";
    // This box was not shown, so nothing has used it up. Left in place, it would be kept by the
    // next PrepareMessageBox and would collect text meant for another test.
    DiscardMessageBox();
}

// Order decides what a box contains: text added before any preparation is dropped, text added
// between preparing and showing is joined without a separator, and after a show the next box
// starts anew.
TEST(MessageBox, PreparedTextWaitsForTheNextShow)
{
    AddMessageBoxText("lost: no box is prepared");
    EXPECT_EQ(PreparedMessageBox(), nullptr);

    // A message is often put together by several callers: preparing again keeps the box and the
    // text added since, and a run confirmation's offer stays as the first preparation set it.
    MessageBoxHooks().RunConfirmationEnabled = [] { return true; };
    PrepareMessageBox(true);
    TFormMessageBox *first = PreparedMessageBox();
    AddMessageBoxText("first part, ");
    PrepareMessageBox(false);
    EXPECT_EQ(PreparedMessageBox(), first);
    EXPECT_FALSE(first->HideCommandLineRunConfirm->isHidden());
    AddMessageBoxText("second part");
    // Filled from inside the box's event loop, as the box is gone once ShowAndAct returns.
    QString body;
    ShowAndAct(2, 0, [&body](TFormMessageBox *b) {
        body = b->LabelMessageW->toPlainText();
        b->ButtonYes->click();
    });
    EXPECT_EQ(body, "first part, second part");
    // No HookScope guards this test, so the hook, which would outlive it, is cleared by hand.
    MessageBoxHooks().RunConfirmationEnabled = nullptr;

    QString extra;
    ShowAndAct(2, 0, [&extra](TFormMessageBox *b) {
        extra = b->LabelMessageW->toPlainText();
        b->ButtonYes->click();
    });
    EXPECT_EQ(extra, "") << "a box shown without preparing starts empty";
}

// Shows each failure twice, once put together by hand and once by ShowProcessFailure, and compares
// everything SeenBox holds. The checks use EXPECT, so a mismatch still reaches the line that
// restores the night mode.
TEST(MessageBox, ProcessFailureLooksAsWhenItWasPutTogetherInPlace)
{
    const quint8 savedNightMode = NightModeEnabled;
    // A system's error comes with its number after "Error Code "; a refusal of the program's own
    // (another user's program in a folder others may write to) has none: its words alone.
    const struct {
        int nightMode;
        QString title, commandLine, error, lead;
    } cases[] = {
        {0, "Run Process", "/usr/games/mame pacman", "2: No such file or directory", "\r\nError Code "},
        {1, "Run Process and capture console output text", "\"/my roms/x\" \"say \\\"hi\\\"\"", "13: Permission denied",
         "\r\nError Code "},
        {0, "Run Process", "/srv/mame/mame pacman",
         "Cannot run \"/srv/mame/mame\". It is another user's file in a folder that others may write to, so the program does "
         "not use it.",
         "\r\n"},
        {1, "Run Process", "", "", "\r\n"},
    };
    for (const auto &c : cases) {
        // Set before both boxes: the direct one reads ThemePalette while it is being put together,
        // and both must draw on the same mode's colours.
        SetNightMode(c.nightMode);
        // The calls the failure report made itself before messages became values.
        const SeenBox direct = ShowAndRead([&c] {
            PrepareMessageBox(false);
            AddMessageBoxText("    Failed to create the process.\r\n", -1, 1, "default", -1, 0, 0);
            // The trailing 1 makes this run bold, which the check of run 1 below relies on.
            AddMessageBoxText(c.commandLine, ThemePalette[2], 1, "default", -1, 0, 1);
            AddMessageBoxText(c.lead, -1, 1, "default", -1, 0, 0);
            AddMessageBoxText(c.error, ThemePalette[7], 1, "default", -1, 0, 1);
            return ShowMessageBox("Error", c.title, -1, 1, 0, 2);
        });
        // The lambda returns 0 just to fit the signature; ShowAndRead gets no result pointer here,
        // so the number is dropped.
        const SeenBox reported = ShowAndRead([&c] {
            ShowProcessFailure(c.title, c.commandLine, c.error);
            return 0;
        });
        EXPECT_EQ(reported, direct) << c.title.toStdString() << ": " << reported.runs.join(" / ").toStdString()
                                    << " against " << direct.runs.join(" / ").toStdString();
        // Checked against literals as well, because the comparison above would also hold if both
        // boxes had the same wrong header.
        EXPECT_EQ(reported.caption + "|" + reported.title, "Error|" + c.title);
        EXPECT_FALSE(reported.noShown) << "a single Close button";
        // Run 0 is the heading and run 1 the command line. An empty command line leaves no
        // fragment, so index 1 would not be it. value() gives an empty string rather than failing
        // when the index is out of range.
        if (!c.commandLine.isEmpty()) {
            EXPECT_EQ(reported.runs.value(1), c.commandLine + "|" + ThemeColorToQColor(ThemePaletteSets[c.nightMode][2]).name() + "|bold")
                << "the command line in the mode's third palette colour";
        }
    }
    SetNightMode(savedNightMode);
}

// The message stores the palette index 3, not a colour. It is made in night mode and shown with
// the mode off, so "nes" must come out in ThemePaletteSets[0][3]; a colour looked up during Add
// would be that of set 1.
TEST(MessageBox, MessageValuesTakeThePaletteAndAnswerOfTheMomentTheyShow)
{
    const quint8 savedNightMode = NightModeEnabled;
    SetNightMode(1);
    UserMessage question{.Caption = "Caption", .Title = "Title", .IconKind = MessageIconQuestion, .Mode = 0};
    // The middle piece differs in format from its neighbours, so the three stay separate fragments
    // and "nes" is run 1.
    question.Add("Replace ").Add("nes", 3, MessageStyleBold).Add("?");
    SetNightMode(0);
    int answer = 0;
    const SeenBox seen = ShowAndRead([&question] { return ReportUserMessage(question); }, &answer);
    EXPECT_EQ(answer, MessageResultYes);
    EXPECT_TRUE(seen.noShown);
    EXPECT_EQ(seen.iconKind, MessageIconQuestion);
    EXPECT_EQ(seen.text, "Replace nes?");
    EXPECT_EQ(seen.runs.value(1), "nes|" + ThemeColorToQColor(ThemePaletteSets[0][3]).name() + "|bold")
        << "the palette is read when the box shows, not when the message was made";
    SetNightMode(savedNightMode);
}

// Appends a centred bold red line, a plain run and an italic one at 14 points, and checks that
// each starts afresh from the edit's own font instead of inheriting from the run before.
TEST(MessageBox, RunsStartFromTheBodyAttributes)
{
    QTextEdit edit;
    QFont base("DejaVu Sans");
    base.setPointSize(9);
    edit.setFont(base);
    EXPECT_EQ(AppendRichText(&edit, "Title\r\n", 1, -1, "default", 2, MessageStyleBold, 0x0000FF), 0);
    EXPECT_EQ(AppendRichText(&edit, "plain", 1, -1, "default", 0, 0, -1), 2);
    AppendRichText(&edit, " code", 1, 14, "Consolas", 0, MessageStyleItalic, -1);

    const QTextBlock first = edit.document()->firstBlock();
    // The mask drops any vertical alignment bits, so the rest can be compared with a single flag.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = first.begin().fragment().charFormat();
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.foreground().color(), QColor(255, 0, 0)) << "0x0000FF is red in Windows colour order";

    const QTextBlock second = first.next();
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // "plain" ends without a line break, so " code" follows in the same paragraph as its second
    // fragment, which ++it reaches below.
    auto it = second.begin();
    const QTextCharFormat plain = it.fragment().charFormat();
    EXPECT_EQ(it.fragment().text(), "plain");
    EXPECT_EQ(plain.fontWeight(), QFont::Normal) << "bold must not carry over";
    EXPECT_EQ(plain.fontFamilies().toStringList().value(0), base.family());
    ++it;
    const QTextCharFormat code = it.fragment().charFormat();
    EXPECT_TRUE(code.fontItalic());
    EXPECT_EQ(code.fontPointSize(), 14);
    EXPECT_NE(code.fontFamilies().toStringList().value(0), base.family()) << "Consolas maps to the monospace font";
}

// The wanted height is 80 + body + 41 + 16, and the limit in these rows is the desktop height less
// 150. Within the limit the body gets one more than it asked for: 100 gives 237 and 101. Beyond it
// the body gives up the excess: 2000 wants 2137, which is 1207 over 930, so 793 remains.
TEST(MessageBox, HeightFitsTheDesktop)
{
    const struct {
        // 714 marks the edge. Its sum of 851 fits under 930 and gives 715, but is one over the 850
        // of a 1000 desktop, so the window stays at 850 and the body shrinks to 713.
        int bodyHeight, available, clientHeight, bodyResult;
    } cases[] = {
        {100, 1080, 80 + 100 + 41 + 16, 101},
        {2000, 1080, 930, 2000 - (80 + 2000 + 41 + 16 - 930)},
        {713, 1080, 850, 714},
        {714, 1080, 851, 715},
        {714, 1000, 850, 713},
    };
    for (const auto &c : cases) {
        // The QSize is used as a pair of heights, not as a size: width() carries the window's
        // client height and height() the body's.
        const QSize fit = TFormMessageBox::FitHeight(80, c.bodyHeight, 41, c.available);
        EXPECT_EQ(fit.width(), c.clientHeight) << "body " << c.bodyHeight << " desktop " << c.available;
        EXPECT_EQ(fit.height(), c.bodyResult) << "body " << c.bodyHeight << " desktop " << c.available;
    }
}

TEST(MessageBox, OnlyWebAndExistingLocalLinksOpen)
{
    QTemporaryDir dir;
    const struct {
        QUrl url;
        bool opens;
    } cases[] = {
        {QUrl("https://example.org/a"), true},
        {QUrl("http://example.org"), true},
        {QUrl::fromLocalFile(dir.path()), true},
        {QUrl::fromLocalFile(dir.path() + "/missing.txt"), false},
        {QUrl("javascript:alert(1)"), false},
        {QUrl("ftp://example.org/x"), false},
        {QUrl("smb://server/share"), false},
        {QUrl("http://"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsOpenableLink(c.url), c.opens) << c.url.toString().toStdString();
}

// A run in a fixed dark colour (the settings-file path) reads on the page in both modes, and
// switching the mode in the open box recolours it from the colour it was given.
TEST(MessageBox, FixedColourRunsReadInBothModes)
{
    const quint8 savedNightMode = NightModeEnabled;
    for (int night : {0, 1}) {
        SetNightMode(night);
        PrepareMessageBox(false);
        AddMessageBoxText("    The filter settings are kept in ");
        // The number is in Windows colour order with blue in the highest byte: 0x993300 is red
        // 0x00, green 0x33 and blue 0x99, the QColor expected below.
        AddMessageBoxText("/home/user/zv/filters.ini", 0x993300);
        // Written by reference from the timer. ShowMessageBox blocks until the box closes, so they
        // are filled in by the time the checks run.
        QColor shown, page, afterSwitch;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Gives an invalid colour when no fragment starts with the path; the isValid check
            // after the show turns that into a failure.
            const auto pathColour = [box] {
                const QTextBlock block = box->LabelMessageW->document()->firstBlock();
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    if (it.fragment().text().startsWith("/home"))
                        return it.fragment().charFormat().foreground().color();
                return QColor();
            };
            // The run's colour and the page are read as a pair before the first click, since the
            // click changes the mode they belong to.
            shown = pathColour();
            page = box->LabelMessageW->palette().color(QPalette::Base);
            box->NightMode->click();   // the box's own mode switch
            afterSwitch = pathColour();
            // Returns the switch to the mode this pass began with before the box closes.
            box->NightMode->click();
            box->ButtonYes->click();
        });
        ShowMessageBox("Info", "Systems Filters", -1, MessageIconInfo, 0, 2);
        const auto lightness = [](const QColor &c) { return c.lightness(); };
        ASSERT_TRUE(shown.isValid());
        // On QColor's lightness scale of 0 to 255 the given colour is about 76. Against a page
        // darker than that the gap could be 76 at most, so there the run has to be lightened to
        // pass.
        EXPECT_GT(std::abs(lightness(shown) - lightness(page)), 90)
            << "night " << night << ": " << shown.name().toStdString() << " on " << page.name().toStdString();
        if (night == 0)
            EXPECT_EQ(shown, QColor(0x00, 0x33, 0x99)) << "the light page keeps the colour as given";
        else
            EXPECT_EQ(afterSwitch, QColor(0x00, 0x33, 0x99)) << "switched to light, the given colour returns";
    }
    SetNightMode(savedNightMode);
}

// A long game title wraps in the header and stays whole there, above the game line when one shows,
// in both sizes: the header grows by what the extra lines need; a one-line title keeps the
// designed header.
TEST(MessageBox, LongTitleStaysWholeInTheHeader)
{
    const QString kof98 = QStringLiteral("The King of Fighters '98 - The Slugfest / King of Fighters '98 - Dream Match Never Ends (NGM-2420)");
    for (const bool large : {false, true}) {
        for (const bool gameLine : {true, false}) {
            for (const QString &title : {QStringLiteral("Galaga"), kof98, kof98 + QStringLiteral(" ") + kof98}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 game line, \"%3\"")
                                 .arg(large ? "large" : "normal", gameLine ? "with" : "without", title.left(20))
                                 .toStdString());
                // Built directly and shown without blocking, so the geometry can be read in line,
                // with no timer. The prepared box plays no part.
                TFormMessageBox box(large);
                if (gameLine) {
                    // Filled in before Setup and show, so that the header is laid out with both
                    // lines present.
                    box.LabelGameName->setText(QStringLiteral("kof98 [bios neogeo]"));
                    box.LabelGameName->setVisible(true);
                }
                box.Setup(QStringLiteral("Error: Run Game - MAME"), title, -1, MessageIconError, 0, 2);
                box.show();
                // Lets pending layout and resize events run before the geometry is read.
                QApplication::processEvents();
                const QRect header = box.PanelTop->rect();
                const QRect titleRect = box.LabelGameTitle->geometry();
                // The height the wrapped title needs at the label's actual width. 100000 is merely
                // a height that no title here reaches, so the measurement is not cut off.
                const int needed = QFontMetrics(box.LabelGameTitle->font())
                                       .boundingRect(QRect(0, 0, titleRect.width(), 100000), Qt::TextWordWrap, title)
                                       .height();
                EXPECT_GE(titleRect.height(), needed) << "the title's last line is cut";
                EXPECT_TRUE(header.contains(titleRect)) << "the title reaches out of the header";
                if (gameLine) {
                    const QRect name = box.LabelGameName->geometry();
                    // QRect's bottom() is top + height - 1, so the lines may touch but not share a
                    // pixel row: a title at 10 with height 30 ends at 39, and a game line at 40
                    // passes.
                    EXPECT_GT(name.top(), titleRect.bottom()) << "the game line lies over the title";
                    EXPECT_TRUE(header.contains(name));
                    EXPECT_GE(name.height(), box.LabelGameName->fontMetrics().height());
                }
                if (title == QLatin1String("Galaga")) {
                    EXPECT_EQ(box.PanelTop->height(), large ? 150 : 80) << "a one-line title keeps the designed header";
                }
                box.close();
            }
        }
    }
}
