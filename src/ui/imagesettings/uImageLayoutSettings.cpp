/*
 * Edits a private copy of the layout settings: the constructor copies the set, overlays each
 * layout's visibility from the appearance, builds the widgets and wires their signals to the
 * public methods, which can also be called directly. Those methods change set_ for the selected
 * layout, layout_, and then call ShowSlots, which redraws the panel buttons from set_, so the
 * widgets never hold settings of their own. current_ is a different number: the layout that must
 * stay visible. Closing the dialog writes nothing; SaveTo does that as a separate call, and
 * Settings() hands out the edited copy.
 */
#include "ui/imagesettings/uImageLayoutSettings.h"

#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "ui/common/uMessageBox.h"
#include "ui/imagesettings/uImageSelectors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The layout's name on two lines, "[Layout " shortened.
QString LayoutItemText(int layout)
{
    // The first blank becomes the line break, after the shortening, so a name like "Dual [Layout
    // 3]" would read "Dual" over "[lay 3]". A name without a blank, or with one at its very start,
    // stays on one line.
    QString name = GetLayoutName(layout);
    name.replace(QStringLiteral("[Layout "), QStringLiteral("[lay "));
    const int blank = name.indexOf(QLatin1Char(' '));
    if (blank > 0)
        name[blank] = QLatin1Char('\n');
    return name;
}

void ShowHelp(const QString &title, const QString &text)
{
    // The box is filled in steps: prepared first, then given its text, then shown with the title.
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(QStringLiteral("Help"), title, -1, MessageIconInfo, 0, 2);
}

}   // namespace

