/*
 * Builds the parts shared by the windows that edit settings per system: the title row, the icon
 * grid of systems, the large-screen finish, the folder edit's binding and the folder prompt. The
 * functions keep no state of their own; they fill or connect widgets the caller passes in, and the
 * two callbacks read the caller's state when they run.
 */
#include "ui/imagesettings/SystemSettingsRows.h"
#include "ui/common/SmallDialogs.h"

#include "ui/common/SystemListViews.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QHBoxLayout *MakeSystemTitleRow(QWidget *owner, QLabel *&type, QLabel *&title, QLabel *&notAvailable)
{
    auto *row = new QHBoxLayout;
    type = new QLabel(owner);
    title = new QLabel(owner);
    notAvailable = new QLabel(QStringLiteral("THIS SYSTEM IS NOT AVAILABLE"), owner);
    notAvailable->setStyleSheet(QStringLiteral("color: #c03030; font-weight: bold"));
    QFont bold = title->font();
    bold.setBold(true);
    type->setFont(bold);
    title->setFont(bold);
    row->addWidget(type);
    row->addWidget(title, 1);
    row->addWidget(notAvailable);
    return row;
}

void SetupSystemsIconGrid(QListWidget *systems, bool largeScreen)
{
    if (largeScreen)
        SetUpIconTiles(systems, LargeScreenSystemIconSize, LargeScreenSystemTile);
    else
        SetUpIconTiles(systems, 48, QSize(92, 86));
    systems->setItemDelegate(new SystemItemDelegate(systems, largeScreen ? KindPicturePlace::ByIcon : KindPicturePlace::Corner));
    if (largeScreen) {
        // Five rows of fifteen hold every system: no scroll bar.
        const int frame = 2 * systems->frameWidth() + 2;
        // With cells of 156 by 243 and a one-pixel frame this is 15 * 156 + 4 = 2344 by 5 * 243 +
        // 4 = 1219. The scroll bar is turned off below, so a system beyond the 75 places would be
        // out of view.
        systems->setMinimumSize(15 * LargeScreenSystemTile.width() + frame, 5 * LargeScreenSystemTile.height() + frame);
        systems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    FillSystemsListOptions options;
    options.NoAllItems = true;
    options.UltraHD4K = largeScreen;
    FillSystemsList(systems, options);
}

void LayoutSystemSettingsWindow4K(QWidget *window, QBoxLayout *main, QPushButton *ok, QPushButton *cancel)
{
    ApplyLargeScreenMetrics(window, true);
    LayoutDialogButtons(window, ok, cancel, false, 0, 0);
    main->setContentsMargins(6, 6, 6, 6);
    // The width is the grid's 2340 pixels of cells, 12 for the two side margins and 4 for its
    // frame. The height is read last because the metrics and margins set above change the layout's
    // minimum.
    window->resize(2356, main->minimumSize().height());
}

void BindFolderEdit(QLineEdit *edit, QObject *owner, std::function<QString *()> currentFolder, const bool &filling)
{
    // The flag is captured by reference and read at each edit, so it must live as long as the
    // connection, which ends with the edit or the owner. The folder is also looked up anew each
    // time, so one connection serves whichever choice is current.
    QObject::connect(edit, &QLineEdit::textChanged, owner, [currentFolder = std::move(currentFolder), &filling](const QString &text) {
        if (QString *folder = currentFolder(); folder && !filling && *folder != text)
            *folder = text;
    });
}

std::function<QString(const QString &)> PlatformFolderChooser(QWidget *parent)
{
    // The program's folder chooser: the prompt, line breaks included, stands over the folders.
    Q_UNUSED(parent);
    return [](const QString &prompt) {
        QString folder;
        bool subFolders = false;
        // A cancelled dialog gives an empty string, which callers take as no choice made.
        return SelectDirectoryDialog(prompt, false, folder, QString(), subFolders) ? folder : QString();
    };
}
