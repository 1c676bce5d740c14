#include "ui/arcade/uArcadeRunExtraParameters.h"

#include "core/ArcadeSystems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormArcadeRunExtraParameters::TFormArcadeRunExtraParameters(int arcadeSystem, const QString &executable,
                                                             const QString &machine, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeRunExtraParameters"));
    setWindowTitle(QStringLiteral("Run with Extra Parameters"));
    auto *root = new QVBoxLayout(this);
    QString text = ArcadeSystemTitle(arcadeSystem) + QStringLiteral("\n") + executable;
    if (!machine.isEmpty())
        text += QStringLiteral("\nMachine: ") + machine;
    LabelEmulator = new QLabel(text, this);
    root->addWidget(LabelEmulator);
    root->addWidget(new QLabel(arcadeSystem == ArcadeSystemSupermodel
                                   ? QStringLiteral("Options for this run (for example -load-state=\"file\"):")
                                   : QStringLiteral("Options for this run (for example -playback, -record, -state, -aviwrite, -mngwrite, -wavwrite):"),
                               this));
    ExtraParameters = new QLineEdit(this);
    ExtraParameters->setObjectName(QStringLiteral("ExtraParameters"));
    root->addWidget(ExtraParameters);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonYes = new QPushButton(QStringLiteral("Confirm"), this);
    ButtonNo = new QPushButton(QStringLiteral("Abort"), this);
    ButtonYes->setDefault(true);
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonNo);
    root->addLayout(buttons);
    connect(ButtonYes, &QPushButton::clicked, this, [this] { done(6); });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(7); });
    resize(640, sizeHint().height());
}

QString TFormArcadeRunExtraParameters::ExtraRunParameters() const
{
    const QString text = ExtraParameters->text().trimmed();
    return text.isEmpty() ? QString() : QLatin1Char(' ') + text;
}

std::optional<QString> AskExtraRunParametersWindow(QWidget *parent, int arcadeSystem, const QString &executable,
                                                   const QString &machine)
{
    TFormArcadeRunExtraParameters window(arcadeSystem, executable, machine, parent);
    if (window.exec() != 6)
        return std::nullopt;
    return window.ExtraRunParameters();
}
