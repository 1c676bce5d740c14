/*
 * Shows the splash window that reports a job's type, message, progress and elapsed time, and
 * doubles as the editor of its own look. Settings are read at the first show; ApplySettings copies
 * them to controls, labels and layout, and in settings mode each control writes its change back
 * and redraws the part concerned. The filling_ flag keeps the check boxes, gauges and scheme list
 * from answering when code sets them. Jobs report through the free functions at the end, which do
 * nothing to a window that does not exist and then pass the window's state to an optional mirror.
 */
#include "ui/common/uStatus.h"
#include "ui/common/PictureFiles.h"

#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/TextHelpers.h"
#include "platform/PlatformServices.h"
#include "appearance/TShadowLabel.h"
#include "appearance/StayOnTopYield.h"
#include "appearance/ThemeState.h"
#include "platform/UserInputDuringWaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QStyle>
#include <QWindow>

#include <memory>

// A QPointer becomes null when the window is destroyed, which is why the free functions below test
// it on each call.
QPointer<TFormStatus> FormStatus;

namespace {

// The program's own dialog button with a caption.
TBitBtnEx *MakeButton(const QString &caption, QWidget *parent = nullptr)
{
    auto *button = new TBitBtnEx(parent);
    button->SetCaption(caption);
    return button;
}

constexpr int Tick = 1000;   // the elapsed-time label changes once a second
constexpr const char *TextRowTop = "zvTextRowTop";   // a text row's top while the message takes one line
constexpr int ProcessInterval = 50;   // at most this often do status messages pump events

// The positions in ApplyLayout are pixels within these sizes. The largest picture is 600 pixels
// taller than the middle one, which is the extra offset used there.
QSize PictureSize(SplashSize size)
{
    switch (size) {
    case SplashSize4K: return {1960, 1200};
    case SplashSize4Kx2: return {2940, 1800};
    default: return {980, 600};
    }
}

QColor Qc(quint32 c) { return ThemeColorToQColor(c); }

QString ImagesFolder() { return ProgramFolder + QStringLiteral("resources/images/"); }

bool IsFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

}   // namespace

// ---- progress bar ---------------------------------------------------------------------------

TStatusProgressBar::TStatusProgressBar(QWidget *parent) : QWidget(parent)
{
    // Gives the bar usable colours before the form applies its own settings.
    colors_ = ProgressSchemeColors(1, SplashSettings{});
}

// Out-of-range values are limited to 0 to 100, and a repeated position causes no repaint. Jobs can
// therefore report often at little cost.
void TStatusProgressBar::SetPosition(int percent)
{
    percent = qBound(0, percent, 100);
    if (percent != position_) {
        position_ = percent;
        update();
    }
}

void TStatusProgressBar::SetColors(const ProgressBarColors &colors)
{
    colors_ = colors;
    update();
}

// Paints background, filled part and border, in that order. The filled part lies inside the
// one-pixel border: a bar 326 wide at 55 percent fills (326 - 2) * 55 / 100 = 178 pixels. A share
// that rounds down to 0 draws no fill.
void TStatusProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient back(r.topLeft(), r.bottomLeft());
    back.setColorAt(0, Qc(colors_.BackTop));
    back.setColorAt(1, Qc(colors_.BackDown));
    p.fillRect(r, back);
    const int w = (r.width() - 2) * position_ / 100;
    if (w > 0) {
        const QRect bar(1, 1, w, r.height() - 2);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, Qc(colors_.BarTop));
        fill.setColorAt(1, Qc(colors_.BarDown));
        p.fillRect(bar, fill);
    }
    p.setPen(Qc(colors_.BackBorder));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is made
    // smaller to stay visible at the right and bottom.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---- colour box -----------------------------------------------------------------------------

TSplashColorBox::TSplashColorBox(const QString &hint, QWidget *parent) : QPushButton(parent)
{
    setToolTip(hint);
    setFixedSize(44, 22);
    connect(this, &QPushButton::clicked, this, [this] {
        KeepQtSettingsOffNonRegularFiles();
        const QColor chosen = QColorDialog::getColor(Qc(color_), this, toolTip());
        // A cancelled chooser returns an invalid colour, and the box then keeps its present one.
        if (chosen.isValid())
            SetSelected(QColorToThemeColor(chosen), true);
    });
}

// With notify false the box is filled from the settings and no handler runs; with true the choice
// counts as the user's and ColorSelected changes the settings.
void TSplashColorBox::SetSelected(quint32 color, bool notify)
{
    color_ = color;
    update();
    if (notify)
        Q_EMIT ColorSelected(color);
}

void TSplashColorBox::paintEvent(QPaintEvent *)
{
    // Painted here, not by a style sheet: a sheet would reach the colour chooser, the box's child,
    // and paint its buttons in the colour.
    QPainter p(this);
    p.fillRect(rect(), Qc(color_));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- window ---------------------------------------------------------------------------------

TFormStatus::TFormStatus(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("FormStatus"));
    setWindowTitle(QStringLiteral("Splash Screen"));
    KeepDialogsAboveStayOnTopWindows();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qc(0x272727));
    pal.setColor(QPalette::WindowText, Qc(0xF1F1F1));
    setPalette(pal);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Decided once, at construction. Without a screen the wide form is assumed. It decides whether
    // the settings stand beside the picture or below it, and whether custom progress colours can
    // be used.
    wideScreen_ = !screen || screen->size().width() >= 1280;

    // The labels and the progress panel are children of this picture, so their positions are
    // counted from its corner.
    ImageBk = new QLabel(this);
    ImageBk->setObjectName(QStringLiteral("ImageBk"));
    ImageBk->setAutoFillBackground(true);
    QPalette black = ImageBk->palette();
    black.setColor(QPalette::Window, Qt::black);
    ImageBk->setPalette(black);
    // The window has no frame to drag, so eventFilter turns a press on the picture into a move of
    // the window.
    ImageBk->installEventFilter(this);

    auto makeLabel = [this](const QString &caption) {
        auto *label = new TShadowLabel(caption, ImageBk);
        label->SetTransparent(true);
        label->SetAutoSize(true);
        return label;
    };
    LabelStatusType = makeLabel(QString());
    LabelMessage = makeLabel(QString());
    LabelMessage->SetLineBreaks(true);   // a job's message may take two lines
    LabelTimer = makeLabel(QStringLiteral("00:00:00"));
    LabelVersion = makeLabel(QString());
    LabelVersion->setToolTip(QString());
    LabelVersion->installEventFilter(this);
    LabelSoftwareScanCount = makeLabel(QStringLiteral("000 of 000"));
    LabelSoftwareScanCount->setToolTip(QStringLiteral("%.3u of %u"));
    LabelSoftwareScanCount->hide();

    ProgressBarPanel = new QFrame(ImageBk);
    ProgressBar = new TStatusProgressBar(ProgressBarPanel);
    ProgressBarPanel->hide();

    StatusButtonClose = MakeButton(QStringLiteral("Close"), this);
    StatusButtonClose->hide();
    connect(StatusButtonClose, &QPushButton::clicked, this, &TFormStatus::CloseSettingsMode);

    // Must come before ApplySettings at the end, which writes into the controls created here.
    BuildSettingsPanels();
    settingsPanel_->hide();

    timer_.setInterval(Tick);
    // A precise timer keeps the ticks close to full seconds; UpdateTimerLabel rounds away what
    // deviation is left.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TFormStatus::UpdateTimerLabel);
    // Applies the settings as they stand in memory, so labels and layout are valid at once. The
    // file is read at the first show.
    ApplySettings();
}

