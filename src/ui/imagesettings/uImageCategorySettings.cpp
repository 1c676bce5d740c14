/*
 * Edits the picture folders per system and category, and the visibility and background colours of
 * the categories, which all systems share. The edits go into the copies folders_ and appearance_,
 * while loaded_ and saved_ hold the starting values for the Reset buttons. The two lists set
 * system_, arcade_ and category_ through SelectSystem and SelectCategory, which then call
 * ShowSelection to refill the controls. CurrentFolder turns that selection into the string being
 * edited, and the folder edit writes to it as its text changes. filling_ marks changes made by the
 * window itself, which the handlers skip.
 */
#include "ui/imagesettings/uImageCategorySettings.h"

#include "appearance/LayoutHelpers.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeState.h"
#include "core/Globals.h"
#include "core/uCommonCustom.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/SystemListViews.h"
#include "ui/common/uMessageBox.h"
#include "ui/imagesettings/SystemSettingsRows.h"
#include "ui/imagesettings/uImageSelectors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Decides which file types the folder label names. For arcade systems categories 0, 1 and 8
// upwards are .png alone, while 2 to 7 also take .jpg; for other systems the answer is false for
// every category.
bool PngOnly(bool arcade, int category) { return arcade && (category <= 1 || category >= 8); }

}   // namespace

