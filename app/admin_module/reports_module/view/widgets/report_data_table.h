#pragma once

#include "shared/table/record_table_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <utility>

class QPushButton;
class QSortFilterProxyModel;

namespace reports {

// A report's rows as a bordered table: a light grey heading row of
// translated captions, every cell outlined, wide tables scrolling sideways,
// as high as its rows (the screen's column scrolls, not the table). A
// click on a caption sorts the shown rows by that column (the column's
// sortValue, else its text), again for the other direction, a third time
// back to the server's order. Rows come through the shared record table
// model; ReportTable<Row> below is what screens make.
class ReportDataTable : public QTableView {
    Q_OBJECT

public:
    // Shown rows and the text of a shown cell, in the order on screen.
    int shownRowCount() const;
    QString cellText(int shownRow, int column) const;
    QSortFilterProxyModel *sorter() const { return m_sorter; }
    // A report of several pages sorts only the page it shows: its captions
    // then say so ("Sorts the rows of this page").
    void setSortsOnePage(bool onePage);
    bool sortsOnePage() const;

    // The painted button of a shown row's cell (its place in the viewport;
    // empty where the column has none), its label and whether it spins.
    QRect buttonRect(int shownRow, int column) const;
    QString buttonText(int shownRow, int column) const;
    bool isButtonBusy(int shownRow, int column) const;
    // A button's busy state changed somewhere: spin or stop, and repaint.
    void refreshButtons();

protected:
    explicit ReportDataTable(QWidget *parent);
    // Once, from the subclass's constructor.
    void setRecords(RecordTableModelBase *model);
    // A column whose cells are buttons the table paints (the report's small
    // accent button, the whole cell), by source row: its label, whether it
    // spins in place of the label, and what a click, or Space or Enter on
    // the focused one, does.
    struct Button {
        std::function<QString(int sourceRow)> label;
        std::function<bool(int sourceRow)> busy;
        std::function<void(int sourceRow)> pressed;
    };
    void setButton(int column, Button button);
    // The source row of a shown row.
    int sourceRow(int shownRow) const;
    QModelIndex shownIndex(int sourceRow, int column) const;
    // Sorts the rows again by the chosen caption, if any (rows changed in place).
    void resort();

    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    class Cells;
    void fitHeight();
    const Button *buttonOf(const QModelIndex &shown) const;
    void pressButton(const QModelIndex &shown);
    void hoverButton(const QModelIndex &shown);
    void spin();

    QSortFilterProxyModel *m_sorter;
    Cells *m_cells;
    QHash<int, Button> m_buttons;
    // The look every painted button copies, never shown.
    QPushButton *m_buttonLook = nullptr;
    QPersistentModelIndex m_hovered;
    QPersistentModelIndex m_held;
    QTimer m_spinner;
    int m_spinAngle = 0;
};

// One row of a ReportTable as its model holds it.
template<typename Row>
struct ReportLine {
    QString key;
    Row row;
    // Each setRows counts as a change of every row it keeps.
    quint64 generation = 0;
    bool operator==(const ReportLine &other) const { return key == other.key && generation == other.generation; }
};

// The table of one report's row type.
//
//     auto *table = new ReportTable<TotalSalesModel>(
//         {{"date", [](const TotalSalesModel &r) { return AppUtils::formatDate(r.transDate); }},
//          {"amount", amountText, amountValue, Qt::AlignRight | Qt::AlignVCenter},
//          {"details", {}}},
//         [](const TotalSalesModel &r) { return r.orderId; });
//     addItemsButton(table, 2, orderItems);   // a painted button per row
//     ...on every change of the report: table->setRows(reports.totalSales.state().rows);
//
// (For rows of Json, assign the columns' fields one by one: GCC 12 stops
// with an internal error on the braced form.)
//
// `keyOf` tells rows apart (the position in the page when not given; rows
// with one key are told apart by their order). setRows updates the rows in
// place: rows whose key stays keep their place, their controls and the
// view's scroll position. Buttons are painted (setCellButton); a widget per
// row (setCellControl) is for the few cells a painted button cannot be.
template<typename Row>
class ReportTable : public ReportDataTable {
public:
    using Column = RecordColumn<Row>;
    using KeyOf = std::function<QString(const Row &)>;
    // A control cell: `make` builds the control of a row once, `refresh`
    // (when given) brings it up to date on every setRows.
    using MakeControl = std::function<QWidget *(const Row &)>;
    using RefreshControl = std::function<void(QWidget *, const Row &)>;
    // A painted button cell (see setCellButton).
    struct CellButton {
        std::function<QString(const Row &)> label;
        std::function<bool(const Row &)> busy = {};
        std::function<void(const Row &)> pressed;
    };