TFormStatus::~TFormStatus() = default;

// Outside the large-screen mode the double-size setting has no effect, although its value is kept.
SplashSize TFormStatus::CurrentSize() const
{
    if (!UltraHD4KMode)
        return SplashSizeNormal;
    return settings_.UltraSize_4Kx2 ? SplashSize4Kx2 : SplashSize4K;
}

QString TFormStatus::SettingsFile() const { return GetSplashIniFile(); }

QString TFormStatus::LogoFile() const
{
    // The first index is the value of CurrentSize, the second is 0 for the standard logo and 1 for
    // the alternate one. The rows must stay in the order of the SplashSize values.
    static constexpr const char *names[3][2] = {{"logo.png", "logo2.png"},
                                                {"logo-4K.png", "logo2-4K.png"},
                                                {"logo-4K_extra.png", "logo2-4K_extra.png"}};
    const int size = CurrentSize();
    // A missing alternate file falls back to the standard one. The standard path is returned
    // without a check, as LoadLogo tests the file itself.
    if (settings_.EnableAlternateLogoFile) {
        const QString alternate = ImagesFolder() + QLatin1String(names[size][1]);
        if (IsFile(alternate))
            return alternate;
    }
    return ImagesFolder() + QLatin1String(names[size][0]);
}

// Creates the controls first and connects them at the end. The binding tables further down copy
// the member pointers, so they must stand after the code that creates the boxes.
void TFormStatus::BuildSettingsPanels()
{
    settingsPanel_ = new QWidget(this);
    auto *column = new QVBoxLayout(settingsPanel_);
    column->setContentsMargins(0, 0, 0, 0);

    SplashScreenSettingsBox = new QGroupBox(QStringLiteral("Logo Image Settings"), settingsPanel_);
    auto *logoBox = new QVBoxLayout(SplashScreenSettingsBox);
    SplashScreenEnableAlternateLogoFile = new QCheckBox(QStringLiteral("Alternate Logo"));
    SplashScreenEnableAlternateLogoFile->setToolTip(
        QStringLiteral("Use \"resources/images/logo2.png\" image file in the splash screen"));
    SplashScreenEnableTextsAlternateLayout = new QCheckBox(QStringLiteral("Alternate Text Layout"));
    SplashScreenEnableTextsAlternateLayout->setToolTip(QStringLiteral("Left aligned texts layout"));
    SplashScreen4KUltraSize = new QCheckBox(QStringLiteral("4K Ultra Size x2"));
    SplashScreen4KUltraSize->setToolTip(QStringLiteral("Enable 4K logo double size (insane mode)"));
    SplashScreen4KUltraSize->setVisible(UltraHD4KMode != 0);
    logoBox->addWidget(SplashScreenEnableAlternateLogoFile);
    logoBox->addWidget(SplashScreenEnableTextsAlternateLayout);
    logoBox->addWidget(SplashScreen4KUltraSize);

    SplashScreenSettingsTextFontColorsBox = new QGroupBox(QStringLiteral("Text Font Colors"), settingsPanel_);
    auto *grid = new QGridLayout(SplashScreenSettingsTextFontColorsBox);
    grid->addWidget(new QLabel(QStringLiteral("Text")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Shadow")), 0, 2);
    // Each entry holds the addresses of two members, through which the loop below stores the boxes
    // it creates.
    const struct {
        const char *caption;
        TSplashColorBox **text;
        TSplashColorBox **shadow;
    } rows[] = {
        {"Title", &SplashScreenTitleTextColor, &SplashScreenTitleShadowColor},
        {"Message", &SplashScreenMessageTextColor, &SplashScreenMessageShadowColor},
        {"Timer", &SplashScreenTimerTextColor, &SplashScreenTimerShadowColor},
        {"Software", &SplashScreenSoftwareTextColor, &SplashScreenSoftwareShadowColor},
        {"Version", &SplashScreenVersionInfoTextColor, &SplashScreenVersionInfoShadowColor},
    };
    int row = 1;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.caption)), row, 0);
        *r.text = new TSplashColorBox(QString::fromLatin1(r.caption) + QStringLiteral(" text color"));
        *r.shadow = new TSplashColorBox(QString::fromLatin1(r.caption) + QStringLiteral(" shadow color"));
        grid->addWidget(*r.text, row, 1);
        grid->addWidget(*r.shadow, row, 2);
        ++row;
    }
    SplashScreenShowTextShadows = new QCheckBox(QStringLiteral("Enable Shadows"));
    SplashScreenTextShadowColor_OneColor = new QCheckBox(QStringLiteral("One Color"));
    SplashScreenTextShadowColorAll = new TSplashColorBox(QStringLiteral("Shadow color of all texts"));
    grid->addWidget(SplashScreenShowTextShadows, row, 0);
    grid->addWidget(SplashScreenTextShadowColor_OneColor, row, 1);
    grid->addWidget(SplashScreenTextShadowColorAll, row, 2);
    ++row;
    // Captures by reference, so each call takes the present grid row and moves the shared counter
    // on to the next.
    auto makeGauge = [&](const char *caption, int low, int high) {
        auto *gauge = new QSpinBox;
        gauge->setRange(low, high);
        auto *label = new QLabel(QString::fromLatin1(caption));
        // ApplyCompactSettingsLayout finds these labels by object name, so a changed caption of
        // the version gauges must be changed there as well.
        label->setObjectName(QStringLiteral("Caption ") + QString::fromLatin1(caption));
        grid->addWidget(label, row, 0);
        grid->addWidget(gauge, row, 1, 1, 2);
        ++row;
        return gauge;
    };
    // These ranges limit what the gauges can enter. PlaceVersionLabel still keeps the label inside
    // the picture, because its width is not counted here.
    const int maxPos = UltraHD4KMode ? 3000 : 920;
    SplashScreenTextShadowDistance = makeGauge("Shadow Distance", 1, 3);
    SplashScreenVersionInfoPositionX = makeGauge("Version X", 4, maxPos);
    SplashScreenVersionInfoPositionY = makeGauge("Version Y", 0, UltraHD4KMode ? 3000 : 582);

    SplashScreenProgressBarColorScheme = new QComboBox;
    // The position in the list is stored as the scheme number, and ApplyProgressScheme treats 0 as
    // the custom scheme. The order of the names therefore matters.
    for (const char *name : ProgressSchemeNames)
        SplashScreenProgressBarColorScheme->addItem(QString::fromLatin1(name));
    grid->addWidget(new QLabel(QStringLiteral("Progress Bar")), row, 0);
    grid->addWidget(SplashScreenProgressBarColorScheme, row, 1, 1, 2);
    ++row;
    const struct {
        const char *caption;
        TSplashColorBox **box;
    } custom[] = {
        {"Bk Top", &SplashScreenProgressBarColorBackTop},   {"Bk Down", &SplashScreenProgressBarColorBackDown},
        {"Bk Out", &SplashScreenProgressBarColorBackBorder}, {"Bar Top", &SplashScreenProgressBarColorBarTop},
        {"Bar Down", &SplashScreenProgressBarColorBarDown},
    };
    auto *customRow = new QHBoxLayout;
    for (const auto &c : custom) {
        auto *cell = new QVBoxLayout;
        cell->addWidget(new QLabel(QString::fromLatin1(c.caption)));
        *c.box = new TSplashColorBox(QString::fromLatin1(c.caption));
        cell->addWidget(*c.box);
        customRow->addLayout(cell);
    }
    grid->addLayout(customRow, row++, 0, 1, 3);
    ProgressBarCopyCurrentColorsToCustomButton = MakeButton(QStringLiteral("Copy Current Colors To Custom"));
    grid->addWidget(ProgressBarCopyCurrentColorsToCustomButton, row++, 0, 1, 3);
    ColorsBoxButtonDefault = MakeButton(QStringLiteral("Reset colors to default"));
    VersionInfoPositionButtonDefault = MakeButton(QStringLiteral("Reset version info position to default"));
    ProgressBarSchemeButtonDefault = MakeButton(QStringLiteral("Reset progress bar color scheme to default"));
    grid->addWidget(ColorsBoxButtonDefault, row++, 0, 1, 3);
    grid->addWidget(VersionInfoPositionButtonDefault, row++, 0, 1, 3);
    grid->addWidget(ProgressBarSchemeButtonDefault, row++, 0, 1, 3);

    column->addWidget(SplashScreenSettingsBox);
    column->addWidget(SplashScreenSettingsTextFontColorsBox);
    column->addStretch();

    // Handlers: each control changes the settings and the window at once.
    const struct {
        TSplashColorBox *box;
        quint32 SplashSettings::*field;
    } colorBindings[] = {
        {SplashScreenTitleTextColor, &SplashSettings::TitleTextColor},
        {SplashScreenMessageTextColor, &SplashSettings::MessageTextColor},
        {SplashScreenTimerTextColor, &SplashSettings::TimerTextColor},
        {SplashScreenSoftwareTextColor, &SplashSettings::SoftwareTextColor},
        {SplashScreenVersionInfoTextColor, &SplashSettings::VersionInfoTextColor},
        {SplashScreenTextShadowColorAll, &SplashSettings::TextShadowColorAll},
        {SplashScreenTitleShadowColor, &SplashSettings::TitleShadowColor},
        {SplashScreenMessageShadowColor, &SplashSettings::MessageShadowColor},
        {SplashScreenTimerShadowColor, &SplashSettings::TimerShadowColor},
        {SplashScreenSoftwareShadowColor, &SplashSettings::SoftwareShadowColor},
        {SplashScreenVersionInfoShadowColor, &SplashSettings::VersionInfoShadowColor},
    };
    // A pointer to the settings member lets one handler serve all these boxes. No filling_ test is
    // needed, since code fills the boxes with notify false, which emits nothing.
    for (const auto &b : colorBindings) {
        // Copied so that the handler keeps a value of its own; the table ends with this function.
        const auto field = b.field;
        connect(b.box, &TSplashColorBox::ColorSelected, this, [this, field](quint32 color) {
            settings_.*field = color;
            ApplyTextColors();
            ApplyShadows();
        });
    }
    const struct {
        TSplashColorBox *box;
        quint32 SplashSettings::*field;
    } customBindings[] = {
        {SplashScreenProgressBarColorBackTop, &SplashSettings::ProgressBarCustomBackTop},
        {SplashScreenProgressBarColorBackDown, &SplashSettings::ProgressBarCustomBackDown},
        {SplashScreenProgressBarColorBackBorder, &SplashSettings::ProgressBarCustomBackBorder},
        {SplashScreenProgressBarColorBarTop, &SplashSettings::ProgressBarCustomBarTop},
        {SplashScreenProgressBarColorBarDown, &SplashSettings::ProgressBarCustomBarDown},
    };
    for (const auto &b : customBindings) {
        const auto field = b.field;
        TSplashColorBox *box = b.box;
        connect(box, &TSplashColorBox::ColorSelected, this, [this, field, box](quint32 color) {
            // The boxes also display the colours of the fixed schemes, so a choice is stored as a
            // custom colour only while scheme 0 is set.
            if (filling_ || settings_.ProgressBarColorScheme != 0)
                return;
            box->CustomColor = color;
            settings_.*field = color;
            ApplyProgressScheme();
        });
    }
    // Here and in the handlers below, filling_ is set while code loads the controls. Without the
    // test, loading one control would start a partial redraw while the others still show old
    // values.
    connect(SplashScreenShowTextShadows, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.ShowTextShadows = on;
        ApplyShadows();
    });
    connect(SplashScreenTextShadowColor_OneColor, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.TextShadow_OneColor = on;
        ApplyShadows();
    });
    connect(SplashScreenEnableAlternateLogoFile, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.EnableAlternateLogoFile = on;
        LoadLogo();
    });
    connect(SplashScreenEnableTextsAlternateLayout, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.EnableTextsAlternateLayout = on;
        ApplyLayout();
    });
    connect(SplashScreen4KUltraSize, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        // Positions, fonts and shadow distance depend on the size, so everything is applied again.
        // The logo comes after that, because it is scaled to the size ApplyLayout gives the
        // picture, and the window is fitted last.
        settings_.UltraSize_4Kx2 = on;
        ApplySettings();
        LoadLogo();
        FitWindow();
    });
    connect(SplashScreenTextShadowDistance, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_) return;
        // ShadowDistance gives access to the value for the present size, so the assignment goes
        // into settings_. The version position works the same way below.
        ShadowDistance(settings_, CurrentSize()) = v;
        ApplyShadows();
    });
    connect(SplashScreenVersionInfoPositionX, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_) return;
        VersionPositionX(settings_, CurrentSize()) = v;
        PlaceVersionLabel();
    });
    connect(SplashScreenVersionInfoPositionY, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_) return;
        VersionPositionY(settings_, CurrentSize()) = v;
        PlaceVersionLabel();
    });
    connect(SplashScreenProgressBarColorScheme, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_) return;
        settings_.ProgressBarColorScheme = index;
        ApplyProgressScheme();
    });
    connect(ProgressBarCopyCurrentColorsToCustomButton, &QPushButton::clicked, this, [this] {
        // Takes the colours the bar shows now as the custom set. The chosen scheme stays as it is;
        // the last call refreshes what the boxes remember.
        const ProgressBarColors c = ProgressBar->Colors();
        settings_.ProgressBarCustomBackTop = c.BackTop;
        settings_.ProgressBarCustomBackDown = c.BackDown;
        settings_.ProgressBarCustomBackBorder = c.BackBorder;
        settings_.ProgressBarCustomBarTop = c.BarTop;
        settings_.ProgressBarCustomBarDown = c.BarDown;
        ApplyProgressScheme();
    });
    connect(ColorsBoxButtonDefault, &QPushButton::clicked, this, [this] {
        ResetTextColors(settings_);
        // The reset changed settings_ alone, so the controls and labels have to be loaded from it
        // again.
        ApplySettings();
    });
    connect(VersionInfoPositionButtonDefault, &QPushButton::clicked, this, [this] {
        // Resets the position for the present picture size.
        ResetVersionPosition(settings_, CurrentSize());
        ApplySettings();
    });
    connect(ProgressBarSchemeButtonDefault, &QPushButton::clicked, this, [this] {
        settings_.ProgressBarColorScheme = 1;
        ApplySettings();
    });
}

