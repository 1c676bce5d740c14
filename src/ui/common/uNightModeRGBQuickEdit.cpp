/*
 * Shows a modal dialog that changes a colour through three rows of arrow buttons, slider and text
 * edit, and hands the result back through RunRGBQuickEdit. An arrow moves its slider, the slider
 * writes its value into the edit, and the edit's change handler moves the slider if it differs and
 * repaints the new sample. The loop ends because both sides compare before they write. The texts
 * of the edits are the source of the new colour, while current_ keeps the starting colour for
 * comparison and for restoring.
 */
#include "ui/common/uNightModeRGBQuickEdit.h"

#include "core/Globals.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

std::optional<QuickEditValue> NormalizeQuickEditText(const QString &text)
{
    // NewColor relies on this branch: a blank edit counts as 0, while EditChanged handles blank
    // text before it calls here.
    if (text.isEmpty())
        return QuickEditValue{0, QString()};
    // The length check comes before toInt, so the largest number converted is 999 and the
    // conversion cannot overflow.
    if (text.size() > 3)
        return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Only the upper end needs a limit, since a minus sign was refused above. The text is rebuilt
    // from the number, so "08" becomes "8".
    const int value = std::min(text.toInt(), 255);
    return QuickEditValue{value, QString::number(value)};
}

namespace {
// The index is the row: 0 red, 1 green, 2 blue. NewColor and RestoreCurrent use the same order, so
// the three tables and those two methods must change together.
constexpr std::array<const char *, 3> RowCaptions{"Red", "Green", "Blue"};
constexpr std::array<const char *, 3> SliderNames{"TrackBarColorR", "TrackBarColorG", "TrackBarColorB"};
constexpr std::array<const char *, 3> EditNames{"NightModeRGBQuickEdit_Red", "NightModeRGBQuickEdit_Green",
                                                "NightModeRGBQuickEdit_Blue"};

void SetSample(QLabel *sample, quint32 color)
{
    // The border has a fixed grey, so the sample keeps a visible edge when its colour matches the
    // dialog's background.
    sample->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                              .arg(ThemeColorToQColor(color).name()));
}

void SetTextColor(QWidget *w, quint32 color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(color));
    w->setPalette(pal);
}
}  // namespace

