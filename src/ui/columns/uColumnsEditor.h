#pragma once

#include "ui/columns/ColumnsEditor.h"

#include <QDialog>

#include <functional>

class QTreeWidget;
class TBitBtnEx;

// "Customize Columns": the games list's columns in display order, each with a check box (shown)
// and its width; rows move up and down, widths are edited, and OK hands the layout back.
class TFormColumnsEditor : public QDialog {
    Q_OBJECT
public:
    // current: the list's layout now (its widths are what "Reset Size" goes back to).
    TFormColumnsEditor(const ColumnsProfile &current, QWidget *parent = nullptr);

    QTreeWidget *ColumnsListView = nullptr;
    TBitBtnEx *ButtonOk = nullptr;
    TBitBtnEx *ButtonCancel = nullptr;

    // The header font buttons ask the main window.
    std::function<void()> CustomizeHeaderFont;
    std::function<void()> DefaultHeaderFont;

    const ColumnsEditorRows &Rows() const { return rows_; }
    ColumnsProfile Result() const { return rows_.ToProfile(current_); }

    void MoveSelected(bool up);
    void AdjustSelected(int delta);
    void DefaultSizeSelected();
    void ResetSizeSelected();
    void Refill(bool defaults);   // "Reset All" (current) or "Default All"
    void EditSelectedWidth();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

public Q_SLOTS:
    void done(int result) override;

private:
    void Fill(int selectRow);
    void ShowRow(int row);
    int SelectedRow() const;

    ColumnsProfile current_;
    ColumnsEditorRows rows_;
    bool filling_ = false;
};
