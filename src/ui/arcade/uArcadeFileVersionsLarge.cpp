/*
 * Gathers, for each arcade system that has both an emulator and a games list file, the version of
 * each, and shows them in a modal window of fixed size. MenuViewFilesVersionsClick is the entry:
 * it has FileVersionsPanels turn the registry into plain panel records, then hands these to the
 * dialog. The dialog only lays out those ready texts and never goes back to the registry.
 * UltraHD4KMode is read once, in the constructor, and picks the fonts, icon size and margins.
 */
#include "ui/arcade/uArcadeFileVersionsLarge.h"

#include "core/DataPaths.h"
#include "core/Globals.h"
#include "appearance/LargeScreenLayouts.h"
#include "media/icons/ProgramIcons.h"
#include "ui/arcade/ArcadeGameLauncher.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Folder and file name are joined with nothing between them, so the separator must already be in
// one of the two. A directory of that name doesn't count as a list.
bool GamesListFileExists(int system)
{
    return QFileInfo(GamesListFolder(0, system) + GetEmulatorListFileName(system, 0)).isFile();
}

} // namespace

QString VersionFromV(const QString &text)
{
    // The match is the first space followed by a small v, and the cut starts one past the space:
    // "MAME v0.139" matches at 4 and gives "v0.139". Text without a match, empty text included,
    // comes back whole.
    const int v = int(text.indexOf(QLatin1String(" v")));
    return v < 0 ? text : text.mid(v + 1);
}

QList<FileVersionsPanel> FileVersionsPanels(const ArcadeEmulatorRegistry &registry)
{
    QList<FileVersionsPanel> panels;
    // Systems count from 1, so entry 0 of the registry is skipped.
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        if (!HasArcadeSystemEmulator(registry, s) || !GamesListFileExists(s))
            continue;
        const QString listVersion = GetGamesListVersion(s);
        FileVersionsPanel p;
        p.system = s;
        p.title = ArcadeSystemTitle(s, true, registry.EmulatorFile[size_t(s)]);
        p.executable = registry.EmulatorFile[size_t(s)];
        // A games list version of "-" is turned into empty text first, since VersionFromV would
        // return the dash unchanged.
        p.versionLines = QStringLiteral("Emulator   : ") + VersionFromV(registry.EmulatorVersion[size_t(s)])
            + QStringLiteral("\nGames List: ") + VersionFromV(listVersion == QLatin1String("-") ? QString() : listVersion);
        panels << p;
    }
    return panels;
}

TFormArcadeFileVersionsLarge::TFormArcadeFileVersionsLarge(const QList<FileVersionsPanel> &panels, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("MAME and Arcade Files Versions"));
    const bool large = UltraHD4KMode != 0;
    if (large)
        ApplyLargeScreenMetrics(this, true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(PanelGap);
    // The window is its panels plus the margin: half of it on each side.
    const int margin = large ? LargeScreenMargin / 2 : 0;
    grid->setContentsMargins(margin, margin, margin, margin);
    for (int i = 0; i < panels.size(); ++i) {
        const FileVersionsPanel &p = panels[i];
        // Object names follow the position in the list, not the system number: if only systems 2
        // and 5 qualify, their panels are Panel1 and Panel2.
        const QString n = QString::number(i + 1);
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel") + n);
        panel->setFrameShape(QFrame::StyledPanel);
        auto *row = new QHBoxLayout(panel);
        // The emulator's icon beside its texts.
        auto *image = new QLabel(panel);
        image->setObjectName(QStringLiteral("Image") + n);
        const int iconSize = large ? 96 : 48;
        image->setFixedSize(iconSize, iconSize);
        image->setPixmap(ArcadeSystemIcon(p.system, iconSize));
        row->addWidget(image, 0, Qt::AlignTop);
        auto *box = new QVBoxLayout;
        row->addLayout(box, 1);
        auto *title = new QLabel(p.title, panel);
        title->setObjectName(QStringLiteral("LabelSystemTitle") + n);
        QFont titleFont = title->font();
        titleFont.setBold(true);
        titleFont.setPointSize(large ? 18 : titleFont.pointSize() + 2);
        title->setFont(titleFont);
        auto *file = new QLabel(p.executable, panel);
        file->setObjectName(QStringLiteral("LabelEmuFileName") + n);
        file->setStyleSheet(QStringLiteral("color: grey;"));
        auto *version = new QLabel(p.versionLines, panel);
        version->setObjectName(QStringLiteral("LabelVersionInfo") + n);
        QFont mono(QStringLiteral("monospace"));
        // The hint lets Qt choose another typewriter font where no family is called "monospace".
        mono.setStyleHint(QFont::TypeWriter);
        if (large)
            mono.setPointSize(14);
        version->setFont(mono);
        if (large) {
            QFont fileFont = file->font();
            fileFont.setPointSize(16);
            file->setFont(fileFont);
        }
        box->addWidget(title);
        box->addWidget(file);
        box->addWidget(version);
        // A path longer than the panel widens it rather than being cut.
        panel->setMinimumWidth(large ? LargePanelWidth : 420);
        // Panels 1 to 4 form the first column, 5 to 8 the second.
        grid->addWidget(panel, i % 4, i / 4);
    }
    // Must come after the loop: the size hint is taken from the layout, which has to hold all
    // panels with their minimum widths by then.
    setFixedSize(sizeHint());
}

void TFormArcadeFileVersionsLarge::keyPressEvent(QKeyEvent *event)
{
    // The window has no button for Enter to press, so it is closed here. Escape also ends in
    // accept, where QDialog itself would reject.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MenuViewFilesVersionsClick(const ArcadeEmulatorRegistry &registry, QWidget *parent)
{
    // A window without a panel tells nothing: it opens only when a system has both an
    // executable and a games list.
    const QList<FileVersionsPanel> panels = FileVersionsPanels(registry);
    if (panels.isEmpty())
        return;
    TFormArcadeFileVersionsLarge window(panels, parent);
    window.exec();
}

#include "moc_uArcadeFileVersionsLarge.cpp"
