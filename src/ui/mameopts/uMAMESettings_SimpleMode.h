#pragma once

#include "ui/mameopts/MameEditorControls.h"
#include "mameopts/SimpleMameIni.h"

#include <QDialog>

#include <functional>

class QStackedWidget;

// "Emulator Settings (Basic Mode)": the option editor of MAME builds 124 and older, two pages.
class TFormMAMESettings_SimpleMode : public QDialog, public MameEditorControls {
    Q_OBJECT
public:
    explicit TFormMAMESettings_SimpleMode(QWidget *parent = nullptr);

    SimpleMameOptions Options;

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
    // A gauge of this editor's own (range and label format) with its label above it.
    void Gauge(QWidget *group, const QString &name);
    void UpdateGaugeLabel(const QString &name) override;

    QList<TSpeedButtonEx *> pageButtons_;
    QStackedWidget *pages_ = nullptr;
    int page_ = 1;
};
