#include "ui/toolbareditor/uToolBarEditor.h"

#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "ui/toolbareditor/ToolBarButtons.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ListItemPaint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int RowIndexRole = Qt::UserRole + 1;

// A row: its picture, its name and detail line, a hidden button's row ghosted by the shared
// list rule.
class ToolBarEditorRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = (o.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        const QColor text = TFormToolBarEditor::RowNameColor(index.data(Qt::CheckStateRole).toInt() == Qt::Checked, selected,
                                                             o.palette.color(group, selected ? QPalette::HighlightedText
                                                                                             : QPalette::Text));
        for (const QPalette::ColorGroup g : {QPalette::Normal, QPalette::Inactive}) {
            o.palette.setColor(g, QPalette::Text, text);
            o.palette.setColor(g, QPalette::HighlightedText, text);
        }
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
    }
};

}   // namespace

QColor TFormToolBarEditor::RowNameColor(bool shown, bool selected, const QColor &text)
{
    // Hidden buttons are ghosted: a list with check boxes greys its unchecked rows.
    ListItemPaintState state;
    state.ListHasCheckBoxes = true;
    state.Tag = 0;
    state.Ghosted = ItemGhostedByTag(0, shown, false);
    state.Selected = selected;
    return GhostedItemFontColor(state, NightModeEnabled != 0).value_or(text);
}

TFormToolBarEditor::TFormToolBarEditor(ToolBarEditorHost host, QWidget *parent) : QDialog(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormToolBarEditor"));
    setWindowTitle(QStringLiteral("Customize Tool Bar"));
    auto *column = new QVBoxLayout(this);
    ToolBarListView = new QListWidget(this);
    ToolBarListView->setObjectName(QStringLiteral("ToolBarListView"));
    // Tiles: the button's picture beside its name and detail line.
    ToolBarListView->setViewMode(QListView::ListMode);
    ToolBarListView->setFlow(QListView::LeftToRight);
    ToolBarListView->setWrapping(true);
    ToolBarListView->setResizeMode(QListView::Adjust);
    ToolBarListView->setMovement(QListView::Static);
    ToolBarListView->setGridSize(UltraHD4KMode ? QSize(425, 156) : QSize(230, 56));
    ToolBarListView->setWordWrap(true);
    ToolBarListView->setIconSize(UltraHD4KMode ? QSize(128, 128) : QSize(48, 48));
    ToolBarListView->setItemDelegate(new ToolBarEditorRowDelegate(ToolBarListView));
    ToolBarListView->setMinimumSize(UltraHD4KMode ? QSize(4 * 425 + 20, 4 * 156) : QSize(4 * 230 + 20, 4 * 56 + 8));
    if (UltraHD4KMode) {
        QFont f = ToolBarListView->font();
        f.setPointSize(16);
        ToolBarListView->setFont(f);
    }
    column->addWidget(ToolBarListView, 1);

    auto *bottomPanel = new QWidget(this);
    bottomPanel->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    ButtonDefault = new QPushButton(QStringLiteral("All Visible"), this);
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    bottom->addWidget(ButtonDefault);
    BoundToGamesPanel = new QCheckBox(QStringLiteral("Bound To Games Panel"), this);
    BoundToGamesPanel->setObjectName(QStringLiteral("BoundToGamesPanel"));
    bottom->addWidget(BoundToGamesPanel);
    ShowHideToolBar = new QCheckBox(QStringLiteral("Show Tool Bar"), this);
    ShowHideToolBar->setObjectName(QStringLiteral("ShowHideToolBar"));
    bottom->addWidget(ShowHideToolBar);
    bottom->addStretch(1);
    const char *const sizeNames[3] = {"IconSizeExtraLarge", "IconSizeLarge", "IconSizeSmall"};
    const char *const sizeCaptions[3] = {"XL", "L", "S"};
    auto *iconSizeLabel = new QLabel(QStringLiteral("Icon Size:"), this);
    bottom->addWidget(iconSizeLabel);
    for (int tag = 0; tag < 3; ++tag) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(sizeNames[tag]));
        b->setText(QString::fromLatin1(sizeCaptions[tag]));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setProperty("Tag", tag);
        connect(b, &QToolButton::clicked, this, [this, tag] { IconSizeClick(tag); });
        bottom->addWidget(b);
        IconSizeButtons[tag] = b;
    }
    LabelIconSizeValue = new QLabel(this);
    LabelIconSizeValue->setObjectName(QStringLiteral("LabelIconSizeValue"));
    bottom->addWidget(LabelIconSizeValue);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottom->addWidget(ButtonClose);
    column->addWidget(bottomPanel);
    if (UltraHD4KMode) {
        iconSizeLabel->hide();
        LabelIconSizeValue->hide();
        for (QToolButton *b : IconSizeButtons)
            b->hide();
        // The bottom row at the large size: a 71-pixel panel, the large dialogs' buttons, the
        // check boxes at 16 points, 245 and 210 wide (wider when the font needs it).
        bottomPanel->setFixedHeight(71);
        LayoutDialogButtons(bottomPanel, ButtonDefault, ButtonClose, false, -1, 0);
        for (const auto &[box, width] : {std::pair{BoundToGamesPanel, 245}, std::pair{ShowHideToolBar, 210}}) {
            SetControlFontSize(box, 16);
            box->setMinimumWidth(std::max(width, box->sizeHint().width()));
        }
    }

    // Esc closes like the button.
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonDefault, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < ToolBarListView->count(); ++row)
            ToolBarListView->item(row)->setCheckState(Qt::Checked);
    });
    connect(ToolBarListView, &QListWidget::itemChanged, this, &TFormToolBarEditor::RowChanged);
    connect(BoundToGamesPanel, &QCheckBox::clicked, this, [this] {
        if (filling_)
            return;
        if (host_.BoundToGamesPanel)
            host_.BoundToGamesPanel->trigger();
    });
    connect(ShowHideToolBar, &QCheckBox::clicked, this, [this](bool on) {
        if (filling_)
            return;
        host_.ShowToolBar(on);
    });
    Fill();
}

