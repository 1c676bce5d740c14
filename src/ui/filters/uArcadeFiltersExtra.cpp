/*
 * Builds two modal filter dialogs, one for miscellaneous arcade filters and one for driver status,
 * along with the helpers that hold, default and apply their values. Constant tables describe the
 * miscellaneous controls, and Index ties each table key to a slot in MiscellaneousFilterKeys, so
 * one slot number addresses a filter's value, its default and its control. Applied values are
 * loaded into the controls on first show, edited there, and written back by done() only on Apply;
 * Cancel reloads them. ExtraFiltersChanged then tells whether an edit counts as a change. The
 * driver status dialog is simpler: its radio buttons write the chosen number straight into
 * FilterStatusTag.
 */
#include "ui/filters/uArcadeFiltersExtra.h"

#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TAdvGroupBoxEx.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Finds the slot of a filter key by comparing characters by hand, which lets the lookup run at
// compile time. A key that is not in MiscellaneousFilterKeys gives size(), one past the last slot.
// The constructor uses the result as a subscript without testing it, so each key in the tables
// below must exist there, spelled exactly the same.
constexpr size_t Index(const char *key)
{
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i) {
        const char *a = MiscellaneousFilterKeys[i].key;
        const char *b = key;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        // The loop stops at the first difference or at the end of the table key. The two
        // characters are equal here only when both strings ended together, so a key that is merely
        // a prefix of another does not match.
        if (*a == *b)
            return i;
    }
    return MiscellaneousFilterKeys.size();
}

// Fixed at compile time because ApplyMiscellaneousValues compares it with each slot number.
constexpr size_t MainCpuIndex = Index("FilterMAMEGamesMainCPU");

// One drop-down. The key picks the value slot, while the name is the widget's object name and the
// handle used by the large layout. The two can differ, as with DevicesNoDevices and DeviceROMs.
struct ListControl {
    const char *key;
    const char *name;
    const char *label;
    // The position of an item is the filter value itself: in "List
    // All|Supported|Unsupported|Unknown", Unsupported is 2. Reordering items changes what already
    // stored values mean, and the first item must remain the unfiltered one because Default and
    // bad values fall back to 0.
    const char *items;   // "|" between items
};
// The order here is the top-to-bottom order of the small layout. The large layout places the
// entries by name instead.
constexpr ListControl ListControls[] = {
    {"InterfaceType", "InterfaceType", "Interface Type (Controls)", "List Both|Classic (Stick/Buttons)|Mechanical (Pinball, etc)"},
    {"AudioType", "AudioType", "Audio Type", "List All|Standard Audio|Discrete Audio|Flac/Wave Sample Audio"},
    {"GamesROMs", "GamesROMs", "Game ROMs", "List All|Games With ROMs (any ROM)|Games With No ROMs/CHDs|Games With No Main Set"},
    {"DevicesNoDevices", "DeviceROMs", "Device ROMs", "List Both|Games With Device ROMs|Games With No Device ROMs"},
    {"BiosNoBios", "Bios", "BIOS ROMs", "List Both|Games With BIOS ROMs|Games With No BIOS ROMs"},
    {"ScreenOrientation", "ScreenOrientation", "Screen Orientation", "List All|Horizontal Games|Vertical Games|Unknown"},
    {"SaveState", "SaveState", "Save State", "List All|Supported|Unsupported|Unknown"},
    {"SpecialList", "SpecialList", "Special List", "List Both|Show Special List Games Only|Hide Special List Games"},
    {"Cocktail", "Cocktail", "Cocktail", "List Both|Games With Cocktail Mode|Games With No Cocktail Mode"},
    {"ArtworkRequired", "ArtworkRequired", "External Artwork Required", "List Both|Games That Require Artwork|No Artwork Required"},
};

