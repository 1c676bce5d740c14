/*
 * Ties controls to settings fields in both directions. Each Bind stores one closure that loads the
 * control from its field and one that stores it back, and connects the control's signal to
 * UserChanged. Read and Write run these closures for all bindings, while a user's change stores
 * just the one field and then reports the control. Fields are held by reference and the
 * connections hold the binder itself, so both must outlive any use of the controls.
 */
#include "appearance/SettingsBinder.h"

#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TGaugeBar2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

void SettingsBinder::Add(QWidget *control, std::function<void()> read, std::function<void()> write)
{
    bindings_.push_back({control, std::move(read), std::move(write)});
}

void SettingsBinder::UserChanged(QWidget *control, const std::function<void()> &write) const
{
    // While Read fills the controls, their signals must not write back or count as a user's
    // change.
    if (reading_)
        return;
    // Stored before the callback runs, so the callback already sees the new value.
    write();
    if (onChanged_)
        onChanged_(control);
}

void SettingsBinder::Bind(TAdvOfficeCheckBoxEx *box, int &field)
{
    auto write = [box, &field] { field = box->Checked() ? 1 : 0; };
    Add(box, [box, &field] { box->SetChecked(field != 0); }, write);
    QObject::connect(box, &TAdvOfficeButtonBase::clicked, box, [this, box, write] { UserChanged(box, write); });
}

void SettingsBinder::Bind(TAdvOfficeCheckBoxEx *box, bool &field)
{
    auto write = [box, &field] { field = box->Checked(); };
    Add(box, [box, &field] { box->SetChecked(field); }, write);
    QObject::connect(box, &TAdvOfficeButtonBase::clicked, box, [this, box, write] { UserChanged(box, write); });
}

void SettingsBinder::Bind(TColorBoxEx *box, quint32 &field)
{
    auto write = [box, &field] { field = box->Selected(); };
    Add(box, [box, &field] { box->SetSelected(field); }, write);
    QObject::connect(box, &TColorBoxEx::colorSelected, box, [this, box, write] { UserChanged(box, write); });
}

void SettingsBinder::Bind(QLineEdit *edit, QString &field)
{
    auto write = [edit, &field] { field = edit->text(); };
    Add(edit, [edit, &field] { edit->setText(field); }, write);
    // textEdited comes from typing and not from setText, so loading the field does not set it off.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit, write] { UserChanged(edit, write); });
}

void SettingsBinder::Bind(QComboBox *list, int &field)
{
    auto write = [list, &field] { field = list->currentIndex(); };
    // An index outside the list selects nothing: 5 in a list of three becomes -1.
    Add(list, [list, &field] { list->setCurrentIndex(field >= 0 && field < list->count() ? field : -1); }, write);
    QObject::connect(list, &QComboBox::activated, list, [this, list, write] { UserChanged(list, write); });
}

void SettingsBinder::Bind(QComboBox *list, QString &field)
{
    auto write = [list, &field] { field = list->currentText(); };
    // MatchFixedString ignores letter case; a text that is not in the list gives -1 and clears the
    // selection.
    Add(list, [list, &field] { list->setCurrentIndex(list->findText(field, Qt::MatchFixedString)); }, write);
    QObject::connect(list, &QComboBox::activated, list, [this, list, write] { UserChanged(list, write); });
}

void SettingsBinder::Bind(TGaugeBar2 *bar, int &field)
{
    // Rounds to the nearest whole number, so a position of 2.6 is stored as 3.
    auto write = [bar, &field] { field = int(std::lround(bar->Position())); };
    Add(bar, [bar, &field] { bar->SetPosition(float(field)); }, write);
    QObject::connect(bar, &TGaugeBar2::userChanged, bar, [this, bar, write] { UserChanged(bar, write); });
}

void SettingsBinder::Read() const
{
    reading_ = true;
    for (const Binding &b : bindings_) {
        // Silences the control for this one step, for other listeners too; reading_ covers the
        // binder's own handlers throughout the loop.
        const QSignalBlocker blocker(b.control);
        b.read();
    }
    reading_ = false;
}

void SettingsBinder::Write() const
{
    for (const Binding &b : bindings_)
        b.write();
}
