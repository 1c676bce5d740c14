// The stay-on-top windows step down while a dialog shows, so that it never opens under them; the
// ones a modal window keeps beside it (the images manager's floating preview) stay above it while it
// asks its own question in a box that stays on top itself, and so opens above them all the same.
// What is read here is the native window's stacking hint the program sets; the window manager's
// stacking itself is checked on a real X server (the status window's stacking tests).

#include "appearance/StayOnTopYield.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

TEST(StayOnTopYield, AModalWindowsPreviewStaysOnTopWhileTheWindowAsks)
{
    KeepDialogsAboveStayOnTopWindows();
    QWidget main;
    main.setWindowTitle("Main");
    main.show();
    QDialog manager(&main);
    manager.setWindowTitle("Images Manager");
    manager.setWindowModality(Qt::ApplicationModal);
    manager.show();
    QWidget preview(&manager, Qt::Tool | Qt::WindowStaysOnTopHint);
    preview.setWindowTitle("Not Used Image");
    preview.show();
    QWidget status(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    status.show();
    QApplication::processEvents();
    const auto onTop = [](QWidget &w) { return w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
    ASSERT_TRUE(onTop(preview));
    EXPECT_FALSE(onTop(status)) << "a stay-on-top window of no modal window steps down for the manager";

    const struct {
        const char *what;
        QWidget *asker;
        bool staysOnTop;      // the box stays on top itself (the program's message box)
        bool previewOnTop;    // the preview keeps its place meanwhile
    } rows[] = {
        {"the manager's question in the program's box", &manager, true, true},
        {"a plain dialog of the manager, which would open under the preview", &manager, false, false},
        {"a box of the main window's", &main, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QDialog box(row.asker);
        box.setWindowTitle("Delete invalid image files.");
        if (row.staysOnTop)
            KeepAboveEveryWindow(&box);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(onTop(preview), row.previewOnTop);
        EXPECT_FALSE(onTop(status)) << "other windows still step down for it";
        box.hide();
        QApplication::processEvents();
        EXPECT_TRUE(onTop(preview)) << "back on top once the box has closed";
    }
}