// One check box, with the same split between key and name as ListControl: OnlyNeoGeoMVS is the
// value's key, NeoGeoMVS the object name.
struct BoxControl {
    const char *key;
    const char *name;
    const char *caption;
};
// Shown in this order in the options column. The large layout takes HideBiosSets and
// HideDeviceSets out by name and puts them beside drop-downs, so renaming either one also means
// changing the boxAt calls.
constexpr BoxControl OptionBoxes[] = {
    {"HideDeviceSets", "HideDeviceSets", "Hide Device Sets"},
    {"HideBiosSets", "HideBiosSets", "Hide BIOS Sets"},
    {"HideGamesWithCHDFiles", "HideGamesWithCHDFiles", "Hide Games With CHD Files"},
    {"HideNoDumpROMsGames", "HideNoDumpROMsGames", "Hide \"No Dump\" Games"},
    {"OnlyNeoGeoMVS", "NeoGeoMVS", "Show Only Neo-Geo MVS"},
    {"OnlySTVMultiSlot", "STVMultiSlot", "Show Only ST-V Multi-Slot"},
    {"ShowMergedSetsOnly", "ShowMergedSetsOnly", "Show Merged Sets Only"},
    {"ShowOnlySetsCRC32Collision", "ShowOnlySetsCRC32Collision", "Show CRC32 Collision Sets Only"},
    {"HideMAMESoftlist_vgmplay", "HideMAMESoftlist_vgmplay", "Hide Video Game Music Files"},
    {"FilterMAMEGamesMainCPU", "FilterGamesMainCPU", "Enable Main CPU Filter"},
};
// Twenty entries, laid out column by column. The grid is sized for exactly this number: an extra
// entry would open a third column in the small layout or a fifth in the large one.
constexpr BoxControl CategoryBoxes[] = {
    {"CategoryCasino", "CategoryCasino", "Casino"},
    {"CategoryFruitMachines", "CategoryFruitMachines", "Fruit Machines"},
    {"CategorySlotMachines", "CategorySlotMachines", "Slot Machines"},
    {"CategoryRhythm", "CategoryRhythm", "Rhythm"},
    {"CategoryMature", "CategoryMature", "Mature"},
    {"CategoryMahjong", "CategoryMahjong", "Mahjong"},
    {"CategoryTabletop", "CategoryTabletop", "Tabletop"},
    {"CategoryPinMAME", "CategoryPinMAME", "Mechanical"},
    {"CategoryBoardGame", "CategoryBoardGame", "Board Game"},
    {"CategoryQuiz", "CategoryQuiz", "Quiz"},
    {"CategoryUtilities", "CategoryUtilities", "Utilities"},
    {"CategoryCalculator", "CategoryCalculator", "Calculator"},
    {"CategoryEducational", "CategoryEducational", "Educational"},
    {"CategoryElectronic", "CategoryElectronic", "Electronic"},
    {"CategoryPrinters", "CategoryPrinters", "Printers"},
    {"CategoryPhones", "CategoryPhones", "Phones"},
    {"CategoryMusic", "CategoryMusic", "Music"},
    {"CategoryMAMEConsoleMachines", "CategoryMAMEConsoleMachines", "MAME Console Machines"},
    {"CategoryMAMEComputerMachines", "CategoryMAMEComputerMachines", "MAME Computer Machines"},
    {"CategoryMAMEHandheldMachines", "CategoryMAMEHandheldMachines", "MAME Handheld Machines"},
};

// Creates a button for the bottom row of either dialog. A modal result of 0 is passed for buttons
// that do not close the dialog. The click handlers are connected separately in the constructors.
TBitBtnEx *DialogButton(QWidget *parent, const char *name, const QString &caption, int modalResult)
{
    auto *button = new TBitBtnEx(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->SetModalResult(modalResult);
    button->setMinimumWidth(80);
    return button;
}

}   // namespace

// Copies the edited values over the applied ones and reports whether a filter other than the main
// CPU switch differed. The loop does not stop at the first difference, since the remaining slots
// still have to be copied.
bool ApplyMiscellaneousValues(const MiscellaneousValues &edited, MiscellaneousValues &applied)
{
    bool changed = false;
    for (size_t i = 0; i < edited.size(); ++i) {
        // Switching only FilterMAMEGamesMainCPU from 0 to 1 stores the 1 but returns false. If
        // another filter changes in the same edit, the result is true.
        if (i != MainCpuIndex && edited[i] != applied[i])
            changed = true;
        applied[i] = edited[i];
    }
    return changed;
}

// Values and keys share one order, so slot i takes the default of key i. This is also the base for
// ControlValues when no applied values are attached.
MiscellaneousValues DefaultMiscellaneousValues()
{
    MiscellaneousValues values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = MiscellaneousFilterKeys[i].defaultValue;
    return values;
}

