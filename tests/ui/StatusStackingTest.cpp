// The status window stays on top of the program's windows; a box raised while it shows must still
// open above it, above another copy's status window too, a stay-on-top window of a modal window
// stays above that window, and so do the status window of a job that window started and the busy
// box over a wait of that window. Only a real window manager decides the stacking, so the check
// runs in a child process on a private X server with openbox; without them it is skipped.

#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/UserMessages.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "common/TestFiles.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"

#include "common/XvfbRun.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QWindow>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

constexpr const char *ChildMarker = "ZV_STACKING_CHILD";
constexpr const char *OtherCopyMarker = "ZV_STACKING_OTHER_COPY";

XvfbOptions WithWindowManager()
{
    XvfbOptions options;
    options.WindowManager = true;
    return options;
}

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The client windows of the window manager, bottom first.
QList<quint64> Stacking()
{
    const QString out = RunTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// The stacking as a message shows it, bottom first.
std::string StackingText()
{
    QStringList ids;
    for (const quint64 id : Stacking())
        ids << QString::number(id);
    return ids.join(' ').toStdString();
}

bool MarkedAbove(quint64 window)
{
    return RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .contains(QLatin1String("_NET_WM_STATE_ABOVE"));
}

// Waits (with events running) until the condition holds; false when it never does. The deadline
// is long: a busy machine's window manager may take seconds to restack, and a pass ends early.
bool WaitFor(const std::function<bool()> &condition, int ms = 60000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The check itself, on a display with a window manager: the status window and a main window show,
// then a box opens; while it shows it is above the status window, and afterwards the status
// window is back on top.
void CheckBoxesOpenAboveTheStatusWindow()
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(640, 480);
    main.show();
    TFormStatus status;
    status.show();
    ASSERT_TRUE(WaitFor([&] {
        const QList<quint64> s = Stacking();
        return s.contains(main.winId()) && s.contains(status.winId()) && MarkedAbove(status.winId());
    })) << "the status window shows on top";

    const struct {
        const char *what;
        std::function<void(std::function<void()> whileShown)> raise;
    } cases[] = {
        {"a dialog of the main window",
         [&](const std::function<void()> &whileShown) {
             QDialog dialog(&main);
             dialog.setWindowTitle(QStringLiteral("Dialog"));
             dialog.resize(300, 200);
             QTimer::singleShot(0, &dialog, [&] { whileShown(); dialog.reject(); });
             dialog.exec();
         }},
        {"the program's message box",
         [&](const std::function<void()> &whileShown) {
             QTimer::singleShot(0, [&] {
                 whileShown();
                 if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget()))
                     box->done(MessageResultNo);
             });
             UserMessage m{.Caption = QStringLiteral("Zorvane"), .Title = QStringLiteral("Question"),
                           .IconKind = MessageIconQuestion, .Mode = 0};
             m.Add(QStringLiteral("Go on?"));
             ReportUserMessage(m);
         }},
    };
    for (const auto &c : cases) {
        std::optional<bool> above;
        c.raise([&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box) {
                above = false;
                return;
            }
            const quint64 boxId = box->winId();
            above = WaitFor([&] {
                const QList<quint64> s = Stacking();
                return s.contains(boxId) && s.indexOf(boxId) > s.indexOf(status.winId());
            });
        });
        ASSERT_TRUE(above.has_value()) << c.what << ": no box showed";
        EXPECT_TRUE(*above) << c.what << " opened under the status window";
        EXPECT_TRUE(WaitFor([&] {
            const QList<quint64> s = Stacking();
            return MarkedAbove(status.winId()) && s.indexOf(status.winId()) > s.indexOf(main.winId());
        })) << c.what << ": the status window is not back on top after the box closed";
    }
}

// Another copy of the program, in a process of its own: its status window shows on top until the
// copy's standard input closes. Prints the window's id.
void ShowStatusWindowAsAnotherCopy()
{
    TFormStatus status;
    status.show();
    std::printf("status window %llu\n", static_cast<unsigned long long>(status.winId()));
    std::fflush(stdout);
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&loop] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);   // the test ends it long before
    loop.exec();
}

