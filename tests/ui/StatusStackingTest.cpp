// The status window stays on top of the program's windows; a box raised while it shows must still
// open above it, and a stay-on-top window of a modal window stays above that window. Only a real window manager decides the stacking, so the check runs in a child
// process on a private X server with openbox; without them it is skipped.

#include "core/UserMessages.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "common/TestFiles.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"

#include "common/XvfbRun.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr const char *ChildMarker = "ZV_STACKING_CHILD";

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

bool MarkedAbove(quint64 window)
{
    return RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .contains(QLatin1String("_NET_WM_STATE_ABOVE"));
}

// Waits (with events running) until the condition holds; false when it never does. The deadline
// is long: a busy machine's window manager may take seconds to restack, and a pass ends early.
bool WaitFor(const std::function<bool()> &condition, int ms = 30000)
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

// The layout dimensions window stays above a modal window of the program (the images manager)
// while it shows, and above a box that window raises, as it stays above the main window.
void CheckLayoutDimensionsStayAboveEveryWindow()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(640, 480);
    main.show();
    TFormImageLayoutDimensions dimensions(&main);
    dimensions.show();
    const auto above = [](quint64 upper, quint64 lower) {
        const QList<quint64> s = Stacking();
        return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
    };
    ASSERT_TRUE(WaitFor([&] { return above(dimensions.winId(), main.winId()) && MarkedAbove(dimensions.winId()); }))
        << "the dimensions window shows on top";
    QDialog manager(&main);
    manager.setWindowTitle(QStringLiteral("Manager"));
    manager.resize(600, 500);
    std::optional<bool> checked;
    QTimer::singleShot(0, &manager, [&] {
        checked = false;
        manager.raise();
        manager.activateWindow();
        QTest::qWait(300);
        EXPECT_TRUE(WaitFor([&] { return above(dimensions.winId(), manager.winId()) && MarkedAbove(dimensions.winId()); }))
            << "the dimensions window went under the modal window";
        QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                        QMessageBox::Yes | QMessageBox::No, &manager);
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(WaitFor([&] { return MarkedAbove(dimensions.winId()); })) << "it stepped down for a box";
            box.done(QMessageBox::No);
        });
        box.exec();
        EXPECT_TRUE(WaitFor([&] { return above(dimensions.winId(), manager.winId()); }));
        checked = true;
        manager.reject();
    });
    manager.exec();
    ASSERT_EQ(checked, std::optional<bool>(true)) << "the modal window's checks did not run";
}

}   // namespace

TEST(StatusStacking, BoxesOpenAboveTheStatusWindow)
{
    RunOnPrivateDesktop("StatusStacking.BoxesOpenAboveTheStatusWindow", ChildMarker, WithWindowManager(),
                        CheckBoxesOpenAboveTheStatusWindow);
}

TEST(StatusStacking, AModalWindowsOwnStayOnTopWindowsStayAboveIt)
{
    RunOnPrivateDesktop("StatusStacking.AModalWindowsOwnStayOnTopWindowsStayAboveIt", ChildMarker, WithWindowManager(),
                        CheckOwnStayOnTopWindowsStayAboveTheirModalWindow);
}

TEST(StatusStacking, LayoutDimensionsStayAboveEveryWindow)
{
    RunOnPrivateDesktop("StatusStacking.LayoutDimensionsStayAboveEveryWindow", ChildMarker, WithWindowManager(),
                        CheckLayoutDimensionsStayAboveEveryWindow);
}