// Builds the rows first, then applies the colours, then fills in the values. current_ is set here
// and not changed afterwards, so it stays the reference for "Current" and for the comparison in
// RunRGBQuickEdit.
TFormNightModeRGBQuickEdit::TFormNightModeRGBQuickEdit(quint32 color, bool light, QWidget *parent)
    : QDialog(parent), current_(ThemeColorToRGB(color))
{
    setObjectName(QStringLiteral("FormNightModeRGBQuickEdit"));
    setWindowTitle(QStringLiteral("RGB Quick Edit"));
    QFont f(GetStandardFontName());
    f.setPointSize(GetDefaultFontSize());
    setFont(f);

    auto *root = new QVBoxLayout(this);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("NightModeColorBoxExHint"));
    hint_->setWordWrap(true);
    root->addWidget(hint_);

    auto *grid = new QGridLayout;
    root->addLayout(grid);
    // One validator, owned by the dialog, serves all three edits. It lets an edit be blank and
    // does not limit the value: "999" passes here and is lowered to 255 by EditChanged.
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int row = 0; row < 3; ++row) {
        auto *caption = new QLabel(QLatin1String(RowCaptions[size_t(row)]), this);
        auto *down = new QToolButton(this);
        down->setArrowType(Qt::LeftArrow);
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QLatin1String(SliderNames[size_t(row)]));
        slider->setRange(0, 255);
        auto *up = new QToolButton(this);
        up->setArrowType(Qt::RightArrow);
        // The start text "000" differs from any text TrackBarChanged writes, even "0". The first
        // RestoreCurrent therefore changes each edit, also for a channel of 0 where the slider
        // does not move.
        auto *edit = new QLineEdit(QStringLiteral("000"), this);
        edit->setObjectName(QLatin1String(EditNames[size_t(row)]));
        edit->setValidator(validator);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        // The filter lets Enter and Escape typed in an edit apply or abort the dialog.
        edit->installEventFilter(this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(down, row, 1);
        grid->addWidget(slider, row, 2);
        grid->addWidget(up, row, 3);
        grid->addWidget(edit, row, 4);
        sliders_[size_t(row)] = slider;
        edits_[size_t(row)] = edit;
        // The row is captured by value, because the loop variable is gone when the buttons are
        // clicked.
        connect(down, &QToolButton::clicked, this, [this, row] { StepRow(row, -1); });
        connect(up, &QToolButton::clicked, this, [this, row] { StepRow(row, +1); });
        connect(slider, &QSlider::valueChanged, this, [this, row] { TrackBarChanged(row); });
        connect(edit, &QLineEdit::textChanged, this, [this, row] { EditChanged(row); });
    }
    auto *hexCaption = new QLabel(QStringLiteral("Hex"), this);
    hexLabel_ = new QLabel(QStringLiteral("000000"), this);
    hexLabel_->setObjectName(QStringLiteral("NightModeRGBQuickEdit_HexLabel"));
    grid->addWidget(hexCaption, 3, 0);
    grid->addWidget(hexLabel_, 3, 2);

    auto *samples = new QGridLayout;
    root->addLayout(samples);
    sampleNew_ = new QLabel(this);
    sampleNew_->setObjectName(QStringLiteral("NightModeRGBQuickEdit_ColorSample"));
    sampleCurrent_ = new QLabel(this);
    sampleCurrent_->setObjectName(QStringLiteral("NightModeRGBQuickEdit_ColorSample_Current"));
    sampleCurrent_->setToolTip(QStringLiteral("Click to restore color all colors"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on this sample.
    sampleCurrent_->installEventFilter(this);
    const int sampleW = UltraHD4KMode ? 225 : 120, sampleH = UltraHD4KMode ? 140 : 70;
    for (QLabel *s : {sampleNew_, sampleCurrent_})
        s->setFixedSize(sampleW, sampleH);
    currentLabel_ = new QLabel(this);
    currentLabel_->setObjectName(QStringLiteral("NightModeRGBQuickEdit_ColorSample_CurrentLabel"));
    samples->addWidget(new QLabel(QStringLiteral("New"), this), 0, 0);
    samples->addWidget(new QLabel(QStringLiteral("Current"), this), 0, 1);
    samples->addWidget(sampleNew_, 1, 0);
    samples->addWidget(sampleCurrent_, 1, 1);
    samples->addWidget(currentLabel_, 2, 1);
    samples->setColumnStretch(2, 1);

    auto *keys = new QLabel(
        QStringLiteral("TAB : Change Focus   ENTER : Apply   ESC : Abort Mouse Left-Click on Current Color To Reset"), this);
    keys->setWordWrap(true);
    root->addWidget(keys);
    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    lockSliders_ = new QCheckBox(QStringLiteral("Lock Sliders"), this);
    lockSliders_->setToolTip(QStringLiteral("One slider to move them all!"));
    lockSliders_->hide();
    buttons->addWidget(lockSliders_);
    buttons->addStretch(1);
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    apply_->setToolTip(QStringLiteral("Set current color to colorbox"));
    apply_->setDefault(true);
    abort_ = new QPushButton(QStringLiteral("Abort"), this);
    buttons->addWidget(apply_);
    buttons->addWidget(abort_);
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abort_, &QPushButton::clicked, this, &QDialog::reject);

    // Colouring: white for the light-mode windows' boxes, else the dark set.
    const quint32 text = light ? 0x000000 : ThemeTextColor[1];
    SetWidgetColors(this, light ? 0xFFFFFF : ThemeFormColor[1], text);
    for (QLabel *l : findChildren<QLabel *>())
        SetTextColor(l, text);
    // Must follow the loop above, which also reaches this label and would overwrite its own colour
    // in the light look.
    SetTextColor(keys, light ? 0x800000 : ThemeTextColor[1]);
    if (!light)
        for (QLineEdit *e : edits_)
            ApplyNightModeToStandardControl(e, true);

    LayoutQuickEdit4K();
    SetSample(sampleCurrent_, current_);
    currentLabel_->setText(ColorToRGBText(current_, false));
    // Runs after the connections are made, so that setting the sliders also fills the edits, the
    // new sample and the hex text.
    RestoreCurrent();
    UpdateQuickEditSample();
}

// Enlarges the dialog in the large-screen mode and does nothing otherwise. It uses apply_, abort_
// and sliders_, so the constructor calls it once these exist.
void TFormNightModeRGBQuickEdit::LayoutQuickEdit4K()
{
    if (!UltraHD4KMode)
        return;
    resize(1060, 551);
    QFont f = font();
    f.setPointSize(16);
    setFont(f);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(apply_), static_cast<QAbstractButton *>(abort_)})
        b->setFixedSize(168, 45);
    for (QSlider *s : sliders_)
        s->setMinimumSize(542, 45);
}