// A box of the program (here one raised as a second copy starts) opens above the status window of
// another copy that is running, which that copy keeps on top of every other window.
void CheckBoxesOpenAboveAnotherCopysStatusWindow()
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(OtherCopyMarker), QStringLiteral("1"));
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StatusStacking.BoxesOpenAboveAnotherCopysStatusWindow")});
    ASSERT_TRUE(other.waitForStarted(30000));
    quint64 statusId = 0;
    static const QRegularExpression line(QStringLiteral("status window (\\d+)"));
    QByteArray printed;
    ASSERT_TRUE(WaitFor([&] {
        printed += other.readAllStandardOutput();
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(printed));
        statusId = m.hasMatch() ? m.captured(1).toULongLong() : 0;
        return statusId != 0 && Stacking().contains(statusId) && MarkedAbove(statusId);
    })) << "the other copy's status window did not show on top: " << printed.constData();

    std::optional<bool> above;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        above = box && WaitFor([&] {
            const QList<quint64> s = Stacking();
            return s.contains(box->winId()) && s.indexOf(box->winId()) > s.indexOf(statusId);
        });
        if (auto *own = qobject_cast<TFormMessageBox *>(box))
            own->done(MessageResultClosed);
    });
    UserMessage m{.Caption = QStringLiteral("Create Games List [MAME]"), .Title = QStringLiteral("Games list being replaced."),
                  .IconKind = MessageIconWarning, .Mode = MessageModeClose};
    m.Add(QStringLiteral("Another running copy of the program is putting a new games list in place."));
    ReportUserMessage(m);
    other.closeWriteChannel();
    other.waitForFinished(30000);
    ASSERT_TRUE(above.has_value()) << "no box showed";
    EXPECT_TRUE(*above) << "the box opened under the other copy's status window";
}

// A stay-on-top window of a modal window (the images manager's floating preview) shows above it
// and stays there when the modal window is clicked; a box the modal window raises still opens
// above both, and the preview is back above the modal window once the box has closed. The
// status window keeps stepping down for the modal window.
void CheckOwnStayOnTopWindowsStayAboveTheirModalWindow()
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(640, 480);
    main.show();
    TFormStatus status;
    status.show();
    ASSERT_TRUE(WaitFor([&] { return Stacking().contains(status.winId()) && MarkedAbove(status.winId()); }));

    QDialog manager(&main);
    manager.setWindowTitle(QStringLiteral("Manager"));
    manager.resize(500, 400);
    std::optional<bool> checked;
    QTimer::singleShot(0, &manager, [&] {
        QWidget preview(&manager, Qt::Tool | Qt::WindowStaysOnTopHint);
        preview.setWindowTitle(QStringLiteral("Preview"));
        preview.resize(160, 120);
        preview.show();
        const quint64 managerId = manager.winId();
        const quint64 previewId = preview.winId();
        const auto above = [&](quint64 upper, quint64 lower) {
            const QList<quint64> s = Stacking();
            return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
        };
        checked = false;
        EXPECT_TRUE(WaitFor([&] { return above(previewId, managerId) && MarkedAbove(previewId); }))
            << "the preview opened under its modal window";
        EXPECT_TRUE(WaitFor([&] { return above(managerId, status.winId()) && !MarkedAbove(status.winId()); }))
            << "the status window did not step down for the modal window";
        // A click on the modal window raises it; the preview stays above.
        manager.raise();
        manager.activateWindow();
        QTest::qWait(300);
        EXPECT_TRUE(WaitFor([&] { return above(previewId, managerId); })) << "the preview fell behind at a click";

        QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                        QMessageBox::Yes | QMessageBox::No, &manager);
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(WaitFor([&] { return above(box.winId(), previewId); })) << "a box opened under the preview";
            box.done(QMessageBox::No);
        });
        box.exec();
        EXPECT_TRUE(WaitFor([&] { return above(previewId, managerId) && MarkedAbove(previewId); }))
            << "the preview is not back above its modal window after the box closed";
        checked = true;
        manager.reject();
    });
    manager.exec();
    ASSERT_EQ(checked, std::optional<bool>(true)) << "the modal window's checks did not run";
    EXPECT_TRUE(WaitFor([&] { return MarkedAbove(status.winId()); }))
        << "the status window is not back on top after the modal window closed";
}