// Creates all the controls first, then places them in one of two layouts, so the lookup arrays are
// filled the same way whatever the screen size.
TFormArcadeFiltersExtra::TFormArcadeFiltersExtra(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeFiltersExtra"));
    setWindowTitle(QStringLiteral("Miscellaneous Filters"));
    // CustomizeWindowHint drops the default title bar buttons and keeps only the title, leaving
    // the dialog's own buttons and the Escape key to close it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    // Read once here. The arrangement stays as built for the life of the dialog, even if the mode
    // changes later.
    LargeArrangement = UltraHD4KMode != 0;
    auto *main = new QVBoxLayout(this);

    auto *controlLabel = new QLabel(QStringLiteral("MAME Control Type"), this);
    controlLabel->setObjectName(QStringLiteral("LabelControlType"));
    ControlType_New = new TComboBox2Ex(this);
    ControlType_New->setObjectName(QStringLiteral("ControlType_New"));
    ControlType_New->SetStyle(TComboBox2Ex::csDropDownList);
    // These arrays follow the table order and serve only the layout code below. The members lists_
    // and boxes_ follow the filter slots and serve loading and saving.
    std::array<QLabel *, std::size(ListControls)> listLabels{};
    std::array<TComboBox2Ex *, std::size(ListControls)> listBoxes{};
    for (size_t i = 0; i < std::size(ListControls); ++i) {
        const ListControl &c = ListControls[i];
        listLabels[i] = new QLabel(QString::fromLatin1(c.label), this);
        listLabels[i]->setObjectName(QStringLiteral("Label") + QString::fromLatin1(c.name));
        listBoxes[i] = new TComboBox2Ex(this);
        listBoxes[i]->setObjectName(QString::fromLatin1(c.name));
        listBoxes[i]->SetStyle(TComboBox2Ex::csDropDownList);
        listBoxes[i]->addItems(QString::fromLatin1(c.items).split(QLatin1Char('|')));
        // A slot gets either a drop-down or a check box. Slots without a control are skipped by
        // the null tests in LoadControls and ControlValues.
        lists_[Index(c.key)] = listBoxes[i];
    }
    std::array<TAdvOfficeCheckBoxEx *, std::size(OptionBoxes)> optionBoxes{};
    for (size_t i = 0; i < std::size(OptionBoxes); ++i) {
        const BoxControl &c = OptionBoxes[i];
        optionBoxes[i] = new TAdvOfficeCheckBoxEx(QString::fromLatin1(c.caption), this);
        optionBoxes[i]->setObjectName(QString::fromLatin1(c.name));
        boxes_[Index(c.key)] = optionBoxes[i];
    }
    auto *categories = new TAdvGroupBoxEx(this);
    categories->setObjectName(QStringLiteral("CategoryFiltersGroupBox"));
    categories->SetCaption(QStringLiteral("Category (uncheck to hide)"));
    auto *categoryGrid = new QGridLayout(categories);
    categoryGrid->setContentsMargins(8, LargeArrangement ? 39 : 22, 8, 8);
    categoryGrid->setVerticalSpacing(1);
    // Two columns of ten, or four columns of five on a large screen.
    const int categoryRows = LargeArrangement ? 5 : 10;
    int n = 0;
    for (const BoxControl &c : CategoryBoxes) {
        auto *box = new TAdvOfficeCheckBoxEx(QString::fromLatin1(c.caption), categories);
        box->setObjectName(QString::fromLatin1(c.name));
        boxes_[Index(c.key)] = box;
        // Fills downwards before moving right. Entry 12 (Educational) lands in row 2, column 1
        // with ten rows, and in row 2, column 2 with five.
        categoryGrid->addWidget(box, n % categoryRows, n / categoryRows);
        ++n;
    }

    if (!LargeArrangement) {
        // The design: the drop-downs in one column, the option boxes beside them, then the
        // categories.
        auto *columns = new QHBoxLayout;
        main->addLayout(columns);
        auto *lists = new QGridLayout;
        lists->setVerticalSpacing(2);
        lists->addWidget(controlLabel, 0, 0);
        lists->addWidget(ControlType_New, 1, 0);
        int row = 2;
        for (size_t i = 0; i < std::size(ListControls); ++i) {
            lists->addWidget(listLabels[i], row++, 0);
            lists->addWidget(listBoxes[i], row++, 0);
        }
        // After ten label and drop-down pairs, row is 22, an empty row that takes the spare height
        // so the controls stay packed at the top.
        lists->setRowStretch(row, 1);
        columns->addLayout(lists);
        auto *options = new QVBoxLayout;
        for (TAdvOfficeCheckBoxEx *box : optionBoxes)
            options->addWidget(box);
        options->addStretch(1);
        columns->addLayout(options);
        columns->addWidget(categories, 1);
    } else {
        // A large screen: the drop-downs in a grid of three columns, the "Hide" boxes of the BIOS
        // and device sets on the line of their drop-down's label, the other option boxes under
        // the first column and the categories under the other two.
        const auto listAt = [&](const char *name) -> size_t {
            // Looks up by object name, not by filter key, so the names in the cells table must
            // match the name field of ListControls. An unknown name falls back to the first
            // drop-down, which would then be placed twice.
            for (size_t i = 0; i < std::size(ListControls); ++i)
                if (qstrcmp(ListControls[i].name, name) == 0)
                    return i;
            return 0;
        };
        const auto boxAt = [&](const char *name) -> TAdvOfficeCheckBoxEx * {
            for (size_t i = 0; i < std::size(OptionBoxes); ++i)
                if (qstrcmp(OptionBoxes[i].name, name) == 0)
                    return optionBoxes[i];
            return nullptr;
        };
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(31);
        grid->setVerticalSpacing(4);
        // Builds one grid cell: the label line, with an optional check box beside it, above a
        // drop-down of fixed width.
        const auto cell = [&](QLabel *label, TComboBox2Ex *box, TAdvOfficeCheckBoxEx *beside, int row, int column) {
            auto *v = new QVBoxLayout;
            v->setSpacing(2);
            auto *line = new QHBoxLayout;
            label->setFixedHeight(36);   // as high as a check box row: the rows line up
            line->addWidget(label);
            if (beside) {
                // The box stands apart from the label: 180 pixels from the label's left in the
                // first column and 163 in the second, and never nearer the label's text than
                // the gap, whatever the label's font.
                constexpr int gap = 16;
                line->setSpacing(gap);
                // The spacing is part of the distance, so it is subtracted: 180 - 16 gives a label
                // of at least 164 pixels, and the box starts at 164 + 16 = 180. Being a minimum,
                // it still lets a wider label push the box to the right.
                label->setMinimumWidth((column == 0 ? 180 : 163) - gap);
                line->addWidget(beside);
            }
            line->addStretch(1);
            v->addLayout(line);
            box->setFixedWidth(350);
            v->addWidget(box);
            grid->addLayout(v, row, column, Qt::AlignTop | Qt::AlignLeft);
        };
        // Null marks a cell without a table drop-down. Row 1, column 2 takes the control type
        // list, and row 3, column 0 is the start of the option boxes.
        const char *const cells[4][3] = {{"Bios", "DeviceROMs", "GamesROMs"},
                                         {"AudioType", "InterfaceType", nullptr},
                                         {"ScreenOrientation", "SaveState", "SpecialList"},
                                         {nullptr, "Cocktail", "ArtworkRequired"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                // The control type list is filled at run time and has no ListControls entry, so it
                // is placed by hand. This test must come before the null test, which would
                // otherwise skip the cell.
                if (r == 1 && c == 2) {
                    cell(controlLabel, ControlType_New, nullptr, r, c);
                    continue;
                }
                if (!cells[r][c])
                    continue;
                const size_t i = listAt(cells[r][c]);
                TAdvOfficeCheckBoxEx *beside = r == 0 && c == 0 ? boxAt("HideBiosSets")
                                             : r == 0 && c == 1 ? boxAt("HideDeviceSets") : nullptr;
                cell(listLabels[i], listBoxes[i], beside, r, c);
            }
        auto *options = new QVBoxLayout;
        options->setSpacing(12);
        // The two boxes already placed beside the Bios and DeviceROMs drop-downs are left out,
        // because adding a widget to a second layout would move it away from there.
        for (TAdvOfficeCheckBoxEx *box : optionBoxes)
            if (box != boxAt("HideBiosSets") && box != boxAt("HideDeviceSets"))
                options->addWidget(box);
        options->addStretch(1);
        // Spans rows 3 and 4 of the first column, next to the last drop-downs and the categories.
        // Row 4 takes the spare height, so the rows above keep their natural size.
        grid->addLayout(options, 3, 0, 2, 1);
        grid->addWidget(categories, 4, 1, 1, 2);
        grid->setRowStretch(4, 1);
        main->addLayout(grid, 1);
    }

    auto *buttons = new QHBoxLayout;
    ButtonDefaultOptions = DialogButton(this, "ButtonDefaultOptions", QStringLiteral("Default"), 0);
    ButtonDefaultOptions->setToolTip(QStringLiteral("Reset all misc filters to default settings"));
    ButtonCategoriesToHideInfo = DialogButton(this, "ButtonCategoriesToHideInfo", QStringLiteral("?"), 0);
    // Overrides the 80 pixel minimum set by DialogButton, as the caption is a single character.
    ButtonCategoriesToHideInfo->setMinimumWidth(30);
    ButtonCategoriesToHideInfo->setToolTip(QStringLiteral("Categories to hide info"));
    ButtonOk = DialogButton(this, "ButtonOk", QStringLiteral("Apply"), TBitBtnEx::mrOk);
    ButtonOk->setDefault(true);   // Enter applies
    ButtonCancel = DialogButton(this, "ButtonCancel", QStringLiteral("Cancel"), TBitBtnEx::mrCancel);
    buttons->addWidget(ButtonDefaultOptions);
    buttons->addWidget(ButtonCategoriesToHideInfo);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    main->addLayout(buttons);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ButtonDefaultOptions, &QPushButton::clicked, this, [this] { ButtonDefaultOptionsClick(); });
    connect(ButtonCategoriesToHideInfo, &QPushButton::clicked, this, [this] { ButtonCategoriesToHideInfoClick(); });
    // Runs last because it needs ControlType_New to exist. It reads ControlTypeList as it is now,
    // so a list filled later needs another call.
    SetControlTypeItems();
}