// The lists and boxes get their first values before their signals are connected, so that filling
// them does not count as an edit. The selection comes last, because SelectLayout needs the title,
// picture and slots to exist.
TFormImageLayoutSettings::TFormImageLayoutSettings(const LayoutCategorySet &set, int current,
                                                   const ImageAppearance &appearance, QWidget *parent)
    : QDialog(parent), set_(set), current_(current)
{
    setObjectName(QStringLiteral("FormImageLayoutSettings"));
    setWindowTitle(QStringLiteral("Image Layout Settings"));
    // The appearance is captured by value because this function is called long after the
    // constructor's reference may have gone. The null third argument means no widget to open
    // below, so the selector opens centred on the primary screen.
    ChooseCategory = [this, appearance](int category) { return ChooseCategoryWithSelector(appearance, category, nullptr, this); };
    // Visibility comes from the appearance and overwrites what the passed set says. Layout 0 is
    // skipped here and forced visible below, since it can't be hidden.
    for (int l = 1; l < ScreenshotLayoutCount; ++l)
        set_.Layouts[size_t(l)].Visible = appearance.LayoutVisible[size_t(l)] != 0;
    set_.Layouts[0].Visible = true;

    const bool large = UltraHD4KMode != 0;
    const int layoutIcon = large ? 128 : 48;
    const int categoryIcon = large ? 128 : 48;
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    LayoutListView = new QListWidget(this);
    LayoutListView->setObjectName(QStringLiteral("LayoutListView"));
    SetUpIconTiles(LayoutListView, layoutIcon, large ? QSize(180, 236) : QSize(110, 96));
    // The width is 6 * 180 = 1080 pixels of tiles plus the scroll bar, both frame edges and four
    // spare pixels; with less, the sixth tile would wrap to the next row.
    if (large)   // six tiles across
        LayoutListView->setMinimumWidth(6 * 180 + LayoutListView->verticalScrollBar()->sizeHint().width()
                                        + 2 * LayoutListView->frameWidth() + 4);
    filling_ = true;
    for (int l = 0; l < ScreenshotLayoutCount; ++l) {
        // Items are added in layout order, so a row number is also a layout number. The
        // currentRowChanged handler and LayoutChecked depend on that; sorting the list or leaving
        // layouts out would make them act on the wrong one.
        auto *item = new QListWidgetItem(QIcon(LayoutIconPixmap(l, layoutIcon)), LayoutItemText(l), LayoutListView);
        item->setData(Qt::UserRole, l);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(set_.Layouts[size_t(l)].Visible ? Qt::Checked : Qt::Unchecked);
        item->setForeground(set_.Layouts[size_t(l)].Visible ? QBrush() : QBrush(Qt::gray));
    }
    filling_ = false;
    left->addWidget(LayoutListView, 1);
    ShowHideLayoutsLabel = new QLabel(QStringLiteral("HIDE ALL\r\nLAYOUTS"), this);
    ShowHideLayoutsLabel->setObjectName(QStringLiteral("ShowHideLayoutsLabel"));
    ShowHideLayoutsLabel->setToolTip(QStringLiteral("Toggle visible / not visible for all layouts"));
    ShowHideLayoutsLabel->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the clicks are picked up in eventFilter.
    ShowHideLayoutsLabel->installEventFilter(this);
    left->addWidget(ShowHideLayoutsLabel);
    main->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    LabelLayoutTitle = new QLabel(this);
    LabelLayoutTitle->setObjectName(QStringLiteral("LabelLayoutTitle"));
    QFont bold = LabelLayoutTitle->font();
    bold.setBold(true);
    LabelLayoutTitle->setFont(bold);
    ImageScrLayout = new QLabel(this);
    ImageScrLayout->setObjectName(QStringLiteral("ImageScrLayout"));
    ImageScrLayout->setFixedSize(large ? QSize(530, 330) : QSize(265, 165));
    ImageScrLayout->setAlignment(Qt::AlignCenter);
    right->addWidget(LabelLayoutTitle);
    right->addWidget(ImageScrLayout);
    // Builds either group of panel buttons. It captures by reference and so may run only inside
    // the constructor; the click handlers it connects outlive it and therefore capture p and
    // console by value.
    const auto group = [&](const QString &title, bool console) {
        auto *g = new QGroupBox(title, this);
        auto *grid = new QGridLayout(g);
        // Panels count from 1, so element 0 of Slot and ConsoleSlot stays null and must not be
        // used. Buttons exist for all four panels whatever the layout, and ShowSlots hides the
        // surplus.
        for (int p = 1; p <= 4; ++p) {
            auto *b = new QToolButton(g);
            b->setObjectName(QStringLiteral("IconLayScr%1%2").arg(p).arg(console ? QStringLiteral("_ConsComp") : QString()));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(categoryIcon, categoryIcon));
            b->setAutoRaise(true);
            // Twice the icon's width, 96 pixels for a 48-pixel icon, leaves room for the category
            // caption under it.
            b->setMinimumWidth(2 * categoryIcon);
            connect(b, &QToolButton::clicked, this, [this, p, console] { SlotClicked(p, console); });
            (console ? ConsoleSlot : Slot)[size_t(p)] = b;
            grid->addWidget(new QLabel(QStringLiteral("Panel %1").arg(p), g), 0, p - 1, Qt::AlignHCenter);
            grid->addWidget(b, 1, p - 1);
        }
        auto *buttons = new QHBoxLayout;
        auto *reset = new QPushButton(QStringLiteral("Default"), g);
        reset->setObjectName(console ? QStringLiteral("ButtonLayoutResetPanelsIndex_ConsComp")
                                     : QStringLiteral("ButtonLayoutResetPanelsIndex"));
        connect(reset, &QPushButton::clicked, this, [this, console] { ResetPanels(console); });
        buttons->addWidget(reset);
        if (console) {
            auto *copy = new QPushButton(QStringLiteral("Copy"), g);
            copy->setObjectName(QStringLiteral("ButtonLayoutCopyCatAllSystems_ConsComp"));
            connect(copy, &QPushButton::clicked, this, [this] { CopyAllSystemsToConsole(); });
            auto *help = new QPushButton(QStringLiteral("?"), g);
            help->setObjectName(QStringLiteral("ButtonHelp_CustomCategoryConsComp"));
            connect(help, &QPushButton::clicked, this, [] {
                ShowHelp(QStringLiteral("Use Custom Category for Console/Computer."),
                         QStringLiteral("    Console/computer systems and MAME software lists can show other categories than "
                                        "arcade games. Tick \"Use Custom Category for Console/Computer\" to enable them, then "
                                        "choose a category for each panel the same way as for all systems."));
            });
            buttons->addWidget(copy);
            buttons->addWidget(help);
        } else {
            // The panel boxes stand in the all-systems group alone, because Image2Enabled and
            // Image3Enabled apply to both sets of categories.
            PanelEnabledScr2 = new QCheckBox(QStringLiteral("Panel 2"), g);
            PanelEnabledScr3 = new QCheckBox(QStringLiteral("Panel 3"), g);
            for (QCheckBox *box : {PanelEnabledScr2, PanelEnabledScr3}) {
                box->setToolTip(QStringLiteral("Show/hide this panel for selected layout"));
                box->setObjectName(box == PanelEnabledScr2 ? QStringLiteral("PanelEnabledScr2") : QStringLiteral("PanelEnabledScr3"));
                // clicked comes from the user and not from setChecked, so ShowSlots can set these
                // boxes without calling back into PanelBoxClicked.
                connect(box, &QCheckBox::clicked, this, [this, box](bool on) { PanelBoxClicked(box == PanelEnabledScr2 ? 2 : 3, on); });
                buttons->addWidget(box);
            }
        }
        buttons->addStretch(1);
        grid->addLayout(buttons, 2, 0, 1, 4);
        return g;
    };
    auto *all = group(QStringLiteral(" Category (All Systems) "), false);
    all->setObjectName(QStringLiteral("GroupBoxCategoryAllSystems"));
    GroupBoxCategoryConsoleComputer = group(QStringLiteral(" Use Custom Category for Console/Computer "), true);
    GroupBoxCategoryConsoleComputer->setObjectName(QStringLiteral("GroupBoxCategoryConsoleComputer"));
    GroupBoxCategoryConsoleComputer->setCheckable(true);
    GroupBoxCategoryConsoleComputer->setChecked(set_.UseCustomCategoryConsoleComputer);
    // Only the caption shows the switch: the slots and buttons stay usable either way.
    const auto keepUsable = [this] {
        // A checkable QGroupBox disables its children when its box is cleared, and this undoes it.
        // It also enables the slots of panels that are switched off, so ShowSlots has to run
        // afterwards to disable those again.
        for (QWidget *w : GroupBoxCategoryConsoleComputer->findChildren<QWidget *>())
            w->setEnabled(true);
    };
    connect(GroupBoxCategoryConsoleComputer, &QGroupBox::toggled, this, [this, keepUsable](bool on) {
        set_.UseCustomCategoryConsoleComputer = on;
        keepUsable();
        ShowSlots();
    });
    right->addWidget(all);
    right->addWidget(GroupBoxCategoryConsoleComputer);
    auto *bottom = new QHBoxLayout;
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("ButtonHelp"));
    connect(help, &QPushButton::clicked, this, [] {
        ShowHelp(QStringLiteral("How to setup image layouts."),
                 QStringLiteral("    Select a layout, then click the panel icons in \"Category (All Systems)\" to choose the "
                                "category each panel shows. Clear a \"Panel #\" box to hide that panel (not panel 1, not "
                                "panel 4, not in quad layouts). Repeat for other layouts. Clear a layout's check box to "
                                "leave it out when stepping through layouts.\r\n\r\n    \"Apply\" saves the changes, \"Abort\" "
                                "cancels them."));
    });
    ButtonClose = new QPushButton(QStringLiteral("Apply"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonAbort = new QPushButton(QStringLiteral("Abort"), this);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbort, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(ButtonClose);
    bottom->addWidget(ButtonAbort);
    right->addStretch(1);
    right->addLayout(bottom);
    main->addLayout(right, 4);
    if (large) {
        // The large fonts and metrics come before the resize, because the layout's minimum size,
        // which may exceed 1800 x 1300, depends on them.
        ApplyLargeScreenMetrics(this, true);
        LayoutDialogButtons(this, ButtonClose, ButtonAbort, false, 0, 0);
        resize(std::max(1800, main->minimumSize().width()), std::max(1300, main->minimumSize().height()));
    } else {
        resize(980, 600);
    }

    connect(LayoutListView, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SelectLayout(row);
    });
    // setCheckState and setForeground both emit itemChanged. filling_ marks changes made by the
    // code, so that only the user's ticks get through to LayoutChecked.
    connect(LayoutListView, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!filling_)
            LayoutChecked(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    // Needed once by hand: the group's box was set before its toggled signal was connected, so a
    // cleared box has left the children disabled.
    keepUsable();
    LayoutListView->setCurrentRow(std::clamp(current, 0, ScreenshotLayoutCount - 1));
    // Called directly as well, so that the slots are filled even if the row was already current
    // and no signal came. An out-of-range layout is clamped for the selection, -1 to 0 for
    // instance, while current_ keeps the value as passed.
    SelectLayout(std::clamp(current, 0, ScreenshotLayoutCount - 1));
    LayoutListView->setFocus();
}

bool TFormImageLayoutSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of any mouse button. The event is still passed on, so the label handles
    // it as usual.
    if (watched == ShowHideLayoutsLabel && event->type() == QEvent::MouseButtonRelease)
        ToggleAllLayouts();
    return QDialog::eventFilter(watched, event);
}

