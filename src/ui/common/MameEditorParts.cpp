/*
 * Builds the pieces that the emulator option windows share: free functions for columns, group
 * boxes and folder rows, and EditorControls, which makes named controls and remembers them. Its
 * makers enter what they make into controls_ under the object name, and check boxes, combos,
 * gauges, edits and folder lists go into a second hash for their kind as well.
 * ControlValuesToState walks those second hashes, so a name chosen while building a page is also
 * the key of its value in the state. MakeHeader has to run before SetHeaderTexts, which writes to
 * the labels it registered.
 */
#include "ui/common/MameEditorParts.h"

#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TPanelEx.h"
#include "mameopts/MameOptionsState.h"
#include "core/Globals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

// The grid becomes the parent of the new layout and deletes it, so callers only add to the
// returned box.
QVBoxLayout *AddColumn(QGridLayout *grid, int column, int row)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(6);
    grid->addLayout(box, row, column);
    return box;
}

// The inner layout is set on the group at once. The makers that take a group reach it through
// group->layout(), and AddFolderEdit casts it to QVBoxLayout, so its type matters here.
QGroupBox *AddGroupBox(QVBoxLayout *column, const QString &name, const QString &caption)
{
    auto *group = new QGroupBox(caption);
    group->setObjectName(name);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(3);
    column->addWidget(group);
    return group;
}

// The scroll area takes ownership of the page; the area itself has no parent yet and the caller
// must place it.
QScrollArea *ScrollingPage(QWidget *page)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    return scroll;
}

// The height also serves as the room beside the caption: at height 28, a caption 60 pixels wide
// gives a minimum width of 88. The width is measured once, so this must be called again after the
// font changes.
void FitPageButtons(const QList<TSpeedButtonEx *> &buttons, int height)
{
    for (TSpeedButtonEx *button : buttons) {
        button->setFixedHeight(height);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->Caption()) + height);
    }
}

int HeaderPictureSize() { return UltraHD4KMode ? 96 : 48; }

// Only controls that already exist are reached, so the pages and the header must be built before
// this is called. The labels that get wrapping are those inside group boxes; header labels placed
// straight on the panel are left as they are.
QFont SetLargeLayoutMetrics(QWidget *window)
{
    ApplyLargeScreenMetrics(window, true);
    // Long captions wrap in the narrow columns at the large font rather than being cut or
    // widening their column past the window.
    for (TAdvOfficeCheckBoxEx *box : window->findChildren<TAdvOfficeCheckBoxEx *>())
        box->SetWordWrap(true);
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        for (QLabel *label : group->findChildren<QLabel *>())
            label->setWordWrap(true);
    // The header's lines keep their own sizes: the title 18, the version line 14, the status 16.
    const std::pair<const char *, int> header[] = {{"LabelGameTitle", 18}, {"LabelEmulatorVersion", 14}, {"LabelGameStatus", 16}};
    // Set last, so that these three sizes stand over the one the whole window was given above.
    for (const auto &[name, size] : header)
        SetControlFontSize(window->findChild<QWidget *>(QString::fromLatin1(name)), size);
    return window->font();
}

void ShowSettingsError(const QString &title, const QString &text)
{
    PrepareMessageBox(false);
    ShowMessageBox(QStringLiteral("Error"), title, -1, MessageIconError, 0, 2, text);
}

void ShowSettingsNote(const QString &title, const QString &text)
{
    PrepareMessageBox(false);
    ShowMessageBox(QStringLiteral("Emulator Settings"), title, -1, MessageIconWarning, 0, 2, text);
}

// Nothing is registered here. FolderEdit does that afterwards, and it finds the button again by
// its object name, so the ButtonSelect suffix must be the same in both places.
TEditEx *AddFolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode)
{
    QGroupBox *group = AddGroupBox(column, name + QStringLiteral("GroupBox"), caption);
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    auto *edit = new TEditEx;
    edit->setObjectName(name);
    edit->setToolTip(caption);
    auto *select = new TBitBtnEx;
    select->setText(QStringLiteral("Select"));
    select->setObjectName(name + QStringLiteral("ButtonSelect"));
    select->setFixedWidth(70);
    // The edit is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted edit. Caption and mode are copied because the click comes long after this call has
    // returned.
    QObject::connect(select, &QPushButton::clicked, edit, [edit, caption, mode] {
        // An empty path means that no folder was chosen, and the edit then keeps its text.
        const QString folder = SelectFolderPath(caption, false);
        if (!folder.isEmpty())
            edit->setText(PutFolderIntoText(edit->text(), folder, mode));
    });
    row->addWidget(edit, 1);
    row->addWidget(select);
    // The cast holds because AddGroupBox gives its groups a QVBoxLayout. Adding the row to an
    // installed layout also makes the group the parent of the edit and the button.
    static_cast<QVBoxLayout *>(group->layout())->addLayout(row);
    return edit;
}

// ---- EditorControls ----------------------------------------------------------------------------