// Both arguments are copied twice, once to edit and once as the starting state. The caller's
// objects are never written here, so the caller has to fetch the edited copies after the dialog is
// accepted. The connections to the two lists are made near the end, once the controls they fill
// exist.
TFormImageCategorySettings::TFormImageCategorySettings(const ImageCategoryFolders &folders, const ImageAppearance &appearance,
                                                       const TEasyGameInfo *selectedGame, int initialCategory, QWidget *parent)
    : QDialog(parent), folders_(folders), loaded_(folders), appearance_(appearance), saved_(appearance),
      large_(UltraHD4KMode != 0)
{
    setObjectName(QStringLiteral("FormImageCategorySettings"));
    setWindowTitle(QStringLiteral("Image Category Settings (Folders, Visibility, Background Color)"));
    ChooseFolder = PlatformFolderChooser(this);
    auto *main = new QVBoxLayout(this);
    QHBoxLayout *titleRow = MakeSystemTitleRow(this, LabelSystemType, LabelSystemTitle, LabelSystemNotAvailable);
    main->addLayout(titleRow);
    const QFont bold = LabelSystemTitle->font();

    Systems = new QListWidget(this);
    Systems->setObjectName(QStringLiteral("Systems"));
    SetupSystemsIconGrid(Systems, large_);
    main->addWidget(Systems, 3);

    ImageCategory_Selector = new QListWidget(this);
    ImageCategory_Selector->setObjectName(QStringLiteral("ImageCategory_Selector"));
    // Two rows of nine tiles hold the seventeen categories.
    const int categoryIcon = large_ ? 128 : 68;
    const QSize categoryTile = large_ ? QSize(258, 156) : QSize(86, 84);
    SetUpIconTiles(ImageCategory_Selector, categoryIcon, categoryTile);
    // Both scroll bars are switched off below, so the list itself must be large enough: with 86 by
    // 84 tiles and a one-pixel frame, 2 * 84 + 2 + 4 = 174 high and at least 9 * 86 + 2 + 4 = 780
    // wide. That gives 18 places; more categories than that need another row here.
    ImageCategory_Selector->setFixedHeight(2 * categoryTile.height() + 2 * ImageCategory_Selector->frameWidth() + 4);
    ImageCategory_Selector->setMinimumWidth(9 * categoryTile.width() + 2 * ImageCategory_Selector->frameWidth() + 4);
    ImageCategory_Selector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImageCategory_Selector->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filling_ = true;
    FillImageCategoriesList(ImageCategory_Selector, appearance_, false, true);
    for (int c = 0; c < ImageCategory_Selector->count(); ++c)
        ImageCategory_Selector->item(c)->setIcon(ImageCategoryPixmap(c, categoryIcon));
    filling_ = false;
    main->addWidget(ImageCategory_Selector);

    auto *grid = new QGridLayout;
    LabelCategoryTitle = new QLabel(this);
    LabelCategoryTitle->setFont(bold);
    LabelShowHideCategories = new QLabel(QStringLiteral("HIDE ALL CATEGORIES"), this);
    LabelShowHideCategories->setObjectName(QStringLiteral("LabelShowHideCategories"));
    LabelShowHideCategories->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is caught in eventFilter.
    LabelShowHideCategories->installEventFilter(this);
    if (large_) {
        // No title panel: the system's name stands beside the category's.
        titleRow->removeWidget(LabelSystemTitle);
        auto *titles = new QHBoxLayout;
        titles->addWidget(LabelCategoryTitle);
        titles->addSpacing(30);
        titles->addWidget(LabelSystemTitle, 1);
        grid->addLayout(titles, 0, 0, 1, 3);
        LabelSystemType->hide();
        // Hidden for good in this mode: SelectSystem changes this label's visibility in the normal
        // mode alone.
        LabelSystemNotAvailable->hide();
    } else {
        grid->addWidget(LabelCategoryTitle, 0, 0, 1, 3);
    }
    grid->addWidget(LabelShowHideCategories, 0, 3, 1, 2, Qt::AlignRight);
    LabelImageCategoryFolder = new QLabel(this);
    grid->addWidget(LabelImageCategoryFolder, 1, 0, 1, 5);
    ImageCategoryFolder = new QLineEdit(this);
    ImageCategoryFolder->setObjectName(QStringLiteral("ImageCategoryFolder"));
    grid->addWidget(ImageCategoryFolder, 2, 0);
    // Adds one button to the folder row, in the given column beside the edit. The handlers below
    // change the text of the edit and leave the storing to its textChanged binding, so folders_
    // and the visible text stay equal.
    const auto button = [&](const char *name, const QString &text, int column, std::function<void()> run) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, std::move(run));
        grid->addWidget(b, 2, column);
        return b;
    };
    button("ButtonSelectImageCategoryFolder", QStringLiteral("Select"), 1, [this] { SelectFolderClick(); });
    // Without a valid selection CurrentFolder is null and the click does nothing. The default
    // depends on the category alone, not on the system.
    button("ButtonDefaultImageCategoryFolder", QStringLiteral("Default"), 2, [this] {
        if (category_ >= 0 && CurrentFolder())
            ImageCategoryFolder->setText(QString::fromLatin1(ImageCategoryTable[category_].DefaultFolder));
    });
    // Goes back to the folder the dialog was opened with, not to the text before the last edit.
    button("ButtonResetImageCategoryFolder", QStringLiteral("Reset"), 3, [this] {
        if (const QString *loaded = LoadedFolder())
            ImageCategoryFolder->setText(*loaded);
    });
    button("ButtonClearImageCategoryFolder", QStringLiteral("Clear"), 4, [this] {
        if (CurrentFolder())
            ImageCategoryFolder->clear();
    });
    // CurrentFolder runs at each text change, so the text lands in the system and category
    // selected at that moment. Passing filling_ keeps ShowSelection's own text changes from being
    // stored.
    BindFolderEdit(ImageCategoryFolder, this, [this] { return CurrentFolder(); }, filling_);

    ImageCategoryBackgroundColor = new TColorBoxEx(this);
    ImageCategoryBackgroundColor->setObjectName(QStringLiteral("ImageCategoryBackgroundColor"));
    ImageSingleBackgroundColorEnabled = new QCheckBox(QStringLiteral("Single Background Color"), this);
    // The starting values are set before the handlers are connected further down, so they do not
    // count as the user's changes.
    ImageSingleBackgroundColorEnabled->setChecked(appearance_.SingleBackgroundEnabled);
    ImageSingleBackgroundColor = new TColorBoxEx(this);
    ImageSingleBackgroundColor->setObjectName(QStringLiteral("ImageSingleBackgroundColor"));
    ImageSingleBackgroundColor->SetSelected(WinColor(appearance_.SingleBackgroundColor));
    auto *colourReset = new QPushButton(QStringLiteral("Reset"), this);
    colourReset->setObjectName(QStringLiteral("ButtonImageCategoryBackgroundColorReset"));
    auto *colours = new QHBoxLayout;
    colours->addWidget(new QLabel(QStringLiteral("Background Color"), this));
    colours->addWidget(ImageCategoryBackgroundColor);
    colours->addWidget(colourReset);
    colours->addSpacing(20);
    colours->addWidget(ImageSingleBackgroundColorEnabled);
    colours->addWidget(ImageSingleBackgroundColor);
    colours->addStretch(1);
    main->addLayout(grid);
    main->addLayout(colours);
    // The colour belongs to the category whichever system is selected, so system_ plays no part
    // here.
    connect(ImageCategoryBackgroundColor, &TColorBoxEx::colorSelected, this, [this](WinColor c) {
        if (category_ >= 0)
            appearance_.BackgroundColor[size_t(category_)] = int(c);
    });
    connect(colourReset, &QPushButton::clicked, this, [this] {
        if (category_ < 0)
            return;
        // Restores this category's colour alone; the other categories and the single colour keep
        // their edits. The stored value and the colour box are both set, so neither depends on the
        // other's signal.
        appearance_.BackgroundColor[size_t(category_)] = saved_.BackgroundColor[size_t(category_)];
        ImageCategoryBackgroundColor->SetSelected(WinColor(saved_.BackgroundColor[size_t(category_)]));
    });
    connect(ImageSingleBackgroundColor, &TColorBoxEx::colorSelected, this,
            [this](WinColor c) { appearance_.SingleBackgroundColor = int(c); });
    connect(ImageSingleBackgroundColorEnabled, &QCheckBox::toggled, this,
            [this](bool on) { appearance_.SingleBackgroundEnabled = on; });
    // The copy and paste menu works on plain colour numbers. Its paste callback updates the box
    // and appearance_ itself, so the pasted colour is stored whether or not SetSelected reports a
    // selection.
    AttachColorCopyPastePopup(
        ImageCategoryBackgroundColor, [this] { return quint32(ImageCategoryBackgroundColor->Selected()); },
        [this](quint32 c) {
            ImageCategoryBackgroundColor->SetSelected(c);
            if (category_ >= 0)
                appearance_.BackgroundColor[size_t(category_)] = int(c);
        });
    AttachColorCopyPastePopup(
        ImageSingleBackgroundColor, [this] { return quint32(ImageSingleBackgroundColor->Selected()); },
        [this](quint32 c) {
            ImageSingleBackgroundColor->SetSelected(c);
            appearance_.SingleBackgroundColor = int(c);
        });

    auto *bottom = new QHBoxLayout;
    auto *help = new QPushButton(large_ ? QStringLiteral("Help") : QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("ButtonZippedImages"));
    // The help is put together in pieces because the step numbers and button names take a palette
    // colour of their own. The pieces must be added between PrepareMessageBox and ShowMessageBox,
    // in reading order.
    connect(help, &QPushButton::clicked, this, [] {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You can show/hide image categories, change their background color and select folders\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("1."), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" To setup folders, select a system, a category, then a folder where images are. Relative "
                                         "path is relative to the emulator directory. You can select multiple folders for MAME "
                                         "and HBMAME. Each folder must be separated by a ; char (semicolon)\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("2."), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" To hide a category, clear the checkbox on each of them. This setting is the same for "
                                         "all systems!\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("3."), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" To set a background color for each category, select a category and then the color of "
                                         "your choice. This setting is the same for all systems.\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("4."), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" Or if you prefer to use the same color for all categories, enable \"Use A Single "
                                         "Background Color\" setting and then select the color of your choice.\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("    Image background colors and single background color settings are different for "
                                         "night mode and light mode, depending on what mode is active.\r\n\r\n"));
        AddMessageBoxText(QStringLiteral("    When you're done, click "));
        AddMessageBoxText(QStringLiteral("Apply"), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" button to save and apply changes or click "));
        AddMessageBoxText(QStringLiteral("Abort"), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(" button to cancel any changes you've made.\r\n\r\n    Disabled systems are visible "
                                         "with ghosted icon and gray text, and you can change their settings, except folder "
                                         "paths for MAME/HBMAME."));
        ShowMessageBox(QStringLiteral("Help"), QStringLiteral("How to setup images."), -1, MessageIconInfo, 0, 2);
    });
    ButtonOk = new QPushButton(QStringLiteral("Apply"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Abort"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Both buttons just close the dialog with a result; nothing is saved here. The edits live in
    // the dialog's copies, so rejecting it leaves the caller's settings as they were.
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (large_) {
        bottom->addStretch(1);
        bottom->addWidget(help);
    } else {
        bottom->addWidget(help);
        bottom->addStretch(1);
    }
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    main->addLayout(bottom);
    if (large_) {
        LayoutSystemSettingsWindow4K(this, main, ButtonOk, ButtonCancel);
    } else {
        resize(1000, 720);
    }

    // The system's number is kept under a different role by kind: Image for arcade items,
    // StateImage for the others. Reading the wrong role would select another system's folders. A
    // null item, as when the list loses its current one, keeps the last selection.
    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(IsArcadeSystemItem(item), IsArcadeSystemItem(item) ? item->data(SystemItemRoles::Image).toInt()
                                                                           : item->data(SystemItemRoles::StateImage).toInt());
    });
    connect(ImageCategory_Selector, &QListWidget::currentRowChanged, this, [this](int row) { SelectCategory(row); });
    // itemChanged also fires when the code sets a tick or the ghosted mark, so filling_ tells
    // those changes from a click by the user.
    connect(ImageCategory_Selector, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!filling_)
            SetCategoryVisible(ImageCategory_Selector->row(item), item->checkState() == Qt::Checked);
    });
    // Starts on the selected game's system, or on the first entry when no item is found for it.
    if (!SelectGameSystemItem(Systems, selectedGame, true) && Systems->count() > 0)
        Systems->setCurrentRow(0);
    if (QListWidgetItem *item = Systems->currentItem())
        Systems->currentItemChanged(item, nullptr);
    // An initial category outside the range falls back to 1, Game Snapshot; -1 and 17 both give 1.
    const int category = initialCategory >= 0 && initialCategory < ImageCategoryCount ? initialCategory : 1;
    ImageCategory_Selector->setCurrentRow(category);
    // Called directly as well, since setCurrentRow sends no signal when that row is already
    // current, and the title, folder and colour would then stay unfilled.
    SelectCategory(category);
    ImageCategory_Selector->setFocus();
}

