#pragma once

#include "core/SplashSettings.h"
#include "appearance/TBitBtnEx.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;

class QSpinBox;
class TShadowLabel;

// The status window's progress bar: a gradient background and a gradient bar in one of the
// schemes of the splash settings.
class TStatusProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusProgressBar(QWidget *parent = nullptr);
    int Position() const { return position_; }
    void SetPosition(int percent);   // 0..100
    const ProgressBarColors &Colors() const { return colors_; }
    void SetColors(const ProgressBarColors &colors);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int position_ = 0;
    ProgressBarColors colors_{};
};

// A colour box of the settings panels: a swatch that opens the colour chooser.
class TSplashColorBox : public QPushButton {
    Q_OBJECT
public:
    explicit TSplashColorBox(const QString &hint, QWidget *parent = nullptr);
    quint32 Selected() const { return color_; }
    void SetSelected(quint32 color, bool notify);
    quint32 CustomColor = 0;   // the custom slot of a progress bar box

Q_SIGNALS:
    void ColorSelected(quint32 color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    quint32 color_ = 0;
};

// The borderless splash window shown while the program starts and while long jobs run: logo,
// status type, message, progress, elapsed time and version. Opened from "Customize Splash
// Screen" it edits its own look, kept in splash.ini.
class TFormStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFormStatus(QWidget *parent = nullptr);
    ~TFormStatus() override;

    // Answers true while the main window starts up: jobs then leave the timer running.
    std::function<bool()> StartupInProgress;

    QLabel *ImageBk = nullptr;
    TShadowLabel *LabelStatusType = nullptr;
    TShadowLabel *LabelMessage = nullptr;
    TShadowLabel *LabelTimer = nullptr;
    TShadowLabel *LabelVersion = nullptr;
    TShadowLabel *LabelSoftwareScanCount = nullptr;
    QFrame *ProgressBarPanel = nullptr;
    TStatusProgressBar *ProgressBar = nullptr;
    TBitBtnEx *StatusButtonClose = nullptr;

    QGroupBox *SplashScreenSettingsBox = nullptr;
    QCheckBox *SplashScreenEnableAlternateLogoFile = nullptr;
    QCheckBox *SplashScreenEnableTextsAlternateLayout = nullptr;
    QCheckBox *SplashScreen4KUltraSize = nullptr;
    QGroupBox *SplashScreenSettingsTextFontColorsBox = nullptr;
    TSplashColorBox *SplashScreenTitleTextColor = nullptr;
    TSplashColorBox *SplashScreenMessageTextColor = nullptr;
    TSplashColorBox *SplashScreenTimerTextColor = nullptr;
    TSplashColorBox *SplashScreenSoftwareTextColor = nullptr;
    TSplashColorBox *SplashScreenVersionInfoTextColor = nullptr;
    TSplashColorBox *SplashScreenTextShadowColorAll = nullptr;
    TSplashColorBox *SplashScreenTitleShadowColor = nullptr;
    TSplashColorBox *SplashScreenMessageShadowColor = nullptr;
    TSplashColorBox *SplashScreenTimerShadowColor = nullptr;
    TSplashColorBox *SplashScreenSoftwareShadowColor = nullptr;
    TSplashColorBox *SplashScreenVersionInfoShadowColor = nullptr;
    QCheckBox *SplashScreenShowTextShadows = nullptr;
    QCheckBox *SplashScreenTextShadowColor_OneColor = nullptr;
    QSpinBox *SplashScreenTextShadowDistance = nullptr;
    QSpinBox *SplashScreenVersionInfoPositionX = nullptr;
    QSpinBox *SplashScreenVersionInfoPositionY = nullptr;
    QComboBox *SplashScreenProgressBarColorScheme = nullptr;
    TSplashColorBox *SplashScreenProgressBarColorBackTop = nullptr;
    TSplashColorBox *SplashScreenProgressBarColorBackDown = nullptr;
    TSplashColorBox *SplashScreenProgressBarColorBackBorder = nullptr;
    TSplashColorBox *SplashScreenProgressBarColorBarTop = nullptr;
    TSplashColorBox *SplashScreenProgressBarColorBarDown = nullptr;
    TBitBtnEx *ProgressBarCopyCurrentColorsToCustomButton = nullptr;
    TBitBtnEx *ColorsBoxButtonDefault = nullptr;
    TBitBtnEx *VersionInfoPositionButtonDefault = nullptr;
    TBitBtnEx *ProgressBarSchemeButtonDefault = nullptr;

