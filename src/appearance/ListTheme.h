#pragma once

#include "appearance/ThemeHelpers.h"

#include <QString>

class QComboBox;
class QWidget;
class TColorBoxEx;
class TGaugeBar2;
struct ThemeSettings;

// Selection bars of list views. Status is the shown game's availability: 1 (missing ROMs/CHDs)
// takes the missing-ROMs colours, anything else the normal ones (2 counts as 0).
inline int SelectionStatus(int status) { return status == 2 ? 0 : status; }

// The bar of a list view: games-list style views (by name) take the user's colours of the
// mode (forceNight: the night set whatever the mode), every other view the light defaults.
SelectionBarColors ListViewSelectionColors(const ThemeSettings &settings, int status, const QString &viewName,
                                           bool forceNight);

// The status a view's bar was last coloured for is kept on the view; true when the bar must be
// recoloured (the status changed, or forced), and the new status is remembered.
bool SelectionStatusChanged(QWidget *view, int status, bool force);

// A standard list, text view or drop-down list in the dark window look (Night Mode or forced),
// or back to the platform's look.
void ApplyDarkThemeToControl(QWidget *control, bool force);

// Programmatic changes that behave like the user's choice: the change signal fires.
void SetColorBoxSelected(TColorBoxEx *box, quint32 color, bool doSet);
void SetItemIndexAndSelect(int index, QComboBox *combo);   // 255 does nothing
void SetGaugeBarPositionAndNotify(float position, TGaugeBar2 *bar);