// The status window of a job started from a modal window (an images manager's scan) stands above
// that window, and stays there when the window is clicked, although it steps down for modal
// windows; a box the window raises during the job still opens above the status window, which is
// back above the window once the box has closed. A job of the main window afterwards finds the
// status window on top of it as before, above no window of its own.
void CheckStatusWindowStandsAboveTheWindowItWasStartedFrom()
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(900, 700);
    main.show();
    TFormStatus status;
    const QPointer<TFormStatus> saved = FormStatus;
    FormStatus = &status;
    // The native window as it is now: Qt makes a window's native window anew when it shows again
    // after its stay-on-top hint changed, which the widget's own id does not follow.
    const auto id = [](QWidget &w) { return quint64(w.windowHandle() ? w.windowHandle()->winId() : w.winId()); };
    const auto above = [](quint64 upper, quint64 lower) {
        const QList<quint64> s = Stacking();
        return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
    };

    QDialog manager(&main);
    manager.setWindowTitle(QStringLiteral("Images Manager"));
    manager.resize(1000, 700);
    std::optional<bool> checked;
    QTimer::singleShot(0, &manager, [&] {
        checked = false;
                ASSERT_TRUE(WaitFor([&] { return above(id(manager), id(main)); })) << "the modal window did not show";
        ShowStatusWithTimer(&manager);
        EXPECT_TRUE(WaitFor([&] { return above(id(status), id(manager)) && MarkedAbove(id(status)); }))
            << "the status window of the modal window's job is not above it";
        manager.raise();
        manager.activateWindow();
        QTest::qWait(300);
        EXPECT_TRUE(WaitFor([&] { return above(id(status), id(manager)); })) << "the status window fell behind at a click";

        QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                        QMessageBox::Yes | QMessageBox::No, &manager);
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(WaitFor([&] { return above(id(box), id(status)); })) << "a box opened under the status window";
            box.done(QMessageBox::No);
        });
        box.exec();
        EXPECT_TRUE(WaitFor([&] { return above(id(status), id(manager)) && MarkedAbove(id(status)); }))
            << "the status window is not back above the modal window after the box closed";
        status.CloseStatus();
        checked = true;
        manager.reject();
    });
    manager.exec();
    ASSERT_EQ(checked, std::optional<bool>(true)) << "the modal window's checks did not run";

    ShowStatusWithTimer();
    EXPECT_TRUE(WaitFor([&] { return above(id(status), id(main)) && MarkedAbove(id(status)); }))
        << "the status window of a main window's job is not on top";
    EXPECT_EQ(status.windowHandle()->transientParent(), nullptr);
    status.CloseStatus();
    FormStatus = saved;
}

