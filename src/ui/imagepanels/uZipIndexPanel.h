#pragma once

#include "appearance/TPanelEx.h"

#include <QPixmap>

class QLabel;
class TShadowLabel;
struct ThemeSettings;

// The main window's notice shown while picture archives are listed: which emulator or system,
// which image category and which archive. It lies over the screenshots area or the games list.
class TZipIndexPanel : public TPanelEx {
    Q_OBJECT
public:
    explicit TZipIndexPanel(QWidget *parent);

    QLabel *InitZipSystemIcon = nullptr;
    TShadowLabel *LabelInitZipTitle = nullptr;
    TShadowLabel *LabelInitZipSystemTitle = nullptr;
    TShadowLabel *LabelInitZipImageCategory = nullptr;
    TShadowLabel *LabelInitZipFile = nullptr;

    // 374 x 96 with a 48-pixel icon, or 657 x 145 with a 68-pixel icon in the large-screen mode;
    // nothing changes when the panel already has the mode's size.
    void LayoutZipIndexPanel();
    int IconSize() const;
    // The Night Mode or light mode colours of the program's message panels.
    void ApplyColors(const ThemeSettings &settings);
    // One archive: the system's icon (none for the software-list families), its title, the
    // category and the archive's file name.
    void ShowStep(const QPixmap &icon, const QString &system, const QString &category, const QString &archiveName);
};