    // The status operations.
    void StartStatusTimer();
    void StopStatusTimer(bool force);
    // From 00:00:00 again: a new piece of work starts while the window was kept up (at start-up,
    // after the user's own time in a dialog).
    void RestartStatusTimer();
    void SetStatusType(const QString &text, bool append);
    void SetStatusMessage(const QString &text, bool processMessages);
    void SetStatusProgress(int percent);
    void SetStatusProgressCount(qint64 done, qint64 total);
    void SetVersionText(const QString &text);

    bool TimerRunning() const { return timer_.isActive(); }
    bool InSettingsMode() const { return !StatusButtonClose->isHidden(); }
    // "Customize Splash Screen": opens the window in settings mode unless it already shows.
    void OpenSettingsMode();
    // Closes the window and resets it for the next job.
    void CloseStatus();
    // The window the job that shows the status window next is started from (a manager, a
    // dialog): while it shows, the status window stands above that window, and stays on top while
    // that window is the newest box or dialog. A job that names none and starts while a modal
    // window shows stands above the modal window; the main window's jobs need none, since the
    // status window stays on top of it anyway. Forgotten when the status window hides.
    void SetStartedFrom(QWidget *window);
    // The window the status window stands above while it shows; null when none.
    QWidget *StandsAbove() const { return standsAbove_; }
    void setVisible(bool visible) override;
    // While the job that shows the window next runs, it stands where it hides the least of
    // `area` (screen coordinates: the games list the user already sees); closing it puts it back
    // in the middle of the screen for later jobs.
    void KeepClearOf(const QRect &area);
    // The large-screen mode was switched: sizes, logo and layout are made again for the mode.
    void ApplyScreenMode();

    const SplashSettings &Settings() const { return settings_; }
    // The values of "splash.ini" read as their defaults ("file: [section] key=value"), handed over
    // once to the start-up report.
    QStringList TakeSettingsOutOfRange() { return std::exchange(settingsOutOfRange_, {}); }
    SplashSize CurrentSize() const;
    QString SettingsFile() const;
    // The logo file for the current size: the alternate when asked and present, else the standard.
    QString LogoFile() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildSettingsPanels();
    void ApplySettings();
    void ApplyTextColors();
    void ApplyShadows();
    void ApplyLayout();
    // The progress, timer, status type, message and software counter rows.
    QList<QWidget *> TextRows() const;
    void PlaceTextRows();
    void SetMessageCaption(const QString &text);
    void ApplyProgressScheme();
    void LoadLogo();
    void UpdateTimerLabel();
    void ReadSettingsFile();
    void CloseSettingsMode();
    void ApplyCompactSettingsLayout();
    void PlaceVersionLabel();
    void SyncVersionGauges();
    void FitWindow();

    SplashSettings settings_;
    QStringList settingsOutOfRange_;
    bool settingsRead_ = false;
    bool shownOnce_ = false;
    bool wideScreen_ = true;
    QTimer timer_;
    QElapsedTimer elapsed_;
    QElapsedTimer lastProcess_;
    QPoint dragOffset_;
    bool draggingVersion_ = false;
    bool filling_ = false;
    QWidget *settingsPanel_ = nullptr;
    QRect keepClear_;
    int textRowsRise_ = 0;   // how far the text rows stand above their places for a longer message
    QPointer<QWidget> startedFrom_;
    QPointer<QWidget> standsAbove_;
};

// The place of a window of `size` inside `screen` that covers the least of `area`: one of the
// screen's corners or the middles of its edges, the bottom right first when several are as good.
QPoint PlaceClearOf(QSize size, const QRect &screen, const QRect &area);

// The one status window of the program (created by the start-up); null before that.
extern QPointer<TFormStatus> FormStatus;

// The status operations for every job; each does nothing while there is no status window.
void StartStatusTimer();
void StopStatusTimer(bool force);
void SetStatusType(const QString &text, bool append = false);
void SetStatusMessage(const QString &text, bool processMessages = true);
void SetStatusProgress(int percent);
void SetStatusProgressCount(qint64 done, qint64 total);
// Shows the status window when hidden and starts its timer when stopped. `startedFrom`: the
// window the job was started from, which the status window then stands above (see
// TFormStatus::SetStartedFrom).
void ShowStatusWithTimer(QWidget *startedFrom = nullptr);
// While set, the status window stays hidden and what a job reports (its kind, its message and its
// progress in percent) goes to `show` instead: the main window shows a job's progress itself when
// the window could stand nowhere without hiding the list or its controls. Empty: the window again.
using StatusMirror = std::function<void(const QString &type, const QString &message, int percent)>;
void SetStatusMirror(StatusMirror show);
// A keep-alive call for long jobs: lets the window repaint (no user input) at most every
// `intervalMs` milliseconds, however often it is called.
std::function<void()> ThrottledEventPump(int intervalMs = 50);
