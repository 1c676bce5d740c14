/*
 * Ties an option state to a dialog whose widgets are kept in hash tables under their names. State
 * and Options are plain public members, so the code that opens the dialog can set them directly
 * and read them afterwards. StateToControls and ControlsToState are the two directions between
 * that state and the widgets, and the private builder methods each take the name of the control
 * they add.
 */
#pragma once

#include "mameopts/SimpleMameIni.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;
class TAdvOfficeCheckBoxEx;
class TComboBox2Ex;
class TEditEx;
class TGaugeBar2;
class TSpeedButtonEx;

// "Emulator Settings (Basic Mode)": the option editor of MAME builds 124 and older, two pages.
class TFormMAMESettings_SimpleMode : public QDialog {
    Q_OBJECT
public:
    explicit TFormMAMESettings_SimpleMode(QWidget *parent = nullptr);

    MameOptionsState State;
    SimpleMameOptions Options;
    QString GameTitle, EmulatorLine, GameStatusLine;
    std::function<void(const QString &title, const QString &text)> ShowError;

    // Gives null for a name that is not in the table, because QHash::value returns a
    // default-constructed pointer; test the result before using it.
    QWidget *Control(const QString &name) const { return controls_.value(name); }
    int CurrentPage() const { return page_; }
    void ShowPage(int page);
    void FormShow();
    void ButtonReadFileClick();
    void StateToControls();
    void ControlsToState();
    void LayoutSimpleModeLarge();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Register(QWidget *w, const QString &name);
    QVBoxLayout *Group(QVBoxLayout *column, const QString &name, const QString &caption);
    void Check(QVBoxLayout *group, const QString &name, const QString &caption);
    void Gauge(QVBoxLayout *group, const QString &name, double min, double max, double small, double large, const QString &format);
    void Combo(QVBoxLayout *group, const QString &name, const QString &caption);
    void FolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode);
    void FolderList(QVBoxLayout *column, const QString &name, const QString &caption);

    // The tables hold plain pointers and delete nothing, so a widget destroyed before the dialog
    // would leave a dangling entry.
    QHash<QString, QWidget *> controls_;
    QHash<QString, TAdvOfficeCheckBoxEx *> checks_;
    QHash<QString, TComboBox2Ex *> combos_;
    QHash<QString, TGaugeBar2 *> gauges_;
    QHash<QString, QLabel *> gaugeLabels_;
    QHash<QString, QString> gaugeFormats_;
    QHash<QString, TEditEx *> edits_;
    QHash<QString, QTreeWidget *> folderLists_;
    QList<TSpeedButtonEx *> pageButtons_;
    QStackedWidget *pages_ = nullptr;
    // Starts at 1, whereas the indexes of a QStackedWidget start at 0.
    int page_ = 1;
    bool shown_ = false;
};
