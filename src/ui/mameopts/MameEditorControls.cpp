#include "ui/mameopts/MameEditorControls.h"

#include "appearance/TGaugeBar2.h"

#include <QLabel>

TComboBox2Ex *MameEditorControls::Combo(QWidget *group, const QString &name, const QString &caption)
{
    return EditorControls::Combo(group, name, caption, State.Items.value(name));
}

TGaugeBar2 *MameEditorControls::LabelledGauge(QWidget *group, const QString &name, const MameGaugeSpec *range)
{
    QLabel *label = Label(group, name + QStringLiteral("Label"));
    gaugeLabels_.insert(name, label);
    TGaugeBar2 *gauge = range ? Gauge(group, name, range->min, range->max, range->smallStep, range->largeStep) : Gauge(group, name);
    QObject::connect(gauge, &TGaugeBar2::changed, label, [this, name] { UpdateGaugeLabel(name); });
    return gauge;
}