// Rebuilds the drop-down from ControlTypeList with "List All" in front, so item i + 1 stands for
// list entry i. ControlKeyPosition and done() rely on this offset.
void TFormArcadeFiltersExtra::SetControlTypeItems()
{
    ControlType_New->clear();
    ControlType_New->addItem(QStringLiteral("List All"));
    for (const ControlTypeEntry &entry : std::as_const(ControlTypeList))
        ControlType_New->addItem(entry.second);
    // Clearing the list lost the selection, so it is restored from the applied key and not from
    // what the user had picked.
    ControlType_New->setCurrentIndex(ControlKeyPosition());
}

// Turns the applied key into an item number. A key at list position 2 gives item 3; an empty key,
// or one no longer in the list, gives 0, "List All".
int TFormArcadeFiltersExtra::ControlKeyPosition() const
{
    if (ControlTypeKey.isEmpty())
        return 0;
    for (int i = 0; i < ControlTypeList.size(); ++i)
        if (ControlTypeList[i].first == ControlTypeKey)
            return i + 1;
    return 0;
}

// Puts the applied values into the controls, discarding any edits. Without attached values it does
// nothing at all, and the control type selection is left as it is too.
void TFormArcadeFiltersExtra::LoadControls()
{
    if (!Applied)
        return;
    for (size_t i = 0; i < Applied->size(); ++i) {
        const int value = (*Applied)[i];
        // A value outside the list selects the first item: 7 in a list of four becomes 0. If the
        // user then applies, that 0 replaces the stored 7 and counts as a change.
        if (lists_[i] && lists_[i]->currentIndex() != value)
            lists_[i]->setCurrentIndex(value >= 0 && value < lists_[i]->count() ? value : 0);
        if (boxes_[i])
            boxes_[i]->SetChecked(value != 0);
    }
    if (ControlType_New->currentIndex() != ControlKeyPosition())
        ControlType_New->setCurrentIndex(ControlKeyPosition());
}