void TFormImageLayoutSettings::SelectLayout(int layout)
{
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return;
    // Set before ShowSlots, which reads the layout from here.
    layout_ = layout;
    LabelLayoutTitle->setText(GetLayoutName(layout).toUpper());
    ImageScrLayout->setPixmap(LayoutPicture(layout, ImageScrLayout->size()));
    ShowSlots();
}

// Redraws both sets of slots from set_ for the selected layout. A slot is visible when the layout
// has that panel, and enabled when the panel is also switched on. In a triple layout with
// Image2Enabled false, slots 1 to 3 are visible, slot 2 is greyed without icon or caption, and
// slot 4 is hidden. With four panels the two flags are ignored.
void TFormImageLayoutSettings::ShowSlots()
{
    const LayoutCategoryRecord &r = set_.Layouts[size_t(layout_)];
    const int panels = LayoutPanelCount(layout_);
    const bool quad = panels == 4;
    PanelEnabledScr2->setVisible(panels >= 2 && !quad);
    PanelEnabledScr3->setVisible(panels == 3);
    PanelEnabledScr2->setChecked(quad || r.Image2Enabled);
    PanelEnabledScr3->setChecked(quad || r.Image3Enabled);
    for (int p = 1; p <= 4; ++p) {
        bool shown = p <= panels;
        if (shown && !quad && p == 2)
            shown = r.Image2Enabled;
        if (shown && !quad && p == 3)
            shown = r.Image3Enabled;
        for (bool console : {false, true}) {
            QToolButton *b = (console ? ConsoleSlot : Slot)[size_t(p)];
            const int c = (console ? r.ConsoleCategory : r.Category)[size_t(p)];
            b->setVisible(p <= panels);
            b->setEnabled(shown);
            b->setIcon(shown ? QIcon(ImageCategoryPixmap(c, b->iconSize().width())) : QIcon());
            b->setText(shown ? GetImageCategoryCaption(c) : QString());
        }
    }
}