void TFormStatus::ApplyTextColors()
{
    LabelStatusType->SetFontColor(settings_.TitleTextColor);
    LabelMessage->SetFontColor(settings_.MessageTextColor);
    LabelTimer->SetFontColor(settings_.TimerTextColor);
    LabelSoftwareScanCount->SetFontColor(settings_.SoftwareTextColor);
    LabelVersion->SetFontColor(settings_.VersionInfoTextColor);
    LabelVersion->SetColorFrame(settings_.VersionInfoTextColor);
}

// Gives the labels one common shadow colour or their own. The single colours stay in the settings
// while the common one is in use, so turning it off brings them back. The boxes of the unused
// choice are disabled.
void TFormStatus::ApplyShadows()
{
    const bool one = settings_.TextShadow_OneColor;
    const quint32 all = settings_.TextShadowColorAll;
    const struct {
        TShadowLabel *label;
        quint32 own;
    } labels[] = {
        {LabelStatusType, settings_.TitleShadowColor},     {LabelMessage, settings_.MessageShadowColor},
        {LabelTimer, settings_.TimerShadowColor},          {LabelSoftwareScanCount, settings_.SoftwareShadowColor},
        {LabelVersion, settings_.VersionInfoShadowColor},
    };
    const int distance = ShadowDistance(settings_, CurrentSize());
    for (const auto &l : labels) {
        l.label->SetShadowEnabled(settings_.ShowTextShadows);
        l.label->SetShadowColor(one ? all : l.own);
        l.label->SetShadowOffset(unsigned(distance));
    }
    SplashScreenTextShadowColorAll->setEnabled(one);
    for (TSplashColorBox *box : {SplashScreenTitleShadowColor, SplashScreenMessageShadowColor, SplashScreenTimerShadowColor,
                                 SplashScreenSoftwareShadowColor, SplashScreenVersionInfoShadowColor})
        box->setEnabled(!one);
}