    ReportTable(QList<Column> columns, KeyOf keyOf = {}, QWidget *parent = nullptr)
        : ReportDataTable(parent), m_keyOf(std::move(keyOf))
    {
        QList<RecordColumn<Line>> lines;
        for (Column &column : columns)
            lines.append(lineColumn(std::move(column)));
        m_model = new RecordTableModel<Line>(
            std::move(lines), [](const Line &line) { return line.key; }, this);
        setRecords(m_model);
    }

    void setCellControl(int column, MakeControl make, RefreshControl refresh = {})
    {
        m_controls.insert(column, Control{std::move(make), std::move(refresh)});
        placeControls();
    }

    // A column of buttons painted by the table, no widget per row: many
    // rows stay cheap to fill and to scroll. `busy` (when given) shows a
    // spinner in place of the label; refreshButtons() repaints after it
    // changes.
    void setCellButton(int column, CellButton button)
    {
        Button painted;
        painted.label = [this, label = std::move(button.label)](int source) {
            return label(m_model->record(source).row);
        };
        if (button.busy)
            painted.busy = [this, busy = std::move(button.busy)](int source) {
                return busy(m_model->record(source).row);
            };
        painted.pressed = [this, pressed = std::move(button.pressed)](int source) {
            // A copy: what the press sets off may change the rows.
            const Row row = m_model->record(source).row;
            pressed(row);
        };
        setButton(column, std::move(painted));
    }

    void setRows(const QList<Row> &rows)
    {
        ++m_generation;
        QList<Line> lines;
        lines.reserve(rows.size());
        QHash<QString, int> seen;
        for (qsizetype position = 0; position < rows.size(); ++position) {
            const Row &row = rows.at(position);
            const QString base = m_keyOf ? m_keyOf(row) : QString::number(position);
            const int repeat = seen[base]++;
            lines.append(Line{repeat ? base + QLatin1Char('#') + QString::number(repeat) : base, row, m_generation});
        }
        // Rows that all go (a first fill, another page) are one reset, not a
        // change per row: a page of thousands fills at once.
        if (keepsAny(lines))
            m_model->replaceRecords(lines);
        else
            m_model->setRecords(std::move(lines));
        resort();
        placeControls();
    }

    // The row shown at `shownRow` (after sorting).
    const Row &rowAt(int shownRow) const { return m_model->record(sourceRow(shownRow)).row; }
    // The control of a shown row's cell; null where there is none.
    QWidget *controlAt(int shownRow, int column) const { return indexWidget(model()->index(shownRow, column)); }

private:
    using Line = ReportLine<Row>;
    struct Control {
        MakeControl make;
        RefreshControl refresh;
    };

    static RecordColumn<Line> lineColumn(Column column)
    {
        RecordColumn<Line> line;
        line.headerKey = std::move(column.headerKey);
        if (column.text)
            line.text = [text = std::move(column.text)](const Line &l) { return text(l.row); };
        else
            line.text = [](const Line &) { return QString(); };
        if (column.sortValue)
            line.sortValue = [sort = std::move(column.sortValue)](const Line &l) { return sort(l.row); };
        line.alignment = column.alignment;
        if (column.roleData)
            line.roleData = [data = std::move(column.roleData)](const Line &l, int role) { return data(l.row, role); };
        return line;
    }

    bool keepsAny(const QList<Line> &lines) const
    {
        if (m_model->rowCount() == 0)
            return false;
        QSet<QString> keys;
        keys.reserve(lines.size());
        for (const Line &line : lines)
            keys.insert(line.key);
        for (const Line &line : m_model->records()) {
            if (keys.contains(line.key))
                return true;
        }
        return false;
    }

    void placeControls()
    {
        for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
            for (int row = 0; row < m_model->rowCount(); ++row) {
                const QModelIndex shown = shownIndex(row, it.key());
                if (!shown.isValid())
                    continue;
                const Row &record = m_model->record(row).row;
                if (QWidget *control = indexWidget(shown)) {
                    if (it->refresh)
                        it->refresh(control, record);
                } else if (it->make) {
                    setIndexWidget(shown, it->make(record));
                }
            }
        }
    }

    KeyOf m_keyOf;
    RecordTableModel<Line> *m_model = nullptr;
    QHash<int, Control> m_controls;
    quint64 m_generation = 0;
};

}   // namespace reports