bool TFormImageCategorySettings::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release of any mouse button over the label. The event is still passed on to QDialog,
    // so the label handles it as usual.
    if (watched == LabelShowHideCategories && event->type() == QEvent::MouseButtonRelease)
        ToggleAllCategories();
    return QDialog::eventFilter(watched, event);
}

// Gives the string in folders_ for the current selection, or null when there is none. System
// numbers start at 1: consoles run from 1 to 66, arcade systems from 1 to ArcadeSystemCount - 1.
// The callers treat null as nothing to edit. The pointer leads straight into folders_, so writing
// through it changes the edited settings at once, and it should be fetched anew after a change of
// selection.
QString *TFormImageCategorySettings::CurrentFolder()
{
    if (system_ < 1 || category_ < 0 || category_ >= ImageCategoryCount)
        return nullptr;
    if (arcade_)
        return system_ < ArcadeSystemCount ? &folders_.Arcade[size_t(system_)][size_t(category_)] : nullptr;
    return system_ < 67 ? &folders_.Console[size_t(system_)][size_t(category_)] : nullptr;
}

// The read-only counterpart in loaded_. Its bounds must stay the same as those of CurrentFolder,
// or Reset would work for a different set of systems than editing does.
const QString *TFormImageCategorySettings::LoadedFolder() const
{
    if (system_ < 1 || category_ < 0 || category_ >= ImageCategoryCount)
        return nullptr;
    if (arcade_)
        return system_ < ArcadeSystemCount ? &loaded_.Arcade[size_t(system_)][size_t(category_)] : nullptr;
    return system_ < 67 ? &loaded_.Console[size_t(system_)][size_t(category_)] : nullptr;
}