// Shows a scheme in the bar and its colours in the boxes, which can be edited only for the custom
// scheme.
void TFormStatus::ApplyProgressScheme()
{
    int scheme = settings_.ProgressBarColorScheme;
    const bool custom = scheme == 0 && wideScreen_;
    // Only the local number changes. The setting keeps 0, so the custom choice is not lost by
    // using a narrow screen.
    if (scheme == 0 && !wideScreen_)
        scheme = 1;   // custom colours need the wide settings panel
    const ProgressBarColors colors = ProgressSchemeColors(scheme, settings_);
    ProgressBar->SetColors(colors);

    filling_ = true;
    const struct {
        TSplashColorBox *box;
        quint32 shown, customColor;
    } boxes[] = {
        {SplashScreenProgressBarColorBackTop, colors.BackTop, settings_.ProgressBarCustomBackTop},
        {SplashScreenProgressBarColorBackDown, colors.BackDown, settings_.ProgressBarCustomBackDown},
        {SplashScreenProgressBarColorBackBorder, colors.BackBorder, settings_.ProgressBarCustomBackBorder},
        {SplashScreenProgressBarColorBarTop, colors.BarTop, settings_.ProgressBarCustomBarTop},
        {SplashScreenProgressBarColorBarDown, colors.BarDown, settings_.ProgressBarCustomBarDown},
    };
    for (const auto &b : boxes) {
        b.box->CustomColor = b.customColor;
        b.box->SetSelected(custom ? b.customColor : b.shown, false);
        b.box->setEnabled(custom);
    }
    ProgressBarCopyCurrentColorsToCustomButton->setEnabled(!custom);
    // Cleared without regard to an outer setter, so this must not be called while another method
    // is still filling controls. ApplySettings ends its own filling first.
    filling_ = false;
}

