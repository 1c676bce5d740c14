#pragma once

#include "appearance/LayoutHelpers.h"
#include "appearance/SettingsBinder.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QString>

#include <functional>
#include <initializer_list>

// Building blocks of the two colour-set windows (the preferences' light page and the Night Mode
// editor): rows of colour boxes and check boxes bound to fields of a colour set S, each box's
// default colour taken from the set's built-in value.

template <class S>
struct ColorRow {
    const char *name;      // the control's object name
    const char *caption;
    quint32 S::*field;
};

template <class S>
struct CheckRow {
    const char *name;
    const char *caption;
    bool S::*field;
};

// A titled group with a grid: colour rows take a label and a box, check rows span both columns.
inline QGroupBox *NewColorGroup(const QString &objectName, const QString &title, QGridLayout *&grid)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(objectName);
    grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    return group;
}

template <class S>
TColorBoxEx *AddColorRow(QGridLayout *grid, SettingsBinder &binder, S &set, const ColorRow<S> &row)
{
    auto *box = new TColorBoxEx;
    box->setObjectName(QString::fromLatin1(row.name));
    static const S defaults;
    box->SetDefaultColorColor(defaults.*row.field);
    box->SetLayoutWidth(ColorBoxLayoutWidth(-1));
    const int r = grid->rowCount();
    auto *label = new QLabel(QString::fromLatin1(row.caption));
    label->setBuddy(box);
    grid->addWidget(label, r, 0);
    grid->addWidget(box, r, 1);
    binder.Bind(box, set.*row.field);
    return box;
}

template <class S>
TAdvOfficeCheckBoxEx *AddCheckRow(QGridLayout *grid, SettingsBinder &binder, S &set, const CheckRow<S> &row)
{
    auto *box = new TAdvOfficeCheckBoxEx(QString::fromLatin1(row.caption));
    box->setObjectName(QString::fromLatin1(row.name));
    grid->addWidget(box, grid->rowCount(), 0, 1, 2);
    binder.Bind(box, set.*row.field);
    return box;
}

template <class S>
void AddColorRows(QGridLayout *grid, SettingsBinder &binder, S &set, std::initializer_list<ColorRow<S>> rows)
{
    for (const ColorRow<S> &row : rows)
        AddColorRow(grid, binder, set, row);
}

template <class S>
void AddCheckRows(QGridLayout *grid, SettingsBinder &binder, S &set, std::initializer_list<CheckRow<S>> rows)
{
    for (const CheckRow<S> &row : rows)
        AddCheckRow(grid, binder, set, row);
}

// Puts fields back to the set's built-in values (a "Default" button).
template <class S, class... Fields>
void ResetToBuiltIn(S &set, Fields S::*...fields)
{
    static const S defaults;
    ((set.*fields = defaults.*fields), ...);
}