// Reads the controls back into a full set of values. It starts from the applied values so that
// slots without a control pass through unchanged.
MiscellaneousValues TFormArcadeFiltersExtra::ControlValues() const
{
    MiscellaneousValues values = Applied ? *Applied : DefaultMiscellaneousValues();
    for (size_t i = 0; i < values.size(); ++i) {
        // A drop-down with no selection reports -1, which is stored as 0, the unfiltered choice.
        if (lists_[i])
            values[i] = std::max(0, lists_[i]->currentIndex());
        else if (boxes_[i])
            values[i] = boxes_[i]->Checked() ? 1 : 0;
    }
    return values;
}

// Resets the outcome for each showing, but loads the controls only while FormTag is 0. Later
// showings need no load because done() leaves the controls matching the applied values. While
// FormTag stays 1, values changed elsewhere do not reach the controls by showing the dialog.
void TFormArcadeFiltersExtra::FormShow()
{
    ExtraFiltersChanged = false;
    ExtraFiltersResult = 0;
    if (FormTag == 0) {
        LoadControls();
        FormTag = 1;
    }
}

void TFormArcadeFiltersExtra::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Changes the controls only. Nothing is applied until the user presses Apply, and Cancel still
// brings back the previous values.
void TFormArcadeFiltersExtra::ButtonDefaultOptionsClick()
{
    ControlType_New->setCurrentIndex(0);
    const MiscellaneousValues defaults = DefaultMiscellaneousValues();
    for (size_t i = 0; i < defaults.size(); ++i) {
        // Drop-downs go to their first item, whereas check boxes follow the default table, since
        // some filters may be on by default.
        if (lists_[i])
            lists_[i]->setCurrentIndex(0);
        if (boxes_[i])
            boxes_[i]->SetChecked(defaults[i] != 0);
    }
}