// Places picture, labels and progress bar for the present size and text layout. The tops set here
// are those for a one-line message; PlaceTextRows then lifts the rows if the message is taller.
void TFormStatus::ApplyLayout()
{
    const SplashSize size = CurrentSize();
    const QSize picture = PictureSize(size);
    ImageBk->setGeometry(0, 0, picture.width(), picture.height());

    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSize(size == SplashSizeNormal ? GetDefaultFontSize() : 16);
    for (TShadowLabel *label : {LabelStatusType, LabelMessage, LabelTimer, LabelSoftwareScanCount})
        label->setFont(font);
    QFont versionFont = font;
    versionFont.setPointSize(size == SplashSizeNormal ? GetDefaultFontSize() : 18);
    LabelVersion->setFont(versionFont);

    const bool alternate = settings_.EnableTextsAlternateLayout;
    // Message and software count share one position. Settings mode shows both and moves the
    // message to the right of the count in showEvent.
    if (size == SplashSizeNormal) {
        // A third of the picture: long passes show their progress at a glance.
        ProgressBarPanel->setGeometry(alternate ? 76 : 4, alternate ? 547 : 548, qMax(65, picture.width() / 3), 13);
        LabelTimer->move(4, alternate ? 548 : 566);
        LabelStatusType->move(alternate ? 4 : 76, 566);
        LabelMessage->move(4, 583);
        LabelSoftwareScanCount->move(4, 583);
    } else {
        // The double-size picture uses the same rows 600 pixels lower. In the alternate layout the
        // timer stands at 1095 + 600 = 1695 and the progress panel at 1696.
        const int extra = size == SplashSize4Kx2 ? 600 : 0;
        const int timerTop = (alternate ? 1095 : 1130) + extra;
        ProgressBarPanel->setGeometry(alternate ? 159 : 14, (alternate ? timerTop + 1 : 1092 + extra),
                                      qMax(130, picture.width() / 3), 25);
        LabelTimer->move(14, timerTop);
        LabelStatusType->move(alternate ? 14 : 159, 1126 + extra);
        LabelMessage->move(14, 1163 + extra);
        LabelSoftwareScanCount->move(14, 1165 + extra);
    }
    // Remembers the unlifted tops, from which PlaceTextRows works out each later position.
    for (QWidget *row : TextRows())
        row->setProperty(TextRowTop, row->y());
    // The rows have just been put at their unlifted tops. With the old value left here,
    // PlaceTextRows could see no change and leave them under a tall message.
    textRowsRise_ = 0;
    PlaceTextRows();
    ProgressBar->setGeometry(0, 0, ProgressBarPanel->width(), ProgressBarPanel->height());
    PlaceVersionLabel();
}

// The rows that move together when the message grows. A new text row near the bottom belongs in
// this list, or it would not be lifted.
QList<QWidget *> TFormStatus::TextRows() const
{
    return {ProgressBarPanel, LabelTimer, LabelStatusType, LabelMessage, LabelSoftwareScanCount};
}

// A new caption can change the label's height, so message texts go through here rather than
// straight to the label.
void TFormStatus::SetMessageCaption(const QString &text)
{
    LabelMessage->SetCaption(text);
    PlaceTextRows();
}

void TFormStatus::PlaceTextRows()
{
    // The message stands at the bottom of the picture: a message of several lines lifts the rows
    // above it (progress, timer, status type) with it, so that its last line stays inside.
    const QFontMetrics metrics(LabelMessage->font());
    // The height beyond one line and the shadow. With a line height of 16 and a shadow of 1, a
    // label 33 high gives 16, so a top of 583 becomes 567; a one-line label of 17 gives 0.
    const int rise = qMax(0, LabelMessage->height() - metrics.height() - LabelMessage->ShadowOffset());
    if (rise == textRowsRise_)
        return;
    // Tops are counted from the stored property, not from the present place, so repeated changes
    // do not add up. The x position is kept, and with it the shift made in settings mode.
    textRowsRise_ = rise;
    for (QWidget *row : TextRows())
        row->move(row->x(), row->property(TextRowTop).toInt() - rise);
}

void TFormStatus::PlaceVersionLabel()
{
    SplashSettings &s = settings_;
    const SplashSize size = CurrentSize();
    // The width and height used for the limits below must be those of the present text and font.
    LabelVersion->adjustSize();
    const QSize picture = PictureSize(size);
    // The label stays inside the picture whatever the file says.
    const int x = qBound(0, VersionPositionX(s, size), qMax(0, picture.width() - LabelVersion->width()));
    const int y = qBound(0, VersionPositionY(s, size), qMax(0, picture.height() - LabelVersion->height()));
    LabelVersion->move(x, y);
}

// Loads the shadow distance as well as the version position. The flag keeps a value that a gauge
// limits to its own range from being written back to the settings.
void TFormStatus::SyncVersionGauges()
{
    filling_ = true;
    const SplashSize size = CurrentSize();
    SplashScreenTextShadowDistance->setValue(ShadowDistance(settings_, size));
    SplashScreenVersionInfoPositionX->setValue(VersionPositionX(settings_, size));
    SplashScreenVersionInfoPositionY->setValue(VersionPositionY(settings_, size));
    filling_ = false;
}

// Loads all controls from settings_ and then redraws everything that depends on them. It does not
// resize the window or load the logo; callers that change the picture size do this afterwards.
void TFormStatus::ApplySettings()
{
    filling_ = true;
    SplashScreenEnableAlternateLogoFile->setChecked(settings_.EnableAlternateLogoFile);
    SplashScreenEnableTextsAlternateLayout->setChecked(settings_.EnableTextsAlternateLayout);
    SplashScreen4KUltraSize->setChecked(settings_.UltraSize_4Kx2);
    SplashScreenShowTextShadows->setChecked(settings_.ShowTextShadows);
    SplashScreenTextShadowColor_OneColor->setChecked(settings_.TextShadow_OneColor);
    SplashScreenTitleTextColor->SetSelected(settings_.TitleTextColor, false);
    SplashScreenMessageTextColor->SetSelected(settings_.MessageTextColor, false);
    SplashScreenTimerTextColor->SetSelected(settings_.TimerTextColor, false);
    SplashScreenSoftwareTextColor->SetSelected(settings_.SoftwareTextColor, false);
    SplashScreenVersionInfoTextColor->SetSelected(settings_.VersionInfoTextColor, false);
    SplashScreenTextShadowColorAll->SetSelected(settings_.TextShadowColorAll, false);
    SplashScreenTitleShadowColor->SetSelected(settings_.TitleShadowColor, false);
    SplashScreenMessageShadowColor->SetSelected(settings_.MessageShadowColor, false);
    SplashScreenTimerShadowColor->SetSelected(settings_.TimerShadowColor, false);
    SplashScreenSoftwareShadowColor->SetSelected(settings_.SoftwareShadowColor, false);
    SplashScreenVersionInfoShadowColor->SetSelected(settings_.VersionInfoShadowColor, false);
    SplashScreenProgressBarColorScheme->setCurrentIndex(settings_.ProgressBarColorScheme);
    filling_ = false;
    // The flag is cleared before these calls, since two of them set and clear it themselves.
    // Shadows come before the layout because PlaceTextRows subtracts the shadow offset from the
    // message's height.
    ApplyTextColors();
    ApplyShadows();
    ApplyLayout();
    ApplyProgressScheme();
    SyncVersionGauges();
}