void EditorControls::Register(QWidget *control, const QString &name)
{
    // The hash holds plain pointers and owns nothing. A name registered twice leaves only the
    // later control to be found, so names must differ within a window.
    control->setObjectName(name);
    controls_.insert(name, control);
}

// Buttons are made up to the end of the shorter list, so a name without a caption, or a caption
// without a name, yields none. The first button is put down here but show is not called for it;
// the caller brings up the first page.
QList<TSpeedButtonEx *> EditorControls::PageButtons(QHBoxLayout *row, const QList<const char *> &names,
                                                    const QList<const char *> &captions, QObject *context,
                                                    const std::function<void(int page)> &show)
{
    QList<TSpeedButtonEx *> buttons;
    for (int i = 0; i < captions.size() && i < names.size(); ++i) {
        auto *button = new TSpeedButtonEx;
        button->SetCaption(QString::fromLatin1(captions[i]));
        button->setObjectName(QString::fromLatin1(names[i]));
        button->SetGroupIndex(1);
        // The lambda keeps its own copy of show, since the reference is gone by the time of a
        // click. Pages count from 1: the third button has i = 2 and shows page 3.
        QObject::connect(button, &TSpeedButtonEx::clicked, context, [show, i] { show(i + 1); });
        row->addWidget(button);
        buttons << button;
    }
    // An empty list has no first button to put down.
    if (!buttons.isEmpty())
        buttons.first()->SetDown(true);
    FitPageButtons(buttons, 28);
    for (TSpeedButtonEx *button : buttons)
        Register(button, button->objectName());
    return buttons;
}

TBitBtnEx *EditorControls::BottomButton(QHBoxLayout *row, const char *name, const char *caption, QObject *context,
                                        std::function<void()> click)
{
    auto *button = new TBitBtnEx;
    button->setText(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    // The handler is moved into the connection and lives there until the button or the context is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, context, [click = std::move(click)] { click(); });
    row->addWidget(button);
    Register(button, button->objectName());
    return button;
}

QGroupBox *EditorControls::Group(QVBoxLayout *column, const QString &name, const QString &caption)
{
    QGroupBox *group = AddGroupBox(column, name, caption);
    Register(group, name);
    return group;
}

// The group must already have a layout, as one made by Group has. The same holds for Label, Combo
// and Gauge.
TAdvOfficeCheckBoxEx *EditorControls::Check(QWidget *group, const QString &name, const QString &caption)
{
    auto *check = new TAdvOfficeCheckBoxEx(caption);
    Register(check, name);
    checks_.insert(name, check);
    group->layout()->addWidget(check);
    return check;
}

void EditorControls::CheckBoxes(QWidget *group, std::initializer_list<std::pair<const char *, const char *>> checks)
{
    for (const auto &[name, caption] : checks)
        Check(group, QString::fromLatin1(name), QString::fromLatin1(caption));
}

// Labels are found through Control but are in no hash by kind, so ControlValuesToState passes them
// by.
QLabel *EditorControls::Label(QWidget *group, const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    Register(label, name);
    group->layout()->addWidget(label);
    return label;
}

// With a caption, two controls are registered: for the name "Speed" the label is "SpeedLabel" and
// the list "Speed". Another control of the window must not use the label's name.
TComboBox2Ex *EditorControls::Combo(QWidget *group, const QString &name, const QString &caption, const QStringList &items)
{
    if (!caption.isEmpty())
        Label(group, name + QStringLiteral("Label"), caption);
    auto *combo = new TComboBox2Ex;
    Register(combo, name);
    combos_.insert(name, combo);
    combo->addItems(items);
    if (!items.isEmpty())
        combo->setCurrentIndex(0);
    group->layout()->addWidget(combo);
    return combo;
}

TGaugeBar2 *EditorControls::Gauge(QWidget *group, const QString &name)
{
    auto *gauge = new TGaugeBar2;
    Register(gauge, name);
    gauges_.insert(name, gauge);
    gauge->setMinimumHeight(18);
    gauge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->layout()->addWidget(gauge);
    return gauge;
}

// The range and steps are set on top of the plain gauge, which has been registered by then.
TGaugeBar2 *EditorControls::Gauge(QWidget *group, const QString &name, double min, double max, double smallStep, double largeStep)
{
    TGaugeBar2 *gauge = Gauge(group, name);
    gauge->SetMin(float(min));
    gauge->SetMax(float(max));
    gauge->SetSmallChange(float(smallStep));
    // Any negative large step stands for "not given": a small step of 0.5 with the default of -1
    // makes it 5. A large step of 0 is taken as it is.
    gauge->SetLargeChange(float(largeStep < 0 ? smallStep * 10 : largeStep));
    return gauge;
}

TEditEx *EditorControls::FolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode)
{
    TEditEx *edit = AddFolderEdit(column, name, caption, mode);
    // The edit's parent is the group box itself, because the row layout that holds the edit has
    // none of its own as a widget.
    QWidget *group = edit->parentWidget();
    Register(group, group->objectName());
    Register(edit, name);
    edits_.insert(name, edit);
    if (QWidget *select = group->findChild<QWidget *>(name + QStringLiteral("ButtonSelect")))
        Register(select, select->objectName());
    return edit;
}