// Collects the help text piece by piece between PrepareMessageBox and ShowMessageBox. The folder
// is read at the click, so the text names the one in use at that moment.
void TFormArcadeFiltersExtra::ButtonCategoriesToHideInfoClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral(
        "    These MAME and HBMAME filters need the category files \"catver.ini\" or \"category.ini\" / "
        "\"mature.ini\", and \"category_hb.ini\" for HBMAME, placed in the arcade filters folder:\r\n"));
    AddMessageBoxText(QStringLiteral("    ") + GetArcadeFolder() + QStringLiteral("filters/\r\n"), 0x993300);
    AddMessageBoxText(QStringLiteral(
        "    Restart the program after adding them so the games list loads the new information.\r\n\r\n"
        "    \"mature.ini\" is required to filter adult games when \"category.ini\" is used.\r\n\r\n"
        "    The \"MAME Console Machines\", \"MAME Computer Machines\" and \"MAME Handheld Machines\" filters show "
        "or hide MAME machines only (from the \"-listxml\" output), not software lists.\r\n\r\n"
        "    The files are published by the MAME support sites (progettoSNAPS and others)."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Hide categories based on an external file."), -1,
                   MessageIconInfo, 0, 2);
}

// Apply, Cancel and Escape all end here, since QDialog's reject() calls done(). This makes it the
// one place where edits are stored or dropped.
void TFormArcadeFiltersExtra::done(int result)
{
    // 1 means applied and 2 cancelled; FormShow sets 0 while no decision has been made.
    ExtraFiltersResult = result == QDialog::Accepted ? 1 : 2;
    if (ExtraFiltersResult == 1) {
        const int index = ControlType_New->currentIndex();
        // Undoes the offset of the "List All" item: index 3 reads list entry 2, and index 0 or -1
        // gives an empty key. The upper bound guards the access if ControlTypeList has become
        // shorter than the drop-down.
        const QString key = index > 0 && index <= ControlTypeList.size() ? ControlTypeList[index - 1].first : QString();
        if (key != ControlTypeKey) {
            ControlTypeKey = key;
            ExtraFiltersChanged = true;
        }
        // Either source can set the flag and neither clears it, so a changed control type still
        // counts when the other filters are equal. A changed main CPU switch alone is stored
        // without setting it.
        if (Applied && ApplyMiscellaneousValues(ControlValues(), *Applied))
            ExtraFiltersChanged = true;
    } else {
        // The dialog object can be shown again without reloading, so cancelled edits must be
        // removed from the controls now.
        LoadControls();
    }
    // Comes last because the base call hides the dialog and emits the finished signals. Code
    // reacting to those already finds the new values and flags in place.
    QDialog::done(result);
}

// ---- Driver status ---------------------------------------------------------------------------

QString DriverStatusFilterCaption(int status)
{
    // The position is the status number kept in FilterStatusTag, and the radio buttons are created
    // in the same order.
    static const char *const captions[] = {"List All", "Working (Good+Imperfect)", "Working (Good)",
                                           "Working (Imperfect)", "Non-Working (Preliminary)"};
    // The limit of 5 is repeated here, in the constructor's loop and in
    // SyncDriverStatusFilterRadio. A new status needs all of them raised, plus a name in the
    // constructor. Numbers outside the range give an empty string.
    return status >= 0 && status < 5 ? QString::fromLatin1(captions[status]) : QString();
}

