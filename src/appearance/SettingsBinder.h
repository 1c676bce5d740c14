#pragma once

#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;
class TAdvOfficeButtonBase;
class TAdvOfficeCheckBoxEx;
class TColorBoxEx;
class TGaugeBar2;

// Connects a window's controls to fields of the typed settings structs, one binding per control.
// Read() puts every field into its control (no change handler runs); a change the user makes
// writes its field at once and then runs the window's change handler, so a live preview reads
// the struct, never the widget. The fields must outlive the binder.
class SettingsBinder {
public:
    using Changed = std::function<void(QWidget *control)>;

    // Runs after every user change, with the control that changed.
    void SetOnChanged(Changed handler) { onChanged_ = std::move(handler); }

    void Bind(TAdvOfficeCheckBoxEx *box, int &field);    // 0 or 1
    void Bind(TAdvOfficeCheckBoxEx *box, bool &field);
    void Bind(TColorBoxEx *box, quint32 &field);
    void Bind(QLineEdit *edit, QString &field);
    void Bind(QComboBox *list, int &field);             // the item index
    void Bind(QComboBox *list, QString &field);         // the item text
    void Bind(TGaugeBar2 *bar, int &field);

    void Read() const;
    // Stores every control into its field (what the user changes is stored already; this is for
    // a window whose controls were set by code).
    void Write() const;
    int Count() const { return int(bindings_.size()); }

private:
    struct Binding {
        QWidget *control;
        std::function<void()> read;
        std::function<void()> write;
    };
    void Add(QWidget *control, std::function<void()> read, std::function<void()> write);
    void UserChanged(QWidget *control, const std::function<void()> &write) const;
    std::vector<Binding> bindings_;
    Changed onChanged_;
    mutable bool reading_ = false;
};