// Stores the pair that CurrentFolder depends on before ShowSelection runs, so the folder shown
// belongs to the new system. The title also reads the list's current item, which is why the item
// should be made current first.
void TFormImageCategorySettings::SelectSystem(bool arcade, int system)
{
    arcade_ = arcade;
    system_ = system;
    QString kind;
    GetSystemKindName(system, arcade, kind);
    LabelSystemType->setText(arcade ? QStringLiteral("ARCADE") : kind.toUpper());
    const QListWidgetItem *item = Systems->currentItem();
    if (large_) {
        LabelSystemTitle->setText(item ? item->text().toUpper() : QString());
    } else {
        // The clamp keeps the table index within 0 to 66 whatever number the item carried: 70
        // would show the title of entry 66, while CurrentFolder gives null for it.
        LabelSystemTitle->setText((arcade ? ArcadeSystemTitle(system) : QString::fromUtf8(SystemTable[size_t(std::clamp(system, 0, 66))].DisplayName.data(), qsizetype(SystemTable[size_t(std::clamp(system, 0, 66))].DisplayName.size()))).toUpper());
        LabelSystemNotAvailable->setVisible(item && item->data(SystemItemRoles::Ghosted).toBool());
    }
    ShowSelection();
}

void TFormImageCategorySettings::SelectCategory(int category)
{
    // The list reports row -1 when it has no current row; ignoring that keeps the last valid
    // category, so later uses of category_ as an index stay in range.
    if (category < 0 || category >= ImageCategoryCount)
        return;
    category_ = category;
    LabelCategoryTitle->setText(GetImageCategoryCaption(category).toUpper());
    ShowSelection();
}