// Stretches the logo to the picture's present size without keeping its proportions, so the layout
// must be applied first. If the file is missing or unreadable, the picture keeps what it showed
// before.
void TFormStatus::LoadLogo()
{
    const QString file = LogoFile();
    const QImage logo = IsFile(file) ? ReadOwnPicture(file) : QImage();
    if (!logo.isNull())
        ImageBk->setPixmap(QPixmap::fromImage(logo).scaled(ImageBk->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TFormStatus::ReadSettingsFile()
{
    QStringList outOfRange;
    settings_ = ReadSplashSettings(SettingsFile(), &outOfRange);
    AppendOutOfRange(settingsOutOfRange_, SettingsFile(), outOfRange);
    // Set whatever the file contained, so showEvent reads it once and later shows keep the
    // settings in memory.
    settingsRead_ = true;
    ApplySettings();
}

void TFormStatus::ApplyCompactSettingsLayout()
{
    // Below the picture on a narrow screen: no colour box for all shadows, no captions for the
    // version position, and the reset buttons as small buttons with their caption as hint.
    SplashScreenTextShadowColorAll->hide();
    for (const char *caption : {"Caption Version X", "Caption Version Y"})
        if (auto *label = settingsPanel_->findChild<QLabel *>(QString::fromLatin1(caption)))
            label->hide();
    for (TBitBtnEx *button : {ColorsBoxButtonDefault, VersionInfoPositionButtonDefault, ProgressBarSchemeButtonDefault}) {
        // An empty text marks a button already changed by an earlier call. FitWindow may come here
        // repeatedly, and without this test the hint would be overwritten with the empty text.
        if (button->text().isEmpty())
            continue;
        button->setToolTip(button->text());
        button->setText(QString());
        button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        button->setFixedSize(24, 24);
    }
}

// Fixes the window's size: the picture alone, or in settings mode the picture with the panel and
// the Close button.
void TFormStatus::FitWindow()
{
    const QSize picture = PictureSize(CurrentSize());
    if (!InSettingsMode()) {
        setFixedSize(picture);
        return;
    }
    // The settings panels take the program's base font (16 points in the large-screen mode) and
    // stand to the right of the picture, or below it on a narrow screen.
    QList<QWidget *> sized{settingsPanel_, StatusButtonClose};
    // Controls that set a font of their own (the colour boxes) take the size too.
    for (QWidget *w : settingsPanel_->findChildren<QWidget *>())
        if (w->testAttribute(Qt::WA_SetFont))
            sized << w;
    for (QWidget *w : sized) {
        QFont f = w->font();
        // The font is set only where the size differs, so a repeated call changes nothing.
        if (f.pointSize() != GetDefaultFontSize()) {
            f.setPointSize(GetDefaultFontSize());
            w->setFont(f);
        }
    }
    settingsPanel_->adjustSize();
    StatusButtonClose->adjustSize();
    const QSize panel = settingsPanel_->sizeHint();
    const int gap = UltraHD4KMode ? 20 : 4;
    if (wideScreen_) {
        settingsPanel_->setGeometry(picture.width() + gap, gap, panel.width(), panel.height());
        // The window is as tall as the picture or, if taller, the panel with the button under it.
        // For a picture of 600, a panel of 700, a button of 25 and a gap of 4 the height is 737,
        // and the button starts at 704, right under the panel.
        const int height = qMax(picture.height(), panel.height() + StatusButtonClose->height() + 3 * gap);
        StatusButtonClose->move(picture.width() + gap + (panel.width() - StatusButtonClose->width()) / 2,
                                height - StatusButtonClose->height() - gap * 2);
        setFixedSize(picture.width() + panel.width() + 2 * gap, height);
    } else {
        // The panel shrinks when its parts are hidden or reduced, so its size is measured again
        // below; the value taken earlier no longer fits.
        ApplyCompactSettingsLayout();
        settingsPanel_->adjustSize();
        const QSize panel = settingsPanel_->sizeHint();
        settingsPanel_->setGeometry(gap, picture.height() + gap, panel.width(), panel.height());
        StatusButtonClose->move(gap * 2 + panel.width(), picture.height() + gap);
        setFixedSize(qMax(picture.width(), panel.width() + StatusButtonClose->width() + 3 * gap),
                     picture.height() + panel.height() + 2 * gap);
    }
}

// Repeats the size-dependent steps for the present screen mode, with the layout before the logo
// that is scaled to it. The window's own size follows from FitWindow at the next show.
void TFormStatus::ApplyScreenMode()
{
    ApplySettings();
    LoadLogo();
}

// Prepares the window in a fixed order: settings and logo at the first show, sample contents in
// settings mode, then the size, and the position last because it depends on the size.
void TFormStatus::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    KeepAnsweringDuringWaits(windowHandle());   // it shows while the other windows cannot answer
    if (!settingsRead_) {
        ReadSettingsFile();
        LoadLogo();
    }
    if (InSettingsMode()) {
        LabelVersion->SetFrames(TShadowLabel::lfrLeft | TShadowLabel::lfrTop | TShadowLabel::lfrRight | TShadowLabel::lfrBottom);
        LabelVersion->setCursor(Qt::PointingHandCursor);
        LabelVersion->setToolTip(QStringLiteral("Drag and drop enabled"));
        settingsPanel_->show();
        // Sample progress and texts, so that each colour, shadow and position can be judged while
        // it is edited. CloseSettingsMode and CloseStatus take them away.
        ProgressBar->SetPosition(55);
        ProgressBarPanel->show();
        LabelSoftwareScanCount->show();
        LabelStatusType->SetCaption(QStringLiteral("Force Incomplete Games Available [.zip; .7z]: Supermodel: A Sega Model 3 Arcade Emulator"));
        SetMessageCaption(QStringLiteral("Parsing \"hbmame_listxml.xml\" (3rd pass). Adding parent sections and listing parents with BIOS."));
        // The count has the same place as the message and is shown here too, so the message moves
        // to its right. This follows the new caption, and the y position set by the lifting is
        // kept.
        LabelMessage->move(LabelSoftwareScanCount->x() + LabelSoftwareScanCount->width() + 8, LabelMessage->y());
        SyncVersionGauges();
        setFocus();
    }
    FitWindow();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // An area to keep clear decides the place at each show. Otherwise the window is centred the
    // first time and later stays where the user dragged it, except in settings mode, which centres
    // it each time.
    if (!keepClear_.isNull() && !InSettingsMode()) {
        if (screen)
            move(PlaceClearOf(size(), screen->availableGeometry(), keepClear_));
        shownOnce_ = true;
    } else if (!shownOnce_ || InSettingsMode()) {
        if (screen)
            move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
        shownOnce_ = true;
    }
}

// Takes effect in setVisible when the window is next shown, so it must be called before show. The
// widget's top-level window is stored, as that is what can be a transient parent.
void TFormStatus::SetStartedFrom(QWidget *window)
{
    startedFrom_ = window ? window->window() : nullptr;
}

// Chooses the window to stand above before the base class shows this one, and forgets it when
// hidden. Calls that do not change the visibility skip both parts.
void TFormStatus::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible && !wasVisible) {
        // A box or dialog that the job was started from would otherwise push the status window
        // down (it yields to boxes and dialogs): the window manager keeps a window above its
        // transient parent. The main window takes none: the status window stays on top of it.
        QWidget *from = startedFrom_ ? startedFrom_.data() : QApplication::activeModalWidget();
        if (from == this || !IsBoxOrDialogWindow(from))
            from = nullptr;
        standsAbove_ = from;
        // With no new parent the step is still needed if a native window exists, as it clears the
        // parent of an earlier show.
        if (from || windowHandle()) {
            if (from)
                from->winId();   // its native window, so that ours can name it
            // Creates the native window; before that windowHandle may be null.
            winId();
            windowHandle()->setTransientParent(from ? from->windowHandle() : nullptr);
        }
    }
    QWidget::setVisible(visible);
    if (!visible && wasVisible) {
        // The next job starts afresh: from the main window it stands above nothing.
        startedFrom_ = nullptr;
        standsAbove_ = nullptr;
        if (QWindow *window = windowHandle())
            window->setTransientParent(nullptr);
    }
}

