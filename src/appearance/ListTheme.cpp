/*
 * Works out which selection bar a list view gets and remembers on the view itself which status it
 * was last coloured for. The remaining functions change a control from code and then raise its
 * signal, so that connected slots run as they would after a user's choice. Null controls are
 * ignored throughout.
 */
#include "appearance/ListTheme.h"

#include "core/Globals.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ThemeState.h"
#include "appearance/ThemeSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QVariant>

namespace {
constexpr const char *SelectionStatusProperty = "zvSelectionStatus";
}

SelectionBarColors ListViewSelectionColors(const ThemeSettings &settings, int status, const QString &viewName,
                                           bool forceNight)
{
    const bool missing = SelectionStatus(status) == 1;
    if (!IsGamesListStyleListView(viewName)) {
        // Fixed colours: the light set's built-in values, whatever the user chose.
        ThemeSettings defaults;
        // Passing false keeps these views on the light set even in Night Mode, so forceNight has
        // no effect on them.
        const MainWindowColors c = ComposeMainWindowColors(defaults, false);
        return missing ? c.selectionMissing : c.selection;
    }
    const MainWindowColors c = ComposeMainWindowColors(settings, forceNight || NightModeEnabled);
    return missing ? c.selectionMissing : c.selection;
}

bool SelectionStatusChanged(QWidget *view, int status, bool force)
{
    if (!view)
        return false;
    const int s = SelectionStatus(status);
    const QVariant cached = view->property(SelectionStatusProperty);
    // A view seen for the first time has no such property, so the invalid variant counts as a
    // change. After status 0, a call with 2 reports no change, since 2 folds to 0.
    if (!force && cached.isValid() && cached.toInt() == s)
        return false;
    view->setProperty(SelectionStatusProperty, s);
    return true;
}

void ApplyDarkThemeToControl(QWidget *control, bool force)
{
    if (!control)
        return;
    const bool dark = force || NightModeEnabled;
    ApplyNightModeToStandardControl(control, dark);
    // The drop-down list of a combo box is a widget of its own, so it needs the look applied
    // separately.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        ApplyNightModeToStandardControl(combo->view(), dark);
}

void SetColorBoxSelected(TColorBoxEx *box, quint32 color, bool doSet)
{
    if (!box)
        return;
    if (doSet)
        box->SetSelected(color);
    // Fires with doSet false too, and then announces the colour already selected.
    Q_EMIT box->colorSelected(box->Selected());
}

void SetItemIndexAndSelect(int index, QComboBox *combo)
{
    if (!combo || index == 255 || index < 0 || index >= combo->count())
        return;
    combo->setCurrentIndex(index);
    // Qt raises activated only for user interaction, so it has to be sent by hand after
    // setCurrentIndex.
    Q_EMIT combo->activated(index);
}

void SetGaugeBarPositionAndNotify(float position, TGaugeBar2 *bar)
{
    if (!bar)
        return;
    const float before = bar->Position();
    bar->SetPosition(position);
    if (bar->Position() == before)   // an unchanged position still notifies
        Q_EMIT bar->changed(bar->Position());
}
