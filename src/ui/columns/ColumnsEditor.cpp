/*
 * Holds the columns layout as a list of rows while it is edited, independent of any widget.
 * FromProfile turns a profile into rows, the editing methods change them by row index, and
 * ToProfile writes them back over a base profile. Column 0 stays first and visible throughout, and
 * widths set here are at least 10.
 */
#include "ui/columns/ColumnsEditor.h"

#include "ui/gameslist/GamesListModel.h"

#include <algorithm>

namespace {
constexpr int MinimumWidth = 10;
}

ColumnsEditorRows ColumnsEditorRows::FromProfile(const ColumnsProfile &profile)
{
    ColumnsEditorRows r;
    for (int p = 0; p < GamesListColumnCount; ++p) {
        const int c = profile.Positions[size_t(p)];
        // A position holding no valid column number gives no row, so there can be fewer rows than
        // columns.
        if (c < 0 || c >= GamesListColumnCount)
            continue;
        r.rows_.push_back({c, c == 0 || profile.Visible[size_t(c)], QString::number(profile.Widths[size_t(c)])});
    }
    // The Title row leads whatever the profile says.
    auto title = std::find_if(r.rows_.begin(), r.rows_.end(), [](const Row &row) { return row.Column == 0; });
    // Rotating keeps the order of the others: columns 3, 0, 5 become 0, 3, 5.
    if (title != r.rows_.end())
        std::rotate(r.rows_.begin(), title, title + 1);
    return r;
}

QString ColumnsEditorRows::Caption(int column)
{
    QString caption = GamesListModel::ColumnTitle(column, false);
    if (column == 17)
        caption += QStringLiteral(" (count)");
    else if (column == 20)
        caption += QStringLiteral(" (date)");
    return caption;
}

int ColumnsEditorRows::Move(int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    // Row 1 moved up would land on 0, the Title row, and is refused.
    if (row <= 0 || row >= Count() || other <= 0 || other >= Count())
        return row;
    std::swap(rows_[size_t(row)], rows_[size_t(other)]);
    return other;
}

void ColumnsEditorRows::SetVisible(int row, bool on)
{
    if (row < 0 || row >= Count())
        return;
    rows_[size_t(row)].Visible = on || rows_[size_t(row)].Column == 0;
}

bool ColumnsEditorRows::SetWidthText(int row, const QString &text)
{
    if (row < 0 || row >= Count())
        return false;
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    SetWidth(row, width);
    return true;
}

void ColumnsEditorRows::SetWidth(int row, int width)
{
    if (row >= 0 && row < Count())
        rows_[size_t(row)].Width = QString::number(std::max(MinimumWidth, width));
}

// The row must be valid, as it is not checked here.
int ColumnsEditorRows::WidthOf(int row) const
{
    const Row &r = rows_[size_t(row)];
    bool ok = false;
    const int width = r.Width.toInt(&ok);
    return ok ? std::max(MinimumWidth, width) : GamesListColumnTable[size_t(r.Column)].Width;
}

void ColumnsEditorRows::AdjustWidth(int row, int delta)
{
    if (row >= 0 && row < Count())
        SetWidth(row, WidthOf(row) + delta);
}

void ColumnsEditorRows::SetDefaultWidth(int row)
{
    if (row >= 0 && row < Count())
        SetWidth(row, GamesListColumnTable[size_t(rows_[size_t(row)].Column)].Width);
}

// Positions is indexed by row, but Widths and Visible by column number: column 5 in row 2 sets
// Positions[2], Widths[5] and Visible[5].
ColumnsProfile ColumnsEditorRows::ToProfile(const ColumnsProfile &base) const
{
    ColumnsProfile p = base;
    for (int r = 0; r < Count(); ++r) {
        const Row &row = rows_[size_t(r)];
        p.Positions[size_t(r)] = row.Column;
        p.Widths[size_t(row.Column)] = WidthOf(r);
        p.Visible[size_t(row.Column)] = row.Visible;
    }
    return p;
}
