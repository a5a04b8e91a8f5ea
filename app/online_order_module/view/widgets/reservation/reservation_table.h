#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QTableView;

namespace onlineorder {

class ReservationDragBar;
class ReservationTableModel;

// The reservations of wide windows: a bordered table under a grey heading,
// scrolled sideways by its drag bar when wider than the window. In the New
// requests section each row has its accept and decline buttons.
class ReservationTable : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 60;
    static constexpr int kNotesWidth = 350;
    static constexpr int kChipWidth = 120;

    // `busy`: whether a status change of that reservation id is running.
    ReservationTable(ReservationTableModel *model, std::function<bool(int id)> busy, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    ReservationDragBar *dragBar() const { return m_bar; }
    // Where the accept and decline buttons of `row` stand, in the view's
    // viewport; empty when the row has none.
    QRect acceptRect(int row) const;
    QRect declineRect(int row) const;

    // Repaints the buttons after a status change started or ended.
    void refresh();

signals:
    void answered(int id, int status);

private:
    ReservationTableModel *m_model;
    std::function<bool(int)> m_busy;
    QTableView *m_view = nullptr;
    ReservationDragBar *m_bar = nullptr;
    QTimer m_spin;
    int m_angle = 0;
};

}   // namespace onlineorder
