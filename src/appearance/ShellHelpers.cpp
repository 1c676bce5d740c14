/*
 * Places windows and menus on the screen, hands documents and addresses to the desktop, lists
 * display modes and fetches icons for programs and files. The functions keep no state of their own
 * between calls; larger ones are built from smaller ones here, so a change to a helper reaches its
 * callers. Fitting a window goes from its frame margins to its frame, then to the screen that
 * shows most of it, then to a corrected frame. Icon functions go from an image read from an
 * executable to a scaled pixmap, then to an image list or a label.
 */
#include "appearance/ShellHelpers.h"

#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "appearance/TImageList.h"
#include "appearance/TShadowLabel.h"
#include "media/icons/ProgramIcons.h"
#include "platform/JudgedPaths.h"
#include "platform/PeIcons.h"
#include "platform/PlatformServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QPoint CenteredPosition(QSize size, QRect area)
{
    // With a basis of 1920 and an extent of 800 this gives 560. An extent of 1200 on a basis of
    // 1000 gives 500 - 600 - 1 = -101, so the overhang is spread over both sides; equal sizes give
    // -1, not 0.
    auto place = [](int basis, int extent) { return extent < basis ? (basis - extent) / 2 : basis / 2 - extent / 2 - 1; };
    return {area.left() + place(area.width(), size.width()), area.top() + place(area.height(), size.height())};
}

void CenterFormOnScreen(QWidget *form, bool wholeScreen)
{
    if (!form)
        return;
    // A form without a screen of its own falls back to the primary one; with no screen at all the
    // form stays where it is.
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect full = screen->geometry();
    const QRect work = screen->availableGeometry();
    const QRect area(full.left(), full.top(), full.width(), wholeScreen ? full.height() : work.height());
    form->move(CenteredPosition(form->frameGeometry().size(), area));
}

QRect FitFrameInside(QRect frame, QRect area, QSize minimum)
{
    if (!area.isValid() || area.contains(frame))
        return frame;
    // The order matters: the size is first cut to the area, then raised to the minimum, so the
    // minimum wins when the two conflict. The default QSize() is -1 by -1 and raises nothing.
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimum);
    // Past the right or bottom edge it moves back; a window larger than the area keeps its top
    // left corner there.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - size.width()));
    // QRect::bottom() is the last row inside, hence the + 1. In an area of rows 0 to 1039, a frame
    // 300 high at 900 moves to 1040 - 300 = 740; one 1200 high would get -160, which the outer max
    // turns into 0.
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

namespace {

// All four margins are zero while the two rectangles are equal, which is how the callers here
// recognise a window that has no frame, or none yet.
QMargins ClientInsetInFrame(const QWidget *window)
{
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool TakesDesktopFrame(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return !(flags & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

}   // namespace

QMargins WindowFrameMargins(const QWidget *window)
{
    if (!window)
        return {};
    // A window that will not take a desktop frame returns its zero margins here, so it does not
    // borrow those of another window.
    if (const QMargins own = ClientInsetInFrame(window); !own.isNull() || !TakesDesktopFrame(window))
        return own;
    // Not framed yet: the desktop gives it the frame it gives the program's other windows.
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && TakesDesktopFrame(other) && other->windowType() == window->windowType()
            && !other->isMaximized())
            if (const QMargins frame = ClientInsetInFrame(other); !frame.isNull())
                return frame;
    // The second pass drops the demand for the same window type: a frame of another kind is a
    // closer estimate than none.
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && TakesDesktopFrame(other) && !other->isMaximized())
            if (const QMargins frame = ClientInsetInFrame(other); !frame.isNull())
                return frame;
    return {};
}

// Each timer tick, and one call made at once, answers at most one window, so stacked dialogs are
// closed over several rounds from the top down.
void AnswerOpenDialogsWhileEnding(QObject *owner, std::function<void()> close)
{
    const auto round = [close = std::move(close)] {
        // The innermost first: a pop-up menu, then the modal window it may stand over.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget *modal = QApplication::activeModalWidget()) {
            // reject() ends a dialog's exec() with the Rejected result, so the code waiting on it
            // takes its cancel path.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (close) {
            // Runs again at later ticks for as long as the timer lives, so it must bear being
            // called repeatedly.
            close();
        }
    };
    // Each answer returns from its window's own event loop first; what the code after it opens is
    // answered at the next round.
    auto *rounds = new QTimer(owner);
    rounds->setInterval(50);
    // The timer is both sender and context and is a child of the owner, so deleting the owner ends
    // the rounds and the connection together.
    QObject::connect(rounds, &QTimer::timeout, rounds, round);
    rounds->start();
    // The first round does not wait for the 50 ms. It calls the local copy, which remains valid
    // even if the owner and its timer go away during the call.
    round();
}