// The layout dimensions window stays above the main window, and steps down for every box or
// dialog of the program, which it would otherwise hide (it takes no input while they show): a
// modal tool window (the icons manager) and a box it raises ("Folder is empty."), and a box of the
// main window. It is back on top once they have closed.
void CheckLayoutDimensionsStepDownForBoxes()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(900, 700);
    main.show();
    TFormImageLayoutDimensions dimensions(&main);
    dimensions.show();
    const quint64 dimensionsId = dimensions.winId();
    const auto above = [](quint64 upper, quint64 lower) {
        const QList<quint64> s = Stacking();
        return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
    };
    const auto onTop = [&] { return above(dimensionsId, main.winId()) && MarkedAbove(dimensionsId); };
    ASSERT_TRUE(WaitFor(onTop)) << "the dimensions window shows on top: the main window " << main.winId() << ", it "
                                << dimensionsId << (MarkedAbove(dimensionsId) ? " (marked above)" : " (not marked above)")
                                << ", the stacking " << StackingText();

    QDialog manager(&main);
    manager.setWindowTitle(QStringLiteral("Icons Manager"));
    manager.resize(800, 600);
    std::optional<bool> checked;
    QTimer::singleShot(0, &manager, [&] {
        checked = false;
        const quint64 managerId = manager.winId();
        EXPECT_TRUE(WaitFor([&] { return above(managerId, dimensionsId) && !MarkedAbove(dimensionsId); }))
            << "the modal window opened under the dimensions window";
        QMessageBox box(QMessageBox::Information, QStringLiteral("Scan Missing"), QStringLiteral("Folder is empty."),
                        QMessageBox::Close, &manager);
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(WaitFor([&] { return above(box.winId(), dimensionsId); })) << "the box opened under the dimensions window";
            box.done(QMessageBox::Close);
        });
        box.exec();
        // The box has closed, the modal window still shows: the dimensions window stays under it.
        EXPECT_TRUE(WaitFor([&] { return above(managerId, dimensionsId) && !MarkedAbove(dimensionsId); }))
            << "the dimensions window came back over the modal window while it shows";
        checked = true;
        manager.reject();
    });
    manager.exec();
    ASSERT_EQ(checked, std::optional<bool>(true)) << "the modal window's checks did not run";
    EXPECT_TRUE(WaitFor(onTop)) << "the dimensions window is not back on top after the modal window closed";

    std::optional<bool> boxAbove;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        boxAbove = box && WaitFor([&] { return above(box->winId(), dimensionsId); });
        if (auto *own = qobject_cast<TFormMessageBox *>(box))
            own->done(MessageResultNo);
    });
    UserMessage m{.Caption = QStringLiteral("Zorvane"), .Title = QStringLiteral("Question"),
                  .IconKind = MessageIconQuestion, .Mode = 0};
    m.Add(QStringLiteral("Go on?"));
    ReportUserMessage(m);
    ASSERT_TRUE(boxAbove.has_value()) << "no box showed";
    EXPECT_TRUE(*boxAbove) << "the program's message box opened under the dimensions window";
    EXPECT_TRUE(WaitFor(onTop)) << "the dimensions window is not back on top after the box closed";
}

// The dimensions window opens where it was closed: the place kept is where its frame was, and
// where it opens again, however often it is opened and closed without a move.
void CheckLayoutDimensionsKeepTheirPlace()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    WriteFile(GetExtrasIniFile(), "[Layout Dimensions]\r\nScreenLeft=815\r\nScreenTop=396\r\n");
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(640, 480);
    main.show();
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        TFormImageLayoutDimensions dimensions(&main);
        dimensions.show();
        // Placed once the window manager has framed it.
        ASSERT_TRUE(WaitFor([&] { return Stacking().contains(dimensions.winId()) && dimensions.frameGeometry() != dimensions.geometry(); }))
            << "the window was not framed";
        EXPECT_TRUE(WaitFor([&] { return dimensions.frameGeometry().topLeft() == QPoint(815, 396); }))
            << "the frame is at " << dimensions.frameGeometry().x() << "," << dimensions.frameGeometry().y()
            << ", the client area at " << dimensions.geometry().x() << "," << dimensions.geometry().y();
        dimensions.close();
        const IniFile ini(GetExtrasIniFile());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout Dimensions"), QStringLiteral("ScreenLeft"), -1), 815);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout Dimensions"), QStringLiteral("ScreenTop"), -1), 396);
    }
}