void TFormImageCategorySettings::ShowSelection()
{
    // While no category is chosen there is nothing to index the colours with. The constructor
    // selects the system first and the category after it, and the second call fills the controls.
    if (category_ < 0)
        return;
    LabelImageCategoryFolder->setText((large_ ? QStringLiteral("Image Folder [%1]") : QStringLiteral("Image Category Folder [%1]"))
                                          .arg(PngOnly(arcade_, category_) ? QStringLiteral(".png") : QStringLiteral(".png; .jpg")));
    ImageCategoryBackgroundColor->SetSelected(WinColor(appearance_.BackgroundColor[size_t(category_)]));
    // Setting the text fires textChanged just as typing does; the flag makes the binding ignore
    // it. With no folder for the selection the edit is emptied, and text typed there is not
    // stored.
    filling_ = true;
    const QString *folder = CurrentFolder();
    ImageCategoryFolder->setText(folder ? *folder : QString());
    filling_ = false;
}

// Asks for a folder and puts it into the edit, whose binding stores it. The selection is checked
// first, because the prompt names the system and the category.
void TFormImageCategorySettings::SelectFolderClick()
{
    QString *folder = CurrentFolder();
    if (!folder) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Either the system or image category is not selected! Aborting..."));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Missing selection."), -1, MessageIconError, 0, 2);
        return;
    }
    QString kind;
    GetSystemKindName(system_, arcade_, kind);
    // The table index needs no clamp here: a folder that is not null already proves that a console
    // system lies between 1 and 66.
    const QString name = arcade_ ? ArcadeSystemTitle(system_)
                                  : QString::fromUtf8(SystemTable[size_t(system_)].DisplayName.data(), qsizetype(SystemTable[size_t(system_)].DisplayName.size()));
    const QString prompt = QStringLiteral("Select a folder for ") + GetImageCategoryCaption(category_) + QStringLiteral(" [")
        + (arcade_ ? QStringLiteral("Arcade") : kind) + QStringLiteral("]\r\n") + name;
    QString chosen = ChooseFolder ? ChooseFolder(prompt) : QString();
    // Cancelling, or having no chooser set, leaves the present folder as it is.
    if (chosen.isEmpty())
        return;
    // Trailing separators are cut, so "snap//" becomes "snap". The size test keeps the last
    // character, so "/" stays "/" and does not turn into an empty path.
    while (chosen.size() > 1 && (chosen.endsWith(QLatin1Char('/')) || chosen.endsWith(QLatin1Char('\\'))))
        chosen.chop(1);
    const bool mameLike = arcade_ && IsMameLikeArcadeSystem(system_);
    const QString text = ImageCategoryFolder->text();
    // MAME-like arcade systems take several folders parted by semicolons, so a new choice is added
    // at the end: "snap" and then "more" give "snap;more". For other systems, or when the edit is
    // empty, the choice replaces the text.
    ImageCategoryFolder->setText(mameLike && !text.isEmpty() ? text + QLatin1Char(';') + chosen : chosen);
}

// Sets the stored flag, the tick and the ghosted look together, for a click on a tick box and for
// ToggleAllCategories alike.
void TFormImageCategorySettings::SetCategoryVisible(int category, bool visible)
{
    if (category < 0 || category >= ImageCategoryCount)
        return;
    // When the user clears this box, the request is turned round here and setCheckState below puts
    // the tick back.
    if (category == 1)
        visible = true;   // Game Snapshot is always shown
    appearance_.Enabled[size_t(category)] = visible ? 1 : 0;
    QListWidgetItem *item = ImageCategory_Selector->item(category);
    // Both item changes below fire itemChanged, which would call this method again without the
    // flag.
    filling_ = true;
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    item->setData(SystemItemRoles::Ghosted, !visible);
    filling_ = false;
}

// Applies one state to all categories and then swaps the label's next action. Hiding all still
// leaves category 1 shown, because SetCategoryVisible insists on it. Single ticks do not alter
// hideNext_, so a click does what the label says, not the opposite of what the boxes show.
void TFormImageCategorySettings::ToggleAllCategories()
{
    for (int c = 0; c < ImageCategoryCount; ++c)
        SetCategoryVisible(c, !hideNext_);
    hideNext_ = !hideNext_;
    LabelShowHideCategories->setText(hideNext_ ? QStringLiteral("HIDE ALL CATEGORIES") : QStringLiteral("SHOW ALL CATEGORIES"));
    ImageCategory_Selector->setFocus();
}

#include "moc_uImageCategorySettings.cpp"