void TFormToolBarEditor::Fill()
{
    filling_ = true;
    const MainIniSettings &m = host_.Main;
    const ToolBarVisibility visible = ParseToolBarButtons(m.GamesFilters_Buttons);
    ToolBarListView->clear();
    for (int i = 0; i <= ToolBarButtonCount; ++i) {
        QString text;
        if (i == ToolBarSearchPanelIndex) {
            text = QStringLiteral("Search Games");
        } else {
            const QString caption = QString::fromLatin1(ToolBarButtonTable[size_t(i)].Caption);
            text = ToolBarCaptionName(caption);
            const QString detail = ToolBarCaptionDetail(caption);
            if (!detail.isEmpty())
                text += QLatin1Char('\n') + detail;
        }
        auto *item = new QListWidgetItem(text, ToolBarListView);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(RowIndexRole, i);
        if (host_.ButtonIcon) {
            const QPixmap icon = host_.ButtonIcon(i, ToolBarListView->iconSize().width());
            if (!icon.isNull())
                item->setIcon(QIcon(icon));
        }
        item->setCheckState(visible[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    ToolBarListView->setCurrentRow(0);
    if (host_.BoundToGamesPanel)
        BoundToGamesPanel->setChecked(host_.BoundToGamesPanel->isChecked());
    ShowHideToolBar->setChecked(m.GamesFilters_Visible != 0);
    const int size = std::clamp(m.GamesFilters_IconSize, 0, 2);
    IconSizeButtons[size]->setChecked(true);
    LabelIconSizeValue->setText(QString::fromLatin1(ToolBarIconSizes[size_t(size)].Caption));
    filling_ = false;
}

void TFormToolBarEditor::RowChanged(QListWidgetItem *item)
{
    if (filling_)
        return;
    const bool shown = item->checkState() == Qt::Checked;
    host_.SetButtonShown(item->data(RowIndexRole).toInt(), shown);
}

void TFormToolBarEditor::IconSizeClick(int tag)
{
    if (filling_)
        return;
    LabelIconSizeValue->setText(QString::fromLatin1(ToolBarIconSizes[size_t(tag)].Caption));
    host_.SetIconSize(tag);
}
