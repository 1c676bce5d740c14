#pragma once

#include "arcade/ArcadeEmulatorsIni.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class EmulatorAnswerListener;
struct EmulatorQuestion;

// "Arcade Emulators Setup": an executable for each of the eight arcade emulators and, for MAME,
// two alternative builds. Works on a copy of the registry; Ok writes "emulators.ini" and gives
// the copy back.
class TFormArcadeEmulatorsSetup : public QDialog {
    Q_OBJECT
public:
    // The main window's state the window reads and, on Ok, changes.
    struct Environment {
        ArcadeEmulatorRegistry *registry = nullptr;
        bool *autoRunAlterMame1 = nullptr;   // "AutoRun Game With AlterMAME"
        bool *autoRunAlterMame2 = nullptr;   // "Autorun Game With AlterMAME 2"
        QString emulatorsIniFile;            // empty: the program's own
        QString extrasIniFile;               // empty: the program's own
        ArcadeEmulatorsSaveHooks saveHooks;
        // Opens an emulator's default settings editor; unset: "Default Settings" stays disabled.
        std::function<void(int system, const QString &exe, const QString &version, const QString &build)> openOptionsEditor;
    };

    explicit TFormArcadeEmulatorsSetup(const Environment &environment, QWidget *parent = nullptr);
    ~TFormArcadeEmulatorsSetup() override;

    // Controls (named as the program's other windows refer to them).
    QListWidget *SystemSelector = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLineEdit *Arcade_exec = nullptr;
    QLineEdit *Arcade_versioninfo = nullptr;
    QPushButton *ButtonBrowseArcade_exec = nullptr;
    QPushButton *ButtonClearArcade_exec = nullptr;
    QWidget *PanelAlterMAME = nullptr;
    QLineEdit *AlterMAME1_exec = nullptr;
    QLineEdit *AlterMAME1_versioninfo = nullptr;
    QPushButton *ButtonBrowseAlterMAME1 = nullptr;
    QPushButton *ButtonClearAlterMAME1 = nullptr;
    QCheckBox *AlterMAME1_Autorun = nullptr;
    QLineEdit *AlterMAME2_exec = nullptr;
    QLineEdit *AlterMAME2_versioninfo = nullptr;
    QPushButton *ButtonBrowseAlterMAME2 = nullptr;
    QPushButton *ButtonClearAlterMAME2 = nullptr;
    QCheckBox *AlterMAME2_Autorun = nullptr;
    QPushButton *ButtonHelpAlterMAME = nullptr;
    QWidget *PanelMAMEEmulatorsText = nullptr;
    QPushButton *ButtonSetOptions = nullptr;
    QPushButton *ButtonUpdateSystem = nullptr;
    QPushButton *ButtonClearSystem = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QCheckBox *UseLargeIcons = nullptr;

    int CurrentSystem() const { return current_; }
    const ArcadeEmulatorsCopy &Copy() const { return copy_; }
    // 0 confirmed with Ok, 1 cancelled (the opener keeps it in the tag of "Options").
    int SetupResult() const { return result_; }
    const ArcadeEmulatorsSaveResult &SaveResult() const { return saveResult_; }

    // The handlers, public so the opener and the tests can drive the window.
    void SystemSelectorItemSelectionChanged();
    void ShowSystemEmulatorDetails(int system);
    // False when the emulator gave no version: the system's version, build and date stay empty.
    bool DetectSystemEmulatorVersion(int system, bool show);
    // An answer that came after its question was given up: the versions of that executable still
    // not known are taken from it.
    void EmulatorAnswered(const EmulatorQuestion &question);
    void SelectExecutable(const QString &path);              // what "Select" does with a chosen file
    void SelectAlterMame(int n, const QString &path);
    void ButtonClearArcade_execClick();
    void ButtonClearSystemClick();
    void ButtonClearAlterMAMEClick(int n);
    void ButtonUpdateSystemClick();
    void ButtonSetOptionsClick();
    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonHelpAlterMAMEClick();
    void UseLargeIconsClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Build();
    void FillSystemSelector();
    void ApplyIconSize();
    void LayoutLargeScreen();
    void AlignDetailColumns();
    bool SaveLargeIconsOption();   // false when the option could not be written
    QString ExtrasIniFile() const;
    QString BrowseExecutable(const QString &title);
    bool AcceptExecutable(const QString &path);   // a file without the run bit is refused with a message
    // Entries 1..8 are the systems, 9 and 10 AlterMAME 1 and 2.
    void TakeVersion(int entry, const EmulatorVersionInfo &info);
    void ShowVersion(int entry);
    // The entry names this file now: what was known of another one goes, shown nowhere.
    void TakeFile(int entry, const QString &path);
    // Paths typed or pasted, once their edit is left: each new file is asked for its version
    // without holding the window, and shown as it answers.
    void AskTypedExecutables();
    // A new file of a MAME-like system: what Ok will need of it besides its version.
    void AskOptionFoldersAhead(int entry);

    Environment env_;
    ArcadeEmulatorsCopy copy_;
    ArcadeEmulatorsCopy original_;
    ArcadeEmulatorsSaveResult saveResult_;
    int current_ = 0;
    QGridLayout *detailsGrid_ = nullptr;   // the emulator file and its version
    QGridLayout *alterGrid_ = nullptr;     // the AlterMAME rows
    int result_ = 1;
    bool filling_ = false;
    bool closing_ = false;   // Ok or Cancel: nothing more is asked
    // What a version edit shows greyed while the emulator has given no version.
    std::array<QString, 11> notKnown_;
    std::unique_ptr<EmulatorAnswerListener> answers_;
};
