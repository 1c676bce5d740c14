#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Run with Extra Parameters": options added to one run of a MAME-like emulator (play back or
// record an input file, load a save state, record a movie ...), typed as they are given to the
// emulator. "Confirm" closes with 6, "Abort" with 7.
class TFormArcadeRunExtraParameters : public QDialog {
    Q_OBJECT
public:
    TFormArcadeRunExtraParameters(int arcadeSystem, const QString &executable, const QString &machine, QWidget *parent = nullptr);

    QLabel *LabelEmulator = nullptr;
    QLineEdit *ExtraParameters = nullptr;
    QPushButton *ButtonYes = nullptr;
    QPushButton *ButtonNo = nullptr;

    // The options as appended to the command (with their leading blank), empty for none.
    QString ExtraRunParameters() const;
};

// Shows the window; the options, or nullopt when the user aborted.
std::optional<QString> AskExtraRunParametersWindow(QWidget *parent, int arcadeSystem, const QString &executable,
                                                   const QString &machine);