// Reads the edits, not the sliders, because a blank edit leaves its slider where it was. Texts
// "12", "" and "40" give 12, 0 and 40; text that is refused counts as 0 too.
quint32 TFormNightModeRGBQuickEdit::NewColor() const
{
    auto channel = [this](int row) { return NormalizeQuickEditText(edits_[size_t(row)]->text()).value_or(QuickEditValue{}).value; };
    return ThemeRGB(channel(0), channel(1), channel(2));
}

void TFormNightModeRGBQuickEdit::SetHint(const QString &text)
{
    hint_->setText(text);
}

void TFormNightModeRGBQuickEdit::RestoreCurrent()
{
    const std::array<int, 3> values{ThemeRed(current_), ThemeGreen(current_), ThemeBlue(current_)};
    // The direct call to TrackBarChanged matters when an edit was blanked: its slider still stands
    // at the old value, so setValue emits nothing and the text would stay blank.
    for (int row = 0; row < 3; ++row) {
        sliders_[size_t(row)]->setValue(values[size_t(row)]);
        TrackBarChanged(row);   // also when the bar already stood there
    }
}

// Changes the slider alone; its valueChanged signal carries the step on to the edit and the
// sample. At 0 a step of -1 is clamped back to 0 and no signal follows.
void TFormNightModeRGBQuickEdit::StepRow(int row, int delta)
{
    QSlider *s = sliders_[size_t(row)];
    s->setValue(std::clamp(s->value() + delta, 0, 255));
}

// Brings the slider and sample in line with the text. Typing "300" calls setText("255"), which
// enters here again; that inner call moves the slider to 255, and TrackBarChanged then finds the
// text already equal and stops.
void TFormNightModeRGBQuickEdit::EditChanged(int row)
{
    QLineEdit *edit = edits_[size_t(row)];
    // A blank edit is left blank so that a new number can be typed. The slider keeps its place
    // while the sample counts the channel as 0.
    if (edit->text().isEmpty()) {
        UpdateQuickEditSample();
        return;
    }
    const std::optional<QuickEditValue> v = NormalizeQuickEditText(edit->text());
    if (!v)
        return;
    if (edit->text() != v->text) {
        edit->setText(v->text);   // comes back here once with the plain text
        // The nested call made by setText has already updated slider and sample, so the outer call
        // has nothing left to do.
        return;
    }
    if (sliders_[size_t(row)]->value() != v->value)
        sliders_[size_t(row)]->setValue(v->value);
    UpdateQuickEditSample();
}

// The comparison ends the loop with EditChanged. It also keeps the cursor in place while the user
// types, since setText would move it to the end.
void TFormNightModeRGBQuickEdit::TrackBarChanged(int row)
{
    const QString text = QString::number(sliders_[size_t(row)]->value());
    if (edits_[size_t(row)]->text() != text)
        edits_[size_t(row)]->setText(text);
}

void TFormNightModeRGBQuickEdit::UpdateQuickEditSample()
{
    const quint32 c = NewColor();
    SetSample(sampleNew_, c);
    // The first character of the colour text is dropped, so the label shows the digits alone.
    hexLabel_->setText(ColorToHexText(c).mid(1));
}

// Handles the left click on the current sample and the Enter and Escape keys of the edits. These
// events are consumed by returning true, so the dialog does not act on the same key a second time.
bool TFormNightModeRGBQuickEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sampleCurrent_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        RestoreCurrent();
        return true;
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            apply_->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the dialog modally and returns a colour only for an accepted change. The dark look is used
// in night mode and for the two named windows. The dialog object outlives exec, so its edits can
// still be read afterwards.
std::optional<quint32> RunRGBQuickEdit(QWidget *parent, quint32 color, const QString &hint,
                                       const QString &groupTitle, const QString &formName,
                                       const QString &formCaption)
{
    const bool light = !NightModeEnabled && formName != QLatin1String("FormNightMode")
                       && formName != QLatin1String("FormStatus");
    TFormNightModeRGBQuickEdit dialog(color, light, parent);
    if (!formCaption.isEmpty())
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + formCaption);
    dialog.SetHint(groupTitle.isEmpty() ? hint : groupTitle + QLatin1Char('\n') + hint);
    if (dialog.exec() != QDialog::Accepted || dialog.NewColor() == dialog.CurrentColor())
        return std::nullopt;
    return dialog.NewColor();
}

#include "moc_uNightModeRGBQuickEdit.cpp"