void TFormImageLayoutSettings::SlotClicked(int panel, bool console)
{
    if (panel < 1 || panel > LayoutPanelCount(layout_))
        return;
    LayoutCategoryRecord &r = set_.Layouts[size_t(layout_)];
    // An empty ChooseCategory counts as a cancelled choice. The result is checked against the
    // category range before it is stored, because it later serves as a table index.
    const std::optional<int> chosen = ChooseCategory ? ChooseCategory((console ? r.ConsoleCategory : r.Category)[size_t(panel)])
                                                     : std::nullopt;
    if (!chosen || *chosen < 0 || *chosen >= ImageCategoryCount)
        return;   // cancelled: the slot keeps its category
    (console ? r.ConsoleCategory : r.Category)[size_t(panel)] = *chosen;
    if (layout_ == 0) {   // Single has one category for both sets
        r.Category[1] = *chosen;
        r.ConsoleCategory[1] = *chosen;
    }
    ShowSlots();
}

void TFormImageLayoutSettings::PanelBoxClicked(int panel, bool checked)
{
    LayoutCategoryRecord &r = set_.Layouts[size_t(layout_)];
    // The box is forced on wherever it does not apply: for Single, for four panels, and for panel
    // 3 outside the triple layouts. The clicked box has already changed by itself, so the
    // ShowSlots call below puts it back to the stored value.
    if (LayoutPanelCount(layout_) == 4 || (panel == 3 && LayoutPanelCount(layout_) != 3) || layout_ == 0)
        checked = true;   // quad layouts always show all four panels
    if (panel == 2)
        r.Image2Enabled = checked;
    else if (panel == 3)
        r.Image3Enabled = checked;
    ShowSlots();
}