// Works on the frame, not the client area, so that the title bar is brought back into view too.
// The margins are added to find the frame and taken off again when the result is applied.
void KeepWindowOnScreen(QWidget *window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen() || window->isMinimized())
        return;
    const QMargins margins = WindowFrameMargins(window);
    const bool created = window->testAttribute(Qt::WA_WState_Created);
    const bool framed = !ClientInsetInFrame(window).isNull();
    // Before the window exists its place is its frame's (move()); once it exists but is not framed
    // yet, its place is its client area's.
    QRect frame;
    if (framed)
        frame = window->frameGeometry();
    else if (!created)
        frame = QRect(window->pos(), window->size().grownBy(margins));
    else
        frame = window->geometry().marginsAdded(margins);
    const QScreen *best = nullptr;
    // Starting from 0 with a strict comparison means that a screen showing nothing of the frame is
    // not chosen, and that the first of two equal screens wins.
    qint64 shown = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        const qint64 area = common.isValid() ? qint64(common.width()) * common.height() : 0;
        if (area > shown) {
            shown = area;
            best = screen;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return;
    // The minimum size counts the client area only, so the margins are added to compare it with a
    // frame.
    const QRect fitted = FitFrameInside(frame, best->availableGeometry(), window->minimumSize().grownBy(margins));
    if (fitted == frame)
        return;
    if (created) {
        // setGeometry() takes the client rectangle, while move() below takes the frame's corner.
        // With a top margin of 30, a frame fitted at row 0 needs its client area at row 30.
        window->setGeometry(fitted.marginsRemoved(margins));
    } else {
        window->resize(fitted.size().shrunkBy(margins));
        window->move(fitted.topLeft());
    }
}

// On a screen 1920 by 1080, a control 800 wide goes to 960 - 400 - 1 = 559 and gets a height of
// 960 from row 50, leaving 70 below. In the 4K mode, 100 is left above and below.
void FitControlToScreenHeight(QWidget *control)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!control || !screen)
        return;
    const QSize s = screen->size();
    const int left = s.width() / 2 - control->width() / 2 - 1;
    if (UltraHD4KMode)
        control->setGeometry(left, 100, control->width(), s.height() - 200);
    else
        control->setGeometry(left, 50, control->width(), s.height() - 120);
}

void HighlightInvalidEdit(QWidget *edit)
{
    if (!edit)
        return;
    // This replaces whatever style sheet the edit had, and nothing here puts the old one back.
    edit->setStyleSheet(QStringLiteral("background-color: #7878E6;"));   // 0xE67878 in the stored colour order
    edit->setFocus();
}

void PopupMenuBelowControl(QWidget *control, QMenu *menu)
{
    if (!control || !menu)
        return;
    // popup() returns at once, without waiting for a choice, so the menu has to outlive this call.
    menu->popup(control->mapToGlobal(QPoint(0, control->height() + 1)));
}

// A given text takes precedence and the source is then not looked at. True means that the request
// was handed on; a failure can still be reported afterwards through the late callback.
bool OpenInShell(QObject *source, const QString &text)
{
    QString target = text;
    if (target.isEmpty() && source) {
        // Only labels and menu items keep an address in their hint; any other control opens nothing.
        if (auto *label = qobject_cast<QLabel *>(source))
            target = label->toolTip();
        else if (auto *shadow = qobject_cast<TShadowLabel *>(source))
            target = shadow->toolTip();
        else if (auto *action = qobject_cast<QAction *>(source))
            target = action->statusTip();   // menu items keep their address as the hint
    }
    if (target.isEmpty())
        return false;
    QString reason;
    // The target is captured by value because the callback may run after this function has
    // returned. The queued call shows the report from the application's event loop instead of
    // inside the callback.
    const auto lateFailure = [target](const QString &why) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [target, why] { ReportNotOpened(target, why); }, Qt::QueuedConnection);
    };
    if (OpenInDesktop(target, &reason, lateFailure))
        return true;
    ReportNotOpened(target, reason);
    return false;
}

void ReportNotOpened(const QString &target, const QString &reason)
{
    // Only the prefix decides the title and which advice may follow; a target that is neither a
    // web address nor an existing file gets the reason alone.
    const bool web = target.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
                  || target.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    UserMessage message;
    message.Caption = QStringLiteral("Error");
    message.Title = web ? QStringLiteral("Open Web Address") : QStringLiteral("Open File");
    message.IconKind = MessageIconError;
    message.Add(QStringLiteral("    Could not open "));
    message.Add(QLatin1Char('"') + target + QLatin1Char('"'), 3);
    message.Add(QStringLiteral(": ") + reason);
    // A file refused under the link rule, or one not handed on from a folder others may write to,
    // is no matter of the desktop's choice of application.
    if (!web && QFileInfo(target).isFile() && RefusedLinkWriteReason(target).isEmpty() && OpenFolderOnTheWay(target).isEmpty())
        message.Add(QStringLiteral("\r\n\r\n    Choose an application for this kind of file in the desktop's settings (xdg-mime sets it too)."));
    else if (web)
        message.Add(QStringLiteral("\r\n\r\n    Choose a web browser in the desktop's settings (xdg-settings sets it too)."));
    ReportUserMessage(message);
}

