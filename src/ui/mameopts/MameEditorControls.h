#pragma once

#include "ui/common/MameEditorParts.h"
#include "mameopts/MameOptionsState.h"

#include <QHash>
#include <QString>

// What the full and the simple MAME option editor make their pages with beyond the shared
// makers: the option state, lists holding its items and gauges with a value label.
class MameEditorControls : public EditorControls {
public:
    MameOptionsState State;

protected:
    virtual ~MameEditorControls() = default;

    // A list holding the state's items for its name, with its caption above it unless empty.
    TComboBox2Ex *Combo(QWidget *group, const QString &name, const QString &caption);
    // A gauge over the range given (its own without one) under its value label <name>Label,
    // kept in gaugeLabels_; the label is rewritten through UpdateGaugeLabel as the gauge moves.
    TGaugeBar2 *LabelledGauge(QWidget *group, const QString &name, const MameGaugeSpec *range);
    virtual void UpdateGaugeLabel(const QString &name) = 0;

    QHash<QString, QLabel *> gaugeLabels_;
};