void TFormImageLayoutSettings::LayoutChecked(int layout, bool checked)
{
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return;
    // The refused change still runs through the code below, because the list has already cleared
    // the tick the user clicked and it must be set again.
    if (!checked && (layout == 0 || layout == current_))
        checked = true;   // Single and the layout shown now cannot be hidden
    set_.Layouts[size_t(layout)].Visible = checked;
    QListWidgetItem *item = LayoutListView->item(layout);
    // Without the guard, the two calls below would re-enter this method through itemChanged.
    filling_ = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setForeground(checked ? QBrush() : QBrush(Qt::gray));
    filling_ = false;
}

void TFormImageLayoutSettings::ToggleAllLayouts()
{
    // Goes through LayoutChecked so that its refusal applies here too: "HIDE ALL" leaves Single
    // and the current layout visible. hideNext_ holds what the next click does and is not adjusted
    // when single layouts are ticked by hand.
    for (int l = 1; l < ScreenshotLayoutCount; ++l)
        LayoutChecked(l, !hideNext_);
    hideNext_ = !hideNext_;
    ShowHideLayoutsLabel->setText(hideNext_ ? QStringLiteral("HIDE ALL\r\nLAYOUTS") : QStringLiteral("SHOW ALL\r\nLAYOUTS"));
}

void TFormImageLayoutSettings::ResetPanels(bool console)
{
    set_.SetDefaults(layout_, console);
    ShowSlots();
}

void TFormImageLayoutSettings::CopyAllSystemsToConsole()
{
    LayoutCategoryRecord &r = set_.Layouts[size_t(layout_)];
    // Copies the panels this layout has, switched-off ones included, and leaves later entries
    // alone. The custom category switch is not touched, so a copy does not turn it on.
    for (int p = 1; p <= LayoutPanelCount(layout_); ++p)
        r.ConsoleCategory[size_t(p)] = r.Category[size_t(p)];
    ShowSlots();
}

bool TFormImageLayoutSettings::SaveTo(const QString &file)
{
    // Checked before anything is written, so a read-only file gives false without an attempt.
    // Otherwise the result is that of UpdateFile, which is what writes the prepared values.
    if (IniFile::IsReadOnly(file))
        return false;
    IniFile ini(file);
    SaveLayoutCategories(set_, ini);
    return ini.UpdateFile();
}

#include "moc_uImageLayoutSettings.cpp"