QList<DisplayMode> SystemDisplayModes()
{
    QList<DisplayMode> modes;
    QSize largest;
    for (QScreen *screen : QGuiApplication::screens()) {
        // geometry() is in device independent pixels, so the ratio turns it into real ones: 1280
        // by 720 at 1.5 gives 1920 by 1080.
        const QSize size = screen->geometry().size() * screen->devicePixelRatio();
        modes.append({size.width(), size.height(), screen->depth() >= 24 ? 32 : screen->depth(),
                      qRound(screen->refreshRate())});
        // Width and height grow separately: screens of 1920x1080 and 1080x1920 give 1920x1920.
        // Without any screen it stays invalid, no common mode fits and the list is empty.
        largest = largest.expandedTo(size);
    }
    static constexpr QSize common[] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                       {1280, 1024}, {1366, 768},  {1600, 900},  {1920, 1080},
                                       {2560, 1440}, {3840, 2160}};
    for (const QSize &size : common)
        if (size.width() <= largest.width() && size.height() <= largest.height())
            modes.append({size.width(), size.height(), 32, 60});
    return modes;
}

void AddDisplayModeTexts(QStringList &list, const QList<DisplayMode> &modes, bool only32)
{
    for (const DisplayMode &mode : modes) {
        if (only32 && mode.BitsPerPixel != 32)
            continue;
        QString text = QString::number(mode.Width) + QLatin1Char('x') + QString::number(mode.Height);
        if (!only32)
            text += QLatin1Char('@') + QString::number(mode.RefreshRate);
        // A screen's own mode often repeats a common one. With only32, 1920x1080 at 144 and at 60
        // Hz become one entry; otherwise the rate keeps them apart. Texts the caller already had
        // in the list count as well.
        if (!list.contains(text))
            list.append(text);
    }
}

void ListDisplayModes(QStringList &list, bool only32) { AddDisplayModeTexts(list, SystemDisplayModes(), only32); }

void FillDisplayModesCombo(QComboBox *combo, bool withAuto)
{
    if (!combo)
        return;
    QStringList modes;
    ListDisplayModes(modes, true);
    // Plain text order would put 1024x768 before 800x600. "Auto" is added after the sort, directly
    // to the combo, so it stays ahead of the modes.
    std::stable_sort(modes.begin(), modes.end(),
                     [](const QString &a, const QString &b) { return CompareNatural(a, b) < 0; });
    if (withAuto)
        combo->addItem(QStringLiteral("Auto"));
    combo->addItems(modes);
    combo->setCurrentIndex(0);
}

bool ExtractExeIcon(const QString &path, QPixmap &icon, int width, int height)
{
    // The longer side is requested and the image is then scaled with its proportions kept, so a
    // square icon asked for at 32 by 16 comes out 16 by 16. The caller's pixmap is untouched when
    // nothing could be read.
    const QImage image = ReadPeIcon(path, std::max(width, height));
    if (image.isNull())
        return false;
    icon = QPixmap::fromImage(image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return !icon.isNull();
}

void AssignIconToImage(const QPixmap &icon, QLabel *image, int width, int height)
{
    // A null icon leaves the label's present picture in place.
    if (!image || icon.isNull())
        return;
    image->setPixmap(icon.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

int AddExeIconToImageList(const QString &path, TImageList *list, int fallbackSize, QLabel *image, int index)
{
    if (!list || !QFileInfo(path).isFile())
        return -1;
    QPixmap icon;
    bool fallback = false;
    if (!ExtractExeIcon(path, icon, list->Width(), list->Height())) {
        // The second attempt is skipped when the fallback size equals the list's width. Failing
        // here returns before the list or the label is touched.
        if (fallbackSize == list->Width() || !ExtractExeIcon(path, icon, fallbackSize, fallbackSize))
            return -1;
        fallback = true;
    }
    // An index outside the list adds a new picture instead of replacing one, so callers must keep
    // the returned index.
    if (index < 0 || index >= list->Count())
        index = list->Add(icon);
    else
        list->Replace(index, icon);
    if (image) {
        // A fallback icon is shown at the fallback size; otherwise the label's own size decides.
        if (fallback)
            AssignIconToImage(icon, image, fallbackSize, fallbackSize);
        else
            AssignIconToImage(icon, image, image->width(), image->height());
    }
    return index;
}

int AddShellIconToImageList(const QString &fileName, TImageList *list)
{
    if (!list || fileName.isEmpty())
        return -1;
    // MatchExtension judges by the name without reading the file. The type's specific icon is
    // tried first, then the generic one for its family.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        return -1;
    const QPixmap pixmap = icon.pixmap(list->Size());
    return pixmap.isNull() ? -1 : list->Add(pixmap);
}

QString GetAssociatedCommand(const QString &extension) { return AssociatedApplication(extension).value_or(QString()); }

QPixmap EmulatorFileIcon(const QString &path, int size)
{
    QPixmap icon;
    if (ExtractExeIcon(path, icon, size, size))
        return icon;
    // Lower case makes "Run.SH" count as a script. This point is reached only when no icon could
    // be read from the file itself.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool script = suffix == QLatin1String("sh") || suffix == QLatin1String("bat") || suffix == QLatin1String("cmd");
    return InterfaceIcon(script ? QStringLiteral("terminal.ico") : QStringLiteral("miscellaneous.ico"), size);
}