// Used when the window is next shown. CloseStatus clears the area, so it holds for one job.
void TFormStatus::KeepClearOf(const QRect &area)
{
    keepClear_ = area;
}

// Tries the corners first, then the middles of the bottom and top, then those of the sides, and
// takes the place that hides the least of the area. Ties go to the earlier place, so the bottom
// right corner wins when nothing is covered.
QPoint PlaceClearOf(QSize size, const QRect &screen, const QRect &area)
{
    // QRect::right is left + width - 1, hence the + 1. On a screen 1920 wide starting at 0, a
    // window 980 wide gets 1919 - 980 + 1 = 940; with heights 1080 and 600, bottom is 480.
    const int right = screen.right() - size.width() + 1;
    const int bottom = screen.bottom() - size.height() + 1;
    const int middleX = screen.left() + (screen.width() - size.width()) / 2;
    const int middleY = screen.top() + (screen.height() - size.height()) / 2;
    const QPoint places[] = {{right, bottom}, {screen.left(), bottom}, {right, screen.top()},
                             {screen.left(), screen.top()}, {middleX, bottom}, {middleX, screen.top()},
                             {right, middleY}, {screen.left(), middleY}};
    QPoint best = places[0];
    // A negative value means that no place has been measured yet, so the first one is taken in any
    // case.
    qint64 least = -1;
    for (const QPoint &at : places) {
        const QRect covered = QRect(at, size).intersected(area);
        // Multiplied in 64 bits, so that the count of covered pixels of large windows cannot
        // overflow.
        const qint64 hidden = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || hidden < least) {
            least = hidden;
            best = at;
        }
    }
    return best;
}

void TFormStatus::OpenSettingsMode()
{
    if (isVisible())
        return;   // a job shows the window
    StatusButtonClose->show();
    show();
    raise();
    activateWindow();
}

// Takes back what showEvent set up, saves the settings and hides the window. There is no way out
// that drops the changes: the Close button, Escape and closing the window all end here.
void TFormStatus::CloseSettingsMode()
{
    LabelVersion->unsetCursor();
    LabelVersion->setToolTip(QString());
    LabelVersion->SetFrames(0);
    WriteSplashSettings(SettingsFile(), settings_);   // a read-only file is left as it is
    StatusButtonClose->hide();
    settingsPanel_->hide();
    LabelSoftwareScanCount->hide();
    // Brings the message back from its place beside the count. The sample text is cleared in
    // CloseStatus, and the rows come down again through SetMessageCaption.
    ApplyLayout();
    FitWindow();
    CloseStatus();
}