// The busy box over a wait of a dialog (the Custom Parameters window's Run Command waiting for
// MAME) shows above that dialog and stays there when the dialog is clicked: the window manager
// raises a clicked window, however the program drops the click. Shown from the main window
// afterwards, it stands above no window of its own.
void CheckBusyBoxStaysAboveTheDialogThatWaits()
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(900, 700);
    main.show();
    const auto id = [](QWidget &w) { return quint64(w.windowHandle() ? w.windowHandle()->winId() : w.winId()); };
    const auto above = [](quint64 upper, quint64 lower) {
        const QList<quint64> s = Stacking();
        return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
    };
    QWidget &box = *FormApplyFilterMsgBox();
    QDialog custom(&main);
    custom.setWindowTitle(QStringLiteral("Game Custom Parameters"));
    custom.resize(1280, 620);
    std::optional<bool> checked;
    QTimer::singleShot(0, &custom, [&] {
        checked = false;
        ASSERT_TRUE(WaitFor([&] { return above(id(custom), id(main)); })) << "the dialog did not show";
        ShowBusyBox(QStringLiteral("Please wait"), QStringLiteral("Waiting for mame to answer c64 -listslots..."), true);
        EXPECT_TRUE(WaitFor([&] { return above(id(box), id(custom)); })) << "the busy box opened under the dialog that waits";
        custom.raise();
        custom.activateWindow();
        QTest::qWait(300);
        EXPECT_TRUE(WaitFor([&] { return above(id(box), id(custom)); })) << "the busy box fell behind the dialog at a click";
        CloseBusyBox();
        checked = true;
        custom.reject();
    });
    custom.exec();
    ASSERT_EQ(checked, std::optional<bool>(true)) << "the dialog's checks did not run";

    ShowBusyBox(QStringLiteral("Games Filters"), QStringLiteral("Applying filters, please wait..."), true);
    EXPECT_TRUE(WaitFor([&] { return above(id(box), id(main)) && MarkedAbove(id(box)); })) << "the busy box is not on top";
    EXPECT_EQ(box.windowHandle()->transientParent(), nullptr);
    CloseBusyBox();
}

}   // namespace

TEST(StatusStacking, BusyBoxStaysAboveTheDialogThatWaits)
{
    RunOnPrivateDesktop("StatusStacking.BusyBoxStaysAboveTheDialogThatWaits", ChildMarker, WithWindowManager(),
                        CheckBusyBoxStaysAboveTheDialogThatWaits);
}

TEST(StatusStacking, BoxesOpenAboveTheStatusWindow)
{
    RunOnPrivateDesktop("StatusStacking.BoxesOpenAboveTheStatusWindow", ChildMarker, WithWindowManager(),
                        CheckBoxesOpenAboveTheStatusWindow);
}

TEST(StatusStacking, BoxesOpenAboveAnotherCopysStatusWindow)
{
    if (qEnvironmentVariableIsSet(OtherCopyMarker)) {
        ShowStatusWindowAsAnotherCopy();   // the other copy this test starts
        return;
    }
    RunOnPrivateDesktop("StatusStacking.BoxesOpenAboveAnotherCopysStatusWindow", ChildMarker, WithWindowManager(),
                        CheckBoxesOpenAboveAnotherCopysStatusWindow);
}

TEST(StatusStacking, AModalWindowsOwnStayOnTopWindowsStayAboveIt)
{
    RunOnPrivateDesktop("StatusStacking.AModalWindowsOwnStayOnTopWindowsStayAboveIt", ChildMarker, WithWindowManager(),
                        CheckOwnStayOnTopWindowsStayAboveTheirModalWindow);
}

TEST(StatusStacking, StatusWindowStandsAboveTheWindowItWasStartedFrom)
{
    RunOnPrivateDesktop("StatusStacking.StatusWindowStandsAboveTheWindowItWasStartedFrom", ChildMarker, WithWindowManager(),
                        CheckStatusWindowStandsAboveTheWindowItWasStartedFrom);
}

TEST(StatusStacking, LayoutDimensionsStepDownForBoxes)
{
    RunOnPrivateDesktop("StatusStacking.LayoutDimensionsStepDownForBoxes", ChildMarker, WithWindowManager(),
                        CheckLayoutDimensionsStepDownForBoxes);
}

TEST(StatusStacking, LayoutDimensionsKeepTheirPlace)
{
    RunOnPrivateDesktop("StatusStacking.LayoutDimensionsKeepTheirPlace", ChildMarker, WithWindowManager(),
                        CheckLayoutDimensionsKeepTheirPlace);
}
