#pragma once

#include "catalogue/GamesListColumns.h"

#include <QString>

#include <vector>

// The rows of the columns editor: one per column in display order, each with its visibility and
// its width as the editable text. The Title column (0) is always the first row and always shown.
class ColumnsEditorRows {
public:
    struct Row {
        int Column = 0;
        bool Visible = true;
        QString Width;
    };

    // The current layout (mode 0) or the defaults (mode 1).
    static ColumnsEditorRows FromProfile(const ColumnsProfile &profile);
    static ColumnsEditorRows Defaults() { return FromProfile(ColumnsProfile::Defaults()); }

    const std::vector<Row> &Rows() const { return rows_; }
    int Count() const { return int(rows_.size()); }
    // The row caption: the column's header, column 17 with " (count)", 20 with " (date)".
    static QString Caption(int column);

    // Swaps the row with the one above (up) or below; the Title row never moves and nothing
    // moves above it. The row's new index (unchanged when it cannot move).
    int Move(int row, bool up);
    // Unchecking the Title row is refused.
    void SetVisible(int row, bool on);
    // An empty text or one that is not a whole number is refused (false); below 10 becomes 10.
    bool SetWidthText(int row, const QString &text);
    void AdjustWidth(int row, int delta);
    void SetDefaultWidth(int row);
    void SetWidth(int row, int width);

    // The layout the rows describe, with the sort of `base` kept. An empty width text counts as
    // the column's default width.
    ColumnsProfile ToProfile(const ColumnsProfile &base) const;

private:
    int WidthOf(int row) const;
    std::vector<Row> rows_;
};