// Clears the job's texts and progress before hiding, so the next job does not start with old ones.
// During startup the unforced stop leaves the timer running.
void TFormStatus::CloseStatus()
{
    StopStatusTimer(false);
    ProgressBar->SetPosition(0);
    LabelStatusType->SetCaption(QString());
    SetMessageCaption(QString());
    ProgressBarPanel->hide();
    hide();
    if (!keepClear_.isNull()) {
        // The next job finds the window in the middle of the screen again.
        keepClear_ = QRect();
        // Centred here because showEvent no longer does so once the window has been shown.
        if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void TFormStatus::closeEvent(QCloseEvent *event)
{
    if (InSettingsMode()) {
        // The event is refused because CloseSettingsMode saves the settings and hides the window
        // itself.
        event->ignore();
        CloseSettingsMode();
        return;
    }
    StopStatusTimer(false);
    ProgressBar->SetPosition(0);
    LabelStatusType->SetCaption(QString());
    SetMessageCaption(QString());
    ProgressBarPanel->hide();
    QWidget::closeEvent(event);
}

void TFormStatus::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && InSettingsMode()) {
        CloseSettingsMode();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Lets the version label be dragged inside the picture in settings mode, and the whole window be
// dragged by its picture at other presses.
bool TFormStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LabelVersion && InSettingsMode()) {
        auto *mouse = dynamic_cast<QMouseEvent *>(event);   // null for the other events, which need none
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // Remembers where in the label it was gripped, so that it does not jump to the pointer
            // when the drag begins.
            dragOffset_ = mouse->position().toPoint();
            draggingVersion_ = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove && draggingVersion_) {
            // The pointer is turned into picture coordinates and the grip is subtracted. For a
            // label at (100, 50) gripped at (10, 5), a pointer at (30, 15) in the label gives
            // (130, 65) - (10, 5) = (120, 60).
            const QPoint inPicture = LabelVersion->mapTo(ImageBk, mouse->position().toPoint()) - dragOffset_;
            const SplashSize size = CurrentSize();
            // May lie outside the picture during the drag; PlaceVersionLabel limits what is shown,
            // and the release stores the limited place.
            VersionPositionX(settings_, size) = inPicture.x();
            VersionPositionY(settings_, size) = inPicture.y();
            PlaceVersionLabel();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && draggingVersion_) {
            draggingVersion_ = false;
            // Keep what the label shows (inside the picture) and let the gauges follow.
            VersionPositionX(settings_, CurrentSize()) = LabelVersion->x();
            VersionPositionY(settings_, CurrentSize()) = LabelVersion->y();
            SyncVersionGauges();
            return true;
        }
    }
    if (watched == ImageBk && event->type() == QEvent::MouseButtonPress) {
        // The window system carries out the move from here on, so no further mouse events are
        // handled for it.
        if (QWindow *window = windowHandle())
            window->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A tick after 1980 ms gives (1980 + 500) / 1000 = 2 whole seconds, where plain division would
// repeat 1. Does nothing while the timer is stopped, so the zero text stays.
void TFormStatus::UpdateTimerLabel()
{
    // Whole seconds, rounded: a tick may arrive a little early or late.
    if (timer_.isActive() && elapsed_.isValid())
        LabelTimer->SetCaption(FormatDuration(1, false, (elapsed_.elapsed() + 500) / 1000 * 1000));
}

// A running timer is left alone, so a step inside a longer job does not set its time back to zero.
// RestartStatusTimer stops it first for that purpose.
void TFormStatus::StartStatusTimer()
{
    if (timer_.isActive())
        return;
    elapsed_.start();
    LabelTimer->SetCaption(FormatDuration(1, false, 0));
    timer_.start();
}

void TFormStatus::RestartStatusTimer()
{
    timer_.stop();
    StartStatusTimer();
}

void TFormStatus::StopStatusTimer(bool force)
{
    // While the program is starting, only a forced stop ends the timer, so one clock can cover all
    // steps of the startup. StartupInProgress may be unset, hence the first test.
    if (!force && StartupInProgress && StartupInProgress())
        return;
    timer_.stop();
    elapsed_.invalidate();
    LabelTimer->SetCaption(QStringLiteral("00:00:00"));
}

void TFormStatus::SetStatusType(const QString &text, bool append)
{
    // Appending puts a space between the old and new text, also when the old text is empty.
    LabelStatusType->SetCaption(append ? LabelStatusType->Caption() + QLatin1Char(' ') + text : text);
}

void TFormStatus::SetStatusMessage(const QString &text, bool processMessages)
{
    SetMessageCaption(text);
    UpdateTimerLabel();   // a job that pumps rarely still shows the time
    // The first message pumps events at once, later ones only after the interval. Messages at 0,
    // 20, 40 and 60 ms pump at 0 and 60.
    if (processMessages && (!lastProcess_.isValid() || lastProcess_.elapsed() >= ProcessInterval)) {
        // Restarted before the pump, so a message sent by a handler inside it does not normally
        // pump again at once.
        lastProcess_.start();
        ProcessEventsDroppingInput();
    }
}

void TFormStatus::SetStatusProgress(int percent) { ProgressBar->SetPosition(percent); }

void TFormStatus::SetStatusProgressCount(qint64 done, qint64 total)
{
    // No value means that the bar needs no change, and the panel then also stays as it is. This
    // method shows the panel; SetStatusProgress only moves the bar.
    const std::optional<int> next = StatusProgressForCount(ProgressBar->Position(), done, total);
    if (!next)
        return;
    ProgressBarPanel->show();
    ProgressBar->SetPosition(*next);
}

void TFormStatus::SetVersionText(const QString &text)
{
    LabelVersion->SetCaption(text);
    // A longer text could reach beyond the picture's edge, so the label is placed again.
    PlaceVersionLabel();
}

namespace {
// Holds the one mirror function of the program; an empty function means that there is none.
StatusMirror &Mirror()
{
    static StatusMirror mirror;
    return mirror;
}

// Reads the state back from the window's labels and bar. The window therefore has to exist even
// while it is hidden and the mirror shows the status in its place.
void UpdateStatusMirror()
{
    if (Mirror() && FormStatus)
        Mirror()(FormStatus->LabelStatusType->Caption(), FormStatus->LabelMessage->Caption(), FormStatus->ProgressBar->Position());
}
}   // namespace

// Installing a mirror hides a visible status window, unless its settings are being edited, and
// sends the present state at once. Removing the mirror does not show the window again; the next
// ShowStatusWithTimer does.
void SetStatusMirror(StatusMirror show)
{
    Mirror() = std::move(show);
    if (Mirror() && FormStatus && FormStatus->isVisible() && !FormStatus->InSettingsMode())
        FormStatus->hide();
    UpdateStatusMirror();
}

void StartStatusTimer()
{
    if (FormStatus)
        FormStatus->StartStatusTimer();
}

void StopStatusTimer(bool force)
{
    if (FormStatus)
        FormStatus->StopStatusTimer(force);
}

void SetStatusType(const QString &text, bool append)
{
    if (FormStatus)
        FormStatus->SetStatusType(text, append);
    // Called after the window has the new text, because the mirror is fed from the window. The
    // functions below keep the same order.
    UpdateStatusMirror();
}

void SetStatusMessage(const QString &text, bool processMessages)
{
    if (FormStatus)
        FormStatus->SetStatusMessage(text, processMessages);
    UpdateStatusMirror();
}

void SetStatusProgress(int percent)
{
    if (FormStatus)
        FormStatus->SetStatusProgress(percent);
    UpdateStatusMirror();
}

void SetStatusProgressCount(qint64 done, qint64 total)
{
    if (FormStatus)
        FormStatus->SetStatusProgressCount(done, total);
    UpdateStatusMirror();
}

// Shows the window unless a mirror is set, and starts the clock in either case. For a window
// already visible the starting window is ignored, and a running clock goes on.
void ShowStatusWithTimer(QWidget *startedFrom)
{
    if (!FormStatus)
        return;
    if (!FormStatus->isVisible() && !Mirror()) {
        // Must come before show, which reads the stored window to choose what to stand above.
        FormStatus->SetStartedFrom(startedFrom);
        FormStatus->show();
    }
    if (!FormStatus->TimerRunning())
        FormStatus->StartStatusTimer();
}

// Returns a function that a long loop can call freely and that pumps events at most once per
// interval. The first pump comes a full interval after creation.
std::function<void()> ThrottledEventPump(int intervalMs)
{
    // Shared ownership lets copies of the returned function use one clock and keeps it alive as
    // long as one of them exists.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [since, intervalMs] {
        if (since->elapsed() >= intervalMs) {
            ProcessEventsDroppingInput();
            // Restarted after the pump, so the time spent handling events does not count towards
            // the next interval.
            since->restart();
        }
    };
}

#include "moc_uStatus.cpp"