// One name leads to two objects: Control returns the inner list, while folderLists_ holds the
// editor around it, which is the one asked for folders and for its editing state.
TFolderListEditor *EditorControls::FolderList(QVBoxLayout *column, const QString &name, const QString &caption, bool withStates)
{
    QGroupBox *group = Group(column, name + QStringLiteral("GroupBox"), caption);
    auto *editor = new TFolderListEditor(name, caption, withStates);
    Register(editor->List(), name);
    for (TBitBtnEx *button : editor->Buttons())
        Register(button, button->objectName());
    folderLists_.insert(name, editor);
    group->layout()->addWidget(editor);
    return editor;
}

EditorControls::Header EditorControls::MakeHeader(const QString &systemText)
{
    auto *panel = new TPanelEx;
    Register(panel, QStringLiteral("PanelTop"));
    auto *grid = new QGridLayout(panel);
    auto *system = new QLabel(systemText);
    Register(system, QStringLiteral("SystemIcon"));
    auto *title = new QLabel;
    Register(title, QStringLiteral("LabelGameTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    // A default font of 10 points gives a title of 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto *version = new QLabel;
    Register(version, QStringLiteral("LabelEmulatorVersion"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *status = new QLabel;
    Register(status, QStringLiteral("LabelGameStatus"));
    auto *game = new QLabel;
    Register(game, QStringLiteral("GameIcon"));
    // Both pictures and the status span the two rows; the title sits above the version line in
    // column 1.
    grid->addWidget(system, 0, 0, 2, 1);
    grid->addWidget(title, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(status, 0, 2, 2, 1);
    grid->addWidget(game, 0, 3, 2, 1);
    // Column 1 takes the spare width, which pushes the status and the second picture to the right
    // edge.
    grid->setColumnStretch(1, 1);
    return {panel, grid, system, title, version, status, game};
}

void EditorControls::SetHeaderLook(bool byStatus, int statusKind, int arcadeSystem, const QPixmap &systemPicture,
                                   const QPixmap &gamePicture)
{
    // The cast gives null when no panel was registered, so a window without a header skips the
    // colouring.
    if (auto *panel = qobject_cast<TPanelEx *>(Control(QStringLiteral("PanelTop")))) {
        if (byStatus)
            SetTopBarStatusColors(statusKind, panel, true);
        else
            SetTopBarArcadeSystemColors(panel, arcadeSystem, true);
    }
    const std::pair<const char *, const QPixmap *> pictures[] = {{"SystemIcon", &systemPicture}, {"GameIcon", &gamePicture}};
    for (const auto &[name, picture] : pictures)
        if (auto *label = qobject_cast<QLabel *>(Control(QString::fromLatin1(name))); label && !picture->isNull()) {
            label->setPixmap(*picture);
            // The size is in device-independent pixels: a picture 96 pixels wide with a pixel
            // ratio of 2 gets a label 48 wide. Taking the raw pixel size would make the label
            // twice too large there.
            label->setFixedSize(picture->deviceIndependentSize().toSize());
        }
}

// The three labels are used unchecked, so MakeHeader must have been called first.
void EditorControls::SetHeaderTexts(const QString &title, const QString &version, const QString &status)
{
    static_cast<QLabel *>(Control(QStringLiteral("LabelGameTitle")))->setText(title);
    static_cast<QLabel *>(Control(QStringLiteral("LabelEmulatorVersion")))->setText(version);
    static_cast<QLabel *>(Control(QStringLiteral("LabelGameStatus")))->setText(status);
}

bool EditorControls::EditingRomFolder() const
{
    // A window that has no such list gets null from the hash and answers false.
    const TFolderListEditor *roms = folderLists_.value(QStringLiteral("FolderROMs"));
    return roms && roms->IsEditing();
}

// The call itself uses up the first time: it returns the old value inverted and sets shown_. Ask
// once per showing and keep the answer if it is needed twice.
bool EditorControls::FirstShowing() { return !std::exchange(shown_, true); }

// Values are stored under the control names, replacing those already there under the same names.
// Entries of the state that have no control in this window are not touched.
void EditorControls::ControlValuesToState(MameOptionsState &state) const
{
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        state.Checked.insert(it.key(), it.value()->Checked());
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it)
        state.Index.insert(it.key(), it.value()->currentIndex());
    for (auto it = gauges_.cbegin(); it != gauges_.cend(); ++it)
        state.Position.insert(it.key(), double(it.value()->Position()));
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        state.Text.insert(it.key(), it.value()->text());
    for (auto it = folderLists_.cbegin(); it != folderLists_.cend(); ++it)
        state.Folders.insert(it.key(), it.value()->Folders());
}

// A list whose name is missing from the state is still set, with an empty default, rather than
// skipped. Check boxes, combos, gauges and edits are not filled here.
void EditorControls::StateToFolderLists(const MameOptionsState &state)
{
    for (auto it = folderLists_.cbegin(); it != folderLists_.cend(); ++it)
        it.value()->SetFolders(state.Folders.value(it.key()));
}