QString DriverStatusCategoryCaption(int category)
{
    static const char *const captions[] = {"Driver Status (All Systems)", "Emulation Status (MAME Only)",
                                           "Color Status (MAME Only)", "Sound Status (MAME Only)",
                                           "Graphic Status (MAME Only)"};
    // The category number is also the item position in the DriverStatusCategory drop-down. Outside
    // 0 to 4 the caption is empty.
    return category >= 0 && category < 5 ? QString::fromLatin1(captions[category]) : QString();
}

// Builds the category drop-down and five status rows, each with an image label and a radio button,
// and starts with status 0.
TFormArcadeFiltersDriverStatus::TFormArcadeFiltersDriverStatus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeFiltersDriverStatus"));
    setWindowTitle(QStringLiteral("Driver Status Filter"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    auto *main = new QVBoxLayout(this);
    LabelFilterCategory = new QLabel(QStringLiteral("Select a Category"), this);
    LabelFilterCategory->setObjectName(QStringLiteral("LabelFilterCategory"));
    main->addWidget(LabelFilterCategory);
    DriverStatusCategory = new TComboBox2Ex(this);
    DriverStatusCategory->setObjectName(QStringLiteral("DriverStatusCategory"));
    DriverStatusCategory->SetStyle(TComboBox2Ex::csDropDownList);
    for (int c = 0; c < 5; ++c)
        DriverStatusCategory->addItem(DriverStatusCategoryCaption(c));
    main->addWidget(DriverStatusCategory);
    LabelFilterStatus = new QLabel(QStringLiteral("Select a Status"), this);
    LabelFilterStatus->setObjectName(QStringLiteral("LabelFilterStatus"));
    main->addWidget(LabelFilterStatus);
    auto *radios = new QWidget(this);
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(8, 0, 0, 0);
    // Object names in status order, parallel to the captions of DriverStatusFilterCaption. The
    // image label of a row has the same name with "Image" in front, such as ImageGood.
    const char *names[] = {"ListAll", "GoodImperfect", "Good", "Imperfect", "Preliminary"};
    for (int s = 0; s < 5; ++s) {
        auto *radio = new TAdvOfficeRadioButtonEx(DriverStatusFilterCaption(s), radios);
        radio->setObjectName(QString::fromLatin1(names[s]));
        StatusButtons[size_t(s)] = radio;
        auto *image = new QLabel(radios);
        image->setObjectName(QStringLiteral("Image") + QString::fromLatin1(names[s]));
        image->setFixedSize(30, 24);
        StatusImages[size_t(s)] = image;
        auto *line = new QHBoxLayout;
        line->addWidget(image);
        line->addWidget(radio, 1);
        radioColumn->addLayout(line);
        // The status is captured by value, as the loop variable changes and is gone by the time a
        // click arrives. The signal also comes from the button being switched off, so only the one
        // switched on may write its number. The tag thus follows each click at once, before Apply.
        connect(radio, &TAdvOfficeRadioButtonEx::toggled, this, [this, s](bool on) {
            if (on)
                FilterStatusTag = s;
        });
    }
    main->addWidget(radios);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOk = DialogButton(this, "ButtonOk", QStringLiteral("Apply"), TBitBtnEx::mrOk);
    ButtonOk->setDefault(true);   // Enter applies
    ButtonCancel = DialogButton(this, "ButtonCancel", QStringLiteral("Cancel"), TBitBtnEx::mrCancel);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch(1);   // the pair stands centred
    main->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the loop that fills StatusButtons, because it uses the button directly.
    SyncDriverStatusFilterRadio(0);
}

// Selects a status from code. A number outside 0 to 4 is ignored and keeps the current choice, and
// the category drop-down is not touched.
void TFormArcadeFiltersDriverStatus::SyncDriverStatusFilterRadio(int status)
{
    if (status < 0 || status >= 5)
        return;
    StatusButtons[size_t(status)]->SetChecked(true);
    // Set directly as well, because a button that is already checked sends no toggled signal and
    // the handler would not update the tag.
    FilterStatusTag = status;
}

#include "moc_uArcadeFiltersExtra.cpp"
